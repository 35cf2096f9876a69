// Duct editing at scale: committing one long drawn duct, and undefining one segment on a level
// with a thousand of them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/Heap.h"
#include "model/Jctns.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchStore.h"
#include "sketchpad/SketchSymbols.h"
#include "ui/ScriptedUi.h"

namespace {

// A host that keeps nothing: only the SketchPad's side of the edits is measured.
class NoProjectHost final : public mz::SketchHost {
 public:
  void markModified() override {}
  bool resultsMode() const override { return false; }
  int speciesCount() const override { return 0; }
  int zoneCount() const override { return 0; }
  void deletePath(int) override {}
  void deleteDuctSegment(int) override {}
  void deleteJunction(int) override {}
  bool junctionIsTerminal(int) const override { return true; }
  int segmentsEndingAt(int, int) const override { return 0; }
  int occupancyReferences(int) const override { return 0; }
  void deleteZone(int) override {}
  std::vector<std::vector<mz::LevelItem>*> levelsAbove() override { return {}; }
  std::optional<int> annotationDialog() override { return std::nullopt; }
  std::optional<int> newZoneDialog() override { return std::nullopt; }
  void zoneDialog(int) override {}
};

mz::LevelItem item(int row, int column, int code, int number) {
  return {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
          static_cast<std::uint8_t>(code), number};
}

// Both passes and the writes of a straight duct of `cells` cells.
void BM_CommitDuct(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter(ui);
  mz::SketchPad pad(reporter);
  NoProjectHost host;
  pad.allocateLayers(8, cells + 6);
  mz::DuctDrawing drawing(pad, host);
  for (auto _ : state) {
    state.PauseTiming();
    pad.current().ducts.fill(0);
    pad.setCursor(4, 2);
    drawing.startDuct();
    drawing.step(mz::dir::kRight, (cells - 1) / 2);
    state.ResumeTiming();
    const bool committed = drawing.commitDuct();
    benchmark::DoNotOptimize(committed);
  }
  if (pad.current().ducts.at(4, 2) != mz::kTerminalIcon ||
      pad.current().ducts.at(4, 3) != mz::icon::kDuctHorizontal)
    state.SkipWithError("the duct was not committed");
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_CommitDuct)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One of `count` segments, each on its own row between two defined terminals: undefining it
// traces its run both ways and clears the ends.
void BM_UndefineSegment(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter(ui);
  mz::SketchPad pad(reporter);
  NoProjectHost host;
  const int rows = 2 * count + 3;
  pad.allocateLayers(rows, 16);
  std::vector<mz::LevelItem> items;
  for (int n = 1; n <= count; ++n) {
    const int r = 2 * n;
    items.push_back(item(r, 2, mz::kTerminalIcon, 2 * n - 1));
    items.push_back(item(r, 3, mz::icon::kDuctRightOfJunction, n));
    items.push_back(item(r, 7, mz::icon::kSegmentRight, n));
    items.push_back(item(r, 12, mz::kTerminalIcon, 2 * n));
  }
  mz::loadLevel(pad, items, mz::SketchCopy::Current);
  const int row = count;  // a segment half way down
  mz::LevelLayers& l = pad.current();
  std::vector<std::uint8_t> codes;
  std::vector<std::int32_t> numbers;
  for (int c = 0; c < 16; ++c) {
    codes.push_back(l.ducts.at(row, c));
    numbers.push_back(l.paths.at(row, c));
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (int c = 0; c < 16; ++c) {
      l.ducts.at(row, c) = codes[static_cast<std::size_t>(c)];
      l.paths.at(row, c) = numbers[static_cast<std::size_t>(c)];
    }
    pad.setCursor(row, 7);
    state.ResumeTiming();
    const bool undefined = mz::undefineSegment(pad, host, false);
    benchmark::DoNotOptimize(undefined);
  }
  if (l.paths.at(row, 2) != 0 || l.ducts.at(row, 7) != mz::icon::kDuctHorizontal)
    state.SkipWithError("the segment was not undefined");
}
BENCHMARK(BM_UndefineSegment)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
