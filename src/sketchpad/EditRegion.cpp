/*
 * Builds a selection outline in the pad's selection layer, either as the border of a box between
 * two corners or as a region traced one neighbour step at a time, then fills its inside and
 * deletes the chosen kinds of item in the filled cells on each chosen level. deleteInSelection
 * drives the work: for each level, highest number first, it shows the level, fills the outline
 * with a key that alternates between 2 and 3, drops non-editable cells, hands the cells to
 * deleteOnLevel and stores the level. deleteOnLevel does one pass per cell and defers ducts, AHS
 * icons and controls that a link still reaches until the things holding them are gone. Walls are
 * trimmed last and zones are identified again. selectBox, RegionOutline and fillSelection all use
 * the outline value 1.
 */
#include "sketchpad/EditRegion.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/Edit.h"
#include "sketchpad/LinkDelete.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchZones.h"

namespace mz {

namespace delkind {
// Ticking Wall adds Zone, and ticking Simple AHS adds its supply and return. For example
// kWall|kAhs (1|8 = 9) becomes 1|2|8|16|32 = 59.
unsigned withLocked(unsigned kinds) {
  if (kinds & kWall) kinds |= kZone;
  if (kinds & kAhs) kinds |= kSupply | kReturn;
  return kinds;
}
}  // namespace delkind

namespace {

// The selection-layer value of an outline cell. The fill keys 2 and 3 differ from it, so a fill
// never spreads over the outline.
constexpr std::uint8_t kOutline = 1;

// The cell n steps away in a direction, with no bounds check; callers test inside() where it
// matters.
CellPos ahead(CellPos at, int direction, int n = 1) {
  return {at.row + dir::rowStep(direction) * n, at.column + dir::columnStep(direction) * n};
}

// Returns the direction bit that leads from `from` to `to` in one step, or 0 when no direction in
// dir::kOrder does.
int directionBetween(CellPos from, CellPos to) {
  for (const int d : dir::kOrder)
    if (ahead(from, d) == to) return d;
  return 0;
}

// Removes the walls of the filled cells (with the paths standing on them), then trims what
// crosses the outline back to cells whose remaining neighbours give a wall code, so that no
// wall ends loose.
void deleteWalls(SketchPad& pad, Project& project, const std::vector<CellPos>& cells) {
  LevelLayers& l = pad.current();
  std::vector<CellPos> work;
  // Removes a flow icon standing on the wall (other than the AHS) together with its path record
  // and implicit paths. Every neighbour is queued because it may have lost the arm that met this
  // cell.
  auto clearWall = [&](CellPos at) {
    const std::uint8_t s = l.sketch.at(at.row, at.column);
    if (hasFlag(s, flag::kFlow) && s != icon::kAhs) {
      if (AirflowPath* path = project.paths.at(l.paths.at(at.row, at.column))) {
        project.deleteImplicitPaths(*path);
        project.freePath(path->number);
      }
      l.sketch.at(at.row, at.column) = 0;
      l.paths.at(at.row, at.column) = 0;
    }
    l.walls.at(at.row, at.column) = 0;
    for (const int d : dir::kOrder) work.push_back(ahead(at, d));
  };
  for (const CellPos& at : cells)
    if (l.walls.at(at.row, at.column) != 0) clearWall(at);
  // A wall cell keeps only the arms whose neighbour points back at it. A cell that lost arms gets
  // the code for what is left, or is cleared (queuing its own neighbours) when wallCodeForBits
  // gives 0.
  while (!work.empty()) {
    const CellPos at = work.back();
    work.pop_back();
    if (!pad.inside(at.row, at.column)) continue;
    const std::uint8_t code = l.walls.at(at.row, at.column);
    if (code == 0) continue;
    int bits = 0;
    for (const int d : dir::kOrder) {
      const CellPos n = ahead(at, d);
      if ((directionBits(code) & d) && pad.inside(n.row, n.column) &&
          (directionBits(l.walls.at(n.row, n.column)) & dir::opposite(d)))
        bits |= d;
    }
    if (bits == directionBits(code)) continue;
    const std::uint8_t next = wallCodeForBits(bits);
    if (next == 0)
      clearWall(at);
    else
      l.walls.at(at.row, at.column) = next;
  }
  pad.setWallsChanged(true);
}

// Frees the path record that the cell's number names, with its implicit paths, then clears the
// icon and the number. A number with no record only clears the cell; the cell colour is left as it
// is.
void freePathAt(Project& project, LevelLayers& l, CellPos at) {
  if (AirflowPath* path = project.paths.at(l.paths.at(at.row, at.column))) {
    project.deleteImplicitPaths(*path);
    project.freePath(path->number);
  }
  l.sketch.at(at.row, at.column) = 0;
  l.paths.at(at.row, at.column) = 0;
}

// A zone-type icon goes with its zone record (unless occupancy schedules visit the zone: then
// it stays, with the notice); the phantoms above that continue the zone are cleared afterwards
// for all of the level's zones in one pass.
void deleteZoneIconLater(SketchPad& pad, SketchHost& host, CellPos at,
                         std::unordered_set<std::int32_t>& zones) {
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  const std::int32_t zone = l.zones.at(at.row, at.column);
  if (zone > 0) {
    // A zone referenced by occupancy schedules keeps its icon and record and stays out of `zones`,
    // so its phantoms above remain too.
    if (const int references = host.occupancyReferences(zone); references > 0) {
      pad.reporter().showMessage(
          1, {"This zone is referenced by ", std::to_string(references),
              " occupancy schedules.\n You must remove all references to this zone before it "
              "can be deleted."});
      return;
    }
    // Only a kZone icon frees the zone record, but any zone-type icon with a zone value adds that
    // value for phantom clearing.
    if (code == icon::kZone) host.deleteZone(zone);
    zones.insert(zone);
  }
  l.sketch.at(at.row, at.column) = 0;
  l.paths.at(at.row, at.column) = 0;
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
}

// Phantoms continue a zone upward level by level, up to the first level without one.
void clearPhantoms(SketchHost& host, std::unordered_set<std::int32_t>& zones) {
  if (zones.empty()) return;
  // Walks the levels above in the host's order and sets the number of each matching phantom to 0.
  // The walk stops at the first level with no match. For example, with phantoms of zone 5 on the
  // first two levels above but not the third, both are cleared and the third ends the walk.
  for (std::vector<LevelItem>* items : host.levelsAbove()) {
    bool found = false;
    for (LevelItem& item : *items)
      if (item.code == icon::kPhantom && zones.contains(item.number)) {
        item.number = 0;
        found = true;
      }
    if (!found) break;
  }
}

// One level's deletion inside the filled cells.
void deleteOnLevel(SketchPad& pad, Project& project, SketchHost& host, Level& level,
                   const std::vector<CellPos>& cells, unsigned kinds) {
  std::vector<CellPos> ductsLater, ahsLater, controlsLater;
  std::unordered_set<std::int32_t> zones;  // deleted zones whose phantoms above go
  // The cursor is moved to each cell because the deletions called here act at the cursor. A
  // zone-type icon cell is handled only as a zone, and a duct cell only as a duct, whatever else
  // its sketch layer holds.
  for (const CellPos& at : cells) {
    LevelLayers& l = pad.current();
    const std::uint8_t s = l.sketch.at(at.row, at.column), d = l.ducts.at(at.row, at.column);
    pad.setCursor(at.row, at.column);
    if ((kinds & delkind::kControl) && !deleteControlInSelection(pad, project, host, level, at))
      controlsLater.push_back(at);
    if (hasFlag(s, flag::kZoneType)) {
      if (kinds & delkind::kZone) deleteZoneIconLater(pad, host, at, zones);
      continue;
    }
    // A defined segment is undefined at its icon now; the cell itself waits for the second pass,
    // after every segment inside has let go of its runs and junctions.
    if (d != 0) {
      if (!(kinds & delkind::kDuct)) continue;
      if (duct::isSegmentIcon(d) && l.paths.at(at.row, at.column) > 0)
        undefineSegment(pad, host, false);
      ductsLater.push_back(at);
      continue;
    }
    // Path, supply and return icons are freed directly. Source/sink, exposure and annotation icons
    // go through deleteIconAtCursor without a question, which relies on the cursor set above.
    if (isPathIcon(s)) {
      if (kinds & delkind::kPath) freePathAt(project, l, at);
    } else if (s == icon::kSupply || s == icon::kReturn) {
      if (kinds & (s == icon::kSupply ? delkind::kSupply : delkind::kReturn))
        freePathAt(project, l, at);
    } else if (s == icon::kSourceSink) {
      if (kinds & delkind::kSourceSink) deleteIconAtCursor(pad, project, level, false);
    } else if (s == icon::kAhs) {
      // Deferred because deleting an AHS stores and reshows the level and removes its zones, paths
      // and points on every level.
      if (kinds & delkind::kAhs) ahsLater.push_back(at);
    } else if (hasFlag(s, flag::kExposure)) {
      if (kinds & delkind::kOccupant) deleteIconAtCursor(pad, project, level, false);
    } else if (s == icon::kAnnotation) {
      if (kinds & delkind::kAnnotation) deleteIconAtCursor(pad, project, level, false);
    }
  }
  // Nodes that a link still reached, once the links that came from inside went.
  for (const CellPos& at : controlsLater) deleteControlInSelection(pad, project, host, level, at);
  // Junctions and plain ducts once no segment inside holds them.
  for (const CellPos& at : ductsLater) {
    const LevelLayers& l = pad.current();
    pad.setCursor(at.row, at.column);
    // A junction is undefined only while it still has a number. A cell whose number is still set
    // afterwards, such as a run of a segment whose icon lay outside the selection, is not deleted.
    if (hasFlag(l.ducts.at(at.row, at.column), flag::kJunction) &&
        l.paths.at(at.row, at.column) > 0)
      undefineJunction(pad, host, false);
    if (l.ducts.at(at.row, at.column) != 0 && l.paths.at(at.row, at.column) == 0)
      deleteDuct(pad, host, false);
  }
  for (const CellPos& at : ahsLater) {
    pad.setCursor(at.row, at.column);
    // Checked again because the deletions before it may have cleared this cell.
    if (pad.current().sketch.at(at.row, at.column) == icon::kAhs)
      deleteIconAtCursor(pad, project, level, false);
  }
  clearPhantoms(host, zones);
  // Walls go after everything else over the whole cell list. Zone areas are rebuilt whenever walls
  // or zones were chosen, and the third argument says whether walls were.
  if (kinds & delkind::kWall) deleteWalls(pad, project, cells);
  if (kinds & (delkind::kWall | delkind::kZone)) {
    clearZoneAreas(pad);
    identifyZonesFully(pad, SketchCopy::Current, (kinds & delkind::kWall) != 0);
  }
  host.markModified();
}

}  // namespace

// Only the border is marked and the inside is left for fillSelection. For example, corners (2,3)
// and (5,1) mark 10 of the 12 cells in rows 2 to 5 and columns 1 to 3.
void selectBox(SketchPad& pad, CellPos a, CellPos b) {
  Layer<std::uint8_t>& s = pad.selection();
  s.fill(0);
  const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
  const int left = std::min(a.column, b.column), right = std::max(a.column, b.column);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (r == top || r == bottom || c == left || c == right) s.at(r, c) = kOutline;
}

void RegionOutline::start(CellPos at) {
  pad_.selection().fill(0);
  cells_ = {at};
  closed_ = false;
  pad_.selection().at(at.row, at.column) = kOutline;
}

bool RegionOutline::selected(CellPos at) const {
  return pad_.inside(at.row, at.column) && pad_.selection().at(at.row, at.column) == kOutline;
}

RegionOutline::Step RegionOutline::step(CellPos to) {
  auto refuse = [this] {
    pad_.reporter().ui().beep();
    return Step::Refused;
  };
  // Checks run in order: refusal, retrace onto the previous cell, closing onto the start (which
  // needs at least four marked cells), and then the spacing rules.
  if (cells_.empty() || closed_) return refuse();
  const CellPos last = cells_.back();
  const int d = directionBetween(last, to);
  if (d == 0 || !pad_.editable(to.row, to.column)) return refuse();
  if (cells_.size() >= 2 && to == cells_[cells_.size() - 2]) {
    pad_.selection().at(last.row, last.column) = 0;
    cells_.pop_back();
    return Step::Retraced;
  }
  if (to == cells_.front()) {
    if (cells_.size() < 4) return refuse();
    closed_ = true;
    pad_.reporter().ui().beep();
    return Step::Closed;
  }
  if (selected(to)) return refuse();
  // Keeps the outline one cell wide with a gap between its runs. For example, a step right onto
  // (4,5) needs (3,5) and (5,5) unmarked, and also (4,6), (3,6) and (5,6) unless (4,6) is the
  // start.
  const int side = (d == dir::kUp || d == dir::kDown) ? dir::kLeft : dir::kUp;
  if (selected(ahead(to, side)) || selected(ahead(to, dir::opposite(side)))) return refuse();
  const CellPos beyond = ahead(to, d);
  if (beyond != cells_.front()) {
    if (selected(beyond) || selected(ahead(beyond, side)) ||
        selected(ahead(beyond, dir::opposite(side))))
      return refuse();
  }
  pad_.selection().at(to.row, to.column) = kOutline;
  cells_.push_back(to);
  return Step::Marked;
}

// The first outline cell in row order is the outline's top-left, so the seed lies diagonally
// inside it.
std::vector<CellPos> fillSelection(SketchPad& pad, std::uint8_t key) {
  Layer<std::uint8_t>& s = pad.selection();
  std::vector<CellPos> filled;
  std::optional<CellPos> first;
  for (int r = 0; r < s.rows() && !first; ++r)
    for (int c = 0; c < s.columns(); ++c)
      if (s.at(r, c) == kOutline) {
        first = CellPos{r, c};
        break;
      }
  if (!first) return filled;
  const CellPos seed{first->row + 1, first->column + 1};
  if (!s.contains(seed.row, seed.column) || s.at(seed.row, seed.column) == kOutline) return filled;
  // A span fill by rows; the stack grows as it needs.
  std::vector<CellPos> stack{seed};
  // Closed cells are the outline and cells already holding `key`, which stops the fill from coming
  // back to them.
  auto open = [&](int r, int c) {
    return s.contains(r, c) && s.at(r, c) != kOutline && s.at(r, c) != key;
  };
  while (!stack.empty()) {
    const CellPos at = stack.back();
    stack.pop_back();
    if (!open(at.row, at.column)) continue;
    int left = at.column, right = at.column;
    while (open(at.row, left - 1)) --left;
    while (open(at.row, right + 1)) ++right;
    // Each popped cell grows into its full open run in its row. From the rows above and below, one
    // cell is pushed for each open run that begins under this span, plus the span's left column.
    for (int c = left; c <= right; ++c) {
      s.at(at.row, c) = key;
      filled.push_back({at.row, c});
      for (const int dr : {-1, 1})
        if (open(at.row + dr, c) && !open(at.row + dr, c - 1)) stack.push_back({at.row + dr, c});
    }
    for (const int dr : {-1, 1})
      if (open(at.row + dr, left)) stack.push_back({at.row + dr, left});
  }
  // Row-major order, so the deletions proceed top to bottom and left to right.
  std::sort(filled.begin(), filled.end(), [](CellPos a, CellPos b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  // A fill that reached the grid's border ring had no closed outline around it.
  for (const CellPos& at : filled)
    if (!pad.editable(at.row, at.column)) {
      pad.colours().at(seed.row, seed.column) = pad.drawingColours().error;
      break;
    }
  return filled;
}

void deleteInSelection(SketchPad& pad, Project& project, SketchHost& host,
                       const DeletionChoice& choice, const std::function<double()>& seconds) {
  Level* before = project.current();
  // With no current level nothing happens, and the selection stays as it was.
  if (!before) return;
  const CellPos cursor = pad.cursor();
  std::vector<Level*> levels;
  // Unknown level refs are skipped and repeated ones are kept once.
  for (Ref<Level> ref : choice.levels)
    if (Level* level = project.levels.find(ref);
        level && std::find(levels.begin(), levels.end(), level) == levels.end())
      levels.push_back(level);
  std::sort(levels.begin(), levels.end(),
            [](const Level* a, const Level* b) { return a->number > b->number; });
  const unsigned kinds = delkind::withLocked(choice.kinds);
  // Each level's fill leaves its key in the layer, and open() rejects only the outline and the
  // current key. Switching between 2 and 3 lets the next level fill the same inside again.
  std::uint8_t key = 2;
  for (Level* level : levels) {
    const auto started = std::chrono::steady_clock::now();
    if (Level* current = project.current(); current != level) {
      changeLevel(pad, project.levels, *current, *level);
      project.currentLevel = Levels::ref(level);
    }
    std::vector<CellPos> cells = fillSelection(pad, key);
    std::erase_if(cells, [&](CellPos at) { return !pad.editable(at.row, at.column); });
    deleteOnLevel(pad, project, host, *level, cells, kinds);
    storeLevel(pad, *level);
    // A given `seconds` is logged in place of the measured time.
    const double took =
        seconds ? seconds()
                : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    pad.reporter().logText(
        cformat("\nTime to delete from level %s: %.2f s", level->name.c_str(), took));
    key = key == 2 ? 3 : 2;
  }
  // Returns to the level that was current before and restores the cursor that deleteOnLevel moved.
  if (Level* current = project.current(); current != before) {
    changeLevel(pad, project.levels, *current, *before);
    project.currentLevel = Levels::ref(before);
  }
  pad.selection().fill(0);
  pad.setCursor(cursor.row, cursor.column);
}

}  // namespace mz
