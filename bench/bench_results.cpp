// Results mode on the generated building of 10,000 zones and 10,000 paths with two days of
// results at a 300 s output step (some 210 MB): opening the results, and one step to the next
// output time as the window takes it (the load of the step's records, the status text of the
// cursor cell and the bars of the shown level), crossings into the next day included.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "GeneratedBuilding.h"
#include "app/commands/Commands.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "engine/SimWriter.h"
#include "foundation/AtomicFile.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Writes a generated building's project file and two days of synthetic results into a per-process
// temporary folder, once, through a static fixture that both benchmarks share, and removes the
// folder at exit. BM_OpenResults opens the project only to get the expected header, then times
// opening and closing the results file against it. BM_NextTimeStep opens the project through the
// main commands, requires that results mode was entered, and times one next-step command per
// iteration. When the end of day 2 is reached it rewinds, untimed, and it reports the average
// number of bars shown per step.
struct WithResults {
  WithResults() {
    fs::create_directories(folder);
    session.files.projectBackup = folder / "PROJECT.BKP";
    Project building;
    bench::generateBuilding(building);
    // Set before the project is written and before simHeaderOf reads the building, so the saved
    // project and the results header agree.
    building.settings.runControl.t_list = 300;
    building.settings.runControl.date_0 = 1;
    building.settings.runControl.date_1 = 2;
    writeProject(session.reporter, building, {bench::kRows, bench::kColumns, false, false},
                 folder / "building.prj");
    const SimHeader h = simHeaderOf(building);
    const std::optional<SimLayout> layout = SimLayout::of(h);
    SimTables tables;
    // The tables list one node per zone, numbered 1 to nzones, then one more node numbered 0; the
    // paths are numbered 1 to npaths.
    for (int z = 1; z <= h.nzones; ++z) {
      tables.nodeKinds.push_back(0);
      tables.nodeNumbers.push_back(z);
    }
    tables.nodeKinds.push_back(0);
    tables.nodeNumbers.push_back(0);
    for (int p = 1; p <= h.npaths; ++p) {
      tables.pathKinds.push_back(0);
      tables.pathNumbers.push_back(p);
    }
    SystemDisk disk;
    // When SimLayout::of gives no layout, nothing is written, written stays false, and both
    // benchmarks skip.
    written =
        layout && writeResults(session.reporter, disk, folder / "building.sim", *layout, tables,
                               [&](int day, std::int32_t t) {
                                 SimBlock b;
                                 b.day = std::int16_t(day);
                                 b.time = t;
                                 b.paths.resize(std::size_t(h.NP));
                                 for (std::size_t n = 0; n < b.paths.size(); ++n)
                                   b.paths[n] = {1.0f, float(std::sin(double(n) + t)), 0};
                                 b.nodes.assign(std::size_t(h.NZ - 1), {293.15f, -1.0f, 1.2f});
                                 return b;
                               });
  }
  ~WithResults() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  WithResults(const WithResults&) = delete;
  WithResults& operator=(const WithResults&) = delete;

  // The process id keeps concurrent runs from sharing or deleting each other's folder.
  fs::path folder =
      fs::temp_directory_path() / std::string("mulzon-bench-").append(std::to_string(::getpid()));
  ScriptedUi ui;
  Session session{ui};
  bool written = false;
};

WithResults& fixture() {
  // Constructed on first use, so the file writing falls outside every timed loop; destroyed at
  // exit, which removes the folder.
  static WithResults f;
  return f;
}

void BM_OpenResults(benchmark::State& state) {
  WithResults& f = fixture();
  ProjectLife life{f.session};
  const bool opened = life.openProjectFile((f.folder / "building.prj").native());
  const SimHeader expected = simHeaderOf(life.project());
  Resultsw reader(f.session.reporter);
  // ok starts false if writing or opening failed, and the `&& ok` below keeps it false, so any
  // single failure skips the whole run.
  bool ok = f.written && opened;
  for (auto _ : state) {
    ok = reader.open(f.folder / "building.sim", {}, expected) == 0 && ok;
    reader.close();
  }
  if (!ok) state.SkipWithError("the results did not open");
}
BENCHMARK(BM_OpenResults)->Unit(benchmark::kMillisecond);

void BM_NextTimeStep(benchmark::State& state) {
  WithResults& f = fixture();
  ProjectLife life{f.session};
  WindowPort window;
  MainCommands commands(f.session, life, window);
  commands.setViewport(1200, 900);
  bool ok = f.written && commands.openProjectFile((f.folder / "building.prj").native()) &&
            commands.view().mode == ViewMode::Results;
  std::size_t bars = 0;
  for (auto _ : state) {
    // Without path data there is nothing to step through, so the loop ends early.
    if (!commands.results().reader().hasPaths()) break;
    // At the last index of day 2 there is no next step, so the rewind to the first step runs with
    // timing paused and only next-step commands are measured.
    if (commands.results().reader().day() == 2 &&
        commands.results().reader().index() == commands.results().reader().lastIndex()) {
      state.PauseTiming();
      commands.dispatchCommand(cmd::kFirstStep);
      commands.dispatchCommand(cmd::kFirstStep);
      state.ResumeTiming();
    }
    ok = commands.dispatchCommand(cmd::kNextStep) && ok;
    // Summed over all iterations; kAvgIterations divides the sum by the iteration count.
    bars += commands.scene().results->entries.size();
  }
  state.counters["bars"] = benchmark::Counter(double(bars), benchmark::Counter::kAvgIterations);
  if (!ok) state.SkipWithError("results mode did not step");
}
// Only the mean, median and spread of the five repetitions are reported.
BENCHMARK(BM_NextTimeStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace mz
