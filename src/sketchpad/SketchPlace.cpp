/*
 * Places and removes icons at the cursor on the current level, checking the cell, the zone map and
 * the level below before writing. placeIcon dispatches by command. Zone-type icons flood-fill the
 * zone map through fillZone, and flow paths pass pathPositionAllowed, which reads
 * pathSurroundingsAt. openZoneAtCursor creates a zone icon where the area is unreached and opens
 * the host's zone dialogs. deleteZoneIcon removes a zone icon after checking occupancy references
 * and clearing phantoms above it. Refusals beep and notices show a message; both return false, and
 * each successful change calls markModified.
 */
#include "sketchpad/SketchPlace.h"

#include <string>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchZones.h"

namespace mz {

namespace {

bool refuse(SketchPad& pad) {
  // Returning false lets callers refuse in one statement.
  pad.reporter().ui().beep();
  return false;
}

bool notice(SketchPad& pad, std::string_view text) {
  pad.reporter().showMessage(1, {text});
  return false;
}

// Equal zone values on two sides that name a zone or ambient.
bool sameZone(std::int32_t a, std::int32_t b) {
  // Undefined (-2) and unreached (0) never count as one zone. Worked example: 3 and 3 match, -1
  // and -1 match, -2 and -2 do not.
  return a == b && a != zonemap::kUndefined && a != zonemap::kUnreached;
}

// A neighbour's zone-map value; 0 beyond the grid.
std::int32_t zoneAt(const Layer<std::int32_t>& zones, int row, int column) {
  // Beyond the grid the value is unreached, so sameZone never matches there.
  return zones.contains(row, column) ? zones.at(row, column) : zonemap::kUnreached;
}

void setIcon(LevelLayers& l, CellPos at, std::uint8_t code, std::int32_t number) {
  l.sketch.at(at.row, at.column) = code;
  // The icon code and its number always change together; the number is a record number or a zone
  // value.
  l.paths.at(at.row, at.column) = number;
}

}  // namespace

PathSurroundings pathSurroundingsAt(const SketchPad& pad, int row, int column) {
  const LevelLayers& l = pad.current();
  PathSurroundings around;
  const std::uint8_t w = l.walls.at(row, column);
  // Across a wall only the two neighbours matter; with no wall it is this cell and the same cell
  // on the level below.
  if (w == icon::kWallHorizontal) {
    around.cell = PathCell::HorizontalWall;
    around.above = zoneAt(l.zones, row - 1, column);
    around.below = zoneAt(l.zones, row + 1, column);
  } else if (w == icon::kWallVertical) {
    around.cell = PathCell::VerticalWall;
    around.left = zoneAt(l.zones, row, column - 1);
    around.right = zoneAt(l.zones, row, column + 1);
  } else {
    around.cell = PathCell::NoWall;
    around.here = l.zones.at(row, column);
    // With no sub-level the value below is 0, which sameZone never treats as a zone.
    around.levelBelow = pad.hasSubLevel() ? pad.sub().zones.at(row, column) : 0;
  }
  return around;
}

bool pathPositionAllowed(SketchPad& pad, int row, int column) {
  const std::uint8_t w = pad.current().walls.at(row, column);
  const PathSurroundings around = pathSurroundingsAt(pad, row, column);
  // A path in a wall is allowed unless both sides hold the same zone or ambient.
  if (w == icon::kWallHorizontal || w == icon::kWallVertical) {
    const bool same = w == icon::kWallHorizontal ? sameZone(around.above, around.below)
                                                 : sameZone(around.left, around.right);
    return same ? notice(pad, "Same zone on both sides of wall") : true;
  }
  // Any other wall code refuses with only a beep.
  if (w != 0) return refuse(pad);
  // A path on an open cell goes through the floor, so it needs a sub-level, no wall below and a
  // different zone below.
  if (!pad.hasSubLevel()) return notice(pad, "Path is not above a sublevel");
  if (pad.sub().walls.at(row, column) != 0) return notice(pad, "Path is above a sublevel wall");
  if (sameZone(around.here, around.levelBelow))
    return notice(pad, "Same zone on both sides of \"floor\"");
  return true;
}

PathPlacement pathPlacementAt(const SketchPad& pad, int row, int column) {
  return placePath(pathSurroundingsAt(pad, row, column));
}

bool placeIcon(SketchPad& pad, SketchHost& host, IconCommand command) {
  const CellPos at = pad.cursor();
  LevelLayers& l = pad.current();
  const int r = at.row;
  const int c = at.column;
  // Only flow paths may sit on a wall; an icon, duct or link already in the cell refuses every
  // command.
  const bool wallAllowed = command == IconCommand::FlowPath;
  if (l.sketch.at(r, c) != 0 || (!wallAllowed && l.walls.at(r, c) != 0) || l.ducts.at(r, c) != 0 ||
      l.links.at(r, c) != 0)
    return refuse(pad);
  // In results mode only annotations can be placed.
  if (command != IconCommand::Annotation && host.resultsMode()) return refuse(pad);
  const std::int32_t zone = l.zones.at(r, c);
  switch (command) {
    case IconCommand::Zone:
      // A zone icon needs an unreached area and marks it undefined (-2) until the zone dialog
      // gives it a number.
      if (zone != zonemap::kUnreached) return refuse(pad);
      setIcon(l, at, icon::kZone, zonemap::kUndefined);
      fillZone(pad, SketchCopy::Current, r, c, zonemap::kUndefined);
      break;
    case IconCommand::Ambient:
      // An ambient icon may also join an area that is already ambient.
      if (zone != zonemap::kUnreached && zone != zonemap::kAmbient) return refuse(pad);
      setIcon(l, at, icon::kAmbient, zonemap::kAmbient);
      fillZone(pad, SketchCopy::Current, r, c, zonemap::kAmbient);
      clearErrorColour(pad);
      break;
    case IconCommand::Phantom: {
      const std::int32_t below = pad.hasSubLevel() ? pad.sub().zones.at(r, c) : 0;
      // A phantom takes the zone number of the cell below, which must be 1 or more. Worked
      // example: zone 4 below gives icon number 4 and fills the area with 4.
      if (zone != zonemap::kUnreached || below < 1) return refuse(pad);
      setIcon(l, at, icon::kPhantom, below);
      fillZone(pad, SketchCopy::Current, r, c, below);
      clearErrorColour(pad);
      break;
    }
    case IconCommand::FlowPath:
      if (!pathPositionAllowed(pad, r, c)) return false;
      // The path icon starts with record number 0.
      setIcon(l, at, icon::kPath, 0);
      break;
    case IconCommand::Ahs:
      setIcon(l, at, icon::kAhs, 0);
      break;
    case IconCommand::Supply:
    case IconCommand::Return:
      // Supply and return points are refused in ambient.
      if (zone == zonemap::kAmbient) return refuse(pad);
      setIcon(l, at, command == IconCommand::Supply ? icon::kSupply : icon::kReturn, 0);
      break;
    case IconCommand::SourceSink:
      if (zone == zonemap::kAmbient) return refuse(pad);
      if (host.speciesCount() < 1)
        return notice(pad,
                      "You must first define at least one Species prior to creating a "
                      "source/sink.");
      setIcon(l, at, icon::kSourceSink, 0);
      break;
    case IconCommand::Exposure:
      if (host.speciesCount() < 1)
        return notice(pad,
                      "You must first define at least one Species prior to creating an "
                      "exposure element.");
      if (host.zoneCount() < 1)
        return notice(pad,
                      "You must first define at least one Zone prior to creating an exposure "
                      "element.");
      setIcon(l, at, icon::kExposure, 0);
      break;
    case IconCommand::Annotation: {
      const std::optional<int> number = host.annotationDialog();
      // A cancelled dialog leaves the cell as it was.
      if (!number) return false;
      setIcon(l, at, icon::kAnnotation, *number);
      break;
    }
  }
  host.markModified();
  return true;
}

bool openZoneAtCursor(SketchPad& pad, SketchHost& host) {
  const CellPos at = pad.cursor();
  LevelLayers& l = pad.current();
  const int r = at.row;
  const int c = at.column;
  std::uint8_t code = l.sketch.at(r, c);
  if (!hasFlag(code, flag::kZoneType)) {
    // Without a zone-type icon, only an empty cell qualifies; any other content returns false
    // without a beep.
    if (code != 0 || l.ducts.at(r, c) != 0 || l.links.at(r, c) != 0) return false;
    const std::int32_t value = l.zones.at(r, c);
    // An empty cell inside a numbered zone opens that zone's dialog.
    if (value > 0) {
      host.zoneDialog(value);
      return true;
    }
    if (value != zonemap::kUnreached) return false;
    // An empty unreached cell gets a zone icon filled as undefined, then carries on as if the icon
    // had been there.
    setIcon(l, at, icon::kZone, zonemap::kUndefined);
    fillZone(pad, SketchCopy::Current, r, c, zonemap::kUndefined);
    host.markModified();
    code = icon::kZone;
  }
  // The ambient icon has no zone dialog.
  if (code == icon::kAmbient) return refuse(pad);
  // A phantom over no numbered zone below is refused.
  if (code == icon::kPhantom && (!pad.hasSubLevel() || pad.sub().zones.at(r, c) < 1))
    return refuse(pad);
  const std::int32_t value = l.zones.at(r, c);
  if (value >= 1) {
    host.zoneDialog(value);
    return true;
  }
  const std::optional<int> number = host.newZoneDialog();
  if (!number) return false;
  // The new zone's number goes into the icon's paths cell and fills the whole area.
  l.paths.at(r, c) = *number;
  fillZone(pad, SketchCopy::Current, r, c, *number);
  clearErrorColour(pad);
  host.markModified();
  return true;
}

bool deleteZoneIcon(SketchPad& pad, SketchHost& host, bool ask) {
  const CellPos at = pad.cursor();
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  if (!hasFlag(code, flag::kZoneType)) return false;
  const std::int32_t b = l.zones.at(at.row, at.column);
  // Only a numbered zone can be named by occupancy schedules; any reference blocks the deletion.
  if (b > 0) {
    const int references = host.occupancyReferences(b);
    if (references > 0) {
      Project::zoneReferencedNotice(pad.reporter(), references);
      return false;
    }
  }
  // Phantoms that continue the zone upward, level by level, up to the first level without one.
  std::vector<LevelItem*> phantoms;
  if (b > 0) {
    // Levels are searched from the lowest upward, stopping at the first level without a phantom of
    // zone b. Worked example: phantoms on the first and third levels above, none on the second,
    // collects only the first.
    for (std::vector<LevelItem>* items : host.levelsAbove()) {
      const std::size_t before = phantoms.size();
      for (LevelItem& item : *items)
        if (item.code == icon::kPhantom && item.number == b) phantoms.push_back(&item);
      if (phantoms.size() == before) break;
    }
  }
  if (ask) {
    const std::string question =
        phantoms.empty()
            ? std::string("Delete this zone icon?")
            : cformat("Delete this zone icon and clear\nthe %d phantom zone(s) above it?",
                      static_cast<int>(phantoms.size()));
    if (!pad.reporter().askYesNo(question)) return false;
  }
  // Only a real zone icon deletes the zone record; removing a phantom icon leaves the zone.
  if (code == icon::kZone && b > 0) host.deleteZone(b);
  // Phantoms above lose their number rather than being removed.
  for (LevelItem* item : phantoms) item->number = 0;
  setIcon(l, at, 0, 0);
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
  host.markModified();
  if (ask) {
    // The zone map is rebuilt only when `ask` is set; otherwise it stays as it was.
    clearZoneAreas(pad);
    identifyZones(pad, SketchCopy::Current, true);
  }
  return true;
}

}  // namespace mz
