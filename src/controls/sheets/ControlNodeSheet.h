#pragma once
// The sheet of a control node: its name, description and inputs, and the data of its type. One
// sheet class per family of node types (constants, modifiers, delays, sensors, reports, ...)
// builds on the one below; makeControlSheet picks it. The sheet works on a copy of the node and
// writes it back on OK after the naming rules and the family's own checks.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/SignalUnits.h"
#include "model/ControlNodes.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

namespace control_sheet {
inline constexpr const char* kNumber = "number";
inline constexpr const char* kType = "type";
inline constexpr const char* kName = "name";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kInputs = "inputs";

inline constexpr const char* kBlankName = "Blanks not permitted in name";
inline constexpr const char* kCommaName = "Commas not permitted in name";
inline constexpr const char* kNotUnique =
    "The control name must be unique or <none>.\nYou can either enter a different name or CANCEL.";
}  // namespace control_sheet

// What a node's sheet needs to know of its surroundings.
struct ControlSheetContext {
  const Project* project = nullptr;  // schedules, species and value files; none: empty lists
  // The names of the network's other nodes; super element instances and "<none>" left out.
  std::vector<std::string> otherNames;
  int number = 0;  // the node's number; 0 for a node being made
  // A report node's derived units; none when nothing can be derived.
  std::optional<SignalUnits> derivedUnits;
};

class ControlNodeSheet : public Sheet {
 public:
  ControlNodeSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                   ControlNode& node);

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  // The family's rules on OK, after the naming rules; false after its notice.
  virtual bool checkData() { return true; }

  Page& page() { return *page_; }
  UnitConverter& units() { return units_; }
  const ControlSheetContext& context() const { return context_; }
  // A unit index for a real field of the sheet (each field its own).
  int& unitSlot();

  ControlNode work_;

 private:
  bool checkName();

  UnitConverter& units_;
  ControlSheetContext context_;
  ControlNode& target_;
  Page* page_ = nullptr;
  std::array<int, 16> unitSlots_{};
  std::size_t usedSlots_ = 0;
};

// The sheet of the node's type on `node` (a new node or a copy of a stored one); none for the
// super element instance and the super phantom, which the super element's own sheets edit.
std::unique_ptr<ControlNodeSheet> makeControlSheet(ErrorReporter& reporter, UnitConverter& units,
                                                   ControlSheetContext context, ControlNode& node);

// The names a node's sheet must not take: those of the other nodes of the main network, or of
// a super element definition's other sub-nodes.
std::vector<std::string> takenControlNames(const ComponentTable<ControlNode>& network,
                                           int exceptNumber);
std::vector<std::string> takenControlNames(const ControlSuperElement& definition, int exceptNumber);

}  // namespace mz
