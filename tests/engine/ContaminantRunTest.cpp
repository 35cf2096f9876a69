// Contaminants through the engine program: the small office with a tracer released in one room,
// run by MULZONX3 steady, transient and cyclic, and read back with the results reader. The time
// records carry the outdoor concentration, the first block the initial concentrations, and every
// block the concentrations the balance computes at that moment in-process; the tracer held in
// the building only falls.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>

#include "engine/AirflowSolver.h"
#include "engine/ContaminantRun.h"
#include "engine/Contaminants.h"
#include "engine/EngineLog.h"
#include "engine/Network.h"
#include "engine/Simulation.h"
#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"
#include "simulation/RnCtlDlg.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

constexpr float kOutdoor = 4e-6f;
constexpr float kReleased = 1e-3f;

// The office with one tracer species (outdoors at kOutdoor, kReleased in zone 1), every zone's
// contaminants variable, and the contaminant method `simMf`, written into `dir`.
fs::path officeWithTracer(const test::TempDir& dir, std::int16_t simMf, std::int16_t simAf = 0,
                          const std::string& contaminantFile = kNoFile) {
  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  EXPECT_EQ(readProject(d.reporter, project, info,
                        fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj"),
            0);
  Species tracer;
  tracer.name = "tracer";
  tracer.s = 1;
  tracer.molwt = 44.0f;
  tracer.CCdef = kOutdoor;
  project->species.addElement(tracer);
  EXPECT_TRUE(project->setContaminants(d.reporter));
  for (int n = 1; n <= project->zones.count(); ++n)
    project->zones.at(n)->flags |= ZoneFlag::VariableContaminants;
  project->zones.at(1)->CC0 = {kReleased};
  RunControl& rc = project->settings.runControl;
  rc.sim_mf = simMf;
  rc.sim_af = simAf;
  rc.zcsave = 1;
  project->settings.files.contaminant = contaminantFile;
  rc.afrcnvg = 1e-10f;
  rc.afacnvg = 1e-12f;
  const fs::path file = dir / "office.prj";
  EXPECT_EQ(writeProject(d.reporter, *project, info, file), 0);
  return file;
}

int runEngine(const fs::path& file) {
  const std::string command =
      concat({"'", MULZONX3_PROGRAM, "' '", file.string(), "' -w < /dev/null > /dev/null 2>&1"});
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same project's balance in-process over its steady airflow.
struct InProcess {
  test::Diagnostics d;
  EngineLog log;
  std::unique_ptr<Project> project;
  std::optional<Network> net;
  std::vector<PathFlow> links;
  std::optional<ContaminantBalance> balance;

  explicit InProcess(const fs::path& file) {
    ProjectFileInfo info;
    if (readProject(d.reporter, project, info, file) != 0) return;
    net = buildNetwork(log, d.reporter, *project);
    if (!net) return;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    if (!solver.solve(log, AirflowSettings::of(project->settings.runControl), solution)) return;
    links = solver.linkFlows();
    balance = ContaminantBalance::prepare(
        log, *project, *net, TransportNumerics::of(log, project->settings.runControl.trace));
  }
  double C(int zone) const { return balance->concentration(zone - 1, 0); }
  double held() const {
    double m = 0.0;
    for (std::size_t i = 0; i < net->nodes.size(); ++i)
      if (net->nodes[i].kind == NodeKind::Zone)
        m += net->nodes[i].rho * net->nodes[i].volume * balance->concentration(int(i), 0);
    return m;
  }
};

TEST(ContaminantProgram, TransientTracerInTheResultsFile) {
  test::TempDir dir;
  const fs::path file = officeWithTracer(dir, 2);
  ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
  InProcess engine(file);
  ASSERT_TRUE(engine.balance) << messageLine(engine.log.messages().front());
  const int zones = engine.project->zones.count();
  test::Diagnostics d;
  Resultsw r(d.reporter);
  ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*engine.project)), 0);
  ASSERT_TRUE(r.hasConcentrations());
  ASSERT_TRUE(r.setDay(1));
  ASSERT_EQ(r.lastIndex(), 24);
  const std::int32_t step = engine.project->settings.runControl.t_step;
  std::int32_t at = 0;
  double lastHeld = engine.held();
  for (int i = 0; i <= r.lastIndex(); ++i) {
    SimTimeRecord t;
    ASSERT_TRUE(r.readTime(i, t));
    ASSERT_EQ(t.ambientC.size(), 1u);
    EXPECT_EQ(t.ambientC[0], kOutdoor);
    for (; at < t.time; at += step) {
      Moment m = Moment::steadyOf(engine.project->settings.runControl);
      m.time = at + step;
      ASSERT_TRUE(engine.balance->step(engine.log, *engine.net, engine.links, m, step, at + step));
    }
    for (int z = 1; z <= zones; ++z) {
      SimConcRecord c;
      ASSERT_TRUE(r.readConc(r.records().zoneNode[std::size_t(z)], i, c));
      EXPECT_NEAR(c.c[0], engine.C(z), 1e-6 * kReleased) << "zone " << z << " at " << t.time;
      if (i == 0) {
        EXPECT_EQ(c.c[0], z == 1 ? kReleased : kOutdoor);
      }
    }
    const double held = engine.held();
    EXPECT_LE(held, lastHeld * (1.0 + 1e-12)) << t.time;
    lastHeld = held;
  }
  // A day of air changes has taken most of the release away.
  EXPECT_LT(engine.C(1), 0.5 * kReleased);
}

// The outdoor concentration of a contaminant file, linear between its records, in the time
// records; the same contaminants whether the airflow is steady or transient (under the steady
// weather, the transient airflow is the steady one at every step).
TEST(ContaminantProgram, OutdoorFileAndTransientAirflow) {
  std::vector<std::vector<float>> runs;
  for (const std::int16_t af : {0, 1}) {
    test::TempDir dir;
    test::writeFile(dir / "outdoor.ctm",
                    "SpeciesFile MulzonW 2.0\nA morning peak\n1/1 1/1\n2\nozone\ntracer\n"
                    "1/1 00:00:00 1.0e-8 4.0e-6\n1/1 12:00:00 2.0e-8 1.6e-5\n"
                    "1/1 24:00:00 1.0e-8 4.0e-6\n");
    const fs::path file = officeWithTracer(dir, 2, af, "outdoor.ctm");
    ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
    test::Diagnostics d;
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    ASSERT_EQ(readProject(d.reporter, project, info, file), 0);
    Resultsw r(d.reporter);
    ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*project)), 0);
    ASSERT_TRUE(r.setDay(1));
    std::vector<float> values;
    for (int i = 0; i <= r.lastIndex(); ++i) {
      SimTimeRecord t;
      ASSERT_TRUE(r.readTime(i, t));
      const double hours = t.time / 3600.0;
      const double outdoor = 4e-6 + 12e-6 * (hours <= 12.0 ? hours : 24.0 - hours) / 12.0;
      EXPECT_NEAR(t.ambientC[0], outdoor, 1e-6 * outdoor) << t.time;
      for (int z = 1; z <= project->zones.count(); ++z) {
        SimConcRecord c;
        ASSERT_TRUE(r.readConc(r.records().zoneNode[std::size_t(z)], i, c));
        values.push_back(c.c[0]);
      }
    }
    runs.push_back(std::move(values));
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (std::size_t i = 0; i < runs[0].size(); ++i)
    EXPECT_NEAR(runs[1][i], runs[0][i], 1e-5 * runs[0][i]) << i;
}

// Outdoor concentrations from the WPC file at the office's three openings to the outdoors, each
// matched by its location. With rooms of 10 litres, every room follows the outdoor air within a
// step: from the first hour on, each holds the file's 1e-4 while the time records keep the
// species' default.
TEST(ContaminantProgram, OutdoorConcentrationsFromTheWpcFile) {
  test::TempDir dir;
  test::writeFile(dir / "site.wpc",
                  "WPCfile MulzonW 2.4\nthree openings\n3 1 0 0 1/1 1/1\ntracer\n"
                  "1 1.0 1.0 4.5 0\n2 2.0 1.0 1.5 0\n3 3.0 1.0 1.5 0\n"
                  "1/1 00:00:00 101325 1.2 1e-4 1e-4 1e-4\n"
                  "1/1 24:00:00 101325 1.2 1e-4 1e-4 1e-4\n");
  const fs::path file = officeWithTracer(dir, 2);
  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, file), 0);
  for (const auto& [path, X] : {std::pair{2, 1.0f}, std::pair{4, 2.0f}, std::pair{5, 3.0f}}) {
    project->paths.at(path)->X = X;
    project->paths.at(path)->Y = 1.0f;
  }
  for (int z = 1; z <= project->zones.count(); ++z) project->zones.at(z)->Vol = 0.01f;
  project->settings.files.wpc = "site.wpc";
  project->settings.wpc.mf = 1;
  ASSERT_EQ(writeProject(d.reporter, *project, info, file), 0);
  ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
  EXPECT_NE(test::readFile(dir / "office.xlog").find("1 of 1 contaminants at 3 openings"),
            std::string::npos);
  Resultsw r(d.reporter);
  ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*project)), 0);
  ASSERT_TRUE(r.setDay(1));
  for (int i = 1; i <= r.lastIndex(); ++i) {
    SimTimeRecord t;
    ASSERT_TRUE(r.readTime(i, t));
    EXPECT_EQ(t.ambientC[0], kOutdoor);
    for (int z = 1; z <= project->zones.count(); ++z) {
      SimConcRecord c;
      ASSERT_TRUE(r.readConc(r.records().zoneNode[std::size_t(z)], i, c));
      EXPECT_NEAR(c.c[0], 1e-4, 1e-6 * 1e-4) << "zone " << z << " at " << t.time;
    }
  }
}

TEST(ContaminantProgram, SteadyAndCyclicMethods) {
  for (const std::int16_t method : {1, 3}) {
    test::TempDir dir;
    const fs::path file = officeWithTracer(dir, method);
    ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
    const std::string log = test::readFile(dir / "office.xlog");
    test::Diagnostics d;
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    ASSERT_EQ(readProject(d.reporter, project, info, file), 0);
    Resultsw r(d.reporter);
    ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*project)), 0);
    ASSERT_TRUE(r.setDay(1));
    // Without sources indoors, every zone settles at the outdoor concentration.
    for (int z = 1; z <= project->zones.count(); ++z) {
      SimConcRecord c;
      ASSERT_TRUE(r.readConc(r.records().zoneNode[std::size_t(z)], r.lastIndex(), c));
      EXPECT_NEAR(c.c[0], kOutdoor, 1e-6 * kOutdoor) << method << " zone " << z;
    }
    if (method == 3) {
      EXPECT_NE(log.find("cyclic contaminants: two days agreed"), std::string::npos);
    }
  }
}

// The run control's reset of the initial concentrations ("Zero", "Ambient Concentrations") is
// what the transient run starts from: the released tracer is gone, the first block holds the
// reset values, and no zone ever rises above the outdoor concentration.
TEST(ContaminantProgram, TransientRunStartsFromTheResetInitialConcentrations) {
  for (const auto& [reset, initial] :
       {std::pair{InitialReset::Zero, 0.0f}, std::pair{InitialReset::Ambient, kOutdoor}}) {
    test::TempDir dir;
    const fs::path file = officeWithTracer(dir, 2);
    test::Diagnostics d;
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    ASSERT_EQ(readProject(d.reporter, project, info, file), 0);
    resetInitialConcentrations(*project, reset);
    ASSERT_EQ(writeProject(d.reporter, *project, info, file), 0);
    ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
    Resultsw r(d.reporter);
    ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*project)), 0);
    ASSERT_TRUE(r.setDay(1));
    for (int z = 1; z <= project->zones.count(); ++z) {
      const int node = r.records().zoneNode[std::size_t(z)];
      SimConcRecord c;
      ASSERT_TRUE(r.readConc(node, 0, c));
      EXPECT_EQ(c.c[0], initial) << "zone " << z;
      for (int i = 1; i <= r.lastIndex(); ++i) {
        ASSERT_TRUE(r.readConc(node, i, c));
        EXPECT_GE(c.c[0], initial) << "zone " << z << " block " << i;
        EXPECT_LE(c.c[0], kOutdoor * (1.0f + 1e-6f)) << "zone " << z << " block " << i;
      }
    }
  }
}

// Non-trace species through the program: the office's air made of two species, zone 1 holding
// 10 % of carbon dioxide throughout. Steady contaminants over a steady airflow, and transient
// ones over a transient airflow, run to the end; the results file gives zone 1 the density of
// its mixture, above dry air's at its temperature.
TEST(ContaminantProgram, NonTraceSpeciesRunEndToEnd) {
  struct Case {
    std::int16_t af, mf;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}}) {
    test::TempDir dir;
    test::Diagnostics d;
    std::unique_ptr<Project> project;
    ProjectFileInfo info;
    ASSERT_EQ(readProject(d.reporter, project, info,
                          fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj"),
              0);
    for (const auto& [name, molwt, CCdef] :
         {std::tuple{"air", 28.9645f, 1.0f}, std::tuple{"CO2", 44.01f, 0.0f}}) {
      Species s;
      s.name = name;
      s.s = 1;
      s.t = 1;
      s.molwt = molwt;
      s.CCdef = CCdef;
      project->species.addElement(s);
    }
    ASSERT_TRUE(project->setContaminants(d.reporter));
    for (int n = 1; n <= project->zones.count(); ++n) {
      project->zones.at(n)->flags |= ZoneFlag::VariableContaminants;
      project->zones.at(n)->CC0 = {1.0f, 0.0f};
    }
    // Zone 1 keeps its mixture: with constant contaminants nothing flushes it.
    project->zones.at(1)->CC0 = {0.9f, 0.1f};
    project->zones.at(1)->flags &= ~ZoneFlag::VariableContaminants;
    RunControl& rc = project->settings.runControl;
    rc.sim_af = c.af;
    rc.sim_mf = c.mf;
    rc.tsdens = 1;
    rc.afrcnvg = 1e-10f;
    rc.afacnvg = 1e-12f;
    const fs::path file = dir / "office.prj";
    ASSERT_EQ(writeProject(d.reporter, *project, info, file), 0);
    ASSERT_EQ(runEngine(file), 0) << test::readFile(dir / "office.xlog");
    Resultsw r(d.reporter);
    ASSERT_EQ(r.open(dir / "office.sim", file, simHeaderOf(*project)), 0);
    ASSERT_TRUE(r.setDay(1));
    SimNodeRecord node;
    SimConcRecord conc;
    const int zone1 = r.records().zoneNode[1];
    ASSERT_TRUE(r.readNode(zone1, 0, node));
    ASSERT_TRUE(r.readConc(zone1, 0, conc));
    const double dry = 101325.0 / (287.055 * double(node.T));
    const double x = double(conc.c[1]), a = double(conc.c[0]);
    const double mixture =
        dry / (1.0 + a * (28.9645 / double(28.9645f) - 1.0) + x * (28.9645 / double(44.01f) - 1.0));
    EXPECT_GT(x, 0.0) << c.af;
    EXPECT_NEAR(node.rho, mixture, 1e-5 * mixture) << c.af;
    EXPECT_GT(node.rho, dry * (1.0 + 1e-4)) << c.af;
  }
}

// The airflow methods 2 to 4 run no contaminants: the method is noted and ignored, and the
// pieces still missing are refused only where the contaminants run.
TEST(ContaminantMethods, ApplyOnlyWithSteadyOrTransientAirflow) {
  test::TempDir dir;
  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, officeWithTracer(dir, 2)), 0);
  RunControl& rc = project->settings.runControl;
  project->species.all().front().t = 1;  // non-trace
  for (const std::int16_t af : {2, 3, 4}) {
    rc.sim_af = af;
    EngineLog log;
    EXPECT_EQ(contaminantMethodOf(log, *project), ContaminantMethod::None);
    EXPECT_TRUE(log.mentions("runs no contaminant simulation"));
    for (const std::string& what : unsupportedFeatures(*project))
      EXPECT_EQ(what.find("contaminant"), std::string::npos) << what;
  }
  rc.sim_af = 0;
  const std::vector<std::string> missing = unsupportedFeatures(*project);
  EXPECT_NE(std::find(missing.begin(), missing.end(),
                      "non-trace contaminants over a steady airflow with transient or cyclic "
                      "contaminants (they change the densities the airflow holds)"),
            missing.end());
  // Steady contaminants over it, and transient ones over a transient airflow, run.
  rc.sim_mf = 1;
  for (const std::string& what : unsupportedFeatures(*project))
    EXPECT_EQ(what.find("non-trace"), std::string::npos) << what;
  rc.sim_af = 1;
  rc.sim_mf = 2;
  for (const std::string& what : unsupportedFeatures(*project))
    EXPECT_EQ(what.find("non-trace"), std::string::npos) << what;
  rc.sim_af = 1;
  rc.sim_mf = 3;
  const std::vector<std::string> cyclic = unsupportedFeatures(*project);
  EXPECT_NE(std::find(cyclic.begin(), cyclic.end(),
                      "cyclic contaminants with transient airflow (sim_af 1, sim_mf 3)"),
            cyclic.end());
}

}  // namespace
}  // namespace mz
