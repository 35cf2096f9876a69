/*
 * Edits a copy of a note's text in a one-page sheet and writes the copy back to the caller's note
 * only on OK, after the page check has refused blank text. placeAnnotation runs the sheet on an
 * empty note and adds that note to the project. editAnnotation finds the note from the annotation
 * icon's cell on the current level. It then either stores the note under its old number or adds it
 * and writes the new number back into that cell. Both set the project's modified mark only after
 * OK.
 */
#include "app/components/AnnotationSheet.h"

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

AnnotationSheet::AnnotationSheet(ErrorReporter& reporter, Annotation& note, int number)
    : Sheet(reporter, "Annotation", "annotation"), target_(note), work_(note) {
  Page& page = addPage("Annotation");
  Field& shown = addField(page, "number", "Annotation Number:", FieldKind::ReadOnly);
  // A number of 0 or less shows "new" instead of a number.
  shown.text = number > 0 ? std::to_string(number) : "new";
  bindLine(addField(page, "text", "Text:", FieldKind::Text), work_.text, kAnnotationLength);
  count_ = &addField(page, "count", "", FieldKind::ReadOnly);
  // The count is a show callback so that update can redraw it after each edit; it counts bytes of
  // the working copy, e.g. "12 of 70 characters".
  count_->show = [this](Field& f) {
    f.text = cformat("%zu of %zu characters", work_.text.size(), kAnnotationLength);
  };
}

bool AnnotationSheet::checkPage(std::size_t) {
  // Text made only of spaces and tabs, or empty text (npos), is refused.
  if (work_.text.find_first_not_of(" \t") != std::string::npos) return true;
  reporter().showMessage(1, {kAnnotationEmpty});
  return false;
}

bool AnnotationSheet::commit() {
  target_ = work_;
  return true;
}

void AnnotationSheet::update() {
  count_->show(*count_);
}

std::optional<int> placeAnnotation(Project& project, SheetHost& host, ErrorReporter& reporter) {
  Annotation note;
  AnnotationSheet sheet(reporter, note, 0);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  // The note is added only after OK, so Cancel leaves the project's table unchanged.
  const int number = project.addNote(note);
  project.marks.modified = true;
  return number;
}

bool editAnnotation(Project& project, SketchPad& pad, SheetHost& host, ErrorReporter& reporter,
                    int row, int column) {
  LevelLayers& layers = pad.current();
  if (layers.sketch.at(row, column) != icon::kAnnotation) return false;
  // A reference into the layer, so that a number given by addNote below lands in the icon's cell.
  std::int32_t& number = layers.paths.at(row, column);
  const Annotation* kept = project.annotations.at(number);
  // A number the table does not hold gives an empty note, edited as if it were being placed.
  Annotation note = kept ? *kept : Annotation{};
  AnnotationSheet sheet(reporter, note, kept ? number : 0);
  sheet.setHost(&host);
  if (!host.run(sheet)) return false;
  if (kept)
    project.putNote(note, number);
  else
    number = project.addNote(note);
  project.marks.modified = true;
  return true;
}

}  // namespace mz
