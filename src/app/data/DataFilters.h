#pragma once
// The project's filter elements as the Data menu and the filter dialogs make and change them: the
// model chooser and the model's sheet for a new element, the sheet for an edit, and deletion,
// refused while a super element or a filter uses the element. "Filter Properties" of the filters
// that paths, ducts, terminals and AHS points own opens its element dialogs from here.

#include <optional>
#include <string>
#include <vector>

#include "app/data/DataTarget.h"
#include "elements/sheets/FilterPropertiesSheet.h"
#include "elements/sheets/FilterSheet.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

class FilterElementsData final : public ElementListModel {
 public:
  FilterElementsData(Session& session, DataTarget target);

  // The chooser (on the previous choice) and the chosen model's sheet on a new element, which OK
  // inserts into the project's list. The element made, or nothing when the user cancelled.
  // `allowSuper` is false while a sub-element is made from within a super element's sheet.
  const FilterElement* createElement(SheetHost& host, bool allowSuper = true);
  // The element's sheet on a copy; OK replaces the element. Whether it ended with OK.
  bool editElement(SheetHost& host, FilterElement& element);
  // Why the element may not be deleted, or nothing.
  std::optional<std::string> usedBy(const FilterElement& element) const;
  // "Filter Properties" on `filter`; OK writes the sheet's copy into it (the owner stores it).
  bool editFilter(SheetHost& host, Filter& filter);

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  FilterSheetContext context();
  std::optional<std::size_t> rowOf(const FilterElement* element) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

}  // namespace mz
