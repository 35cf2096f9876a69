// Writes a results file for a project with the test writer, for looking at results mode without
// running the engine: two days (the project's first simulated day and the next) at hourly
// output, every path's flow swinging through the day with a share of the paths flowing
// backwards, node records at the zones' temperatures; duct segments, terminals and junction
// leaks take their records after the flow paths.
//
//   sim_fixture PROJECT.prj        writes PROJECT.sim beside it
//   sim_fixture PROJECT.prj --contaminants
//                                  first gives a project without contaminants CO2 and H2O, an
//                                  occupancy schedule through its zones and, beside the first
//                                  zone icon of the lowest level, an occupant following it; the
//                                  concentrations then rise and fall through the day

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "ui/ScriptedUi.h"

int main(int argc, char** argv) {
  using namespace mz;
  const bool contaminants = argc == 3 && std::string_view(argv[2]) == "--contaminants";
  if (argc != 2 && !contaminants) {
    std::fprintf(stderr, "usage: sim_fixture PROJECT.prj [--contaminants]\n");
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
  if (contaminants && project->nctm() == 0) {
    for (auto [name, molwt, units] : {std::tuple{"CO2", 44.0f, 1}, {"H2O", 18.0f, 0}}) {
      Species sp;
      sp.name = name;
      sp.s = 1;
      sp.molwt = molwt;
      sp.units[0] = std::int16_t(units);
      project->species.addElement(sp);
    }
    if (!project->setContaminants(reporter)) return 1;
    OccupancySchedule o;
    o.name = "visits";
    const int zones = project->zones.count();
    for (int i = 0; i <= 8; ++i) {
      OccupancyPoint p;
      p.time = i * 3 * 3600;
      // Out, each zone in turn every three hours, ambient at midday, out at the end.
      const int zone = i == 0 || i == 8 ? 0 : i == 4 ? -1 : 1 + (i - 1) % std::max(zones, 1);
      p.zone = project->zoneRef(zone);
      o.points.push_back(p);
    }
    const Ref<OccupancySchedule> visits =
        ElementList<OccupancySchedule>::ref(&project->occupancySchedules.addElement(o));
    Level* ground = project->levels.lowest();
    auto zoneIcon = ground ? std::find_if(ground->items.begin(), ground->items.end(),
                                          [](const LevelItem& i) { return i.code == 5; })
                           : std::vector<LevelItem>::iterator{};
    if (ground && zoneIcon != ground->items.end()) {
      Exposure e = project->newExposure();
      e.description = "visitor";
      e.occupancy.fill(visits);
      e.multiplier = 1;
      e.bodyWeight = 70;
      const int n = project->addExposure(e);
      const LevelItem icon{zoneIcon->row, std::int16_t(zoneIcon->column + 1), 131, n};
      ground->items.insert(zoneIcon + 1, icon);
    }
    if (writeProject(reporter, *project, info, argv[1]) != 0) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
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
      std::vector<float> c;
      for (int k = 0; k < h.nctm; ++k)
        c.push_back(k == 1 ? float(0.007 + 0.002 * z + 0.001 * std::sin(phase + z))
                           : float(6e-4 * (1.5 + std::sin(phase + 0.7 * z))));
      s.conc.push_back(c);
    }
    for (int k = 0; k < h.nctm; ++k) s.ambientC.push_back(k == 1 ? 0.006f : 6e-4f);
    return s;
  };
  const auto sim = resultsPathOf(argv[1]);
  std::ofstream out(sim, std::ios::binary);
  out << test::simFixtureFile(h, tables, values);
  return out ? 0 : 1;
}
