/*
 * Checks the junction and terminal rules of one duct cell. junctionCellAt gathers what the rules
 * need from the SketchPad's current and sub layers, junctionProblems turns that into the list of
 * broken rules, and junctionNotices shows them one by one through the reporter.
 * terminalDirectionAt separately picks a terminal's direction code from the ducts beside its cell.
 */
#include "sketchpad/JunctionChecks.h"

#include "foundation/Heap.h"
#include "model/Jctns.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

std::vector<JunctionProblem> junctionProblems(const JunctionCell& cell) {
  using namespace duct;
  const std::uint8_t b = cell.code;
  std::vector<JunctionProblem> out;
  // A cell that goes down must be matched at the same cell of the level below by one that comes
  // up, and the reverse; without a level below comesUp is false, so a downward cell is reported.
  const bool goesDown = b == kJunctionDown || b == kJunctionUpDown || b == kTerminalDownIcon;
  const bool comesUp =
      cell.hasBelow &&
      (cell.below == kJunctionUp || cell.below == kJunctionUpDown || cell.below == kTerminalUpIcon);
  if (goesDown && !comesUp)
    out.push_back({b == kTerminalDownIcon
                       ? "Terminal requires an upward junction from the level below."
                       : "Junction requires an upward junction from the level below.",
                   "Icon requires an upward junction on the sublevel"});
  if (comesUp && !goesDown)
    out.push_back({b == kJunctionUp || b == kJunctionUpDown
                       ? "Junction requires a downward junction from the level above."
                       : "Terminal requires a downward junction from the level above.",
                   "Icon on the sublevel requires a downward junction"});
  // Example: a plain junction with one duct neighbour has n = 1 and is reported; with two
  // neighbours it passes.
  const int n = cell.horizontal;
  if (b == kJunction && n <= 1)
    out.push_back({"Junction must connect to at least two horizontal ducts.",
                   "Junction must connect to at least two horizontal ducts"});
  // This problem is the only one here with kind 2 and goesOn true, so its notice does not stop the
  // ones after it.
  if ((b == kJunctionUp || b == kJunctionDown) && n == 0)
    out.push_back({"Junction must connect to at least one horizontal duct",
                   "Junction must connect to at least one horizontal duct", 2, true});
  if (b == kTerminalIcon && n == 0)
    out.push_back({"Terminal must connect to one horizontal duct.",
                   "Terminal must connect to one horizontal duct"});
  if (cell.highest && (b == kJunctionUp || b == kJunctionUpDown))
    out.push_back({"Junction cannot connect upward from highest level",
                   "Junction cannot connect upward from highest level"});
  if (cell.highest && b == kTerminalUpIcon)
    out.push_back({"A terminal cannot connect upward from highest level",
                   "A terminal cannot connect upward from highest level"});
  return out;
}

bool junctionNotices(ErrorReporter& reporter, const JunctionCell& cell) {
  for (const JunctionProblem& p : junctionProblems(cell)) {
    reporter.showMessage(p.kind, {p.notice});
    // The first problem whose goesOn is false ends the notices once its own has been shown.
    if (!p.goesOn) return false;
  }
  return true;
}

JunctionCell junctionCellAt(const SketchPad& pad, CellPos at, std::uint8_t code, bool highest) {
  JunctionCell cell;
  cell.code = code;
  cell.hasBelow = pad.hasSubLevel();
  cell.below = cell.hasBelow ? pad.sub().ducts.at(at.row, at.column) : 0;
  cell.highest = highest;
  for (const int d : dir::kOrder) {
    const CellPos n = moved(at, d, 1);
    // Neighbours outside the pad are skipped rather than read.
    if (pad.inside(n.row, n.column) && pad.current().ducts.at(n.row, n.column) != 0)
      ++cell.horizontal;
  }
  return cell;
}

std::uint8_t terminalDirectionAt(const LevelLayers& l, std::uint8_t code, CellPos at) {
  // Terminal codes other than the same-level one take the direction for DuctSide::Above whatever
  // their neighbours hold.
  if (code != kTerminalIcon) return terminalDirection(code, DuctSide::Above);
  const int row = at.row;
  const int column = at.column;
  // The sides are tried in the order above, below, right, left, and the first that holds a duct
  // wins; each test checks the grid bounds first.
  if (row > 0 && l.ducts.at(row - 1, column) != 0) return terminalDirection(code, DuctSide::Above);
  if (row + 1 < l.ducts.rows() && l.ducts.at(row + 1, column) != 0)
    return terminalDirection(code, DuctSide::Below);
  if (column + 1 < l.ducts.columns() && l.ducts.at(row, column + 1) != 0)
    return terminalDirection(code, DuctSide::Right);
  if (column > 0 && l.ducts.at(row, column - 1) != 0)
    return terminalDirection(code, DuctSide::Left);
  return 0;
}

}  // namespace mz
