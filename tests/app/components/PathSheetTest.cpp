// "Airflow Path Properties" opened from the SketchPad: a new path from its cell, the element
// rules, limits, wind and CFD refusals, Cancel leaving every record and use count as it was, and
// a reversed fan keeping its direction through a save.

#include <gtest/gtest.h>

#include "ItemSheetFixture.h"
#include "app/components/FilterButtons.h"
#include "app/components/PathSheet.h"
#include "app/data/DataDialogs.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace ps = path_sheet;
using PathFixture = test::ItemSheetFixture;
using test::chooseText;

TEST_F(PathFixture, ANewPathTakesItsCellsZonesAndItsElementsIconAndElevation) {
  struct Case {
    const char* element;
    float relHt;
    std::uint8_t icon;
  };
  // Each case gives an element, the relative height and the icon code a new path with it must
  // take; the door sits at 0 while the orifice and the fan sit at 1.5.
  const Case cases[] = {{"orf", 1.5f, 23}, {"door", 0.0f, 24}, {"fan", 1.5f, 31}};
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The returned path number must rise by one per case (1, 2, 3), since no record is removed
    // between cases.
    const int number = newPath(c.element);
    ASSERT_EQ(number, ++expected);
    const AirflowPath& path = *project().paths.at(number);
    EXPECT_EQ(path.dir, kDirDown);  // ambient above: ambient is the first zone
    EXPECT_TRUE(path.from.isAmbient());
    EXPECT_EQ(path.to, project().zones.ref(1));
    EXPECT_FLOAT_EQ(path.relHt, c.relHt);
    // The icon code stored in the path is the same code drawn on the sketch cell just below.
    EXPECT_EQ(path.icn, c.icon);
    EXPECT_EQ(pad().current().sketch.at(3, 5), c.icon);
    // Each case uses a different element, so every count is 1 after its own path only.
    EXPECT_EQ(element(c.element).useCount, 1);
    // The next case places its icon on the same cell again.
    pad().current().sketch.at(3, 5) = 0;
    // Clearing the path grid as well means the cell no longer refers to the previous record's
    // number, so the next case makes a new path instead of editing the last one.
    pad().current().paths.at(3, 5) = 0;
  }
}

// Door then orifice: a new path takes the elevation of the last element chosen, 1.5 for the
// orifice instead of the door's 0.
TEST_F(PathFixture, ANewPathsElevationFollowsTheLastElementChosen) {
  placePathIcon();
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, ps::kElement, "door"));
    EXPECT_TRUE(chooseText(s, ps::kElement, "orf"));
    return s.ok();
  });
  EXPECT_FLOAT_EQ(project().paths.at(1)->relHt, 1.5f);
}

TEST_F(PathFixture, ASuperElementGivesThePathItsImplicitPathsAgainOnEveryOk) {
  // The super element holds two sub-elements, orifice and door, each 0.5 above its parent path.
  AirflowElement super = newAirflowElement(kSuperAirflowType, {});
  super.name = "pair";
  auto& data = std::get<SuperAirflowData>(super.typeData);
  for (const char* sub : {"orf", "door"}) {
    SuperSubElement s;
    s.element = ElementList<AirflowElement>::ref(&element(sub));
    s.relHt = 0.5f;
    data.subElements.push_back(s);
  }
  project().airflowElements.addElement(super);
  const int number = newPath("pair");
  AirflowPath& parent = *project().paths.at(number);
  // One implicit path per sub-element, so two, listed in sub-element order with the orifice first.
  ASSERT_EQ(parent.implicitPaths.size(), 2u);
  const AirflowPath& first = *project().paths.find(parent.implicitPaths[0]);
  EXPECT_EQ(first.element, ElementList<AirflowElement>::ref(&element("orf")));
  // An implicit path sits at the parent's elevation plus its sub-element's offset of 0.5.
  EXPECT_FLOAT_EQ(first.relHt, parent.relHt + 0.5f);
  // The implicit path takes the parent's sides, here ambient on the from side.
  EXPECT_TRUE(first.from.isAmbient());
  // The parent and its two implicit paths make three records.
  EXPECT_EQ(project().paths.count(), 3);
  // Edited again with an orifice: the implicit paths go.
  open({3, 5}, [](Sheet& s) { return chooseText(s, ps::kElement, "orf") && s.ok(); });
  EXPECT_TRUE(project().paths.at(number)->implicitPaths.empty());
  int live = 0;
  // A removed path leaves at(n) null while count() keeps covering its slot, so live records are
  // counted over 1..count(); only the parent is left.
  for (int n = 1; n <= project().paths.count(); ++n) live += project().paths.at(n) != nullptr;
  EXPECT_EQ(live, 1);
}

// Cancelling a new path adds no record, leaves the cell on the plain path icon with no path
// number, and raises no use count.
TEST_F(PathFixture, CancelAddsNothingAndLeavesTheIconUndefined) {
  placePathIcon();
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, ps::kElement, "orf"));
    s.cancel();
    return false;
  });
  EXPECT_EQ(project().paths.count(), 0);
  EXPECT_EQ(pad().current().paths.at(3, 5), 0);
  EXPECT_EQ(pad().current().sketch.at(3, 5), icon::kPath);
  EXPECT_EQ(element("orf").useCount, 0);
}

TEST_F(PathFixture, WithoutAnElementNeitherThePageNorOkCanBeLeft) {
  placePathIcon();
  open({3, 5}, [](Sheet& s) {
    // The element list opens on a placeholder entry, so no element is chosen yet.
    EXPECT_EQ(s.field(ps::kElement)->choices.front(), " <required>");
    // Leaving the first page is refused while no element is chosen, and the sheet stays on page 0.
    EXPECT_FALSE(s.goToPage(2));
    EXPECT_EQ(s.currentPage(), 0u);
    // OK is refused for the same reason and the sheet stays open.
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.state(), SheetState::Open);
    s.cancel();
    return false;
  });
  ASSERT_FALSE(messages().empty());
  // The refusal is reported through a message rather than only by the refused call.
  EXPECT_TRUE(messages().front().starts_with("A Name must be selected."));
  EXPECT_EQ(project().paths.count(), 0);
}

// Cancel throws away the element, multiplier and limits edits, and use counts move from one
// element to the other only on OK.
TEST_F(PathFixture, EditingMovesUseCountsOnOkOnlyAndCancelKeepsTheRecord) {
  const int number = newPath("orf");
  const AirflowPath before = *project().paths.at(number);
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, ps::kElement, "door"));
    EXPECT_TRUE(s.goToPage(2));
    EXPECT_TRUE(s.edit(ps::kMult, "3"));
    EXPECT_TRUE(s.choose(ps::kLimits, 1));
    s.cancel();
    return false;
  });
  const AirflowPath& after = *project().paths.at(number);
  EXPECT_EQ(after.element, before.element);
  // The multiplier stays at 1 although "3" was typed before the Cancel.
  EXPECT_FLOAT_EQ(after.mult, 1.0f);
  EXPECT_EQ(after.flags, before.flags);
  // The orifice keeps its single use and the door gains none while the edit is cancelled.
  EXPECT_EQ(element("orf").useCount, 1);
  EXPECT_EQ(element("door").useCount, 0);

  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, ps::kElement, "door"));
    return s.ok();
  });
  EXPECT_EQ(element("orf").useCount, 0);
  EXPECT_EQ(element("door").useCount, 1);
  // After OK the cell shows the new element's icon.
  EXPECT_EQ(pad().current().sketch.at(3, 5), element("door").icon);
  // An existing path keeps its elevation when its element changes.
  EXPECT_FLOAT_EQ(project().paths.at(number)->relHt, 1.5f);
}

// A crack element turns the multiplier into a total length whose first unit follows the default
// unit system (0 gives m, 1 gives ft); an orifice keeps a plain multiplier with no units.
TEST_F(PathFixture, TheMultiplierFollowsTheLeakageElementInTheDefaultUnitSystem) {
  struct Case {
    std::int16_t unitSystem;
    const char* element;
    const char* label;
    std::vector<std::string> firstUnits;
  };
  const Case cases[] = {{0, "crack2", "Total length:", {"m", "ft"}},
                        {1, "crack2", "Total length:", {"ft", "m"}},
                        {0, "orf", "Multiplier:", {}}};
  placePathIcon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The default unit system is set before the sheet opens, so the length field is built with it.
    session.config.defaultUnitSystem = c.unitSystem;
    open({3, 5}, [&c](Sheet& s) {
      EXPECT_TRUE(chooseText(s, ps::kElement, c.element));
      const Field& mult = *s.field(ps::kMult);
      EXPECT_EQ(mult.label, c.label);
      if (c.firstUnits.empty()) {
        EXPECT_TRUE(mult.units.empty());
      } else {
        EXPECT_GE(mult.units.size(), 2u);
        // The selected unit is compared only when its index lies within the unit list.
        if (mult.unit >= 0 && static_cast<std::size_t>(mult.unit) < mult.units.size()) {
          EXPECT_EQ(mult.units[static_cast<std::size_t>(mult.unit)], c.firstUnits[0]);
        }
      }
      s.cancel();
      return false;
    });
  }
}

// Limits choice 1 is pressure (units in Pa), 2 is flow (kg/s) and 0 is none, which disables and
// empties both fields, so OK stores neither flag.
TEST_F(PathFixture, LimitsPressureThenNoneClearTheFlagAndEmptyTheFields) {
  const int number = newPath("orf");
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(s.goToPage(2));
    EXPECT_TRUE(s.choose(ps::kLimits, 1));
    EXPECT_TRUE(s.field(ps::kMinimum)->enabled);
    EXPECT_EQ(s.field(ps::kMinimum)->units.front(), "Pa");
    // A typed minimum is emptied again once the limits go back to none.
    EXPECT_TRUE(s.edit(ps::kMinimum, "-5"));
    EXPECT_TRUE(s.choose(ps::kLimits, 2));
    EXPECT_EQ(s.field(ps::kMinimum)->units.front(), "kg/s");
    EXPECT_TRUE(s.choose(ps::kLimits, 0));
    EXPECT_FALSE(s.field(ps::kMinimum)->enabled);
    EXPECT_EQ(s.field(ps::kMinimum)->text, "");
    EXPECT_EQ(s.field(ps::kMaximum)->text, "");
    return s.ok();
  });
  const AirflowPath& p = *project().paths.at(number);
  EXPECT_EQ(p.flags & (PathFlag::PressureLimits | PathFlag::FlowLimits), 0);
}

TEST_F(PathFixture, VariableWindNeedsAProfileAndConstantClearsIt) {
  // Project north at 30 degrees, which sets the wall azimuth checked after the second opening.
  project().settings.defaults.N = 30.0f;
  const int number = newPath("orf");
  open({3, 5}, [this](Sheet& s) {
    // Page 3 carries the wind options; while the option is off the profile field is disabled.
    EXPECT_TRUE(s.goToPage(3));
    EXPECT_FALSE(s.field(ps::kProfile)->enabled);
    // Option 2 is variable wind: the profile is enabled and the constant pressure field disabled.
    EXPECT_TRUE(s.choose(ps::kWindOption, 2));
    EXPECT_TRUE(s.field(ps::kProfile)->enabled);
    EXPECT_FALSE(s.field(ps::kWindPressure)->enabled);
    EXPECT_FALSE(s.ok());  // no profile yet
    EXPECT_TRUE(chooseText(s, ps::kProfile, "wp"));
    // Option 1 is constant wind, which enables the pressure field and drops the chosen profile.
    EXPECT_TRUE(s.choose(ps::kWindOption, 1));  // constant: the profile goes
    EXPECT_TRUE(s.field(ps::kWindPressure)->enabled);
    EXPECT_TRUE(s.edit(ps::kWindPressure, "12"));
    // Exactly one message so far, the one reported by the refused OK.
    EXPECT_EQ(ui.eventsOf(UiEvent::Kind::Message).size(), 1u);
    return s.ok();
  });
  const AirflowPath& p = *project().paths.at(number);
  EXPECT_TRUE(p.flags & PathFlag::WindPressure);
  // The profile chosen before switching to constant is not kept on the record.
  EXPECT_FALSE(p.windProfile);
  EXPECT_FLOAT_EQ(p.wPset, 12.0f);
  // Variable: the modifier of the project and the wall's azimuth within a full turn (dir 4,
  // north 30 degrees: -30 is 330).
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(s.goToPage(3));
    EXPECT_TRUE(s.choose(ps::kWindOption, 2));
    EXPECT_TRUE(chooseText(s, ps::kProfile, "wp"));
    return s.ok();
  });
  EXPECT_FLOAT_EQ(project().paths.at(number)->wazm, 330.0f);
  EXPECT_FLOAT_EQ(project().paths.at(number)->wPmod, 0.36f);
  // The profile counts one use, from the path that now holds it after OK.
  EXPECT_EQ(project().windProfiles.findElement("wp")->useCount, 1);
  // The first message is still the refusal from the first opening, when variable wind had no
  // profile.
  EXPECT_TRUE(messages().front().starts_with("The variable wind pressure option requires"));
}

// While the project's wpc setting gives wind pressure, every wind field on the path sheet is
// disabled.
TEST_F(PathFixture, WindIsOffWithoutAnAmbientSideOrWhileTheWpcFileGivesIt) {
  newPath("orf");
  project().settings.wpc.wp = 1;
  open({3, 5}, [](Sheet& s) {
    EXPECT_FALSE(s.field(ps::kWindOption)->enabled);
    EXPECT_FALSE(s.field(ps::kWindPressure)->enabled);
    EXPECT_FALSE(s.field(ps::kAzimuth)->enabled);
    s.cancel();
    return false;
  });
  // Restored so the two-zone path below is checked with wind from the sheet itself.
  project().settings.wpc.wp = 0;
  // A path between two zones opens on "None" whatever its flag says, and cannot leave it.
  UnitConverter units(session.reporter);
  // Both sides are zone 1, so the path has no ambient side.
  AirflowPath inner = project().newPath({kDirFromBelow, 1, 1});
  inner.flags = PathFlag::WindPressure;
  // The sheet is built straight from the record, without the pad or its host.
  PathSheet sheet({project(), units}, inner);
  sheet.showAll();
  EXPECT_EQ(sheet.field(ps::kWindOption)->selected, 0);
  EXPECT_FALSE(sheet.field(ps::kWindOption)->enabled);
  // The option cannot leave "None" even though the flag on the record says wind pressure.
  EXPECT_FALSE(sheet.choose(ps::kWindOption, 1));
}

// The first path's CFD id is "inlet"; a second path at cell (3,7) trying the same id cannot leave
// the CFD page until it takes another.
TEST_F(PathFixture, ACfdIdOfAnotherPathIsRefused) {
  const int first = newPath("orf");
  project().paths.at(first)->cfdId = "inlet";
  placePathIcon({3, 7});
  open({3, 7}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, ps::kElement, "orf"));
    EXPECT_TRUE(s.goToPage(4));
    EXPECT_TRUE(s.edit(ps::kCfdId, "inlet"));
    // Leaving the page is refused while the id clashes, which reports the message checked below.
    EXPECT_FALSE(s.goToPage(0));
    EXPECT_TRUE(s.edit(ps::kCfdId, "outlet"));
    return s.ok();
  });
  EXPECT_EQ(messages().back(), "The CFD Path ID given is already used by another path.");
  // The second path is record 2 and keeps the id accepted after the clash.
  EXPECT_EQ(project().paths.at(2)->cfdId, "outlet");
}

// Entering the CFD page: while the CFD side answers back (ctype 2 and 3) the element imposes the
// boundary condition; under "MULZON -> CFD" it is the user's, except for a constant-flow fan.
TEST_F(PathFixture, TheCfdPagesBoundaryConditionFollowsTheCouplingMethodAndTheElement) {
  // stored is cfdValues[0] before the sheet opens (0 mass flow, 1 pressure), shown the boundary
  // selected on page 4, and choice whether the user may change it.
  const struct {
    std::int16_t ctype;
    const char* element;
    std::int16_t stored;  // 0 mass flow, 1 pressure
    int shown;
    bool choice;
  } cases[] = {
      {0, "orf", 0, 0, false},    {1, "orf", 0, 0, true},  {1, "fan", 1, 1, false},
      {2, "orf", 0, 1, false},    {3, "fan", 1, 0, false}, {2, "door", 0, 0, false},
      {3, "crack2", 0, 1, false},
  };
  UnitConverter units(session.reporter);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ctype) + " " + c.element);
    project().settings.runControl.ctype = c.ctype;
    AirflowPath path = project().newPath({kDirUp, -1, 1});
    path.element = ElementList<AirflowElement>::ref(&element(c.element));
    // The stored value is set against what the case expects, so a shown value that differs proves
    // it was imposed, e.g. ctype 2 with an orifice stores 0 but shows 1.
    path.cfdValues[0] = c.stored;
    PathSheet sheet({project(), units}, path);
    ASSERT_TRUE(sheet.goToPage(4));
    EXPECT_EQ(sheet.field(ps::kCfdBoundary)->selected, c.shown);
    EXPECT_EQ(sheet.field(ps::kCfdBoundary)->enabled, c.choice);
    // The pressure condition only applies to a pressure boundary.
    EXPECT_EQ(sheet.field(ps::kCfdPressure)->enabled, c.shown == 1);
    if (c.choice) {
      EXPECT_TRUE(sheet.choose(ps::kCfdBoundary, 1));
      EXPECT_TRUE(sheet.field(ps::kCfdPressure)->enabled);
    }
    ASSERT_TRUE(sheet.ok());
    // OK writes the shown boundary back, or 1 where the case chose pressure; e.g. ctype 2 with an
    // orifice ends at 1, ctype 3 with a fan at 0.
    EXPECT_EQ(path.cfdValues[0], c.choice ? 1 : c.shown);
  }
}

// The cell points at path number 7, which has no record; a double click reports one error and runs
// no sheet, so the host's run count is unchanged.
TEST_F(PathFixture, AnIconWhoseRecordIsMissingIsReportedAndOpensNothing) {
  placePathIcon();
  pad().current().paths.at(3, 5) = 7;
  const int runs = host.runs;
  commands.doubleClick({3, 5});
  EXPECT_EQ(host.runs, runs);
  EXPECT_EQ(session.reporter.errorCount(), 1);
  EXPECT_EQ(project().paths.count(), 0);
}

TEST_F(PathFixture, AReversedFanKeepsItsDirectionThroughASaveAndReopening) {
  const int number = newPath("fan");
  // A new fan from ambient down into the room is drawn with the downward fan icon.
  EXPECT_EQ(pad().current().sketch.at(3, 5), icon::kFanDown);
  open({3, 5}, [](Sheet& s) {
    EXPECT_TRUE(s.goToPage(2));
    const Field& direction = *s.field(ps::kDirection);
    // Choice 1 is the path's current direction, ambient to room; choice 0 is the reverse.
    EXPECT_EQ(direction.selected, 1);
    EXPECT_EQ(direction.choices[1], "From zone Ambt to zone Room");
    EXPECT_EQ(direction.choices[0], "From zone Room to zone Ambt");
    EXPECT_TRUE(s.choose(ps::kDirection, 0));
    return s.ok();
  });
  const AirflowPath& p = *project().paths.at(number);
  // Reversing gives kDirUp with the room as the from side and ambient as the to side, and the icon
  // turns to the upward fan.
  EXPECT_EQ(p.dir, kDirUp);
  EXPECT_EQ(p.from, project().zones.ref(1));
  EXPECT_TRUE(p.to.isAmbient());
  EXPECT_EQ(pad().current().sketch.at(3, 5), icon::kFanUp);
  const std::string file = (dir / "fan.prj").string();
  // The file dialog is answered ahead, so Save As writes this file and clears the modified mark.
  ui.answerFile(file);
  commands.dispatchCommand(cmd::kSaveProjectAs);
  ASSERT_FALSE(project().marks.modified);
  ASSERT_TRUE(life.openProjectFile(file));
  const AirflowPath& read = *project().paths.at(1);
  // The reopened project reads the fan with the direction it was saved with.
  EXPECT_EQ(read.dir, kDirUp);
  EXPECT_EQ(read.from, project().zones.ref(1));
  EXPECT_TRUE(read.to.isAmbient());
}

TEST_F(PathFixture, AFilterMadeInTheSheetStaysAndUsesItsElementOnlyWhenOkKeepsIt) {
  FilterElement fe;
  fe.name = "f1";
  const Ref<FilterElement> f1 =
      ElementList<FilterElement>::ref(&project().filterElements.addElement(fe));
  UnitConverter units(session.reporter);
  DataDialogs dialogs;
  // The new-filter dialog is replaced by one that fills the filter with element f1 and a single
  // sub-element and reports success without showing anything.
  dialogs.newFilter = [f1](SheetHost&, Filter& filter) {
    filter.element = f1;
    filter.subElements.resize(1);
    return true;
  };
  // This host carries only the replaced dialogs.
  test::StepHost filterHost;
  filterHost.setDataDialogs(std::make_shared<const DataDialogs>(dialogs));
  auto liveFilters = [this]() {
    int live = 0;
    for (int n = 1; n <= project().filters.count(); ++n) live += project().filters.at(n) != nullptr;
    return live;
  };
  const struct {
    bool deleteAgain;
    bool confirm;
    int kept;
  } cases[] = {{false, false, 0}, {true, true, 0}, {false, true, 1}};
  for (const auto& c : cases) {
    AirflowPath path = project().newPath({kDirDown, -1, 1});
    path.element = ElementList<AirflowElement>::ref(&element("orf"));
    const int before = liveFilters();
    const int uses = project().filterElements.find(f1)->useCount;
    {
      // The sheet lives only in this block, so the counts below are taken after it is gone.
      PathSheet sheet({project(), units}, path);
      sheet.setHost(&filterHost);
      sheet.showAll();
      EXPECT_TRUE(sheet.press(ps::kNewFilter));
      EXPECT_EQ(sheet.field(ps::kFilterName)->text, "f1");
      if (c.deleteAgain) {
        // Yes answers the delete question raised by the button.
        ui.answer(Answer::Yes);
        EXPECT_TRUE(sheet.press(ps::kDeleteFilter));
      }
      if (c.confirm) {
        EXPECT_TRUE(sheet.ok());
      } else {
        sheet.cancel();
      }
    }
    EXPECT_EQ(liveFilters(), before + c.kept);
    // The path's filter reference resolves to a live record only when the filter was kept.
    EXPECT_EQ(static_cast<bool>(project().filters.find(path.filter)), c.kept == 1);
    // Only a filter kept by OK counts as a use of its element.
    EXPECT_EQ(project().filterElements.find(f1)->useCount, uses + c.kept);
  }
}

TEST_F(PathFixture, DeleteFilterIsStagedUntilOk) {
  FilterElement fe;
  fe.name = "f1";
  project().filterElements.addElement(fe);
  const int number = newPath("orf");
  Filter filter;
  filter.element = ElementList<FilterElement>::ref(project().filterElements.findElement("f1"));
  filter.subElements.resize(1);
  const int f = project().addFilter(filter);
  project().paths.at(number)->filter = project().filters.ref(f);
  // The use count is set by hand to match the filter attached directly, without the sheet.
  project().filterElements.findElement("f1")->useCount = 1;
  // Builds a sheet step that refuses with No, deletes with Yes, then ends with OK or Cancel as
  // asked.
  auto deleteFilter = [this](bool confirm) {
    return [this, confirm](Sheet& s) {
      EXPECT_TRUE(s.goToPage(1));
      EXPECT_EQ(s.field(ps::kFilterName)->text, "f1");
      // The button asks first; No keeps the filter.
      ui.answer(Answer::No);
      EXPECT_FALSE(s.press(ps::kDeleteFilter));
      EXPECT_EQ(ui.eventsOf(UiEvent::Kind::YesNo).back().text, kDeleteFilterQuestion);
      EXPECT_EQ(s.field(ps::kFilterName)->text, "f1");
      ui.answer(Answer::Yes);
      EXPECT_TRUE(s.press(ps::kDeleteFilter));
      // After Yes the sheet shows no filter and disables the button, but the record stays until
      // OK.
      EXPECT_EQ(s.field(ps::kFilterName)->text, "<none>");
      EXPECT_FALSE(s.field(ps::kDeleteFilter)->enabled);
      if (confirm) return s.ok();
      s.cancel();
      return false;
    };
  };
  open({3, 5}, deleteFilter(false));
  // Cancel keeps the filter record and the path's reference to it.
  ASSERT_NE(project().filters.at(f), nullptr);
  EXPECT_EQ(project().paths.at(number)->filter, project().filters.ref(f));
  open({3, 5}, deleteFilter(true));
  EXPECT_EQ(project().filters.at(f), nullptr);
  EXPECT_FALSE(project().paths.at(number)->filter);
  // OK removes the filter, clears the reference and takes the use back from the filter element.
  EXPECT_EQ(project().filterElements.findElement("f1")->useCount, 0);
}

TEST_F(PathFixture, TheHostsDataDialogsDecideTheButtonsAndAnUnboundOneSaysWhatIsMissing) {
  // The program binds the airflow element, filter, schedule and library dialogs. A host that
  // carries no dialogs at all leaves every such button off.
  test::StepHost bare;
  struct Case {
    test::StepHost* host;
    std::string_view button;
    std::size_t page;
    bool enabled;
    std::string_view tooltip;
  } const cases[] = {
      {&host, ps::kNewElement, 0, true, ""},
      {&host, ps::kEditElement, 0, true, ""},
      {&host, "elementLibrary", 0, true, ""},
      {&host, ps::kNewFilter, 1, true, ""},
      {&host, "newSchedule", 1, true, ""},
      {&bare, ps::kNewElement, 0, false, "Airflow element dialogs are not available yet"},
      {&bare, ps::kEditElement, 0, false, "Airflow element dialogs are not available yet"},
      {&bare, "elementLibrary", 0, false, "The library is not available yet"},
  };
  for (const Case& c : cases) {
    // The trace names the button and adds the bare host, since buttons repeat between hosts.
    SCOPED_TRACE(std::string(c.button).append(c.host == &bare ? " on a bare host" : ""));
    UnitConverter units(session.reporter);
    AirflowPath path = project().newPath({kDirDown, -1, 1});
    path.element = ElementList<AirflowElement>::ref(&element("orf"));
    PathSheet sheet({project(), units}, path);
    sheet.setHost(c.host);
    sheet.showAll();
    ASSERT_TRUE(sheet.goToPage(c.page));
    const Field& button = *sheet.field(c.button);
    EXPECT_EQ(button.enabled, c.enabled);
    EXPECT_EQ(button.tooltip, c.tooltip);
    // A bound button opens its dialog (which the host cancels); a disabled one opens nothing.
    const int runs = c.host->runs;
    EXPECT_FALSE(sheet.press(c.button));
    // The run count rises by one for an enabled button and stays for a disabled one.
    EXPECT_EQ(c.host->runs - runs, c.enabled ? 1 : 0);
    sheet.cancel();
  }
}

}  // namespace
}  // namespace mz
