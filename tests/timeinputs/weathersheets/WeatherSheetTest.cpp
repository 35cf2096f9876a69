// "Weather and Wind Parameters": the fields' ranges, the live humidity ratio, wind speed modifier
// and altitude pressure against their closed forms, the refusals of air without a humidity ratio
// and of altitudes beyond the pressure's limits, and the questions that carry a change over to
// the water-vapour species, the paths and the exterior duct terminals.

#include "timeinputs/weathersheets/WeatherSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "model/Project.h"
#include "support/TestSupport.h"
#include "timeinputs/Atmosphere.h"

namespace mz {
namespace {

namespace ws = weather_sheet;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct WeatherSheetTest : ::testing::Test {
  test::Diagnostics d;
  Project project;

  WeatherSheet& open() {
    sheet = std::make_unique<WeatherSheet>(d.reporter, project);
    sheet->showAll();
    return *sheet;
  }
  double shown(std::string_view id) const { return std::stod(sheet->field(id)->text); }
  std::vector<std::string> questions() const {
    std::vector<std::string> texts;
    for (const UiEvent& e : d.ui.events())
      if (e.kind == UiEvent::Kind::YesNo) texts.push_back(e.text);
    return texts;
  }
  std::unique_ptr<WeatherSheet> sheet;
};

TEST_F(WeatherSheetTest, FourPagesWithTheDefaultsOfANewProject) {
  WeatherSheet& s = open();
  ASSERT_EQ(s.pageCount(), 4u);
  EXPECT_EQ(s.page(0).title, "Weather");
  EXPECT_EQ(s.page(1).title, "Wind");
  EXPECT_EQ(s.page(2).title, "Location");
  EXPECT_EQ(s.page(3).title, "Wind Pressure Display");
  // 293.15 K shown in its stored unit, degrees Celsius.
  EXPECT_NEAR(shown("Ta"), 20.0, 1e-4);
  EXPECT_EQ(s.field("Ta")->unitLabel, "°C");
  EXPECT_NEAR(shown("Pb"), 101325.0, 1e-6);
  EXPECT_NEAR(shown("displayWs"), 1.0, 1e-9);
  EXPECT_NEAR(shown("displayWd"), 270.0, 1e-9);
  EXPECT_NEAR(shown("modifier"), 0.36, 1e-9);
  EXPECT_EQ(shown("W"), 0.0);
}

// Every bounded field refuses a value just outside its range and takes its ends.
TEST_F(WeatherSheetTest, FieldsTakeTheirRangeAndRefuseBeyondIt) {
  struct Case {
    const char* id;
    const char* below;
    const char* low;
    const char* high;
    const char* above;
  };
  const Case cases[] = {
      {"Ta", "-60.01", "-60", "60", "60.01"},  // °C: 213.15 to 333.15 K
      {"Pb", "9999", "10000", "120000", "120001"},
      {"Ws", "-0.1", "0", "", ""},
      {"Wd", "-1", "0", "360", "361"},
      {"rh", "-0.01", "0", "0.5", "1.01"},
      {"day", "0", "1", "12", "13"},
      {"north", "-181", "-180", "180", "181"},
      {"wH", "-1", "0", "", ""},
      {"Ao", "0.19", "0.2", "1", "1.01"},
      {"a", "0.09", "0.1", "0.5", "0.51"},
      {"latitude", "-91", "-90", "90", "91"},
      {"longitude", "-181", "-180", "180", "181"},
      {"timeZone", "-13", "-12", "12", "13"},
      {"displayTa", "-61", "-60", "60", "61"},
      {"displayPb", "9000", "10000", "120000", "130000"},
  };
  WeatherSheet& s = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_FALSE(s.edit(c.id, c.below));
    EXPECT_TRUE(s.edit(c.id, c.low));
    if (*c.high) {
      EXPECT_TRUE(s.edit(c.id, c.high));
    }
    if (*c.above) {
      EXPECT_FALSE(s.edit(c.id, c.above));
    }
  }
}

// W = 0.62472 Pw / (Pb - Pw) with Pw = rh Pws(Ta), shown in g/kg and as a mass fraction.
TEST_F(WeatherSheetTest, HumidityRatioFollowsTemperaturePressureAndHumidity) {
  WeatherSheet& s = open();
  ASSERT_TRUE(s.edit("rh", "0.5"));
  EXPECT_NEAR(shown("W"), 7.294, 2e-3);
  const double pw = 0.5 * saturationPressure(293.15);
  const double w = 0.62472 * pw / (101325.0 - pw);
  EXPECT_NEAR(shown("W"), w * 1000.0, 1e-4);
  EXPECT_NEAR(shown("massFraction"), w / (1.0 + w), 1e-8);
  ASSERT_TRUE(s.edit("Pb", "50000"));
  EXPECT_NEAR(shown("W"), 1000.0 * 0.62472 * pw / (50000.0 - pw), 1e-3);
  ASSERT_TRUE(s.edit("Ta", "30"));
  const double hot = 0.5 * saturationPressure(303.15);
  EXPECT_NEAR(shown("W"), 1000.0 * 0.62472 * hot / (50000.0 - hot), 1e-3);
}

// Saturated air at 60 C holds 19,944 Pa of vapour: with a pressure at or below it the air has no
// humidity ratio, and whichever field would make it so is refused and keeps its value.
TEST_F(WeatherSheetTest, AirWithoutAHumidityRatioIsRefused) {
  WeatherSheet& s = open();
  ASSERT_TRUE(s.edit("Ta", "60"));
  ASSERT_TRUE(s.edit("rh", "1"));
  EXPECT_FALSE(s.edit("Pb", "19000"));
  EXPECT_NEAR(shown("Pb"), 101325.0, 1e-6);
  ASSERT_TRUE(s.edit("Pb", "21000"));
  ASSERT_TRUE(s.edit("rh", "0.5"));
  EXPECT_TRUE(s.edit("Pb", "19000"));
  EXPECT_FALSE(s.edit("rh", "1"));
  EXPECT_NEAR(shown("rh"), 0.5, 1e-9);
  EXPECT_THAT(d.messages(),
              ElementsAre(std::string(ws::kNoHumidityRatio), std::string(ws::kNoHumidityRatio)));
  EXPECT_TRUE(s.ok());
  EXPECT_FLOAT_EQ(project.settings.runControl.steady.Pb, 19000.0f);
}

// Pb = 101325 (1 - 2.25569e-5 z)^5.256; below about -1400 m it passes 120,000 Pa and is refused.
TEST_F(WeatherSheetTest, AltitudeSetsThePressureWithinItsLimits) {
  WeatherSheet& s = open();
  ASSERT_TRUE(s.goToPage(2));
  for (double z : {1000.0, -1400.0, 11000.0}) {
    ASSERT_TRUE(s.edit("altitude", std::to_string(z)));
    EXPECT_NEAR(s.steady().Pb, 101325.0 * std::pow(1.0 - 2.25569e-5 * z, 5.256), 0.02) << z;
  }
  EXPECT_NEAR(s.steady().Pb, 22632.0, 5.0);
  ASSERT_TRUE(s.edit("altitude", "1000"));
  EXPECT_NEAR(s.steady().Pb, 89875.0, 1.0);
  EXPECT_FALSE(s.edit("altitude", "-1525"));  // 121,037 Pa
  EXPECT_FALSE(s.edit("altitude", "-1526"));  // beyond the altitude's own range
  EXPECT_NEAR(s.steady().Pb, 89875.0, 1.0);
  EXPECT_FLOAT_EQ(s.site().altitude, 1000.0f);
  EXPECT_EQ(d.messages().front(), ws::kAltitudeRefused);
  ASSERT_TRUE(s.goToPage(0));
  EXPECT_NEAR(shown("Pb"), 89875.0, 1.0);
}

TEST_F(WeatherSheetTest, TimeZoneWarnsFarFromTheLongitude) {
  WeatherSheet& s = open();
  ASSERT_TRUE(s.edit("timeZone", "-6"));
  EXPECT_THAT(d.messages(), IsEmpty());
  ASSERT_TRUE(s.edit("timeZone", "-5"));  // |-75 + 90| = 15 > 7.5: stored, with a warning
  EXPECT_THAT(d.messages(), ElementsAre(std::string(ws::kTimeZoneWarning)));
  EXPECT_FLOAT_EQ(s.site().timeZone, -5.0f);
}

// (A0 (H / 10)^a)^2, 4 significant digits: 0.36 at 10 m, 0.5307 at 20 m.
TEST_F(WeatherSheetTest, WindSpeedModifierFollowsHeightTerrainAndExponent) {
  WeatherSheet& s = open();
  struct Case {
    const char* H;
    const char* A0;
    const char* a;
  };
  for (const Case& c : {Case{"10", "0.6", "0.28"}, Case{"20", "0.6", "0.28"},
                        Case{"35", "0.35", "0.4"}, Case{"0", "1", "0.1"}}) {
    ASSERT_TRUE(s.edit("wH", c.H) && s.edit("Ao", c.A0) && s.edit("a", c.a));
    const double m = std::stod(c.A0) * std::pow(std::stod(c.H) / 10.0, std::stod(c.a));
    EXPECT_NEAR(shown("modifier"), m * m, m * m * 5e-4 + 1e-12) << c.H;
  }
  ASSERT_TRUE(s.edit("wH", "20") && s.edit("Ao", "0.6") && s.edit("a", "0.28"));
  EXPECT_EQ(s.field("modifier")->text, "0.5307");
}

TEST_F(WeatherSheetTest, OkStoresEveryPageAndTheLatitudeSineAndCosine) {
  WeatherSheet& s = open();
  ASSERT_TRUE(s.edit("Ws", "4.5") && s.edit("day", "9"));
  ASSERT_TRUE(s.goToPage(2) && s.edit("latitude", "30") && s.edit("Tground", "285.15"));
  ASSERT_TRUE(s.goToPage(3) && s.edit("displayWs", "7") && s.edit("displayWd", "90"));
  ASSERT_TRUE(s.ok());
  const ProjectSettings& p = project.settings;
  EXPECT_FLOAT_EQ(p.runControl.steady.Ws, 4.5f);
  EXPECT_EQ(p.runControl.steady.day, 9);
  EXPECT_FLOAT_EQ(p.runControl.windTest.Ws, 7.0f);
  EXPECT_FLOAT_EQ(p.runControl.windTest.Wd, 90.0f);
  EXPECT_NEAR(p.site.groundTemperature, 285.15f, 1e-3);
  EXPECT_NEAR(p.site.sinLatitude, 0.5, 1e-6);
  EXPECT_NEAR(p.site.cosLatitude, std::sqrt(3.0) / 2.0, 1e-6);
  EXPECT_TRUE(project.marks.modified);
  EXPECT_THAT(questions(), IsEmpty());  // nothing to carry over
}

TEST_F(WeatherSheetTest, CancelChangesNothing) {
  const ProjectSettings before = project.settings;
  WeatherSheet& s = open();
  ASSERT_TRUE(s.edit("Ta", "30") && s.goToPage(2) && s.edit("altitude", "2000"));
  s.cancel();
  EXPECT_EQ(project.settings.runControl.steady.Ta, before.runControl.steady.Ta);
  EXPECT_EQ(project.settings.runControl.steady.Pb, before.runControl.steady.Pb);
  EXPECT_EQ(project.settings.site.altitude, before.site.altitude);
  EXPECT_FALSE(project.marks.modified);
}

// Older project files hold day type 0: the sheet offers Sunday and can be stored as it opens.
TEST_F(WeatherSheetTest, ADayTypeOfAnOlderFileOpensAsTheDefault) {
  project.settings.runControl.steady.day = 0;
  WeatherSheet& s = open();
  EXPECT_EQ(s.field("day")->text, "1");
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(project.settings.runControl.steady.day, 1);
}

// A water-vapour contaminant: a changed humidity ratio asks whether its default (and ambient)
// concentration becomes the mass fraction W / (1 + W).
TEST_F(WeatherSheetTest, ChangedHumidityOffersTheWaterVapourConcentration) {
  Species h2o;
  h2o.name = "H2O";
  h2o.s = 1;
  h2o.molwt = 18.0f;
  project.species.addElement(h2o);
  ASSERT_TRUE(project.setContaminants(d.reporter));
  ASSERT_EQ(project.waterVapour, 0);
  for (Answer answer : {Answer::No, Answer::Yes}) {
    d.ui.answer(answer);
    WeatherSheet& s = open();
    ASSERT_TRUE(s.edit("rh", answer == Answer::No ? "0.3" : "0.5"));
    ASSERT_TRUE(s.ok());
  }
  EXPECT_THAT(questions(), ElementsAre(std::string(ws::kUpdateWaterQuestion),
                                       std::string(ws::kUpdateWaterQuestion)));
  const double w = *humidityRatio(293.15, 0.5, 101325.0);
  EXPECT_NEAR(project.species.findElement("H2O")->CCdef, w / (1.0 + w), 1e-7);
  EXPECT_NEAR(project.contaminantDefaults[0], w / (1.0 + w), 1e-7);
  // The same humidity again asks nothing.
  open();
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(questions().size(), 2u);
}

TEST(RotatedAzimuth, TurnsByTheChangeOfNorthWithinACircle) {
  EXPECT_FLOAT_EQ(rotatedAzimuth(10.0f, 0.0f, 30.0f), 340.0f);
  EXPECT_FLOAT_EQ(rotatedAzimuth(340.0f, 30.0f, 0.0f), 10.0f);
  EXPECT_FLOAT_EQ(rotatedAzimuth(90.0f, 0.0f, -90.0f), 180.0f);
  EXPECT_FLOAT_EQ(rotatedAzimuth(30.0f, 0.0f, 30.0f), 0.0f);
  EXPECT_FLOAT_EQ(rotatedAzimuth(0.0f, 180.0f, -180.0f), 0.0f);
}

// Relative north from 0 to 30 turns every path's azimuth (one not yet set stays unset) and every
// exterior terminal's; a new height gives the wind paths with a profile and the exterior
// terminals the new modifier, each only after its question's Yes.
TEST_F(WeatherSheetTest, WindChangesCarryOverToPathsAndExteriorTerminals) {
  WindProfile profile;
  profile.name = "wall";
  const Ref<WindProfile> wall =
      ElementList<WindProfile>::ref(&project.windProfiles.addElement(profile));
  AirflowPath windy;
  windy.flags = PathFlag::WindPressure;
  windy.windProfile = wall;
  windy.wazm = 10.0f;
  windy.wPmod = 0.36f;
  AirflowPath constant = windy;  // constant wind pressure: no profile
  constant.windProfile = {};
  AirflowPath unset = windy;
  unset.wazm = -1.0f;
  project.addPath(windy);
  project.addPath(constant);
  project.addPath(unset);
  Junction exterior, interior;
  exterior.t = JunctionKind::AmbientTerminal;
  interior.t = JunctionKind::Terminal;
  for (Junction* j : {&exterior, &interior}) {
    j->terminal.wazm = 100.0f;
    j->terminal.wPmod = 0.36f;
  }
  project.addJunction(exterior);
  project.addJunction(interior);

  d.ui.answer(Answer::Yes);
  d.ui.answer(Answer::Yes);
  WeatherSheet& s = open();
  ASSERT_TRUE(s.goToPage(1) && s.edit("north", "30") && s.edit("wH", "20"));
  ASSERT_TRUE(s.ok());
  EXPECT_THAT(questions(),
              ElementsAre(std::string(ws::kRotateQuestion), std::string(ws::kReviseQuestion)));
  const double modifier = windSpeedModifier(20.0, 0.6, 0.28);
  EXPECT_NEAR(project.settings.defaults.windModifier, modifier, 1e-6);
  EXPECT_FLOAT_EQ(project.paths.at(1)->wazm, 340.0f);
  EXPECT_NEAR(project.paths.at(1)->wPmod, modifier, 1e-6);
  EXPECT_FLOAT_EQ(project.paths.at(2)->wazm, 340.0f);
  EXPECT_FLOAT_EQ(project.paths.at(2)->wPmod, 0.36f);
  EXPECT_FLOAT_EQ(project.paths.at(3)->wazm, -1.0f);
  EXPECT_FLOAT_EQ(project.junctions.at(1)->terminal.wazm, 70.0f);
  EXPECT_NEAR(project.junctions.at(1)->terminal.wPmod, modifier, 1e-6);
  EXPECT_FLOAT_EQ(project.junctions.at(2)->terminal.wazm, 100.0f);
  EXPECT_FLOAT_EQ(project.junctions.at(2)->terminal.wPmod, 0.36f);

  // No to both: the site's data change, the paths keep theirs.
  d.ui.answer(Answer::No);
  d.ui.answer(Answer::No);
  WeatherSheet& again = open();
  ASSERT_TRUE(again.goToPage(1) && again.edit("north", "0") && again.edit("a", "0.4"));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(questions().size(), 4u);
  EXPECT_FLOAT_EQ(project.settings.defaults.N, 0.0f);
  EXPECT_FLOAT_EQ(project.paths.at(1)->wazm, 340.0f);
  EXPECT_NEAR(project.paths.at(1)->wPmod, modifier, 1e-6);
}

}  // namespace
}  // namespace mz
