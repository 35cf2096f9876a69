// The Level group of the dispatcher: moving between levels, inserting levels, the level
// check, and the "Building Check Problems" window.

#include "app/commands/WndProc.h"
#include "app/components/LevelSheet.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"

namespace mz {

// Moving between levels and the level check are always enabled. Commands that change levels need
// normal mode.
std::optional<CommandState> MainCommands::levelCommandState(int id) const {
  const Project& project = life_.project();
  const Level* current = project.levels.find(project.currentLevel);
  switch (id) {
    case cmd::kGoToLevel:
    case cmd::kTopLevel:
    case cmd::kBottomLevel:
    case cmd::kCheckLevel:
      return CommandState{true};
    case cmd::kInsertLevelAbove:
    case cmd::kInsertLevelBelow:
    case cmd::kEditLevel:
    case cmd::kCopyLevel:
    case cmd::kDeleteLevel:
      return CommandState{normal()};
    case cmd::kPasteLevelAbove:
    case cmd::kPasteLevelBelow:
      // Paste needs a pending copy whose level still exists in the project.
      return CommandState{normal() && life_.levelCopy().pending() &&
                          project.levels.find(life_.levelCopy().level()) != nullptr};
    case cmd::kLevelAbove:
      // The last entry counts as the top and the first as the bottom. With no current level both
      // are disabled, so size() − 1 is never reached on an empty list.
      return CommandState{current && current != &project.levels[project.levels.size() - 1]};
    case cmd::kLevelBelow:
      return CommandState{current && current != &project.levels[0]};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runLevelCommand(int id) {
  Project& project = life_.project();
  switch (id) {
    case cmd::kLevelAbove:
      // At an end, above and below give null, and moveToLevel beeps.
      moveToLevel(project.levels.above(*project.current()));
      break;
    case cmd::kLevelBelow:
      moveToLevel(project.levels.below(*project.current()));
      break;
    case cmd::kTopLevel:
      moveToLevel(project.levels.highest());
      break;
    case cmd::kBottomLevel:
      moveToLevel(project.levels.lowest());
      break;
    case cmd::kGoToLevel:
      goToLevelFromList();
      break;
    case cmd::kInsertLevelAbove:
    case cmd::kInsertLevelBelow:
      switchToolOff();
      life_.insertBlankLevel(id == cmd::kInsertLevelAbove);
      break;
    case cmd::kEditLevel:
      switchToolOff();
      editLevelData();
      break;
    case cmd::kCopyLevel:
      // The pad's level is stored before the copy is taken.
      life_.storeCurrentLevel();
      life_.levelCopy().copy(*project.current());
      break;
    case cmd::kPasteLevelAbove:
    case cmd::kPasteLevelBelow:
      switchToolOff();
      // The copied level is looked up again; if it is gone, no blank level is inserted.
      if (Level* copied = project.levels.find(life_.levelCopy().level())) {
        life_.insertBlankLevel(id == cmd::kPasteLevelAbove);
        pasteLevel(life_.checkContext(), *copied);
      }
      break;
    case cmd::kDeleteLevel:
      switchToolOff();
      // After a successful delete the copy is cleared, whichever level was deleted.
      if (deleteCurrentLevel(project, life_.pad(), life_.host(), session_.reporter))
        life_.levelCopy().clear();
      break;
    case cmd::kCheckLevel:
      switchToolOff();
      // A complete level leaves the list empty; an open window shows that too.
      if (checkCurrentLevelCommand(life_.checkContext()) == CheckResult::Passed)
        refreshProblems(life_.problems());
      break;
    default:
      return false;
  }
  window_.repaint();
  return true;
}

void MainCommands::moveToLevel(Level* level) {
  // A missing level, such as the level above the top one, only beeps.
  if (!level) {
    session_.ui.beep();
    return;
  }
  if (level != life_.project().current()) life_.goToLevel(*level);
  // In wind pressure mode, each move logs the cells of the shown level that have no pressure
  // mapping.
  if (const Level* shown = life_.project().current(); shown && view_.mode == ViewMode::WindPressure)
    wind_.logUnmapped(session_.reporter, *shown);
  window_.repaint();
}

void MainCommands::editLevelData() {
  if (!sheetHost_) return;
  LevelSheet sheet(session_.reporter, life_.project(), life_.pad(),
                   [this] { life_.levelCopy().clear(); });
  sheetHost_->run(sheet);
  if (sheet.goTo()) moveToLevel(sheet.goTo());
}

void MainCommands::goToLevelFromList() {
  Levels& levels = life_.project().levels;
  std::vector<std::string> names;
  int current = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    names.push_back(levels[i].name);
    // If no entry matches the current level, the list opens on the first entry.
    if (&levels[i] == life_.project().current()) current = static_cast<int>(i);
  }
  const std::optional<int> chosen = window_.chooseLevel(names, current);
  // An index outside the list, or no choice, leaves the level as it is.
  if (chosen && *chosen >= 0 && static_cast<std::size_t>(*chosen) < levels.size())
    moveToLevel(&levels[static_cast<std::size_t>(*chosen)]);
}

// ---- problems ----

void MainCommands::showProblems(const ProblemList& problems) {
  problemsWindow_.showProblems(problems);
  window_.showProblems();
}

void MainCommands::refreshProblems(const ProblemList& problems) {
  problemsWindow_.refreshProblems(problems);
  // The list is always refreshed; the window is told only when it is open.
  if (problemsWindow_.isOpen()) window_.refreshProblems();
}

void MainCommands::goToProblem(std::size_t row) {
  // The row must exist both in the window's rows and in the life cycle's problem list.
  if (row >= problemsWindow_.rows().size() || row >= life_.problems().size()) return;
  const Problem& problem = life_.problems()[row];
  Level* level = life_.project().levels.find(problem.level);
  if (!level || !life_.pad().editable(problem.row, problem.column)) {
    // Only the mark is refused: the problem's level is still shown.
    if (level) moveToLevel(level);
    session_.reporter.report(Severity::Error, {"Bad Highlight Cell"});
    return;
  }
  switchToolOff();
  // If the window refuses the row, no mark is set.
  if (!problemsWindow_.choose(life_.checkContext(), row)) return;
  view_.highlight = CellPos{problem.row, problem.column};
  view_.highlightLevel = problem.level;
  ensureCursorVisible();
  window_.repaint();
}

void MainCommands::rerunBuildingCheck() {
  switchToolOff();
  problemsWindow_.rerun(life_.checkContext());
  // The marked cell belonged to the list that was replaced.
  view_.highlight.reset();
  showCursorCell();
  window_.refreshProblems();
  window_.repaint();
}

bool MainCommands::runSimulationEnabled() const {
  // Needs both the problems window's own permission and the Run Simulation command to be enabled.
  return problemsWindow_.runSimulationEnabled() && commandState(cmd::kRunSimulation).enabled;
}

void MainCommands::runSimulationFromProblems() {
  if (!runSimulationEnabled()) return;
  // The problems window is closed before the simulation command is dispatched.
  closeProblems();
  dispatchCommand(cmd::kRunSimulation);
}

void MainCommands::closeProblems() {
  problemsWindow_.close(life_.checkContext());
  window_.hideProblems();
  clearHighlight();
}

void MainCommands::clearHighlight() {
  // Removes the mark from every level, since highlightLevel only matters while a highlight is set.
  view_.highlight.reset();
  window_.repaint();
}

}  // namespace mz
