#pragma once
// "Project Description" (File > Project Description...): the project's one-line description,
// the second line of the project file, which the exports print at their head. The field holds
// at most 70 bytes, the most the project file reader takes, and a text beginning with "!" gets
// the blank the file puts before it, so that what OK stores is what a save reads back.
//
// Fields: "description", "count" (the bytes used of the field).

#include "foundation/Lists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;

class DescriptionSheet final : public Sheet {
 public:
  DescriptionSheet(ErrorReporter& reporter, Project& project);

 protected:
  // The description is stored and the project marked modified when it changed.
  bool commit() override;
  void update() override;

 private:
  Project& project_;
  std::string work_;
  Field* count_ = nullptr;
};

}  // namespace mz
