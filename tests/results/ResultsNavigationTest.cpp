// Moving the shown step through a period of several days: the day crossings where 86400 of one
// day and 0 of the next are one instant, the jumps that cross days, and the clamps at the
// period's first and last output times. Each landing is checked against the block actually read.

#include <gtest/gtest.h>

#include <functional>

#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Hourly output for one zone and one path with no contaminants. Indices count hours from the
// period's start on the first day and from midnight on the others: with day0 10 at 43200, day 10
// runs from index 0 to 12 and a whole day from 0 to 24.
SimHeader periodHeader(int day0, std::int32_t time0, int day1, std::int32_t time1) {
  SimHeader h;
  h.nzones = 1;
  h.npaths = 1;
  h.nctm = 0;
  h.NZ = h.NC = 2;
  h.NP = 1;
  h.dt = 3600;
  h.day0 = day0;
  h.time0 = time0;
  h.day1 = day1;
  h.time1 = time1;
  return h;
}

// Path 1's flow carries the day and the time, so a landing can be told from its neighbours.
test::SimFixtureStep stamped(int day, std::int32_t time) {
  test::SimFixtureStep s;
  // For example day 11 at 3600 gives 1103600.
  s.paths = {{1.0f, float(day) * 100000.0f + float(time), 0.0f}};
  return s;
}

struct Period {
  test::TempDir dir;
  test::Diagnostics d;
  Resultsw r{d.reporter};
  // Each Period writes its own file in its own directory and opens it with no project path, so
  // cases share no reader state.
  explicit Period(const SimHeader& h) {
    test::writeFile(dir / "p.sim",
                    test::simFixtureFile(h, test::simFixtureTables(1, 0, 1), stamped));
    EXPECT_EQ(r.open(dir / "p.sim", {}, h), 0);
  }
  // Goes to the day's time 0, which on the first day lands at the period's first output time, then
  // steps forward to the index. Returns false if the steps crossed into another day or stopped
  // short.
  bool at(int day, int index) {
    if (!r.goTo(day, 0)) return false;
    while (r.index() < index && r.next()) {
    }
    return r.day() == day && r.index() == index;
  }
};

using Move = std::function<bool(Resultsw&)>;
// Each Move wraps one navigation call so cases can hold them in a table; jump and goTo capture
// their arguments by value.
const Move next = [](Resultsw& r) { return r.next(); };
const Move previous = [](Resultsw& r) { return r.previous(); };
const Move first = [](Resultsw& r) { return r.first(); };
const Move last = [](Resultsw& r) { return r.last(); };
Move jump(int steps, bool forward) {
  return [=](Resultsw& r) { return r.jump(steps, forward); };
}
Move goTo(int day, int time) {
  return [=](Resultsw& r) { return r.goTo(day, time); };
}

struct Case {
  const char* what;
  int day, index;  // where the move starts
  Move move;
  bool moved;
  int toDay, toIndex;
  std::int32_t toTime;
};

// After each move the reader's day and index are checked, then the block at that index is loaded.
// Its time record and the stamped flow must name the same day and time, so a position that
// disagrees with the offset read is caught.
void runCases(const SimHeader& h, std::span<const Case> cases) {
  for (const Case& c : cases) {
    Period p(h);
    ASSERT_TRUE(p.at(c.day, c.index)) << c.what;
    EXPECT_EQ(c.move(p.r), c.moved) << c.what;
    EXPECT_EQ(p.r.day(), c.toDay) << c.what;
    EXPECT_EQ(p.r.index(), c.toIndex) << c.what;
    ASSERT_TRUE(p.r.loadTimeStep(p.r.index())) << c.what;
    EXPECT_EQ(p.r.loadedTime().day, c.toDay) << c.what;
    EXPECT_EQ(p.r.loadedTime().time, c.toTime) << c.what;
    EXPECT_EQ(p.r.loadedPaths()[0].flow0, float(c.toDay) * 100000.0f + float(c.toTime)) << c.what;
    EXPECT_TRUE(p.d.messages().empty()) << c.what;
  }
}

TEST(ResultsNavigation, CrossesDaysAndStopsAtThePeriodsEnds) {
  // Day 10 from 12:00 (last index 12), day 11 whole (24), day 12 to 06:00 (6).
  const SimHeader h = periodHeader(10, 43200, 12, 21600);
  // A day's 86400 and the next day's 0 are one instant, so crossing counts it once. Jumping 10
  // from index 8 of day 10 takes 4 steps to 12 and 6 more to day 11 index 6. Back 10 from day 11
  // index 3 lands at day 10 index 12-7=5, time 43200+5*3600=61200. Forward 40 from day 10 index 0
  // takes 12, then 24 through day 11, then 4, landing at day 12 index 4.
  const Case cases[] = {
      {"End at a day's last time goes to index 1 of the next", 10, 12, next, true, 11, 1, 3600},
      {"Home at index 0 goes to the day before's last - 1", 11, 0, previous, true, 10, 11, 82800},
      {"Jump Ahead 10 from 8 of a 12-index day", 10, 8, jump(10, true), true, 11, 6, 21600},
      {"Jump Back 10 from 3", 11, 3, jump(10, false), true, 10, 5, 61200},
      {"a jump ending on a day's last index stays on it", 10, 2, jump(10, true), true, 10, 12,
       86400},
      {"a jump over a whole day", 10, 0, jump(40, true), true, 12, 4, 14400},
      {"a jump of 32767 stops at the last output time", 10, 0, jump(32767, true), true, 12, 6,
       21600},
      {"a jump back of 32767 stops at the first", 12, 3, jump(32767, false), true, 10, 0, 43200},
      {"Next at the period's end", 12, 6, next, false, 12, 6, 21600},
      {"Previous at the period's start", 10, 0, previous, false, 10, 0, 43200},
      {"a jump at the end", 12, 6, jump(5, true), false, 12, 6, 21600},
      {"Last onto a shorter day keeps to its last index", 11, 24, last, true, 12, 6, 21600},
      {"Last below the last index", 11, 3, last, true, 11, 24, 86400},
      {"Last on the last day's last index", 12, 6, last, false, 12, 6, 21600},
      {"First above 0", 11, 5, first, true, 11, 0, 0},
      {"First at 0 goes to index 0 of the day before", 11, 0, first, true, 10, 0, 43200},
      {"First at the period's start", 10, 0, first, false, 10, 0, 43200},
      {"Go To between output times shows the earlier", 11, 0, goTo(11, 45000), true, 11, 12, 43200},
      {"Go To before the first time of the first day", 11, 0, goTo(10, 3600), true, 10, 0, 43200},
      {"Go To after the last time of the last day", 10, 0, goTo(12, 80000), true, 12, 6, 21600},
      {"Go To a day outside the period", 10, 4, goTo(13, 0), false, 10, 4, 57600},
  };
  runCases(h, cases);
}

TEST(ResultsNavigation, ALastDayEndingAtMidnightAndTheYearsEnd) {
  // Day 20 whole, day 21 only 00:00, which is day 20's 24:00: nothing lies beyond it.
  const Case atMidnight[] = {
      {"Next onto a last day of one time", 20, 24, next, false, 20, 24, 86400},
      {"a jump stops at the same instant", 20, 20, jump(10, true), true, 20, 24, 86400},
      {"Last at the last index: the last day's only time is this instant", 20, 24, last, false, 20,
       24, 86400},
  };
  runCases(periodHeader(20, 0, 21, 0), atMidnight);

  // Days 364 from 12:00, 365, 1 and 2 follow each other.
  const Case overTheYear[] = {
      {"Next from the last day of the year", 365, 24, next, true, 1, 1, 3600},
      {"Previous into the old year", 1, 0, previous, true, 365, 23, 82800},
      {"Go To day 1", 364, 0, goTo(1, 7200), true, 1, 2, 7200},
      {"Go To the new year's last day", 364, 3, goTo(2, 86400), true, 2, 24, 86400},
      {"Go To a day between the period's days", 364, 3, goTo(100, 0), false, 364, 3, 54000},
  };
  // Days wrap from 365 to 1: Previous from day 1 index 0 lands at day 365 index 23, since index 24
  // is the same instant. Day 100 lies outside the period, so Go To it fails and the position
  // stays.
  runCases(periodHeader(364, 43200, 2, 86400), overTheYear);
}

// setDay wraps 366 to 1 and 0 to 365, and refuses day 3, outside the period, keeping the day.
// timeIndexOf counts from the period start on day 364, so 50400 gives (50400-43200)/3600 = 2, and
// from midnight on day 1, giving 14.
TEST(ResultsNavigation, SetDayWrapsAndKeepsToThePeriod) {
  Period p(periodHeader(364, 43200, 2, 86400));
  EXPECT_TRUE(p.r.setDay(366));
  EXPECT_EQ(p.r.day(), 1);
  EXPECT_TRUE(p.r.setDay(0));
  EXPECT_EQ(p.r.day(), 365);
  EXPECT_EQ(p.r.lastIndex(), 24);
  EXPECT_FALSE(p.r.setDay(3));
  EXPECT_EQ(p.r.day(), 365);
  EXPECT_EQ(p.r.lastIndexOf(364), 12);
  EXPECT_EQ(p.r.lastIndexOf(100), -1);
  EXPECT_EQ(p.r.timeIndexOf(364, 50400), 2);
  EXPECT_EQ(p.r.timeIndexOf(1, 50400), 14);
}

}  // namespace
}  // namespace mz
