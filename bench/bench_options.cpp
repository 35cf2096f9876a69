// A new SketchPad size and a shift of the whole drawing on the generated building: through the
// Options sheet as the program does it, and the grid change alone on taller buildings, where
// the time must grow with the number of items and no faster.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GeneratedBuilding.h"
#include "app/session/CnfgOptions.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "sketchpad/SketchResize.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// One apply of the sheet: width, height and shifts typed, then OK.
bool applyOptions(Session& session, ProjectLife& life, const GridChange& change) {
  OptionsSheet sheet(session, life);
  return sheet.goToPage(1) && sheet.edit(options::kRows, std::to_string(change.rows)) &&
         sheet.edit(options::kColumns, std::to_string(change.columns)) &&
         sheet.edit(options::kRowShift, std::to_string(change.rowShift)) &&
         sheet.edit(options::kColumnShift, std::to_string(change.columnShift)) && sheet.ok();
}

// The drawing reaches row and column 1: it is first moved away from them on a larger grid,
// then back, and the grid shrinks again, so each round ends where it began.
constexpr GridChange kRound[] = {
    {bench::kRows + 2, bench::kColumns + 2, 2, 2},
    {bench::kRows + 2, bench::kColumns + 2, -2, -2},
    {bench::kRows, bench::kColumns, 0, 0},
};

void BM_OptionsShiftAndResize(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("mulzon-bench-options-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ScriptedUi ui;
  Session session{ui};
  session.files.projectBackup = folder / "PROJECT.BKP";
  ProjectLife life{session};
  {
    Project building;
    bench::generateBuilding(building);
    writeProject(session.reporter, building, {bench::kRows, bench::kColumns, false, false},
                 folder / "building.prj");
  }
  bool ok = life.openProjectFile((folder / "building.prj").native());
  const std::vector<LevelItem> before = life.project().levels[bench::kLevels - 1].items;
  for (auto _ : state)
    for (const GridChange& change : kRound) ok = applyOptions(session, life, change) && ok;
  if (!ok || life.project().levels[bench::kLevels - 1].items != before ||
      life.project().zones.count() != bench::kZones)
    state.SkipWithError("the building was not resized and shifted back to where it began");
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_OptionsShiftAndResize)->Unit(benchmark::kMillisecond);

// The building with its 20 levels repeated `copies` times over; the copies stand above the
// generated levels and are moved but never shown.
void repeatBuilding(Project& project, std::int64_t copies) {
  bench::generateBuilding(project);
  for (std::int64_t copy = 1; copy < copies; ++copy)
    for (int l = 0; l < bench::kLevels; ++l)
      project.addLevel(project.levels.highest()).items = project.levels[l].items;
  project.currentLevel = Levels::ref(project.levels.lowest());
}

std::int64_t itemCount(const Project& project) {
  std::int64_t items = 0;
  for (std::size_t i = 0; i < project.levels.size(); ++i)
    items += static_cast<std::int64_t>(project.levels[i].items.size());
  return items;
}

// The whole grid change: the two levels shown are loaded again each time, whatever the height
// of the building.
void BM_ChangeGrid(benchmark::State& state) {
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  Project project;
  repeatBuilding(project, state.range(0));
  SketchPad pad(reporter);
  pad.allocateLayers(bench::kRows, bench::kColumns);
  showLevel(pad, project.levels, *project.current());
  bool ok = true;
  for (auto _ : state)
    for (const GridChange& change : kRound) ok = changeGrid(pad, project, change).applied && ok;
  if (!ok) state.SkipWithError("a grid change was refused");
  state.SetItemsProcessed(state.iterations() * itemCount(project));
}
BENCHMARK(BM_ChangeGrid)->RangeMultiplier(2)->Range(1, 8)->Unit(benchmark::kMillisecond);

// What grows with the building: the extent of every item and the shift of every item, there
// and back.
void BM_ExtentAndShift(benchmark::State& state) {
  Project project;
  repeatBuilding(project, state.range(0));
  for (auto _ : state) {
    const DrawingExtents extents = drawingExtents(project);
    benchmark::DoNotOptimize(extents);
    shiftLevelItems(project.levels, 2, 2);
    shiftLevelItems(project.levels, -2, -2);
  }
  state.SetComplexityN(itemCount(project));
  state.SetItemsProcessed(state.iterations() * itemCount(project));
}
BENCHMARK(BM_ExtentAndShift)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mz
