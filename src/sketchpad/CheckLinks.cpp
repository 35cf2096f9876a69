/*
 * Re-derives the records' links from what the current level's drawing shows, and turns terminals
 * toward their ducts on every level. rederiveLinks makes two passes over the interior cells, from
 * the bottom-right corner toward the top-left. The first pass sets path zones, direction and
 * level, zone levels, source zones and duct segment ends. The second sets each junction's and
 * terminal's zone. orientTerminals shows each level in turn, so the layers it reads are that
 * level's, and then shows the starting level again.
 */
#include "foundation/Formats.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/JunctionChecks.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// A zone-map value as a record's zone: ambient, a zone, or none below 1.
Ref<Zone> zoneAt(const Project& project, std::int32_t value) {
  // Any other value below 1 gives an empty reference. Unlike the path and source code below, this
  // form accepts ambient.
  if (value == zonemap::kAmbient) return Ref<Zone>::ambient();
  return value >= 1 ? project.zones.ref(value) : Ref<Zone>{};
}

// Clears the WindPressure bit and resets the profile, wPmod and wazm together, so no wind setting
// is left half set.
void clearWind(AirflowPath& path) {
  path.flags &= static_cast<std::uint16_t>(~PathFlag::WindPressure);
  path.windProfile = {};
  path.wPmod = 0.0f;
  path.wazm = -1.0f;
}

// A path takes its direction and zones from its cell; its implicit paths follow it.
void placeFromDrawing(Project& project, AirflowPath& path, const PathPlacement& placement) {
  // Wind data is cleared from the path and its implicit paths only when neither placement end is
  // -1.
  const bool noAmbient = placement.from != -1 && placement.to != -1;
  auto apply = [&](AirflowPath& p) {
    p.dir = placement.dir;
    p.from = project.zoneRef(placement.from);
    p.to = project.zoneRef(placement.to);
    if (noAmbient) clearWind(p);
  };
  apply(path);
  // Implicit references that no longer resolve are skipped.
  for (Ref<AirflowPath> ref : path.implicitPaths)
    if (AirflowPath* implicit = project.paths.find(ref)) apply(*implicit);
}

// The number of the cell where the duct from (row, column) in `direction` ends: a junction's or
// terminal's number, 0 when the duct ends elsewhere. Crossings are passed straight through.
std::int32_t ductEnd(SketchPad& pad, int row, int column, int direction) {
  // Only a trace that ends at a junction or terminal yields a number; any other end yields 0.
  const DuctEnd end = traceDuct(pad, direction, row, column);
  return end.junction ? end.number : 0;
}

// A segment's from end lies opposite its arrow and its to end lies along it. For example,
// kSegmentRight traces left for from and right for to. kSegmentUp and any other code take down for
// from and up for to.
void linkSegmentEnds(CheckContext& context, DuctSegment& duct, std::uint8_t code, int row,
                     int column) {
  int first = dir::kDown;
  int second = dir::kUp;
  if (code == icon::kSegmentRight) {
    first = dir::kLeft;
    second = dir::kRight;
  } else if (code == icon::kSegmentDown) {
    first = dir::kUp;
    second = dir::kDown;
  } else if (code == icon::kSegmentLeft) {
    first = dir::kRight;
    second = dir::kLeft;
  }
  const ComponentTable<Junction>& junctions = context.project.junctions;
  duct.from = junctions.ref(ductEnd(context.pad, row, column, first));
  duct.to = junctions.ref(ductEnd(context.pad, row, column, second));
}

}  // namespace

void rederiveLinks(CheckContext& context) {
  Project& project = context.project;
  SketchPad& pad = context.pad;
  ErrorReporter& reporter = pad.reporter();
  const LevelLayers& l = pad.current();
  const Ref<Level> here = project.currentLevel;

  // Rows 1 to rows()-2 and columns 1 to columns()-1, walked bottom-up and right-to-left.
  for (int r = pad.rows() - 2; r >= 1; --r)
    for (int c = pad.columns() - 1; c >= 1; --c) {
      const std::int32_t number = l.paths.at(r, c);
      // Cells with no positive record number carry nothing to re-derive.
      if (number <= 0) continue;
      const std::uint8_t code = l.sketch.at(r, c);
      const std::int32_t zone = l.zones.at(r, c);
      if (hasFlag(code, flag::kFlow) && code != icon::kAhs) {
        AirflowPath* path = project.paths.at(number);
        if (!path) continue;
        // A supply point sets only its to zone and a return point only its from zone. A zone value
        // below 1 leaves that end empty.
        if (code == icon::kSupply)
          path->to = zone >= 1 ? project.zones.ref(zone) : Ref<Zone>{};
        else if (code == icon::kReturn)
          path->from = zone >= 1 ? project.zones.ref(zone) : Ref<Zone>{};
        else
          placeFromDrawing(project, *path, keepOrientation(path->dir, pathPlacementAt(pad, r, c)));
        // Implicit paths are moved to this level without a message; only the path itself reports a
        // fix.
        for (Ref<AirflowPath> ref : path->implicitPaths)
          if (AirflowPath* implicit = project.paths.find(ref)) implicit->level = here;
        if (path->level != here) {
          path->level = here;
          reporter.showMessage(1, {"Possible level error for path ", formatInt(number), " fixed"});
        }
      } else if (code == icon::kZone) {
        Zone* record = project.zones.at(number);
        if (record && record->level != here) {
          record->level = here;
          reporter.showMessage(1, {"Possible level error for zone ", formatInt(number), " fixed"});
        }
      } else if (hasFlag(code, flag::kSourceSink)) {
        if (SourceSink* source = project.sourceSinks.at(number))
          source->zone = zone >= 1 ? project.zones.ref(zone) : Ref<Zone>{};
      }
      // Checked for every numbered cell, whatever its sketch code. This relies on the segment
      // codes running contiguously from kSegmentUp to kSegmentLeft.
      const std::uint8_t duct = l.ducts.at(r, c);
      if (duct >= icon::kSegmentUp && duct <= icon::kSegmentLeft)
        if (DuctSegment* segment = project.ducts.at(number))
          linkSegmentEnds(context, *segment, duct, r, c);
    }

  // Junction zones come from the ducts layer's junction flag, so a terminal gets its zone here
  // too.
  for (int r = pad.rows() - 2; r >= 1; --r)
    for (int c = pad.columns() - 1; c >= 1; --c) {
      const std::uint8_t code = l.ducts.at(r, c);
      const std::int32_t number = l.paths.at(r, c);
      if (!hasFlag(code, flag::kJunction) || number <= 0) continue;
      Junction* junction = project.junctions.at(number);
      if (!junction) continue;
      junction->zone = zoneAt(project, l.zones.at(r, c));
    }
}

void orientTerminals(CheckContext& context) {
  Project& project = context.project;
  Level* start = project.current();
  // Showing a level costs more than the rest of this; without junctions there is no terminal.
  const std::size_t levels = project.junctions.count() > 0 ? project.levels.size() : 0;
  // With zero levels, nothing is shown, but the start level is still shown again below.
  for (std::size_t i = 0; i < levels; ++i) {
    showCurrent(context, project.levels[i]);
    const LevelLayers& l = context.pad.current();
    for (int r = 1; r <= context.pad.rows() - 2; ++r)
      for (int c = 1; c < context.pad.columns(); ++c) {
        const std::uint8_t code = l.ducts.at(r, c);
        if (code < kTerminalIcon) continue;  // most cells: no look-up of the code's flags
        const std::int32_t number = l.paths.at(r, c);
        if (!hasFlag(code, flag::kJunction) || number <= 0) continue;
        Junction* terminal = project.junctions.at(number);
        // A direction of 0, or a missing record, leaves the terminal as it was.
        if (const std::uint8_t d = terminal ? terminalDirectionAt(l, code, {r, c}) : 0; d != 0)
          setTerminalDirection(terminal->terminal, d);
      }
  }
  // With no current level at the start, the last level shown stays current.
  if (start) showCurrent(context, *start);
}

}  // namespace mz
