// Delete at the cursor and Delete Network.

#include <set>
#include <vector>

#include "foundation/Heap.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/Edit.h"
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
  // Control links and nodes are deleted by the control network's own rules.
  if (l.links.at(r, c) != 0) return beep(pad);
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
  LevelLayers& l = pad.current();
  if (l.ducts.at(start.row, start.column) == 0) return beep(pad);
  if (!pad.reporter().askYesNo("Delete this duct network?")) return false;
  // Every duct cell joined to the start through neighbouring duct cells.
  std::vector<CellPos> cells{start};
  std::vector<CellPos> stack{start};
  pad.clearMarks();
  pad.mark(start.row, start.column);
  while (!stack.empty()) {
    const CellPos at = stack.back();
    stack.pop_back();
    for (const int direction : dir::kOrder) {
      const CellPos next{at.row + dir::rowStep(direction), at.column + dir::columnStep(direction)};
      if (!pad.editable(next.row, next.column) || pad.marked(next.row, next.column) ||
          l.ducts.at(next.row, next.column) == 0)
        continue;
      pad.mark(next.row, next.column);
      cells.push_back(next);
      stack.push_back(next);
    }
  }
  pad.clearMarks();
  std::set<int> segments, junctions;
  for (const CellPos& at : cells) {
    const std::uint8_t code = l.ducts.at(at.row, at.column);
    const std::int32_t number = l.paths.at(at.row, at.column);
    if (number > 0) (hasFlag(code, flag::kJunction) ? junctions : segments).insert(number);
    l.ducts.at(at.row, at.column) = 0;
    l.paths.at(at.row, at.column) = 0;
    pad.colours().at(at.row, at.column) = pad.drawingColours().background;
  }
  for (const int j : junctions) host.deleteJunction(j);
  for (const int s : segments)
    if (project.ducts.at(s)) host.deleteDuctSegment(s);
  host.markModified();
  storeLevel(pad, level);
  showLevel(pad, project.levels, level);
  return true;
}

}  // namespace mz
