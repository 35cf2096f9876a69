#pragma once
// A project of three zones on two levels with two contaminants (CO2, water vapour) and two
// occupants, and results from the test writer whose concentrations change linearly through each
// day, so that every plotted value, exposures included, has a closed form.

#include <cmath>
#include <filesystem>
#include <functional>

#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "results/plots/GrphExp.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz::test {

// Concentration (kg/kg) of contaminant k in zone n (0 for ambient) at a day and time.
inline double concOf(int n, int k, int day, double t) {
  if (n == 0) return k == 0 ? 5e-4 + 1e-4 * t / 86400 : 0.005;
  if (k == 0) return 1e-4 * n * (1 + t / 86400) + 1e-5 * day;
  return 0.008 + 0.001 * n + 0.002 * t / 86400;
}
inline double temperatureOf(int n, double t) {
  return 293.15 + n + 2 * t / 86400;
}
inline double pressureOf(int n) {
  return 10.0 * n;
}
inline double barometricOf(int day) {
  return 101325.0 + 100.0 * day;
}

// Clock times in seconds.
constexpr std::int32_t hm(int h, int m = 0) {
  return h * 3600 + m * 60;
}

struct ZoneBuilding {
  Project project;
  Ref<OccupancySchedule> office, home;
  ZoneBuilding() {
    project.settings.name = "zones";
    Level& ground = project.addLevel(nullptr);
    ground.name = "G";
    Level& upper = project.addLevel(&ground);
    upper.name = "Upper";
    project.levels.numberLevels();
    // Zone 2 is upstairs, so the zones by level are 1, 3, 2.
    for (auto [name, level] : {std::pair{"hall", &ground}, {"attic", &upper}, {"shop", &ground}}) {
      Zone z = project.newZone();
      z.name = name;
      z.level = Levels::ref(level);
      z.Vol = 27.0f;
      project.addZone(z);
    }
    for (auto [name, molwt] : {std::pair{"CO2", 44.0f}, {"H2O", 18.0f}}) {
      Species s;
      s.name = name;
      s.s = 1;
      s.molwt = molwt;
      project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(s)));
    }
    project.waterVapour = 1;
    // Office days: in zone 1 from midnight (out before 05:00), zone 2 from 08:30, four moves
    // between 12:10 and 12:50, out from 17:30.
    OccupancySchedule o;
    o.name = "office";
    auto at = [&](std::int32_t t, int zone) {
      OccupancyPoint p;
      p.time = t;
      p.zone = project.zoneRef(zone);
      return p;
    };
    o.points = {at(0, 0),           at(hm(5), 1),      at(hm(8, 30), 2),  at(hm(12, 10), 1),
                at(hm(12, 20), -1), at(hm(12, 30), 2), at(hm(12, 40), 0), at(hm(12, 50), 1),
                at(hm(13), 2),      at(hm(17, 30), 0), at(86400, 0)};
    office = ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(o));
    OccupancySchedule h;
    h.name = "home";
    h.points = {at(0, 3), at(86400, 3)};
    home = ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(h));
    for (int n = 0; n < 2; ++n) {
      Exposure e = project.newExposure();
      e.description = n == 0 ? "clerk" : "keeper";
      // Day type 2 is spent at home (zone 3) by the clerk; the keeper stays home always.
      for (std::size_t d = 0; d < kDayTypes; ++d) e.occupancy[d] = n == 0 && d != 1 ? office : home;
      project.addExposure(e);
    }
  }
};

struct ZoneResults {
  ZoneBuilding b;
  TempDir dir;
  Diagnostics d;
  Resultsw reader{d.reporter};
  SimHeader h;
  std::filesystem::path file;
  // Day types: even days 2, odd days 1, and `badDay` (if any) 13.
  explicit ZoneResults(int day0 = 1, int day1 = 1, std::int32_t time0 = 0, int dt = 3600,
                       std::int32_t time1 = kSecondsPerDay, int badDay = 0,
                       std::function<void(SimHeader&)> set = {}) {
    h = simHeaderOf(b.project);
    h.dt = dt;
    h.day0 = day0;
    h.day1 = day1;
    h.time0 = time0;
    h.time1 = time1;
    if (set) set(h);
    const std::string bytes =
        simFixtureFile(h, simFixtureTables(3, 0, 0), [badDay](int day, std::int32_t t) {
          SimFixtureStep s;
          s.dayType = day == badDay ? 13 : day % 2 == 0 ? 2 : 1;
          s.Pb = float(barometricOf(day));
          for (int k = 0; k < 2; ++k) s.ambientC.push_back(float(concOf(0, k, day, t)));
          for (int n = 1; n <= 3; ++n) {
            s.nodes.push_back({float(temperatureOf(n, t)), float(pressureOf(n)), 1.2f});
            s.conc.push_back({float(concOf(n, 0, day, t)), float(concOf(n, 1, day, t))});
          }
          return s;
        });
    file = dir / "zones.sim";
    writeFile(file, bytes);
    EXPECT_EQ(reader.open(file, {}, h), 0);
  }
  ZonePlotItem zone(int n) { return *zonePlotItem(b.project, reader, n); }
  OccupantPlotItem occupant(int n) { return *occupantPlotItem(b.project, n); }
};

}  // namespace mz::test
