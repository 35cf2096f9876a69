#pragma once
// "Filter Properties": a filter as a path, duct, terminal or AHS point holds it, worked on as a
// copy. It names its filter element (chosen by name, with "Edit Element", "New Element" and
// "Library..." beside the choice) and keeps one relative loading per sub-element. Choosing
// another element starts its entries again at loading 0. OK writes the copy into the filter it
// was given; where that filter lives is the owner's business (see StagedFilters).

#include <functional>
#include <optional>
#include <string_view>

#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;
class Project;

namespace filter_properties {
inline constexpr std::string_view kNumber = "number";    // read-only
inline constexpr std::string_view kElement = "element";  // choice of filter elements
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kLibrary = "library";
inline constexpr std::string_view kType = "type";  // read-only: the element's model
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kLoadings = "loadings";  // "%16s  %g" per entry
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kReplace = "replace";
}  // namespace filter_properties

struct FilterPropertiesContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  Project& project;
  // The element dialogs of the buttons: the element made (in the project's list), whether the
  // edit ended with OK, whether the library set something. Unset: the button is disabled, with
  // the note beside it as its tooltip.
  std::function<const FilterElement*(SheetHost&)> newElement;
  std::function<bool(SheetHost&, const FilterElement&)> editElement;
  std::function<bool(SheetHost&)> library;
  std::string_view libraryNote;
};

// One entry per sub-element of a super element, one for a simple element, each at loading 0.
std::vector<FilterSubElement> filterEntries(const Project& project, Ref<FilterElement> element);

class FilterPropertiesSheet final : public Sheet {
 public:
  FilterPropertiesSheet(FilterPropertiesContext& context, Filter& filter);
  const Filter& work() const { return work_; }

 private:
  bool setElement(Ref<FilterElement> element);
  bool commit() override;
  void update() override;

  FilterPropertiesContext& context_;
  Filter& target_;
  Filter work_;
  std::optional<std::size_t> selected_;
  float loading_ = 0.0f;
  std::int16_t loadingUnit_ = 0;
};

}  // namespace mz
