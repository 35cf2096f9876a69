// One pass of a generated control network of 10,000 nodes mixing every node type, as the engine
// evaluates it at each time step (goal: at most 0.5 ms a pass, 50 ns a node).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/controls/ControlNetwork.h"

namespace mz::controls {
namespace {

constexpr int kNodes = 10000;

// Inputs one or two of each type needs (the multiple-input types take three; 35 and 36 are
// the instance and the chooser's value, placed apart).
int inputsOf(std::int16_t code) {
  static constexpr int kTwo[] = {13, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 40, 46};
  if (code <= 4) return 0;
  if (code >= 23 && code <= 26) return 3;
  for (int c : kTwo)
    if (c == code) return 2;
  return 1;
}

ControlNetwork generated(std::vector<double>& outside) {
  std::mt19937 random(11);
  std::vector<NodeDef> nodes(kNodes);
  outside.assign(kNodes, 0.0);
  std::uniform_real_distribution<double> reading(-2.0, 2.0);
  for (int i = 0; i < kNodes; ++i) {
    NodeDef& node = nodes[std::size_t(i)];
    node.number = i + 1;
    std::int16_t code = std::int16_t(i % 50);
    if (code == 36 || i < 5) code = std::int16_t(i % 5);
    if (code == 35 && i > 0) node.mirror = i - 1;
    node.params.code = code;
    node.params.a = 0.5;
    node.params.b = 600;
    node.params.gain = 1.5;
    node.params.samples = 6;
    node.params.coefficients = {1.0, -0.5, 0.25};
    node.params.rising = {{0, 600, 86400}, {0, 1, 1}};
    node.params.falling = {{0, 1200, 86400}, {1, 0, 0}};
    if (code <= 4) outside[std::size_t(i)] = reading(random);
    if (code == 35) continue;
    std::uniform_int_distribution<int> back(1, std::min(i, 50));
    for (int k = 0; k < inputsOf(code) && i > 0; ++k) node.inputs.push_back(i - back(random));
  }
  std::vector<int> order(kNodes);
  for (int i = 0; i < kNodes; ++i) order[std::size_t(i)] = i;
  return ControlNetwork(std::move(nodes), std::move(order));
}

void BM_ControlPass(benchmark::State& state) {
  std::vector<double> outside;
  const ControlNetwork net = generated(outside);
  ControlState s = net.freshState();
  EventTally events;
  events.resize(net.nodes().size());
  std::vector<EventTally::Fresh> fresh;
  net.run(s, outside, {0, 0, true}, events, fresh);
  double t = 0;
  for (auto _ : state) {
    t += 300;
    net.run(s, outside, {300, t, false}, events, fresh);
    benchmark::DoNotOptimize(s.y.data());
  }
  state.counters["nodes"] = kNodes;
  state.counters["ns per node"] =
      benchmark::Counter(double(kNodes) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ControlPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mz::controls
