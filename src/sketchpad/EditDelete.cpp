// Delete at the cursor and Delete Network.

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "foundation/Heap.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/Edit.h"
#include "sketchpad/LinkDelete.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/Walldraw.h"

namespace mz {

namespace {

bool beep(SketchPad& pad) {
  pad.reporter().ui().beep();
  return false;
}

void clearIconCell(SketchPad& pad, CellPos at) {
  pad.current().sketch.at(at.row, at.column) = 0;
  pad.current().paths.at(at.row, at.column) = 0;
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
}

// The record behind an icon of step 5 or 7, freed.
void freeIconRecord(Project& project, std::uint8_t code, std::int32_t number) {
  if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn) {
    if (AirflowPath* path = project.paths.at(number)) {
      project.deleteImplicitPaths(*path);
      project.freePath(number);
    }
  } else if (code == icon::kSourceSink) {
    project.freeCss(number);
  } else if (hasFlag(code, flag::kExposure)) {
    project.freeExposure(number);
  } else if (code == icon::kAnnotation) {
    project.freeNote(number);
  }
}

const char* deletionQuestion(std::uint8_t code) {
  if (code == icon::kSupply || code == icon::kReturn) return kDeletePointQuestion;
  if (code == icon::kAhs) return kDeleteAhsQuestion;
  if (isPathIcon(code)) return kDeletePathQuestion;
  if (code == icon::kSourceSink) return "Delete this contaminant icon?";
  if (hasFlag(code, flag::kExposure)) return "Delete this personal exposure?";
  if (code == icon::kAnnotation) return "Delete this annotation?";
  return nullptr;
}

constexpr int kVertical = dir::kUp | dir::kDown;
constexpr int kHorizontal = dir::kLeft | dir::kRight;

// The duct cells of the shown level joined to one cell: a duct goes on into a neighbour only
// where both cells have an arm toward each other (a junction or terminal takes every duct that
// points at it), and straight on through a crossing, whose other duct is not joined by it.
// Crossings passed one way only are listed apart with the axis of the duct across them.
struct DuctNetwork {
  std::vector<CellPos> cells;
  std::vector<std::pair<CellPos, int>> crossedOnce;
};

int ductArms(std::uint8_t code) {
  return hasFlag(code, flag::kJunction) ? dir::kAll : directionBits(code);
}

DuctNetwork ductNetworkAt(const SketchPad& pad, CellPos start) {
  const LevelLayers& l = pad.current();
  // Each cell is visited once per axis it is passed on; a crossing can be passed on both.
  std::map<std::pair<int, int>, int> passed;
  std::vector<std::pair<CellPos, int>> stack{{start, dir::kAll}};
  passed[{start.row, start.column}] = dir::kAll;
  while (!stack.empty()) {
    const auto [at, axes] = stack.back();
    stack.pop_back();
    const std::uint8_t code = l.ducts.at(at.row, at.column);
    const int arms = code == icon::kDuctCrossing ? axes : ductArms(code);
    for (const int d : dir::kOrder) {
      if (!(arms & d)) continue;
      const CellPos next{at.row + dir::rowStep(d), at.column + dir::columnStep(d)};
      if (!pad.inside(next.row, next.column)) continue;
      const std::uint8_t nextCode = l.ducts.at(next.row, next.column);
      if (!(ductArms(nextCode) & dir::opposite(d))) continue;
      const int axis =
          nextCode == icon::kDuctCrossing ? (d & kVertical ? kVertical : kHorizontal) : dir::kAll;
      int& seen = passed[{next.row, next.column}];
      if ((seen & axis) == axis) continue;
      seen |= axis;
      stack.push_back({next, axis});
    }
  }
  DuctNetwork network;
  for (const auto& [cell, axes] : passed) {
    const CellPos at{cell.first, cell.second};
    if (l.ducts.at(at.row, at.column) == icon::kDuctCrossing && axes != dir::kAll)
      network.crossedOnce.push_back({at, axes == kVertical ? kHorizontal : kVertical});
    else
      network.cells.push_back(at);
  }
  return network;
}

}  // namespace

bool deleteIconAtCursor(SketchPad& pad, Project& project, Level& level, bool ask) {
  const CellPos at = pad.cursor();
  const std::uint8_t code = pad.current().sketch.at(at.row, at.column);
  const std::int32_t number = pad.current().paths.at(at.row, at.column);
  const char* question = deletionQuestion(code);
  if (!question) return false;
  // An icon without record goes without a question.
  if (number > 0 && ask && !pad.reporter().askYesNo(question)) return false;
  clearIconCell(pad, at);
  if (code == icon::kAhs) {
    // The system's supply and return points go from every level's items.
    storeLevel(pad, level);
    if (SimpleAhs* system = project.ahsByNumber(number)) project.deleteAhs(pad.reporter(), *system);
    showLevel(pad, project.levels, level);
  } else if (number > 0) {
    freeIconRecord(project, code, number);
  }
  project.marks.modified = true;
  return true;
}

bool deleteAtCursor(SketchPad& pad, Project& project, SketchHost& host, Level& level,
                    bool ductsUnderWalls) {
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  const int r = at.row, c = at.column;
  const std::uint8_t s = l.sketch.at(r, c), d = l.ducts.at(r, c), w = l.walls.at(r, c);
  if (l.links.at(r, c) != 0) return deleteControl(pad, project, host, level, true);
  if (hasFlag(s, flag::kZoneType)) return deleteZoneIcon(pad, host, true);
  if (d != 0 && (w == 0 || ductsUnderWalls)) {
    if (l.paths.at(r, c) == 0) return deleteDuct(pad, host, true);
    if (duct::isSegmentIcon(d)) return undefineSegment(pad, host, true);
    if (hasFlag(d, flag::kJunction)) return undefineJunction(pad, host, true);
    return beep(pad);  // a run of a defined segment: its icon undefines it
  }
  if (deletionQuestion(s) && !hasFlag(s, flag::kExposure) && s != icon::kAnnotation)
    return deleteIconAtCursor(pad, project, level, true);
  if (w != 0 && deleteWallAtCursor(pad, host, true)) return true;
  if (deletionQuestion(s)) return deleteIconAtCursor(pad, project, level, true);
  return beep(pad);
}

bool deleteDuctNetwork(SketchPad& pad, Project& project, SketchHost& host, Level& level) {
  const CellPos start = pad.cursor();
  if (pad.current().ducts.at(start.row, start.column) == 0) return beep(pad);
  if (!pad.reporter().askYesNo("Delete this duct network?")) return false;
  // The network goes on through vertical segments, level by level: each level shown in turn
  // from a cell where the network reaches it, its part cleared and stored.
  std::vector<std::pair<Level*, CellPos>> seeds{{&level, start}};
  std::set<int> segments, junctions;
  Level* shown = &level;
  while (!seeds.empty()) {
    const auto [on, from] = seeds.back();
    seeds.pop_back();
    // Each level's part is stored as soon as it is cleared, so the shown one is only replaced.
    if (on != shown) {
      showLevel(pad, project.levels, *on);
      shown = on;
    }
    // On another level the network goes on only from the junction its vertical segment joins.
    const std::uint8_t seed = pad.current().ducts.at(from.row, from.column);
    if (seed == 0 || (on != &level && !hasFlag(seed, flag::kJunction))) continue;
    const DuctNetwork network = ductNetworkAt(pad, from);
    LevelLayers& l = pad.current();
    for (const CellPos& at : network.cells) {
      const std::uint8_t code = l.ducts.at(at.row, at.column);
      const std::int32_t number = l.paths.at(at.row, at.column);
      if (number > 0) (hasFlag(code, flag::kJunction) ? junctions : segments).insert(number);
      if (Level* next = connectsUp(code) ? project.levels.above(*on) : nullptr)
        seeds.push_back({next, at});
      if (Level* next = connectsDown(code) ? project.levels.below(*on) : nullptr)
        seeds.push_back({next, at});
      l.ducts.at(at.row, at.column) = 0;
      l.paths.at(at.row, at.column) = 0;
      pad.colours().at(at.row, at.column) = pad.drawingColours().background;
    }
    // A crossing passed one way keeps the duct across it as a plain run.
    for (const auto& [at, across] : network.crossedOnce) {
      l.ducts.at(at.row, at.column) =
          across == kVertical ? icon::kDuctVertical : icon::kDuctHorizontal;
      std::int32_t carried = 0;
      for (const int d : dir::kOrder) {
        const CellPos arm{at.row + dir::rowStep(d), at.column + dir::columnStep(d)};
        if ((across & d) && pad.inside(arm.row, arm.column) &&
            !hasFlag(l.ducts.at(arm.row, arm.column), flag::kJunction))
          carried = std::max(carried, l.paths.at(arm.row, arm.column));
      }
      l.paths.at(at.row, at.column) = carried;
    }
    storeLevel(pad, *on);
  }
  for (const int j : junctions) host.deleteJunction(j);
  for (const int s : segments)
    if (project.ducts.at(s)) host.deleteDuctSegment(s);
  host.markModified();
  showLevel(pad, project.levels, level);
  return true;
}

}  // namespace mz
