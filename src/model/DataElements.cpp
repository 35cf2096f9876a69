/*
 * Implements the rules for data elements: which zones an occupancy schedule visits, the end-of-day
 * zone fill, the day-coverage test, and the storing, fitting and evaluation of wind profile
 * points. windCoefficient reads the `fit` that fitWindProfile leaves, so a spline or trigonometric
 * profile whose points or type change must be refitted before it is evaluated.
 */
#include "model/DataElements.h"

#include <algorithm>

#include "foundation/Formats.h"

namespace mz {

bool OccupancySchedule::visits(Ref<Zone> zone) const {
  return std::any_of(points.begin(), points.end(),
                     [zone](const OccupancyPoint& p) { return p.zone == zone; });
}

bool coversDay(std::span<const std::int32_t> times) {
  // {0, 43200, 43200, 86400} passes because equal neighbours are allowed. A single point fails on
  // size alone.
  return times.size() >= 2 && times.front() == 0 && times.back() == 86400 &&
         std::is_sorted(times.begin(), times.end());
}

void fillEndOfDayZones(std::vector<OccupancyPoint>& points) {
  // The loop starts at 1, so the first point keeps its empty zone. It runs forward, so several
  // end-of-day points in a row each copy the zone already filled in before them.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].time == 86400 && points[i].zone.empty()) points[i].zone = points[i - 1].zone;
}

// Every code but the spline and trigonometric values becomes Linear.
WindFit heldWindFit(std::int16_t type) {
  if (type == static_cast<std::int16_t>(WindFit::CubicSpline)) return WindFit::CubicSpline;
  if (type == static_cast<std::int16_t>(WindFit::Trigonometric)) return WindFit::Trigonometric;
  return WindFit::Linear;
}

bool setWindPoints(ErrorReporter& reporter, WindProfile& profile, std::span<const float> azimuths,
                   std::span<const float> coefficients) {
  if (azimuths.size() != coefficients.size() || azimuths.size() > kWindPoints) {
    reporter.report(Severity::Error,
                    {"Wind profile ", profile.name, ": more than ",
                     formatInt(static_cast<long>(kWindPoints)), " points or unpaired values"});
    return false;
  }
  profile.npts = static_cast<std::int16_t>(azimuths.size());
  // The fills come before the copies, so the slots past the new last point hold 360 and 0, with no
  // values left from an earlier, longer profile.
  profile.azimuths.fill(360.0f);
  profile.coefficients.fill(0.0f);
  std::copy(azimuths.begin(), azimuths.end(), profile.azimuths.begin());
  std::copy(coefficients.begin(), coefficients.end(), profile.coefficients.begin());
  // A single point is left as it is. With 5 points, the fifth coefficient is overwritten by the
  // first.
  if (profile.npts > 1) profile.coefficients[azimuths.size() - 1] = profile.coefficients[0];
  return true;
}

void fitWindProfile(ErrorReporter& reporter, WindProfile& profile) {
  WindFitResult r =
      fitWind(reporter, profile.type, profile.pointAzimuths(), profile.pointCoefficients());
  if (!r.ok()) {
    reporter.report(Severity::Warning,
                    {"Wind profile ", profile.name, ": ", r.failure, "; held as a linear fit"});
    // The type becomes linear before `fit` is assigned, but `fit` still takes whatever
    // coefficients the failed fit returned.
    profile.type = WindFit::Linear;
  }
  profile.fit = std::move(r.coefficients);
}

double windCoefficient(const WindProfile& profile, double angle) {
  return windFitValue(profile.type, profile.fit, profile.pointAzimuths(),
                      profile.pointCoefficients(), angle);
}

}  // namespace mz
