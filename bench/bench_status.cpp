// Status texts of the item under the cursor, as every cursor move and repaint makes one: 10,000
// texts over the cells of a level of the generated building (rooms with their zone icons and
// paths, walls), cell after cell.

#include <benchmark/benchmark.h>

#include "GeneratedBuilding.h"
#include "app/commands/WndProc.h"
#include "app/modes/Bsketch.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "sketchpad/SketchProject.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

void BM_StatusTexts(benchmark::State& state) {
  ScriptedUi ui;
  Session session{ui};
  ProjectLife life{session};
  Project& project = life.project();
  project.levels.clear();
  bench::generateBuilding(project);
  SketchPad& pad = life.pad();
  Level& level = project.levels[0];
  project.currentLevel = Levels::ref(&level);
  if (!pad.resizeLayers(bench::kRows, bench::kColumns) || !showLevel(pad, project.levels, level)) {
    state.SkipWithError("the generated level was not shown");
    return;
  }
  constexpr int kTexts = 10000;
  std::size_t characters = 0;
  for (auto _ : state) {
    for (int k = 0; k < kTexts; ++k) {
      const CellPos cell{1 + k % (bench::kRows - 2),
                         1 + (k / (bench::kRows - 2)) % (bench::kColumns - 2)};
      characters += statusText(project, pad, session.reporter, cell, ViewMode::Normal).size();
    }
  }
  benchmark::DoNotOptimize(characters);
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_StatusTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz
