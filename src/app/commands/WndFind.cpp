// The Find group: Find... and Replace..., the two windows that stay open beside the SketchPad,
// and the move to the cell they found. Both open in results mode too, where finding an item
// on a large drawing is as useful as while drawing.

#include "app/commands/WndProc.h"
#include "app/session/Session.h"

namespace mz {

std::optional<CommandState> MainCommands::findCommandState(int id) const {
  if (id != cmd::kFind && id != cmd::kReplace) return std::nullopt;
  const bool project = life_.project().current() != nullptr && life_.pad().allocated();
  const bool mode = view_.mode == ViewMode::Normal || view_.mode == ViewMode::Results;
  return CommandState{project && mode && !running_, false};
}

bool MainCommands::runFindCommand(int id) {
  if (id == cmd::kFind)
    openFind();
  else if (id == cmd::kReplace)
    openReplace();
  else
    return false;
  return true;
}

void MainCommands::goToFound(const FoundCell& cell) {
  Level* level = life_.project().levels.find(cell.level);
  if (!level) return;
  switchToolOff();
  if (level != life_.project().current()) life_.goToLevel(*level);
  life_.pad().setCursor(cell.row, cell.column);
  view_.highlight = CellPos{cell.row, cell.column};
  view_.highlightLevel = cell.level;
  showCursorCell();
  ensureCursorVisible();
  window_.repaint();
}

void MainCommands::openFind() {
  // A window that is open already stays as it is.
  if (find_) return;
  find_ = std::make_unique<FindSheet>(session_.reporter, life_.project(), life_.pad(), findState_,
                                      [this](const FoundCell& cell) { goToFound(cell); });
  FindSheet& sheet = *find_;
  sheet.setHost(sheetHost_);
  auto closed = [this] {
    find_.reset();
    clearHighlight();
  };
  if (window_.showModeless(sheet, closed)) return;
  if (sheetHost_) sheetHost_->run(sheet);
  closed();
}

void MainCommands::openReplace(const std::function<void(ReplaceSheet&)>& prepare) {
  if (replace_) {
    if (prepare) prepare(*replace_);
    return;
  }
  replace_ =
      std::make_unique<ReplaceSheet>(session_.reporter, life_.project(), life_.pad(), replaceState_,
                                     [this](const FoundCell& cell) { goToFound(cell); });
  ReplaceSheet& sheet = *replace_;
  sheet.setHost(sheetHost_);
  sheet.setChanged([this] { window_.repaint(); });
  if (prepare) prepare(sheet);
  auto closed = [this] {
    replace_.reset();
    clearHighlight();
  };
  if (window_.showModeless(sheet, closed)) return;
  if (sheetHost_) sheetHost_->run(sheet);
  closed();
}

}  // namespace mz
