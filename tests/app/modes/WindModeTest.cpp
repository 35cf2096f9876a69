// Wind-pressure mode over a small building: the bars of the shown level point away from the
// ambient side with one scale for the source, the records of a weather file are stepped through
// with the pressures computed again for each, and the status texts carry the wind's part.

#include "app/modes/WindMode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "ScriptedProject.h"
#include "app/commands/Commands.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "support/WindProject.h"

namespace mz {
namespace {

using test::Diagnostics;

struct WindModeCase : ::testing::Test {
  std::unique_ptr<Project> project = test::windOpeningsProject();
  Diagnostics d;
  WindPressureMode mode;
  Level& ground = *project->levels.lowest();
  void SetUp() override {
    // Path 1 runs from ambient (its bar keeps its direction), path 2 is turned to run into
    // ambient (its bar is turned round).
    project->paths.at(1)->dir = 4;
    AirflowPath& two = *project->paths.at(2);
    std::swap(two.from, two.to);
    two.dir = 2;
    ground.items = {{5, 5, 23, 1}, {5, 9, 23, 2}, {5, 12, 23, 3}};
    project->settings.runControl.windTest = {293.15f, 101325.0f, 4.0f, 270.0f};
  }
};

TEST_F(WindModeCase, BarsPointAwayFromAmbientOnTheScaleOfTheWind) {
  ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::Steady));
  const double pdyn = 0.5 * 101325.0 / (287.055 * 293.15) * 16.0;
  EXPECT_NEAR(mode.scale(), pdyn, 1e-4);
  const auto bars = mode.bars(*project, ground, 7);
  EXPECT_EQ(bars->resultLines, 2);
  EXPECT_EQ(bars->pressureColour, 7);
  ASSERT_EQ(bars->entries.size(), 2u);  // path 3 has no wind
  EXPECT_EQ(bars->entries[0].dir, 4);
  EXPECT_EQ(bars->entries[1].dir, 5);
  EXPECT_FLOAT_EQ(bars->entries[1].dP, 12.0f);
  // 12 Pa on a scale of pdyn, for cells of 16 pixels.
  EXPECT_EQ(barLength(bars->entries[1].dP, bars->dPScale, 16),
            int(12.0 * 40.5 / double(float(pdyn)) * 16 / 4));
  EXPECT_EQ(mode.dateTimeText(), "");
  EXPECT_FALSE(mode.move(d.reporter, *project, cmd::kNextStep, 1));
  // A calm: the scale stays above 0.
  project->settings.runControl.windTest.Ws = 0.0f;
  ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::Steady));
  EXPECT_DOUBLE_EQ(mode.scale(), 0.001);
}

TEST_F(WindModeCase, WeatherRecordsAreSteppedAndEachMoveComputesAgain) {
  project->settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  project->settings.files.weather = "wrapped.wth";
  ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::WeatherFile));
  // The file's largest dynamic pressure: 6 m/s in the air of 265 K and 102000 Pa.
  EXPECT_NEAR(mode.scale(), 0.5 * 102000.0 / (287.055 * 265.0) * 36.0, 1e-9);
  EXPECT_EQ(mode.dateTimeText(), "Dec31/00:00:00 ");
  const struct {
    int command, jump;
    bool moves;
    std::size_t record;
  } steps[] = {
      {cmd::kPreviousStep, 1, false, 0}, {cmd::kNextStep, 1, true, 1},
      {cmd::kJumpAhead, 2, true, 3},     {cmd::kJumpAhead, 2, true, 4},
      {cmd::kNextStep, 1, false, 4},     {cmd::kJumpBack, 10, true, 0},
      {cmd::kLastStep, 1, true, 4},      {cmd::kFirstStep, 1, true, 0},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(mode.move(d.reporter, *project, s.command, s.jump), s.moves) << s.command;
    EXPECT_EQ(mode.record(), s.record) << s.command;
  }
  ASSERT_TRUE(mode.move(d.reporter, *project, cmd::kNextStep, 1));
  // 12:00 on Dec 31: 6 m/s from 270 degrees at 275 K and 101500 Pa.
  EXPECT_EQ(mode.dateTimeText(), "Dec31/12:00:00 ");
  const double pdyn = 0.5 * 101500.0 / (287.055 * 275.0) * 36.0;
  ASSERT_FALSE(mode.pressures().empty());
  EXPECT_NEAR(mode.pressures()[0].wP, double(0.36f) * pdyn * (-0.5 + 1.1 * 60.0 / 90.0), 1e-6);
  EXPECT_EQ(mode.statusText(*project, ground, {0, 0}, true),
            "; wind speed = 6 m/s; direction = 270 deg");
  // The wind blows onto the wall (cp > 0): path 1's bar points down, into the building.
  EXPECT_EQ(
      mode.statusText(*project, ground, {5, 5}, false),
      cformat("; wP: v %g Pa; Azimuth: 300; Profile: wall; Modifier: 0.36; Absolute: (1, 2, 1) m",
              mode.pressures()[0].wP));
  EXPECT_EQ(mode.statusText(*project, ground, {5, 12}, false), "");
}

TEST_F(WindModeCase, GoToTakesTheRecordAtOrBeforeTheMomentWithinTheFilesPeriod) {
  project->settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  project->settings.files.weather = "wrapped.wth";
  ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::WeatherFile));
  const std::optional<SimHeader> period = mode.recordPeriod();
  ASSERT_TRUE(period);
  EXPECT_EQ(std::tuple(period->day0, period->time0, period->day1, period->time1),
            std::tuple(365, 0, 1, 86400));
  const struct {
    int day;
    std::int32_t time;
    bool moves;
    const char* shown;
  } moves[] = {
      {365, 13 * 3600, true, "Dec31/12:00:00 "},   // between two records: the earlier
      {365, 12 * 3600, false, "Dec31/12:00:00 "},  // the record shown
      {1, 3 * 3600, true, "Dec31/24:00:00 "},      // across the year end
      {1, 6 * 3600, true, "Jan01/06:00:00 "},     {1, 86400, true, "Jan01/24:00:00 "},
      {200, 0, false, "Jan01/24:00:00 "},  // a day the file does not hold
  };
  for (const auto& m : moves) {
    EXPECT_EQ(mode.goTo(d.reporter, *project, m.day, m.time), m.moves) << m.shown;
    EXPECT_EQ(mode.dateTimeText(), m.shown);
  }
  // The steady wind has no records to go to.
  ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::Steady));
  EXPECT_FALSE(mode.recordPeriod());
  EXPECT_FALSE(mode.goTo(d.reporter, *project, 365, 0));
}

// A path's wind pressure shows in its own pressure unit with the arrow of its bar, its position
// in its own length unit; an opening on the outer wall (an ambient cell) gives its own text.
TEST_F(WindModeCase, TheStatusTextUsesThePathsUnitsAndItsBarsArrow) {
  const struct {
    const char* name;
    float Wd;             // steady wind direction
    float wPset;          // path 2's constant pressure
    std::int16_t pU, lU;  // the path's pressure and length units
    CellPos cell;
    bool ambient;
    std::string wP, position;
  } cases[] = {
      // Path 2 (its bar points left): 12 Pa, then -12 Pa turned round, then 12 Pa in in. H2O.
      {"constant", 270, 12, 0, 0, {5, 9}, false, "< 12 Pa", ""},
      {"negative", 270, -12, 0, 0, {5, 9}, true, "> 12 Pa", ""},
      {"in. H20", 270, 12, 1, 0, {5, 9}, false, cformat("< %g in. H20", 12.0 / 248.84), ""},
      // Path 1 (bar down): the wind at 30 degrees to the wall pushes (cp 0.233), at 180
      // degrees it pulls (cp -0.3); its position at (1, 2) and 1 m up in feet.
      {"onto the wall",
       270,
       12,
       0,
       1,
       {5, 5},
       true,
       "v",
       cformat("(%g, %g, %g) ft", 1 / 0.3048, 2 / 0.3048, 1 / 0.3048)},
      {"leeward", 120, 12, 0, 0, {5, 5}, false, "^", "(1, 2, 1) m"},
  };
  for (const auto& c : cases) {
    project->settings.runControl.windTest.Wd = c.Wd;
    for (int n : {1, 2}) {
      project->paths.at(n)->units[2] = c.pU;
      project->paths.at(n)->units[0] = c.lU;
    }
    project->paths.at(2)->wPset = c.wPset;
    ASSERT_TRUE(mode.enter(d.reporter, *project, WindSource::Steady)) << c.name;
    const std::string text = mode.statusText(*project, ground, c.cell, c.ambient);
    EXPECT_TRUE(text.starts_with("; wP: " + c.wP)) << c.name << ": " << text;
    if (!c.position.empty()) {
      EXPECT_TRUE(text.ends_with("; Absolute: " + c.position)) << c.name << ": " << text;
    }
  }
}

// Openings the WPC file does not map (path 2's location has a translator's status, the
// terminal's is missing) are highlighted on their level, logged when their level is shown, and
// say so in their status text; the ambient cell shows the record's air in the page's units.
TEST_F(WindModeCase, OpeningsTheWpcFileDoesNotMapAreHighlightedAndLoggedByLevel) {
  test::TempDir dir;
  test::writeFile(dir / "site.wpc",
                  "WPCfile MulzonW 2.4\nTwo of the openings\n2 0 1 0 1/1 1/1\n"
                  "1 1.0 2.0 1.0 0\n2 5.0 2.0 1.5 2\n"
                  "1/1 00:00:00 101325 1.2 3.0 -4.0\n1/1 24:00:00 101000 1.25 1.0 2.0\n");
  project->settings.path = dir.path().string();
  project->settings.files.wpc = "site.wpc";
  Level& upper = *project->levels.highest();
  upper.items = {{3, 4, kTerminalIcon, 1}};
  LogFile log;
  ASSERT_TRUE(log.open(dir / "log.txt"));
  ErrorReporter reporter(d.ui, &log);
  ASSERT_TRUE(mode.enter(reporter, *project, WindSource::Wpc));
  EXPECT_EQ(reporter.errorCount(), 0);
  EXPECT_EQ(mode.unmappedCells(ground), (std::vector<CellPos>{{5, 9}}));
  EXPECT_EQ(mode.unmappedCells(upper), (std::vector<CellPos>{{3, 4}}));
  // Repainting a level logs nothing more; going to another level logs that one.
  for (const Level* shown : {&ground, &ground, &upper, &upper}) mode.logUnmapped(reporter, *shown);
  // Path 1 is mapped: its pressure is the record's, with no word of the mapping.
  const std::string mapped = mode.statusText(*project, ground, {5, 5}, false);
  EXPECT_TRUE(mapped.starts_with("; wP: v 3 Pa")) << mapped;
  EXPECT_EQ(mapped.find("WPC"), std::string::npos) << mapped;
  EXPECT_TRUE(mode.statusText(*project, ground, {5, 9}, false)
                  .ends_with("; Path location (absolute coordinates) not found in the WPC file."));
  EXPECT_EQ(mode.statusText(*project, upper, {3, 4}, false),
            "; Terminal location (absolute coordinates) not found in the WPC file.");
  project->settings.runControl.windTest.units[1] = 2;  // kPa
  EXPECT_EQ(mode.statusText(*project, ground, {0, 0}, true),
            "; Pbar = 101.325 kPa; Density: 1.2 kg/m³");
  log.close();
  const std::string text = test::readFile(dir / "log.txt");
  const std::string display = "Wind Pressure Display: " + ground.name +
                              "\nHighlighting path 2 at (9,5)\nEnd Wind Pressure Display\n"
                              "Wind Pressure Display: " +
                              upper.name +
                              "\nHighlighting terminal 1 at (4,3)\nEnd Wind Pressure Display\n";
  EXPECT_NE(text.find(display), std::string::npos) << text;
  EXPECT_EQ(text.find(display + "Wind Pressure Display"), std::string::npos) << text;
  EXPECT_NE(text.find("  1 : term 1 at (8.000000 9.000000 3.250000) not in WPC file.\n"),
            std::string::npos)
      << text;
  // Leaving the mode drops the marks; the steady wind's text follows the page's speed unit.
  project->settings.runControl.windTest.units[2] = 3;  // mph
  ASSERT_TRUE(mode.enter(reporter, *project, WindSource::Steady));
  EXPECT_TRUE(mode.unmappedCells(ground).empty());
  EXPECT_EQ(mode.statusText(*project, ground, {0, 0}, true),
            cformat("; wind speed = %g mph; direction = 270 deg", 4.0 / 0.44704));
}

using WindCommands = test::ScriptedProject;

TEST_F(WindCommands, TheModeCommandEntersAndLeavesAndTheSourceDecidesTheStepping) {
  open("every-section.prj");
  auto state = [&](int id) { return commands.commandState(id); };
  EXPECT_FALSE(state(cmd::kWindPressureMode).checked);
  EXPECT_TRUE(state(cmd::kWindUserSet).checked);
  commands.dispatchCommand(cmd::kWindPressureMode);
  EXPECT_TRUE(state(cmd::kWindPressureMode).checked);
  // The steady wind has no records to step through.
  EXPECT_FALSE(state(cmd::kNextStep).enabled);
  EXPECT_FALSE(state(cmd::kNormalMode).checked);
  // A weather file that cannot be read leaves the mode.
  life.project().settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  life.project().settings.files.weather = "outdoor.ctm";
  commands.dispatchCommand(cmd::kWindWeatherFile);
  EXPECT_TRUE(state(cmd::kWindWeatherFile).checked);
  EXPECT_FALSE(state(cmd::kWindPressureMode).checked);
  // The records of a readable one are stepped through.
  life.project().settings.files.weather = "wrapped.wth";
  commands.dispatchCommand(cmd::kWindPressureMode);
  EXPECT_TRUE(state(cmd::kWindPressureMode).checked);
  EXPECT_TRUE(state(cmd::kNextStep).enabled);
  commands.dispatchCommand(cmd::kWindPressureMode);
  EXPECT_FALSE(state(cmd::kWindPressureMode).checked);
  EXPECT_TRUE(state(cmd::kNormalMode).checked);
}

// Weather File needs a weather file that is there; WPC a file that is there and holds wind
// pressures (the project's pressures flag follows the file's header).
TEST_F(WindCommands, EachWindSourceIsOfferedOnlyWithItsFile) {
  open("every-section.prj");
  Project& project = life.project();
  project.settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  const struct {
    const char *weather, *wpc;
    std::int16_t wp;
    bool weatherOffered, wpcOffered;
  } cases[] = {
      {"null", "null", 1, false, false},
      {"wrapped.wth", "site.wpc", 1, true, true},
      {"missing.wth", "missing.wpc", 1, false, false},
      {"wrapped.wth", "site.wpc", 0, true, false},
  };
  for (const auto& c : cases) {
    project.settings.files.weather = c.weather;
    project.settings.files.wpc = c.wpc;
    project.settings.wpc.wp = c.wp;
    const auto menus = commands.updateMenus();
    EXPECT_EQ(menus.at(cmd::kWindWeatherFile).enabled, c.weatherOffered) << c.weather;
    EXPECT_EQ(menus.at(cmd::kWindWpc).enabled, c.wpcOffered) << c.wpc << " wp " << c.wp;
    EXPECT_TRUE(menus.at(cmd::kWindUserSet).enabled);
  }
  // A source not offered cannot be chosen: the key only beeps.
  project.settings.files.wpc = "missing.wpc";
  commands.dispatchCommand(cmd::kWindWpc);
  EXPECT_TRUE(commands.commandState(cmd::kWindUserSet).checked);
  EXPECT_FALSE(commands.commandState(cmd::kWindWpc).checked);
}

// A sheet host that sets the Go To Date/Time sheet's time and accepts it.
struct ClockHost : SheetHost {
  const char* hour = "00";
  bool run(Sheet& sheet) override {
    sheet.showAll();
    EXPECT_TRUE(sheet.edit("hour", hour));
    return sheet.ok();
  }
};

TEST_F(WindCommands, GoToDateTimeMovesThroughTheWindRecordsOfAFile) {
  open("every-section.prj");
  ClockHost host;
  commands.setSheetHost(&host);
  Project& project = life.project();
  project.settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  project.settings.files.weather = "wrapped.wth";
  auto enabled = [&] { return commands.commandState(cmd::kGoToDateTime).enabled; };
  commands.dispatchCommand(cmd::kWindPressureMode);
  EXPECT_FALSE(enabled()) << "the steady wind has no records";
  commands.dispatchCommand(cmd::kWindWeatherFile);
  ASSERT_TRUE(commands.commandState(cmd::kWindPressureMode).checked);
  EXPECT_TRUE(enabled());
  host.hour = "13";
  commands.dispatchCommand(cmd::kGoToDateTime);
  EXPECT_EQ(commands.windMode().dateTimeText(), "Dec31/12:00:00 ");
  commands.dispatchCommand(cmd::kNormalMode);
  EXPECT_FALSE(enabled());
}

}  // namespace
}  // namespace mz
