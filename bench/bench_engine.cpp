// Steady airflow of a generated n x n grid of zones: neighbours joined by orifices, the border
// open to ambient, one fan blowing into a corner zone, warm zones on a cold day so the stack
// drives flow in every path. Timed separately: building the network from the project, and the
// solve from the linear start (the pattern analysed once per network, as a run does it) with
// either nonlinear method.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/AirflowSolver.h"
#include "engine/Network.h"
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
  AirflowSolution solution;
  int iterations = 0;
  for (auto _ : state) {
    for (Node& node : network->nodes)
      if (!node.known()) node.P = 0.0;
    if (!solver.solve(log, settings, solution)) {
      state.SkipWithError("the grid did not solve");
      return;
    }
    iterations = solution.iterations;
  }
  state.counters["zones"] = double(n * n);
  state.counters["iterations"] = iterations;
  state.counters["converged"] = solution.converged ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_GridNetworkBuild)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
// Second argument: afcalc, 0 successive under-relaxation, 1 trust region.
BENCHMARK(BM_GridSteadySolve)->ArgsProduct({{10, 32, 100}, {0, 1}})->Unit(benchmark::kMillisecond);
