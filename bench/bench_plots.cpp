// The airflow plot's gathering from a results file of 31 days at a 300 s output step with 100
// paths, 50 zones and 2 contaminants (some 30 MB, from the test writer): items by days, each
// item plotted two-way with its pressure difference, so the time should grow with points x items.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "model/Project.h"
#include "results/GrphFlow.h"
#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

struct Month {
  fs::path file = fs::temp_directory_path() / ("bench_plots_" + std::to_string(getpid()) + ".sim");
  test::Diagnostics d;
  Project project;
  SimHeader h;
  Resultsw reader{d.reporter};
  Month() {
    h.nzones = 50;
    h.npaths = 100;
    h.nctm = 2;
    h.NZ = h.NC = 51;
    h.NP = 100;
    h.dt = 300;
    h.day0 = 1;
    h.day1 = 31;
    test::writeFile(
        file,
        test::simFixtureFile(h, test::simFixtureTables(50, 0, 100), [](int day, std::int32_t t) {
          test::SimFixtureStep s;
          for (int n = 0; n < 100; ++n)
            s.paths.push_back({float(n), float(std::sin(n + t + day)), -0.1f});
          s.nodes.assign(50, {293.15f, -1.0f, 1.2f});
          s.conc.assign(50, {1e-4f, 2e-4f});
          return s;
        }));
    reader.open(file, {}, h);
  }
  ~Month() { fs::remove(file); }
};

Month& month() {
  static Month m;
  return m;
}

void BM_GatherAirflowPlot(benchmark::State& state) {
  Month& m = month();
  FlowPlotRequest q;
  for (int n = 1; n <= state.range(0); ++n)
    q.items.push_back(*flowPlotItem(m.project, m.reader, FlowItemKind::Path, n * 9));
  q.fromDay = 1;
  q.toDay = int(state.range(1));
  q.twoWay = q.pressures = true;
  std::size_t points = 0;
  for (auto _ : state) {
    const auto data = gatherFlowPlot(m.d.reporter, m.project, m.reader, q);
    points = data ? data->x.size() : 0;
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
  state.counters["values"] = double(points) * 3 * double(state.range(0));
}
BENCHMARK(BM_GatherAirflowPlot)
    ->Args({10, 31})
    ->Args({5, 31})
    ->Args({10, 8})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz
