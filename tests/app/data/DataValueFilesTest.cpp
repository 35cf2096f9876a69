// Weather > Edit Weather Data and Data > Controls > Continuous and Discrete Values File played as
// `mulzon edit` scripts: what they store saves and reads back byte for byte, a value file is taken
// only with a header that reads, and clearing or replacing a chosen one warns.

#include "app/data/DataValueFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "model/Project.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace vs = value_file_sheet;

// Adds two readers over the scripted project: the notices collected in messages, and the file
// choices held in the project's settings.
struct ValueFilesFixture : test::ScriptedProject {
  std::string notices() const { return messages.str(); }
  // Looked up on each call rather than kept, so it shows the project as it stands after every play
  // or roundTrip.
  const DataFiles& files() const { return life.project().settings.files; }
};

TEST_F(ValueFilesFixture, WeatherSheetStoresItsPagesAndTheyReadBack) {
  // Fields on four pages are set before one ok, so values entered on earlier pages must survive
  // the page changes.
  ASSERT_TRUE(
      play("command 4029\n"
           "set rh 0.5\nset Ws 3\nset day 8\n"
           "page Wind\nset wH 20\n"
           "page Location\nset altitude 1000\nset latitude 30\n"
           "page \"Wind Pressure Display\"\nset displayWd 180\n"
           "ok\n"))
      << failure;
  const ProjectSettings& s = life.project().settings;
  // The script never sets Pb; it follows from altitude 1000, matching the standard-atmosphere
  // pressure at 1000 m.
  EXPECT_NEAR(s.runControl.steady.Pb, 89875.0f, 1.0f);
  EXPECT_FLOAT_EQ(s.runControl.steady.rh, 0.5f);
  EXPECT_FLOAT_EQ(s.runControl.windTest.Wd, 180.0f);
  EXPECT_NEAR(s.defaults.windModifier, 0.5307f, 5e-5f);
  // After roundTrip the settings come from the saved text, so the checks below test what the file
  // stores, not what the sheet left in memory.
  const std::string text = roundTrip();
  const ProjectSettings& back = life.project().settings;
  EXPECT_NEAR(back.runControl.steady.Pb, 89875.0f, 1.0f);
  EXPECT_EQ(back.runControl.steady.day, 8);
  EXPECT_FLOAT_EQ(back.site.latitude, 30.0f);
  // Only latitude 30 was entered; its sine, 0.5, has to come back with it.
  EXPECT_NEAR(back.site.sinLatitude, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(back.defaults.wH, 20.0f);
  EXPECT_FLOAT_EQ(back.runControl.windTest.Wd, 180.0f);
}

TEST_F(ValueFilesFixture, AValueFileIsTakenWithItsHeaderAndStoredOnOk) {
  const auto cvf = dir / "signals.cvf";
  test::writeFile(cvf,
                  "ContinuousValuesFile MulzonW 2.1\nOutdoor signals\n12/31 1/2\n2\n"
                  "setpoint damper\n12/31 00:00:00 20 0.5\n");
  // The dump step prints the sheet, and the date range it shows is checked through out below.
  ASSERT_TRUE(play("command 4077\nset path " + cvf.native() + "\ndump\nok\n")) << failure;
  EXPECT_EQ(files().continuousValues, cvf.native());
  EXPECT_EQ(files().continuousData.description, "Outdoor signals");
  // 12/31 becomes day 365 and 1/2 becomes day 2, so the first day may lie after the last when the
  // range crosses the year end.
  EXPECT_EQ(files().continuousData.firstDay, 365);
  EXPECT_EQ(files().continuousData.lastDay, 2);
  EXPECT_THAT(files().continuousData.names, ElementsAre("setpoint", "damper"));
  // Taking a value file marks the project modified, even though no other setting changed.
  EXPECT_TRUE(life.project().marks.modified);
  EXPECT_THAT(out.str(), HasSubstr("Dec31 to Jan02"));
  EXPECT_THAT(notices(), IsEmpty());
  const std::string text = roundTrip();
  EXPECT_THAT(text, HasSubstr(cvf.native()));
  EXPECT_THAT(files().continuousData.names, ElementsAre("setpoint", "damper"));
}

// A header that is refused keeps the dialog's choice as it was, quoting the file's first line.
TEST_F(ValueFilesFixture, ABadHeaderIsRefusedAndReplacingOrClearingWarns) {
  // One file to keep, one to replace it, one whose header version is refused, and one that
  // declares zero names.
  const auto good = dir / "a.dvf", other = dir / "b.dvf", bad = dir / "old.dvf",
             none = dir / "none.dvf";
  test::writeFile(good, "DiscreteValuesFile MulzonW 2.1\nA\n1/1 1/31\n1\nfan\n");
  test::writeFile(other, "DiscreteValuesFile MulzonW 2.1\nB\n2/1 2/28\n1\npump\n");
  test::writeFile(bad, "DiscreteValuesFile MulzonW 2.0\nOld\n1/1 1/2\n1\nx\n");
  test::writeFile(none, "DiscreteValuesFile MulzonW 2.1\nNone\n1/1 1/2\n0\n");
  ASSERT_TRUE(play("command 4078\nset path " + good.native() + "\nok\n")) << failure;
  EXPECT_THAT(notices(), IsEmpty());

  // Both refused paths come in the same run before ok, so the choice made in the first run must
  // stay.
  ASSERT_TRUE(
      play("command 4078\nset path " + bad.native() + "\nset path " + none.native() + "\nok\n"))
      << failure;
  EXPECT_EQ(files().discreteValues, good.native());
  EXPECT_THAT(notices(), HasSubstr("Bad DVF: " + bad.native()));
  EXPECT_THAT(notices(), HasSubstr("Invalid header data: DiscreteValuesFile MulzonW 2.0"));
  EXPECT_THAT(notices(), HasSubstr("File must have at least one named value"));
  // Refused files replace nothing, so no replacing warning is given.
  EXPECT_THAT(notices(), Not(HasSubstr("Replacing")));

  // Clearing the stream lets each later check see only the notices of the next run.
  messages.str("");
  ASSERT_TRUE(play("command 4078\nset path " + other.native() + "\nok\n")) << failure;
  EXPECT_THAT(notices(), HasSubstr(std::string(vs::kReplacing)));
  EXPECT_THAT(files().discreteData.names, ElementsAre("pump"));

  messages.str("");
  ASSERT_TRUE(play("command 4078\npress clear\nok\n")) << failure;
  EXPECT_THAT(notices(), HasSubstr(std::string(vs::kClearing)));
  // A cleared choice stores the path "null" and resets the data to its default value.
  EXPECT_EQ(files().discreteValues, "null");
  EXPECT_EQ(files().discreteData, ValueFileData{});

  // Cancel keeps what was stored.
  ASSERT_TRUE(play("command 4078\nset path " + good.native() + "\ncancel\n")) << failure;
  EXPECT_EQ(files().discreteValues, "null");
}

}  // namespace
}  // namespace mz
