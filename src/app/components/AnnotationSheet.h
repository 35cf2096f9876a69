#pragma once
// "Annotation": the text of a note on the SketchPad, one line of at most 70 bytes (the project
// file's field, so that what OK stores is what a save reads back). Placing an annotation (N)
// opens the sheet on an empty note and adds the note on OK; a double click on the icon (or
// Enter) edits the note's text. Del deletes the icon and its note ("Delete this annotation?").
//
// Fields: "number" (shown only), "text", "count" (the bytes used of the field).

#include <optional>

#include "foundation/Lists.h"
#include "model/Occupants.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class SketchPad;

// A note's text holds no more than the file keeps of it.
inline constexpr std::size_t kAnnotationLength = kDescriptionLength;

inline constexpr const char* kAnnotationEmpty =
    "Type the text of the annotation, or Cancel to place none.";

class AnnotationSheet final : public Sheet {
 public:
  // `number` 0 for a note being placed.
  AnnotationSheet(ErrorReporter& reporter, Annotation& note, int number);

 protected:
  // A note of blanks only is refused: it would show nothing anywhere.
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

 private:
  Annotation& target_;
  Annotation work_;
  Field* count_ = nullptr;
};

// The sheet on a new note; its number after OK (the note added), nothing after Cancel.
std::optional<int> placeAnnotation(Project& project, SheetHost& host, ErrorReporter& reporter);

// The sheet on the note of the annotation icon at a cell of the current level; whether OK stored
// it. An icon without a note (number 0 or a number the table does not hold) gets a new one.
bool editAnnotation(Project& project, SketchPad& pad, SheetHost& host, ErrorReporter& reporter,
                    int row, int column);

}  // namespace mz
