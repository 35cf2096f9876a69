// The reader on a results file the engine wrote for a drawn office: it opens against the project,
// every zone balances when its paths' flows are found through the record numbers, node records
// carry the zones' temperatures, and a zone added after the run makes the results unusable.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Simulation.h"
#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

TEST(ResultsEngineFile, ReadsTheEnginesSteadyRunThroughTheRecordNumbers) {
  test::TempDir dir;
  const fs::path prj = dir / "office.prj";
  test::writeFile(prj,
                  test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj"));
  test::Diagnostics d;
  EngineLog log;
  ASSERT_EQ(runProjectFile(prj, log, d.reporter, RunHooks{}), RunOutcome::Finished);
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, prj), 0);
  const SimHeader expected = simHeaderOf(*project);

  Resultsw r(d.reporter);
  const fs::path sim = resultsPathOf(prj);
  EXPECT_EQ(sim, dir / "office.sim");
  ASSERT_EQ(r.check(sim, expected), 0);
  ASSERT_EQ(r.open(sim, prj, expected), 0);
  ASSERT_TRUE(r.loadTimeStep(0));
  EXPECT_TRUE(r.hasPaths());
  EXPECT_GE(r.flowScale(), 0.001f);

  const int zones = project->zones.count();
  ASSERT_GT(zones, 1);
  std::vector<double> inflow(std::size_t(zones) + 1, 0.0);
  double moving = 0.0;
  for (int n = 1; n <= project->paths.count(); ++n) {
    const AirflowPath& p = *project->paths.at(n);
    const std::int32_t record = SimRecordNumbers::at(r.records().pathRecord, n);
    ASSERT_GT(record, 0) << "path " << n;
    const double F = r.loadedPaths()[std::size_t(record - 1)].flow0;
    moving += std::fabs(F);
    if (!p.from.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.from))] -= F;
    if (!p.to.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.to))] += F;
  }
  EXPECT_GT(moving, 1e-3);
  for (int z = 1; z <= zones; ++z) {
    EXPECT_NEAR(inflow[std::size_t(z)], 0.0, 1e-6) << "zone " << z;
    const std::int32_t node = SimRecordNumbers::at(r.records().zoneNode, z);
    ASSERT_GT(node, 0) << "zone " << z;
    SimNodeRecord rec;
    ASSERT_TRUE(r.readNode(node, 0, rec));
    EXPECT_NEAR(rec.T, project->zones.at(z)->T0, 1e-3) << "zone " << z;
    // The ideal gas at the zone's temperature and about one atmosphere.
    EXPECT_NEAR(rec.rho, 101325.0 / (287.055 * rec.T), 0.02) << "zone " << z;
  }
  EXPECT_EQ(r.records().ambientNode, expected.NZ);
  r.close();

  project->addZone(project->newZone());
  EXPECT_EQ(r.check(sim, simHeaderOf(*project)), 1);
  EXPECT_EQ(r.open(sim, prj, simHeaderOf(*project)), 1);
  EXPECT_EQ(d.messages().back(), kResultsCountsDiffer);
}

}  // namespace
}  // namespace mz
