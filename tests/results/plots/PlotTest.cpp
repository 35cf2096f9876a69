// The airflow plot on a small project with results from the test writer: points and x values
// over one and several days (a first day that starts late, the year's end), the values in the
// chosen units against what the writer wrote, labels and header, time ticks over a table of
// spans, and the refusals and notes: no path records, days reversed, too large a plot, a file
// that cannot be read to its end, a single point and a flat series.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PlotFixture.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphFlow.h"

namespace mz {
namespace {

using test::dPOf;
using test::flow0Of;
using test::flow1Of;
using test::request;
using test::Results;

// Each case writes results for days day0 to day1, with the first day starting at time0 seconds,
// then plots days from to to and expects hourly x values starting at x0. In the 06:00 case, day 10
// gives 06:00 to 24:00, which is 19 points, and day 11 adds 24 more after the shared midnight, 43
// in all.
TEST(AirflowPlot, PointsAndXValuesOverTheDaysPlotted) {
  struct Case {
    const char* what;
    int day0, day1;
    std::int32_t time0;
    // from and to may run past the year's end: 365 to 1 reads Dec31 then Jan01, and x still starts
    // at 0 and runs on into the second day.
    int from, to;
    // Both the number of x values read and the count the plot expected must equal this.
    std::size_t points;
    double x0;
    std::vector<std::string> marked;  // the days the time axis names
  } cases[] = {
      {"one day from midnight to midnight", 1, 1, 0, 1, 1, 25, 0, {}},
      {"two days share their midnight", 1, 2, 0, 1, 2, 49, 0, {"Jan01", "Jan02"}},
      {"a first day from 06:00 over two days",
       10,
       11,
       21600,
       10,
       11,
       19 + 24,
       21600,
       {"Jan10", "Jan11"}},
      {"the second day alone starts at 0 though the first began at 06:00",
       10,
       11,
       21600,
       11,
       11,
       25,
       0,
       {}},
      {"over the year's end", 364, 2, 0, 365, 1, 49, 0, {"Dec31", "Jan01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Results r(c.day0, c.day1, c.time0);
    const auto data = r.plot(request(c.from, c.to));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->x.size(), c.points);
    EXPECT_EQ(data->expected, c.points);
    // Point j sits at x0 + 3600 j, so x runs on across days: in the 06:00 case x[18] is 21600 +
    // 64800 = 86400, day 10's end.
    for (std::size_t j = 0; j < c.points; ++j) ASSERT_EQ(data->x[j], c.x0 + 3600.0 * double(j));
    // The last point is the last day's end, read from that day.
    const float last = flow0Of(1, c.to, kSecondsPerDay) + flow1Of(1, c.to, kSecondsPerDay);
    // The first column is compared with the sum of the two flows at float precision, since the
    // expected value is computed as a float.
    EXPECT_FLOAT_EQ(float(data->columns[0].y.back()), last);
    EXPECT_TRUE(data->note.empty());
    // A plot that reads every point leaves no note and sends no notice.
    EXPECT_TRUE(r.d.messages().empty());
    const chart::ChartLayout L = chart::layOut(plotChart(*data));
    std::vector<std::string> marked;
    // Only the day spans' labels are compared; a plot within one day gets none.
    for (const chart::DaySpan& d : L.x.days) marked.push_back(d.label);
    EXPECT_EQ(marked, c.marked);
    // Spans appear only over two days. The first span starts at the first x value, and the one day
    // boundary sits at 86400 even across the year's end, because x counts seconds from the plot's
    // first day.
    if (!L.x.days.empty()) {
      EXPECT_EQ(L.x.days.front().from, c.x0);
      EXPECT_EQ(L.x.dayStarts, std::vector<double>{double(kSecondsPerDay)});
    }
  }
}

TEST(AirflowPlot, NetAndTwoWayFlowsAndPressuresInTheChosenUnits) {
  Results r(1, 2);
  // kg/h (index 8) and in. H2O (index 1) against the writer's SI values.
  const auto data = r.plot(request(1, 2, [&](FlowPlotRequest& q) {
    // With two-way flows and pressures, each item gives three columns (Flow0, Flow1 and dP), so
    // items 1 and 3 give six, grouped item by item; only the dP columns go on the second axis.
    q.items = {r.item(1), r.item(3)};
    q.flowUnit = 8;
    q.twoWay = q.pressures = true;
    q.pressureUnit = 1;
  }));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->columns.size(), 6u);
  EXPECT_EQ(data->columns[0].label, "p   1: crack (Flow0)");
  EXPECT_EQ(data->columns[1].label, "p   1: crack (Flow1)");
  EXPECT_EQ(data->columns[2].label, "p   1: crack(dP)");
  EXPECT_EQ(data->columns[5].label, "p   3: AHS(dP)");
  EXPECT_TRUE(data->columns[2].secondAxis);
  EXPECT_FALSE(data->columns[0].secondAxis);
  EXPECT_EQ(data->yTitle, "Flow Rate [kg/h]");
  EXPECT_EQ(data->y2Title, "Pressure Difference [in. H20]");
  for (std::size_t j = 0; j < data->x.size(); ++j) {
    // Points 0 to 23 are day 1; from point 24 on, x is taken back by one day, so x[24] = 86400
    // reads day 2 at 0 and x[30] = 108000 reads day 2 at 21600.
    const int day = j <= 23 ? 1 : 2;
    const std::int32_t t = std::int32_t(data->x[j]) - (day == 2 ? kSecondsPerDay : 0);
    SCOPED_TRACE(j);
    for (int k = 0; k < 2; ++k) {
      const int n = k == 0 ? 1 : 3;
      const auto& c = data->columns;
      // Column 3k + f holds item k's value f: flows in kg/s are multiplied by 3600 for kg/h, and
      // pressures in Pa are divided by 248.84 for in. H2O.
      EXPECT_NEAR(c[std::size_t(3 * k)].y[j], 3600.0 * flow0Of(n, day, t), 1e-3);
      EXPECT_NEAR(c[std::size_t(3 * k + 1)].y[j], 3600.0 * flow1Of(n, day, t), 1e-3);
      EXPECT_NEAR(c[std::size_t(3 * k + 2)].y[j], dPOf(n, day, t) / 248.84, 1e-5);
    }
  }
  // Without two-way flows or pressures, the single item gives one net column in the default kg/s;
  // point 5 is 05:00, which is 18000 s.
  const auto net = r.plot(request(1, 1, [&](FlowPlotRequest& q) { q.items = {r.item(2)}; }));
  ASSERT_TRUE(net);
  ASSERT_EQ(net->columns.size(), 1u);
  EXPECT_EQ(net->columns[0].label, "p   2: (Rec)");
  EXPECT_EQ(net->yTitle, "Flow Rate [kg/s]");
  EXPECT_FLOAT_EQ(float(net->columns[0].y[5]), flow0Of(2, 1, 18000) + flow1Of(2, 1, 18000));
}

TEST(AirflowPlot, HeaderAndItemLabels) {
  Results r(1, 3);
  // The header holds the project file, then the dates, then the comment; a single day shows as one
  // date.
  EXPECT_EQ(
      plotHeader(r.b.project, 1, 3, "a comment"),
      (std::vector<std::string>{"MULZON Project: rooms.prj", "Date: Jan01 - Jan03", "a comment"}));
  EXPECT_EQ(plotHeader(r.b.project, 2, 2, "")[1], "Date: Jan02");
  // The number is right-aligned in four places after the kind's letter; the last argument switches
  // junction 4's name from Terminal to Leak.
  EXPECT_EQ(flowItemLabel(r.b.project, FlowItemKind::Duct, 12, false), "d  12: ");
  EXPECT_EQ(flowItemLabel(r.b.project, FlowItemKind::Junction, 4, false), "j   4: Terminal");
  EXPECT_EQ(flowItemLabel(r.b.project, FlowItemKind::Junction, 4, true), "j   4: Leak");
  // Items without a record cannot be plotted.
  EXPECT_FALSE(flowPlotItem(r.b.project, r.reader, FlowItemKind::Path, 4));
  EXPECT_FALSE(flowPlotItem(r.b.project, r.reader, FlowItemKind::Junction, 1));
}

TEST(AirflowPlot, TicksFromThePlottedSpanWithAtLeastTwoLabels) {
  struct Case {
    double from, to;
    double step;
    std::vector<std::string> firstLabels;
  } cases[] = {
      {0, 3600, 600, {"00:00", "00:10", "00:20"}},  // one hour at dt 60
      {0, 86400, 3600, {"00", "01", "02"}},
      // Two days ending at 01:00: the span decides, not the last day's hour; past a day the
      // ticks are two hours apart so that their labels do not run together.
      {0, 90000, 7200, {"00", "02"}},
      {0, 600, 60, {"00:00", "00:01"}},
      {0, 1800, 300, {"00:00", "00:05"}},
      // Spans the finer steps skip would get one hourly tick at most.
      {3600, 3600 + 700, 300, {"01:00", "01:05"}},
      {7200 + 60, 7200 + 60 + 1500, 300, {"02:05", "02:10"}},
      {3600 + 60, 3600 + 60 + 3400, 900, {"01:15", "01:30"}},
      {21600, 86400, 3600, {"06", "07"}},
      // A week gets 12-hour ticks; midnights after the first read 24.
      {0, 7 * 86400.0, 12 * 3600, {"00", "12", "24", "12", "24"}},
      {100, 130, 10, {"00:01:40", "00:01:50", "00:02:00", "00:02:10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    // The step follows the span's width. Labels show hours alone for hourly and longer steps,
    // hours and minutes for steps of minutes, and seconds as well for the 10-second step.
    const TimeTicks t = timeTicks(c.from, c.to);
    EXPECT_EQ(t.step, c.step);
    // Every case gets at least two ticks, one label per tick, and all lie within the span.
    ASSERT_GE(t.at.size(), 2u);
    ASSERT_EQ(t.labels.size(), t.at.size());
    for (std::size_t i = 0; i < c.firstLabels.size(); ++i) EXPECT_EQ(t.labels[i], c.firstLabels[i]);
    EXPECT_GE(t.at.front(), c.from);
    EXPECT_LE(t.at.back(), c.to);
  }
  // A span of no width still gets one tick, at its single value, labelled with its hour.
  const TimeTicks one = timeTicks(7200, 7200);
  EXPECT_EQ(one.at, std::vector<double>{7200});
  EXPECT_EQ(one.labels, std::vector<std::string>{"02"});
}

TEST(AirflowPlot, RefusalsComeUpFrontWithTheirNotices) {
  {
    Results r(1, 1, 0, 3600, kSecondsPerDay, 0);
    EXPECT_FALSE(r.plot(request(1, 1, [](FlowPlotRequest& q) {
      q.items = {{FlowItemKind::Path, 1, 1, "p"}};
    })));
    EXPECT_EQ(r.d.messages(), std::vector<std::string>{kNoPathRecords});
  }
  // One file over days 1 to 3 serves every case; clearing the UI record before each case leaves
  // only that case's notice, and each refusal returns no data.
  Results r(1, 3);
  struct Case {
    FlowPlotRequest q;
    const char* notice;
  } cases[] = {
      {request(3, 2), kDaysReversed},
      {request(1, 4), kDaysOutside},
      {request(1, 1, [](FlowPlotRequest& q) { q.flows = false; }), kNoFlowOrPressure},
      // 73 points of two series are past 100 values.
      {request(1, 3,
               [](FlowPlotRequest& q) {
                 // Pressures add a second series beside the net flow. 73 is 3 × 24 + 1 hourly
                 // points, and the limit of 100 is set low so that this small file reaches it.
                 q.pressures = true;
                 q.mostValues = 100;
               }),
       kNotEnoughMemory},
  };
  for (const Case& c : cases) {
    r.d.ui.clear();
    EXPECT_FALSE(r.plot(c.q)) << c.notice;
    EXPECT_EQ(r.d.messages(), std::vector<std::string>{c.notice});
  }
  r.d.ui.clear();
  // Called directly with the bare request, the gather step returns nothing and reports
  // kNothingChosen.
  EXPECT_FALSE(gatherFlowPlot(r.d.reporter, r.b.project, r.reader, request(1, 1)));
  EXPECT_EQ(r.d.messages(), std::vector<std::string>{kNothingChosen});
}

TEST(AirflowPlot, AFileThatCannotBeReadToItsEndPlotsThePointsReadAndSaysSo) {
  // Day 2's path 1 record of 05:00 carries another number.
  Results r(1, 2, 0, 3600, kSecondsPerDay, 1, [](std::string& bytes) {
    // The header is set to the written file's values so that SimLayout computes the offsets of the
    // bytes the writer produced.
    SimHeader h;
    h.nctm = 0;
    h.NZ = 3;
    h.NC = 3;
    h.NP = 3;
    const SimLayout L = *SimLayout::of(h);
    // The integer just past the time record of block 26 + 5 is set to 9, which stops the reading
    // at day 2's 05:00 point.
    test::patchInt(bytes, std::size_t(L.base() + L.blockSize() * (26 + 5) + L.timeRecordSize()), 9);
  });
  const auto data = r.plot(request(1, 2, [](FlowPlotRequest& q) { q.pressures = true; }));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->x.size(), 24u + 5u) << "day 1's 24 points and day 2's first five";
  EXPECT_EQ(data->expected, 49u);
  for (const auto& c : data->columns) EXPECT_EQ(c.y.size(), data->x.size());
  // Column 1 is the dP series; its last value is day 2's 04:00, the fifth point read from that
  // day.
  EXPECT_FLOAT_EQ(float(data->columns[1].y.back()), dPOf(1, 2, 4 * 3600));
  // The note gives the 24 + 5 = 29 points read against the 49 expected.
  EXPECT_NE(data->note.find("29 of 49"), std::string::npos) << data->note;
  EXPECT_NE(plotCsv(*data).find(data->note), std::string::npos);
  EXPECT_EQ(r.reader.day(), 1) << "the shown step stays";
}

TEST(AirflowPlot, ASinglePointAndAFlatSeriesDrawWithFiniteRanges) {
  // Day 5 starts and ends at 12:00, so the file holds a single point at 43200.
  Results single(5, 5, 43200, 3600, 43200);
  const auto one = single.plot(request(5, 5, [](FlowPlotRequest& q) { q.pressures = true; }));
  ASSERT_TRUE(one);
  ASSERT_EQ(one->x, std::vector<double>{43200});
  // Day 1 ending at 7200 gives three points: 0, 3600 and 7200.
  Results flat(1, 1, 0, 3600, 7200);
  const auto two = flat.plot(request(1, 1));
  ASSERT_TRUE(two);
  PlotData level = *two;
  // Every y is set to 0.25 so that the y values have no spread.
  for (double& y : level.columns[0].y) y = 0.25;
  // The const_cast only adds const, so that both pointers share one type in the list.
  for (const PlotData* p : {&*one, const_cast<const PlotData*>(&level)}) {
    const chart::ChartLayout L = chart::layOut(plotChart(*p));
    for (const chart::AxisLayout* a : {&L.x, &L.plots[0].y}) {
      EXPECT_TRUE(std::isfinite(a->range.min) && std::isfinite(a->range.max));
      // A lone x and a flat y must both still give a range wider than zero.
      EXPECT_LT(a->range.min, a->range.max);
      for (const chart::Tick& t : a->ticks) EXPECT_TRUE(std::isfinite(t.value));
    }
  }
}

TEST(AirflowPlot, ChartAndCsvCarryTheSameData) {
  // Three hourly points, from 0 to 7200, keep the expected CSV short.
  Results r(1, 1, 0, 3600, 7200);
  const auto data = r.plot(request(1, 1, [](FlowPlotRequest& q) {
    q.pressures = true;
    q.comment = "c";
  }));
  ASSERT_TRUE(data);
  const chart::Chart c = plotChart(*data);
  EXPECT_EQ(c.header, data->header);
  EXPECT_EQ(c.legendPlace, chart::LegendPlace::Beside) << "the legend covers none of the lines";
  ASSERT_EQ(c.plots.size(), 1u);
  ASSERT_EQ(c.plots[0].series.size(), 2u);
  // The pressure series takes the right axis and carries the column's values unchanged.
  EXPECT_EQ(c.plots[0].series[1].axis, chart::YAxis::Right);
  EXPECT_EQ(c.plots[0].series[1].y, data->columns[1].y);
  const chart::ChartLayout L = chart::layOut(c);
  EXPECT_EQ(L.x.title, "Time of Day [hour]");
  ASSERT_TRUE(L.plots[0].y2);
  EXPECT_EQ(L.plots[0].y2->title, "Pressure Difference [Pa]");
  EXPECT_EQ(L.x.ticks.front(), (chart::Tick{0, "00:00"}));
  // The CSV quotes each header line, names the columns with their units, and writes x, then the
  // net flow and dP for each point, formatted with %.9g.
  EXPECT_EQ(plotCsv(*data),
            cformat("\"MULZON Project: rooms.prj\"\n\"Date: Jan01\"\n\"c\"\n"
                    "\"x [s]\",\"p   1: crack [kg/s]\",\"p   1: crack(dP) [Pa]\"\n"
                    "0,%.9g,%.9g\n3600,%.9g,%.9g\n7200,%.9g,%.9g\n",
                    double(flow0Of(1, 1, 0) + flow1Of(1, 1, 0)), double(dPOf(1, 1, 0)),
                    double(flow0Of(1, 1, 3600) + flow1Of(1, 1, 3600)), double(dPOf(1, 1, 3600)),
                    double(flow0Of(1, 1, 7200) + flow1Of(1, 1, 7200)), double(dPOf(1, 1, 7200))));
}

}  // namespace
}  // namespace mz
