/*
 * Draws ducts on the duct lattice (even rows and columns) and follows drawn runs to their ends.
 * startDuct snaps the cursor and opens a drawing. LatticeDrawing then feeds each step through
 * extend into extendDuct, which grows or shrinks path_ and the pad marks in step with each other.
 * commitDuct turns every path cell into a code through committedCode and writes all of them or
 * none, and cancel clears what is left. traceDuct walks a run through crossings, and placeSegment
 * uses it to spread a segment's number both ways from its icon.
 */
#include "sketchpad/DuctDraw.h"

#include <algorithm>
#include <array>
#include <bit>

#include "foundation/Heap.h"
#include "model/Jctns.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

bool connectsUp(std::uint8_t code) {
  return code == duct::kJunctionUp || code == duct::kJunctionUpDown || code == kTerminalUpIcon;
}

bool connectsDown(std::uint8_t code) {
  return code == duct::kJunctionDown || code == duct::kJunctionUpDown || code == kTerminalDownIcon;
}

// A code that has no such vertical duct comes back unchanged, so a plain junction, or one whose
// only vertical duct is the other one, stays as it is.
std::uint8_t withoutVerticalDuct(std::uint8_t code, bool down) {
  if (down) {
    if (code == duct::kJunctionDown) return duct::kJunction;
    if (code == duct::kJunctionUpDown) return duct::kJunctionUp;
    if (code == kTerminalDownIcon) return kTerminalIcon;
  } else {
    if (code == duct::kJunctionUp) return duct::kJunction;
    if (code == duct::kJunctionUpDown) return duct::kJunctionDown;
    if (code == kTerminalUpIcon) return kTerminalIcon;
  }
  return code;
}

namespace {

// Ends and lone cells become terminals; three- and four-way cells other than a crossing are
// tees, which a single stroke cannot make.
constexpr std::array<std::uint8_t, 16> kDuctByBits = {162, 162, 162, 150, 162, 144, 147, 0,
                                                      162, 149, 143, 0,   148, 0,   0,   151};

// The highest even index at most `last`.
int lastEven(int last) {
  // Clearing bit 0 rounds down to even: 9 gives 8 and 8 stays 8.
  return last & ~1;
}

// The neighbours of a cell that hold a duct code, as direction bits.
int ductNeighbours(const SketchPad& pad, CellPos at) {
  // Each direction in dir::kOrder whose neighbour is on the pad and holds a nonzero duct code adds
  // its bit.
  int bits = 0;
  for (const int d : dir::kOrder) {
    const CellPos n = moved(at, d, 1);
    if (pad.inside(n.row, n.column) && pad.current().ducts.at(n.row, n.column) != 0) bits |= d;
  }
  return bits;
}

int count(int bits) {
  return std::popcount(static_cast<unsigned>(bits));
}

}  // namespace

std::uint8_t ductCodeForBits(int bits) {
  // Masking to four bits keeps the index inside the 16-entry table, whatever bits are passed.
  return kDuctByBits[static_cast<unsigned>(bits) & 0x0F];
}

bool DuctDrawing::startDuct() {
  // Row rows - 1 and column columns - 1 are the border ring, which no level stores: the
  // lattice ends at the last even index inside it.
  const int lastRow = lastEven(pad_.rows() - 2);
  const int lastColumn = lastEven(pad_.columns() - 2);
  // A pad too small for even one lattice cell inside the border is refused. For example, 3 rows
  // give lastEven(1) = 0.
  if (lastRow < 2 || lastColumn < 2) {
    pad_.reporter().ui().beep();
    return false;
  }
  CellPos at = pad_.cursor();
  // Rounds down to even, then clamps into [2, last]. For example, cursor row 7 on a 12-row pad
  // gives 7 & ~1 = 6 inside [2, lastEven(10) = 10], so row 6.
  at.row = std::clamp(at.row & ~1, 2, lastRow);
  at.column = std::clamp(at.column & ~1, 2, lastColumn);
  pad_.setCursor(at.row, at.column);
  // The check comes before cancel(), so a refused start keeps an earlier drawing's path and marks,
  // though the cursor has already snapped.
  if (pad_.current().paths.at(at.row, at.column) != 0) {
    pad_.reporter().showMessage(1, {"New duct may not begin at a defined duct."});
    return false;
  }
  if (drawing_) cancel();
  begin(at);
  // path_ holds the start cell alone. Each step adds two cells: the one between and the next
  // lattice cell.
  path_.assign(1, at);
  return true;
}

void DuctDrawing::extendDuct(CellPos previous, CellPos current) {
  // previous and current are two cells apart along a row or column, so the average is the cell
  // between them. For example, (4,6) and (4,8) give (4,7).
  const CellPos between{(previous.row + current.row) / 2, (previous.column + current.column) / 2};
  const std::size_t n = path_.size();
  // A step back onto the lattice cell two entries before the end (… current, between, previous)
  // undoes the last step. Both of its cells are unmarked and dropped.
  if (n >= 3 && path_[n - 1] == previous && path_[n - 3] == current) {
    pad_.unmark(previous.row, previous.column);
    pad_.unmark(between.row, between.column);
    path_.resize(n - 2);
    return;
  }
  // A marked lattice cell means the stroke would cross or touch itself. The cursor goes back and
  // nothing is added.
  if (pad_.marked(current.row, current.column)) {
    pad_.reporter().ui().beep();
    pad_.setCursor(previous.row, previous.column);
    return;
  }
  pad_.mark(between.row, between.column);
  pad_.mark(current.row, current.column);
  path_.push_back(between);
  path_.push_back(current);
}

std::uint8_t DuctDrawing::committedCode(CellPos at) const {
  const LevelLayers& l = pad_.current();
  if (l.sketch.at(at.row, at.column) != 0) return 0;  // ducts never pass through icons
  int bits = 0;
  // bits are the arms the new stroke gives this cell, taken from the marked neighbours.
  for (const int d : dir::kOrder) {
    const CellPos n = moved(at, d, 1);
    if (pad_.inside(n.row, n.column) && pad_.marked(n.row, n.column)) bits |= d;
  }
  const std::uint8_t code = l.ducts.at(at.row, at.column);
  // An empty cell takes its code from the table, so a tee yields 0 and makes the cell invalid.
  if (code == 0) return ductCodeForBits(bits);
  const int existing = ductNeighbours(pad_, at);
  if (bits & existing) return 0;  // the new duct would run along the old one
  // g counts all arms, old and new. For example, a horizontal run crossed by a vertical stroke has
  // left|right plus up|down, so g = 4.
  const int g = count(bits | existing);
  const bool defined = l.paths.at(at.row, at.column) != 0;
  if (code == icon::kDuctHorizontal || code == icon::kDuctVertical)
    return g <= 3 ? duct::kJunction : icon::kDuctCrossing;
  if (code >= 147 && code <= icon::kDuctCrossing) return g <= 3 ? duct::kJunction : 0;
  // A junction keeps its code only while its cell has no segment number.
  if (code >= duct::kJunction && code <= duct::kJunctionUpDown) return defined ? 0 : code;
  if (code >= kTerminalIcon && code <= kTerminalDownIcon) {
    if (defined) return 0;
    // 162, 163, 164 open into 158, 159, 160.
    return g > 1 ? static_cast<std::uint8_t>(code - 4) : code;
  }
  // Any other code, such as a segment icon, refuses the stroke.
  return 0;
}

bool DuctDrawing::commitDuct() {
  if (!drawing_) return false;
  const CellPos end = pad_.cursor();
  // Only the end cell is checked here; the start was checked in startDuct.
  if (pad_.current().paths.at(end.row, end.column) != 0) {
    pad_.reporter().showMessage(1, {"New duct may not end at a defined duct."});
    return false;
  }
  // All codes are computed before any is written. committedCode reads the neighbours' duct codes,
  // so writing early would change the codes of later cells. It also lets the path be committed
  // whole or not at all.
  std::vector<std::uint8_t> codes;
  codes.reserve(path_.size());
  bool invalid = false;
  for (const CellPos& at : path_) {
    const std::uint8_t code = committedCode(at);
    codes.push_back(code);
    if (code != 0) {
      pad_.mark(at.row, at.column);  // an error colour of an earlier attempt goes
      continue;
    }
    pad_.colours().at(at.row, at.column) = pad_.drawingColours().error;
    // errorLocation_ keeps the first invalid cell in path order.
    if (!invalid) errorLocation_ = at;
    invalid = true;
  }
  if (invalid) {
    pad_.reporter().ui().beep();
    // The drawing stays in progress with its marks and error colours, so the user can take back
    // steps and commit again.
    return false;
  }
  LevelLayers& l = pad_.current();
  for (std::size_t i = 0; i < path_.size(); ++i)
    l.ducts.at(path_[i].row, path_[i].column) = codes[i];
  // cancel() runs after the write to clear the marks and path_ and end the drawing.
  host_.markModified();
  cancel();
  return true;
}

void DuctDrawing::cancel() {
  for (const CellPos& at : path_) pad_.unmark(at.row, at.column);
  path_.clear();
  finish();
}

std::uint8_t newSegmentDirection(std::uint8_t code) {
  const int bits = directionBits(code);
  // Up wins over right. For example, a vertical run has the up bit set and gives 1, and a
  // horizontal run gives 2.
  return bits & dir::kUp ? 1 : bits & dir::kRight ? 2 : 3;
}

SegmentEnds placeSegment(SketchPad& pad, CellPos at, std::int32_t number, int direction) {
  LevelLayers& l = pad.current();
  const std::int32_t here = l.paths.at(at.row, at.column);
  const std::int32_t below = pad.hasSubLevel() ? pad.sub().paths.at(at.row, at.column) : 0;
  // For 3 the first end is the junction number on the level below, and for 6 it is the one here.
  // Nothing on the sheet is written.
  if (direction == 3) return {below, here};
  if (direction == 6) return {here, below};
  struct Way {
    std::uint8_t icon;
    int first;
    int second;
  };
  // first is the opposite of the flow, so the first trace finds the end the flow comes from. For
  // example, direction 2 traces left first.
  const Way way = direction == 1   ? Way{icon::kSegmentUp, dir::kDown, dir::kUp}
                  : direction == 2 ? Way{icon::kSegmentRight, dir::kLeft, dir::kRight}
                  : direction == 4 ? Way{icon::kSegmentDown, dir::kUp, dir::kDown}
                                   : Way{icon::kSegmentLeft, dir::kRight, dir::kLeft};
  l.ducts.at(at.row, at.column) = way.icon;
  l.paths.at(at.row, at.column) = number;
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
  const DuctEnd first = traceDuct(pad, way.first, at.row, at.column, TraceAction::Write, number);
  const DuctEnd second = traceDuct(pad, way.second, at.row, at.column, TraceAction::Write, number);
  // A trace that ended at a dead end gives 0 for that end.
  return {first.junction ? first.number : 0, second.junction ? second.number : 0};
}

DuctEnd traceDuct(SketchPad& pad, int direction, int row, int column, TraceAction action,
                  std::int32_t number) {
  LevelLayers& l = pad.current();
  // The step limit is the pad's cell count, so a run that loops back on itself cannot trace
  // forever.
  const long limit = static_cast<long>(pad.rows()) * pad.columns();
  CellPos at{row, column};
  for (long steps = 0; steps < limit; ++steps) {
    const CellPos next = moved(at, direction, 1);
    if (!pad.inside(next.row, next.column)) break;
    const std::uint8_t code = l.ducts.at(next.row, next.column);
    if (code == 0) break;
    at = next;
    std::int32_t& cell = l.paths.at(at.row, at.column);
    if (action == TraceAction::Mark) pad.mark(at.row, at.column);
    // The junction or terminal ends the trace with its own number. Its cell is never written.
    if (hasFlag(code, flag::kJunction)) return {at, cell, true};
    if (code == icon::kDuctCrossing) {
      if (action == TraceAction::Write) {
        // across holds the crossing's two arms perpendicular to the travel.
        const int across = (direction & (dir::kUp | dir::kDown)) ? dir::kLeft | dir::kRight
                                                                 : dir::kUp | dir::kDown;
        bool crossed = false;
        for (const int d : dir::kOrder) {
          const CellPos arm = moved(at, d, 1);
          if ((across & d) && pad.inside(arm.row, arm.column))
            crossed = crossed || l.paths.at(arm.row, arm.column) > 0;
        }
        // A crossing cell holds one number for both runs. For example, clearing a vertical run
        // whose crossing has a left arm numbered 7 leaves the cell's number unchanged.
        if (number > 0 || !crossed) cell = number;
      }
      // The direction is unchanged, so the trace goes straight through the crossing.
      continue;
    }
    if (action == TraceAction::Write) cell = number;
    // A direction of 0 from nextDirection ends the trace at this cell as a dead end.
    direction = nextDirection(l.ducts, at.row, at.column, direction, pad.reporter());
    if (direction == 0) break;
  }
  // At a dead end the trace returns the last cell reached, or the start cell when no step was
  // taken, with junction false.
  return {at, l.paths.at(at.row, at.column), false};
}

}  // namespace mz
