#pragma once
// The schedule dialogs without their widgets: "Day Schedule" (its points with a chart of the
// day), "Week Schedule" (a day schedule for each of the twelve day types, shown graphically on
// request) and "Occupancy Day Schedule" (where an occupant is over one day). Each works on a copy
// of its record; OK checks the name and writes the copy back, and the caller inserts or replaces
// it in the project's list. Day schedules made or edited from a week schedule go to the project's
// list at once, as their own dialog ends with OK.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"
#include "units/UnitTables.h"

namespace mz {

class Project;
class UnitConverter;

namespace chart {
struct Chart;
}

inline constexpr int kDimensionlessFamily = 1;
inline constexpr int kTemperatureFamily = 5;

// "Sunday" .. "Saturday", then "8" .. "12"; day types 1 to 12.
std::string_view dayTypeName(int dayType);

// A new day schedule of a unit family and unit: (0, 1.0) and (86400, 1.0), rectangular.
DaySchedule newDaySchedule(int family, int unit);

// The chart of a day schedule over the day in the unit `unit` of its family: hh:mm labels every
// two hours, steps for a rectangular schedule and straight lines for a trapezoidal one.
std::shared_ptr<chart::Chart> dayScheduleChart(UnitConverter& units, const DaySchedule& day,
                                               int unit);
// A week schedule's day types stacked in two plots, 1 to 7 above and 8 to 12 below, one line per
// day schedule labelled with its day types; nothing when a day type has no day schedule.
std::shared_ptr<chart::Chart> weekScheduleChart(UnitConverter& units,
                                                const ElementList<DaySchedule>& days,
                                                const WeekSchedule& week);

namespace day_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kShape = "shape";  // radio: "Rectangular", "Trapezoidal"
inline constexpr std::string_view kPoints = "points";
inline constexpr std::string_view kHours = "hours";
inline constexpr std::string_view kMinutes = "minutes";
inline constexpr std::string_view kSeconds = "seconds";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kInsert = "insert";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kChart = "chart";
}  // namespace day_sheet

class DayScheduleSheet final : public Sheet {
 public:
  DayScheduleSheet(ErrorReporter& reporter, UnitConverter& units, ElementList<DaySchedule>& list,
                   DaySchedule& schedule);

  const DaySchedule& work() const { return work_; }

 private:
  bool commit() override;
  void update() override;
  bool select(int index);
  bool insertPoint();
  bool deletePoint();
  UnitType valueType() const;

  UnitConverter& units_;
  ElementList<DaySchedule>& list_;
  DaySchedule& target_;
  DaySchedule work_;
  int unit_ = 0;
  std::int32_t time_ = 0;
  float value_ = 1.0f;
  int selected_ = 0;
};

namespace week_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
// Check boxes "day1" .. "day12" select the day types; their labels name the day schedules.
inline constexpr std::string_view kAvailable = "available";
inline constexpr std::string_view kReplace = "replace";
inline constexpr std::string_view kEditDay = "editDay";
inline constexpr std::string_view kNewDay = "newDay";
inline constexpr std::string_view kLibrary = "library";
inline constexpr std::string_view kDisplay = "display";
}  // namespace week_sheet

inline constexpr std::string_view kAllDaysMustBeSet = "All day-schedules must be set";
inline constexpr std::string_view kAllDaysBeforeDisplay =
    "All day-schedules must be set prior to display";

class WeekScheduleSheet final : public Sheet {
 public:
  WeekScheduleSheet(ErrorReporter& reporter, UnitConverter& units, ElementList<WeekSchedule>& list,
                    ElementList<DaySchedule>& days, WeekSchedule& schedule);

  const WeekSchedule& work() const { return work_; }
  // "Library...": the data and library manager on day schedules; whether the days changed.
  // Unset, the button is disabled.
  void setLibrary(std::function<bool()> library) { library_ = std::move(library); }

 private:
  bool commit() override;
  void update() override;
  bool allSet() const;
  bool replaceDays();
  bool editDay();
  bool newDay();
  bool display();
  std::string dayLabel(std::size_t day) const;

  UnitConverter& units_;
  ElementList<WeekSchedule>& list_;
  ElementList<DaySchedule>& days_;
  WeekSchedule& target_;
  WeekSchedule work_;
  std::array<bool, kDayTypes> chosenDays_{};
  std::string available_;  // the chosen available day schedule
  std::function<bool()> library_;
};

// A chart shown on its own (the week schedule's "Display Graphically").
class ChartSheet final : public Sheet {
 public:
  ChartSheet(ErrorReporter& reporter, std::string caption, std::shared_ptr<chart::Chart> drawn);

 private:
  bool commit() override { return true; }
};

namespace occupancy_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kPoints = "points";
inline constexpr std::string_view kHours = "hours";
inline constexpr std::string_view kMinutes = "minutes";
inline constexpr std::string_view kSeconds = "seconds";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kLocation = "location";  // "null", "ambt", the level's zones
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kY = "y";
inline constexpr std::string_view kRelHt = "relHt";
inline constexpr std::string_view kInsert = "insert";
inline constexpr std::string_view kDelete = "delete";
// Says what a chosen location does: nothing until Insert when no listed point has the time.
inline constexpr std::string_view kHint = "hint";
}  // namespace occupancy_sheet

class OccupancyScheduleSheet final : public Sheet {
 public:
  OccupancyScheduleSheet(ErrorReporter& reporter, UnitConverter& units, Project& project,
                         OccupancySchedule& schedule);

  const OccupancySchedule& work() const { return work_; }

 private:
  bool commit() override;
  void update() override;
  bool select(int index);
  bool insertPoint();
  bool deletePoint();
  // The selected point when it is the one being edited (the same time), else none.
  OccupancyPoint* editedPoint();
  std::string locationName(Ref<Zone> zone) const;
  std::vector<Ref<Zone>> levelZones() const;

  UnitConverter& units_;
  Project& project_;
  OccupancySchedule& target_;
  OccupancySchedule work_;
  OccupancyPoint point_;
  std::size_t level_ = 0;
  int selected_ = 0;
};

}  // namespace mz
