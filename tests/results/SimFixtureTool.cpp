// Writes a results file for a project with the test writer, for looking at results mode without
// running the engine: two days (the project's first simulated day and the next) at hourly
// output, every path's flow swinging through the day with a share of the paths flowing
// backwards, node records at the zones' temperatures.
//
//   sim_fixture PROJECT.prj        writes PROJECT.sim beside it

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "ui/ScriptedUi.h"

int main(int argc, char** argv) {
  using namespace mz;
  if (argc != 2) {
    std::fprintf(stderr, "usage: sim_fixture PROJECT.prj\n");
    return 2;
  }
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  if (readProject(reporter, project, info, argv[1]) != 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  SimHeader h = simHeaderOf(*project);
  h.dt = 3600;
  h.time0 = 0;
  h.time1 = kSecondsPerDay;
  h.day1 = h.day0 == kDaysPerYear ? 1 : h.day0 + 1;
  h.pathflag = h.nodeflag = h.concflag = 1;
  test::SimFixtureTables tables = test::simFixtureTables(h.nzones, h.njunctions, 0);
  for (int n = 1; n <= h.NP; ++n) {  // the flow paths first, then anything else as paths too
    tables.pathKinds.push_back(n <= h.npaths ? 0 : 1);
    tables.pathNumbers.push_back(n <= h.npaths ? n : std::max(1, n - h.npaths));
  }
  auto values = [&](int day, std::int32_t t) {
    test::SimFixtureStep s;
    const double phase = 2.0 * 3.14159265358979 * (t / 86400.0 + (day - h.day0) * 0.25);
    for (int n = 1; n <= h.NP; ++n) {
      const float f = float(0.02 * n * std::sin(phase + n));
      s.paths.push_back({f * 150.0f, f, n % 3 == 0 ? -0.5f * f : 0.0f});
    }
    for (int z = 1; z < h.NZ; ++z) {
      const Zone* zone = z <= h.nzones ? project->zones.at(z) : nullptr;
      s.nodes.push_back({zone ? zone->T0 : 293.15f, float(-2.0 * std::cos(phase)), 1.2f});
    }
    return s;
  };
  const auto sim = resultsPathOf(argv[1]);
  std::ofstream out(sim, std::ios::binary);
  out << test::simFixtureFile(h, tables, values);
  return out ? 0 : 1;
}
