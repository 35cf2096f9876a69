// Multiple deletion: Delete by Box over a whole grid of rooms on 20 levels, Zone and Airflow
// Path chosen (every zone icon with its zone record and every path with its record), for grids
// of about 125 x 125 and 500 x 500 cells: the time should grow with the filled cells.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/EditRegion.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

constexpr int kLevels = 20;
constexpr int kPitch = 4;  // rooms of 3 x 3 cells between walls

LevelItem item(int row, int column, std::uint8_t code, std::int32_t number) {
  return {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), code, number};
}

// n x n rooms on every level, each with its zone icon and a path in its top wall.
void building(Project& project, int n) {
  int zone = 0, path = 0;
  for (int l = 0; l < kLevels; ++l) {
    Level& level = project.addLevel(project.levels.highest());
    for (int i = 0; i <= n; ++i) {
      const int wallRow = 1 + i * kPitch;
      for (int j = 0; j <= n; ++j) {
        const int bits = (i > 0 ? dir::kUp : 0) | (i < n ? dir::kDown : 0) |
                         (j > 0 ? dir::kLeft : 0) | (j < n ? dir::kRight : 0);
        level.items.push_back(item(wallRow, 1 + j * kPitch, wallCodeForBits(bits), 0));
        if (i < n && j < n) {
          level.items.push_back(item(wallRow, 3 + j * kPitch, icon::kPathStandard, ++path));
          project.putPath(project.newPath({}), path);
        }
      }
      if (i == n) break;
      for (int j = 0; j < n; ++j) {
        level.items.push_back(item(wallRow + 2, 3 + j * kPitch, icon::kZone, ++zone));
        project.putZone(project.newZone(), zone);
      }
    }
  }
  project.currentLevel = Levels::ref(project.levels.lowest());
}

void BM_DeleteByBox(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int size = 1 + n * kPitch + 2;
  std::ostringstream sink;
  ConsoleUi ui(sink);
  ErrorReporter reporter(ui);
  for (auto _ : state) {
    state.PauseTiming();
    auto project = std::make_unique<Project>();
    building(*project, n);
    SketchPad pad(reporter);
    pad.allocateLayers(size, size);
    showLevel(pad, project->levels, *project->levels.lowest());
    ProjectSketchHost host(*project, reporter);
    DeletionChoice choice{delkind::kZone | delkind::kPath, {}};
    for (std::size_t i = 0; i < project->levels.size(); ++i)
      choice.levels.push_back(Levels::ref(&project->levels[i]));
    // The outline on the outer walls: every room's inside lies within it.
    selectBox(pad, {1, 1}, {size - 2, size - 2});
    state.ResumeTiming();
    deleteInSelection(pad, *project, host, choice);
    benchmark::DoNotOptimize(project->zones.count());
  }
  state.counters["cells"] = static_cast<double>(size) * size * kLevels;
}
BENCHMARK(BM_DeleteByBox)->Arg(31)->Arg(124)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace mz
