#pragma once
// A small project with three flow paths and results from the test writer whose every record value
// is known in closed form, for the plot tests.

#include <cmath>
#include <functional>

#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphFlow.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz::test {

// Three paths: 1 through a crack, 2 the recirculation of a simple AHS, 3 an AHS supply point.
struct Building {
  Project project;
  Building() {
    project.settings.name = "rooms";
    Level& level = project.addLevel(nullptr);
    level.name = "L1";
    for (const char* name : {"z1", "z2"}) {
      Zone z = project.newZone();
      z.name = name;
      z.level = Levels::ref(&level);
      z.Vol = 27.0f;
      project.addZone(z);
    }
    AirflowElement crack;
    crack.name = "crack";
    const Ref<AirflowElement> element =
        ElementList<AirflowElement>::ref(&project.airflowElements.addElement(crack));
    for (std::uint16_t flags : {std::uint16_t(0), PathFlag::AhsRecirculation, PathFlag::AhsPoint}) {
      AirflowPath p = project.newPath({});
      p.from = project.zoneRef(-1);
      p.to = project.zoneRef(1);
      p.level = Levels::ref(&level);
      if (flags == 0) p.element = element;
      p.flags |= flags;
      project.addPath(p);
    }
  }
};

// What the writer puts in path record n at a day and time: values that differ at every point.
inline float dPOf(int n, int day, std::int32_t t) {
  return float(n) + float(day % 7) * 0.5f + float(t) / 3600.0f;
}
inline float flow0Of(int n, int day, std::int32_t t) {
  return 0.01f * float(n) + 0.001f * float(t / 60) + 0.1f * float(day % 3);
}
inline float flow1Of(int n, int, std::int32_t t) {
  return -0.002f * float(n) - 1e-5f * float(t / 60);
}

// A request for the days from..to with the other fields changed by `set`.
inline FlowPlotRequest request(int from, int to,
                               const std::function<void(FlowPlotRequest&)>& set = {}) {
  FlowPlotRequest q;
  q.fromDay = from;
  q.toDay = to;
  if (set) set(q);
  return q;
}

struct Results {
  Building b;
  TempDir dir;
  Diagnostics d;
  Resultsw reader{d.reporter};
  SimHeader h;
  explicit Results(int day0 = 1, int day1 = 1, std::int32_t time0 = 0, int dt = 3600,
                   std::int32_t time1 = kSecondsPerDay, int pathflag = 1,
                   std::function<void(std::string&)> spoil = {}) {
    h = simHeaderOf(b.project);
    h.dt = dt;
    h.day0 = day0;
    h.day1 = day1;
    h.time0 = time0;
    h.time1 = time1;
    h.pathflag = pathflag;
    std::string bytes = simFixtureFile(h, simFixtureTables(2, 0, 3), [](int day, std::int32_t t) {
      SimFixtureStep s;
      for (int n = 1; n <= 3; ++n)
        s.paths.push_back({dPOf(n, day, t), flow0Of(n, day, t), flow1Of(n, day, t)});
      return s;
    });
    if (spoil) spoil(bytes);
    writeFile(dir / "rooms.sim", bytes);
    EXPECT_EQ(reader.open(dir / "rooms.sim", {}, h), 0);
  }
  FlowPlotItem item(int path) { return *flowPlotItem(b.project, reader, FlowItemKind::Path, path); }
  std::optional<PlotData> plot(FlowPlotRequest q) {
    if (q.items.empty()) q.items = {item(1)};
    return gatherFlowPlot(d.reporter, b.project, reader, q);
  }
};

}  // namespace mz::test
