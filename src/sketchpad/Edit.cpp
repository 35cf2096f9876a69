/*
 * Cuts, copies and pastes one sketch item at the cursor: an icon with its record, a duct segment
 * or a junction. take fills the buffer with the item's kind, code, number, zone, wall flag and a
 * copy of its record, plus its level and cell. A cut removes nothing at first. paste checks
 * through cutIntact that the origin still holds the same item, checks the target with fits, writes
 * through pasteItem, and only then completeCut clears the origin and the buffer. A copy stays in
 * the buffer and can be pasted again and again.
 */
#include "sketchpad/Edit.h"

#include "foundation/Heap.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/ItemCopy.h"
#include "sketchpad/JunctionChecks.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// Returns false so that callers can write return beep(pad).
bool beep(SketchPad& pad) {
  pad.reporter().ui().beep();
  return false;
}

bool ask(SketchPad& pad, std::string_view question) {
  return pad.reporter().askYesNo(question);
}

// The zone-type flag is tested first, then path icons. Codes outside these give no kind, so canCut
// and canCopy refuse them.
std::optional<EditKind> iconKind(std::uint8_t code) {
  if (hasFlag(code, flag::kZoneType)) return EditKind::ZoneIcon;
  if (isPathIcon(code)) return EditKind::Path;
  switch (code) {
    case icon::kAhs:
      return EditKind::Ahs;
    case icon::kSupply:
    case icon::kReturn:
      return EditKind::Point;
    case icon::kSourceSink:
      return EditKind::SourceSink;
    case icon::kExposure:
    case icon::kExposure2:
      return EditKind::Exposure;
    case icon::kAnnotation:
      return EditKind::Annotation;
    default:
      return std::nullopt;
  }
}

// One range covers the codes from kJunction through kTerminalDownIcon.
bool isJunctionCode(std::uint8_t code) {
  return code >= duct::kJunction && code <= kTerminalDownIcon;
}
bool isTerminalCode(std::uint8_t code) {
  return code >= kTerminalIcon && code <= kTerminalDownIcon;
}
bool goesDown(std::uint8_t code) {
  return code == duct::kJunctionDown || code == duct::kJunctionUpDown || code == kTerminalDownIcon;
}
// A plain run cell, horizontal or vertical.
bool isHorizontalRun(std::uint8_t code) {
  return code == icon::kDuctHorizontal || code == icon::kDuctRightOfJunction;
}
bool isVerticalRun(std::uint8_t code) {
  return code == icon::kDuctVertical || code == icon::kDuctBelowJunction;
}
bool isHorizontalSegment(std::uint8_t code) {
  return code == icon::kSegmentRight || code == icon::kSegmentLeft;
}
// The segment direction a segment icon shows.
std::uint8_t segmentIconDirection(std::uint8_t code) {
  // Any code other than the first three gives kDirLeft.
  switch (code) {
    case icon::kSegmentUp:
      return kDirUp;
    case icon::kSegmentRight:
      return kDirRight;
    case icon::kSegmentDown:
      return kDirDown;
    default:
      return kDirLeft;
  }
}

// Only the sketch, wall, duct and link layers must be zero. The path numbers and zones are not
// checked.
bool emptyCell(const LevelLayers& l, CellPos at) {
  return l.sketch.at(at.row, at.column) == 0 && l.walls.at(at.row, at.column) == 0 &&
         l.ducts.at(at.row, at.column) == 0 && l.links.at(at.row, at.column) == 0;
}

// The icon and its number go. The ducts and walls on the cell stay.
void clearIcon(SketchPad& pad, CellPos at) {
  LevelLayers& l = pad.current();
  l.sketch.at(at.row, at.column) = 0;
  l.paths.at(at.row, at.column) = 0;
  pad.colours().at(at.row, at.column) = pad.drawingColours().background;
}

void setIcon(SketchPad& pad, CellPos at, std::uint8_t code, std::int32_t number) {
  pad.current().sketch.at(at.row, at.column) = code;
  pad.current().paths.at(at.row, at.column) = number;
}

// A path record with its implicit paths.
void deletePathRecord(Project& project, int number) {
  // A number with no record leaves the project unchanged.
  if (AirflowPath* path = project.paths.at(number)) {
    project.deleteImplicitPaths(*path);
    project.freePath(number);
  }
}

// The zone link of a zone-map value: ambient, none or the zone.
Ref<Zone> zoneLink(const Project& project, std::int32_t value) {
  if (value == zonemap::kAmbient) return Ref<Zone>::ambient();
  // Zero and negative values other than the ambient value give an empty link.
  return value > 0 ? project.zones.ref(value) : Ref<Zone>{};
}

// A path's zones, direction, wind settings and icon for the cell it now stands on.
void placePathRecord(const SketchPad& pad, const Project& project, AirflowPath& path, CellPos at) {
  const PathPlacement placed = keepOrientation(path.dir, pathPlacementAt(pad, at.row, at.column));
  path.dir = placed.dir;
  path.from = zoneLink(project, placed.from);
  path.to = zoneLink(project, placed.to);
  // A path between two real zones loses every wind setting. A path with an ambient side gets the
  // azimuth of its new direction instead.
  if (!path.from.isAmbient() && !path.to.isAmbient()) {
    path.flags &= static_cast<std::uint16_t>(
        ~(PathFlag::WindPressure | PathFlag::WpcPressure | PathFlag::WpcContaminants));
    path.windProfile = {};
    path.wPset = 0.0f;
    path.wPmod = 0.0f;
    path.wazm = -1.0f;
  } else {
    path.wazm = wallAzimuth(path.dir, project.settings.defaults.N);
  }
  path.icn = pathIconCode(project.airflowElements.find(path.element), path.dir);
}

// The implicit paths follow their parent's new place.
void followParent(Project& project, AirflowPath& path) {
  // Every placement field is copied. References that no longer resolve are skipped.
  for (Ref<AirflowPath> ref : path.implicitPaths)
    if (AirflowPath* implicit = project.paths.find(ref)) {
      implicit->dir = path.dir;
      implicit->from = path.from;
      implicit->to = path.to;
      implicit->flags = path.flags;
      implicit->windProfile = path.windProfile;
      implicit->wPset = path.wPset;
      implicit->wPmod = path.wPmod;
      implicit->wazm = path.wazm;
      implicit->level = path.level;
    }
}

}  // namespace

EditBuffer::Record EditBuffer::recordOf(const Project& project, EditKind kind, int number) {
  // A missing record gives an empty Record, the monostate that cutIntact tests for.
  auto copied = [](const auto* record) -> Record {
    if (record) return *record;
    return {};
  };
  switch (kind) {
    case EditKind::Path:
    case EditKind::Point:
      return copied(project.paths.at(number));
    case EditKind::SourceSink:
      return copied(project.sourceSinks.at(number));
    case EditKind::Exposure:
      return copied(project.exposures.at(number));
    case EditKind::Annotation:
      return copied(project.annotations.at(number));
    case EditKind::Segment:
      return copied(project.ducts.at(number));
    case EditKind::Junction:
      return copied(project.junctions.at(number));
    default:
      return {};
  }
}

bool EditBuffer::iconOnly(SketchPad& pad, CellPos at) const {
  setIcon(pad, at, code_, 0);
  return true;
}

bool EditBuffer::canCut(const SketchPad& pad) {
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  // Junctions can be copied but never cut.
  return iconKind(l.sketch.at(at.row, at.column)).has_value() ||
         duct::isSegmentIcon(l.ducts.at(at.row, at.column));
}

bool EditBuffer::canCopy(const SketchPad& pad) {
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  // Zone icons and AHS icons can only be cut, which moves them.
  if (const auto kind = iconKind(l.sketch.at(at.row, at.column)))
    return *kind != EditKind::ZoneIcon && *kind != EditKind::Ahs;
  const std::uint8_t d = l.ducts.at(at.row, at.column);
  return duct::isSegmentIcon(d) || isJunctionCode(d);
}

bool EditBuffer::cut(SketchPad& pad, const Project& project) {
  return canCut(pad) ? take(pad, project, true) : beep(pad);
}

bool EditBuffer::copy(SketchPad& pad, const Project& project) {
  return canCopy(pad) ? take(pad, project, false) : beep(pad);
}

bool EditBuffer::take(SketchPad& pad, const Project& project, bool cut) {
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  // The buffer is built apart and then moved in whole, so no field of an earlier take survives.
  EditBuffer taken;
  const std::uint8_t s = l.sketch.at(at.row, at.column);
  const std::int32_t n = l.paths.at(at.row, at.column);
  if (const auto kind = iconKind(s)) {
    taken.kind_ = *kind;
    taken.code_ = s;
  } else {
    const std::uint8_t d = l.ducts.at(at.row, at.column);
    taken.kind_ = duct::isSegmentIcon(d) ? EditKind::Segment : EditKind::Junction;
    taken.code_ = d;
  }
  // A zone icon's number is its zone from the zone map; every other kind takes the cell's path
  // number.
  taken.number_ = taken.kind_ == EditKind::ZoneIcon ? l.zones.at(at.row, at.column) : n;
  taken.zone_ = l.zones.at(at.row, at.column);
  taken.onWall_ = l.walls.at(at.row, at.column) != 0;
  // The record is copied now, so later edits to the project record do not reach a copy that is
  // pasted afterwards.
  taken.record_ = recordOf(project, taken.kind_, n);
  // Junctions are only copied: a cut would leave their ducts without an end.
  taken.cut_ = cut && taken.kind_ != EditKind::Junction;
  taken.level_ = project.currentLevel;
  taken.from_ = at;
  *this = std::move(taken);
  return true;
}

bool EditBuffer::cutIntact(const SketchPad& pad, const Project& project) const {
  // A cut is pasted only on the level it came from, and only while that level exists.
  if (!project.levels.find(level_) || level_ != project.currentLevel) return false;
  const LevelLayers& l = pad.current();
  const CellPos at = from_;
  if (!pad.editable(at.row, at.column)) return false;
  const bool duct = kind_ == EditKind::Segment;
  const std::uint8_t code = duct ? l.ducts.at(at.row, at.column) : l.sketch.at(at.row, at.column);
  const std::int32_t number =
      kind_ == EditKind::ZoneIcon ? l.zones.at(at.row, at.column) : l.paths.at(at.row, at.column);
  // Any change to the origin's code or number since the cut voids it.
  if (code != code_ || number != number_) return false;
  // The record kept by the cut must still be there.
  return number_ <= 0 || kind_ == EditKind::ZoneIcon || kind_ == EditKind::Ahs ||
         !std::holds_alternative<std::monostate>(recordOf(project, kind_, number_));
}

bool EditBuffer::fits(const SketchPad& pad, CellPos at) const {
  const LevelLayers& l = pad.current();
  const int r = at.row, c = at.column;
  const std::uint8_t s = l.sketch.at(r, c), w = l.walls.at(r, c), d = l.ducts.at(r, c);
  const std::int32_t n = l.paths.at(r, c), z = l.zones.at(r, c);
  // free means the cell has no duct and no link.
  const bool free = d == 0 && l.links.at(r, c) == 0;
  switch (kind_) {
    case EditKind::Empty:
      return false;
    case EditKind::ZoneIcon:
      return emptyCell(l, at) && z == number_;
    case EditKind::Ahs:
      return emptyCell(l, at);
    case EditKind::Path:
      if (!free || (s != 0 && !isPathIcon(s))) return false;
      // A path cut or copied from a wall goes only onto a horizontal or vertical wall cell. A path
      // from open space goes only where there is no wall.
      return onWall_ ? (w == icon::kWallHorizontal || w == icon::kWallVertical) : w == 0;
    case EditKind::Point:
      return free && w == 0 && z != zonemap::kAmbient && (s == 0 || s == code_);
    case EditKind::SourceSink:
      if (!free || w != 0 || (s != 0 && s != icon::kSourceSink)) return false;
      // A cut source/sink stays in its own zone. A copy goes into any zone that is not ambient.
      return cut_ ? z == zone_ : z != zonemap::kAmbient;
    case EditKind::Exposure:
      return emptyCell(l, at) || (free && hasFlag(s, flag::kExposure) && n == 0);
    case EditKind::Annotation:
      return emptyCell(l, at) || (free && s == icon::kAnnotation);
    case EditKind::Segment:
      if (cut_) {
        // A cut segment only slides along its own run. The target must carry the same number and
        // be a plain run of the icon's orientation, and it must differ from the origin.
        if (at == from_ || n != number_) return false;
        return isHorizontalSegment(code_) ? isHorizontalRun(d) : isVerticalRun(d);
      }
      // A copied segment needs an unnumbered plain run cell or segment icon.
      return n == 0 && (isHorizontalRun(d) || isVerticalRun(d) || duct::isSegmentIcon(d));
    case EditKind::Junction: {
      const Junction* j = std::get_if<Junction>(&record_);
      // Terminals go only onto terminal codes and junctions onto junction codes. Without a record,
      // any junction or terminal cell takes it.
      return isJunctionCode(d) && (!j || j->isTerminal() == isTerminalCode(d));
    }
  }
  return false;
}

bool EditBuffer::canPaste(const SketchPad& pad, const Project& project) const {
  return (!cut_ || cutIntact(pad, project)) && fits(pad, pad.cursor());
}

bool EditBuffer::paste(SketchPad& pad, Project& project, SketchHost& host) {
  // A stale cut empties the buffer, so canPaste then fails on EditKind::Empty and the paste beeps.
  if (cut_ && !cutIntact(pad, project)) clear();
  if (!canPaste(pad, project)) return beep(pad);
  const CellPos at = pad.cursor();
  // A cut pasted where it stands keeps its item as it is.
  if (cut_ && at == from_) return false;
  if (!pasteItem(pad, project, host, at)) return false;
  // The cut completes only after a successful paste. The buffer is cleared, so a cut pastes once.
  if (cut_) completeCut(pad);
  host.markModified();
  return true;
}

void EditBuffer::completeCut(SketchPad& pad) {
  if (kind_ != EditKind::Segment) clearIcon(pad, from_);
  clear();
}

bool EditBuffer::pasteItem(SketchPad& pad, Project& project, SketchHost& host, CellPos at) {
  LevelLayers& l = pad.current();
  const int r = at.row, c = at.column;
  const std::uint8_t s = l.sketch.at(r, c);
  const std::int32_t n = l.paths.at(r, c), z = l.zones.at(r, c);
  const CopyPlace place{project.currentLevel};
  // What stands at the target goes after its question (No ends the paste).
  const auto overwrite = [&](const char* question, auto freeRecord) {
    if (s == 0) return true;
    if (!ask(pad, question)) return false;
    freeRecord();
    setIcon(pad, at, 0, 0);
    return true;
  };
  switch (kind_) {
    case EditKind::Empty:
      return false;
    case EditKind::ZoneIcon:
    case EditKind::Ahs:
      // Only a cut: the icon moves with its number.
      setIcon(pad, at, code_, l.paths.at(from_.row, from_.column));
      return true;
    case EditKind::Path: {
      if (!pathPositionAllowed(pad, r, c) ||
          !overwrite("Overwrite this path?", [&] { deletePathRecord(project, n); }))
        return false;
      // When workCopy gives nothing, iconOnly places the icon with number 0.
      std::optional<AirflowPath> kept = workCopy(project.paths);
      if (!kept) return iconOnly(pad, at);
      AirflowPath& work = *kept;
      placePathRecord(pad, project, work, at);
      int number = number_;
      // A cut overwrites its own record under the number it already had.
      if (cut_) {
        AirflowPath& stored = *project.paths.at(number);
        stored = work;
        followParent(project, stored);
      } else {
        // The work copy's azimuth is written back onto the stored record after addPathCopy.
        const float wazm = work.wazm;
        number = addPathCopy(project, work, place);
        AirflowPath& stored = *project.paths.at(number);
        stored.wazm = wazm;
        followParent(project, stored);
      }
      setIcon(pad, at, work.icn, number);
      return true;
    }
    case EditKind::Point: {
      if (!overwrite("Overwrite this supply/return?", [&] { deletePathRecord(project, n); }))
        return false;
      std::optional<AirflowPath> kept = workCopy(project.paths);
      if (!kept) return iconOnly(pad, at);
      AirflowPath& work = *kept;
      (code_ == icon::kSupply ? work.to : work.from) = zoneLink(project, z);
      const int number =
          cut_ ? project.putPath(work, number_).number : addPathCopy(project, work, place);
      setIcon(pad, at, code_, number);
      return true;
    }
    case EditKind::SourceSink: {
      if (!overwrite("Overwrite this source/sink?", [&] { project.freeCss(n); })) return false;
      std::optional<SourceSink> kept = workCopy(project.sourceSinks);
      if (!kept) return iconOnly(pad, at);
      SourceSink& work = *kept;
      work.zone = zoneLink(project, z);
      const int number =
          cut_ ? project.putCss(work, number_).number : addSourceSinkCopy(project, work);
      setIcon(pad, at, code_, number);
      return true;
    }
    case EditKind::Exposure: {
      const Exposure* kept = std::get_if<Exposure>(&record_);
      setIcon(pad, at, code_, !kept ? 0 : cut_ ? number_ : addExposureCopy(project, *kept));
      return true;
    }
    case EditKind::Annotation: {
      // An annotation on the target is freed without a question.
      if (s == icon::kAnnotation && n > 0) project.freeNote(n);
      const Annotation* kept = std::get_if<Annotation>(&record_);
      setIcon(pad, at, code_, !kept ? 0 : cut_ ? number_ : addNoteCopy(project, *kept));
      return true;
    }
    case EditKind::Segment: {
      const std::uint8_t d = l.ducts.at(r, c);
      if (cut_) {
        // The icon moves to the target and the origin becomes a plain run. For example, a
        // kSegmentRight pasted onto a horizontal run leaves kDuctHorizontal behind, and the
        // record's direction becomes kDirRight.
        l.ducts.at(r, c) = code_;
        l.ducts.at(from_.row, from_.column) =
            isHorizontalSegment(code_) ? icon::kDuctHorizontal : icon::kDuctVertical;
        if (DuctSegment* segment = project.ducts.at(number_))
          segment->dir = segmentIconDirection(code_);
        return true;
      }
      const DuctSegment* kept = std::get_if<DuctSegment>(&record_);
      if (!kept) return beep(pad);
      DuctSegment work = *kept;
      // The copied direction where it runs along the target's run; else the run's own.
      const bool horizontal = duct::isSegmentIcon(d) ? isHorizontalSegment(d) : isHorizontalRun(d);
      // For example, a copied segment with kDirUp pasted onto a horizontal run is not along it, so
      // it takes the run's direction, 2.
      const bool along = horizontal ? (work.dir == kDirRight || work.dir == kDirLeft)
                                    : (work.dir == kDirUp || work.dir == kDirDown);
      if (!along)
        work.dir = duct::isSegmentIcon(d) ? segmentIconDirection(d) : newSegmentDirection(d);
      const int number = addSegmentCopy(project, work);
      // placeSegment writes the icon and number along the run. Its ends become the record's from
      // and to junctions, with 0 giving an empty reference.
      const SegmentEnds ends = placeSegment(pad, at, number, work.dir);
      DuctSegment& stored = *project.ducts.at(number);
      stored.from = project.junctions.ref(ends.first);
      stored.to = project.junctions.ref(ends.second);
      return true;
    }
    case EditKind::Junction: {
      const Junction* kept = std::get_if<Junction>(&record_);
      if (!kept) return beep(pad);
      const std::uint8_t d = l.ducts.at(r, c);
      const Level* current = project.current();
      // The level counts as highest when there is no current level or none above it.
      const bool highest = !current || !project.levels.above(*current);
      if (!junctionNotices(pad.reporter(), junctionCellAt(pad, at, d, highest))) return false;
      const Junction* old = n > 0 ? project.junctions.at(n) : nullptr;
      CopyPlace here = place;
      here.goesDown = goesDown(d);
      if (here.goesDown && pad.hasSubLevel())
        here.junctionBelow = project.junctions.ref(pad.sub().paths.at(r, c));
      Ref<DuctSegment> keptDown;
      if (old) {
        if (!ask(pad, isTerminalCode(d) ? "Overwrite this terminal?" : "Overwrite this junction?"))
          return false;
        // Answering No keeps the old downward segment. It then moves to the new record instead of
        // being replaced.
        if (here.goesDown && old->duct &&
            !ask(pad, "Overwrite the downward segment from this junction?")) {
          keptDown = old->duct;
          here.goesDown = false;
        }
      }
      Junction work = *kept;
      work.zone = zoneLink(project, z);
      if (work.isTerminal()) setTerminalDirection(work.terminal, terminalDirectionAt(l, d, at));
      const int number = addJunctionCopy(project, work, here);
      if (old) {
        const Ref<Junction> oldRef = project.junctions.ref(n);
        const Ref<Junction> made = project.junctions.ref(number);
        if (keptDown) {
          project.junctions.at(n)->duct = {};  // stays with the cell, not with the old record
          project.junctions.at(number)->duct = keptDown;
        }
        // Segments that ended at the old junction end at its replacement.
        for (int k = 1; k <= project.ducts.count(); ++k)
          if (DuctSegment* segment = project.ducts.at(k)) {
            if (segment->from == oldRef) segment->from = made;
            if (segment->to == oldRef) segment->to = made;
          }
        // The old junction is deleted only after every reference to it has moved.
        host.deleteJunction(n);
      }
      // The cell takes the new junction's number.
      l.paths.at(r, c) = number;
      return true;
    }
  }
  return false;
}

}  // namespace mz
