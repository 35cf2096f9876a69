// mulzon wind, pld and wpc: a profile's fits at an angle, the openings' wind pressures, the path
// location file against its fixture, and the WPC file made by a stand-in translator that ends
// with each exit status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "prjfile/PrjFile.h"
#include "support/TestSupport.h"
#include "support/WindProject.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::Outcome;
using test::runMulzon;
using test::TempDir;
using ::testing::HasSubstr;

TEST(WindCommands, ProfileCoefficientsAndTheirRefusals) {
  TempDir appData;
  const std::string project = std::string(MULZON_TEST_DATA_DIR) + "/prj/every-section.prj";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string text;  // the output, or a part of the message
  } cases[] = {
      {{"wind", project, "roof", "--angle", "180"}, 0, "-0.3\n"},
      // Linear halfway from 0.6 at 0 to -0.3 at 180.
      {{"wind", project, "wall", "--angle", "90"}, 0, "0.15\n"},
      {{"wind", project, "wall", "--angle", "90", "--fit", "3"},
       1,
       "Trigonometric fit needs points at 0, 90, 180, 270 and 360 degrees"},
      {{"wind", project, "wall", "--angle", "400"}, 1, "input value too large: 400"},
      {{"wind", project, "nothing", "--angle", "10"}, 1, "no wind pressure profile of that name"},
      {{"wind", project, "wall"}, 2, ""},
      {{"wind", project, "wall", "--angle", "10", "--fit", "4"}, 2, ""},
  };
  for (const auto& c : cases) {
    const Outcome run = runMulzon(c.args, appData.path());
    EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args) << run.err;
    if (c.status == 0)
      EXPECT_EQ(run.out, c.text) << testing::PrintToString(c.args);
    else
      EXPECT_THAT(run.err, HasSubstr(c.text)) << testing::PrintToString(c.args);
  }
}

TEST(WindCommands, PldFileWindPressuresAndTheTranslatorsExitStatuses) {
  TempDir appData, dir;
  auto project = test::windOpeningsProject();
  project->settings.runControl.windTest = {293.15f, 101325.0f, 4.0f, 270.0f};
  Diagnostics d;
  std::string text;
  ASSERT_TRUE(writeProjectText(d.reporter, *project, {}, text))
      << testing::PrintToString(d.messages());
  const std::string prj = (dir / "site.prj").native();
  test::writeFile(prj, text);

  Outcome run = runMulzon({"pld", prj}, appData.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, (dir / "site.pld").native() + "\n");
  EXPECT_EQ(test::readFile(dir / "site.pld"),
            test::readFile(std::filesystem::path(MULZON_TEST_DATA_DIR) / "timeinputs" /
                           "wind-openings.pld"));

  run = runMulzon({"wind", prj, "--pressures"}, appData.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const double pdyn = 0.5 * 101325.0 / (287.055 * 293.15) * 16.0;
  const double wP = double(0.36f) * pdyn * (-0.5 + 1.1 * 60.0 / 90.0);
  // The weather and the profile are held in single precision: the first pressure agrees to
  // about six digits.
  double shown = 0.0;
  ASSERT_EQ(std::sscanf(run.out.c_str(),
                        "Computing wind pressures for 4 [m/s], 270 deg:\n  path 1, wP %lf", &shown),
            1)
      << run.out;
  EXPECT_NEAR(shown, wP, 1e-5 * wP);
  EXPECT_THAT(run.out, ::testing::EndsWith("\n  path 2, wP 12\n  term 1, wP 5\n"));

  // The stand-in writes a WPC file holding the first two locations and ends with the status it
  // is given.
  const std::filesystem::path translator = dir / "ewc2wpc";
  test::writeFile(translator,
                  "#!/bin/sh\n"
                  "cd \"$(dirname \"$1\")\" || exit 9\n"
                  "printf 'WPCfile MulzonW 2.4\\nd\\n2 0 1 0 1/1 1/1\\n1 1.0 2.0 1.0 0\\n"
                  "2 5.0 2.0 1.5 0\\n1/1 24:00:00 101325 1.2 1.0 2.0\\n' > new.wpc\n"
                  "exit $(cat status)\n");
  std::filesystem::permissions(translator, std::filesystem::perms::owner_all);
  const struct {
    int status;  // the translator's
    int exit;    // mulzon's
    std::string message;
  } cases[] = {
      {2, 1, "Species mapping errors occurred"},
      {3, 1, "Flow path mapping errors occurred"},
      {4, 1, "Failed to create new WPC file"},
      // Made, but the terminal's location is not in the file.
      {1, 1, "There are path location discrepancies"},
  };
  for (const auto& c : cases) {
    test::writeFile(dir / "status", std::to_string(c.status) + "\n");
    run = runMulzon({"wpc", prj, "--create", "new.wpc", "--ewc", "site.ewc", "--translator",
                     translator.native()},
                    appData.path());
    EXPECT_EQ(run.status, c.exit) << c.status << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.status;
  }
  // The project that takes the made file: reading it names the terminal as missing.
  project->settings.files.wpc = "new.wpc";
  project->settings.wpc.wp = 1;
  text.clear();
  ASSERT_TRUE(writeProjectText(d.reporter, *project, {}, text));
  test::writeFile(prj, text);
  run = runMulzon({"wpc", prj}, appData.path());
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_THAT(run.out, HasSubstr("locations 2, species 0, pressures 1, days 1/1 to 1/1"));
  EXPECT_THAT(run.out, HasSubstr("term 1 at (8 9 3.25) not in WPC file"));
}

}  // namespace
}  // namespace mz
