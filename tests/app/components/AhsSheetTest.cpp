// The simple AHS sheet and the supply and return point sheets opened on their icons: a system
// exists only after OK, systems made in reverse name order stay named by their own icons, and a
// point joins the zone it is drawn in with its system's supply or return zone.

#include <gtest/gtest.h>

#include "ItemSheetFixture.h"
#include "app/components/AhsSheet.h"

namespace mz {
namespace {

using AhsFixture = test::ItemSheetFixture;
using test::chooseText;

// placeAhs drops the icon with the icon command at the cursor, queues a host step, then
// double-clicks the icon so the step drives the sheet that opens. A step returns false when it
// cancels and otherwise the result of ok.
struct AhsRoom : AhsFixture {
  // An AHS icon at the cell, defined through its sheet with `name` (cancelled when empty).
  void placeAhs(CellPos at, std::string name) {
    pad().setCursor(at.row, at.column);
    commands.dispatchCommand(cmd::kIconAhs);
    ASSERT_EQ(pad().current().sketch.at(at.row, at.column), icon::kAhs);
    // name is captured by value into the queued step.
    host.steps.push_back([name](Sheet& s) {
      if (name.empty()) {
        s.cancel();
        return false;
      }
      return s.edit("name", name) && s.ok();
    });
    commands.doubleClick(at);
  }
  std::string ahsNameAt(CellPos at) {
    // The paths layer holds the system's number at its icon cell; ahsByNumber turns it into the
    // system, and "(none)" covers a cell without one.
    const SimpleAhs* s = project().ahsByNumber(pad().current().paths.at(at.row, at.column));
    return s ? s->name : std::string("(none)");
  }
};

TEST_F(AhsRoom, ASystemExistsOnlyAfterOkAndEachIconKeepsNamingItsOwnSystem) {
  placeAhs({20, 30}, "");
  EXPECT_EQ(project().ahs.size(), 0u);
  EXPECT_EQ(project().zones.count(), 1);  // no implicit zones were made
  EXPECT_EQ(pad().current().paths.at(20, 30), 0);
  // The icon command runs again on a cell that already holds the icon; the assertion in placeAhs
  // only needs the icon to be there afterwards.
  placeAhs({20, 30}, "north");
  placeAhs({22, 30}, "east");  // sorts before "north": the first system becomes number 2
  // Both lookups go through the number stored at each icon, so they check that the stored numbers
  // followed the renumbering.
  EXPECT_EQ(ahsNameAt({20, 30}), "north");
  EXPECT_EQ(ahsNameAt({22, 30}), "east");
  // Renaming "east" to "west" moves it behind "north" again.
  host.steps.push_back([](Sheet& s) { return s.edit("name", "west") && s.ok(); });
  commands.doubleClick({22, 30});
  EXPECT_EQ(ahsNameAt({20, 30}), "north");
  EXPECT_EQ(ahsNameAt({22, 30}), "west");
  // The supply zone is named after the system with "(Sup)" appended: after the rename, "west"
  // gives "west(Sup)".
  EXPECT_EQ(project().zones.find(project().ahs.findElement("west")->supplyZone)->name, "west(Sup)");
  // A name in use is refused and the old one shown again.
  host.steps.push_back([](Sheet& s) {
    // The edit itself is accepted. The clash is found at ok, which fails and puts "west" back into
    // the field.
    EXPECT_TRUE(s.edit("name", "north"));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.field("name")->text, "west");
    s.cancel();
    return false;
  });
  commands.doubleClick({22, 30});
  EXPECT_EQ(ahsNameAt({22, 30}), "west");
  // Through a save and an opening, the icons still name their systems.
  const std::string file = (dir / "ahs.prj").string();
  // answerFile supplies the path that the Save As prompt will receive.
  ui.answerFile(file);
  commands.dispatchCommand(cmd::kSaveProjectAs);
  ASSERT_TRUE(life.openProjectFile(file));
  EXPECT_EQ(ahsNameAt({20, 30}), "north");
  EXPECT_EQ(ahsNameAt({22, 30}), "west");
}

TEST_F(AhsRoom, TheSheetWritesFlowScheduleVolumesAndIntakeIntoTheSystemsRecords) {
  // The schedule must exist before the sheet opens so that "oa" is among its choices.
  WeekSchedule fraction;
  fraction.name = "oa";
  project().weekSchedules.addElement(fraction);
  pad().setCursor(20, 30);
  commands.dispatchCommand(cmd::kIconAhs);
  host.steps.push_back([](Sheet& s) {
    EXPECT_TRUE(s.edit("name", "ahs1"));
    EXPECT_TRUE(s.edit("minimumOA", "0.25"));
    // The negative fraction is refused, and 0.25 stays.
    EXPECT_FALSE(s.edit("minimumOA", "-1"));
    EXPECT_TRUE(chooseText(s, "schedule", "oa"));
    EXPECT_TRUE(s.edit("intakeZ", "4"));
    EXPECT_TRUE(s.goToPage(1));
    EXPECT_FALSE(s.field("supply.concentration")->enabled);  // no contaminants
    EXPECT_TRUE(s.edit("supply.volume", "12"));
    EXPECT_TRUE(s.goToPage(2));
    EXPECT_TRUE(s.edit("return.volume", "8"));
    return s.ok();
  });
  commands.doubleClick({20, 30});
  const SimpleAhs& system = *project().ahs.findElement("ahs1");
  const AirflowPath& rec = *project().paths.find(system.recirculationPath);
  // The minimum outdoor fraction lands on the recirculation path, intakeZ on the outdoor air
  // path's relHt, and the page 1 and page 2 volumes on the supply and return zones.
  EXPECT_FLOAT_EQ(rec.Fahs, 0.25f);
  EXPECT_EQ(rec.flags, PathFlag::AhsRecirculation);
  EXPECT_EQ(project().weekSchedules.findElement("oa")->useCount, 1);
  EXPECT_FLOAT_EQ(project().paths.find(system.outdoorAirPath)->relHt, 4.0f);
  EXPECT_FLOAT_EQ(project().zones.find(system.supplyZone)->Vol, 12.0f);
  EXPECT_FLOAT_EQ(project().zones.find(system.returnZone)->Vol, 8.0f);
}

TEST_F(AhsRoom, APointNeedsASystemAndJoinsItsZoneWithTheSystemsZone) {
  placeAhs({20, 30}, "A");
  const SimpleAhs& a = *project().ahs.findElement("A");
  for (const bool supply : {false, true}) {
    SCOPED_TRACE(supply ? "supply" : "return");
    // The return point goes at 6 7 and the supply point at 6 8, both inside zone 1.
    const CellPos at{6, supply ? 8 : 7};
    pad().setCursor(at.row, at.column);
    commands.dispatchCommand(supply ? cmd::kIconSupply : cmd::kIconReturn);
    // Cleared so that the message count below covers only this point's sheet.
    ui.clear();
    host.steps.push_back([supply](Sheet& s) {
      EXPECT_EQ(s.caption(), supply ? "Supply Point Properties" : "Return Point Properties");
      // The page change is refused while no AHS is chosen, and that refusal shows the single
      // message counted below.
      EXPECT_FALSE(s.goToPage(1));
      EXPECT_TRUE(chooseText(s, "ahs", "A"));
      EXPECT_TRUE(s.edit("flow", "0.1"));
      return s.ok();
    });
    commands.doubleClick(at);
    ASSERT_EQ(ui.eventsOf(UiEvent::Kind::Message).size(), 1u);
    EXPECT_NE(ui.eventsOf(UiEvent::Kind::Message)[0].text.find("An AHS must be selected."),
              std::string::npos);
    const AirflowPath& point = *project().paths.at(pad().current().paths.at(at.row, at.column));
    EXPECT_TRUE(point.flags & PathFlag::AhsPoint);
    EXPECT_FLOAT_EQ(point.Fahs, 0.1f);
    const Ref<Zone> room = project().zones.ref(1);
    // A supply point flows from the system's supply zone into the room; a return point flows from
    // the room into the return zone.
    EXPECT_EQ(point.from, supply ? a.supplyZone : room);
    EXPECT_EQ(point.to, supply ? room : a.returnZone);
  }
}

TEST_F(AhsRoom, ANonTraceSumAwayFromOneWarnsWhileTheValueIsKept) {
  // Two non-trace species whose defaults, 0.75 and 0.25, sum to 1.
  for (auto [name, concentration] : {std::pair<const char*, float>{"N2", 0.75f}, {"O2", 0.25f}}) {
    Species s;
    s.name = name;
    s.s = 1;
    s.t = 1;
    s.molwt = 28.0f;
    s.CCdef = concentration;
    project().species.addElement(s);
  }
  // This must succeed so that the sheet lists both species.
  ASSERT_TRUE(project().setContaminants(session.reporter));
  const struct {
    const char* first;
    const char* second;
    bool warns;
  } cases[] = {{"0.5", "0.49", false}, {"0.49", "0.5", false}, {"0.5", "0.48", true}};
  pad().setCursor(20, 30);
  // The icon is placed once. Each case reopens it and cancels, so no value carries over to the
  // next case.
  commands.dispatchCommand(cmd::kIconAhs);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " + " + c.second);
    ui.clear();
    host.steps.push_back([&c](Sheet& s) {
      EXPECT_TRUE(s.edit("name", "ahs"));
      EXPECT_TRUE(s.goToPage(1));
      EXPECT_TRUE(s.choose("supply.contaminants", 0));
      EXPECT_TRUE(s.edit("supply.concentration", c.first));
      EXPECT_TRUE(s.choose("supply.contaminants", 1));
      EXPECT_TRUE(s.edit("supply.concentration", c.second));
      s.cancel();
      return false;
    });
    commands.doubleClick({20, 30});
    // The first edit leaves the sum away from 1 in every case; the second decides.
    const std::vector<UiEvent> notices = ui.eventsOf(UiEvent::Kind::Message);
    ASSERT_EQ(notices.size(), c.warns ? 2u : 1u);
    EXPECT_NE(notices.back().text.find("Concentrations of non-trace contaminants should sum to 1"),
              std::string::npos);
  }
}

TEST_F(AhsRoom, CancelLeavesTheSystemAndEveryUseCountAndOkMovesThem) {
  WeekSchedule fraction;
  fraction.name = "oa";
  project().weekSchedules.addElement(fraction);
  FilterElement fe;
  fe.name = "f1";
  const Ref<FilterElement> f1 =
      ElementList<FilterElement>::ref(&project().filterElements.addElement(fe));
  pad().setCursor(20, 30);
  commands.dispatchCommand(cmd::kIconAhs);
  host.steps.push_back([](Sheet& s) {
    return s.edit("name", "ahs1") && chooseText(s, "schedule", "oa") && s.goToPage(1) &&
           s.edit("supply.volume", "12") && s.ok();
  });
  commands.doubleClick({20, 30});
  ASSERT_EQ(project().weekSchedules.findElement("oa")->useCount, 1);
  // The host's registry with a filter dialog, as the filters' module will bind it.
  DataDialogs dialogs = *host.dataDialogs();
  dialogs.newFilter = [f1](SheetHost&, Filter& filter) {
    filter.element = f1;
    filter.subElements.resize(1);
    return true;
  };
  host.setDataDialogs(std::make_shared<const DataDialogs>(dialogs));
  // Counts only the slots from 1 to count() that hold a filter, not count() itself.
  auto liveFilters = [this] {
    int live = 0;
    for (int n = 1; n <= project().filters.count(); ++n) live += project().filters.at(n) != nullptr;
    return live;
  };
  // Cancel runs first, so the OK case starts from whatever Cancel left, which must still be volume
  // 12 and a use count of 1.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    host.steps.push_back([confirm](Sheet& s) {
      EXPECT_TRUE(chooseText(s, "schedule", " <none>"));
      EXPECT_TRUE(s.goToPage(1));
      EXPECT_TRUE(s.edit("supply.volume", "20"));
      EXPECT_TRUE(s.goToPage(3));
      EXPECT_TRUE(s.press("outdoorNewFilter"));
      EXPECT_EQ(s.field("outdoorFilter")->text, "f1");
      if (confirm) return s.ok();
      s.cancel();
      return false;
    });
    commands.doubleClick({20, 30});
    const SimpleAhs& system = *project().ahs.findElement("ahs1");
    const AirflowPath& oa = *project().paths.find(system.outdoorAirPath);
    EXPECT_FLOAT_EQ(project().zones.find(system.supplyZone)->Vol, confirm ? 20.0f : 12.0f);
    EXPECT_EQ(project().weekSchedules.findElement("oa")->useCount, confirm ? 0 : 1);
    EXPECT_EQ(liveFilters(), confirm ? 1 : 0);
    // After OK the outdoor air path refers to the new filter, and its element f1 counts one use.
    EXPECT_EQ(static_cast<bool>(project().filters.find(oa.filter)), confirm);
    EXPECT_EQ(project().filterElements.find(f1)->useCount, confirm ? 1 : 0);
  }
}

}  // namespace
}  // namespace mz
