/*
 * Works out what one occupant breathes over an output step. occupancyOf picks the day type's
 * schedule, and staysDuring splits the step into stays by place. The caller's `concentrations`
 * gives each place's start and end values, and inhalationRate at the step's end turns the summed
 * integral into a dose.
 */
#include "engine/Occupants.h"

#include <algorithm>
#include <cmath>

#include "model/Project.h"
#include "timeinputs/Schedules.h"

namespace mz {

const OccupancySchedule* occupancyOf(const Project& project, const Exposure& occupant,
                                     int dayType) {
  // Day types outside 1 to 12 give no schedule, and the lookup itself may find none.
  if (dayType < 1 || dayType > int(kDayTypes)) return nullptr;
  return project.occupancySchedules.find(occupant.occupancy[std::size_t(dayType - 1)]);
}

double inhalationRate(const Project& project, const Exposure& occupant, int dayType, double t) {
  const double peak = std::max(0.0, double(occupant.peakInhalation));
  if (!occupant.inhalationSchedule) return peak;
  const std::optional<double> factor = weekValue(project, occupant.inhalationSchedule, dayType, t);
  // A schedule without a value at t gives no breathing at all rather than the peak.
  if (!factor || !std::isfinite(*factor)) return 0.0;
  return peak * std::max(0.0, *factor);
}

Breathed breathedOver(const Project& project, const Exposure& occupant, int dayType,
                      std::int32_t t0, std::int32_t t1, std::size_t species,
                      const ConcentrationsOf& concentrations) {
  Breathed b;
  b.concentration.assign(species, 0.0);
  b.dose.assign(species, 0.0);
  const OccupancySchedule* schedule = occupancyOf(project, occupant, dayType);
  auto value = [](std::span<const float> c, std::size_t k) {
    return k < c.size() ? double(c[k]) : 0.0;
  };
  // Also taken when t1 is before t0: the place's end concentrations, with dose and time inside
  // left at 0.
  if (t1 <= t0) {
    const OccupantPlace place = placeAt(project, schedule, t1);
    if (place.kind == OccupantPlace::Kind::Outside) return b;
    const PlaceConcentrations c = concentrations(place);
    for (std::size_t k = 0; k < species; ++k) b.concentration[k] = value(c.end, k);
    return b;
  }
  const double dt = double(t1 - t0);
  std::vector<double> integral(species, 0.0);  // kg/kg times s
  for (const OccupantStay& s : staysDuring(project, schedule, t0, t1)) {
    if (s.place.kind == OccupantPlace::Kind::Outside || !(s.to > s.from)) continue;
    const PlaceConcentrations c = concentrations(s.place);
    for (std::size_t k = 0; k < species; ++k) {
      const double C0 = value(c.start, k), C1 = value(c.end, k);
      // Linear in u seconds after t0, so the trapezoid is exact. For dt 600, C0 0 and C1 6e-6, a
      // stay from 300 to 600 adds 4.5e-6 × 300 = 1.35e-3.
      auto at = [&](double u) { return ((dt - u) * C0 + u * C1) / dt; };
      integral[k] += 0.5 * (at(s.from) + at(s.to)) * (s.to - s.from);
    }
    b.inside += s.to - s.from;
  }
  const double rate = inhalationRate(project, occupant, dayType, double(t1));
  for (std::size_t k = 0; k < species; ++k) {
    if (b.inside > 0) b.concentration[k] = integral[k] / b.inside;
    b.dose[k] = rate * integral[k];
  }
  return b;
}

}  // namespace mz
