/*
 * Tests dayValue's interpolation between a day schedule's points and weekValue's choice of day
 * schedule by day type.
 */
#include <gtest/gtest.h>

#include "model/Project.h"
#include "timeinputs/Schedules.h"

namespace mz {
namespace {

// Builds a day schedule from a shape and parallel times (seconds) and values.
DaySchedule day(std::int16_t shape, std::vector<std::int32_t> times, std::vector<float> values) {
  DaySchedule d;
  d.shap = shape;
  d.times = std::move(times);
  d.values = std::move(values);
  return d;
}

struct DayCase {
  const char* what;
  std::int16_t shape;
  double t;
  double expected;
};

// The office day: 0.2 until eight o'clock, 1.0 afterwards; the trapezoidal one ramps up.
TEST(DaySchedule, StepsWhenRectangularAndRampsWhenTrapezoidal) {
  // In the trapezoidal cases the ramp runs from 0.2 at 0 s to 1.0 at 28800 s; 14400 s is halfway,
  // giving 0.2 + 0.5 × 0.8 = 0.6. Shape 2 still steps, because only bit 0 selects the ramp. Times
  // outside the day take the first or last value.
  const DayCase cases[] = {
      {"rectangular at midnight", 0, 0, 0.2},
      {"rectangular just before eight", 0, 28799, 0.2},
      {"rectangular at eight", 0, 28800, 1.0},
      {"rectangular at the end of the day", 0, 86400, 1.0},
      {"trapezoidal at midnight", 1, 0, 0.2},
      {"trapezoidal halfway up", 1, 14400, 0.6},
      {"trapezoidal a quarter up", 1, 7200, 0.4},
      {"trapezoidal at eight", 1, 28800, 1.0},
      {"trapezoidal in the afternoon", 1, 50000, 1.0},
      {"bit 1 of the shape is not the ramp", 2, 14400, 0.2},
      {"before the day", 1, -10, 0.2},
      {"after the day", 1, 90000, 1.0},
  };
  for (const DayCase& c : cases) {
    const DaySchedule d = day(c.shape, {0, 28800, 86400}, {0.2f, 1.0f, 1.0f});
    const auto v = dayValue(d, c.t);
    ASSERT_TRUE(v) << c.what;
    EXPECT_NEAR(*v, c.expected, 1e-6) << c.what;
  }
}

TEST(DaySchedule, APointAtAnExistingTimeStepsEvenWhenTrapezoidal) {
  // Two points at noon: the ramp reaches 0.5, then jumps to 0.9 and ramps on to 0.1.
  const DaySchedule d = day(1, {0, 43200, 43200, 86400}, {0.0f, 0.5f, 0.9f, 0.1f});
  EXPECT_NEAR(*dayValue(d, 43199.999), 0.5, 1e-4);
  // At noon the later of the two points wins; 64800 s is halfway from noon to midnight, so 0.9 +
  // 0.5 × (0.1 − 0.9) = 0.5.
  EXPECT_NEAR(*dayValue(d, 43200), 0.9, 1e-6);
  EXPECT_NEAR(*dayValue(d, 64800), 0.5, 1e-6);
}

TEST(DaySchedule, ManyPointsAgreeWithAStraightScan) {
  DaySchedule d = day(1, {}, {});
  for (int i = 0; i <= 600; ++i) {
    d.times.push_back(i * 144);
    d.values.push_back(float((i * 37) % 11) / 10.0f);
  }
  for (double t = 0; t <= 86400; t += 97.5) {
    // The clamp to segment 599 makes t = 86400 use the last segment with u = 1, which gives the
    // last point's value.
    const std::size_t i = std::min<std::size_t>(std::size_t(t / 144), 599);
    const double u = (t - d.times[i]) / 144.0;
    const double expected = d.values[i] + u * (double(d.values[i + 1]) - d.values[i]);
    EXPECT_NEAR(*dayValue(d, t), expected, 1e-6) << t;
  }
}

// With no points there is no value at all, rather than a zero.
TEST(DaySchedule, WithoutPointsHasNoValue) {
  EXPECT_FALSE(dayValue(DaySchedule{}, 100));
}

TEST(WeekSchedule, ReadsTheDayScheduleOfTheDayType) {
  Project project;
  DaySchedule on = day(0, {0, 86400}, {1.0f, 1.0f});
  on.name = "on";
  DaySchedule off = day(0, {0, 86400}, {0.0f, 0.0f});
  off.name = "off";
  const auto onRef = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(on));
  const auto offRef = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(off));
  WeekSchedule week;
  week.name = "workdays";
  week.days.fill(onRef);
  // Index 0 holds day type 1, so day types 1 and 7 read "off". Day type 12 has no schedule, and 0
  // and 13 lie outside the table; all three give no value, as does an empty week reference.
  week.days[0] = offRef;               // Sunday
  week.days[6] = offRef;               // Saturday
  week.days[11] = Ref<DaySchedule>{};  // day type 12 left unset
  const auto weekRef = ElementList<WeekSchedule>::ref(&project.weekSchedules.addElement(week));

  struct Case {
    int dayType;
    std::optional<double> expected;
  };
  const Case cases[] = {{1, 0.0},  {2, 1.0},           {6, 1.0},          {7, 0.0},
                        {11, 1.0}, {12, std::nullopt}, {0, std::nullopt}, {13, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(weekValue(project, weekRef, c.dayType, 3600), c.expected) << c.dayType;
  }
  EXPECT_FALSE(weekValue(project, Ref<WeekSchedule>{}, 2, 3600));
}

}  // namespace
}  // namespace mz
