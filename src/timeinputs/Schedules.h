#pragma once
// Schedule values at one moment: a day schedule read as a step (rectangular) or a straight line
// (trapezoidal) between its points, and a week schedule through the day schedule of a day type.
// The dialogs' charts, the engine and the command line all read schedules here.

#include <optional>

#include "foundation/Lists.h"
#include "model/DataElements.h"

namespace mz {

class Project;

// The value (in SI) at `t` seconds after midnight: before the first point the first value, from
// the last point on the last value. Nothing for a schedule without points.
std::optional<double> dayValue(const DaySchedule& schedule, double t);

// The value of the week schedule on a day of type `dayType` (1..12): nothing for a day type out
// of range or a day type whose day schedule is missing from `days`.
std::optional<double> weekValue(const ElementList<DaySchedule>& days, const WeekSchedule& week,
                                int dayType, double t);

// The same through a project's link: nothing when the link names no week schedule.
std::optional<double> weekValue(const Project& project, Ref<WeekSchedule> week, int dayType,
                                double t);

}  // namespace mz
