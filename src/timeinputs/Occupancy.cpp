/*
 * Finds an occupant's place from a schedule's points by taking the last point at or before a time.
 * It splits a time step into stretches by looking up the place at the step's start and at each
 * schedule point inside the step, then merges neighbouring stretches in the same place.
 */
#include "timeinputs/Occupancy.h"

#include <algorithm>

#include "model/Project.h"

namespace mz {

OccupantPlace placeAt(const Project& project, const OccupancySchedule* schedule, std::int32_t t) {
  if (!schedule || schedule->points.empty()) return {};
  // Starting from the first point gives times before every point that first point's place.
  const OccupancyPoint* at = &schedule->points.front();
  for (const OccupancyPoint& p : schedule->points)
    if (p.time <= t) at = &p;
  const std::int32_t n = project.zoneNumber(at->zone);
  // A zone number of -1 means ambient. A number with no zone entry, or zero, falls through to
  // outside.
  if (n == -1) return {OccupantPlace::Kind::Ambient, 0};
  if (n > 0 && project.zones.at(n)) return {OccupantPlace::Kind::Zone, n};
  return {};
}

std::vector<OccupantStay> staysDuring(const Project& project, const OccupancySchedule* schedule,
                                      std::int32_t t0, std::int32_t t1) {
  std::vector<std::int32_t> cuts{t0};
  if (schedule)
    for (const OccupancyPoint& p : schedule->points)
      if (p.time > t0 && p.time < t1) cuts.push_back(p.time);
  std::sort(cuts.begin(), cuts.end());
  // Example: t0 0, t1 3600 and points at 0, 1800, 1800 and 3600 give cuts {0, 1800, 3600}. The
  // points at 0 and 3600 are not strictly inside the step, and the duplicate 1800 is removed. When
  // both places are the same, the two stretches merge into [0, 3600).
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.push_back(t1);
  std::vector<OccupantStay> out;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const OccupantPlace place = placeAt(project, schedule, cuts[i]);
    const double from = cuts[i] - t0, to = cuts[i + 1] - t0;
    if (!out.empty() && out.back().place == place)
      out.back().to = to;
    else
      out.push_back({from, to, place});
  }
  return out;
}

}  // namespace mz
