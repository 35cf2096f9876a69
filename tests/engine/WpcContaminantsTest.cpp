// Outdoor concentrations from a WPC file at each opening: a zone ventilated by a fan whose intake
// sits at one of the file's locations approaches that location's concentration as the theta rule
// integrates C' = F (C_w - C) / m, whatever the file gives at the outlet's location; a species the
// file does not name keeps its default; a zone without air follows the file's concentration,
// linear between records, at every step; an opening the file does not hold is refused by name.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/ContaminantRun.h"
#include "engine/Transient.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Building;

namespace fs = std::filesystem;

// The fan's flow, the second species' default and the zone's temperature are stored as floats.
const double kFan = double(0.12041f);                   // kg/s
const double kMass = 100.0 * test::densityAt(293.15f);  // kg of air in 100 m3
const double kDefault = double(5e-6f);                  // kg/kg
constexpr double kIntake = 2e-4;  // kg/kg at the intake's location (9e-4 at the outlet's)

// Two locations on the facade, 1.5 m up: the intake at X 2 and the outlet at X 8. Species-major
// values: "tracer" at both locations, then "other" (not simulated) at both.
std::string twoLocations(const std::string& records) {
  std::string text =
      "WPCfile MulzonW 2.4\nintake and outlet\n2 2 0 0 1/1 1/1\ntracer other\n"
      "1 2.0 0.0 1.5 0\n2 8.0 0.0 1.5 0\n";
  text += records;
  return text;
}

const std::string kConstant =
    twoLocations("1/1 00:00:00 101325 1.2 2e-4 9e-4 7 7\n1/1 24:00:00 101325 1.2 2e-4 9e-4 7 7\n");

// A zone of `volume` m3 at 293.15 K, a fan of kFan from the intake's location and an orifice out
// at the outlet's; the species "tracer" (not in the zone at first) and "second" (default
// kDefault), the outdoor concentrations from the WPC file site.wpc.
struct Ventilated {
  Building b;

  explicit Ventilated(float volume) {
    const int z = b.zone(293.15f);
    b.project().zones.at(z)->Vol = volume;
    ConstantFlowData fan;
    fan.flow = 0.12041f;
    AirflowPath& in = b.path(-1, z, b.element("fan", kFanCmfType, fan));
    in.X = 2.0f;
    AirflowPath& out = b.path(z, -1, b.orifice("O1", 0.01f));
    out.X = 8.0f;
    for (const auto& [name, CCdef] : {std::pair{"tracer", 0.0f}, std::pair{"second", 5e-6f}}) {
      Species s;
      s.name = name;
      s.s = 1;
      s.molwt = 29.0f;
      s.CCdef = CCdef;
      b.project().species.addElement(s);
    }
    test::Diagnostics d;
    EXPECT_TRUE(b.project().setContaminants(d.reporter));
    Zone& zone = *b.project().zones.at(z);
    zone.flags |= ZoneFlag::VariableContaminants;
    zone.CC0 = {0.0f, 0.0f};
    b.project().settings.files.wpc = "site.wpc";
    b.project().settings.wpc.mf = 1;
  }
};

// The run's contaminants over the steady airflow, stepped from 00:00 on January 1.
struct WpcRun {
  test::Diagnostics d;
  EngineLog log;
  std::optional<Network> net;
  std::vector<PathFlow> links;
  std::optional<RunContaminants> contaminants;
  Moment moment;
  std::int32_t time = 0;
  int tracer = -1, second = -1;  // the two contaminants' places in the project's list

  WpcRun(Project& p, const fs::path& projectFile) {
    moment = Moment::steadyOf(p.settings.runControl);
    for (std::size_t a = 0; a < p.contaminants.size(); ++a)
      (p.species.find(p.contaminants[a])->name == "tracer" ? tracer : second) = int(a);
    net = buildNetwork(log, d.reporter, p);
    if (!net) return;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    if (!solver.solve(log, AirflowSettings::of(p.settings.runControl), solution)) return;
    links = solver.linkFlows();
    contaminants = RunContaminants::of(log, d.reporter, p, *net, projectFile, true);
    if (contaminants && !contaminants->ambientAt(log, 1, 0)) contaminants.reset();
  }
  bool step(std::int32_t dt) {
    time += dt;
    moment.time = time;
    return contaminants->step(log, *net, links, moment, 1, time, dt, time);
  }
  double C(int a) { return contaminants->balance().concentration(0, a); }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

// From no tracer, n steps of the theta rule at a = F dt / m give
// C_n = C_w (1 - r^n) with r = (1 - (1 - theta) a) / (1 + theta a); the continuous answer is
// C_w (1 - exp(-F t / m)). Twenty hours later the zone holds the intake's value.
TEST(WpcContaminants, AZoneApproachesTheConcentrationAtItsIntake) {
  struct Case {
    double gamma;
    std::int32_t dt;
    const char* what;
  };
  const Case cases[] = {{1.0, 300, "backward Euler, 300 s"}, {0.5, 60, "trapezoid, 60 s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::writeFile(dir / "site.wpc", kConstant);
    Ventilated v(100.0f);
    v.b.runControl().trace.gamma = float(c.gamma);
    WpcRun run(v.b.project(), dir / "test.prj");
    ASSERT_TRUE(run.contaminants) << run.said();
    EXPECT_TRUE(run.log.mentions("outdoor concentrations of 1 of 2 contaminants at 2 openings"))
        << run.said();
    const double a = kFan * c.dt / kMass;
    const double r = (1.0 - (1.0 - c.gamma) * a) / (1.0 + c.gamma * a);
    for (int n = 1; n <= 3600 / c.dt; ++n) ASSERT_TRUE(run.step(c.dt)) << run.said();
    const double n = 3600.0 / c.dt;
    const double tracer = kIntake * (1.0 - std::pow(r, n));
    EXPECT_NEAR(run.C(run.tracer), tracer, 1e-6 * tracer);
    EXPECT_NEAR(run.C(run.second), kDefault * (1.0 - std::pow(r, n)), 1e-6 * kDefault);
    if (c.gamma == 0.5) {
      const double continuous = kIntake * (1.0 - std::exp(-kFan * 3600.0 / kMass));
      EXPECT_NEAR(run.C(run.tracer), continuous, 5e-3 * continuous);
    }
    // Everything that came in came at the intake's concentration, and the books close.
    const SpeciesLedger& l = run.contaminants->balance().ledger()[std::size_t(run.tracer)];
    EXPECT_NEAR(l.from, kFan * 3600.0 * kIntake, 1e-9 * kFan * 3600.0 * kIntake);
    EXPECT_NEAR(l.from - l.to, l.held, 1e-12 * l.from);
    EXPECT_NEAR(l.held, kMass * run.C(run.tracer), 1e-6 * l.held);
    for (int i = 0; i < 20 * 3600 / c.dt; ++i) ASSERT_TRUE(run.step(c.dt)) << run.said();
    EXPECT_NEAR(run.C(run.tracer), kIntake, 1e-9 * kIntake);
    EXPECT_NEAR(run.C(run.second), kDefault, 1e-9 * kDefault);
  }
}

// A zone without air balances at once: at every hour it holds the intake's concentration, linear
// between the records at 00:00 (1e-4), 12:00 (3e-4) and 24:00 (2e-4).
TEST(WpcContaminants, TheFileIsLinearInTimeBetweenRecords) {
  test::TempDir dir;
  test::writeFile(dir / "site.wpc", twoLocations("1/1 00:00:00 101325 1.2 1e-4 9e-4 0 0\n"
                                                 "1/1 12:00:00 101325 1.2 3e-4 9e-4 0 0\n"
                                                 "1/1 24:00:00 101325 1.2 2e-4 9e-4 0 0\n"));
  Ventilated v(0.0f);
  WpcRun run(v.b.project(), dir / "test.prj");
  ASSERT_TRUE(run.contaminants) << run.said();
  for (int h = 1; h <= 24; ++h) {
    ASSERT_TRUE(run.step(3600)) << run.said();
    const double expected = h <= 12 ? 1e-4 + 2e-4 * h / 12.0 : 3e-4 - 1e-4 * (h - 12) / 12.0;
    EXPECT_NEAR(run.C(run.tracer), expected, 1e-12 * expected) << h;
    EXPECT_NEAR(run.C(run.second), kDefault, 1e-12 * kDefault) << h;
  }
}

// What leaves the run without a sound answer: an opening elsewhere than the file's locations, a
// file without species values, a project that names no file.
TEST(WpcContaminants, WhatCannotBeMatchedIsRefusedByName) {
  struct Case {
    const char* what;
    std::string file;
    float intakeX;
    const char* wpc;
    const char* said;
  };
  const Case cases[] = {
      {"an intake off the file's locations", kConstant, 3.0f, "site.wpc",
       "path 1 at (3, 0, 1.5) is not a location of the WPC file"},
      {"a file of wind pressures only",
       "WPCfile MulzonW 2.4\nwind\n2 0 1 0 1/1 1/1\n1 2.0 0.0 1.5 0\n2 8.0 0.0 1.5 0\n"
       "1/1 00:00:00 101325 1.2 1 2\n1/1 24:00:00 101325 1.2 1 2\n",
       2.0f, "site.wpc", "holds no outdoor concentrations"},
      {"no file named", kConstant, 2.0f, kNoFile, "but the project names none"},
      {"a negative concentration",
       twoLocations("1/1 00:00:00 101325 1.2 -2e-4 9e-4 0 0\n"
                    "1/1 24:00:00 101325 1.2 2e-4 9e-4 0 0\n"),
       2.0f, "site.wpc", "could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::writeFile(dir / "site.wpc", c.file);
    Ventilated v(100.0f);
    v.b.project().paths.at(1)->X = c.intakeX;
    v.b.project().settings.files.wpc = c.wpc;
    WpcRun run(v.b.project(), dir / "test.prj");
    EXPECT_FALSE(run.contaminants);
    EXPECT_TRUE(run.log.mentions(c.said, Severity::Error)) << run.said();
  }
}

}  // namespace
}  // namespace mz
