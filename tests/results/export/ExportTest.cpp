// The exports on a two-room project with results from the test writer: every byte of the zone
// flow table at one time, its flow balance check with the log lines, the trapezoidal average, a
// path's time series, the concentration table with its 250-step limit and one zone's
// concentrations, and the walk of a period over midnight.

#include <gtest/gtest.h>

#include "model/Project.h"
#include "results/export/Export.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Outside air enters room 1 (path 1), goes on to room 2 (path 2) and leaves through path 3,
// a two-way opening that also lets a little air back in.
struct TwoRooms {
  Project project;
  // Builds two zones of 27 m³ on level L1, three paths sharing one airflow element, and CO2 as the
  // only contaminant. Zones are numbered in the order they are added, so z1 and z2 become zones 1
  // and 2, and zoneRef(-1) gives ambient.
  TwoRooms() {
    project.settings.name = "rooms";
    project.settings.description = "two rooms";
    Level& level = project.addLevel(nullptr);
    level.name = "L1";
    for (const char* name : {"z1", "z2"}) {
      Zone z = project.newZone();
      z.name = name;
      z.level = Levels::ref(&level);
      z.Vol = 27.0f;
      z.flags = ZoneFlag::VariablePressure;
      project.addZone(z);
    }
    const Ref<Zone> ambient = project.zoneRef(-1), z1 = project.zoneRef(1), z2 = project.zoneRef(2);
    AirflowElement crack;
    crack.name = "crack";
    const Ref<AirflowElement> element =
        ElementList<AirflowElement>::ref(&project.airflowElements.addElement(crack));
    // Paths are numbered 1 to 3 in this order. A positive first flow runs from `from` to `to`, and
    // a negative second flow runs back: path 3's flows 0.35 and -0.05 show as z2→ambt .35 and
    // ambt→z2 .05 in the tables.
    for (auto [from, to] : {std::pair{ambient, z1}, std::pair{z1, z2}, std::pair{z2, ambient}}) {
      AirflowPath p = project.newPath({});
      p.from = from;
      p.to = to;
      p.level = Levels::ref(&level);
      p.element = element;
      project.addPath(p);
    }
    Species co2;
    co2.name = "CO2";
    co2.s = 1;
    // The stored mass fraction is multiplied by this factor for display, so room 1's 4e-4 is
    // written as 400 mg/kg.
    co2.displayFactor = 1e6f;
    co2.displayLabels = {"mg/kg", "mg/kg"};
    // With one species in `contaminants`, each node's concentration record holds one value.
    project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(co2)));
    // Path 3's flows are limited to 0.4 kg/s.
    AirflowPath& out = *project.paths.at(3);
    out.flags |= 0x100;
    // At 02:00 path 3 carries 0.35 × 1.2 = 0.42 kg/s out of room 2. That is beyond Xmax, and the
    // airflow report marks it with a star.
    out.Xmax = 0.4f;
    out.Xmin = -0.4f;
  }
};

// Flows grow by a tenth each hour; `leak` unbalances room 2.
test::SimFixtureStep step(std::int32_t t, float leak = 0.0f) {
  // The integer division makes k step once per whole hour: t = 5400 gives 1 + 0.1 × 1 = 1.1, and t
  // = 36000 gives 2.
  const float k = 1.0f + 0.1f * float(t / 3600);
  test::SimFixtureStep s;
  // Each triple holds dP and the two flows. Room 1 takes 0.3k in and sends 0.3k on. Room 2 takes
  // 0.3k plus 0.05k back and sends 0.35k out. `leak` adds only to room 2's outflow, so with leak
  // 0.1 at 00:00 it sends 0.45 against 0.35 in.
  s.paths = {{2.0f, 0.3f * k, 0.0f}, {1.0f, 0.3f * k, 0.0f}, {-3.0f, 0.35f * k + leak, -0.05f * k}};
  // Room 2 is warmer than the 293.15 K its zone starts at.
  s.nodes = {{293.15f, -1.0f, 1.2f}, {300.0f, -2.0f, 1.2f}};
  // Room 1's CO2 rises by 1e-6 each hour (402 mg/kg at 02:00, 423 at 23:00), while room 2 stays at
  // 500.
  s.conc = {{4e-4f + 1e-6f * float(t / 3600)}, {5e-4f}};
  return s;
}

// Writes the two-room results with output every `dt` seconds up to day `day1` and opens them for
// export. The values ignore the day, so each day repeats the first.
struct Exporting {
  TwoRooms rooms;
  test::TempDir dir;
  test::Diagnostics d;
  LogFile log;
  // Built from `d.reporter`, so `d` must stay declared above `reader`: members are constructed in
  // declaration order.
  Resultsw reader{d.reporter};
  explicit Exporting(int dt = 3600, int day1 = 1, float leak = 0.0f) {
    // The log is attached before the reader opens the file, so the balance check's lines land in
    // log.txt.
    log.open(dir / "log.txt");
    d.reporter.setLog(&log);
    SimHeader h = simHeaderOf(rooms.project);
    h.dt = dt;
    h.day1 = day1;
    test::writeFile(dir / "rooms.sim",
                    test::simFixtureFile(h, test::simFixtureTables(2, 0, 3),
                                         [&](int, std::int32_t t) { return step(t, leak); }));
    // A return of 0 means the reader opened the file and accepted it against this header.
    EXPECT_EQ(reader.open(dir / "rooms.sim", {}, h), 0);
  }
  ResultsExport exporter() { return ResultsExport(d.reporter, rooms.project, reader); }
};

// At 01:00, k = 1.1, so paths 1 and 2 carry .33, path 3 carries .385 out and .055 back.
TEST(ResultsExport, ZoneFlowTableAtOneTime) {
  Exporting e;
  ResultsExport x = e.exporter();
  std::string out;
  // 01:30 shows the output time at or before it.
  ASSERT_TRUE(x.zoneFlows(1, 5400, out));
  EXPECT_EQ(out,
            "Project File: rooms\n"
            "time: Jan01 01:00:00\n"
            "flows: [kg/s]\n"
            "level\t \tL1\tL1\t \t \n"
            " \tfrom\\to\tz1\tz2\tambt\tvol\n"
            "L1\tz1\t0\t.33\t0\t27.000\n"
            "L1\tz2\t0\t0\t.385\t27.000\n"
            " \tambt\t.33\t.055\t0\n");
  EXPECT_TRUE(x.balanced());
  EXPECT_TRUE(e.d.messages().empty());
  // After exporting, the reader is back at day 1, index 0, with path 1's 0.3 kg/s of 00:00.
  // Exporting leaves the step that results mode shows where it was.
  EXPECT_EQ(e.reader.day(), 1) << "the shown step stays";
  EXPECT_EQ(e.reader.index(), 0);
  EXPECT_FLOAT_EQ(e.reader.loadedPaths()[0].flow0, 0.3f) << "and its records come back";
  // The fixture's results end with day 1.
  EXPECT_FALSE(x.zoneFlows(2, 0, out)) << "a day outside the results";
}

TEST(ResultsExport, AnUnbalancedZoneFailsTheCheckAndTheTableIsWrittenAnyway) {
  Exporting e(3600, 1, 0.1f);
  ResultsExport x = e.exporter();
  std::string out;
  ASSERT_TRUE(x.zoneFlows(1, 0, out));
  EXPECT_FALSE(x.balanced());
  EXPECT_EQ(e.d.messages(), std::vector<std::string>{kBalanceFailed});
  // Room 2's outflow is 0.35 + 0.1 leak. The table keeps the stored value even though the check
  // failed.
  EXPECT_NE(out.find("L1\tz2\t0\t0\t.45\t27.000\n"), std::string::npos) << out;
  e.log.close();
  const std::string log = test::readFile(e.dir / "log.txt");
  // At 00:00: 0.3 + 0.3 + 0.45 + 0.05 = 1.1.
  EXPECT_NE(log.find("Sum of flows: 1.100000\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Convergence:  0.000011\n"), std::string::npos) << log;
  // Row is room 2's outflow (0.45), col its inflow (0.35), and err their difference.
  EXPECT_NE(log.find("zone 2  row 0.45  col 0.35 err 0.1\n"), std::string::npos) << log;
}

// The results hold flows as 32-bit floats, so a zone's in- and outflows agree only to their
// rounding: a run converged far finer than that is balanced; a real leak is not, however coarse
// or fine the convergence asked.
TEST(ResultsExport, TheBalanceAllowsTheFloatRoundingOfTheStoredFlowsAndNoMore) {
  // Each case pairs a convergence setting and a leak with the balance result that is expected at
  // every time checked.
  const struct {
    float afrcnvg;
    float leak;
    bool balanced;
  } cases[] = {{1e-5f, 0.0f, true},   {1e-9f, 0.0f, true},    {1e-12f, 0.0f, true},
               {1e-9f, 1e-4f, false}, {1e-12f, 1e-5f, false}, {1e-5f, 1e-3f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.afrcnvg << " " << c.leak);
    Exporting e(3600, 1, c.leak);
    // Set after the results are open but before the exporter is made from the project.
    e.rooms.project.settings.runControl.afrcnvg = c.afrcnvg;
    ResultsExport x = e.exporter();
    std::string out;
    // These times run k from 1 to 2, so path 3's outflow grows from 0.35 to 0.7 kg/s. The check
    // must hold at each of these magnitudes.
    for (const std::int32_t t : {0, 3600, 7200, 36000}) {
      ASSERT_TRUE(x.zoneFlows(1, t, out));
      EXPECT_EQ(x.balanced(), c.balanced) << t;
    }
  }
}

// A duct from a terminal in room 1 to one in room 2. Room 1 blows 0.1 kg/s into its terminal,
// of which 0.02 leaks back into room 1 at that junction: the segment carries the other 0.08 to
// room 2. Every zone and the duct balance.
TEST(ResultsExport, ALeakAtATerminalIsPartOfItsSegmentsFlowAndTheTableBalances) {
  TwoRooms rooms;
  Project& p = rooms.project;
  for (int z : {1, 2}) {
    Junction j = p.newJunction(kTerminalIcon);
    j.t = JunctionKind::Terminal;
    j.zone = p.zoneRef(z);
    j.level = p.zones.at(z)->level;
    p.addJunction(j);
  }
  DuctSegment d = p.newDuct(2);
  d.from = p.junctions.ref(1);
  d.to = p.junctions.ref(2);
  p.addDuct(d);
  const SimHeader h = simHeaderOf(p);
  // 3 flow paths, 1 segment, 1 terminal path for each junction, and 1 leak for each junction at
  // the segment's ends.
  ASSERT_EQ(h.NP, 3 + 1 + 2 + 2);
  // Node and path kinds follow the tool's numbering: 0 for zones and flow paths, 1 for the
  // segment, 2 for terminals, 3 for junction leaks. Ambient is the last node, with number 0.
  const test::SimFixtureTables tables{
      .nodeKinds = {0, 0, 2, 2, 0},
      .nodeNumbers = {1, 2, 1, 2, 0},
      .pathKinds = {0, 0, 0, 1, 2, 2, 3, 3},
      .pathNumbers = {1, 2, 3, 1, 1, 2, 1, 2},
  };
  test::TempDir dir;
  test::Diagnostics diag;
  test::writeFile(dir / "rooms.sim", test::simFixtureFile(h, tables, [](int, std::int32_t) {
                    test::SimFixtureStep s;
                    // Paths 1 to 3, the segment, the two terminals, the two leaks.
                    s.paths = {{2.0f, 0.3f, 0.0f},  {1.0f, 0.22f, 0.0f}, {-3.0f, 0.35f, -0.05f},
                               {5.0f, 0.08f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.0f, 0.08f, 0.0f},
                               {0.0f, 0.02f, 0.0f}, {0.0f, 0.0f, 0.0f}};
                    // One record for each node other than ambient: the two zones and the two
                    // junctions.
                    s.conc = {{0.0f}, {0.0f}, {0.0f}, {0.0f}};
                    return s;
                  }));
  Resultsw reader(diag.reporter);
  ASSERT_EQ(reader.open(dir / "rooms.sim", {}, h), 0);
  ResultsExport x(diag.reporter, p, reader);
  std::string out;
  ASSERT_TRUE(x.zoneFlows(1, 0, out));
  EXPECT_EQ(out,
            "Project File: rooms\n"
            "time: Jan01 00:00:00\n"
            "flows: [kg/s]\n"
            "level\t \tL1\tL1\t \t \t \n"
            " \tfrom\\to\tz1\tz2\tduct\tambt\tvol\n"
            "L1\tz1\t0\t.22\t.08\t0\t27.000\n"
            "L1\tz2\t0\t0\t0\t.35\t27.000\n"
            " \tduct\t0\t.08\t0\t0\n"
            " \tambt\t.3\t.05\t0\t0\n");
  // Room 1 takes .3 from ambient and sends .22 + .08. Room 2 takes .22 + .08 + .05 and sends .35.
  // The terminal's -0.1 less its 0.02 leak appears as z1→duct .08.
  EXPECT_TRUE(x.balanced());
  EXPECT_TRUE(diag.messages().empty());
}

TEST(ResultsExport, TheAverageOfTwoTimesIsTheirMean) {
  Exporting e;
  ResultsExport x = e.exporter();
  std::string out;
  // The period runs from day 1 at 0 s to day 1 at 3600 s.
  ASSERT_TRUE(x.averageZoneFlows({1, 0, 1, 3600}, out));
  // Paths 1 and 2 at 0.3 and 0.33: the mean is 0.315; path 3 out at 0.35 and 0.385 (0.3675),
  // back in at 0.05 and 0.055 (0.0525).
  EXPECT_EQ(out,
            "Project File: rooms\n"
            "Average flow From Jan01 00:00:00 to Jan01 01:00:00\n"
            "flows: [kg/s]\n"
            "level\t \tL1\tL1\t \t \n"
            " \tfrom\\to\tz1\tz2\tambt\tvol\n"
            "L1\tz1\t0\t.315\t0\t27.000\n"
            "L1\tz2\t0\t0\t.3675\t27.000\n"
            " \tambt\t.315\t.0525\t0\n");
  EXPECT_TRUE(x.balanced());
  // Three times: (0.3/2 + 0.33 + 0.36/2) / 2.
  out.clear();
  ASSERT_TRUE(x.averageZoneFlows({1, 0, 1, 7200}, out));
  EXPECT_NE(out.find(" \tambt\t.33\t"), std::string::npos) << out;
}

TEST(ResultsExport, APathsTimeSeriesOverMidnight) {
  // Output every 12 hours through day 2. Day 1's midnight shows as 24:00.
  Exporting e(43200, 2);
  ResultsExport x = e.exporter();
  std::string out;
  ASSERT_TRUE(x.pathSeries(3, {1, 43200, 2, 43200}, out));
  // Path 3 at 12:00 has k = 2.2, giving 0.35 × 2.2 = .77 and -0.05 × 2.2 = -.11. At 24:00, k = 3.4
  // gives 1.19 and -.17. Day 2 repeats day 1.
  EXPECT_EQ(out,
            "Project File\trooms\tPath #\t3\n"
            "\ttime\ttime\tdP\tFlow0\tFlow1\n"
            "date\tof day\t[s]\tPa\tkg/s\tkg/s\n"
            "Jan01\t12:00:00\t43200\t-3\t.77\t-.11\n"
            "Jan01\t24:00:00\t86400\t-3\t1.19\t-.17\n"
            "Jan02\t12:00:00\t43200\t-3\t.77\t-.11\n");
  // The project has only three paths.
  EXPECT_FALSE(x.pathSeries(4, {1, 0, 1, 86400}, out)) << "no such path";
  EXPECT_FALSE(x.pathSeries(1, {1, 7200, 1, 3600}, out)) << "an end before the start";
}

TEST(ResultsExport, ConcentrationsOfAllZonesAndOfOne) {
  Exporting e;
  ResultsExport x = e.exporter();
  std::string out;
  ASSERT_TRUE(x.concentrationTable({1, 0, 1, 7200}, out));
  EXPECT_EQ(out,
            "Project File:\trooms\n"
            "level\tzone\tctm\tunits\t0\t3600\t7200\n"
            "L1\tz1\tCO2\t[mg/kg]\t400\t401\t402\n"
            "L1\tz2\tCO2\t[mg/kg]\t500\t500\t500\n");
  out.clear();
  ASSERT_TRUE(x.zoneConcentrations(2, {1, 82800, 1, 86400}, out));
  EXPECT_EQ(out,
            "Project File:\trooms\n"
            "level:\tL1\tzone:\tz2\n"
            "date\ttime\ttime\tCO2\n"
            "\tof day\t[s]\t[mg/kg]\n"
            "Jan01\t23:00:00\t82800\t500\n"
            "Jan01\t24:00:00\t86400\t500\n");
  EXPECT_TRUE(e.d.messages().empty());
}

TEST(ResultsExport, AtMost250TimesAreWritten) {
  // 86400 / 300 = 288 steps each day, plus day 1's record at 0.
  Exporting e(300, 2);  // 289 + 288 output times
  ResultsExport x = e.exporter();
  std::string out;
  ASSERT_TRUE(x.concentrationTable({1, 0, 2, 86400}, out));
  const std::string head = out.substr(0, out.find("\nL1"));
  // One tab in the project line, three between level, zone, ctm and units, and one before each of
  // the 250 times.
  EXPECT_EQ(std::count(head.begin(), head.end(), '\t'), 1 + 3 + 250);
  // Day 1's times run 0, 300, …, so the 250th time is 249 × 300 = 74700.
  EXPECT_TRUE(head.ends_with("\t74700")) << "the 250th time";
  EXPECT_EQ(e.d.messages(), std::vector<std::string>{kOutputLimited});
}

TEST(ResultsExport, APeriodIsWalkedFromItsStartOverMidnight) {
  Exporting e(21600, 2);
  ResultsExport x = e.exporter();
  std::vector<std::pair<int, int>> walked;
  // The walk starts at the output at or before 50000 (index 2, 43200) and stops at the last one at
  // or before 30000 on day 2 (index 1, 21600). Day 2 has no index 0, since its midnight is day 1's
  // 24:00 at index 4.
  for (const ExportStep& s : x.steps({1, 50000, 2, 30000})) walked.push_back({s.day, s.index});
  EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 1}}));
  // The start comes after the end.
  EXPECT_TRUE(x.steps({2, 0, 1, 0}).empty());
  // Day 3 lies beyond the results.
  EXPECT_TRUE(x.steps({1, 0, 3, 0}).empty());
}

// A fixed time for the reports' header stamp, so the whole text can be compared exactly.
std::tm fixedClock() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 3;
  t.tm_hour = 8;
  t.tm_min = 5;
  t.tm_sec = 9;
  t.tm_wday = 4;
  return t;
}

TEST(ResultsExport, ConcentrationReportsAtOneTimeAndOverAPeriod) {
  Exporting e;
  ResultsExport x = e.exporter();
  x.setClock(fixedClock);
  const std::string header =
      "project:  rooms                              Thu Dec  3 08:05:09 2026\n"
      "description:  two rooms\n\n";
  std::string out;
  // 7300 shows the 02:00 output, where room 1 holds 402 mg/kg.
  ASSERT_TRUE(x.concentrationReport(1, 7300, out));
  EXPECT_EQ(out, header +
                     "    simulation date:    Jan01\n"
                     "    simulation time: 02:00:00\n"
                     "ambient temperature:     20.0 °C\n"
                     "barometric pressure: 101325.0 Pa\n"
                     "         wind speed:      0.0 m/s\n"
                     "     wind direction:      0.0 deg\n\n"
                     "level  zone          CO2\n"
                     "                 [mg/kg]\n"
                     "   L1    z1    4.020e+02\n"
                     "   L1    z2    5.000e+02\n");
  out.clear();
  ASSERT_TRUE(x.concentrationReportPeriod({1, 82800, 1, 86400}, out));
  EXPECT_EQ(out, header +
                     " date   time    time         CO2\n"
                     "       of day    [s]     [mg/kg]\n"
                     "\nlevel: L1    zone: z1\n\n"
                     "Jan01 23:00:00 82800   4.230e+02\n"
                     "Jan01 24:00:00 86400   4.240e+02\n"
                     "\nlevel: L1    zone: z2\n\n"
                     "Jan01 23:00:00 82800   5.000e+02\n"
                     "Jan01 24:00:00 86400   5.000e+02\n"
                     "\n\n");
  // Names that fill their columns stay apart.
  e.rooms.project.levels.lowest()->name = "Ground";
  e.rooms.project.zones.at(2)->name = "Office";
  out.clear();
  ASSERT_TRUE(x.concentrationReport(1, 7300, out));
  // Both names fill their six-character columns, yet one space still separates them.
  EXPECT_NE(out.find("\nGround Office    5.000e+02\n"), std::string::npos) << out;
}

TEST(ResultsExport, AirflowReportShowsEachZonesPathsAsSeenFromIt) {
  Exporting e;
  ResultsExport x = e.exporter();
  x.setClock(fixedClock);
  std::string out;
  // Each zone lists its paths with flow into it positive. dP is kept as stored where the zone is
  // the path's `to` and negated where it is the `from`: path 2's 1.0 reads -1.00 for z1, and path
  // 3's -3 reads 3.00 for z2.
  ASSERT_TRUE(x.airflowReport(1, 7200, out));
  // Into the zone is positive; path 3's 0.42 kg/s out of room 2 passes its limit of 0.4. The
  // temperatures are the results', not the zones' initial 293.15 K.
  EXPECT_EQ(out,
            "project:  rooms                              Thu Dec  3 08:05:09 2026\n"
            "description:  two rooms\n\n"
            "    simulation date:    Jan01\n"
            "    simulation time: 02:00:00\n"
            "ambient temperature:     20.0 °C\n"
            "barometric pressure: 101325.0 Pa\n"
            "         wind speed:      0.0 m/s\n"
            "     wind direction:      0.0 deg\n\n"
            "level: L1    elevation: 0.0 m\n\n"
            "zone      P      T      path        from          dP      Flow1      Flow2\n"
            "z1       -1.0  293.1  crack          Ambt        2.00     0.3600 \n"
            "                      crack          z2/L1      -1.00    -0.3600 \n"
            "z2       -2.0  300.0  crack          z1/L1       1.00     0.3600 \n"
            "                      crack          Ambt        3.00    -0.4200*    0.0600 \n"
            "\n"
            "\n Note:\n"
            "        flows in kg/s\n"
            "    pressures in Pa\n"
            " temperatures in K\n"
            " * indicates limit exceeded\n\n\n");
}

}  // namespace
}  // namespace mz
