/*
 * Finds a schedule's value at a moment by binary search over the day schedule's point times. It
 * either holds the earlier point's value or, when the low bit of shap is set, ramps linearly
 * toward the next point. The week forms look up the day schedule for a day type and then defer to
 * dayValue.
 */
#include "timeinputs/Schedules.h"

#include <algorithm>
#include <iterator>

#include "model/Project.h"

namespace mz {

std::optional<double> dayValue(const DaySchedule& schedule, double t) {
  // Only points that have both a time and a value count; the extra entries of the longer list are
  // ignored.
  const std::size_t n = std::min(schedule.times.size(), schedule.values.size());
  if (n == 0) return std::nullopt;
  const auto begin = schedule.times.begin();
  // The first point later than t: the point before it holds (or starts the ramp) at t.
  const auto later = std::upper_bound(begin, begin + std::ptrdiff_t(n), t,
                                      [](double x, std::int32_t time) { return x < time; });
  // A moment before the first point's time holds the first value, whatever the shape.
  if (later == begin) return schedule.values[0];
  const std::size_t j = std::size_t(std::distance(begin, later));
  const std::size_t i = j - 1;
  // At or after the last point, or with the low bit of shap clear, the earlier point holds.
  // Example: times 0 and 3600 with values 1 and 3, at t 1800, give 1 as a step and 2 as a ramp (u
  // = 0.5).
  if (j == n || (schedule.shap & 1) == 0) return schedule.values[i];
  // times[i] <= t < times[j], so the interval is never empty.
  const double t0 = schedule.times[i], t1 = schedule.times[j];
  const double u = (t - t0) / (t1 - t0);
  return schedule.values[i] + u * (double(schedule.values[j]) - schedule.values[i]);
}

std::optional<double> weekValue(const ElementList<DaySchedule>& days, const WeekSchedule& week,
                                int dayType, double t) {
  // Day types count from 1, while week.days is indexed from 0.
  if (dayType < 1 || dayType > int(kDayTypes)) return std::nullopt;
  const DaySchedule* day = days.find(week.days[std::size_t(dayType - 1)]);
  if (!day) return std::nullopt;
  return dayValue(*day, t);
}

std::optional<double> weekValue(const Project& project, Ref<WeekSchedule> week, int dayType,
                                double t) {
  const WeekSchedule* w = project.weekSchedules.find(week);
  if (!w) return std::nullopt;
  return weekValue(project.daySchedules, *w, dayType, t);
}

}  // namespace mz
