// Transient airflow against closed forms at every output time: a zone with two openings whose
// stack flow follows the outdoor temperature of a weather file (between records the weather
// changes linearly), a scheduled fan switching on and off with the day type going through the
// week, and the faults of a weather file that does not serve the period. Densities at each
// node's own pressure with isothermal air columns, steady and iterated in every step, against
// the mass balance of the same openings solved by bisection.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "engine/Transient.h"
#include "engine/WpcWind.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
using test::Building;
using test::kG;

constexpr double kRel = 1e-6;

double density(double Pb, double T) {
  return Pb / (287.055 * T);
}

// Hourly weather over `days` days from day `first`, the temperature and pressure by a formula
// and kept as written.
struct Weather {
  std::string text;
  std::vector<double> Ta, Pb;  // by hour from the first day's midnight

  Weather(int first, int days) {
    text = "WeatherFile MulzonW 2.0\nhourly test weather\n";
    text += formatFileDay(first) + " " + formatFileDay(first + days - 1) + "\n";
    for (int d = 0; d < days; ++d) text += formatFileDay(first + d) + " 1 0 0 0.0\n";
    char line[160];
    for (int h = 0; h <= 24 * days; ++h) {
      const int d = h == 24 * days ? days - 1 : h / 24;
      const int hour = h - 24 * d;
      const double T = 270.0 + 8.0 * std::sin(2.0 * std::numbers::pi * (h - 9) / 24.0) + 0.5 * d;
      const double P = 101000.0 + 10.0 * h;
      std::snprintf(line, sizeof line, "%s %02d:00:00 %.3f %.1f 0.0 0.0 0 0 0 0 0 0\n",
                    formatFileDay(first + d).c_str(), hour, T, P);
      text += line;
      char value[32];
      std::snprintf(value, sizeof value, "%.3f", T);
      Ta.push_back(std::stod(value));
      Pb.push_back(P);
    }
  }
  static std::string formatFileDay(int dayOfYear) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, day = dayOfYear;
    while (day > kLengths[month]) day -= kLengths[month++];
    return std::to_string(month + 1) + "/" + std::to_string(day);
  }
  // Linear between the hours.
  double at(const std::vector<double>& v, int k, std::int32_t time) const {
    const double hours = 24.0 * k + time / 3600.0;
    const std::size_t i = std::size_t(hours);
    const double u = hours - double(i);
    return i + 1 < v.size() ? v[i] + u * (v[i + 1] - v[i]) : v[i];
  }
};

// A transient run of an in-memory building: its network stepped to every output time.
struct TransientRun {
  test::Diagnostics diagnostics;
  EngineLog log;
  std::optional<RunWeather> weather;
  std::optional<SimLayout> layout;
  std::optional<Network> network;
  std::optional<WpcWind> wind;
  std::optional<TransientAirflow> airflow;

  TransientRun(Project& project, const fs::path& projectFile) {
    weather = RunWeather::of(log, diagnostics.reporter, project, projectFile);
    layout = SimLayout::of(simHeaderOf(project));
    if (!weather || !layout) return;
    const std::optional<Moment> start =
        weather->at(log, layout->header().day0, layout->header().time0);
    if (!start) return;
    network = buildNetwork(log, diagnostics.reporter, project, *start);
    if (!network) return;
    if (project.settings.wpc.wp != 0) {
      wind = WpcWind::of(log, diagnostics.reporter, project, *network, projectFile);
      if (!wind) return;
    }
    airflow.emplace(log, project, *network, *weather, *layout, project.settings.runControl,
                    wind ? &*wind : nullptr);
  }
  // Calls `check(k, time)` at every output time; false when a step failed.
  template <typename Check>
  bool each(Check&& check) {
    if (!airflow) return false;
    for (int k = 0; k < layout->dayCount(); ++k)
      for (int i = 0; i < layout->outputTimes(k); ++i) {
        const std::int32_t time = layout->firstTime(k) + i * layout->header().dt;
        if (airflow->advanceTo(k, time, {}) != TransientAirflow::Step::Solved) return false;
        check(k, time);
      }
    return true;
  }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

void setPeriod(RunControl& rc, int day0, std::int32_t time0, int day1, std::int32_t time1,
               std::int32_t step, std::int32_t list) {
  rc.sim_af = 1;
  rc.date_0 = std::int16_t(day0);
  rc.time_0 = time0;
  rc.date_1 = std::int16_t(day1);
  rc.time_1 = time1;
  rc.t_step = step;
  rc.t_list = list;
  rc.t_scrn = list;
}

// Two openings 9 m apart in a warm zone: the neutral plane and the flows of the steady closed
// form at each output time's outdoor temperature and pressure, half-hours between the records
// included.
TEST(TransientAirflow, StackFlowFollowsTheWeatherFileAtEveryOutputTime) {
  test::TempDir dir;
  const Weather weather(59, 2);  // Feb28 and Mar01
  test::writeFile(dir / "test.wth", weather.text);
  Building b;
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(-1, z, o1, 0.5f);
  b.path(-1, z, o1, 9.5f);
  b.project().settings.files.weather = "test.wth";
  setPeriod(b.runControl(), 59, 3600, 60, 86400, 600, 1800);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
  int checked = 0;
  const bool done = run.each([&](int k, std::int32_t time) {
    const double Ta = weather.at(weather.Ta, k, time), Pb = weather.at(weather.Pb, k, time);
    EXPECT_NEAR(run.airflow->moment().Ta, Ta, 1e-9) << k << " " << time;
    const double ro = density(Pb, Ta), ri = density(Pb, double(293.15f));
    const double D = (ro - ri) * kG;
    const double zn = (double(0.5f) * ro + double(9.5f) * ri) / (ro + ri);
    const double P = run.network->nodes[0].P;
    EXPECT_NEAR(-P / D, zn, kRel * zn) << k << " " << time;
    const double F = C * std::sqrt(ro) * std::sqrt(-P - D * 0.5);
    const auto& paths = run.airflow->solution().paths;
    EXPECT_NEAR(paths[0].flow0, F, kRel * F) << k << " " << time;
    EXPECT_NEAR(paths[1].flow0, -F, kRel * F) << k << " " << time;
    ++checked;
  });
  ASSERT_TRUE(done) << run.said();
  EXPECT_EQ(checked, (86400 - 3600) / 1800 + 1 + 86400 / 1800 + 1);
  // A step every 10 minutes, the 24:00:00 and 00:00:00 between the days counted twice.
  EXPECT_EQ(run.airflow->steps(), (2 * 86400 - 3600) / 600 + 2);
}

// The zone pressure of the two openings when densities follow the pressures and the air columns
// are isothermal: the root of the zone's mass balance by bisection, and the lower flow.
struct DenseStack {
  double P = 0.0, F = 0.0;
  DenseStack(double C, double Pb, double To, double Ti) {
    const double R = 287.055;
    auto flow = [&](double P0, double z) {
      const double outside = Pb * std::expm1(-kG * z / (R * To));
      const double inside = P0 + (Pb + P0) * std::expm1(-kG * z / (R * Ti));
      const double dP = outside - inside;
      const double rho = dP > 0.0 ? Pb / (R * To) : (Pb + P0) / (R * Ti);
      return std::copysign(C * std::sqrt(rho * std::fabs(dP)), dP);
    };
    auto balance = [&](double P0) { return flow(P0, double(0.5f)) + flow(P0, double(9.5f)); };
    double lo = -50.0, hi = 50.0;  // the balance falls as the zone pressure rises
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (balance(mid) > 0.0 ? lo : hi) = mid;
    }
    P = 0.5 * (lo + hi);
    F = flow(P, double(0.5f));
  }
};

void pressureDensities(RunControl& rc) {
  rc.outputFlags[kPressureDensityFlag] = 1;
  rc.outputFlags[kIsothermalFlag] = 1;
}

// The flags change the answer by far more than the tolerance, so the comparison shows them.
TEST(DensityFromPressure, SteadyStackSettlesOnTheBalanceOfTheIsothermalColumns) {
  for (const bool flags : {true, false}) {
    Building b(263.15f);
    const int z = b.zone(295.15f);
    const auto o1 = b.orifice("O1", 0.01f);
    b.path(-1, z, o1, 0.5f);
    b.path(-1, z, o1, 9.5f);
    if (flags) pressureDensities(b.runControl());
    test::Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    AirflowSolver solver(*s.network);
    AirflowSolution solution;
    ASSERT_TRUE(solveWithDensities(s.log, solver, *s.network, AirflowSettings::of(b.runControl()),
                                   20, 0.75, solution))
        << s.said();
    const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
    const DenseStack expected(C, test::kPb, double(263.15f), double(295.15f));
    const double P = s.network->nodes[0].P, F = solution.paths[0].flow0;
    if (flags) {
      EXPECT_NEAR(P, expected.P, kRel * std::fabs(expected.P));
      EXPECT_NEAR(F, expected.F, kRel * expected.F);
      EXPECT_NEAR(solution.paths[1].flow0, -expected.F, kRel * expected.F);
      EXPECT_NEAR(s.network->nodes[0].rho, (test::kPb + P) / (287.055 * double(295.15f)), 1e-9);
    } else {
      EXPECT_GT(std::fabs(F - expected.F), 100 * kRel * expected.F);
    }
  }
}

// Iterated in every step, each output time holds the balance at its own weather; taken from the
// last step's pressures instead, the answer lags by little.
TEST(DensityFromPressure, TransientStepsSettleWhenDensitiesVaryDuringTheStep) {
  test::TempDir dir;
  const Weather weather(59, 2);
  test::writeFile(dir / "test.wth", weather.text);
  for (const int tsdens : {1, 0}) {
    Building b;
    const int z = b.zone(293.15f);
    const auto o1 = b.orifice("O1", 0.01f);
    b.path(-1, z, o1, 0.5f);
    b.path(-1, z, o1, 9.5f);
    b.project().settings.files.weather = "test.wth";
    setPeriod(b.runControl(), 59, 0, 60, 86400, 900, 3600);
    pressureDensities(b.runControl());
    b.runControl().tsdens = std::int16_t(tsdens);
    TransientRun run(b.project(), dir / "test.prj");
    ASSERT_TRUE(run.airflow) << run.said();
    const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
    const double tolerance = tsdens ? kRel : 1e-4;
    const bool done = run.each([&](int k, std::int32_t time) {
      const DenseStack expected(C, weather.at(weather.Pb, k, time), weather.at(weather.Ta, k, time),
                                double(293.15f));
      const double F = run.airflow->solution().paths[0].flow0;
      EXPECT_NEAR(F, expected.F, tolerance * expected.F) << tsdens << " " << k << " " << time;
    });
    ASSERT_TRUE(done) << run.said();
  }
}

// A calculation step that does not divide the output step (the run control's checks refuse it,
// the engine must not trust them): every output time is still solved at its own moment.
TEST(TransientAirflow, OutputTimesBetweenCalculationStepsAreSolvedAtTheirOwnMoment) {
  test::TempDir dir;
  const Weather weather(59, 2);
  test::writeFile(dir / "test.wth", weather.text);
  Building b;
  const int z = b.zone(293.15f);
  b.path(-1, z, b.orifice("O1", 0.01f), 0.5f);
  b.project().settings.files.weather = "test.wth";
  setPeriod(b.runControl(), 59, 0, 59, 86400, 2400, 1800);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  int checked = 0;
  ASSERT_TRUE(run.each([&](int k, std::int32_t time) {
    EXPECT_EQ(run.airflow->moment().time, time);
    EXPECT_NEAR(run.airflow->moment().Ta, weather.at(weather.Ta, k, time), 1e-9) << time;
    ++checked;
  })) << run.said();
  EXPECT_EQ(checked, 49);
}

Ref<WeekSchedule> officeHours(Project& project) {
  DaySchedule on;
  on.name = "office";
  on.times = {0, 8 * 3600, 18 * 3600, 86400};
  on.values = {0.0f, 1.0f, 0.0f, 0.0f};
  DaySchedule off;
  off.name = "off";
  off.times = {0, 86400};
  off.values = {0.0f, 0.0f};
  const auto onRef = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(on));
  const auto offRef = ElementList<DaySchedule>::ref(&project.daySchedules.addElement(off));
  WeekSchedule week;
  week.name = "weekdays";
  for (std::size_t t = 0; t < kDayTypes; ++t) week.days[t] = t >= 1 && t <= 5 ? onRef : offRef;
  return ElementList<WeekSchedule>::ref(&project.weekSchedules.addElement(week));
}

// A fan of 0.1 kg/s on office hours into a zone that leaves through an orifice, three days
// from a Saturday: off through the weekend, on from 08:00 to 18:00 on Monday.
TEST(TransientAirflow, ScheduledFanFollowsTheDayTypesOfTheWeek) {
  test::TempDir dir;
  Building b(283.15f);
  const int z = b.zone(283.15f);
  ConstantFlowData fan;
  fan.flow = 0.1f;
  const auto f = b.element("fan", kFanCmfType, fan);
  const auto o1 = b.orifice("O1", 0.02f);
  b.path(-1, z, f).schedule = officeHours(b.project());
  b.path(z, -1, o1);
  b.runControl().steady.day = 7;  // the first day is a Saturday
  setPeriod(b.runControl(), 10, 0, 12, 86400, 900, 3600);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
  const double rho = density(test::kPb, double(283.15f));
  const bool done = run.each([&](int k, std::int32_t time) {
    const bool on = k == 2 && time >= 8 * 3600 && time < 18 * 3600;
    EXPECT_EQ(run.airflow->moment().dayType, (6 + k) % 7 + 1);
    const double F = on ? double(0.1f) : 0.0;
    const auto& paths = run.airflow->solution().paths;
    EXPECT_NEAR(paths[0].flow0, F, 1e-12) << k << " " << time;
    EXPECT_NEAR(paths[1].flow0, F, kRel * F + 1e-12) << k << " " << time;
    const double dP = (F / C) * (F / C) / rho;  // F = C sqrt(rho dP)
    EXPECT_NEAR(paths[1].dP, dP, kRel * dP + 1e-9) << k << " " << time;
  });
  ASSERT_TRUE(done) << run.said();
}

// Progress over periods that end where they began on the clock: a whole year (Dec31 24:00 is
// the next Jan01 00:00), and one across the year end. Percentages only rise and end at 100.
TEST(TransientAirflow, ProgressRisesToAHundredOverAWholeYear) {
  struct Period {
    int day0;
    std::int32_t time0;
    int day1;
    std::int32_t time1;
  };
  for (const Period& period : {Period{1, 0, 365, 86400}, Period{300, 43200, 299, 43200}}) {
    test::TempDir dir;
    Building b(283.15f);
    const int z = b.zone(293.15f);
    const auto o1 = b.orifice("O1", 0.01f);
    b.path(-1, z, o1, 0.5f);
    b.path(-1, z, o1, 9.5f);
    setPeriod(b.runControl(), period.day0, period.time0, period.day1, period.time1, 86400 / 4,
              86400 / 4);
    TransientRun run(b.project(), dir / "test.prj");
    ASSERT_TRUE(run.airflow) << run.said();
    std::vector<int> percents;
    RunHooks hooks;
    hooks.progress = [&](int percent, std::string_view) { percents.push_back(percent); };
    for (int k = 0; k < run.layout->dayCount(); ++k)
      for (int i = 0; i < run.layout->outputTimes(k); ++i) {
        const std::int32_t time = run.layout->firstTime(k) + i * run.layout->header().dt;
        ASSERT_EQ(run.airflow->advanceTo(k, time, hooks), TransientAirflow::Step::Solved);
      }
    ASSERT_FALSE(percents.empty()) << period.day0;
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << period.day0;
    EXPECT_GE(percents.front(), 0) << period.day0;
    EXPECT_EQ(percents.back(), 100) << period.day0;
  }
}

// A closet whose only door is open in the mornings (a schedule of 1 until noon, then 0) off a
// room with a fan of 0.1 kg/s always on and another on office hours, leaving through an
// orifice: over a weekday the closet's pressure follows the room's (no flow through its door)
// while the door is open, and keeps the last of those pressures once the door is shut, while
// the room's pressure drops at 18:00 and the run goes on through the night.
TEST(TransientAirflow, ZoneWhoseOnlyPathIsShutKeepsItsLastPressure) {
  test::TempDir dir;
  Building b(293.15f);
  const int room = b.zone(293.15f), closet = b.zone(298.15f);
  ConstantFlowData fan;
  fan.flow = 0.1f;
  b.path(-1, room, b.element("fan", kFanCmfType, fan));
  b.path(-1, room, b.element("office fan", kFanCmfType, fan)).schedule = officeHours(b.project());
  const auto o1 = b.orifice("O1", 0.02f);
  b.path(room, -1, o1);
  DaySchedule mornings;
  mornings.name = "mornings";
  mornings.times = {0, 12 * 3600, 86400};
  mornings.values = {1.0f, 0.0f, 0.0f};
  const auto morningsRef =
      ElementList<DaySchedule>::ref(&b.project().daySchedules.addElement(mornings));
  WeekSchedule week;
  week.name = "mornings";
  for (std::size_t t = 0; t < kDayTypes; ++t) week.days[t] = morningsRef;
  constexpr float kDoorHeight = 2.0f;
  b.path(room, closet, b.orifice("door", 0.01f), kDoorHeight).schedule =
      ElementList<WeekSchedule>::ref(&b.project().weekSchedules.addElement(week));
  b.runControl().steady.day = 2;  // a Monday
  setPeriod(b.runControl(), 10, 0, 10, 86400, 900, 3600);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
  const double rho = density(test::kPb, double(293.15f));
  const double rhoCloset = density(test::kPb, double(298.15f));
  double kept = std::nan("");
  const bool done = run.each([&](int, std::int32_t time) {
    const double F = time >= 8 * 3600 && time < 18 * 3600 ? 0.2 : 0.1;
    const double P = (F / C) * (F / C) / rho;  // F = C sqrt(rho dP)
    const auto& nodes = run.network->nodes;
    ASSERT_NEAR(nodes[std::size_t(room - 1)].P, P, kRel * P) << time;
    const double Pcloset = nodes[std::size_t(closet - 1)].P;
    if (time < 12 * 3600) {
      EXPECT_NEAR(Pcloset, P - (rho - rhoCloset) * kG * kDoorHeight, kRel * P) << time;
      kept = Pcloset;
    } else {
      EXPECT_EQ(Pcloset, kept) << time;
      EXPECT_EQ(run.airflow->solution().paths[3].flow0, 0.0) << time;
    }
  });
  ASSERT_TRUE(done) << run.said();
  EXPECT_TRUE(run.log.mentions("zone 2 (Z2) is shut off from every known pressure")) << run.said();
}

// Wind on two facades from a WPC file, the zone at the outdoor temperature: the two equal
// orifices in series carry F = C sqrt(rho (p1 - p2) / 2) and the zone sits halfway between the
// two wind pressures, at every output time, the pressures linear in time between records.
TEST(TransientAirflow, WindPressuresFromAWpcFileDriveTheOpeningsAtTheirLocations) {
  test::TempDir dir;
  test::writeFile(dir / "site.wpc",
                  "WPCfile MulzonW 2.4\ntwo facades\n2 0 1 0 1/1 1/1\n"
                  "1 0.0 5.0 1.5 0\n2 10.0 5.0 1.5 0\n"
                  "1/1 00:00:00 101325 1.2 10.0 -6.0\n"
                  "1/1 12:00:00 101325 1.2 20.0 -2.0\n"
                  "1/1 24:00:00 101325 1.2 4.0 -4.0\n");
  auto wind = [](std::int32_t time) {
    const double h = time / 3600.0;
    return h <= 12.0 ? std::pair{10.0 + 10.0 * h / 12.0, -6.0 + 4.0 * h / 12.0}
                     : std::pair{20.0 - 16.0 * (h - 12.0) / 12.0, -2.0 - 2.0 * (h - 12.0) / 12.0};
  };
  Building b;
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  AirflowPath& in = b.path(-1, z, o1);
  in.X = 0.0f;
  in.Y = 5.0f;
  AirflowPath& out = b.path(z, -1, o1);
  out.X = 10.0f;
  out.Y = 5.0f;
  b.project().settings.files.wpc = "site.wpc";
  b.project().settings.wpc.wp = 1;
  setPeriod(b.runControl(), 1, 0, 1, 86400, 1800, 3600);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
  const double rho = density(test::kPb, double(293.15f));
  const bool done = run.each([&](int, std::int32_t time) {
    const auto [p1, p2] = wind(time);
    const double F = C * std::sqrt(rho * (p1 - p2) / 2.0);
    EXPECT_NEAR(run.network->nodes[0].P, (p1 + p2) / 2.0, kRel * std::fabs(p1)) << time;
    EXPECT_NEAR(run.airflow->solution().paths[0].flow0, F, kRel * F) << time;
    EXPECT_NEAR(run.airflow->solution().paths[1].flow0, F, kRel * F) << time;
  });
  ASSERT_TRUE(done) << run.said();

  // An opening elsewhere than the file's locations.
  b.project().paths.at(2)->Y = 6.0f;
  TransientRun moved(b.project(), dir / "test.prj");
  EXPECT_FALSE(moved.airflow);
  EXPECT_TRUE(moved.log.mentions("path 2 at (10, 6, 1.5) is not a location of the WPC file",
                                 Severity::Error))
      << moved.said();
}

// A zone of 1000 m3 warming by a trapezoidal schedule from 293.15 K at midnight to 303.15 K at
// 10:00, its one opening to the outdoors: with dM/dt included, the opening carries out exactly
// the air the zone's mass gives up over each step, V (rho(T before) - rho(T now)) / dt; without
// it, nothing. After 10:00 the zone holds its temperature and nothing flows either way.
TEST(TransientAirflow, AWarmingZoneGivesUpItsAirWhenTheMassChangeIsIncluded) {
  for (const bool included : {true, false}) {
    test::TempDir dir;
    Building b;
    Zone& zone = *b.project().zones.at(b.zone(293.15f));
    zone.Vol = 1000.0f;
    DaySchedule ramp;
    ramp.name = "ramp";
    ramp.shap = 1;
    ramp.times = {0, 36000, 86400};
    ramp.values = {293.15f, 303.15f, 303.15f};
    const auto rampRef = ElementList<DaySchedule>::ref(&b.project().daySchedules.addElement(ramp));
    WeekSchedule week;
    week.name = "warming";
    week.days.fill(rampRef);
    zone.schedule = ElementList<WeekSchedule>::ref(&b.project().weekSchedules.addElement(week));
    b.path(1, -1, b.orifice("O1", 0.01f), 0.0f);
    b.runControl().outputFlags[kMassChangeFlag] = included ? 1 : 0;
    setPeriod(b.runControl(), 1, 0, 1, 86400, 600, 3600);
    TransientRun run(b.project(), dir / "test.prj");
    ASSERT_TRUE(run.airflow) << run.said();
    auto T = [](double t) {  // the schedule's stored values, which are floats
      const double from = double(293.15f), to = double(303.15f);
      return t >= 36000 ? to : from + (to - from) * t / 36000.0;
    };
    const bool done = run.each([&](int, std::int32_t time) {
      const double F =
          time == 0 || !included
              ? 0.0
              : 1000.0 * (density(test::kPb, T(time - 600)) - density(test::kPb, T(time))) / 600.0;
      EXPECT_NEAR(run.airflow->solution().paths[0].flow0, F, kRel * std::fabs(F) + 1e-12)
          << included << " " << time;
    });
    ASSERT_TRUE(done) << run.said();
  }
}

// A simple air handling system whose supply point runs on office hours (0.3 kg/s) and whose
// return point always draws 0.2 kg/s from a room with one leak: the system balances itself at
// every step, so the outdoor air, recirculation and exhaust follow the supply's schedule and the
// room's leak carries the surplus of supply over return either way.
TEST(TransientAirflow, AirHandlingSystemRebalancesAsItsSupplyFollowsItsSchedule) {
  test::TempDir dir;
  Building b;
  const int room = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(room, -1, o1);
  test::Diagnostics d;
  b.project().settings.defaults.T = 293.15f;
  SimpleAhs& ahs = b.project().createAhs(d.reporter, "ahs");
  b.project().paths.find(ahs.recirculationPath)->Fahs = 0.05f;
  const int supplyZone = b.project().zones.numberOf(ahs.supplyZone);
  const int returnZone = b.project().zones.numberOf(ahs.returnZone);
  const auto hours = officeHours(b.project());
  for (auto [from, to, flow] :
       {std::tuple{supplyZone, room, 0.3f}, std::tuple{room, returnZone, 0.2f}}) {
    AirflowPath& p = b.path(from, to, Ref<AirflowElement>{});
    p.flags = PathFlag::AhsPoint;
    p.ahs = ElementList<SimpleAhs>::ref(&ahs);
    p.Fahs = flow;
    if (from == supplyZone) p.schedule = hours;
  }
  b.runControl().steady.day = 2;  // a Monday
  setPeriod(b.runControl(), 10, 0, 10, 86400, 1800, 3600);
  TransientRun run(b.project(), dir / "test.prj");
  ASSERT_TRUE(run.airflow) << run.said();
  auto flowOf = [&](Ref<AirflowPath> ref) {
    return run.airflow->solution().paths[std::size_t(b.project().paths.numberOf(ref) - 1)].flow0;
  };
  const bool done = run.each([&](int, std::int32_t time) {
    const bool on = time >= 8 * 3600 && time < 18 * 3600;
    const double supply = on ? double(0.3f) : 0.0, ret = double(0.2f);
    const double outdoor = std::min(supply, std::max(double(0.05f), supply - ret));
    EXPECT_NEAR(flowOf(ahs.outdoorAirPath), outdoor, 1e-7) << time;
    EXPECT_NEAR(flowOf(ahs.recirculationPath), supply - outdoor, 1e-7) << time;
    EXPECT_NEAR(flowOf(ahs.exhaustPath), ret - (supply - outdoor), 1e-7) << time;
    EXPECT_NEAR(run.airflow->solution().paths[0].flow0, supply - ret, 1e-7) << time;
  });
  ASSERT_TRUE(done) << run.said();
}

// A weather file that misses a day of the period, gives a day type out of range or cannot be
// read: the run names the file and the moment and goes no further.
TEST(TransientAirflow, WeatherFaultsNameTheFileAndTheMoment) {
  struct Case {
    int day0, day1;
    const char* replace;
    const char* with;
    const char* message;
  };
  const Case cases[] = {
      {59, 61, nullptr, nullptr, "holds no weather for Mar02 00:00:00"},
      {59, 60, "3/1 1 0 0 0.0", "3/1 13 0 0 0.0", "gives Mar01 the day type 13"},
      {59, 60, "WeatherFile", "WeatherFiles", "could not be read"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string text = Weather(59, 2).text;
    if (c.replace) text.replace(text.find(c.replace), std::string(c.replace).size(), c.with);
    test::writeFile(dir / "test.wth", text);
    Building b;
    const int z = b.zone(293.15f);
    b.path(-1, z, b.orifice("O1", 0.01f));
    b.project().settings.files.weather = (dir / "test.wth").string();
    setPeriod(b.runControl(), c.day0, 0, c.day1, 86400, 3600, 3600);
    TransientRun run(b.project(), dir / "test.prj");
    if (run.airflow) {
      EXPECT_FALSE(run.each([](int, std::int32_t) {})) << c.message;
    }
    EXPECT_TRUE(run.log.mentions(c.message, Severity::Error)) << c.message << "\n" << run.said();
  }
}

}  // namespace
}  // namespace mz
