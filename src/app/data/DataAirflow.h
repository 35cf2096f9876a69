#pragma once
// The project's airflow elements as the Data menu and the other dialogs make and change them:
// the model chooser and the type's sheet for a new element, the type's sheet for an edit
// (whose new icon goes to every path using the element, on every level), and deletion, refused
// while a path or a super element uses the element.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/DataTarget.h"
#include "elements/sheets/AfeChooser.h"
#include "elements/sheets/AfeSheet.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

class AirflowElementsData final : public ElementListModel {
 public:
  AirflowElementsData(Session& session, DataTarget target);

  // The chooser (on the previous choice) and the chosen type's sheet on a new element, which OK
  // inserts into the project's list. The element made, or nothing when the user cancelled.
  const AirflowElement* createElement(SheetHost& host, ModelChoiceRules rules);
  // The element's sheet on a copy; OK replaces the element and, when its icon changed, re-icons
  // its paths. Whether it ended with OK.
  bool editElement(SheetHost& host, AirflowElement& element);
  // Why the element may not be deleted, or nothing.
  std::optional<std::string> usedBy(const AirflowElement& element) const;

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  AirflowSheetContext context();
  NewElementDefaults defaults();
  std::optional<std::size_t> rowOf(const AirflowElement* element) const;
  // Every path icon on every level that stands for a path using the element takes its code.
  void refreshPathIcons(const AirflowElement& element);

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

}  // namespace mz
