// The chart model: tick steps, tick labels, axis ranges worked out from data and from fixed
// ends, log axes, step series, second y axes, stacked plots, the legend and print scaling.

#include "chart/Chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mz::chart {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Non-finite values, used to check that steps, ranges and day marks skip them or fall back.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The tick labels of a laid-out axis, in tick order.
std::vector<std::string> labels(const AxisLayout& axis) {
  std::vector<std::string> out;
  for (const Tick& t : axis.ticks) out.push_back(t.label);
  return out;
}

// The tick values of a laid-out axis, in tick order.
std::vector<double> values(const AxisLayout& axis) {
  std::vector<double> out;
  for (const Tick& t : axis.ticks) out.push_back(t.value);
  return out;
}

// A series on the left y axis unless another axis is given.
Series line(std::vector<double> x, std::vector<double> y, YAxis axis = YAxis::Left) {
  Series s;
  s.x = std::move(x);
  s.y = std::move(y);
  s.axis = axis;
  return s;
}

TEST(NiceStep, OneTwoOrFiveTimesAPowerOfTenWithinTheIntervalCount) {
  struct Case {
    double span;
    int maxIntervals;
    double step;
  } const cases[] = {
      {100, 8, 20},    {1, 8, 0.2},  {86400, 8, 20000}, {0.0037, 5, 0.001}, {7, 10, 1},
      {1000, 10, 100}, {12, 5, 5},   {3e-7, 3, 1e-7},   {9.5, 1, 10},       {0, 8, 1},
      {-5, 8, 1},      {kNaN, 8, 1}, {kInf, 8, 1},      {5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.span) + " in " + std::to_string(c.maxIntervals));
    EXPECT_DOUBLE_EQ(niceStep(c.span, c.maxIntervals), c.step);
  }
}

// Steps are whole time units in seconds, here for at most 12 intervals. 86400 / 12 = 7200 is
// exactly two hours. 172800 / 12 = 14400 goes up to 21600, six hours, and 40 / 12 goes up to 5.
// 864000 / 12 = 72000 gives a day, and 8640000 / 12 gives ten days. A zero span gives an hour.
TEST(TimeStep, WholeMinutesAndHoursWithinTheIntervalCount) {
  struct Case {
    double span;
    double step;
  } const cases[] = {
      {86400, 7200}, {3600, 300},     {600, 60},         {172800, 21600}, {43200, 3600},
      {40, 5},       {864000, 86400}, {8640000, 864000}, {0, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    EXPECT_DOUBLE_EQ(timeStep(c.span, 12), c.step);
  }
}

// Ticks are the multiples of step between the ends, ends included when they fall on a multiple, so
// 0 to 86400 by 7200 gives 13. The middle tick of -0.3..0.3 is a true positive zero, not a
// rounding remainder or -0. A zero step, a step far finer than the range, or a reversed range
// gives no ticks.
TEST(StepTicks, MultiplesOfTheStepInsideTheRangeWithAnExactZero) {
  EXPECT_THAT(stepTicks({-1, 1}, 0.5), ElementsAre(-1, -0.5, 0, 0.5, 1));
  const std::vector<double> inner = stepTicks({0.1, 0.7}, 0.2);
  ASSERT_EQ(inner.size(), 3u);
  EXPECT_DOUBLE_EQ(inner[0], 0.2);
  EXPECT_DOUBLE_EQ(inner[2], 0.6);
  const std::vector<double> aroundZero = stepTicks({-0.3, 0.3}, 0.1);
  ASSERT_EQ(aroundZero.size(), 7u);
  EXPECT_EQ(aroundZero[3], 0.0);
  EXPECT_FALSE(std::signbit(aroundZero[3]));
  EXPECT_THAT(stepTicks({0, 86400}, 7200), ::testing::SizeIs(13));
  EXPECT_THAT(stepTicks({0, 1}, 0), ::testing::IsEmpty());
  EXPECT_THAT(stepTicks({0, 1}, 1e-12), ::testing::IsEmpty());
  EXPECT_THAT(stepTicks({1, 0}, 0.1), ::testing::IsEmpty());
}

// Major ticks are the powers of ten inside the range, so 2..9 has none and a range starting at 0
// has none. Minor ticks are 2 to 9 times each power of ten, leaving the powers themselves out.
// They stop at the top of the range, so 2..30 ends at 30.
TEST(DecadeTicks, PowersOfTenAndTheirMultiplesBetween) {
  EXPECT_THAT(decadeTicks({0.01, 1000}), ElementsAre(0.01, 0.1, 1, 10, 100, 1000));
  EXPECT_THAT(decadeTicks({2, 50}), ElementsAre(10));
  EXPECT_THAT(decadeTicks({2, 9}), ::testing::IsEmpty());
  EXPECT_THAT(decadeTicks({0, 10}), ::testing::IsEmpty());
  EXPECT_THAT(decadeMinorTicks({1, 100}),
              ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90));
  EXPECT_THAT(decadeMinorTicks({2, 30}), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 20, 30));
}

// Decimals follow the step, not the value: step 0.5 prints 2 as 2.0, and step 0.25 prints -0.5 as
// -0.50. A tiny negative such as -1e-10 prints as 0, not -0. 1e7, 1.2e7 and 1e-5 print with
// exponents, while 123456 and 0.001 stay plain.
TEST(NumberLabel, DecimalsFollowTheStepAndExtremesUseExponents) {
  struct Case {
    double v, step;
    const char* text;
  } const cases[] = {
      {0.25, 0.05, "0.25"},    {1000, 200, "1000"},  {1.5, 0.5, "1.5"},     {2, 0.5, "2.0"},
      {0.3, 0.1, "0.3"},       {-40, 20, "-40"},     {-1e-10, 0.1, "0"},    {0, 1, "0"},
      {1.2e7, 2e6, "1.2e+07"}, {1e7, 5e6, "1e+07"},  {1e-5, 1e-5, "1e-05"}, {0.001, 0.001, "0.001"},
      {123456, 1, "123456"},   {0.35, 0.05, "0.35"}, {-0.5, 0.25, "-0.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + " step " + std::to_string(c.step));
    EXPECT_EQ(numberLabel(c.v, c.step), c.text);
  }
}

// Seconds are taken within a day and shown as hours and minutes rounded to the nearest minute, so
// 59.6 gives 00:01 and 90000 gives 01:00. -3600 wraps back to 23:00. A positive whole number of
// days shows as 24:00, while 0 stays 00:00.
TEST(TimeOfDayLabel, HoursAndMinutesWithWholeDaysAtTwentyFour) {
  struct Case {
    double seconds;
    const char* text;
  } const cases[] = {
      {0, "00:00"},     {7200, "02:00"},   {86400, "24:00"}, {90000, "01:00"}, {45900, "12:45"},
      {-3600, "23:00"}, {172800, "24:00"}, {59.6, "00:01"},  {86399, "23:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(timeOfDayLabel(c.seconds), c.text);
  }
}

// The unit is added in square brackets only once one is set.
TEST(AxisTitle, UnitInBrackets) {
  AxisSpec wanted;
  wanted.title = "Flow Rate";
  EXPECT_EQ(axisTitle(wanted), "Flow Rate");
  wanted.unit = "m3/h";
  EXPECT_EQ(axisTitle(wanted), "Flow Rate [m3/h]");
}

// The range covers every value of every series given. NaN and infinities are skipped, and on a log
// scale so are zero and negatives. No usable value, or no series, gives no range.
TEST(DataRange, FiniteValuesAndPositiveOnesOnLogAxes) {
  const std::vector<double> a = {3, kNaN, -2, 7}, b = {kInf, 0, 0.5}, empty;
  EXPECT_EQ(dataRange({&a, &b}, Scale::Linear), (Range{-2, 7}));
  EXPECT_EQ(dataRange({&a, &b}, Scale::Log), (Range{0.5, 7}));
  EXPECT_EQ(dataRange({&empty}, Scale::Linear), std::nullopt);
  EXPECT_EQ(dataRange({}, Scale::Linear), std::nullopt);
  const std::vector<double> nonPositive = {0, -1};
  EXPECT_EQ(dataRange({&nonPositive}, Scale::Log), std::nullopt);
}

TEST(LinearAxis, DataRangePaddedAndRoundedOutToTheStep) {
  struct Case {
    Range data;
    Range range;
    double firstTick, lastTick;
    std::size_t tickCount;
  } const cases[] = {
      {{0, 100}, {0, 120}, 0, 120, 7},     // padding stops at zero
      {{10, 90}, {0, 100}, 0, 100, 6},     // 6..94 rounded out to steps of 20
      {{-100, 0}, {-120, 0}, -120, 0, 7},  // nor crosses zero from below
      {{-3, 5}, {-4, 6}, -4, 6, 6},        // across zero padding goes both ways
      {{0.2, 0.8}, {0.1, 0.9}, 0.1, 0.9, 9}, {{1000, 1001}, {999.8, 1001.2}, 999.8, 1001.2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.data.min) + ".." + std::to_string(c.data.max));
    // The default spec pads the data, picks a step and rounds the ends out to whole steps. Padding
    // never pushes an end across zero from the side the data sits on, and the range always covers
    // the data in these cases.
    const AxisLayout axis = layOutAxis(AxisSpec{}, c.data);
    EXPECT_NEAR(axis.range.min, c.range.min, 1e-9);
    EXPECT_NEAR(axis.range.max, c.range.max, 1e-9);
    ASSERT_EQ(axis.ticks.size(), c.tickCount);
    EXPECT_NEAR(axis.ticks.front().value, c.firstTick, 1e-9);
    EXPECT_NEAR(axis.ticks.back().value, c.lastTick, 1e-9);
    EXPECT_LE(axis.range.min, c.data.min);
    EXPECT_GE(axis.range.max, c.data.max);
  }
}

// A zero-width range, even at zero, is widened into a band on both sides with at least two ticks.
// With no data at all, the axis falls back to 0..1.2.
TEST(LinearAxis, SingleValuesGetABandAroundThem) {
  for (double v : {0.0, 5.0, -250.0, 1e-6}) {
    SCOPED_TRACE(v);
    const AxisLayout axis = layOutAxis(AxisSpec{}, Range{v, v});
    EXPECT_LT(axis.range.min, v);
    EXPECT_GT(axis.range.max, v);
    EXPECT_GE(axis.ticks.size(), 2u);
  }
  const AxisLayout none = layOutAxis(AxisSpec{}, std::nullopt);
  EXPECT_EQ(none.range, (Range{0, 1.2}));
}

// Padding data near the largest double must not overflow to infinity: the ends stay finite and
// still cover the data.
TEST(LinearAxis, DataNearTheLimitsOfDoublesKeepsFiniteEnds) {
  for (const Range data : {Range{-1e308, 1e308}, Range{0, 1.7e308}, Range{-1.7e308, -1e307}}) {
    SCOPED_TRACE(data.min);
    const AxisLayout axis = layOutAxis(AxisSpec{}, data);
    EXPECT_TRUE(std::isfinite(axis.range.min));
    EXPECT_TRUE(std::isfinite(axis.range.max));
    EXPECT_LE(axis.range.min, data.min);
    EXPECT_GE(axis.range.max, data.max);
  }
}

// Given min, max and step are used as they stand, so the day axis keeps 0..86400 and ticks every
// two hours, labelled as times. includeZero pulls the lower end to 0 even for data 50..100. With
// only max given, the lower end still comes from the padded data, here rounding to 0. Reversed
// fixed ends are swapped, and equal ones open up to max = min + 1.
TEST(LinearAxis, FixedEndsStepAndZeroAreKept) {
  AxisSpec day;
  day.format = TickFormat::TimeOfDay;
  day.min = 0;
  day.max = 86400;
  day.step = 7200;
  const AxisLayout fixed = layOutAxis(day, Range{3600, 80000});
  EXPECT_EQ(fixed.range, (Range{0, 86400}));
  EXPECT_THAT(labels(fixed),
              ElementsAre("00:00", "02:00", "04:00", "06:00", "08:00", "10:00", "12:00", "14:00",
                          "16:00", "18:00", "20:00", "22:00", "24:00"));

  AxisSpec withZero;
  withZero.includeZero = true;
  EXPECT_EQ(layOutAxis(withZero, Range{50, 100}).range.min, 0);

  AxisSpec upperOnly;
  upperOnly.max = 1;
  const AxisLayout upper = layOutAxis(upperOnly, Range{0.2, 3});
  EXPECT_EQ(upper.range.max, 1);
  EXPECT_DOUBLE_EQ(upper.range.min, 0);

  AxisSpec reversed;
  reversed.min = 10;
  reversed.max = 2;
  EXPECT_EQ(layOutAxis(reversed, Range{0, 1}).range, (Range{2, 10}));
  AxisSpec equal;
  equal.min = 3;
  equal.max = 3;
  EXPECT_EQ(layOutAxis(equal, std::nullopt).range, (Range{3, 4}));
}

// A time-of-day axis takes its data range unpadded. A full day gets 13 ticks two hours apart, from
// timeStep as above, and the hour from 06:00 to 07:00 gets five-minute ticks.
TEST(LinearAxis, TimeOfDayFollowsItsDataUnpadded) {
  AxisSpec wanted;
  wanted.format = TickFormat::TimeOfDay;
  const AxisLayout day = layOutAxis(wanted, Range{0, 86400});
  EXPECT_EQ(day.range, (Range{0, 86400}));
  EXPECT_EQ(day.ticks.size(), 13u);
  EXPECT_EQ(day.ticks[6], (Tick{43200, "12:00"}));

  const AxisLayout hour = layOutAxis(wanted, Range{21600, 25200});
  EXPECT_EQ(hour.range, (Range{21600, 25200}));
  EXPECT_THAT(labels(hour),
              ElementsAre("06:00", "06:05", "06:10", "06:15", "06:20", "06:25", "06:30", "06:35",
                          "06:40", "06:45", "06:50", "06:55", "07:00"));
}

// Given ticks outside the range, 7 here, are dropped. The labels take two decimals from the finest
// gap, 0.25, though 0 stays bare. The lower end follows the first tick at 0 rather than the padded
// data.
TEST(LinearAxis, GivenTicksReplaceTheStepAndWidenTheRange) {
  AxisSpec wanted;
  wanted.ticks = {0, 0.25, 0.5, 1, 7};
  wanted.max = 1;
  const AxisLayout axis = layOutAxis(wanted, Range{0.1, 0.9});
  EXPECT_THAT(values(axis), ElementsAre(0, 0.25, 0.5, 1));
  EXPECT_THAT(labels(axis), ElementsAre("0", "0.25", "0.50", "1.00"));
  EXPECT_DOUBLE_EQ(axis.range.min, 0);
  EXPECT_EQ(axis.range.max, 1);
}

// Spans are cut at midnights, the multiples of 86400, and named by day index: names[0] for the
// first day, then Day N counting from one once the names run out, as for the fourth day. A range
// with no midnight strictly inside it has no spans, nor does a zero-width or infinite range.
TEST(DayMarks, EachDayOfAMultiDayAxisIsMarkedAndNamed) {
  const std::vector<std::string> names = {"Dec31", "Jan01", "Jan02"};
  struct Case {
    const char* what;
    Range range;
    std::vector<DaySpan> days;
  } const cases[] = {
      {"three whole days",
       {0, 259200},
       {{0, 86400, "Dec31"}, {86400, 172800, "Jan01"}, {172800, 259200, "Jan02"}}},
      {"from noon of the first day",
       {43200, 172800},
       {{43200, 86400, "Dec31"}, {86400, 172800, "Jan01"}}},
      {"past the named days",
       {172800, 345600},
       {{172800, 259200, "Jan02"}, {259200, 345600, "Day 4"}}},
      {"one day, its midnights at both ends", {0, 86400}, {}},
      {"within a day", {3600, 7200}, {}},
      {"no width", {86400, 86400}, {}},
      {"not finite", {0, kInf}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(daySpans(c.range, names), c.days);
  }

  // Through the layout: the midnights between the days, beside the axis's own hourly ticks.
  AxisSpec wanted;
  wanted.min = 0;
  wanted.max = 259200;
  wanted.step = 21600;
  wanted.dayNames = names;
  const AxisLayout axis = layOutAxis(wanted, Range{0, 259200});
  // dayStarts lists only the interior midnights, while the six-hour step keeps its own 13 ticks.
  EXPECT_THAT(axis.dayStarts, ElementsAre(86400, 172800));
  ASSERT_EQ(axis.days.size(), 3u);
  EXPECT_EQ(axis.days[1].label, "Jan01");
  EXPECT_EQ(axis.ticks.size(), 13u);
  wanted.dayNames.clear();
  EXPECT_TRUE(layOutAxis(wanted, Range{0, 259200}).days.empty()) << "marks only when asked for";
}

// The ends are rounded out to whole decades, so 0.03..450 becomes 0.01..1000. A single value of 10
// opens upward to 100, and no data gives 1..10. Labels switch to exponents at 1e7, so 1e6 still
// reads 1000000.
TEST(LogAxis, WholeDecadesFromPositiveData) {
  AxisSpec wanted;
  wanted.scale = Scale::Log;
  struct Case {
    std::optional<Range> data;
    Range range;
    std::vector<std::string> labels;
  } const cases[] = {
      {Range{0.03, 450}, {0.01, 1000}, {"0.01", "0.1", "1", "10", "100", "1000"}},
      {Range{2, 5}, {1, 10}, {"1", "10"}},
      {Range{10, 10}, {10, 100}, {"10", "100"}},
      {Range{2e6, 3e8}, {1e6, 1e9}, {"1000000", "1e+07", "1e+08", "1e+09"}},
      {std::nullopt, {1, 10}, {"1", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.min);
    const AxisLayout axis = layOutAxis(wanted, c.data);
    EXPECT_DOUBLE_EQ(axis.range.min, c.range.min);
    EXPECT_DOUBLE_EQ(axis.range.max, c.range.max);
    EXPECT_THAT(labels(axis), ElementsAreArray(c.labels));
  }
}

TEST(LogAxis, FixedEndsMinorTicksAndMapping) {
  AxisSpec wanted;
  wanted.scale = Scale::Log;
  wanted.min = 5;
  const AxisLayout axis = layOutAxis(wanted, Range{7, 70});
  EXPECT_EQ(axis.range, (Range{5, 100}));
  EXPECT_THAT(values(axis), ElementsAre(10, 100));
  EXPECT_THAT(axis.minorTicks, ElementsAre(5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90));

  AxisLayout decades;
  decades.scale = Scale::Log;
  decades.range = {0.01, 1000};
  EXPECT_NEAR(decades.toFraction(1), 0.4, 1e-12);
  EXPECT_NEAR(decades.toFraction(0.01), 0, 1e-12);
  EXPECT_NEAR(decades.toFraction(1000), 1, 1e-12);
  EXPECT_NEAR(decades.toFraction(std::sqrt(10.0)), 0.5, 1e-12);
  EXPECT_TRUE(std::isnan(decades.toFraction(0)));
  EXPECT_TRUE(std::isnan(decades.toFraction(-3)));
  EXPECT_NEAR(decades.fromFraction(0.4), 1, 1e-12);
  EXPECT_NEAR(decades.fromFraction(0.6), 10, 1e-9);
}

// The linear mapping is (v - min) / (max - min): 30 gives 50 / 100 = 0.5, and 130 gives 1.5, so
// values outside the range are not clamped. fromFraction(0.25) gives -20 + 25 = 5.
TEST(LinearAxis, MappingBothWays) {
  AxisLayout axis;
  axis.range = {-20, 80};
  EXPECT_DOUBLE_EQ(axis.toFraction(-20), 0);
  EXPECT_DOUBLE_EQ(axis.toFraction(30), 0.5);
  EXPECT_DOUBLE_EQ(axis.toFraction(130), 1.5);
  EXPECT_DOUBLE_EQ(axis.fromFraction(0.25), 5);
}

// Each value is held flat until the next x, where the line jumps, so three samples give five
// points. When x and y differ in length, only as many pairs as the shorter one are drawn, and no x
// gives no points.
TEST(DrawnPoints, StepsHoldEachValueUntilTheNextTime) {
  Series steps = line({0, 3600, 7200}, {1, 0, 2});
  steps.kind = SeriesKind::Steps;
  EXPECT_THAT(drawnPoints(steps), ElementsAre(Point{0, 1}, Point{3600, 1}, Point{3600, 0},
                                              Point{7200, 0}, Point{7200, 2}));
  const Series uneven = line({1, 2, 3}, {5, 6});
  EXPECT_THAT(drawnPoints(uneven), ElementsAre(Point{1, 5}, Point{2, 6}));
  steps.x.clear();
  EXPECT_THAT(drawnPoints(steps), ::testing::IsEmpty());
}

// All plots share one x axis laid out over every series, here 0..86400 as time of day. Each plot's
// left axis uses only left-axis series, so -2..3 becomes -3..4 without the right-axis 100..400. A
// second axis exists only in a plot with a right-axis series, and its title carries the unit.
TEST(ChartLayout, StackedPlotsShareXAndKeepTheirOwnYAxes) {
  Chart chart;
  chart.x.format = TickFormat::TimeOfDay;
  Plot& flows = chart.addPlot();
  flows.add(line({0, 43200}, {-2, 3}));
  flows.add(line({3600, 86400}, {100, 400}, YAxis::Right));
  flows.y2.title = "Pressure Difference";
  flows.y2.unit = "Pa";
  Plot& conc = chart.addPlot();
  conc.add(line({0, 7200}, {0.1, 0.2}));

  const ChartLayout layout = layOut(chart);
  EXPECT_EQ(layout.x.range, (Range{0, 86400}));
  ASSERT_EQ(layout.plots.size(), 2u);
  EXPECT_EQ(layout.plots[0].y.range, (Range{-3, 4}));  // the right-axis values stay out
  ASSERT_TRUE(layout.plots[0].y2.has_value());
  EXPECT_EQ(layout.plots[0].y2->title, "Pressure Difference [Pa]");
  EXPECT_LE(layout.plots[0].y2->range.min, 100);
  EXPECT_GE(layout.plots[0].y2->range.max, 400);
  EXPECT_FALSE(layout.plots[1].y2.has_value());
  EXPECT_EQ(layout.plots[1].y.range, (Range{0.08, 0.22}));  // 0.095..0.205 in steps of 0.02
}

// On a log x axis the 0 is left out, so 0.5..20 rounds out to the decades 0.1..100.
TEST(ChartLayout, LogXAxisLeavesOutNonPositiveX) {
  Chart chart;
  chart.x.scale = Scale::Log;
  chart.addPlot().add(line({0, 0.5, 20}, {1, 2, 3}));
  EXPECT_EQ(layOut(chart).x.range, (Range{0.1, 100}));
}

// Only labelled series get entries. An unstyled series takes the palette colour of its index among
// all series, so the fourth series, index 3, gets paletteColor(3) though it is the third entry. An
// explicit style is kept. The palette has ten distinct colours and repeats from index 10.
TEST(Legend, LabelledSeriesWithTheirResolvedColours) {
  Plot plot;
  plot.add(line({0}, {0})).label = "p   1: door";
  plot.add(line({0}, {0}));
  Series& styled = plot.add(line({0}, {0}));
  styled.label = "fit";
  styled.style.color = Color{1, 2, 3};
  styled.style.dash = Dash::Dashed;
  plot.add(line({0}, {0})).label = "j   4: Leak";

  const std::vector<LegendEntry> entries = legendEntries(plot);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "p   1: door");
  EXPECT_EQ(entries[0].style.color, paletteColor(0));
  EXPECT_EQ(entries[1].style.color, (Color{1, 2, 3}));
  EXPECT_EQ(entries[1].style.dash, Dash::Dashed);
  EXPECT_EQ(entries[2].style.color, paletteColor(3));
  for (std::size_t i = 0; i < 10; ++i) {
    for (std::size_t j = i + 1; j < 10; ++j) EXPECT_NE(paletteColor(i), paletteColor(j));
  }
  EXPECT_EQ(paletteColor(10), paletteColor(0));
}

// The 400 x 300 chart on a 2000 x 2000 page: ToWidth scales by 5 to 2000 x 1500, ToHeight scales
// by 20/3 to about 2666.7 x 2000, and FitKeepAspect takes the smaller of the two scales. On a 1000
// x 500 page that scale is 500 / 300, so the width is 500 * 4 / 3. A chart of zero width prints as
// 0 x 0 under ToWidth.
TEST(PrintedSize, EachScalingOfA4x3ChartOnA2x2Page) {
  const Size chart{400, 300}, page{2000, 2000};
  struct Case {
    PrintScaling scaling;
    Size size;
  } const cases[] = {
      {PrintScaling::None, {400, 300}},
      {PrintScaling::ToWidth, {2000, 1500}},
      {PrintScaling::ToHeight, {2000 * 4.0 / 3.0, 2000}},
      {PrintScaling::FitKeepAspect, {2000, 1500}},
      {PrintScaling::FitIgnoreAspect, {2000, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scaling));
    const Size s = printedSize(chart, page, c.scaling);
    EXPECT_DOUBLE_EQ(s.width, c.size.width);
    EXPECT_DOUBLE_EQ(s.height, c.size.height);
  }
  const Size wide = printedSize({400, 300}, {1000, 500}, PrintScaling::FitKeepAspect);
  EXPECT_DOUBLE_EQ(wide.width, 500.0 * 4 / 3);
  EXPECT_DOUBLE_EQ(wide.height, 500);
  EXPECT_EQ(printedSize({0, 300}, page, PrintScaling::ToWidth), (Size{0, 0}));
}

}  // namespace
}  // namespace mz::chart
