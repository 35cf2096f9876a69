// The control network driving a building, on a room of 100 m3 at 293.15 K with a CO2 source of
// 9e-5 kg/s, a constant-flow supply fan of 0.2 kg/s design flow from outdoors (6e-4 kg/kg) and a
// crack out: a P controller on the room's CO2 (tests/data/prj/controls-p-fan.prj) and a PI
// controller (controls-pi-fan.prj). The networks and the fan's control are drawn in the links
// layer. Step by step, the sensed concentration, the signal, the fan flow and the concentration
// after the step follow the single-zone balance by backward Euler,
//   C_n = (m C_(n-1) + dt (G + F_n C_amb)) / (m + dt F_n),  m = rho V,
// with the controller acting on the concentration of the step before. The project stores its
// numbers as floats, so the closed forms here take those floats; the worked tables, computed
// with the decimal values, agree to the floats' precision.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/ContaminantRun.h"
#include "engine/Network.h"
#include "engine/Simulation.h"
#include "engine/Transient.h"
#include "engine/controls/ControlLog.h"
#include "engine/controls/ControlRun.h"
#include "engine/controls/SteadyControls.h"
#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

fs::path dataFile(const char* name) {
  return fs::path(MULZON_TEST_DATA_DIR) / "prj" / name;
}

// Relative agreement to 1e-9.
void expectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::abs(expected)) << what;
}

// One step of the plant: what the room holds, what comes in and what the fan can do.
struct Plant {
  double m = 0, G = 0, Camb = 0, design = 0;
  static Plant of(const Project& p) {
    const Zone& room = *p.zones.at(1);
    const double rho = double(p.settings.runControl.steady.Pb) / (287.055 * double(room.T0));
    const SourceElement& source = *p.sourceElements.find(p.sourceSinks.at(1)->element);
    const Species& co2 = *p.species.find(p.contaminants[0]);
    const AirflowElement& fan = *p.airflowElements.find(p.paths.at(1)->element);
    return {rho * double(room.Vol), double(std::get<TwoValueSource>(source.typeData).v1),
            double(co2.CCdef), double(std::get<ConstantFlowData>(fan.typeData).flow)};
  }
  double after(double C, double F, double dt) const {
    return (m * C + dt * (G + F * Camb)) / (m + dt * F);
  }
};

float nodeValue(const Project& p, int node) {
  return std::get<ValueSignal>(p.controls.at(node)->data).value;
}

// What one instant showed: the sensed concentration, the signal to the fan, the fan's flow and
// the room's concentration after the instant's contaminant step.
struct Row {
  double sensed = 0, signal = 0, F = 0, C = 0;
};

// The engine's transient run assembled in-process as the program assembles it, recording a row
// per calculation step.
struct TransientRun {
  test::Diagnostics d;
  EngineLog log;
  std::unique_ptr<Project> project;
  std::optional<SimLayout> layout;
  std::optional<RunWeather> weather;
  std::optional<Network> net;
  std::optional<RunContaminants> contaminants;
  std::optional<controls::ControlRun> controls;
  std::unique_ptr<TransientAirflow> airflow;
  std::vector<Row> rows;

  explicit TransientRun(
      const fs::path& file, const std::function<void(Project&)>& edit = [](Project&) {}) {
    ProjectFileInfo info;
    if (readProject(d.reporter, project, info, file) != 0) return;
    edit(*project);
    const RunControl& rc = project->settings.runControl;
    layout = SimLayout::of(simHeaderOf(*project));
    weather = RunWeather::of(log, d.reporter, *project, file);
    const std::optional<Moment> start = weather->at(log, 1, 0);
    net = buildNetwork(log, d.reporter, *project, *start);
    if (!net) return;
    contaminants = RunContaminants::of(log, d.reporter, *project, *net, file, true);
    controls = controls::ControlRun::of(log, *project, *net, double(rc.t_step));
    if (!contaminants || !controls) return;
    airflow = std::make_unique<TransientAirflow>(log, *project, *net, *weather, *layout, rc);
    airflow->controlledBy(&*controls, &contaminants->balance(),
                          rc.outputFlags[kSettleStartFlag] != 0);
    controls->driveSources(&contaminants->balance());
    airflow->onStep([this](std::int64_t length, std::int64_t elapsed) {
      Row row;
      row.sensed = controls->state().y[0];
      row.signal = controls->applied()[0];
      const PathFlow& fan = airflow->solution().paths[0];
      row.F = fan.flow0 + fan.flow1;
      const bool ok =
          contaminants->step(log, *net, airflow->linkFlows(), airflow->moment(), airflow->day(),
                             std::int32_t(airflow->moment().time), length, elapsed);
      row.C = contaminants->balance().concentration(0, 0);
      rows.push_back(row);
      return ok;
    });
  }
  bool ready() const { return airflow != nullptr; }
  bool runTo(std::int32_t time) {
    return airflow->advanceTo(0, time, {}) == TransientAirflow::Step::Solved;
  }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

// The worked table's rows (n, sensed C, signal, F, C after), to the floats' precision.
void expectTable(const std::vector<Row>& rows, const std::vector<std::pair<int, Row>>& table) {
  for (const auto& [n, r] : table) {
    const Row& got = rows[std::size_t(n)];
    const std::string what = concat({"n = ", std::to_string(n)});
    EXPECT_NEAR(got.sensed, r.sensed, 2e-7 * r.sensed) << what;
    EXPECT_NEAR(got.signal, r.signal, 2e-6 * std::max(r.signal, 0.1)) << what;
    EXPECT_NEAR(got.F, r.F, 2e-6 * std::max(r.F, 0.02)) << what;
    EXPECT_NEAR(got.C, r.C, 2e-7 * r.C) << what;
  }
}

// The P loop, and the same loop with the source/sink driven by the constant 0.1 (node 5): the
// generation is a tenth, and the fan runs at its least from the second step on.
class ProportionalFan : public ::testing::TestWithParam<bool> {};

TEST_P(ProportionalFan, FollowsTheBalanceStepByStep) {
  const bool drivenSource = GetParam();
  TransientRun run(dataFile("controls-p-fan.prj"), [&](Project& p) {
    if (drivenSource) p.sourceSinks.at(1)->control = p.controls.ref(5);
  });
  ASSERT_TRUE(run.ready()) << run.said();
  ASSERT_TRUE(run.runTo(3600)) << run.said();
  ASSERT_EQ(run.rows.size(), 13u);
  Plant plant = Plant::of(*run.project);
  const double setpoint = nodeValue(*run.project, 2), least = nodeValue(*run.project, 5);
  const double Kp = nodeValue(*run.project, 4);
  if (drivenSource) plant.G *= least;
  double C = run.project->zones.at(1)->CC0[0];
  for (std::size_t n = 0; n < run.rows.size(); ++n) {
    const double u = std::max(least, std::clamp(Kp * (C - setpoint), 0.0, 1.0));
    const double F = plant.design * u;
    const double sensed = C;
    if (n > 0) C = plant.after(C, F, 300);
    const std::string what = concat({"n = ", std::to_string(n)});
    expectClose(run.rows[n].sensed, sensed, what);
    expectClose(run.rows[n].signal, u, what);
    expectClose(run.rows[n].F, F, what);
    expectClose(run.rows[n].C, C, what);
  }
  if (drivenSource) return;
  expectTable(run.rows, {{0, {2.0e-3, 0.5, 0.1, 2.0e-3}},
                         {1, {2.0e-3, 0.5, 0.1, 1.900272412e-3}},
                         {2, {1.900272412e-3, 0.400272412, 0.080054482, 1.870999371e-3}},
                         {3, {1.870999371e-3, 0.370999371, 0.074199874, 1.861940699e-3}},
                         {4, {1.861940699e-3, 0.361940699, 0.072388140, 1.859092090e-3}},
                         {8, {1.857816565e-3, 0.357816565, 0.071563313, 1.857787976e-3}}});
  // The loop tends to its fixed point, an offset above the setpoint.
  EXPECT_NEAR(run.rows.back().signal, 0.357774721, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(ControlRun, ProportionalFan, ::testing::Bool());

TEST(ControlRun, ProportionalIntegralFanRemovesTheOffsetWithoutWindUp) {
  TransientRun run(dataFile("controls-pi-fan.prj"));
  ASSERT_TRUE(run.ready()) << run.said();
  ASSERT_TRUE(run.runTo(6000)) << run.said();
  ASSERT_EQ(run.rows.size(), 21u);
  const Plant plant = Plant::of(*run.project);
  const double setpoint = nodeValue(*run.project, 2);
  const auto& pi = std::get<PiControllerData>(run.project->controls.at(4)->data);
  const double Kp = pi.Kp, Ki = pi.Ki;
  double C = run.project->zones.at(1)->CC0[0], I = 0;
  for (std::size_t n = 0; n < run.rows.size(); ++n) {
    const double e = C - setpoint;
    if (n > 0) I = std::clamp(I + Ki * 300 * e, 0.0, 1.0);
    const double u = std::clamp(Kp * e + I, 0.0, 1.0);
    const double F = plant.design * u;
    const double sensed = C;
    if (n > 0) C = plant.after(C, F, 300);
    const std::string what = concat({"n = ", std::to_string(n)});
    expectClose(run.rows[n].sensed, sensed, what);
    EXPECT_NEAR(run.rows[n].signal, u, 1e-9 * std::max(u, 1e-3)) << what;
    EXPECT_NEAR(run.rows[n].F, F, 1e-9 * std::max(F, 1e-3)) << what;
    expectClose(run.rows[n].C, C, what);
  }
  // While the error is negative the fan is off and the room fills by G dt / m a step.
  for (std::size_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(run.rows[n].F, 0.0) << n;
    expectClose(run.rows[n].C - run.rows[n - 1].C, plant.G * 300 / plant.m, std::to_string(n));
  }
  expectTable(run.rows, {{1, {6.0e-4, 0, 0, 8.242343625e-4}},
                         {6, {1.721171812e-3, 0.143761678, 0.028752336, 1.855469089e-3}},
                         {8, {1.907544583e-3, 0.351400114, 0.070280023, 1.903528300e-3}},
                         {15, {1.642743662e-3, 0.504937893, 0.100987579, 1.612278737e-3}},
                         {20, {1.538329604e-3, 0.506142568, 0.101228514, 1.528409653e-3}}});
}

// Runs the engine program's run in-process on a copy of a test project changed by `edit`.
struct ProgramRun {
  test::TempDir dir;
  test::Diagnostics d;
  EngineLog log;
  fs::path file;
  RunOutcome outcome = RunOutcome::Failed;
  template <class Edit>
  ProgramRun(const char* name, Edit edit) {
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, project, info, dataFile(name)), 0);
    edit(*project);
    file = dir / name;
    EXPECT_EQ(writeProject(d.reporter, *project, info, file), 0);
    outcome = runProjectFile(file, log, d.reporter, {});
  }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
  // The fan path's flow in each results block of the first day.
  std::vector<double> fanFlows() {
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, project, info, file), 0);
    Resultsw r(d.reporter);
    std::vector<double> flows;
    if (r.open(fs::path(file).replace_extension(".sim"), file, simHeaderOf(*project)) != 0 ||
        !r.setDay(1))
      return flows;
    for (int i = 0; i <= r.lastIndex(); ++i) {
      SimPathRecord rec;
      EXPECT_TRUE(r.readPath(SimRecordNumbers::at(r.records().pathRecord, 1), i, rec));
      flows.push_back(double(rec.flow0) + rec.flow1);
    }
    return flows;
  }
  // The room's concentration in each results block of the first day.
  std::vector<double> roomConcentrations() {
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, project, info, file), 0);
    Resultsw r(d.reporter);
    std::vector<double> concentrations;
    if (r.open(fs::path(file).replace_extension(".sim"), file, simHeaderOf(*project)) != 0 ||
        !r.setDay(1))
      return concentrations;
    for (int i = 0; i <= r.lastIndex(); ++i) {
      SimConcRecord rec;
      EXPECT_TRUE(r.readConc(r.records().zoneNode[1], i, rec));
      concentrations.push_back(rec.c.empty() ? 0.0 : double(rec.c[0]));
    }
    return concentrations;
  }
};

// The controlled flow is in the results file at every output time, and the controls log holds
// the report nodes' values from the first output time on.
TEST(ControlRun, ProgramWritesTheControlledFlowAndTheControlsLog) {
  ProgramRun run("controls-p-fan.prj", [](Project&) {});
  ASSERT_EQ(run.outcome, RunOutcome::Finished) << run.said();
  TransientRun expected(dataFile("controls-p-fan.prj"));
  ASSERT_TRUE(expected.ready() && expected.runTo(7200));
  const std::vector<double> flows = run.fanFlows();
  ASSERT_EQ(flows.size(), 25u);
  for (std::size_t i = 0; i < flows.size(); ++i)
    EXPECT_NEAR(flows[i], expected.rows[i].F, 1e-7 * expected.rows[i].F) << i;

  const std::string logged = test::readFile(controls::ControlLog::pathOf(run.file));
  std::string head = "MULZONX3 controls log\t1\nproject\t";
  head += run.file.string();
  head +=
      "\nnode\t7\t8\nheader\tZoneMF\tFan\nunits\tppm\tn/a\n"
      "01/01\t00:00:00\t1316.284\t0.5000001\n"
      "01/01\t00:05:00\t1316.284\t0.5000001\n"
      "01/01\t00:10:00\t1250.649\t0.4002724\n";
  EXPECT_EQ(logged.substr(0, head.size()), head);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 5 + 25);
}

// Over a steady airflow with transient contaminants the network sets the fan at the start and
// the airflow holds it: the room follows the balance with the fan's first flow throughout, the
// controller's later signals reach the controls log, and their not being applied is noted once.
TEST(ControlRun, SteadyAirflowHoldsTheStartingSignalForTransientContaminants) {
  ProgramRun run("controls-p-fan.prj", [](Project& p) {
    p.settings.runControl.sim_af = 0;
    p.settings.runControl.sim_mf = 2;
  });
  ASSERT_EQ(run.outcome, RunOutcome::Finished) << run.said();
  EXPECT_TRUE(
      run.log.mentions("steady airflow: control changes of path 1 after the start are not applied"))
      << run.said();

  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(run.d.reporter, project, info, run.file), 0);
  const Plant plant = Plant::of(*project);
  const double setpoint = nodeValue(*project, 2), least = nodeValue(*project, 5);
  const double Kp = nodeValue(*project, 4);
  double C = project->zones.at(1)->CC0[0];
  const double F = plant.design * std::max(least, std::clamp(Kp * (C - setpoint), 0.0, 1.0));
  EXPECT_NEAR(F, 0.1, 1e-7);
  const std::vector<double> flows = run.fanFlows();
  const std::vector<double> concentrations = run.roomConcentrations();
  ASSERT_EQ(flows.size(), 25u);
  ASSERT_EQ(concentrations.size(), 25u);
  for (std::size_t n = 0; n < concentrations.size(); ++n) {
    if (n > 0) C = plant.after(C, F, 300);
    EXPECT_NEAR(flows[n], F, 1e-7 * F) << n;
    EXPECT_NEAR(concentrations[n], C, 1e-6 * C) << n;
  }
  // The first step is the transient run's; from the second on the held fan removes more.
  EXPECT_NEAR(concentrations[1], 1.900272412e-3, 2e-7 * 1.9e-3);
  EXPECT_LT(concentrations[2], 1.870999371e-3);

  const std::string logged = test::readFile(controls::ControlLog::pathOf(run.file));
  EXPECT_NE(logged.find("01/01\t00:10:00\t1250.649\t0.4002724\n"), std::string::npos) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 5 + 25);
}

// The cyclic day over the same held airflow: the room's time constant (about 20 minutes) is short
// against a day, so every output time of the last day shows the steady balance with the fan's
// starting flow, C = C_amb + G / F, and the held fan is noted as in the transient run.
TEST(ControlRun, SteadyAirflowHoldsTheStartingSignalForCyclicContaminants) {
  ProgramRun run("controls-p-fan.prj", [](Project& p) {
    p.settings.runControl.sim_af = 0;
    p.settings.runControl.sim_mf = 3;
  });
  ASSERT_EQ(run.outcome, RunOutcome::Finished) << run.said();
  EXPECT_TRUE(
      run.log.mentions("steady airflow: control changes of path 1 after the start are not applied"))
      << run.said();
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(run.d.reporter, project, info, run.file), 0);
  const Plant plant = Plant::of(*project);
  const double F = 0.1;  // the design flow at the starting signal 0.5 (as above)
  const double settled = plant.Camb + plant.G / F;
  const std::vector<double> concentrations = run.roomConcentrations();
  ASSERT_EQ(concentrations.size(), 25u);
  for (std::size_t n = 0; n < concentrations.size(); ++n)
    EXPECT_NEAR(concentrations[n], settled, 1e-6 * settled) << n;
}

// The steady run iterates the P loop with the building until the fan's signal settles; a plain
// iteration would oscillate (the loop's slope is -3.5 at its fixed point).
TEST(ControlRun, SteadyRunSettlesTheLoopByRelaxation) {
  auto steady = [](Project& p) {
    RunControl& rc = p.settings.runControl;
    rc.sim_af = 0;
    rc.sim_mf = 1;
    p.zones.at(1)->CC0 = {6e-4f};
  };
  ProgramRun run("controls-p-fan.prj", steady);
  ASSERT_EQ(run.outcome, RunOutcome::Finished) << run.said();
  EXPECT_TRUE(run.log.mentions("control signals settled in 11 passes")) << run.said();

  // The same passes in-process, each pass's applied signal and the steady concentration it gives.
  test::Diagnostics d;
  EngineLog log;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, run.file), 0);
  const Moment moment = Moment::steadyOf(project->settings.runControl);
  std::optional<Network> net = buildNetwork(log, d.reporter, *project, moment);
  ASSERT_TRUE(net);
  AirflowSolver solver(*net);
  AirflowSolution solution;
  std::optional<RunContaminants> contaminants =
      RunContaminants::of(log, d.reporter, *project, *net, run.file, false);
  std::optional<controls::ControlRun> controls = controls::ControlRun::of(log, *project, *net, 300);
  ASSERT_TRUE(contaminants && controls);
  std::vector<std::pair<double, double>> passes;  // applied s, C
  ASSERT_TRUE(controls::settleSteady(
      log, *controls, *project, *net, solution, &contaminants->balance(), moment, [&] {
        const bool ok =
            solver.solve(log, AirflowSettings::of(project->settings.runControl), solution) &&
            contaminants->steady(log, *net, solver.linkFlows(), moment);
        passes.emplace_back(controls->applied()[0], contaminants->balance().concentration(0, 0));
        return ok;
      }));

  // The settling rule on the closed-form plant C(s) = C_amb + G / (F_design s).
  const Plant plant = Plant::of(*project);
  const double setpoint = nodeValue(*project, 2), least = nodeValue(*project, 5);
  const double Kp = nodeValue(*project, 4);
  auto concentration = [&](double s) { return plant.Camb + plant.G / (plant.design * s); };
  auto raw = [&](double C) { return std::max(least, std::clamp(Kp * (C - setpoint), 0.0, 1.0)); };
  std::vector<std::pair<double, double>> expected;
  double s = raw(project->zones.at(1)->CC0[0]), omega = 1, last = 0;
  expected.emplace_back(s, concentration(s));
  for (int k = 1; k < 50; ++k) {
    const double r_hat = raw(expected.back().second);
    const double r = std::abs(r_hat - s) / std::max(1.0, std::abs(s));
    if (r <= 1e-6) break;
    if (k >= 2 && r >= last) omega = std::max(omega / 2, 1.0 / 64);
    last = r;
    s += omega * (r_hat - s);
    expected.emplace_back(s, concentration(s));
  }
  ASSERT_EQ(passes.size(), expected.size());
  ASSERT_EQ(passes.size(), 11u);
  for (std::size_t k = 0; k < passes.size(); ++k) {
    expectClose(passes[k].first, expected[k].first, concat({"s, pass ", std::to_string(k)}));
    expectClose(passes[k].second, expected[k].second, concat({"C, pass ", std::to_string(k)}));
  }
  // The worked table: applied signals 0.1, 1, 0.55, 0.325, ..., settled at 0.357774767.
  const std::vector<std::pair<int, double>> table{
      {0, 0.1},         {1, 1.0},         {2, 0.55},        {3, 0.325},
      {4, 0.404807692}, {5, 0.356515508}, {6, 0.357940927}, {10, 0.357774767}};
  for (const auto& [k, applied] : table)
    EXPECT_NEAR(passes[std::size_t(k)].first, applied, 2e-6 * applied) << k;
  EXPECT_NEAR(passes.back().second, 1.857774560e-3, 2e-7 * 1.857774560e-3);

  // The results hold the settled fan flow; the log one row with the settled values.
  const std::vector<double> flows = run.fanFlows();
  ASSERT_FALSE(flows.empty());
  EXPECT_NEAR(flows[0], plant.design * passes.back().first, 1e-7);
  const std::string logged = test::readFile(controls::ControlLog::pathOf(run.file));
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 6);
}

}  // namespace
}  // namespace mz
