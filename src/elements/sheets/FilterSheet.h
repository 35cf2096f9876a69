#pragma once
// The filter element dialogs without their widgets: the model chooser "Filter Element Models",
// "Filter Element" (name, area, depth, density and the filter's mass, with "Edit Element Data"
// opening the model's data sheet), and "Super Filter Element". The caller owns the element a
// sheet edits and decides what OK means for the list: insert a new element or replace an edited
// one.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;
class Project;

// "Constant Efficiency", "Simple Particle", "Simple Gaseous", "Super Element"; empty for other
// codes.
std::string_view filterModelName(FilterType type);
// The filter's mass (density × area × depth, kg).
double filterMass(const FilterElement& element);
// A new element of the model: no type data yet, the least area, depth and density it may have.
FilterElement newFilterElement(FilterType type);

// Field ids of the filter element sheets.
namespace filter_sheet {
inline constexpr std::string_view kModel = "model";  // the chooser's radio group
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kArea = "area";
inline constexpr std::string_view kDepth = "depth";
inline constexpr std::string_view kDensity = "density";
inline constexpr std::string_view kMass = "mass";  // read-only, its unit beside it
inline constexpr std::string_view kEditData = "editData";
// The super filter element's.
inline constexpr std::string_view kSubElements = "subElements";
inline constexpr std::string_view kAvailable = "available";
inline constexpr std::string_view kAvailableType = "availableType";
inline constexpr std::string_view kAvailableDescription = "availableDescription";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kMoveUp = "moveUp";
inline constexpr std::string_view kMoveDown = "moveDown";
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
}  // namespace filter_sheet

// Which models the chooser offers.
struct FilterModelRules {
  bool contaminants = true;  // constant efficiency and gaseous need contaminants
  bool gaseous = true;       // a gaseous contaminant (no diameter, no density) exists
  bool elements = true;      // a super element needs elements to hold
};
// The rules of a project: its contaminants and its filter elements (`allowSuper` false while a
// sub-element is being made from within a super element's sheet).
FilterModelRules filterModelRules(const Project& project, bool allowSuper = true);

// "Filter Element Models": its OK only reports the choice.
class FilterModelChooser final : public Sheet {
 public:
  // `preselected`: the model chosen last; an unavailable one gives way to the first available.
  FilterModelChooser(ErrorReporter& reporter, FilterType preselected, FilterModelRules rules);
  FilterType chosenType() const { return chosen_; }

 private:
  bool commit() override { return true; }
  std::vector<int> unavailable() const;

  FilterModelRules rules_;
  FilterType chosen_ = FilterType::Cef;
};

// What the filter element sheets need besides the element.
struct FilterSheetContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  Project& project;  // its filter elements, species and contaminants
  // The super element's "New Element" (the chooser without super elements, then the sheet; the
  // element made) and "Edit Element" (whether it ended with OK). The caller owns the list, so
  // it inserts and replaces. Unset: those buttons are disabled.
  std::function<const FilterElement*(SheetHost&)> newSubElement;
  std::function<bool(SheetHost&, const FilterElement&)> editSubElement;
};

// The sheet of the element's model, working on a copy of `element`; OK writes the copy back into
// `element` (the caller then inserts or replaces it in the project's list). "Filter Element" for
// the simple models, "Super Filter Element" for a super element.
std::unique_ptr<Sheet> makeFilterElementSheet(FilterSheetContext& context, FilterElement& element);

// What every filter element sheet shares: the work copy, the first page with "name" and
// "description", and the OK that checks the name, then prepare(), then writes the copy back.
class FilterElementSheetBase : public Sheet {
 public:
  FilterElementSheetBase(FilterSheetContext& context, FilterElement& element, std::string caption,
                         std::string helpContext);
  const FilterElement& work() const { return work_; }

 protected:
  Page& mainPage() { return *main_; }
  FilterSheetContext& context() { return context_; }
  FilterElement& workCopy() { return work_; }
  // The model's own checks of OK; false (after its notice) keeps the sheet open.
  virtual bool prepare() { return true; }
  bool commit() override;

 private:
  FilterSheetContext& context_;
  FilterElement& target_;
  FilterElement work_;
  Page* main_;
};

// "Super Filter Element" alone (makeFilterElementSheet picks it for super elements).
std::unique_ptr<Sheet> makeSuperFilterSheet(FilterSheetContext& context, FilterElement& element);

}  // namespace mz
