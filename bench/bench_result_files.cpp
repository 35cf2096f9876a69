// The per-block cost of the result files beside the results file on a generated n x n grid of
// rooms: outdoor air enters every room of the west column, crosses each row eastwards and leaves
// from the east column, while doors between neighbouring rows mix air both ways. Timed: the
// ages of air (one sparse LU solve per block), with and without the factorisation's ordering
// kept, and the building's air change rate.

#include <benchmark/benchmark.h>

#include "engine/AirChange.h"

namespace {

using namespace mz;

struct Grid {
  FlowTopology topology;
  SimBlock block;
};

Grid grid(int n) {
  Grid g;
  g.block.Ta = 273.15f;
  g.block.Pb = 101325.0f;
  for (int i = 0; i < n * n; ++i) {
    g.topology.volume.push_back(45.0);
    g.topology.inBuilding.push_back(true);
    g.topology.addsVolume.push_back(true);
    g.topology.isZone.push_back(true);
    g.topology.zoneNumbers.push_back(i + 1);
    g.block.nodes.push_back({293.15f, 0.0f, 1.2f});
  }
  auto flow = [&](int from, int to, float f0, float f1) {
    g.topology.records.push_back({from, to, true});
    g.block.paths.push_back({0.0f, f0, f1});
  };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const int i = r * n + c;
      if (c == 0) flow(FlowTopology::kAmbient, i, 0.05f, 0.0f);
      flow(i, c + 1 < n ? i + 1 : FlowTopology::kAmbient, 0.05f, 0.0f);
      if (r + 1 < n) flow(i, i + n, 0.01f, -0.01f);
    }
  return g;
}

// Argument 2: 1 keeps the solver from block to block, as a run does, so that only the first
// block's pattern is analysed.
void BM_AgesOfAir(benchmark::State& state) {
  const int n = int(state.range(0));
  const Grid g = grid(n);
  AgeOfAirSolver kept;
  for (auto _ : state) {
    std::vector<double> ages =
        state.range(1) ? kept.solve(g.topology, g.block) : agesOfAir(g.topology, g.block);
    benchmark::DoNotOptimize(ages);
  }
  state.counters["zones"] = double(n * n);
}

void BM_AirChangeRate(benchmark::State& state) {
  const int n = int(state.range(0));
  const Grid g = grid(n);
  for (auto _ : state) benchmark::DoNotOptimize(airChangeRate(g.topology, g.block));
  state.counters["zones"] = double(n * n);
}

}  // namespace

BENCHMARK(BM_AgesOfAir)->ArgsProduct({{10, 32, 100}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AirChangeRate)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
