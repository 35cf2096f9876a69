// The result plots' gathering from a results file of 31 days at a 300 s output step with 100
// paths, 50 zones and 2 contaminants (some 30 MB, from the test writer): airflow items by days,
// each plotted two-way with its pressure difference; zones' relative humidity; occupants'
// exposures moving through the zones every hour. The time should grow with points x items.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "results/plots/GrphExp.h"
#include "results/plots/GrphFlow.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Month builds a project of 50 zones, two species, a 24-point occupancy schedule and five
// exposures. It writes a results file for them from the header h and opens that file with reader.
// The file name carries the process id so parallel runs do not collide, and the destructor removes
// the file.
struct Month {
  fs::path file = fs::temp_directory_path() / ("bench_plots_" + std::to_string(getpid()) + ".sim");
  test::Diagnostics d;
  Project project;
  SimHeader h;
  Resultsw reader{d.reporter};
  Month() {
    for (int n = 1; n <= 50; ++n) {
      Zone z = project.newZone();
      z.name = "z" + std::to_string(n);
      project.addZone(z);
    }
    for (const char* name : {"CO2", "H2O"}) {
      Species s;
      s.name = name;
      s.s = 1;
      s.molwt = 44;
      project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(s)));
    }
    OccupancySchedule o;
    o.name = "rounds";
    for (int hour = 0; hour < 24; ++hour) {
      OccupancyPoint p;
      p.time = hour * 3600;
      // Hours 6, 13 and 20 put the occupant in zoneRef(0). Every other hour uses zone hour+1, so
      // hour 5 goes to zone 6 and zones above 24 are never visited.
      p.zone = project.zoneRef(hour % 7 == 6 ? 0 : 1 + hour % 50);
      o.points.push_back(p);
    }
    const Ref<OccupancySchedule> rounds =
        ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(o));
    for (int n = 0; n < 5; ++n) {
      Exposure e = project.newExposure();
      e.occupancy.fill(rounds);
      project.addExposure(e);
    }
    h.nzones = 50;
    h.npaths = 100;
    h.nctm = 2;
    h.NZ = h.NC = 51;
    h.NP = 100;
    // A 300 s step gives 86400 / 300 = 288 steps a day, or 8928 steps over days 1 to 31.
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
          s.conc.assign(50, {1e-4f, 0.008f});
          return s;
        }));
    reader.open(file, {}, h);
  }
  ~Month() { fs::remove(file); }
};

// The function-local static builds the file once, on first use, and all three benchmarks share it.
// It is destroyed at program exit, which deletes the file.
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
    // A failed gather leaves no data and counts as zero points.
    points = data ? data->x.size() : 0;
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
  // The factor 3 counts three values per point for each item.
  state.counters["values"] = double(points) * 3 * double(state.range(0));
}
// Each Args pair is the number of items, then the last day gathered.
BENCHMARK(BM_GatherAirflowPlot)
    ->Args({10, 31})
    ->Args({5, 31})
    ->Args({10, 8})
    ->Unit(benchmark::kMillisecond);

void BM_GatherRelativeHumidity(benchmark::State& state) {
  Month& m = month();
  ContaminantPlotRequest q;
  for (int n = 1; n <= state.range(0); ++n)
    q.zones.push_back(*zonePlotItem(m.project, m.reader, n));
  q.contaminant = 1;
  q.moisture = Moisture::RelativeHumidity;
  q.fromDay = 1;
  q.toDay = int(state.range(1));
  std::size_t points = 0;
  for (auto _ : state) {
    const auto data = gatherContaminantPlot(m.d.reporter, m.project, m.reader, q);
    points = data ? data->x.size() : 0;
    benchmark::DoNotOptimize(points);
  }
  state.counters["values"] = double(points) * double(state.range(0));
}
BENCHMARK(BM_GatherRelativeHumidity)->Args({10, 31})->Args({10, 8})->Unit(benchmark::kMillisecond);

void BM_GatherExposures(benchmark::State& state) {
  Month& m = month();
  ExposurePlotRequest q;
  // Occupants 1 to 5 match the five exposures added by Month.
  for (int n = 1; n <= state.range(0); ++n) q.occupants.push_back(*occupantPlotItem(m.project, n));
  q.fromDay = 1;
  q.toDay = int(state.range(1));
  std::size_t points = 0;
  for (auto _ : state) {
    const auto data = gatherExposurePlot(m.d.reporter, m.project, m.reader, q);
    points = data ? data->x.size() : 0;
    benchmark::DoNotOptimize(points);
  }
  state.counters["values"] = double(points) * double(state.range(0));
}
BENCHMARK(BM_GatherExposures)->Args({5, 31})->Args({5, 8})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz
