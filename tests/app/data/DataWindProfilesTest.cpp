// Data > Wind Pressure Profiles and the "Wind Pressure Profile" dialog: profiles of every fit
// made by `mulzon edit` scripts and read back byte for byte, the point rules (0 and 360 stay and
// share their coefficient, at most 16 points below 360), fits the points do not allow disabled,
// the chart of the points with one fit or all three, deletion refused while a path uses the
// profile, and the path sheet's Edit Profile opening the dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ItemSheetFixture.h"
#include "ScriptedProject.h"
#include "app/data/DataSchedules.h"
#include "chart/Chart.h"
#include "timeinputs/schedulesheets/WindProfileSheet.h"

namespace mz {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using WindProfiles = test::ScriptedProject;

TEST_F(WindProfiles, EachFitIsMadeSavedAndReadBackByteForByte) {
  const struct {
    const char* name;
    std::string script;
    std::string saved;
  } cases[] = {
      // The new profile's quarter points with a point at 45 and the spline.
      {"spline",
       "command 4055\npress new\nset name sp\nset description \"a spline\"\n"
       "set azimuth 45\nset coefficient 0.25\npress insert\nchoose fit 1\nok\nok\n",
       "1 6 2 sp\na spline\n   0.0  0.600\n  45.0  0.250\n  90.0 -0.500\n 180.0 -0.300\n"
       " 270.0 -0.500\n 360.0  0.600\n"},
      // 360 takes a new coefficient for both ends; the trigonometric fit.
      {"trigonometric",
       "command 4055\npress new\nset name tr\nset azimuth 360\nset coefficient 0.7\n"
       "press insert\nchoose fit 2\nok\nok\n",
       "1 5 3 tr\n\n   0.0  0.700\n  90.0 -0.500\n 180.0 -0.300\n 270.0 -0.500\n 360.0  0.700\n"},
      // Deleting the 90-degree point leaves the linear fit only.
      {"linear",
       "command 4055\npress new\nset name li\nchoose fit 2\nchoose points 1\npress "
       "delete\nok\nok\n",
       "1 4 1 li\n\n   0.0  0.600\n 180.0 -0.300\n 270.0 -0.500\n 360.0  0.600\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(life.newProject());
    ASSERT_TRUE(play(c.script)) << c.name << ": " << failure;
    EXPECT_THAT(roundTrip(), HasSubstr(c.saved)) << c.name;
  }
  // The list of profiles names each one's fit.
  const std::vector<ElementRow> rows = WindProfilesData(session, life).rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "Curve Fit 1");
  open("every-section.prj");
  std::vector<std::string> types;
  for (const ElementRow& row : WindProfilesData(session, life).rows()) types.push_back(row.type);
  EXPECT_THAT(types, Each(testing::StartsWith("Curve Fit ")));
}

TEST_F(WindProfiles, DeletingAProfileThatAPathUsesIsRefused) {
  open("every-section.prj");
  ASSERT_TRUE(
      play("command 4055\nchoose elements roof\npress delete\nok\n"
           "command 4055\nchoose elements wall\nanswer yes\npress delete\nok\n"))
      << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("Wind profile roof is used by path 2 and cannot be deleted."));
  EXPECT_NE(life.project().windProfiles.findElement("roof"), nullptr);
  EXPECT_EQ(life.project().windProfiles.findElement("wall"), nullptr);
}

struct SheetCase : ::testing::Test {
  test::Diagnostics d;
  Project project;
  WindProfile profile = newWindProfile();
  WindProfileSheet sheet{d.reporter, project.windProfiles, profile};
  void SetUp() override { sheet.showAll(); }
  bool insert(double azimuth, double cp) {
    return sheet.edit("azimuth", std::to_string(azimuth)) &&
           sheet.edit("coefficient", std::to_string(cp)) && sheet.press("insert");
  }
};

TEST_F(SheetCase, TheEndsStayAndAtMostSixteenPointsLieBelow360) {
  // The ends cannot be deleted; 400 degrees is refused.
  for (int point : {0, 4}) {
    ASSERT_TRUE(sheet.choose("points", point));
    EXPECT_FALSE(sheet.field("delete")->enabled) << point;
    EXPECT_FALSE(sheet.press("delete")) << point;
  }
  EXPECT_FALSE(sheet.edit("azimuth", "400"));
  // An existing azimuth takes the new coefficient; 0 sets 360 too.
  ASSERT_TRUE(insert(90, -0.4));
  ASSERT_TRUE(insert(0, 0.5));
  EXPECT_EQ(sheet.field("points")->choices.size(), 5u);
  EXPECT_EQ(sheet.field("points")->choices.front(), "  0.0      0.500");
  EXPECT_EQ(sheet.field("points")->choices.back(), "360.0      0.500");
  // Twelve more points make sixteen below 360; the seventeenth is refused.
  for (int k = 1; k <= 12; ++k) ASSERT_TRUE(insert(7.0 * k, 0.1)) << k;
  d.ui.clear();
  EXPECT_FALSE(insert(100, 0.1));
  EXPECT_THAT(d.messages(),
              ElementsAre("A wind pressure profile holds at most 16 points below 360 degrees."));
  ASSERT_TRUE(sheet.edit("name", "p16"));
  ASSERT_TRUE(sheet.ok());
  EXPECT_EQ(profile.npts, 17);
  EXPECT_FLOAT_EQ(profile.coefficients[16], 0.5f);
}

TEST_F(SheetCase, FitsThePointsDoNotAllowAreUnavailableAndTheChartDrawsEveryDegree) {
  auto fitSeries = [&] {
    std::vector<std::string> labels;
    for (const chart::Series& s : sheet.field("chart")->chart->plots.at(0).series)
      labels.push_back(s.label);
    return labels;
  };
  EXPECT_TRUE(sheet.field("fit")->unavailable.empty());
  EXPECT_THAT(fitSeries(), ElementsAre("Curve Fit 1", "Data"));
  ASSERT_TRUE(sheet.choose("fit", 1));
  ASSERT_TRUE(sheet.check("showAll", true));
  EXPECT_THAT(fitSeries(), ElementsAre("Curve Fit 1", "Curve Fit 2", "Curve Fit 3", "Data"));
  // Each fit is drawn at every whole degree with the profile's own values.
  const auto& series = sheet.field("chart")->chart->plots.at(0).series;
  for (int k = 0; k < 3; ++k) {
    WindProfile fitted = sheet.work();
    fitted.type = static_cast<WindFit>(k + 1);
    fitWindProfile(d.reporter, fitted);
    ASSERT_EQ(series[std::size_t(k)].x.size(), 361u);
    for (int degree : {0, 37, 90, 200, 359, 360})
      EXPECT_DOUBLE_EQ(series[std::size_t(k)].y[std::size_t(degree)],
                       windCoefficient(fitted, degree))
          << k << " " << degree;
  }
  // Without the 90-degree point the trigonometric fit is unavailable.
  ASSERT_TRUE(sheet.choose("fit", 2));
  ASSERT_TRUE(sheet.choose("points", 1));
  ASSERT_TRUE(sheet.press("delete"));
  EXPECT_THAT(sheet.field("fit")->unavailable, ElementsAre(2));
  EXPECT_EQ(sheet.field("fit")->selected, 0);
  EXPECT_FALSE(sheet.choose("fit", 2));
  EXPECT_THAT(fitSeries(), ElementsAre("Curve Fit 1", "Curve Fit 2", "Data"));
  // Down to the two ends, the spline goes too.
  ASSERT_TRUE(sheet.choose("points", 1));
  ASSERT_TRUE(sheet.press("delete"));
  ASSERT_TRUE(sheet.choose("points", 1));
  ASSERT_TRUE(sheet.press("delete"));
  EXPECT_THAT(sheet.field("fit")->unavailable, ElementsAre(1, 2));
}

using PathProfile = test::ItemSheetFixture;

TEST_F(PathProfile, EditProfileOnThePathSheetOpensTheProfileDialog) {
  const int number = newPath("orf");
  open({3, 5}, [this](Sheet& s) {
    EXPECT_TRUE(s.goToPage(3));
    EXPECT_TRUE(s.choose(path_sheet::kWindOption, 2));
    EXPECT_TRUE(test::chooseText(s, path_sheet::kProfile, "wp"));
    EXPECT_TRUE(s.field("editProfile")->enabled);
    host.steps.push_back([](Sheet& profile) {
      EXPECT_EQ(profile.caption(), "Wind Pressure Profile");
      return profile.edit("azimuth", "180") && profile.edit("coefficient", "-0.3") &&
             profile.press("insert") && profile.ok();
    });
    EXPECT_TRUE(s.press("editProfile"));
    return s.ok();
  });
  const WindProfile& wp = *project().windProfiles.findElement("wp");
  EXPECT_EQ(wp.npts, 3);
  EXPECT_FLOAT_EQ(wp.azimuths[1], 180.0f);
  EXPECT_EQ(project().paths.at(number)->windProfile, ElementList<WindProfile>::ref(&wp));
}

}  // namespace
}  // namespace mz
