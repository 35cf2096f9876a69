/*
 * Draws and deletes walls on the current level of the SketchPad. While a wall or box is being
 * drawn, WallDrawing marks cells. commit then checks each marked cell against its neighbours and
 * icons, writes a wall code chosen from its neighbour bits and runs zone identification again.
 * deleteWallAtCursor traces stretches of wall from the cursor using the pad's marks and refuses a
 * stretch whose removal would leave an end with a single connection. Otherwise it removes the
 * marked cells, deleting the flow paths drawn on them through the host.
 */
#include "sketchpad/Walldraw.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "foundation/Heap.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchZones.h"

namespace mz {

void WallDrawing::setMode(WallMode mode) {
  // Switching mode in the middle of a drawing discards what is being drawn.
  if (drawing_) cancel();
  mode_ = mode;
}

void WallDrawing::start() {
  CellPos at = pad_.cursor();
  // Or-ing with 1 moves the cursor to an odd row and column, so (4, 7) becomes (5, 7); past the
  // last editable row or column it steps back two, so row 57 of 58 becomes 55.
  at.row |= 1;
  at.column |= 1;
  if (at.row > pad_.rows() - 2) at.row -= 2;
  if (at.column > pad_.columns() - 2) at.column -= 2;
  pad_.setCursor(at.row, at.column);
  begin(pad_.cursor());
}

bool WallDrawing::jump(CellPos to) {
  // Only box mode can jump; the box is redrawn from its anchor to the target.
  if (mode_ != WallMode::Boxes) return false;
  pad_.setCursor(to.row, to.column);
  extendBox(anchor_, to);
  return true;
}

void WallDrawing::extend(CellPos previous, CellPos current) {
  extendWall(previous, current);
}

void WallDrawing::extendWall(CellPos previous, CellPos current) {
  // previous and current are two cells apart, so between is the cell joining them: (5, 5) to (5,
  // 7) gives (5, 6).
  const CellPos between{(previous.row + current.row) / 2, (previous.column + current.column) / 2};
  if (pad_.marked(current.row, current.column)) {
    int markedNeighbours = 0;
    bool towardMove = false;
    for (const int d : dir::kOrder) {
      const CellPos n = moved(previous, d, 1);
      if (!pad_.inside(n.row, n.column) || !pad_.marked(n.row, n.column)) continue;
      ++markedNeighbours;
      towardMove = towardMove || n == between;
    }
    // When current is already marked and previous has exactly one marked neighbour, the cell
    // between, the move retraces the last step: previous and between are unmarked.
    if (markedNeighbours == 1 && towardMove) {
      pad_.unmark(previous.row, previous.column);
      pad_.unmark(between.row, between.column);
      return;
    }
  }
  // Otherwise the step is added by marking all three cells.
  pad_.mark(previous.row, previous.column);
  pad_.mark(between.row, between.column);
  pad_.mark(current.row, current.column);
}

void WallDrawing::extendBox(CellPos anchor, CellPos current) {
  // The box is rebuilt from scratch on each move, so shrinking it leaves no old marks behind.
  pad_.clearMarks();
  const int top = std::min(anchor.row, current.row);
  const int bottom = std::max(anchor.row, current.row);
  const int left = std::min(anchor.column, current.column);
  const int right = std::max(anchor.column, current.column);
  // The top, right, bottom and left edges are marked in turn, giving the outline only.
  for (int c = left; c <= right; ++c) pad_.mark(top, c);
  for (int r = top; r <= bottom; ++r) pad_.mark(r, right);
  for (int c = right; c >= left; --c) pad_.mark(bottom, c);
  for (int r = bottom; r >= top; --r) pad_.mark(r, left);
}

int WallDrawing::neighbourBits(int row, int column) const {
  int bits = 0;
  for (const int d : dir::kOrder) {
    const CellPos n = moved({row, column}, d, 1);
    if (!pad_.inside(n.row, n.column)) continue;
    // A neighbour counts when it is marked for this drawing or already holds a wall, so new walls
    // join existing ones.
    if (pad_.marked(n.row, n.column) || pad_.current().walls.at(n.row, n.column) != 0) bits |= d;
  }
  return bits;
}

bool WallDrawing::commit() {
  if (!drawing_) return false;
  LevelLayers& l = pad_.current();
  bool invalid = false;
  for (int r = 0; r < pad_.rows(); ++r)
    for (int c = 0; c < pad_.columns(); ++c) {
      if (!pad_.marked(r, c)) continue;
      const std::uint8_t icon = l.sketch.at(r, c);
      const bool flow = hasFlag(icon, flag::kFlow);
      // A marked cell may not hold an icon, except a flow icon on a cell that already has a wall.
      bool bad = icon != 0 && !(flow && l.walls.at(r, c) != 0);
      const int bits = neighbourBits(r, c);
      // A cell whose neighbour bits map to no wall code is bad; a cell holding a flow icon also
      // needs bits of 5 or 10.
      if (wallCodeForBits(bits) == 0 || (flow && bits != 5 && bits != 10)) bad = true;
      if (!bad) continue;
      pad_.colours().at(r, c) = pad_.drawingColours().error;
      // Every bad cell is coloured; errorLocation_ keeps the last one in row order.
      errorLocation_ = CellPos{r, c};
      invalid = true;
    }
  // On refusal the marks stay, so the drawing can go on.
  if (invalid) {
    pad_.reporter().report(Severity::Error, {"Invalid wall position(s)"});
    return false;
  }
  // All codes are computed before any is written, each from the layers as they stood before the
  // commit.
  std::vector<std::pair<CellPos, std::uint8_t>> writes;
  for (int r = 0; r < pad_.rows(); ++r)
    for (int c = 0; c < pad_.columns(); ++c)
      if (pad_.marked(r, c)) writes.push_back({{r, c}, wallCodeForBits(neighbourBits(r, c))});
  for (const auto& [at, code] : writes) l.walls.at(at.row, at.column) = code;
  host_.markModified();
  pad_.setWallsChanged(true);
  pad_.clearMarks();
  finish();
  // Zones are identified again with reporting, since new walls can split or close areas.
  identifyZonesFully(pad_, SketchCopy::Current, true);
  return true;
}

namespace {

// Marks the wall from `start` in `direction` up to a node or a marked cell (or the edge of the
// grid, which only a damaged drawing reaches); returns the end cell.
CellPos traceWall(SketchPad& pad, CellPos start, int direction) {
  const Layer<std::uint8_t>& walls = pad.current().walls;
  // The start is marked first, so a closed loop ends back at it.
  pad.mark(start.row, start.column);
  CellPos at = start;
  for (;;) {
    const CellPos next = moved(at, direction, 1);
    // Leaving the grid returns the last cell inside it.
    if (!pad.inside(next.row, next.column)) return at;
    if (pad.marked(next.row, next.column)) return next;
    pad.mark(next.row, next.column);
    direction = nextDirection(walls, next.row, next.column, direction, pad.reporter());
    // A zero direction from nextDirection ends the trace at that cell.
    if (direction == 0) return next;
    at = next;
  }
}

// The connections of a cell whose neighbour is not marked.
int unmarkedConnections(const SketchPad& pad, CellPos at) {
  int kept = 0;
  for (const int d : dir::kOrder) {
    // Only the cell's own wall connections are considered; each one counts when its neighbour is
    // inside and unmarked.
    if (!(directionBits(pad.current().walls.at(at.row, at.column)) & d)) continue;
    const CellPos n = moved(at, d, 1);
    if (pad.inside(n.row, n.column) && !pad.marked(n.row, n.column)) kept |= d;
  }
  return kept;
}

void deleteMarkedWalls(SketchPad& pad, SketchHost& host) {
  LevelLayers& l = pad.current();
  std::vector<std::pair<CellPos, std::uint8_t>> writes;
  for (int r = 0; r < pad.rows(); ++r)
    for (int c = 0; c < pad.columns(); ++c) {
      if (!pad.marked(r, c)) continue;
      const std::uint8_t code = l.walls.at(r, c);
      std::uint8_t next = 0;
      // Straight run cells become empty; a flow icon on them, other than kAhs, loses its path
      // through the host and is cleared from the layers.
      if (code == icon::kWallHorizontal || code == icon::kWallVertical) {
        const std::uint8_t icon = l.sketch.at(r, c);
        if (hasFlag(icon, flag::kFlow) && icon != icon::kAhs) {
          host.deletePath(l.paths.at(r, c));
          l.sketch.at(r, c) = 0;
          l.paths.at(r, c) = 0;
        }
      } else if (code >= 18 && code <= icon::kWallCross) {
        // For codes from 18 to kWallCross, the first wall code whose bits equal the connections
        // kept replaces the code, or kWallCross when none matches.
        const int kept = unmarkedConnections(pad, {r, c});
        next = icon::kWallCross;
        for (std::uint8_t k = icon::kWallHorizontal; k <= 21; ++k)
          if (isWallCode(k) && directionBits(k) == kept) {
            next = k;
            break;
          }
      }
      // Marked cells of any other code are written as 0.
      writes.push_back({{r, c}, next});
    }
  // Writes are applied after the scan, so each new code is chosen while the walls still hold their
  // old codes.
  for (const auto& [at, code] : writes) l.walls.at(at.row, at.column) = code;
}

}  // namespace

bool deleteWallAtCursor(SketchPad& pad, SketchHost& host, bool ask) {
  const CellPos at = pad.cursor();
  const std::uint8_t code = pad.current().walls.at(at.row, at.column);
  // Deletion has to start on a cell that holds a wall code.
  if (!isWallCode(code)) {
    pad.reporter().report(Severity::Error, {"Delete must start at a wall symbol"});
    return false;
  }
  const int bits = directionBits(code);
  std::vector<int> directions;
  for (const int d : dir::kOrder)
    if (bits & d) directions.push_back(d);
  // A run or corner lies inside one stretch, which both of its directions trace: it is offered
  // once.
  const bool inStretch = directions.size() == 2;
  // Only the first direction stays; inside the loop both ways are traced from it, the second being
  // bits & ~d.
  if (inStretch) directions.resize(1);
  for (const int d : directions) {
    pad.clearMarks();
    // Each direction of a node is tried as its own stretch, with fresh marks.
    std::vector<CellPos> ends{traceWall(pad, at, d)};
    if (inStretch) ends.push_back(traceWall(pad, at, bits & ~d));
    std::optional<CellPos> deadEnd;
    // An end that keeps exactly one unmarked connection would be left dangling, so that stretch is
    // refused and the next direction is tried.
    for (const CellPos& end : ends)
      if (std::popcount(static_cast<unsigned>(unmarkedConnections(pad, end))) == 1) deadEnd = end;
    if (deadEnd) {
      pad.clearMarks();
      if (ask) {
        // The dead end is coloured and reported only when asking.
        pad.colours().at(deadEnd->row, deadEnd->column) = pad.drawingColours().error;
        pad.reporter().report(Severity::Error,
                              {"Deletion would produce invalid wall configuration"});
      }
      continue;
    }
    // Declining skips this stretch and offers the next one.
    if (ask && !pad.reporter().askYesNo("Delete the wall indicated?")) {
      pad.clearMarks();
      continue;
    }
    deleteMarkedWalls(pad, host);
    host.markModified();
    pad.setWallsChanged(true);
    pad.clearMarks();
    // The first stretch deleted ends the call; zone errors are reported only when asking.
    identifyZonesFully(pad, SketchCopy::Current, ask);
    return true;
  }
  // When no stretch could be deleted, the marks are cleared and false is returned.
  pad.clearMarks();
  return false;
}

}  // namespace mz
