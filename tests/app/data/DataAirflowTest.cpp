// Data > Airflow Elements: the element list, the model chooser and its rules, the super element
// sheet, and what OK and Delete do to the project, played as `mulzon edit` scripts.

#include "app/data/DataAirflow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <cstdio>
#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "elements/sheets/AfeChooser.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// `names()` returns the project's airflow elements in list order, which lets tests check name
// ordering. `element()` may return null for an unknown name. `failure` is streamed after a failed
// `play`.
struct DataFixture : test::ScriptedProject {
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const AirflowElement& e : life.project().airflowElements.all()) list.push_back(e.name);
    return list;
  }
  const AirflowElement* element(std::string_view name) {
    return life.project().airflowElements.findElement(name);
  }
  std::string failure;
};

// Given the path cell's wall state (`nullopt` when there is no cell) and whether a super element
// is allowed, each case lists the model types 0–27 that are refused. Without super elements 27
// drops out, on a wall 10 and 11 drop out, and off a wall 18 and 19 drop out.
TEST(ModelChooser, TheRulesOfThePathCellAndTheSuperElementDecideWhatIsOffered) {
  struct Case {
    std::optional<bool> onWall;
    bool super;
    std::vector<std::int16_t> unavailable;
  };
  const Case cases[] = {
      {std::nullopt, true, {}},     {std::nullopt, false, {27}},
      {true, true, {10, 11}},   // stairwell and shaft cross floors, not walls
      {false, true, {18, 19}},  // doors sit in walls
      {false, false, {18, 19, 27}},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> refused;
    // Both -1 and 28 are iterated, but only 0 to 27 are collected. 28 is checked on its own below,
    // and -1 is never checked.
    for (std::int16_t t = -1; t <= 28; ++t)
      if (t >= 0 && t <= 27 && !modelAvailable(t, {c.onWall, c.super})) refused.push_back(t);
    EXPECT_EQ(refused, c.unavailable);
    EXPECT_FALSE(modelAvailable(28, {c.onWall, c.super}));
  }
}

// A preselected type that is not offered falls back to 0, which is 10 on a wall and 27 without
// super elements. All groups share one choice: picking group1 entry 2 (type 16) clears group4's
// selection to -1.
TEST(ModelChooser, APreselectionThatIsNotOfferedBecomesTheOrificeAndOneChoiceSpansTheGroups) {
  test::Diagnostics d;
  AirflowModelChooser onWall(d.reporter, 10, {true, true});
  EXPECT_EQ(onWall.chosenType(), 0);
  AirflowModelChooser chooser(d.reporter, 22, {std::nullopt, true});
  chooser.showAll();
  EXPECT_EQ(chooser.chosenType(), 22);
  EXPECT_EQ(chooser.field("group4")->selected, 2);
  EXPECT_TRUE(chooser.choose("group1", 2));
  EXPECT_EQ(chooser.chosenType(), 16);  // the quadratic crack
  EXPECT_EQ(chooser.field("group4")->selected, -1);
  EXPECT_EQ(chooser.field("group1")->selected, 2);
  AirflowModelChooser noSuper(d.reporter, 27, {std::nullopt, false});
  EXPECT_EQ(noSuper.chosenType(), 0);
  // The super element's group refuses the choice, and the chosen type stays 0.
  EXPECT_FALSE(noSuper.choose("group6", 0));
  EXPECT_EQ(noSuper.chosenType(), 0);
}

// The first New picks the crack by its text. The second New accepts the preselection, which is the
// crack remembered from before. The third picks group4 entry 0 (type 20) and is cancelled, but the
// chooser still remembers 20. Elements end up sorted by name, so `"ac"` comes before `"zc"`.
TEST_F(DataFixture, NewElementsGoIntoTheListInNameOrderAndTheChooserRemembersTheModel) {
  ASSERT_TRUE(
      play("command 4018\n"
           "press new\ndump\nchoose group0 \"Crack description\"\nok\nset name zc\nok\n"
           "press new\nok\nset name ac\nok\n"
           "press new\nchoose group4 0\nok\nset name x\ncancel\n"
           "ok\n"))
      << failure;
  EXPECT_THAT(names(), ElementsAre("ac", "zc"));
  EXPECT_EQ(element("ac")->type, 9);  // the crack, preselected the second time
  EXPECT_EQ(session.dialogs.lastAirflowModel, 20);
  EXPECT_TRUE(life.project().marks.modified);
  // The super element needs an element to hold: not offered at the first New.
  EXPECT_THAT(out.str(), HasSubstr("choices=-Super element"));
}

// Both `a` and `b` are type 0. OK on `s` with only one sub-element is refused. Replace puts `b` in
// place of sub 0, keeping the filtered mark checked at that moment. The last Add takes the
// schedulable mark. Naming the super `"a"` is refused as an existing name, and `"s"` is accepted.
TEST_F(DataFixture, ASuperElementHoldsTwoOrMoreSubElementsWithOneSchedulable) {
  ASSERT_TRUE(
      play("command 4018\n"
           "press new\nchoose group0 0\nok\nset name a\nok\n"
           "press new\nchoose group0 0\nok\nset name b\nok\n"
           "press new\nchoose group6 0\nok\nset name s\n"
           "choose available a\ncheck schedulable on\npress add\n"
           "ok\n"
           "choose available b\nset relHt 2.5\npress add\n"
           "choose subElements 0\ncheck schedulable off\ncheck filtered on\n"
           "choose available b\npress replace\n"
           "check schedulable on\npress add\n"
           "set name a\nok\nset name s\nok\n"
           "ok\n"))
      << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("A super air flow element requires at least 2 sub elements."));
  EXPECT_THAT(messages.str(), HasSubstr("May not use existing name"));
  const AirflowElement* super = element("s");
  ASSERT_NE(super, nullptr);
  const auto& subs = super->superData()->subElements;
  ASSERT_EQ(subs.size(), 3u);
  const Ref<AirflowElement> a = ElementList<AirflowElement>::ref(element("a"));
  const Ref<AirflowElement> b = ElementList<AirflowElement>::ref(element("b"));
  EXPECT_EQ(subs[0].element, b);  // replaced, loaded from the list with its elevation
  EXPECT_TRUE(subs[0].filtered);
  EXPECT_FLOAT_EQ(subs[0].relHt, 0.0f);
  EXPECT_EQ(subs[1].element, b);
  EXPECT_FLOAT_EQ(subs[1].relHt, 2.5f);
  // The last Add took the schedulable mark from the others.
  EXPECT_FALSE(subs[0].schedulable);
  EXPECT_FALSE(subs[1].schedulable);
  EXPECT_TRUE(subs[2].schedulable);
  EXPECT_EQ(subs[2].element, b);
  EXPECT_NE(subs[2].element, a);
}

// `office.prj` has a path 1 using `crack`, and the super element holds `free` twice. Each `answer`
// queues the reply to the delete confirmation that follows it. Deleting `free` is refused while
// `super` exists, declined once with no, and done with yes.
TEST_F(DataFixture, DeleteIsRefusedWhileAPathOrASuperElementUsesTheElement) {
  open("office.prj");
  ASSERT_TRUE(
      play("command 4018\n"
           "press new\nchoose group0 0\nok\nset name free\nok\n"
           "press new\nchoose group6 0\nok\nset name super\n"
           "choose available free\npress add\npress add\nok\n"
           "choose elements crack\npress delete\n"
           "choose elements free\npress delete\n"
           "choose elements super\nanswer yes\npress delete\n"
           "choose elements free\nanswer no\npress delete\n"
           "choose elements free\nanswer yes\npress delete\n"
           "ok\n"))
      << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Element crack is used by path 1 and cannot be deleted."));
  EXPECT_THAT(messages.str(),
              HasSubstr("Element free is used by super element super and cannot be deleted."));
  // Only `crack` is left; `free` and `super` are gone.
  EXPECT_THAT(names(), ElementsAre("crack"));
}

// Three elements are saved, read back and saved again. The two files must match byte for byte, so
// reading loses nothing that saving writes.
TEST_F(DataFixture, ElementsMadeThroughTheSheetsSaveReadAndSaveAgainByteForByte) {
  ASSERT_TRUE(
      play("command 4018\n"
           "press new\nchoose group0 \"Crack description\"\nok\nset name c\n"
           "set description \"a crack\"\nok\n"
           "press new\nchoose group1 \"Crack description\"\nok\nset name q\nok\n"
           "press new\nchoose group6 0\nok\nset name s\nchoose available c\n"
           "set relHt 1.25\ncheck schedulable on\npress add\nchoose available q\n"
           "set relHt 0\ncheck schedulable off\ncheck filtered on\npress add\nok\n"
           "ok\n"))
      << failure;
  const auto first = dir / "first.prj";
  const auto second = dir / "second.prj";
  ASSERT_TRUE(life.saveProjectTo(first.string()));
  ASSERT_TRUE(life.openProjectFile(first.string()));
  ASSERT_TRUE(life.saveProjectTo(second.string()));
  const std::string text = test::readFile(first);
  EXPECT_EQ(text, test::readFile(second));
  EXPECT_THAT(text, HasSubstr("3 ! flow elements:\n"));
  EXPECT_THAT(text, HasSubstr(" plr_crack c\na crack\n"));
  // The super element names the schedulable sub-element's element and its elevation unit.
  EXPECT_THAT(text, HasSubstr("sup_afe s\n\n  2 1 0\n  1 1.25 0\n  2 0 1\n"));
}

// The chooser's group and entry of each type, and what its sheet needs beyond the defaults to
// be accepted.
struct TypeScript {
  // Type code that the element made by this entry must end up with.
  std::int16_t type;
  // Argument to the script's `choose`: a group field id and the entry index in it.
  const char* choice;
  // Script lines run after the name, filling what the defaults leave invalid; empty when the
  // defaults already pass.
  const char* fields;
};

// The four points are entered on the `fanData` sub-sheet, one `insert` each, and the sub-sheet is
// closed by its own `ok`.
constexpr const char* kFanPoints =
    // dP = 200 - 50 F - 20 F^2 - 10 F^3: falling, without turning points.
    "press fanData\n"
    "set flow 0\nset pressure 200\npress insert\n"
    "set flow 0.5\nset pressure 168.75\npress insert\n"
    "set flow 1\nset pressure 120\npress insert\n"
    "set flow 1.5\nset pressure 46.25\npress insert\nok\n";
// Four points with rising x and y: (0,0), (1,1), (2,3), (3,4).
constexpr const char* kSplinePoints =
    "set x 0\nset y 0\npress add\nset x 1\nset y 1\npress add\n"
    "set x 2\nset y 3\npress add\nset x 3\nset y 4\npress add\n";

// Rows run in type order, 0 to 27. Group membership does not follow the codes: for example 12 and
// 13 are in group3, and 14 to 17 in group1. Type 27 must come last, because its super element
// holds `t00` and `t01` made earlier in the same script.
const TypeScript kTypeScripts[] = {
    {0, "group0 0", "set A 0.02\n"},
    {1, "group0 1", "set item 10\n"},
    {2, "group0 2", "set length 5\n"},
    {3, "group0 3", "set area 3\n"},
    {4, "group0 4", ""},
    {5, "group0 5", ""},
    {6, "group0 6", ""},
    {7, "group0 7", ""},
    {8, "group0 8", ""},
    {9, "group0 9", ""},
    {10, "group0 10", ""},
    {11, "group0 11", ""},
    {12, "group3 0", ""},
    {13, "group3 1", ""},
    {14, "group1 0", "set a 1\nset b 2\n"},
    {15, "group1 1", "set a 1\nset b 2\n"},
    {16, "group1 2", ""},
    {17, "group1 3", ""},
    {18, "group2 0", ""},
    {19, "group2 1", ""},
    {20, "group4 0", ""},
    {21, "group4 1", ""},
    {22, "group4 2", kFanPoints},
    {23, "group5 0", kSplinePoints},
    {24, "group5 1", kSplinePoints},
    {25, "group5 2", kSplinePoints},
    {26, "group5 3", kSplinePoints},
    {27, "group6 0", "choose available t00\npress add\nchoose available t01\npress add\n"},
};

TEST_F(DataFixture, AnElementOfEveryTypeMadeByScriptSavesAndReadsBackByteForByte) {
  std::string script = "command 4018\n";
  for (const TypeScript& t : kTypeScripts) {
    char name[8];
    // `%02d` pads the code, so type 5 is named `"t05"`. Eight bytes hold `"t27"` with room to
    // spare.
    std::snprintf(name, sizeof name, "t%02d", t.type);
    script.append("press new\nchoose ").append(t.choice).append("\nok\nset name ");
    script.append(name).append("\n").append(t.fields).append("ok\n");
  }
  script += "ok\n";
  ASSERT_TRUE(play(script)) << failure << "\n" << messages.str();
  // One element per table row, 28 in all.
  ASSERT_EQ(life.project().airflowElements.size(), std::size(kTypeScripts)) << messages.str();
  for (const TypeScript& t : kTypeScripts) {
    char name[8];
    std::snprintf(name, sizeof name, "t%02d", t.type);
    const AirflowElement* e = element(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->type, t.type) << name;
  }
  const auto first = dir / "first.prj";
  const auto second = dir / "second.prj";
  ASSERT_TRUE(life.saveProjectTo(first.string()));
  ASSERT_TRUE(life.openProjectFile(first.string()));
  // The reopened project must still hold every element before the second save.
  ASSERT_EQ(life.project().airflowElements.size(), std::size(kTypeScripts));
  ASSERT_TRUE(life.saveProjectTo(second.string()));
  EXPECT_EQ(test::readFile(first), test::readFile(second));
}

// Choosing icon 1 for `crack` sets its icon code to 25. Every path of that element, on every
// level, must then show 25 both on its level item and in its `icn`.
TEST_F(DataFixture, AnEditedOpeningSizeGoesToEveryPathIconOfTheElementOnEveryLevel) {
  open("office.prj");
  ASSERT_TRUE(play("command 4018\nchoose elements crack\npress edit\nchoose icon 1\nok\nok\n"))
      << failure;
  EXPECT_EQ(element("crack")->icon, 25);
  // The pad's current level is stored into the project first, so the scan reads the current
  // drawing.
  life.storeCurrentLevel();
  int paths = 0;
  const Project& project = life.project();
  for (std::size_t l = 0; l < project.levels.size(); ++l)
    for (const LevelItem& item : project.levels[l].items) {
      const AirflowPath* path =
          item.code >= 23 && item.code <= 31 ? project.paths.at(item.number) : nullptr;
      if (!path) continue;
      ++paths;
      EXPECT_EQ(item.code, 25);
      EXPECT_EQ(path->icn, 25);
    }
  // All five paths found use `crack`, and each was updated.
  EXPECT_EQ(paths, 5);
  EXPECT_TRUE(project.marks.modified);
}

// The command stays disabled until a `ScriptRunner` is built on the commands, giving the sheets a
// host.
TEST_F(DataFixture, TheDataCommandNeedsNormalModeAndASheetHost) {
  EXPECT_FALSE(commands.commandState(cmd::kAirflowElements).enabled);
  ScriptRunner runner(commands, &ui, "", out);
  EXPECT_TRUE(commands.commandState(cmd::kAirflowElements).enabled);
}

}  // namespace
}  // namespace mz
