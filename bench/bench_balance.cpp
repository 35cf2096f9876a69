// The duct balance of a generated supply tree: one constant mass fan and three levels of
// eightfold branching, 512 balance terminals into 512 rooms, 585 leaky segments. Timed: the
// network built from the project, its unbalanced solve and the balance with the verification
// solve, as a run does them after reading the project.

#include <benchmark/benchmark.h>

#include "engine/AirflowSolver.h"
#include "engine/DuctBalance.h"
#include "engine/Network.h"
#include "support/DuctTree.h"
#include "ui/ScriptedUi.h"

namespace {

using namespace mz;

void BM_DuctBalance512(benchmark::State& state) {
  const test::DuctTree tree = test::ductTree(3, 8);
  const RunControl& rc = tree.project->settings.runControl;
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  int status = -1, warnings = 0;
  for (auto _ : state) {
    EngineLog log;
    std::optional<Network> network =
        buildNetwork(log, reporter, *tree.project, Moment::designOf(rc));
    if (!network) {
      state.SkipWithError("the network could not be built");
      return;
    }
    AirflowSolver solver(*network);
    AirflowSolution solution;
    const BalanceSettings settings{AirflowSettings::of(rc), 1, 0.75};
    if (!solver.solve(log, settings.airflow, solution)) {
      state.SkipWithError("the unbalanced solve failed");
      return;
    }
    const std::optional<DuctBalance> balance =
        balanceDucts(log, *tree.project, *network, solver, settings, solution);
    if (!balance) {
      state.SkipWithError("the balance failed");
      return;
    }
    status = int(balance->status);
    warnings = 0;
    for (const EngineMessage& m : log.messages()) warnings += m.severity == Severity::Warning;
  }
  if (status != 0 || warnings != 0) state.SkipWithError("the balance did not end with status 0");
  state.counters["terminals"] = tree.terminals;
  state.counters["segments"] = tree.segments;
  state.counters["status"] = status;
}
BENCHMARK(BM_DuctBalance512)->Unit(benchmark::kMillisecond);

}  // namespace
