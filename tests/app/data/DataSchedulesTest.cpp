// Data > Day, Week and Occupancy Schedules played as `mulzon edit` scripts: each kind made,
// saved and read back byte for byte; deletion refused while a schedule is in use; the zone
// sheet's schedule buttons open the week schedule dialog.

#include "app/data/DataSchedules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "chart/Chart.h"
#include "support/TestSupport.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Schedules = test::ScriptedProject;

TEST_F(Schedules, EachKindIsMadeSavedAndReadBackByteForByte) {
  struct Case {
    const char* name;
    std::string script;
    std::string saved;  // what the file holds of it
  };
  // The points at 00:00 and 24:00 come with every new day schedule and hold 1, so the saved text
  // shows four points: the two kept ends, 08:00 at 0.5 after its second insert, and 18:00 at 0.75.
  const std::string day =
      "command 4069\npress new\nset name d1\nset description \"office hours\"\n"
      "set hours 8\nset value 0.25\npress insert\n"
      "set hours 18\nset value 0.75\npress insert\n"
      // An existing time takes the new value rather than a second point.
      "set hours 8\nset value 0.5\npress insert\n"
      "choose shape 1\nok\nok\n";
  // Each case plays a whole script on an empty project, so the week case plays the day script
  // first to have d1 to choose. The twelve checked day types all take d1, and the file writes one
  // 1 per day type.
  const Case cases[] = {
      {"day", day,
       "  1    4    1    1    0 d1\noffice hours\n 00:00:00 1\n 08:00:00 0.5\n 18:00:00 0.75\n"
       " 24:00:00 1\n"},
      {"temperature day", "command 4070\npress new\nset name t1\nok\nok\n",
       "  1    2    0    5    2 t1\n\n 00:00:00 1\n 24:00:00 1\n"},
      {"week",
       day + "command 4067\npress new\nset name w1\n" +
           "check day1 on\ncheck day2 on\ncheck day3 on\ncheck day4 on\ncheck day5 on\n"
           "check day6 on\ncheck day7 on\ncheck day8 on\ncheck day9 on\ncheck day10 on\n"
           "check day11 on\ncheck day12 on\nchoose available d1\npress replace\nok\nok\n",
       "  1    1    0 w1\n\n 1 1 1 1 1 1 1 1 1 1 1 1\n"},
      {"occupancy",
       "command 4058\npress new\nset name o1\nset hours 9\nchoose location ambt\n"
       "press insert\nok\nok\n",
       "1 3 0 o1\n\n 00:00:00 0   0.000   0.000   0.000\n 09:00:00 -1   0.000   0.000   0.000\n"
       " 24:00:00 -1   0.000   0.000   0.000\n"},
  };
  // A new project for each case keeps one case's schedules out of the next case's saved text.
  // HasSubstr checks only the schedule's own lines, not the whole file.
  for (const Case& c : cases) {
    ASSERT_TRUE(life.newProject());
    ASSERT_TRUE(play(c.script)) << c.name << ": " << failure;
    EXPECT_THAT(roundTrip(), HasSubstr(c.saved)) << c.name;
  }
}

TEST(ScheduleSheets, TheRulesOfTheDialogsRefuseWithTheirMessages) {
  test::Diagnostics d;
  UnitConverter units(d.reporter);
  Project project;
  // A schedule already in the list under "taken", so the last name rule below has a name to clash
  // with.
  DaySchedule taken = newDaySchedule(kDimensionlessFamily, 0);
  taken.name = "taken";
  project.daySchedules.addElement(taken);
  // The sheet edits this DaySchedule; after a valid OK it holds the name and points checked at the
  // end.
  DaySchedule day = newDaySchedule(kDimensionlessFamily, 0);
  DayScheduleSheet sheet(d.reporter, units, project.daySchedules, day);
  sheet.showAll();
  // The points at the start and the end of the day stay; a fraction stays within 0..1.
  for (int point : {0, 1}) {
    ASSERT_TRUE(sheet.choose("points", point));
    EXPECT_FALSE(sheet.field("delete")->enabled) << point;
  }
  EXPECT_FALSE(sheet.edit("value", "1.5"));
  const std::pair<const char*, const char*> names[] = {
      {"", "Empty name not permitted"},
      {"a b", "Blanks not permitted in name"},
      {"a,b", "Commas not permitted in name"},
      {"a!b", "Exclamation points not permitted in name"},
      {"sixteen_letters_", "Name is longer than 15 characters"},
      {"taken", "May not use existing name"},
  };
  // Each bad name gives exactly one message, and the OK is refused. The name field then goes back
  // to " <required>" instead of keeping the bad text.
  for (auto [name, message] : names) {
    d.ui.clear();
    sheet.edit("name", name);
    EXPECT_FALSE(sheet.ok()) << name;
    EXPECT_THAT(d.messages(), ElementsAre(message)) << name;
    EXPECT_EQ(sheet.field("name")->text, " <required>");
  }
  EXPECT_TRUE(sheet.edit("name", "d1"));
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(day.name, "d1");
  // The refused value of 1.5 left the points as they were: 0 and 86400 seconds, both at 1.
  EXPECT_THAT(day.times, ElementsAre(0, 86400));
  EXPECT_THAT(day.values, ElementsAre(1.0f, 1.0f));

  // A week with a day type unset can be neither displayed nor stored.
  const Ref<DaySchedule> d1 = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(day));
  WeekSchedule week;
  week.days.fill(d1);
  // Index 4 is Thursday, as the "day5" label below shows, so the week has one day type unset.
  week.days[4] = {};
  WeekScheduleSheet weekSheet(d.reporter, units, project.weekSchedules, project.daySchedules, week);
  weekSheet.showAll();
  ASSERT_TRUE(weekSheet.edit("name", "w1"));
  d.ui.clear();
  // Display and OK are each refused with their own message, in that order.
  EXPECT_FALSE(weekSheet.press("display"));
  EXPECT_FALSE(weekSheet.ok());
  EXPECT_THAT(d.messages(), ElementsAre("All day-schedules must be set prior to display",
                                        "All day-schedules must be set"));
  // "<< Replace <<" sets every chosen day type at once.
  ASSERT_TRUE(weekSheet.check("day5", true));
  ASSERT_TRUE(weekSheet.choose("available", 0));
  ASSERT_TRUE(weekSheet.press("replace"));
  EXPECT_EQ(weekSheet.field("day5")->label, "Thursday:  d1");
  EXPECT_TRUE(weekSheet.ok());
  EXPECT_EQ(week.days[4], d1);
}

// Needs MULZON_TEST_DATA to point at the test data folder holding prj/every-section.prj. The
// queued "answer yes" confirms only the last delete, the one of outside, which nothing uses.
TEST_F(Schedules, DeletingASchedulethatIsUsedIsRefused) {
  const char* data = std::getenv("MULZON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(
      life.openProjectFile((std::filesystem::path(data) / "prj" / "every-section.prj").string()));
  ASSERT_TRUE(
      play("command 4067\nchoose elements week1\npress delete\nok\n"
           "command 4069\nchoose elements day1\npress delete\nok\n"
           "command 4058\nchoose elements office\npress delete\nok\n"
           "command 4058\nchoose elements outside\nanswer yes\npress delete\nok\n"))
      << failure;
  const std::string said = messages.str();
  EXPECT_THAT(said, HasSubstr("Week schedule week1 is used by zone hall and cannot be deleted."));
  EXPECT_THAT(said,
              HasSubstr("Day schedule day1 is used by week schedule week1 and cannot be deleted."));
  EXPECT_THAT(said,
              HasSubstr("Occupancy schedule office is used by occupant 1 and cannot be deleted."));
  // What nothing uses goes.
  EXPECT_EQ(life.project().occupancySchedules.findElement("outside"), nullptr);
  EXPECT_NE(life.project().daySchedules.findElement("day1"), nullptr);
  EXPECT_NE(life.project().weekSchedules.findElement("week1"), nullptr);
}

// Shape 0 draws steps and shape 1 a line. Both span 0..86400 s with a tick every 7200 s, which
// gives 86400/7200 + 1 = 13 ticks, from 00:00 to 24:00.
TEST(ScheduleCharts, ADayRunsOverTheDayInTwoHourLabelsAndAWeekStacksItsDayTypes) {
  test::Diagnostics d;
  UnitConverter units(d.reporter);
  DaySchedule day = newDaySchedule(kDimensionlessFamily, 0);
  day.times = {0, 28800, 86400};
  day.values = {0.2f, 1.0f, 1.0f};
  for (std::int16_t shape : {0, 1}) {
    day.shap = shape;
    const auto drawn = dayScheduleChart(units, day, 0);
    ASSERT_EQ(drawn->plots.size(), 1u);
    const chart::Series& s = drawn->plots[0].series.at(0);
    EXPECT_EQ(s.kind, shape == 0 ? chart::SeriesKind::Steps : chart::SeriesKind::Line);
    const chart::ChartLayout laid = chart::layOut(*drawn);
    EXPECT_EQ(laid.x.range, (chart::Range{0.0, 86400.0}));
    ASSERT_EQ(laid.x.ticks.size(), 13u);
    EXPECT_EQ(laid.x.ticks[1], (chart::Tick{7200.0, "02:00"}));
    EXPECT_EQ(laid.x.ticks.back(), (chart::Tick{86400.0, "24:00"}));
  }
  // The steps hold 0.2 until 08:00 and rise there.
  day.shap = 0;
  // A step draws two points at each change: (28800, 0.2) closes the held value and (28800, 1.0)
  // starts the new one.
  const auto points = chart::drawnPoints(dayScheduleChart(units, day, 0)->plots[0].series[0]);
  ASSERT_GE(points.size(), 3u);
  EXPECT_EQ(points[0], (chart::Point{0, 0.2f}));
  EXPECT_EQ(points[1], (chart::Point{28800, 0.2f}));
  EXPECT_EQ(points[2], (chart::Point{28800, 1.0}));
  EXPECT_EQ(points.back(), (chart::Point{86400, 1.0}));

  // The same points under two names, d and e, give two distinct Refs for the week.
  Project project;
  day.name = "d";
  const Ref<DaySchedule> ref = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(day));
  day.name = "e";
  const Ref<DaySchedule> other =
      ElementList<DaySchedule>::ref(&project.daySchedules.addElement(day));
  WeekSchedule week;
  week.days.fill(ref);
  // Days 0 to 6 run Sunday to Saturday and go in the first plot. The other day types, indexes 7 to
  // 11, go in the second plot, labelled one-based as 8 to 12, so index 9 shows as "10". In each
  // plot, a schedule's series comes in the order of the first day type that takes it.
  week.days[0] = week.days[6] = week.days[9] = other;
  const auto stacked = weekScheduleChart(units, project.daySchedules, week);
  ASSERT_NE(stacked, nullptr);
  ASSERT_EQ(stacked->plots.size(), 2u);
  // One line per day schedule, named with the day types that take it.
  ASSERT_EQ(stacked->plots[0].series.size(), 2u);
  EXPECT_EQ(stacked->plots[0].series[0].label, "e: Sunday, Saturday");
  EXPECT_EQ(stacked->plots[0].series[1].label, "d: Monday, Tuesday, Wednesday, Thursday, Friday");
  ASSERT_EQ(stacked->plots[1].series.size(), 2u);
  EXPECT_EQ(stacked->plots[1].series[0].label, "d: 8, 9, 11, 12");
  EXPECT_EQ(stacked->plots[1].series[1].label, "e: 10");
  // One unset day type, here the last, is enough for no chart at all.
  week.days[11] = {};
  EXPECT_EQ(weekScheduleChart(units, project.daySchedules, week), nullptr);
}

}  // namespace
}  // namespace mz
