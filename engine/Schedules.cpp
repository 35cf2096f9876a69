/*
 * Reads a schedule at one moment: the week schedule picks a day schedule by day type, and that
 * day's points give the value as steps or, with bit 0 of its shape set, as a straight line.
 */
#include "engine/Schedules.h"

#include "model/Project.h"

namespace mz {

std::optional<double> dayScheduleValue(const DaySchedule& day, std::int32_t time) {
  const std::size_t n = std::min(day.times.size(), day.values.size());
  if (n == 0) return std::nullopt;
  if (time <= day.times[0]) return day.values[0];
  const bool linear = (day.shap & 1) != 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::int32_t t0 = day.times[i], t1 = day.times[i + 1];
    if (time < t1 || (time == t1 && i + 2 == n)) {
      if (time == t1) return day.values[i + 1];
      if (!linear || t1 <= t0) return day.values[i];
      // With points (0, 10) and (3600, 20) read as a line, time 1800 gives u = 0.5 and so 15; read
      // as steps, every time before 3600 gives 10.
      const double u = double(time - t0) / double(t1 - t0);
      return day.values[i] + u * (double(day.values[i + 1]) - day.values[i]);
    }
  }
  return day.values[n - 1];
}

std::optional<double> scheduleValue(const Project& project, Ref<WeekSchedule> week, int dayType,
                                    std::int32_t time) {
  const WeekSchedule* w = project.weekSchedules.find(week);
  if (!w) return std::nullopt;
  const int index = dayType >= 1 && dayType <= int(kDayTypes) ? dayType - 1 : 0;
  const DaySchedule* day = project.daySchedules.find(w->days[std::size_t(index)]);
  if (!day) return std::nullopt;
  return dayScheduleValue(*day, time);
}

}  // namespace mz
