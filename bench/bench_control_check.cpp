// The building check's control network step on a large generated network: ordering it and
// locating each node it cannot order at its icon.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/LinkConnect.h"
#include "ui/SilentUi.h"

namespace mz {
namespace {

constexpr int kNodes = 10000;
constexpr int kColumns = 200;

// Sensors, modifiers and adders, each fed by nodes drawn shortly before it, listed in random
// order, each with its icon on one level; `loops` nodes at the end feed each other in pairs.
void generate(Project& project, int loops) {
  std::mt19937 random(5);
  std::vector<int> position(kNodes);
  std::iota(position.begin(), position.end(), 1);
  std::shuffle(position.begin(), position.end(), random);
  for (int drawn = 0; drawn < kNodes; ++drawn) {
    ControlNode node;
    const int kind = drawn < 4 || drawn % 8 == 0 ? 0 : drawn % 3 == 0 ? 2 : 1;
    node.type = kind == 0 ? ControlType::Sensor : kind == 1 ? ControlType::Modifier : 19;
    node.inputCount = static_cast<std::int16_t>(kind);
    node.data = defaultControlData(node.type);
    project.controls.put(node, position[static_cast<std::size_t>(drawn)]);
  }
  auto earlier = [&](int drawn) {
    std::uniform_int_distribution<int> back(1, std::min(drawn, 40));
    return project.controls.ref(position[static_cast<std::size_t>(drawn - back(random))]);
  };
  for (int drawn = 4; drawn < kNodes; ++drawn) {
    ControlNode& node = *project.controls.at(position[static_cast<std::size_t>(drawn)]);
    if (node.inputCount > 0) node.input1 = earlier(drawn);
    if (node.inputCount > 1) node.input2 = earlier(drawn);
  }
  for (int drawn = kNodes - loops; drawn + 1 < kNodes; drawn += 2) {
    ControlNode& a = *project.controls.at(position[static_cast<std::size_t>(drawn)]);
    ControlNode& b = *project.controls.at(position[static_cast<std::size_t>(drawn + 1)]);
    a.type = b.type = ControlType::Modifier;
    a.inputCount = b.inputCount = 1;
    a.data = b.data = defaultControlData(ControlType::Modifier);
    a.input1 = project.controls.ref(b.number);
    b.input1 = project.controls.ref(a.number);
  }
  Level& level = project.addLevel(nullptr);
  for (int n = 1; n <= kNodes; ++n)
    level.items.push_back({static_cast<std::int16_t>(1 + (n - 1) / kColumns),
                           static_cast<std::int16_t>(1 + (n - 1) % kColumns), link::kNode, n});
}

void runCheck(benchmark::State& state, int loops) {
  SilentUi ui;
  ErrorReporter reporter(ui);
  Project project;
  generate(project, loops);
  SketchPad pad(reporter);
  ProblemList problems;
  CheckContext context{project, pad, problems};
  for (auto _ : state) {
    problems.clear();
    benchmark::DoNotOptimize(checkControlNetwork(context));
  }
  state.counters["problems"] = static_cast<double>(problems.size());
}

void BM_ControlNetworkCheck(benchmark::State& state) {
  runCheck(state, 0);
}
BENCHMARK(BM_ControlNetworkCheck)->Unit(benchmark::kMillisecond);

// 200 nodes in circular pairs, each listed at its icon.
void BM_ControlNetworkCheckCircular(benchmark::State& state) {
  runCheck(state, 200);
}
BENCHMARK(BM_ControlNetworkCheckCircular)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz
