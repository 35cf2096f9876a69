#pragma once
// The project's duct elements as the Data menu and the segment sheet make and change them: the
// duct model chooser and the type's sheet for a new element, the type's sheet for an edit, and
// deletion, refused while a duct segment uses the element.

#include <optional>
#include <string>
#include <vector>

#include "app/data/DataTarget.h"
#include "elements/sheets/DctAeDlg.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

class DuctElementsData final : public ElementListModel {
 public:
  DuctElementsData(Session& session, DataTarget target);

  // The chooser (on `preselected`, else the previous choice) and the chosen type's sheet on a
  // new element, which OK inserts into the project's list. The element made, or nothing.
  const DuctElement* createElement(SheetHost& host, std::optional<std::int16_t> preselected = {});
  // The element's sheet on a copy; OK replaces the element. Whether it ended with OK.
  bool editElement(SheetHost& host, DuctElement& element);
  // Why the element may not be deleted, or nothing.
  std::optional<std::string> usedBy(const DuctElement& element) const;

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  DuctSheetContext context();
  std::optional<std::size_t> rowOf(const DuctElement* element) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

}  // namespace mz
