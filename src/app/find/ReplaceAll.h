#pragma once
// Replace All of the Find & Replace window, and the property panel of one listed record.
//
// Replace All is all or nothing: every listed record's new form is made first, from copies,
// and only when all of them could be made are they stored, so a name that no longer resolves
// or a failure on the way leaves the project as it was. A record the rules refuse to change (a
// burst source without a schedule) keeps its value with its WARNING while the others change.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/find/ReplaceKinds.h"

namespace mz {

class ErrorReporter;

struct TextAssignment {
  std::string property;
  std::string value;
  int colour = -1;  // the picked colour of "Color"
};
struct NumericAssignment {
  std::string property;
  double value = 0.0;  // SI
};

struct ReplaceOutcome {
  bool done = false;         // false: nothing was changed
  int changed = 0;           // records stored with new values
  std::vector<int> missing;  // listed records no longer in the project
};

ReplaceOutcome replaceAll(Project& project, ErrorReporter& reporter, ReplaceKind kind,
                          std::span<const int> numbers, const std::optional<TextAssignment>& text,
                          const std::optional<NumericAssignment>& number);

// One line of the property panel: label, value, unit label.
struct PropertyLine {
  std::string label;
  std::string value;
  std::string unit;
  bool operator==(const PropertyLine&) const = default;
};
// The panel of a record; `shownProperty` (the numeric criterion's property) is shown in unit
// `shownUnit` of its family, every other quantity in the record's own display unit.
std::vector<PropertyLine> itemProperties(const Project& project, ReplaceKind kind, int number,
                                         std::string_view shownProperty = {}, int shownUnit = 0);

}  // namespace mz
