/*
 * Deletes drawn ducts and undefines duct segments and junctions on the current level. deleteDuct
 * marks the cursor cell and the runs traced from it. deleteMarkedDucts then works out each marked
 * cell's new code before writing any, and the level is stored and reloaded. undefineSegment and
 * undefineJunction clear cell numbers and delete records through the host. Each of the three
 * returns false when it does not apply, is refused, or is declined.
 */
#include "sketchpad/DelDraw.h"

#include <bit>
#include <utility>
#include <vector>

#include "foundation/Heap.h"
#include "model/Jctns.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchStore.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// Always returns false, so a caller can return the refusal in one statement.
bool notice(SketchPad& pad, std::string_view text) {
  pad.reporter().showMessage(1, {text});
  return false;
}

struct Neighbours {
  int ducts = 0;     // direction bits of the neighbours holding a duct code
  int numbered = 0;  // how many of them carry a segment number
  int marked = 0;    // how many of them are marked
};

// Looks at the four cells in dir::kOrder. Cells off the pad or with no duct code are skipped; each
// remaining direction is OR'ed into ducts as a bit.
Neighbours neighboursOf(const SketchPad& pad, CellPos at) {
  const LevelLayers& l = pad.current();
  Neighbours n;
  for (const int d : dir::kOrder) {
    const CellPos c = moved(at, d, 1);
    if (!pad.inside(c.row, c.column) || l.ducts.at(c.row, c.column) == 0) continue;
    n.ducts |= d;
    n.numbered += l.paths.at(c.row, c.column) > 0;
    n.marked += pad.marked(c.row, c.column);
  }
  return n;
}

int count(int bits) {
  return std::popcount(static_cast<unsigned>(bits));
}

// Clears the number and colour but leaves the duct code.
void clearCell(SketchPad& pad, CellPos at) {
  pad.current().paths.at(at.row, at.column) = 0;
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
}

// The code a marked cell keeps when the marked duct goes (0: it goes too).
std::uint8_t afterDeletion(SketchPad& pad, SketchHost& host, CellPos at) {
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.ducts.at(at.row, at.column);
  const auto markedAt = [&](int d) {
    const CellPos c = moved(at, d, 1);
    return pad.inside(c.row, c.column) && pad.marked(c.row, c.column);
  };
  // If the left or right neighbour is marked, the horizontal run is the one going, so the vertical
  // run remains.
  if (code == icon::kDuctCrossing)
    return markedAt(dir::kLeft) || markedAt(dir::kRight) ? icon::kDuctVertical
                                                         : icon::kDuctHorizontal;
  if (hasFlag(code, flag::kJunction)) {
    const Neighbours n = neighboursOf(pad, at);
    // k counts marked neighbours and j counts unmarked duct neighbours. For example, a junction
    // with ducts left, right and up, with the left one marked, gives k=1 and j=2, so it stays a
    // junction.
    const int k = n.marked;
    const int j = count(n.ducts) - k;
    if (code == duct::kJunction) {
      // With no marked neighbour, the cell takes the duct code that matches its remaining
      // neighbours.
      if (k == 0) return ductCodeForBits(n.ducts);
      if (k == 1) return j == 1 ? kTerminalIcon : code;
      pad.reporter().report(Severity::Error, {"Impossible configuration"});
      return code;
    }
    // A junction that keeps a horizontal duct besides its vertical one stays a junction.
    if (code == duct::kJunctionUp && k == 1) return j == 0 ? kTerminalUpIcon : code;
    if (code == duct::kJunctionDown && k == 1) return j == 0 ? kTerminalDownIcon : code;
    // Every other junction-flagged case goes with the duct.
    return 0;
  }
  // A segment icon that goes takes its record along.
  if (duct::isSegmentIcon(code) && l.paths.at(at.row, at.column) > 0)
    host.deleteDuctSegment(l.paths.at(at.row, at.column));
  return 0;
}

void deleteMarkedDucts(SketchPad& pad, SketchHost& host) {
  LevelLayers& l = pad.current();
  // All codes are worked out before any is written, so each afterDeletion call sees its
  // neighbours' original codes.
  std::vector<std::pair<CellPos, std::uint8_t>> writes;
  for (int r = 0; r < pad.rows(); ++r)
    for (int c = 0; c < pad.columns(); ++c)
      if (pad.marked(r, c)) writes.push_back({{r, c}, afterDeletion(pad, host, {r, c})});
  for (const auto& [at, code] : writes) {
    const std::uint8_t before = l.ducts.at(at.row, at.column);
    l.ducts.at(at.row, at.column) = code;
    // A number survives only on a cell that was a junction and keeps a nonzero code.
    if (code == 0 || !hasFlag(before, flag::kJunction)) l.paths.at(at.row, at.column) = 0;
  }
}

// Another segment than the one just cleared reaches the junction: a neighbouring duct still
// carries a number, or a vertical segment ends there.
bool stillReached(const SketchPad& pad, const SketchHost& host, const DuctEnd& end,
                  std::int32_t segment) {
  // The count passed to segmentsEndingAt excludes the segment being cleared.
  return neighboursOf(pad, end.at).numbered > 0 || host.segmentsEndingAt(end.number, segment) > 0;
}

}  // namespace

bool deleteDuct(SketchPad& pad, SketchHost& host, bool ask) {
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  const std::uint8_t code = l.ducts.at(at.row, at.column);
  // Only a duct cell without a segment or junction number can be deleted this way.
  if (code == 0 || l.paths.at(at.row, at.column) != 0) return false;
  const Neighbours around = neighboursOf(pad, at);
  // More than two neighbouring ducts makes the deletion refused with a beep.
  if (count(around.ducts) > 2) {
    pad.reporter().ui().beep();
    return false;
  }
  pad.mark(at.row, at.column);
  bool definedEnd = false;
  // A plain junction with exactly two arms is not traced. Its cell is the only one deleted.
  if (!(code == duct::kJunction && count(around.ducts) == 2))
    for (const int d : dir::kOrder)
      if (around.ducts & d)
        definedEnd =
            traceDuct(pad, d, at.row, at.column, TraceAction::Mark).number != 0 || definedEnd;
  // Joining two runs that both have a segment would leave one run with two segments.
  if (definedEnd || around.numbered > 1) {
    notice(pad, definedEnd ? "Junctions at both ends must be undefined before deletion"
                           : "A junction cannot be deleted with more than one connected segment "
                             "defined.");
    // Marks are cleared on every refusal so nothing stays highlighted.
    pad.clearMarks();
    return false;
  }
  if (ask && !pad.reporter().askYesNo("Delete the duct indicated?")) {
    pad.clearMarks();
    return false;
  }
  deleteMarkedDucts(pad, host);
  host.markModified();
  // Storing and reloading rebuilds the layers from the level's items after the edit.
  std::vector<LevelItem> items = storeLevel(pad);
  loadLevel(pad, items, SketchCopy::Current);
  return true;
}

bool undefineSegment(SketchPad& pad, SketchHost& host, bool ask) {
  const CellPos at = pad.cursor();
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.ducts.at(at.row, at.column);
  const std::int32_t segment = l.paths.at(at.row, at.column);
  if (!duct::isSegmentIcon(code) || segment <= 0) return false;
  const bool vertical = code == icon::kSegmentUp || code == icon::kSegmentDown;
  // A vertical segment traces up and down; any other segment traces left and right.
  const int ways[2] = {vertical ? dir::kUp : dir::kLeft, vertical ? dir::kDown : dir::kRight};
  if (ask) {
    // The marks only highlight the run while the question is asked.
    pad.mark(at.row, at.column);
    for (const int d : ways) traceDuct(pad, d, at.row, at.column, TraceAction::Mark);
    const bool yes = pad.reporter().askYesNo("Undefine this duct segment?");
    pad.clearMarks();
    if (!yes) return false;
  }
  l.paths.at(at.row, at.column) = 0;
  DuctEnd ends[2];
  for (int i = 0; i < 2; ++i)
    ends[i] = traceDuct(pad, ways[i], at.row, at.column, TraceAction::Write, 0);
  for (int i = 0; i < 2; ++i) {
    const DuctEnd& end = ends[i];
    // Ends that are not junctions or not defined are skipped. So is a second end at the same cell
    // as the first, so it is not deleted twice.
    if (!end.junction || end.number <= 0 || (i == 1 && end.at == ends[0].at)) continue;
    // An end that other segments still use keeps its record and number.
    if (stillReached(pad, host, end, segment)) continue;
    host.deleteJunction(end.number);
    clearCell(pad, end.at);
  }
  // The segment record goes last, and its cell becomes a plain duct of the same orientation.
  host.deleteDuctSegment(segment);
  l.ducts.at(at.row, at.column) = vertical ? icon::kDuctVertical : icon::kDuctHorizontal;
  clearCell(pad, at);
  host.markModified();
  return true;
}

bool undefineJunction(SketchPad& pad, SketchHost& host, bool ask) {
  const CellPos at = pad.cursor();
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.ducts.at(at.row, at.column);
  const std::int32_t junction = l.paths.at(at.row, at.column);
  if (!hasFlag(code, flag::kJunction) || junction <= 0) return false;
  const Neighbours n = neighboursOf(pad, at);
  const int d = count(n.ducts);
  // Any adjacent segment would be left without its end.
  if (n.numbered > 0)
    return notice(pad, d >= 2 ? " Clear adjacent ducts before clearing junction"
                              : " Clear adjacent duct before clearing junction");
  if (ask &&
      !pad.reporter().askYesNo(host.junctionIsTerminal(junction) ? "Undefine this duct terminal?"
                                                                 : "Undefine this duct junction?"))
    return false;
  // Two or more arms leave a plain junction and one arm leaves a terminal. With no arms, the code
  // is left as it is.
  if (d > 1)
    l.ducts.at(at.row, at.column) = duct::kJunction;
  else if (d == 1)
    l.ducts.at(at.row, at.column) = kTerminalIcon;
  host.deleteJunction(junction);
  clearCell(pad, at);
  host.markModified();
  return true;
}

}  // namespace mz
