// Writes a results file for a project with the test writer, for looking at results mode without
// running the engine: two days (the project's first simulated day and the next) at hourly
// output, every path's flow swinging through the day with a share of the paths flowing
// backwards, node records at the zones' temperatures; duct segments, terminals and junction
// leaks take their records after the flow paths.
//
//   sim_fixture PROJECT.prj        writes PROJECT.sim beside it

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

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
  // Nodes: the zones, then the junctions (terminals as such), ambient last. Paths: the flow
  // paths, the duct segments, each terminal's path into its zone, then the leak of every
  // junction at a segment's end, as the engine lists them.
  test::SimFixtureTables tables = test::simFixtureTables(h.nzones, h.njunctions, h.npaths);
  auto add = [&](std::int32_t kind, std::int32_t number) {
    tables.pathKinds.push_back(kind);
    tables.pathNumbers.push_back(number);
  };
  for (int n = 1; n <= h.nducts; ++n) add(1, n);
  std::vector<bool> atSegmentEnd(std::size_t(h.njunctions) + 1, false);
  for (int n = 1; n <= h.nducts; ++n)
    if (const DuctSegment* d = project->ducts.at(n))
      for (const Ref<Junction>& end : {d->from, d->to})
        if (const int j = project->junctions.numberOf(end); j > 0)
          atSegmentEnd[std::size_t(j)] = true;
  for (int n = 1; n <= h.njunctions; ++n) {
    const Junction* j = project->junctions.at(n);
    if (j && j->isTerminal()) {
      tables.nodeKinds[std::size_t(h.nzones + n - 1)] = 2;
      add(2, n);
    }
  }
  for (int n = 1; n <= h.njunctions; ++n)
    if (atSegmentEnd[std::size_t(n)]) add(3, n);
  if (std::int32_t(tables.pathKinds.size()) != h.NP) {
    std::fprintf(stderr, "the path table does not come to NP = %d\n", h.NP);
    return 1;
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
