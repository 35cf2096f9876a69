// The wind pressures of the openings against the closed form, the PLD list and file against a
// fixture, the translator's exit statuses, and "Create WPC File" keeping the project's path and
// flags when it fails.

#include "simulation/WpcCreate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "simulation/EnginePort.h"
#include "support/TestSupport.h"
#include "support/WindProject.h"
#include "timeinputs/PldFile.h"
#include "timeinputs/WindPressures.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(WindPressures, EachOpeningTakesModifierTimesDynamicPressureTimesItsCoefficient) {
  auto project = test::windOpeningsProject();
  const WindWeather weather{293.15, 101325.0, 4.0, 270.0};
  const double rho = 101325.0 / (287.055 * 293.15);
  const double pdyn = 0.5 * rho * 16.0;
  EXPECT_NEAR(dynamicPressure(weather), pdyn, 1e-12);
  const std::vector<OpeningPressure> wP = windPressures(*project, weather);
  ASSERT_EQ(wP.size(), 3u);
  // Wind from 270 on a wall facing 300: 330 degrees, two thirds of the way from -0.5 at 270 to
  // 0.6 at 360.
  EXPECT_EQ(wP[0].number, 1);
  EXPECT_NEAR(wP[0].wP, 0.36f * pdyn * (-0.5 + 1.1 * 60.0 / 90.0), 1e-6);
  // The door's constant; the path without wind is left out; the terminal's constant.
  EXPECT_EQ(wP[1].number, 2);
  EXPECT_DOUBLE_EQ(wP[1].wP, 12.0);
  EXPECT_EQ(wP[2].kind, OpeningKind::Terminal);
  EXPECT_DOUBLE_EQ(wP[2].wP, 5.0);
  EXPECT_EQ(windPressureLines(weather, wP), "Computing wind pressures for 4 [m/s], 270 deg:\n" +
                                                cformat("  path 1, wP %g\n", wP[0].wP) +
                                                "  path 2, wP 12\n  term 1, wP 5\n");
}

TEST(PldFile, UniqueLocationsWithTheirHeightsMatchTheFixture) {
  auto project = test::windOpeningsProject();
  test::TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "log.txt"));
  Diagnostics d;
  d.reporter.setLog(&log);
  const std::optional<PldList> list = makePldList(d.reporter, *project, true);
  log.close();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->duplicates, 1);
  const char* data = std::getenv("MULZON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(pldText(*project, *list),
            test::readFile(std::filesystem::path(data) / "timeinputs" / "wind-openings.pld"));
  EXPECT_THAT(test::readFile(dir / "log.txt"),
              HasSubstr("Creating PLDlist:\n"
                        "    1 : path 1 at (1.000000 2.000000 1.000000)\n"
                        "    2 : path 2 at (5.000000 2.000000 1.500000)\n"
                        "  path 3 at (1.000000 2.001000 1.000000) same as\n"
                        "  path 1 at (1.000000 2.000000 1.000000)\n"
                        "    3 : term 1 at (8.000000 9.000000 3.250000)\n"
                        "  3 unique locations\n  1 duplicate locations\n"
                        "  end PLDlist\n\n"));
  // An opening at X = Y = 0 fails the list.
  project->paths.at(2)->X = 0.0f;
  project->paths.at(2)->Y = 0.0f;
  Diagnostics failed;
  EXPECT_FALSE(makePldList(failed.reporter, *project, false));
  EXPECT_THAT(failed.messages(), ElementsAre(std::string(kPldListFailed)));
}

using test::StandInTranslator;

TEST(Translator, EachExitStatusIsReportedByItsBits) {
  const struct {
    EngineEnd end;
    int status;
    bool made;
    std::vector<std::string> messages;
  } cases[] = {
      {EngineEnd::Exited, 0, true, {"Created new WPC file"}},
      {EngineEnd::Exited, 1, true, {"Created new WPC file"}},
      {EngineEnd::Exited,
       2,
       false,
       {"Species mapping errors occurred", "Failed to create new WPC file"}},
      {EngineEnd::Exited,
       5,
       false,
       {"Flow path mapping errors occurred", "Failed to create new WPC file"}},
      {EngineEnd::Exited,
       7,
       false,
       {"Flow path mapping errors occurred", "Species mapping errors occurred",
        "Failed to create new WPC file"}},
      {EngineEnd::Signalled, 9, false, {"Failed to create new WPC file"}},
      {EngineEnd::NotFound, 0, false, {"Could not begin to make WPC file"}},
      {EngineEnd::NotStarted, 0, false, {"Could not begin to make WPC file"}},
  };
  for (const auto& c : cases) {
    Diagnostics d;
    StandInTranslator port;
    port.outcome = {c.end, c.status, false};
    EXPECT_EQ(runTranslator(d.reporter, port, "/opt/ewc2wpc", "/p/a b.pld"), c.made) << c.status;
    EXPECT_EQ(d.messages(), c.messages) << c.status;
    // The program and the PLD file as an argument vector, never through a shell.
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0].program, "/opt/ewc2wpc");
    EXPECT_THAT(port.commands[0].arguments, ElementsAre("/p/a b.pld"));
  }
}

TEST(CreateWpc, AFailedFileKeepsThePreviousPathAndFlagsAndAGoodOneTakesItsOwn) {
  test::TempDir dir;
  auto project = test::windOpeningsProject();
  project->settings.path = dir.path().string();
  project->settings.name = "site";
  project->settings.files.wpc = "old.wpc";
  project->settings.wpc.wp = 1;
  project->settings.wpc.mf = 0;
  const CreateWpcRequest request{"new.wpc", "site.ewc", "/opt/ewc2wpc", true, false};
  // Refusals before anything is run.
  const struct {
    CreateWpcRequest request;
    std::string_view message;
  } refusals[] = {
      {{"new.wpc", "", "/opt/ewc2wpc", true, false}, kNeedThreeInputs},
      {{"new.wpc", "site.ewc", "null", true, false}, kNeedThreeInputs},
      {{"new.wpc", "site.ewc", "/opt/ewc2wpc", false, false}, kNeedPressuresOrContaminants},
  };
  for (const auto& r : refusals) {
    Diagnostics d;
    StandInTranslator port;
    EXPECT_FALSE(createWpcFile(d.reporter, *project, port, r.request, nullptr));
    EXPECT_THAT(d.messages(), ElementsAre(std::string(r.message)));
    EXPECT_TRUE(port.commands.empty());
  }
  // The translator ends well but its file, whose header holds contaminants, breaks off in its
  // locations: both the path and the flags are as before.
  StandInTranslator port;
  port.outcome = {EngineEnd::Exited, 0, false};
  port.writes = [&] {
    test::writeFile(dir / "new.wpc", "WPCfile MulzonW 2.4\nd\n1 1 1 0 1/1 1/1\nCO2\n1 1.0 2.0\n");
  };
  Diagnostics d;
  EXPECT_FALSE(createWpcFile(d.reporter, *project, port, request, nullptr));
  EXPECT_THAT(d.messages(), testing::Contains(std::string(kNoProperWpc)));
  EXPECT_EQ(project->settings.files.wpc, "old.wpc");
  EXPECT_EQ(project->settings.wpc.wp, 1);
  EXPECT_EQ(project->settings.wpc.mf, 0);
  EXPECT_EQ(test::readFile(dir / "site.pld").substr(0, 31), "site.ewc ! EWC file\nnew.wpc ! W");
  // A good file with two of the three locations: the path and the file's flags are taken, and
  // the terminal is named as missing.
  port.writes = [&] {
    test::writeFile(dir / "new.wpc",
                    "WPCfile MulzonW 2.4\nd\n2 0 1 0 1/1 1/1\n1 1.0 2.0 1.0 0\n2 5.0 2.0 1.5 0\n"
                    "1/1 24:00:00 101325 1.2 1.0 2.0\n");
  };
  Diagnostics good;
  std::vector<OpeningLocation> unmatched;
  EXPECT_TRUE(createWpcFile(good.reporter, *project, port, request, &unmatched));
  EXPECT_EQ(project->settings.files.wpc, "new.wpc");
  EXPECT_EQ(project->settings.wpc.wp, 1);
  EXPECT_EQ(project->settings.wpc.mf, 0);
  ASSERT_EQ(unmatched.size(), 1u);
  EXPECT_EQ(unmatched[0].kind, OpeningKind::Terminal);
  EXPECT_THAT(good.messages(), testing::Contains(std::string(kLocationDiscrepancies) + "\n" +
                                                 std::string(kBuildingCheckWillSay)));
}

}  // namespace
}  // namespace mz
