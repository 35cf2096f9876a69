/*
 * Draws control links cell by cell on the current level. startLink starts the path at the cursor,
 * and extendLink adds or takes back steps, marking cells and refusing steps that would bring the
 * link beside itself. commitLink checks the path and then has write turn it into link codes. It
 * checks the length, both ends, that there is no turn beside an end icon, and that crossings are
 * right angles on straight runs. A single cell becomes a new undefined node. A refusal colours the
 * offending cells and leaves the drawing in progress.
 */
#include "sketchpad/LinkDraw.h"

#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// classifyEnd compares a duct segment's element type with this and refuses control of it with a
// notice.
constexpr std::int16_t kDarcyColebrookType = 28;  // "dct_dwc"

// The direction of the step from `a` to its neighbour `b`.
int stepFrom(CellPos a, CellPos b) {
  if (b.row < a.row) return dir::kUp;
  if (b.row > a.row) return dir::kDown;
  return b.column > a.column ? dir::kRight : dir::kLeft;
}

CellPos beside(CellPos p, int d) {
  return {p.row + dir::rowStep(d), p.column + dir::columnStep(d)};
}

// The two sides at right angles to `d`; kUp gives kLeft | kRight.
int across(int d) {
  return (d == dir::kUp || d == dir::kDown) ? (dir::kLeft | dir::kRight) : (dir::kUp | dir::kDown);
}

// Cells that may take an actuator end: these sketch icons, or duct codes from kSegmentUp to 164.
bool isControlled(std::uint8_t sketch, std::uint8_t duct) {
  return sketch == icon::kZone || isPathIcon(sketch) || sketch == icon::kSupply ||
         sketch == icon::kReturn || sketch == icon::kAhs || sketch == icon::kSourceSink ||
         (duct >= icon::kSegmentUp && duct <= 164);
}

}  // namespace

// Resets the path to the cursor cell alone.
void LinkDrawing::startLink() {
  const CellPos at = pad_.cursor();
  path_.assign(1, at);
  begin(at);
}

void LinkDrawing::extendLink(CellPos previous, CellPos current) {
  if (!drawing_) return;
  // Stepping onto the cell before `previous` unmarks `previous` and takes it off the path.
  if (path_.size() >= 2 && current == path_[path_.size() - 2]) {
    pad_.unmark(previous.row, previous.column);
    path_.pop_back();
    return;
  }
  const int d = stepFrom(previous, current);
  // The link may not come beside itself: nothing marked on the new cell, beside it across the
  // step, or on the three cells ahead of it.
  bool touches = pad_.marked(current.row, current.column);
  const CellPos ahead = beside(current, d);
  for (int side : dir::kOrder) {
    if ((across(d) & side) == 0) continue;
    for (CellPos p : {beside(current, side), beside(ahead, side)})
      if (pad_.inside(p.row, p.column) && pad_.marked(p.row, p.column)) touches = true;
  }
  if (pad_.inside(ahead.row, ahead.column) && pad_.marked(ahead.row, ahead.column)) touches = true;
  if (touches) {
    pad_.reporter().ui().beep();
    // The cursor returns to `previous`, so the next step starts from the path's end.
    pad_.setCursor(previous.row, previous.column);
    return;
  }
  pad_.mark(current.row, current.column);
  path_.push_back(current);
}

void LinkDrawing::cancel() {
  path_.clear();
  LatticeDrawing::cancel();
}

// A node starts from itself. An empty cell without a wall starts a new node. Duct segments,
// zone-type icons, path icons and codes from kSupply to kExposure are sensed items. Everything
// else is invalid.
LinkDrawing::End LinkDrawing::classifyStart(CellPos at) const {
  const LevelLayers& l = pad_.current();
  const std::uint8_t links = l.links.at(at.row, at.column);
  if (link::isNode(links)) return End::Node;
  if (links != 0) return End::Invalid;
  const std::uint8_t duct = l.ducts.at(at.row, at.column);
  if (duct != 0) return duct >= icon::kSegmentUp && duct <= 164 ? End::Item : End::Invalid;
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  if (code == 0 && l.walls.at(at.row, at.column) == 0) return End::NewNode;
  if (hasFlag(code, flag::kZoneType) || isPathIcon(code) ||
      (code >= icon::kSupply && code <= icon::kExposure))
    return End::Item;
  return End::Invalid;
}

// A node takes the link if acceptsLink allows it with the sides already arriving. A controlled
// item takes it only while no link arrives there yet.
LinkDrawing::End LinkDrawing::classifyEnd(CellPos at, int side) const {
  const LevelLayers& l = pad_.current();
  const std::uint8_t links = l.links.at(at.row, at.column);
  const int arriving = arrivingSides(pad_, at);
  if (link::isNode(links))
    return acceptsLink(iconInputs(pad_, project_, at), arriving, side) ? End::Node : End::Invalid;
  if (links != 0) return End::Invalid;
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  const std::uint8_t duct = l.ducts.at(at.row, at.column);
  if (isControlled(code, duct)) {
    if (arriving != 0) return End::Invalid;
    if (duct::isSegmentIcon(duct)) {
      const DuctSegment* segment = project_.ducts.at(l.paths.at(at.row, at.column));
      const DuctElement* element = segment ? project_.ductElements.find(segment->element) : nullptr;
      if (element && element->type == kDarcyColebrookType) {
        pad_.reporter().showMessage(1, {" DWC duct may not be controlled"});
        return End::Refused;
      }
    }
    return End::Item;
  }
  if (code == 0 && duct == 0 && l.walls.at(at.row, at.column) == 0) return End::NewNode;
  return End::Invalid;
}

// Always false. The first listed cell becomes errorLocation_.
bool LinkDrawing::refuse(std::initializer_list<CellPos> cells, const char* notice) {
  for (CellPos p : cells) pad_.colours().at(p.row, p.column) = pad_.drawingColours().error;
  if (cells.size() > 0) errorLocation_ = *cells.begin();
  pad_.reporter().showMessage(1, {notice});
  return false;
}

bool LinkDrawing::commitLink() {
  // A single-cell path is a click back on the starting cell.
  if (!drawing_ || path_.empty()) return false;
  const std::size_t n = path_.size();
  LevelLayers& l = pad_.current();
  const CellPos first = path_.front();
  const CellPos last = path_.back();
  if (n == 1) {
    // A click on the cell where the link began: a new node on an empty cell.
    if (classifyStart(first) != End::NewNode) {
      pad_.reporter().ui().beep();
      return false;
    }
    l.links.at(first.row, first.column) = link::kNode;
    l.ctrls.at(first.row, first.column) = 0;
    pad_.clearMarks();
    path_.clear();
    finish();
    host_.markModified();
    return true;
  }
  // With three cells or fewer, at most one cell lies between the ends, too few for the end
  // symbols.
  if (n <= 3) return refuse({}, "Need longer link to show link icons");
  const End start = classifyStart(first);
  if (start == End::Invalid) return refuse({first}, "Invalid control position");
  // The side the link arrives from: last (3,7) after (3,6) gives kLeft.
  const End end = classifyEnd(last, stepFrom(last, path_[n - 2]));
  if (end == End::Invalid || end == End::Refused) {
    if (end == End::Invalid) pad_.reporter().ui().beep();
    return false;
  }
  // One end must be a node.
  if (start == End::Item && end == End::Item)
    return refuse({first, last}, "May not link two non-control icons");
  // The sensor end cell must be straight. The first two steps must go the same way; n of at least
  // 4 guarantees path_[2].
  if (start == End::Item && stepFrom(path_[1], path_[2]) != stepFrom(first, path_[1]))
    return refuse({path_[1]}, "Link may not turn next to sensed icon");
  // Likewise, the actuator end cell must be straight.
  if (stepFrom(path_[n - 3], path_[n - 2]) != stepFrom(path_[n - 2], last))
    return refuse({path_[n - 2]}, "Link may not turn next to terminal icon");
  // The cells between the ends may cross a straight link at a right angle, nothing else of the
  // control network, and no icon.
  bool invalid = false;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const CellPos p = path_[i];
    const std::uint8_t existing = l.links.at(p.row, p.column);
    const int d = stepFrom(path_[i - 1], p);
    // Only cells at least two from each end may cross, going straight over the perpendicular
    // straight link. Moving up crosses kHorizontal.
    const bool crossable =
        i >= 2 && i + 2 < n && stepFrom(p, path_[i + 1]) == d &&
        existing == ((d == dir::kUp || d == dir::kDown) ? link::kHorizontal : link::kVertical);
    // Any sketch icon, or a duct code of 154 or more, blocks the cell.
    const bool blocked = l.sketch.at(p.row, p.column) != 0 || l.ducts.at(p.row, p.column) >= 154;
    if ((existing != 0 && !crossable) || blocked) {
      pad_.colours().at(p.row, p.column) = pad_.drawingColours().error;
      invalid = true;
    }
  }
  // Every bad cell is coloured before the single beep.
  if (invalid) {
    pad_.reporter().ui().beep();
    return false;
  }
  write(start, end);
  pad_.clearMarks();
  path_.clear();
  finish();
  host_.markModified();
  return true;
}

void LinkDrawing::write(End start, End end) {
  LevelLayers& l = pad_.current();
  const std::size_t n = path_.size();
  const CellPos first = path_.front();
  const CellPos last = path_.back();
  if (start == End::NewNode) {
    l.links.at(first.row, first.column) = link::kNode;
    l.ctrls.at(first.row, first.column) = 0;
  }
  // A link from defined node 7 writes 7 into each cell; from an item or a new node it writes 0.
  const std::int32_t number = start == End::Node ? l.ctrls.at(first.row, first.column) : 0;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const CellPos p = path_[i];
    const int back = stepFrom(p, path_[i - 1]);
    const int ahead = stepFrom(p, path_[i + 1]);
    std::uint8_t code = link::codeForBits(back | ahead);
    // The last cell between the ends gets the actuator end, facing the end cell.
    if (i == n - 2) {
      code = link::actuatorEndOn(stepFrom(last, p));
    } else if (i == 1 && start == End::Item) {
      // From a sensed item, the first cell gets the sensor end facing it.
      code = link::sensorEndOn(stepFrom(first, p));
    } else if (i == 1 && code == link::kHorizontal && ahead == dir::kRight) {
      // The first cell right of or below a node is stored, so that the run restores from it.
      code = link::kRightOfNode;
    } else if (i == 1 && code == link::kVertical && ahead == dir::kDown) {
      code = link::kBelowNode;
    }
    // Checks already let only a perpendicular straight link lie here. It becomes a crossing with
    // -1, and the number is not written.
    std::uint8_t& existing = l.links.at(p.row, p.column);
    if (existing == link::kHorizontal || existing == link::kVertical) {
      existing = link::kCrossing;
      l.ctrls.at(p.row, p.column) = -1;
    } else {
      existing = code;
      l.ctrls.at(p.row, p.column) = number;
    }
  }
  // A new end node is undefined, with ctrls 0.
  if (end == End::NewNode) {
    l.links.at(last.row, last.column) = link::kNode;
    l.ctrls.at(last.row, last.column) = 0;
  }
}

}  // namespace mz
