// "Zone Properties" from the SketchPad: a new zone on a double click, the name rules of a level,
// volume and floor area tied by the level's height, temperature and pressure modes, the sum
// rule of the non-trace initial concentrations, and the CFD and 1D rules of the last page.

#include <gtest/gtest.h>

#include <string>

#include "ItemSheetFixture.h"
#include "app/components/ZoneSheet.h"
#include "units/UnitTables.h"

namespace mz {
namespace {

namespace zs = zone_sheet;
using ZoneFixture = test::ItemSheetFixture;
using test::chooseText;

// The room's zone is 1; a second box to its right gets zone 2 through the sheet.
struct TwoRooms : ZoneFixture {
  // The second room is drawn like a user would: a box command, Enter to anchor a corner at the
  // cursor, three Down and four Right to move the other corner, and Enter to close it.
  void SetUp() override {
    ZoneFixture::SetUp();
    pad().setCursor(3, 11);
    commands.dispatchCommand(cmd::kDrawBoxes);
    commands.key(SketchKey::Enter, false, false);
    for (int i = 0; i < 3; ++i) commands.key(SketchKey::Down, false, false);
    for (int i = 0; i < 4; ++i) commands.key(SketchKey::Right, false, false);
    commands.key(SketchKey::Enter, false, false);
    commands.dispatchCommand(cmd::kDrawBoxes);
  }
  // Double clicks in the second room with one step for its sheet.
  void openSecond(std::function<bool(Sheet&)> step) {
    // Steps are queued before the click. The double click opens a sheet, and the next queued step
    // drives that sheet.
    host.steps.push_back(std::move(step));
    commands.doubleClick({6, 15});
  }
  // Only the non-trace flag differs between species kinds here; `CCdef` is the species' default
  // initial concentration, which the zone sheet starts from.
  void addSpecies(const char* name, bool nonTrace, float defaultConcentration) {
    Species s;
    s.name = name;
    s.s = 1;
    s.t = nonTrace ? 1 : 0;
    s.molwt = 29.0f;
    s.CCdef = defaultConcentration;
    project().species.addElement(s);
  }
};

// Cancel must add no zone even though the new room already shows the zone icon. OK then adds zone
// 2 and writes its number into the room's cells.
TEST_F(TwoRooms, ANewZoneIsAddedOnOkOnlyAndItsNumberFillsTheRoom) {
  openSecond([](Sheet& s) {
    EXPECT_TRUE(s.edit(zs::kName, "Office"));
    s.cancel();
    return false;
  });
  EXPECT_EQ(project().zones.count(), 1);
  EXPECT_EQ(pad().current().sketch.at(6, 15), icon::kZone);
  // Before any OK the cell holds no zone number, so its value stays below 1.
  EXPECT_LT(pad().current().paths.at(6, 15), 1);
  openSecond([](Sheet& s) { return s.edit(zs::kName, "Office") && s.ok(); });
  ASSERT_EQ(project().zones.count(), 2);
  EXPECT_EQ(project().zones.at(2)->name, "Office");
  EXPECT_EQ(pad().current().paths.at(6, 15), 2);
  // Cell (5, 13) is not the clicked cell but lies inside the second box, so the number filled the
  // room rather than one cell.
  EXPECT_EQ(pad().current().zones.at(5, 13), 2);
}

// `"Room"` is refused as a name already used on the level, the empty name is refused, and the
// 20-character name is refused as too long. Only `"Hall"` passes.
TEST_F(TwoRooms, ANameOfTheLevelOrABadNameIsRefusedAndTheOldOneShown) {
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {{"Room", false}, {"", false}, {"a name too long here", false}, {"Hall", true}};
  openSecond([](Sheet& s) { return s.edit(zs::kName, "Office") && s.ok(); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Events are cleared for each case, so the message check below sees only that case's sheet.
    ui.clear();
    host.steps.push_back([&c](Sheet& s) {
      EXPECT_TRUE(s.edit(zs::kName, c.name));
      // Names are checked on leaving page 0. A refused name keeps the sheet on that page and puts
      // the stored name `"Office"` back into the field.
      EXPECT_EQ(s.goToPage(1), c.accepted);
      if (!c.accepted) {
        EXPECT_EQ(s.field(zs::kName)->text, "Office");
        EXPECT_EQ(s.currentPage(), 0u);
      }
      s.cancel();
      return false;
    });
    commands.doubleClick({6, 15});
    // A message appears exactly when the name is refused.
    EXPECT_EQ(ui.eventsOf(UiEvent::Kind::Message).empty(), c.accepted);
  }
  // Every step cancels, so not even the accepted `"Hall"` reaches the zone.
  EXPECT_EQ(project().zones.at(2)->name, "Office");
}

// Volume equals floor area times the level's height. Area 20 at height 3 gives volume 60; typing
// volume 30 at height 3 shows area 10. At height 0.005 (not above 0.01) the area field is off and
// a note shows, but volume can still be typed.
TEST_F(TwoRooms, VolumeAndFloorAreaFollowTheLevelHeightWhichMustNotBeNil) {
  const struct {
    float delHt;
    const char* field;
    const char* text;
    float volume;
    bool accepted;
  } cases[] = {
      {3.0f, "volume", "30", 30.0f, true},
      {3.0f, "area", "20", 60.0f, true},
      {2.5f, "area", "-1", 0.0f, false},
      {0.005f, "area", "20", 0.0f, false},  // no height: the area is off
      {0.005f, "volume", "7", 7.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    // Zone 1's volume is reset for each case, so a refused edit leaves the expected 0 after OK.
    project().current()->delHt = c.delHt;
    project().zones.at(1)->Vol = 0.0f;
    host.steps.push_back([&c](Sheet& s) {
      const bool low = c.delHt <= 0.01f;
      EXPECT_EQ(s.field(zs::kArea)->enabled, !low);
      EXPECT_EQ(s.field(zs::kHeightNote)->visible, low);
      EXPECT_EQ(s.edit(c.field, c.text), c.accepted);
      // The area is read back from the field text: 30 / 3 = 10 and 60 / 3 = 20. With no usable
      // height the field reads 0.
      const float area = std::stof(s.field(zs::kArea)->text);
      EXPECT_NEAR(area, low ? 0.0f : c.volume / c.delHt, 1e-4f);
      // OK is pressed even after a refused edit, so the stored volume shows what a refusal leaves
      // behind.
      return s.ok();
    });
    // Cell (6, 6) lies in the first room, so these steps edit zone 1.
    commands.doubleClick({6, 6});
    EXPECT_FLOAT_EQ(project().zones.at(1)->Vol, c.volume);
  }
}

// Temperature is typed in °C and stored in kelvin, so 25 becomes 298.15. Absolute zero and
// anything below it are refused. The schedule field only opens in temperature mode 1, which in
// turn turns off the fixed temperature field.
TEST_F(TwoRooms, TemperatureAboveAbsoluteZeroAndScheduledTemperatureTakesATemperatureSchedule) {
  WeekSchedule temperature;
  temperature.name = "heating";
  temperature.utyp = unitTypeCode(UnitType::Temperature);
  project().weekSchedules.addElement(temperature);
  WeekSchedule fraction;
  fraction.name = "fraction";
  project().weekSchedules.addElement(fraction);
  host.steps.push_back([](Sheet& s) {
    EXPECT_EQ(
        s.field(zs::kTemperature)->units[static_cast<std::size_t>(s.field(zs::kTemperature)->unit)],
        "°C");
    EXPECT_FALSE(s.edit(zs::kTemperature, "-273.15"));
    EXPECT_FALSE(s.edit(zs::kTemperature, "-300"));
    EXPECT_TRUE(s.edit(zs::kTemperature, "25"));
    EXPECT_FALSE(s.field(zs::kSchedule)->enabled);
    EXPECT_TRUE(s.choose(zs::kTemperatureMode, 1));
    EXPECT_FALSE(s.field(zs::kTemperature)->enabled);
    const Field& schedule = *s.field(zs::kSchedule);
    EXPECT_EQ(schedule.choices, (std::vector<std::string>{" <none>", "heating"}));
    EXPECT_TRUE(chooseText(s, zs::kSchedule, "heating"));
    // Pressure mode 1 turns the pressure field on, yet the zone's `VariablePressure` flag is still
    // expected off after OK.
    EXPECT_TRUE(s.choose(zs::kPressureMode, 1));
    EXPECT_TRUE(s.field(zs::kPressure)->enabled);
    return s.ok();
  });
  commands.doubleClick({6, 6});
  const Zone& z = *project().zones.at(1);
  EXPECT_NEAR(z.T0, 298.15f, 1e-3);
  EXPECT_EQ(z.schedule,
            ElementList<WeekSchedule>::ref(project().weekSchedules.findElement("heating")));
  // OK counts the zone's use of the chosen schedule once.
  EXPECT_EQ(project().weekSchedules.findElement("heating")->useCount, 1);
  EXPECT_FALSE(z.flags & ZoneFlag::VariablePressure);
}

// N2 and O2 are non-trace and start at 0.75 and 0.25; CO2 is a trace species. The sum of non-trace
// concentrations may differ from 1 by up to 0.01. So 0.99 and 1.01 pass, while 0.98 and 1.015 are
// refused both on leaving page 1 and at OK.
TEST_F(TwoRooms, NonTraceConcentrationsMustSumToOneWithinAHundredth) {
  addSpecies("N2", true, 0.75f);
  addSpecies("O2", true, 0.25f);
  addSpecies("CO2", false, 0.0f);
  project().species.findElement("CO2")->units[0] = 1;
  // Species must be set as the project's contaminants before the sheet lists them.
  ASSERT_TRUE(project().setContaminants(session.reporter));
  const struct {
    const char* first;
    const char* second;
    bool accepted;
  } cases[] = {{"0.5", "0.49", true}, {"0.49", "0.5", true},   {"0.5", "0.48", false},
               {"0.5", "0.51", true}, {"0.5", "0.515", false}, {"1", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " + " + c.second);
    ui.clear();
    host.steps.push_back([&c](Sheet& s) {
      EXPECT_TRUE(s.goToPage(1));
      // The list follows species order, and non-trace entries carry a `<non-trace>` suffix.
      EXPECT_EQ(s.field(zs::kContaminants)->choices.front(), "N2 <non-trace>");
      // CO2 is shown in its own unit (the second of its family), the others in kg/kg.
      EXPECT_TRUE(s.choose(zs::kContaminants, 2));
      // CO2's `units[0]` was set to 1 above, so the concentration field switches to unit 1 when
      // CO2 is chosen.
      EXPECT_EQ(s.field(zs::kConcentration)->unit, 1);
      EXPECT_TRUE(s.choose(zs::kContaminants, 0));
      EXPECT_TRUE(s.edit(zs::kConcentration, c.first));
      EXPECT_TRUE(s.choose(zs::kContaminants, 1));
      EXPECT_TRUE(s.edit(zs::kConcentration, c.second));
      EXPECT_EQ(s.goToPage(2), c.accepted);
      EXPECT_EQ(s.ok(), c.accepted);
      // A refused sheet has to be cancelled to close. The step's return value reports whether OK
      // went through.
      if (!c.accepted) s.cancel();
      return c.accepted;
    });
    commands.doubleClick({6, 6});
    EXPECT_EQ(ui.eventsOf(UiEvent::Kind::Message).empty(), c.accepted);
  }
  // The last accepted case is stored; refused ones left the zone as it was.
  EXPECT_FLOAT_EQ(project().zones.at(1)->CC0[0], 1.0f);
  EXPECT_FLOAT_EQ(project().zones.at(1)->CC0[1], 0.0f);
}

// Zone 1 already holds the CFD ID `"room"`. The ID field opens only for zone type 2. OK is refused
// for a blank ID, then for the taken one. For type 1 (1D), changing both `h2` and `x2` tilts the
// axis, which raises only a notice.
TEST_F(TwoRooms, ACfdZoneNeedsAnIdOfItsOwnAndA1DAxisShouldBeStraight) {
  project().zones.at(1)->cfdId = "room";
  openSecond([](Sheet& s) {
    EXPECT_TRUE(s.edit(zs::kName, "Office"));
    EXPECT_TRUE(s.goToPage(2));
    EXPECT_FALSE(s.field(zs::kCfdId)->enabled);
    EXPECT_TRUE(s.choose(zs::kZoneType, 2));
    EXPECT_FALSE(s.ok());  // blank
    EXPECT_TRUE(s.edit(zs::kCfdId, "room"));
    EXPECT_FALSE(s.ok());  // taken
    EXPECT_TRUE(s.edit(zs::kCfdId, "office"));
    EXPECT_TRUE(s.choose(zs::kZoneType, 1));  // 1D: a sloping axis is only a notice
    EXPECT_TRUE(s.edit("h2", "1"));
    EXPECT_TRUE(s.edit("x2", "4"));
    return s.ok();
  });
  std::vector<std::string> texts;
  for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Message)) texts.push_back(e.text);
  // Exactly three messages, in order: blank ID, taken ID, then the notice about the axis.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("The CFD Zone ID cannot be blank for a CFD zone."), std::string::npos);
  EXPECT_NE(texts[1].find("The CFD Zone ID given is already used by another zone."),
            std::string::npos);
  EXPECT_NE(texts[2].find("The axis should be horizontal or vertical."), std::string::npos);
  const Zone& z = *project().zones.at(2);
  // The stored axis comes from type 1. Although `"office"` was typed, the ID is dropped because
  // the zone ended up not being CFD.
  EXPECT_EQ(z.axis, 1);
  EXPECT_FALSE(z.flags & ZoneFlag::Cfd);
  EXPECT_TRUE(z.cfdId.empty());  // only a CFD zone keeps an ID
}

// Every edit made before Cancel (volume 99, scheduled temperature, include unchecked) must be
// lost. Choosing a schedule in the sheet alone must not count a use.
TEST_F(TwoRooms, CancelLeavesTheZoneAndTheUseCountsAsTheyWere) {
  WeekSchedule temperature;
  temperature.name = "heating";
  temperature.utyp = unitTypeCode(UnitType::Temperature);
  project().weekSchedules.addElement(temperature);
  // This is a copy, so it still holds the old values after the sheet runs.
  const Zone before = *project().zones.at(1);
  host.steps.push_back([](Sheet& s) {
    EXPECT_TRUE(s.edit(zs::kVolume, "99"));
    EXPECT_TRUE(s.choose(zs::kTemperatureMode, 1));
    EXPECT_TRUE(chooseText(s, zs::kSchedule, "heating"));
    EXPECT_TRUE(s.check(zs::kInclude, false));
    s.cancel();
    return false;
  });
  commands.doubleClick({6, 6});
  const Zone& after = *project().zones.at(1);
  EXPECT_FLOAT_EQ(after.Vol, before.Vol);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_FALSE(after.schedule);
  EXPECT_EQ(project().weekSchedules.findElement("heating")->useCount, 0);
}

// The zone's colour -1 means default. Its swatch shows `"Default"` in the drawing's background
// colour. Pressing the swatch opens a colour picker sheet; picking 7 there shows `"7"` and stores
// 7.
TEST_F(TwoRooms, TheColourPickerSetsTheZonesColourIndex) {
  // A zone of the default colour shows the colour the drawing fills it with: the background of
  // the palette in use.
  constexpr std::uint8_t kBackground = 12;
  // The background role is set to palette index 12 before the sheet opens, so the expected RGB is
  // that index's colour.
  session.config.drawingColours[PaletteRole::Background] = kBackground;
  const Rgb background = colourOf(kBackground);
  ASSERT_EQ(project().zones.at(1)->colour, -1);
  host.steps.push_back([this, background](Sheet& s) {
    const Field& swatch = *s.field(zs::kColour);
    EXPECT_EQ(swatch.text, "Default");
    EXPECT_EQ(swatch.colour, (SwatchColour{background.red, background.green, background.blue}));
    // Queued inside the outer step so it is next when `press` opens the picker, which consumes it
    // before the outer step goes on.
    host.steps.push_back([](Sheet& picker) { return picker.press("colour7") && picker.ok(); });
    EXPECT_TRUE(s.press(zs::kColour));
    EXPECT_EQ(s.field(zs::kColour)->text, "7");
    return s.ok();
  });
  commands.doubleClick({6, 6});
  EXPECT_EQ(project().zones.at(1)->colour, 7);
}

}  // namespace
}  // namespace mz
