#pragma once
// Schedule values at one moment: the week schedule's day schedule of the day type, read as a
// step (rectangular) or a straight line (trapezoidal) between its points. A steady run reads
// every schedule at its steady date and time.

#include <cstdint>
#include <optional>

#include "foundation/Lists.h"

namespace mz {

class Project;
struct WeekSchedule;
struct DaySchedule;

// The value (in SI) at `time` seconds after midnight; nothing for a day schedule without points.
std::optional<double> dayScheduleValue(const DaySchedule& day, std::int32_t time);

// The value of the week schedule on a day of type `dayType` (1..12); nothing when the link names
// no schedule or the day type's day schedule is missing.
std::optional<double> scheduleValue(const Project& project, Ref<WeekSchedule> week, int dayType,
                                    std::int32_t time);

}  // namespace mz
