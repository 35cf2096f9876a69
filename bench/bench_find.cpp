// Find and Find & Replace on a project of 20 levels with 500 rooms each (10,000 zones): every
// undefined item, every zone whose name contains "z1", and Find All on zones with a text and a
// numeric criterion, as the window runs it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "GeneratedBuilding.h"
#include "app/find/FindCells.h"
#include "app/find/ReplaceSheet.h"
#include "foundation/Heap.h"
#include "sketchpad/Levelw.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchProject.h"
#include "ui/ScriptedUi.h"

namespace {

using mz::bench::kColumns;
using mz::bench::kRows;

struct Building {
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter{ui};
  mz::Project project;
  mz::SketchPad pad{reporter};

  Building() {
    pad.allocateLayers(kRows, kColumns);
    mz::bench::generateBuilding(project);
    mz::showLevel(pad, project.levels, *project.levels.lowest());
  }
};

void BM_FindUndefined(benchmark::State& state) {
  auto building = std::make_unique<Building>();
  for (auto _ : state) {
    auto found = mz::findUndefined(building->project, building->pad);
    benchmark::DoNotOptimize(found);
    if (!found.empty()) state.SkipWithError("the generated building has undefined items");
  }
}

void BM_FindByNameZones(benchmark::State& state) {
  auto building = std::make_unique<Building>();
  for (auto _ : state) {
    auto found = mz::findByName(building->project, building->pad, mz::FindKind::Zone, "z1");
    benchmark::DoNotOptimize(found);
    // z1, z10 to z19, z100 to z199, z1000 to z1999 and z10000.
    if (found.size() != 1112) state.SkipWithError("wrong number of zones found");
  }
}

void BM_FindAllZoneTextAndNumber(benchmark::State& state) {
  auto building = std::make_unique<Building>();
  mz::ReplaceState kept;
  mz::ReplaceSheet sheet(building->reporter, building->project, building->pad, kept, nullptr);
  sheet.showAll();
  sheet.choose("kind", static_cast<int>(mz::ReplaceKind::Zone));
  sheet.check("useText", true);
  const auto& properties = sheet.field("textProperty")->choices;
  sheet.choose("textProperty",
               static_cast<int>(std::find(properties.begin(), properties.end(), "Name") -
                                properties.begin()));
  sheet.edit("textValue", "z1");
  sheet.check("useNumber", true);
  const auto& numbers = sheet.field("numberProperty")->choices;
  sheet.choose(
      "numberProperty",
      static_cast<int>(std::find(numbers.begin(), numbers.end(), "Volume") - numbers.begin()));
  sheet.edit("lower", "20");
  for (auto _ : state) {
    sheet.press("findAll");
    if (sheet.listed().size() != 1112) state.SkipWithError("wrong number of zones listed");
  }
}

BENCHMARK(BM_FindUndefined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByNameZones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllZoneTextAndNumber)->Unit(benchmark::kMillisecond);

}  // namespace
