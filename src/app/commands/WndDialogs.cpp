// The dialogs of the dispatcher that edit neither the drawing nor the data lists: the project's
// description (File), the duct colouring of results mode (View), and the annotation text that
// placing an annotation or a double click on one opens.

#include "app/commands/WndProc.h"
#include "app/components/AnnotationSheet.h"
#include "app/modes/DuctColouringSheet.h"
#include "app/session/DescriptionSheet.h"
#include "app/session/Session.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

std::optional<CommandState> MainCommands::dialogCommandState(int id) const {
  switch (id) {
    case cmd::kProjectDescription:
      return CommandState{sheetHost_ != nullptr};
    case cmd::kDuctColouring:
      // Its range and legend come from the results shown.
      return CommandState{sheetHost_ && view_.mode == ViewMode::Results && results_.active()};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runDialogCommand(int id) {
  switch (id) {
    case cmd::kProjectDescription:
      editDescription();
      return true;
    case cmd::kDuctColouring:
      openDuctColouring();
      return true;
    default:
      return false;
  }
}

void MainCommands::editDescription() {
  if (!sheetHost_) return;
  DescriptionSheet sheet(session_.reporter, life_.project());
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
}

void MainCommands::openDuctColouring() {
  if (!sheetHost_ || !results_.active()) return;
  const Project& project = life_.project();
  DuctColouring flow = ductColouring_;
  flow.quantity = DuctQuantity::Flow;
  DuctColouring drop = ductColouring_;
  drop.quantity = DuctQuantity::PressureDrop;
  const DuctLargest largest{largestDuctValue(flow, project, results_.reader()),
                            largestDuctValue(drop, project, results_.reader())};
  DuctColouringSheet sheet(session_.reporter, ductColouring_, largest);
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  window_.repaint();
}

std::optional<DuctLegend> MainCommands::ductLegend() const {
  if (view_.mode != ViewMode::Results || !results_.active() ||
      ductColouring_.quantity == DuctQuantity::None)
    return std::nullopt;
  return mz::ductLegend(ductColouring_, ductRange());
}

DuctRange MainCommands::ductRange() const {
  return rangeOf(ductColouring_,
                 largestDuctValue(ductColouring_, life_.project(), results_.reader()));
}

std::optional<int> MainCommands::annotationDialog() {
  if (!sheetHost_) return std::nullopt;
  return placeAnnotation(life_.project(), *sheetHost_, session_.reporter);
}

bool MainCommands::openAnnotation(CellPos cell) {
  SketchPad& pad = life_.pad();
  const bool drawing = normal() || view_.mode == ViewMode::Results;
  if (!drawing || view_.tool != DrawTool::None ||
      pad.current().sketch.at(cell.row, cell.column) != icon::kAnnotation)
    return false;
  if (sheetHost_)
    editAnnotation(life_.project(), pad, *sheetHost_, session_.reporter, cell.row, cell.column);
  // The status shows the note's new text.
  showCursorCell();
  return true;
}

}  // namespace mz
