// The results group of the dispatcher: entering and leaving results mode and stepping through
// the output time steps.

#include "app/GoToDateTime.h"
#include "app/Session.h"
#include "app/WndProc.h"

namespace mz {

std::optional<CommandState> MainCommands::resultsCommandState(int id) const {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
    case cmd::kGoToDateTime:
      // Only in results mode with results open.
      return CommandState{view_.mode == ViewMode::Results && results_.active(), false};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runResultsCommand(int id) {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
      // Next, Previous and the jumps redraw only when the step moved; First and Last always.
      if (results_.step(id)) showTimeStep();
      return true;
    case cmd::kGoToDateTime:
      goToDateTime();
      return true;
    default:
      return false;
  }
}

void MainCommands::toggleResultsMode() {
  if (view_.mode != ViewMode::Results && results_.available() && results_.enter()) {
    view_.mode = ViewMode::Results;
    switchToolOff();
    // Only the file and find groups stay: the drawing cannot change under the results.
    updateToolbar(1, 0, 1, 0, 0);
    showTimeStep();
    return;
  }
  leaveResultsMode();
  updateToolbar(1, 1, 1, 1, 1);
  showCursorCell();
  window_.repaint();
}

void MainCommands::leaveResultsMode() {
  results_.leave();
  view_.mode = ViewMode::Normal;
}

void MainCommands::goToDateTime() {
  if (sheetHost_) {
    GoToDateTimeSheet sheet(session_.reporter, results_.reader().header());
    sheet.setHost(sheetHost_);
    sheetHost_->run(sheet);
    if (sheet.state() == SheetState::Accepted) results_.goTo(sheet.day(), sheet.time());
  }
  showTimeStep();
}

void MainCommands::showTimeStep() {
  results_.showStep();
  showCursorCell();
  window_.repaint();
}

}  // namespace mz
