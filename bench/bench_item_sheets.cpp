// Opening and confirming "Zone Properties" and "Airflow Path Properties" on a level of many
// zones: the name and CFD checks scan the zones and paths once, so the time grows linearly.

#include <benchmark/benchmark.h>

#include <string>

#include "app/components/PathSheet.h"
#include "app/components/ZoneSheet.h"
#include "elements/sheets/AfeSheet.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "ui/ScriptedUi.h"
#include "units/Units.h"

namespace mz {
namespace {

struct Level10k {
  ScriptedUi ui;
  ErrorReporter reporter{ui, nullptr};
  UnitConverter units{reporter};
  Project project;

  explicit Level10k(int zones) {
    project.addLevel(nullptr);
    for (int n = 1; n <= zones; ++n) {
      Zone z = project.newZone();
      // Built by appending: g++ 12 at -O3 sees a false overlap in assigning a literal here.
      z.name = std::to_string(n);
      z.name.insert(z.name.begin(), 'Z');
      project.addZone(z);
      AirflowPath p = project.newPath({kDirRight, n, n + 1 <= zones ? n + 1 : -1});
      p.cfdId = z.name;
      project.addPath(p);
    }
    AirflowElement e = newAirflowElement(0, {});
    e.name = "orifice";
    const AirflowElement& added = project.airflowElements.addElement(e);
    project.paths.at(1)->element = ElementList<AirflowElement>::ref(&added);
  }
};

void BM_ZoneSheetOpenAndOk(benchmark::State& state) {
  Level10k level(static_cast<int>(state.range(0)));
  Zone zone = *level.project.zones.at(1);
  for (auto _ : state) {
    ZoneSheet sheet({level.project, level.units, 1}, zone);
    sheet.showAll();
    benchmark::DoNotOptimize(sheet.ok());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ZoneSheetOpenAndOk)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_PathSheetOpenAndOk(benchmark::State& state) {
  Level10k level(static_cast<int>(state.range(0)));
  AirflowPath path = *level.project.paths.at(1);
  path.cfdId = "inlet";
  for (auto _ : state) {
    PathSheet sheet({level.project, level.units, 0, 3.0f, 1}, path);
    sheet.showAll();
    benchmark::DoNotOptimize(sheet.ok());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PathSheetOpenAndOk)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace mz
