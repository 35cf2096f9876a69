// The Edit group of the dispatcher: Cut, Copy and Paste through the one-item buffer, Delete at
// the cursor, Delete Network, and multiple deletion (the box and region tools, Delete by
// Coordinates, and the deletion options opened by Delete while a selection tool is on).

#include <cstdlib>

#include "app/commands/DeleteOptions.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "sketchpad/LinkDelete.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// True when any of the sketch, wall, duct or link layers holds a nonzero value at the cell. Delete
// is enabled on such a cell even when no selection tool is on.
bool holdsAnything(const LevelLayers& l, CellPos at) {
  return l.sketch.at(at.row, at.column) != 0 || l.walls.at(at.row, at.column) != 0 ||
         l.ducts.at(at.row, at.column) != 0 || l.links.at(at.row, at.column) != 0;
}

}  // namespace

// The box and region deletion tools. While either is on, Delete opens the deletion options instead
// of deleting at the cursor, and clicks, steps and pointer moves go to the selection.
bool MainCommands::selectionTool() const {
  return view_.tool == DrawTool::DeleteByBox || view_.tool == DrawTool::DeleteByRegion;
}

// Returns nullopt for ids this group does not own, so commandState goes on to the next group.
// Every owned command also needs normal mode and an allocated pad.
std::optional<CommandState> MainCommands::editCommandState(int id) const {
  const SketchPad& pad = life_.pad();
  const LevelLayers& l = pad.current();
  const CellPos at = pad.cursor();
  const bool on = normal() && pad.allocated();
  switch (id) {
    case cmd::kCut:
      return CommandState{on && EditBuffer::canCut(pad)};
    case cmd::kCopy:
      return CommandState{on && EditBuffer::canCopy(pad)};
    case cmd::kPaste:
      return CommandState{on && edit_.canPaste(pad, life_.project())};
    case cmd::kDelete:
      // With a selection tool on, Delete stays enabled on an empty cell, because it then opens the
      // options and does not delete the cell.
      return CommandState{on && (selectionTool() || holdsAnything(l, at))};
    case cmd::kDeleteNetwork:
      return CommandState{
          on && (l.ducts.at(at.row, at.column) != 0 || l.links.at(at.row, at.column) != 0)};
    case cmd::kDeleteByCoordinates:
      return CommandState{on};
    default:
      return std::nullopt;
  }
}

// Returns false for ids it does not own, so the dispatcher tries the next group. Every owned id
// ends with a repaint.
bool MainCommands::runEditCommand(int id) {
  SketchPad& pad = life_.pad();
  Project& project = life_.project();
  switch (id) {
    case cmd::kCut:
      edit_.cut(pad, project);
      break;
    case cmd::kCopy:
      edit_.copy(pad, project);
      break;
    case cmd::kPaste:
      edit_.paste(pad, project, life_.host());
      break;
    case cmd::kDelete:
      deleteAtCursor();
      break;
    case cmd::kDeleteNetwork:
      // Ducts are checked before links, so a cell that holds both loses its duct network. A cell
      // that holds neither only beeps.
      if (pad.current().ducts.at(pad.cursor().row, pad.cursor().column) != 0)
        deleteDuctNetwork(pad, project, life_.host(), *project.current());
      else if (pad.current().links.at(pad.cursor().row, pad.cursor().column) != 0)
        deleteControlNetwork(pad, project, life_.host(), *project.current());
      else
        session_.ui.beep();
      break;
    case cmd::kDeleteByCoordinates:
      deleteByCoordinates();
      break;
    default:
      return false;
  }
  window_.repaint();
  return true;
}

void MainCommands::deleteAtCursor() {
  if (selectionTool()) {
    openDeletionOptions();
    return;
  }
  // A lattice drawing in progress is cancelled before the cell under it changes.
  if (drawingOnLattice()) latticeTool()->cancel();
  Level* level = life_.project().current();
  // Without a current level nothing is deleted. The last argument tells the deletion whether the
  // duct tool is on.
  if (level)
    mz::deleteAtCursor(life_.pad(), life_.project(), life_.host(), *level,
                       view_.tool == DrawTool::Ducts);
}

void MainCommands::openDeletionOptions() {
  SketchPad& pad = life_.pad();
  bool selected = false;
  // The scan stops at the first selected cell; both loop conditions test the flag.
  for (int r = 0; r < pad.rows() && !selected; ++r)
    for (int c = 0; c < pad.columns() && !selected; ++c) selected = pad.selection().at(r, c) != 0;
  // With nothing selected, or with no sheet host to run the options, Delete only beeps.
  if (!selected || !sheetHost_) {
    session_.ui.beep();
    return;
  }
  Project& project = life_.project();
  DeletionOptionsSheet sheet(session_.reporter, project.levels, project.currentLevel);
  sheet.setHost(sheetHost_);
  // A cancelled sheet deletes nothing.
  if (!sheetHost_->run(sheet)) return;
  deleteSelection(sheet.choice());
}

void MainCommands::deleteSelection(const DeletionChoice& choice) {
  // The wait cursor is on only while the deletion runs; the tool is switched off after it.
  window_.waitCursor(true);
  deleteInSelection(life_.pad(), life_.project(), life_.host(), choice);
  window_.waitCursor(false);
  switchToolOff();
  window_.repaint();
}

void MainCommands::deleteByCoordinates() {
  if (!sheetHost_) return;
  const SketchPad& pad = life_.pad();
  // The sheet starts from the last box's corners and is bounded by the pad's size. Its result only
  // selects a box; the deletion waits for Delete.
  DeleteCoordinatesSheet sheet(session_.reporter, pad.rows(), pad.columns(), lastBox_[0],
                               lastBox_[1]);
  sheet.setHost(sheetHost_);
  if (!sheetHost_->run(sheet)) return;
  selectBoxTool(sheet.pointA(), sheet.pointB());
}

void MainCommands::selectBoxTool(CellPos a, CellPos b) {
  // Any running tool is switched off first. The corners are remembered for the next coordinates
  // sheet, and the anchor is dropped so the next click starts a new box.
  switchToolOff();
  view_.tool = DrawTool::DeleteByBox;
  lastBox_ = {a, b};
  selectBox(life_.pad(), a, b);
  boxAnchor_.reset();
  window_.repaint();
}

bool MainCommands::deleteInBox(CellPos a, CellPos b, const DeletionChoice& choice) {
  const SketchPad& pad = life_.pad();
  // Returns false outside normal mode or when either corner is not editable. Otherwise it selects
  // the box and deletes it at once with the given choice.
  if (!normal() || !pad.editable(a.row, a.column) || !pad.editable(b.row, b.column)) return false;
  selectBoxTool(a, b);
  deleteSelection(choice);
  return true;
}

bool MainCommands::selectionClick(CellPos cell) {
  // False means the click is not for a selection tool. A click on a cell that is not editable is
  // taken and ignored.
  if (!normal() || !selectionTool()) return false;
  SketchPad& pad = life_.pad();
  if (!pad.editable(cell.row, cell.column)) return true;
  pad.setCursor(cell.row, cell.column);
  if (view_.tool == DrawTool::DeleteByBox) {
    // The first click anchors the box, the second one fixes it.
    if (!boxAnchor_) {
      boxAnchor_ = cell;
      // Until the second click, the box is the anchor cell alone.
      selectBox(pad, cell, cell);
    } else {
      // The finished box is kept for the coordinates sheet.
      lastBox_ = {*boxAnchor_, cell};
      selectBox(pad, *boxAnchor_, cell);
      boxAnchor_.reset();
    }
  } else {
    // Each click starts a new outline from the cell and replaces any earlier one.
    region_.emplace(pad);
    region_->start(cell);
  }
  return true;
}

bool MainCommands::selectionStep(int direction, int count) {
  if (!normal() || !selectionTool()) return false;
  SketchPad& pad = life_.pad();
  const CellPos at = pad.cursor();
  // For example, 5 steps right from column 3 gives column 8. Only the box tool uses the count.
  CellPos to{at.row + dir::rowStep(direction) * count,
             at.column + dir::columnStep(direction) * count};
  if (view_.tool == DrawTool::DeleteByBox) {
    // The box follows the cursor from its anchor, one cell at a time.
    if (!pad.editable(to.row, to.column)) return true;
    pad.setCursor(to.row, to.column);
    if (boxAnchor_) selectBox(pad, *boxAnchor_, to);
  } else {
    // With the region tool on but no outline started, the step is not taken.
    if (!region_) return false;
    // The outline is drawn in steps of one cell; a refused step leaves the cursor where it was.
    to = {at.row + dir::rowStep(direction), at.column + dir::columnStep(direction)};
    if (region_->step(to) != RegionOutline::Step::Refused) pad.setCursor(to.row, to.column);
  }
  showCursorCell();
  ensureCursorVisible();
  window_.repaint();
  return true;
}

bool MainCommands::selectionMove(CellPos cell) {
  if (!normal() || !selectionTool()) return false;
  SketchPad& pad = life_.pad();
  const CellPos at = pad.cursor();
  // A move onto the cursor's own cell or onto a cell that is not editable is ignored.
  if (!pad.editable(cell.row, cell.column) || cell == at) return true;
  if (view_.tool == DrawTool::DeleteByBox) {
    // Before the first click there is no box to stretch, so the pointer moves nothing.
    if (!boxAnchor_) return true;
    pad.setCursor(cell.row, cell.column);
    selectBox(pad, *boxAnchor_, cell);
    showCursorCell();
    window_.repaint();
    return true;
  }
  // The outline follows the pointer one step at a time, the longer way first.
  const int rows = cell.row - at.row, columns = cell.column - at.column;
  // Cursor (5,5) and pointer (2,6) give rows −3 and columns 1, so the step is up. Ties go
  // vertical. The rest of the way is covered by later moves.
  const int direction = std::abs(rows) >= std::abs(columns)
                            ? (rows < 0 ? dir::kUp : dir::kDown)
                            : (columns < 0 ? dir::kLeft : dir::kRight);
  selectionStep(direction, 1);
  return true;
}

void MainCommands::clearSelectionTool() {
  // Drops the box anchor and the region outline and zeroes every selection cell.
  boxAnchor_.reset();
  region_.reset();
  life_.pad().selection().fill(0);
}

}  // namespace mz
