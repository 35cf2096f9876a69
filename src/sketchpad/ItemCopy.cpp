/*
 * Adds fresh project records that copy the records behind pasted sketch items. copyIconRecord and
 * copyDuctRecord route an item's icon code and record number to one of the add…Copy functions.
 * Each of those copies the record by value, clears the links that must not carry over, counts new
 * uses of the shared data it references and adds the copy through the Project. Filters are
 * duplicated rather than shared, and a junction copy may also add a copy of its downward duct
 * segment through addSegmentCopy.
 */
#include "sketchpad/ItemCopy.h"

#include "sketchpad/SketchSymbols.h"

namespace mz {

// An empty Ref, or one that no longer finds a filter, gives an empty Ref, so a record without a
// filter stays without one; otherwise the filter's element gains a use before the new filter
// record is added.
Ref<Filter> duplicateFilter(Project& project, Ref<Filter> filter) {
  const Filter* source = project.filters.find(filter);
  if (!source) return {};
  const Filter copy = *source;
  project.filterElements.use(copy.element);
  return project.filters.ref(project.addFilter(copy));
}

int addPathCopy(Project& project, const AirflowPath& path, const CopyPlace& place) {
  AirflowPath copy = path;
  copy.level = place.level;
  copy.wazm = -1.0f;  // follows the new cell's direction
  copy.control = {};
  copy.implicitPaths.clear();  // the original's stay with it
  copy.filter = duplicateFilter(project, path.filter);
  project.airflowElements.use(copy.element);
  project.weekSchedules.use(copy.schedule);
  project.windProfiles.use(copy.windProfile);
  const int number = project.addPath(copy);
  // Implicit paths are set up on the stored record, not on the local copy, so they attach to the
  // record the returned number names; each of them is then moved to the copy's level.
  AirflowPath& stored = *project.paths.at(number);
  project.setImplicitPaths(stored);
  for (Ref<AirflowPath> ref : stored.implicitPaths)
    if (AirflowPath* implicit = project.paths.find(ref)) implicit->level = place.level;
  return number;
}

int addSegmentCopy(Project& project, const DuctSegment& segment) {
  DuctSegment copy = segment;
  copy.control = {};
  copy.from = {};  // traced again at the new place
  copy.to = {};
  copy.filter = duplicateFilter(project, segment.filter);
  project.ductElements.use(copy.element);
  project.weekSchedules.use(copy.schedule);
  return project.addDuct(copy);
}

int addJunctionCopy(Project& project, const Junction& junction, const CopyPlace& place) {
  Junction copy = junction;
  copy.level = place.level;
  copy.control = {};
  copy.duct = {};
  copy.terminal.wazm = -1.0f;  // follows the new cell
  copy.terminal.filter = duplicateFilter(project, junction.terminal.filter);
  project.weekSchedules.use(copy.schedule);
  project.windProfiles.use(copy.terminal.windProfile);
  // The junction is added first so that its Ref exists for the duct copy's end and for the back
  // link set at the end.
  const int number = project.addJunction(copy);
  const Ref<Junction> made = project.junctions.ref(number);
  const DuctSegment* down = project.ducts.find(junction.duct);
  // Without goesDown, or when the original's downward duct cannot be found, the copy keeps the
  // empty duct link set above.
  if (place.goesDown && down) {
    DuctSegment duct = *down;
    const Ref<Junction> original{junction.id};
    const int ductNumber = addSegmentCopy(project, duct);
    DuctSegment& stored = *project.ducts.at(ductNumber);
    // The end that was the original junction is the copy; the other is the junction below.
    const bool fromAbove = down->from == original || down->to != original;
    // For example, an original segment whose to end was the original junction and whose from end
    // was not gives fromAbove false, so the copy runs from junctionBelow to the new junction.
    stored.from = fromAbove ? made : place.junctionBelow;
    stored.to = fromAbove ? place.junctionBelow : made;
    project.junctions.at(number)->duct = project.ducts.ref(ductNumber);
  }
  return number;
}

int addSourceSinkCopy(Project& project, const SourceSink& css) {
  SourceSink copy = css;
  copy.control = {};
  project.sourceElements.use(copy.element);
  project.weekSchedules.use(copy.schedule);
  return project.addCss(copy);
}

int addExposureCopy(Project& project, const Exposure& exposure) {
  Exposure copy = exposure;
  project.weekSchedules.use(copy.inhalationSchedule);
  for (const Generation& g : copy.generations) project.weekSchedules.use(g.schedule);
  for (Ref<OccupancySchedule> o : copy.occupancy) project.occupancySchedules.use(o);
  return project.addExposure(copy);
}

int addNoteCopy(Project& project, const Annotation& note) {
  return project.addNote(note);
}

int addZoneCopy(Project& project, const Zone& zone, const CopyPlace& place) {
  Zone copy = zone;
  copy.level = place.level;
  copy.control = {};
  project.weekSchedules.use(copy.schedule);
  project.reactions.use(copy.reaction);
  return project.addZone(copy);
}

int copyIconRecord(Project& project, std::uint8_t code, int number, const CopyPlace& place) {
  // Numbers of 0 or below name no record; they, like codes not handled below, give 0 and add
  // nothing.
  if (number <= 0) return 0;
  if (code == icon::kZone) {
    const Zone* zone = project.zones.at(number);
    return zone ? addZoneCopy(project, *zone, place) : 0;
  }
  // Supply and return points are stored as airflow paths, so they go through addPathCopy like path
  // icons.
  if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn) {
    const AirflowPath* path = project.paths.at(number);
    return path ? addPathCopy(project, *path, place) : 0;
  }
  if (code == icon::kSourceSink) {
    const SourceSink* css = project.sourceSinks.at(number);
    return css ? addSourceSinkCopy(project, *css) : 0;
  }
  if (code == icon::kExposure || code == icon::kExposure2) {
    const Exposure* exposure = project.exposures.at(number);
    return exposure ? addExposureCopy(project, *exposure) : 0;
  }
  if (code == icon::kAnnotation) {
    const Annotation* note = project.annotations.at(number);
    return note ? addNoteCopy(project, *note) : 0;
  }
  return 0;
}

int copyDuctRecord(Project& project, std::uint8_t code, int number, const CopyPlace& place) {
  if (number <= 0) return 0;
  // The junction flag is tested before the segment flag, so a code carrying both is copied as a
  // junction.
  if (hasFlag(code, flag::kJunction)) {
    const Junction* junction = project.junctions.at(number);
    return junction ? addJunctionCopy(project, *junction, place) : 0;
  }
  if (hasFlag(code, flag::kDuctSegment)) {
    const DuctSegment* segment = project.ducts.at(number);
    return segment ? addSegmentCopy(project, *segment) : 0;
  }
  return 0;
}

}  // namespace mz
