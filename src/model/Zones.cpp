/*
 * Zone helpers: the text of the delete question, the sign rule for a zone's axis, a new zone built
 * from the project defaults, and zone deletion that is refused while occupancy schedules still
 * visit the zone.
 */
#include "model/Zones.h"

#include "foundation/Formats.h"

namespace mz {

std::string zoneDeletionQuestion(int phantoms) {
  if (phantoms <= 0) return "Delete this zone icon?";
  return cformat("Delete this zone icon and clear\nthe %d phantom zone(s) above it?", phantoms);
}

// In one-dimensional mode the axis is made positive and 0 becomes 1; otherwise a positive axis is
// negated. For example, -3 gives 3 in one-dimensional mode, and 2 gives -2 otherwise.
std::int16_t switchedAxis(std::int16_t axis, bool oneDimensional) {
  if (oneDimensional)
    return axis == 0 ? std::int16_t{1} : static_cast<std::int16_t>(axis < 0 ? -axis : axis);
  return static_cast<std::int16_t>(axis > 0 ? -axis : axis);
}

}  // namespace mz

#include "model/Project.h"

namespace mz {

Zone Project::newZone() const {
  const ProjectDefaults& d = settings.defaults;
  Zone zone;
  zone.flags = ZoneFlag::VariablePressure | ZoneFlag::VariableContaminants;
  zone.T0 = d.T;
  zone.colour = -1;
  zone.units = {d.ud, static_cast<std::int16_t>(d.ud + 2), d.ud, d.ud};
  zone.oneD.cellSize = 0.1f;
  zone.oneD.dispersion = 0.1f;
  zone.level = currentLevel;
  zone.CC0 = contaminantDefaults;
  return zone;
}

int Project::occupancyReferences(Ref<Zone> zone) const {
  int count = 0;
  // A schedule counts once, however it visits the zone, so the result is a number of schedules.
  for (const OccupancySchedule& schedule : occupancySchedules.all())
    if (schedule.visits(zone)) ++count;
  return count;
}

bool Project::refuseZoneDeletion(ErrorReporter& reporter, Ref<Zone> zone) const {
  const int count = occupancyReferences(zone);
  if (count == 0) return false;
  zoneReferencedNotice(reporter, count);
  return true;
}

void Project::zoneReferencedNotice(ErrorReporter& reporter, int count) {
  reporter.showMessage(1, {"This zone is referenced by ", formatInt(count),
                           " occupancy schedules.\n You must remove all references to this "
                           "zone before it can be deleted."});
}

// Returns false without a change when the number names no zone or when a schedule still visits it.
bool Project::deleteZone(ErrorReporter& reporter, int number) {
  Ref<Zone> ref = zones.ref(number);
  if (!ref || refuseZoneDeletion(reporter, ref)) return false;
  // The project is marked modified before the free, whatever free returns.
  marks.modified = true;
  return zones.free(number);
}

}  // namespace mz
