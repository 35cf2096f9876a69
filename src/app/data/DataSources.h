#pragma once
// The project's source/sink elements as the Data menu and the other dialogs make and change
// them: the model chooser and the model's sheet for a new element, the model's sheet for an
// edit (the kept types "sxd" and "dxd" are listed but cannot be edited), and deletion, refused
// while a placed source/sink or a super element uses the element.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/DataTarget.h"
#include "elements/sheets/SourceSheet.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

class SourceElementsData final : public ElementListModel {
 public:
  SourceElementsData(Session& session, DataTarget target);

  // The chooser (on the previous choice) and the chosen model's sheet on a new element, which
  // OK inserts into the project's list. The element made, or nothing when the user cancelled.
  const SourceElement* createElement(SheetHost& host, bool superAvailable);
  // The element's sheet on a copy; OK replaces the element. Whether it ended with OK.
  bool editElement(SheetHost& host, SourceElement& element);
  // Why the element may not be deleted, or nothing.
  std::optional<std::string> usedBy(const SourceElement& element) const;

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  SourceSheetContext context();
  std::optional<std::size_t> rowOf(const SourceElement* element) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

// The notice of an edit of a type that no dialog makes ("sxd", "dxd").
std::string sourceNotEditableText(std::int16_t type);

}  // namespace mz
