// Steady airflow of a generated n x n grid of zones: neighbours joined by orifices, the border
// open to ambient, one fan blowing into a corner zone, warm zones on a cold day so the stack
// drives flow in every path. Timed separately: building the network from the project, and the
// solve from the linear start (the pattern analysed once per network, as a run does it) with
// either nonlinear method. Then a year of hourly transient airflow on the 10 x 10 grid: a
// weather file of 8760 hours whose temperature, pressure and wind change every hour, the fan on
// office hours on weekdays; stepped alone, with its results file written, and stepped alone
// with a control network of 100 nodes opening ten of its paths from their zones' temperatures.
// Last, a day of
// contaminants at 5-minute steps on the grid: with the transient airflow (each species released
// by a source in its own zone), and over a steady airflow (the contaminant steps alone).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "engine/AirflowSolver.h"
#include "engine/Contaminants.h"
#include "engine/Network.h"
#include "engine/SimWriter.h"
#include "engine/Transient.h"
#include "engine/controls/ControlRun.h"
#include "foundation/AtomicFile.h"
#include "model/Project.h"
#include "ui/ScriptedUi.h"

namespace {

using namespace mz;

std::unique_ptr<Project> gridBuilding(int n) {
  auto project = std::make_unique<Project>();
  Level& level = project->addLevel(nullptr, 3.0f);
  RunControl& rc = project->settings.runControl;
  rc.steady.Ta = 273.15f;
  rc.steady.Pb = 101325.0f;
  OrificeData o;
  o.A = 0.01f;
  o.C = float(0.6 * std::sqrt(2.0) * o.A);
  o.laminar = float(
      laminarCoefficient(o.C, 0.5, o.A, std::sqrt(1.27324 * o.A), 30.0, FlowForm::DensityRoot));
  AirflowElement orifice;
  orifice.name = "O1";
  orifice.type = 0;
  orifice.typeData = o;
  const auto orificeRef =
      ElementList<AirflowElement>::ref(&project->airflowElements.addElement(orifice));
  AirflowElement fan;
  fan.name = "fan";
  fan.type = kFanCmfType;
  fan.typeData = ConstantFlowData{0.5f, 0};
  const auto fanRef = ElementList<AirflowElement>::ref(&project->airflowElements.addElement(fan));
  for (int i = 0; i < n * n; ++i) {
    Zone z;
    z.flags = ZoneFlag::VariablePressure;
    z.T0 = 293.15f + float(i % 7);
    z.level = Levels::ref(&level);
    project->addZone(z);
  }
  auto zone = [&](int r, int c) { return project->zones.ref(r * n + c + 1); };
  auto path = [&](Ref<Zone> from, Ref<Zone> to, Ref<AirflowElement> e, float relHt) {
    AirflowPath p;
    p.from = from;
    p.to = to;
    p.element = e;
    p.level = Levels::ref(&level);
    p.relHt = relHt;
    p.mult = 1.0f;
    project->addPath(p);
  };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      if (c + 1 < n) path(zone(r, c), zone(r, c + 1), orificeRef, 1.0f);
      if (r + 1 < n) path(zone(r, c), zone(r + 1, c), orificeRef, 2.0f);
      if (r == 0 || c == 0 || r == n - 1 || c == n - 1)
        path(Ref<Zone>::ambient(), zone(r, c), orificeRef, 0.5f + 2.0f * float((r + c) % 2));
    }
  path(Ref<Zone>::ambient(), zone(0, 0), fanRef, 1.5f);
  return project;
}

void BM_GridNetworkBuild(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto project = gridBuilding(n);
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  for (auto _ : state) {
    EngineLog log;
    std::optional<Network> network = buildNetwork(log, reporter, *project);
    benchmark::DoNotOptimize(network);
  }
  state.counters["zones"] = double(n * n);
}

void BM_GridSteadySolve(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto project = gridBuilding(n);
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  EngineLog log;
  std::optional<Network> network = buildNetwork(log, reporter, *project);
  if (!network) {
    state.SkipWithError("the grid has no network");
    return;
  }
  AirflowSolver solver(*network);
  AirflowSettings settings = AirflowSettings::of(project->settings.runControl);
  settings.afcalc = int(state.range(1));
  settings.slae = int(state.range(2));
  AirflowSolution solution;
  int iterations = 0, factorisations = 0;
  for (auto _ : state) {
    for (Node& node : network->nodes)
      if (!node.known()) node.P = 0.0;
    if (!solver.solve(log, settings, solution)) {
      state.SkipWithError("the grid did not solve");
      return;
    }
    iterations = solution.iterations;
    factorisations = solution.factorisations;
  }
  state.counters["zones"] = double(n * n);
  state.counters["iterations"] = iterations;
  state.counters["factorisations"] = factorisations;
  state.counters["converged"] = solution.converged ? 1 : 0;
  // What the solver keeps grows with the factor: its nonzeros, and the Jacobian's.
  state.counters["factor nnz"] = double(solution.factorNonZeros);
  state.counters["jacobian nnz"] = double(solution.jacobianNonZeros);
}

// A year of hourly weather by a formula: the daily and yearly swings of the temperature, a slowly
// changing pressure, and wind turning with the hours.
std::filesystem::path yearOfWeather(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "year.wth";
  std::ofstream out(file);
  out << "WeatherFile MulzonW 2.0\nhourly weather of a year\n1/1 12/31\n";
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<std::string> dates;
  for (int m = 0; m < 12; ++m)
    for (int d = 1; d <= kLengths[m]; ++d)
      dates.push_back(std::to_string(m + 1) + "/" + std::to_string(d));
  for (std::size_t d = 0; d < dates.size(); ++d) out << dates[d] << ' ' << d % 7 + 1 << " 0 0 0\n";
  char line[160];
  for (int h = 0; h <= 8760; ++h) {
    const std::size_t day = h == 8760 ? 364 : std::size_t(h / 24);
    const double pi = std::numbers::pi;
    const double T =
        283.15 - 10.0 * std::cos(2.0 * pi * h / 8760.0) + 5.0 * std::sin(2.0 * pi * (h - 9) / 24.0);
    const double P = 101325.0 + 500.0 * std::sin(2.0 * pi * h / 97.0);
    const double Ws = 4.0 + 3.0 * std::sin(2.0 * pi * h / 31.0);
    std::snprintf(line, sizeof line, "%s %02d:00:00 %.2f %.1f %.2f %d 0 0 0 0 0 0\n",
                  dates[day].c_str(), h - 24 * int(day), T, P, Ws, (h * 7) % 360);
    out << line;
  }
  return file;
}

// Ten groups of ten nodes, each group opening one path from its zone's temperature: the sensor
// and its setpoint, their difference through a lag, a PI controller and a modifier to the path,
// a running average, an integral, a band switch and a report.
void addControls(Project& project) {
  auto add = [&](std::int16_t type, int in1, int in2, auto data) {
    ControlNode node;
    node.type = type;
    node.data = defaultControlData(type);
    data(node.data);
    const int n = project.controls.add(node);
    project.controls.at(n)->input1 = project.controls.ref(in1);
    project.controls.at(n)->input2 = project.controls.ref(in2);
    return n;
  };
  auto none = [](ControlData&) {};
  for (int g = 0; g < 10; ++g) {
    const int zone = 1 + 11 * g;
    const int sensor = add(ControlType::Sensor, 0, 0, [&](ControlData& d) {
      auto& s = std::get<SensorData>(d);
      s.item = project.zones.ref(zone).id;
      s.measure = 1;
      s.timeConstant = 600.0f;
    });
    const int setpoint = add(ControlType::Constant, 0, 0, [&](ControlData& d) {
      std::get<ValueSignal>(d).value = 293.15f + float(g % 7);
    });
    const int error = add(20, sensor, setpoint, none);
    const int lag = add(ControlType::ExponentialDelay, error, 0, [](ControlData& d) {
      std::get<ExponentialDelayData>(d) = {1800, 3600};
    });
    const int pi = add(ControlType::ProportionalIntegral, lag, 0, [](ControlData& d) {
      std::get<PiControllerData>(d) = {0.2f, 1e-5f, 0.0f, 0.0f};
    });
    const int opening = add(ControlType::Modifier, pi, 0, [](ControlData& d) {
      std::get<ModifierData>(d) = {-1.0f, 0.5f};
    });
    add(ControlType::RunningAverage, sensor, 0,
        [](ControlData& d) { std::get<RunningAverageData>(d).span = 86400; });
    add(13, error, setpoint, none);
    add(ControlType::LowerBand, sensor, setpoint,
        [](ControlData& d) { std::get<ValueSignal>(d).value = 1.0f; });
    add(ControlType::Report, opening, 0, none);
    project.paths.at(1 + 17 * g)->control = project.controls.ref(opening);
  }
}

void BM_TransientYear(benchmark::State& state) {
  const bool write = state.range(0) == 1;
  const bool controlled = state.range(0) == 2;
  const auto project = gridBuilding(10);
  if (controlled) addControls(*project);
  std::string name = "bench-engine-";
  name += std::to_string(::getpid());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  project->settings.files.weather = yearOfWeather(folder).string();
  RunControl& rc = project->settings.runControl;
  rc.sim_af = 1;
  rc.date_0 = 1;
  rc.time_0 = 0;
  rc.date_1 = 365;
  rc.time_1 = 86400;
  rc.t_step = rc.t_list = rc.t_scrn = 3600;
  // The fan runs on weekdays from 8 to 18 h.
  DaySchedule on, off;
  on.name = "on";
  on.times = {0, 8 * 3600, 18 * 3600, 86400};
  on.values = {0.0f, 1.0f, 0.0f, 0.0f};
  off.name = "off";
  off.times = {0, 86400};
  off.values = {0.0f, 0.0f};
  const auto onRef = ElementList<DaySchedule>::ref(&project->daySchedules.addElement(on));
  const auto offRef = ElementList<DaySchedule>::ref(&project->daySchedules.addElement(off));
  WeekSchedule week;
  week.name = "weekdays";
  for (std::size_t t = 0; t < kDayTypes; ++t) week.days[t] = t >= 1 && t <= 5 ? onRef : offRef;
  project->paths.at(project->paths.count())->schedule =
      ElementList<WeekSchedule>::ref(&project->weekSchedules.addElement(week));

  ScriptedUi ui;
  ErrorReporter reporter(ui);
  EngineLog log;
  const std::optional<RunWeather> weather =
      RunWeather::of(log, reporter, *project, folder / "grid.prj");
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(*project));
  if (!weather || !layout) {
    state.SkipWithError("no weather or no layout");
    return;
  }
  long steps = 0;
  int iterations = 0;
  for (auto _ : state) {
    std::optional<Network> network = buildNetwork(log, reporter, *project, *weather->at(log, 1, 0));
    if (!network) {
      state.SkipWithError("the grid has no network");
      return;
    }
    TransientAirflow airflow(log, *project, *network, *weather, *layout, rc);
    std::optional<controls::ControlRun> controls;
    if (controlled) {
      controls = controls::ControlRun::of(log, *project, *network, double(rc.t_step));
      if (!controls) {
        state.SkipWithError("the control network did not load");
        return;
      }
      airflow.controlledBy(&*controls, nullptr, true);
    }
    bool solved = true;
    auto blockAt = [&](int day, std::int32_t time) -> std::optional<SimBlock> {
      if (airflow.advanceTo(day - 1, time, {}) != TransientAirflow::Step::Solved) {
        solved = false;
        return std::nullopt;
      }
      SimBlock b;
      for (const PathFlow& p : airflow.solution().paths)
        b.paths.push_back({float(p.dP), float(p.flow0), float(p.flow1)});
      return b;
    };
    if (write) {
      SystemDisk disk;
      writeResults(reporter, disk, folder / "grid.sim", *layout, SimTables{}, blockAt);
    } else {
      for (int k = 0; k < layout->dayCount() && solved; ++k)
        for (int i = 0; i < layout->outputTimes(k) && solved; ++i) blockAt(k + 1, i * 3600);
    }
    if (!solved) {
      state.SkipWithError("a step did not solve");
      return;
    }
    steps = airflow.steps();
    iterations = airflow.largestIterations();
    // The first group's path factor at the year's end shows that the network acted.
    if (controls) state.counters["last signal"] = controls->applied()[0];
  }
  std::filesystem::remove_all(folder);
  state.counters["steps"] = double(steps);
  state.counters["max iterations"] = iterations;
}

// The grid with `species` trace contaminants, variable in every zone of 27 m3, each released at
// 1e-6 kg/s in a zone of its own, over one day from midnight at 5-minute steps.
std::unique_ptr<Project> contaminatedGrid(int n, int species) {
  auto project = gridBuilding(n);
  for (int a = 0; a < species; ++a) {
    Species s;
    s.name = "s" + std::to_string(a);
    s.s = 1;
    s.molwt = 30.0f;
    const auto ref = ElementList<Species>::ref(&project->species.addElement(s));
    SourceElement e;
    e.name = s.name;
    e.species = ref;
    e.type = SourceType::Ccf;
    e.typeData = TwoValueSource{1e-6f, 0.0f};
    SourceSink css;
    css.element = ElementList<SourceElement>::ref(&project->sourceElements.addElement(e));
    css.zone = project->zones.ref(1 + (a * 7919) % (n * n));
    css.mult = 1.0f;
    project->addCss(css);
  }
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  project->setContaminants(reporter);
  for (int z = 1; z <= project->zones.count(); ++z) {
    project->zones.at(z)->Vol = 27.0f;
    project->zones.at(z)->flags |= ZoneFlag::VariableContaminants;
  }
  RunControl& rc = project->settings.runControl;
  rc.date_0 = rc.date_1 = 1;
  rc.time_0 = 0;
  rc.time_1 = 86400;
  rc.t_step = 300;
  rc.t_list = rc.t_scrn = 3600;
  return project;
}

// Transient airflow for a day, with `species` contaminants following it (0: the airflow alone).
void BM_TransientDayWithContaminants(benchmark::State& state) {
  const int n = int(state.range(0)), species = int(state.range(1));
  const auto project = contaminatedGrid(n, species);
  RunControl& rc = project->settings.runControl;
  rc.sim_af = 1;
  rc.sim_mf = species > 0 ? 2 : 0;
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  EngineLog log;
  const std::optional<RunWeather> weather = RunWeather::of(log, reporter, *project, "grid.prj");
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(*project));
  if (!weather || !layout) {
    state.SkipWithError("no weather or no layout");
    return;
  }
  for (auto _ : state) {
    std::optional<Network> network = buildNetwork(log, reporter, *project, *weather->at(log, 1, 0));
    if (!network) {
      state.SkipWithError("the grid has no network");
      return;
    }
    TransientAirflow airflow(log, *project, *network, *weather, *layout, rc);
    std::optional<ContaminantBalance> balance;
    if (species > 0) {
      balance = ContaminantBalance::prepare(log, *project, *network,
                                            TransportNumerics::of(log, rc.trace));
      airflow.onStep([&](std::int64_t length, std::int64_t elapsed) {
        return balance->step(log, *network, airflow.linkFlows(), airflow.moment(), double(length),
                             double(elapsed));
      });
    }
    if (airflow.advanceTo(0, 86400, {}) != TransientAirflow::Step::Solved) {
      state.SkipWithError("a step did not solve");
      return;
    }
    benchmark::DoNotOptimize(balance ? balance->concentration(0, 0) : 0.0);
  }
  state.counters["zones x species"] = double(n * n * std::max(1, species));
}

// A day of contaminant steps over a steady airflow solved once beforehand.
void BM_ContaminantDayOverSteadyAirflow(benchmark::State& state) {
  const int n = int(state.range(0)), species = int(state.range(1));
  const auto project = contaminatedGrid(n, species);
  const RunControl& rc = project->settings.runControl;
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  EngineLog log;
  std::optional<Network> network = buildNetwork(log, reporter, *project);
  if (!network) {
    state.SkipWithError("the grid has no network");
    return;
  }
  AirflowSolver solver(*network);
  AirflowSolution solution;
  if (!solver.solve(log, AirflowSettings::of(rc), solution)) {
    state.SkipWithError("the airflow did not solve");
    return;
  }
  const std::vector<PathFlow> links = solver.linkFlows();
  Moment moment = Moment::steadyOf(rc);
  for (auto _ : state) {
    std::optional<ContaminantBalance> balance =
        ContaminantBalance::prepare(log, *project, *network, TransportNumerics::of(log, rc.trace));
    for (int step = 1; step <= 288; ++step) {
      moment.time = step * 300;
      if (!balance->step(log, *network, links, moment, 300.0, step * 300.0)) {
        state.SkipWithError("a contaminant step failed");
        return;
      }
    }
    benchmark::DoNotOptimize(balance->concentration(0, 0));
  }
  state.counters["zones x species"] = double(n * n * species);
}

}  // namespace

BENCHMARK(BM_GridNetworkBuild)->Arg(10)->Arg(32)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
// Second argument: afcalc, 0 successive under-relaxation, 1 trust region; third: slae, 0 the
// direct solver, 1 conjugate gradients.
BENCHMARK(BM_GridSteadySolve)
    ->ArgsProduct({{10, 32, 100}, {0, 1}, {0, 1}})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Unit(benchmark::kMillisecond);
// Argument: 1 writes the results file.
BENCHMARK(BM_TransientYear)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Arguments: grid side, species (0: the airflow alone).
BENCHMARK(BM_TransientDayWithContaminants)
    ->Args({32, 0})
    ->Args({32, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContaminantDayOverSteadyAirflow)
    ->Args({32, 1})
    ->Args({32, 3})
    ->Args({71, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);
