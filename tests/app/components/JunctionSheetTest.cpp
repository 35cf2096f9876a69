// Duct junctions and terminals: the junction rules in both of their forms, the code switched by
// the vertical connections, and the junction and terminal sheets opened from the drawing by
// `mulzon edit` scripts (define, edit, the owned vertical segment, the rules on OK, undefine,
// the terminal's filter and the owned segment's, which wait for the sheet's OK).

#include "app/components/JunctionSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "app/components/DuctSegmentSheet.h"
#include "app/session/Session.h"
#include "model/Project.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchSymbols.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(JunctionRules, EachRuleInItsCheckAndNoticeForm) {
  struct Case {
    JunctionCell cell;
    std::vector<std::string> checks;
    std::vector<std::string> notices;
  };
  const std::string upBelow = "Icon requires an upward junction on the sublevel";
  const std::string downAbove = "Icon on the sublevel requires a downward junction";
  const Case cases[] = {
      // A plain junction with two horizontal ducts and nothing below is sound.
      {{158, 0, true, 2, false}, {}, {}},
      {{158, 0, true, 1, false},
       {"Junction must connect to at least two horizontal ducts."},
       {"Junction must connect to at least two horizontal ducts"}},
      // Going down needs an upward junction or terminal below.
      {{160, 0, true, 1, false},
       {"Junction requires an upward junction from the level below."},
       {upBelow}},
      {{164, 158, true, 1, false},
       {"Terminal requires an upward junction from the level below."},
       {upBelow}},
      {{164, 163, true, 0, false}, {}, {}},
      {{161, 159, true, 1, false}, {}, {}},
      // Something comes up from below into a cell that does not go down.
      {{159, 159, true, 1, false},
       {"Junction requires a downward junction from the level above."},
       {downAbove}},
      {{162, 163, true, 1, false},
       {"Terminal requires a downward junction from the level above."},
       {downAbove}},
      {{0, 161, true, 0, false},
       {"Terminal requires a downward junction from the level above."},
       {downAbove}},
      // Without a level below nothing comes up.
      {{160, 159, false, 1, false},
       {"Junction requires an upward junction from the level below."},
       {upBelow}},
      {{159, 0, true, 0, false},
       {"Junction must connect to at least one horizontal duct"},
       {"Junction must connect to at least one horizontal duct"}},
      {{162, 0, true, 0, false},
       {"Terminal must connect to one horizontal duct."},
       {"Terminal must connect to one horizontal duct"}},
      {{159, 0, true, 2, true}, {"Junction cannot connect upward from highest level"}, {}},
      {{163, 0, true, 0, true}, {"A terminal cannot connect upward from highest level"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> checks;
    for (const JunctionProblem& p : junctionProblems(c.cell)) checks.emplace_back(p.check);
    EXPECT_EQ(checks, c.checks) << int(c.cell.code) << ' ' << int(c.cell.below);
    // The notices stop at the first rule that stops them.
    ScriptedUi ui;
    Session session{ui};
    const bool passed = junctionNotices(session.reporter, c.cell);
    std::vector<std::string> notices;
    for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Message)) {
      std::string text = e.text;
      while (!text.empty() && text.front() == ' ') text.erase(text.begin());
      while (!text.empty() && text.back() == '\n') text.pop_back();
      notices.push_back(text);
    }
    if (c.notices.empty() && !c.checks.empty()) {
      // The top-level rules have one text for both forms.
      EXPECT_EQ(notices, c.checks);
    } else {
      EXPECT_EQ(notices, c.notices) << int(c.cell.code);
    }
    // Only "at least one horizontal duct" lets the notices pass after it.
    const bool passes = c.checks.empty() ||
                        c.checks == std::vector<std::string>{
                                        "Junction must connect to at least one horizontal duct"};
    EXPECT_EQ(passed, passes) << int(c.cell.code);
  }
  // "at least one horizontal duct" is shown as an error and the rules go on to the top level.
  ScriptedUi ui;
  Session session{ui};
  EXPECT_FALSE(junctionNotices(session.reporter, {159, 0, true, 0, true}));
  const auto shown = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "ERROR");
  EXPECT_EQ(shown[1].caption, "WARNING");
  EXPECT_THAT(shown[1].text, HasSubstr("Junction cannot connect upward from highest level"));
}

TEST(JunctionRules, VerticalConnectionsSwitchTheCode) {
  struct Case {
    std::uint8_t from;
    bool up, down;
    std::uint8_t to;
  };
  const Case cases[] = {
      {158, false, false, 158},
      {158, true, false, 159},
      {158, false, true, 160},
      {158, true, true, 161},
      {161, false, true, 160},
      {161, false, false, 158},
      {162, true, false, 163},
      {162, false, true, 164},
      {163, false, false, 162},
      // A terminal goes one way: ticking the other way moves it.
      {163, true, true, 164},
      {164, true, true, 163},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(junctionCode(c.from, c.up, c.down), c.to)
        << int(c.from) << ' ' << c.up << ' ' << c.down;
    EXPECT_EQ(connectsUp(c.to), c.to == 159 || c.to == 161 || c.to == 163);
    EXPECT_EQ(connectsDown(c.to), c.to == 160 || c.to == 161 || c.to == 164);
  }
}

// The office with ducts (two levels, a duct element "main"), drawn on further by scripts.
struct JunctionFixture : test::ScriptedProject {
  void SetUp() override { open("office-ducts.prj"); }
  Project& project() { return life.project(); }
  const LevelLayers& layers() { return life.pad().current(); }
  const Junction& junctionAt(int row, int column) {
    const Junction* j = project().junctions.at(layers().paths.at(row, column));
    EXPECT_NE(j, nullptr) << row << ',' << column;
    static const Junction none;
    return j ? *j : none;
  }
  // A duct from (row, column) `steps` lattice steps in direction `key`.
  static std::string duct(int row, int column, std::string_view key, int steps) {
    std::string s = "cursor " + std::to_string(row) + ' ' + std::to_string(column);
    s.append("\ncommand 4015\nkey enter\n");
    for (int i = 0; i < steps; ++i) s.append("key ").append(key).append("\n");
    return s.append("key enter\nkey escape\n");
  }
};

TEST_F(JunctionFixture, ATerminalIsDefinedWithItsBalanceDataDirectionAndDuctArea) {
  ASSERT_TRUE(play(duct(10, 20, "right", 4) +
                   "dblclick 10 20\ndump\nset freeFaceArea 0.05\ncheck balance on\n"
                   "set lossCoefficient 0.5\nset T0 300\nset relHt 1.5\nok\n"))
      << failure << messages.str();
  EXPECT_THAT(out.str(), HasSubstr("Duct Terminal Properties"));
  EXPECT_EQ(layers().ducts.at(10, 20), kTerminalIcon);
  const Junction& t = junctionAt(10, 20);
  EXPECT_EQ(t.t, JunctionKind::Terminal);
  EXPECT_EQ(t.icon, kTerminalIcon);
  EXPECT_FLOAT_EQ(t.terminal.freeFaceArea, 0.05f);
  EXPECT_FLOAT_EQ(t.terminal.lossCoefficient, 0.5f);
  EXPECT_EQ(t.terminal.balance, 1);
  EXPECT_FLOAT_EQ(t.T0, 300.0f);
  EXPECT_FLOAT_EQ(t.relHt, 1.5f);
  // Its duct leaves it to the right: direction 5, reverse 2; no segment yet gives the default
  // duct area.
  EXPECT_EQ(t.terminal.dir, 5);
  EXPECT_EQ(t.terminal.reverseDir, 2);
  EXPECT_FLOAT_EQ(t.terminal.ductArea, kDefaultTerminalDuctArea);
  EXPECT_TRUE(t.zone.isAmbient());

  // With a segment on the run the other terminal takes the area of its element (0.05 m2).
  ASSERT_TRUE(
      play("dblclick 10 22\nchoose element main\nok\n"
           "dblclick 10 28\nchoose windOption Constant\nset wPset 4\nok\n"))
      << failure << messages.str();
  const Junction& other = junctionAt(10, 28);
  EXPECT_FLOAT_EQ(other.terminal.ductArea, 0.05f);
  EXPECT_EQ(other.terminal.dir, 2);
  EXPECT_EQ(other.t, JunctionKind::AmbientTerminal);
  EXPECT_FLOAT_EQ(other.terminal.wPset, 4.0f);

  // Variable wind pressure needs a profile: OK is refused with the notice.
  ASSERT_TRUE(play("dblclick 10 28\nchoose windOption Variable\nok\ncancel\n"))
      << failure << messages.str();
  EXPECT_THAT(messages.str(), HasSubstr("requires that a wind pressure profile be selected"));
  EXPECT_EQ(junctionAt(10, 28).t, JunctionKind::AmbientTerminal);
  EXPECT_FALSE(junctionAt(10, 28).terminal.windProfile);
}

TEST_F(JunctionFixture, AJunctionGoesDownOnlyWithItsSegmentAndAnUpwardJunctionBelow) {
  // Ground: a duct with a tee into it at (12, 24), the junction connected upward.
  ASSERT_TRUE(
      play(duct(12, 20, "right", 4) + duct(16, 24, "up", 2) + "dblclick 12 24\ncheck up on\nok\n"))
      << failure << messages.str();
  EXPECT_EQ(layers().ducts.at(12, 24), 159);
  const int below = layers().paths.at(12, 24);
  ASSERT_GT(below, 0);
  EXPECT_EQ(junctionAt(12, 24).t, JunctionKind::Junction);
  const int ductsBefore = project().ducts.count();

  // Upper (the highest level): a terminal over it, connected downward.
  messages.str("");
  ASSERT_TRUE(play("command 408\n" + duct(12, 24, "right", 2) +
                   "dblclick 12 24\ncheck down on\nok\n"
                   "press downSegment\nchoose element main\nok\nok\n"))
      << failure << messages.str();
  EXPECT_THAT(messages.str(), HasSubstr("The duct segment must be defined"));
  EXPECT_EQ(layers().ducts.at(12, 24), kTerminalDownIcon);
  const Junction& top = junctionAt(12, 24);
  EXPECT_EQ(top.icon, kTerminalDownIcon);
  EXPECT_EQ(top.terminal.dir, 3);
  EXPECT_EQ(top.terminal.reverseDir, 6);
  ASSERT_EQ(project().ducts.count(), ductsBefore + 1);
  const DuctSegment* vertical = project().ducts.find(top.duct);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->dir, 3);
  EXPECT_EQ(project().junctions.numberOf(vertical->from), below);
  EXPECT_EQ(project().junctions.numberOf(vertical->to), layers().paths.at(12, 24));
  EXPECT_EQ(project().ductElements.find(vertical->element)->name, "main");
  const int verticalNumber = project().ducts.numberOf(top.duct);

  // Upward from the highest level is refused; so is going down onto a cell with nothing below.
  messages.str("");
  ASSERT_TRUE(play("dblclick 12 28\ncheck up on\nok\ncancel\n")) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("A terminal cannot connect upward from highest level"));
  EXPECT_EQ(layers().ducts.at(12, 28), kTerminalIcon);
  EXPECT_EQ(layers().paths.at(12, 28), 0);

  // The downward connection stays while the junction below comes up; once that one no longer
  // does, undoing it deletes the owned segment on OK.
  messages.str("");
  ASSERT_TRUE(play("dblclick 12 24\ncheck down off\nok\ncancel\n")) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Icon on the sublevel requires a downward junction"));
  EXPECT_EQ(project().ducts.count(), ductsBefore + 1);
  ASSERT_TRUE(
      play("command 409\ndblclick 12 24\ncheck up off\nok\ncommand 408\n"
           "dblclick 12 24\ncheck down off\nok\n"))
      << failure << messages.str();
  EXPECT_EQ(layers().ducts.at(12, 24), kTerminalIcon);
  EXPECT_EQ(project().ducts.at(verticalNumber), nullptr);
  EXPECT_FALSE(junctionAt(12, 24).duct);
}

TEST_F(JunctionFixture, UndefiningATerminalAsksAndDeletesItsRecord) {
  ASSERT_TRUE(play(duct(20, 20, "right", 2) + "dblclick 20 20\nok\n")) << failure;
  const int junctions = project().junctions.count();
  ASSERT_GT(layers().paths.at(20, 20), 0);
  ASSERT_TRUE(play("cursor 20 20\nanswer no\ncommand 4030\n")) << failure;
  EXPECT_EQ(project().junctions.count(), junctions);
  ASSERT_TRUE(play("cursor 20 20\nanswer yes\ncommand 4030\n")) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Undefine this duct terminal?"));
  EXPECT_EQ(layers().paths.at(20, 20), 0);
  EXPECT_EQ(layers().ducts.at(20, 20), kTerminalIcon);
}

TEST_F(JunctionFixture, TheSegmentAndTheJunctionPickTheirColours) {
  ASSERT_TRUE(play(duct(24, 20, "right", 2) +
                   "dblclick 24 22\nchoose element main\npage Segment\npress colour\n"
                   "dump\npress colour5\nok\nok\n"
                   "dblclick 24 20\npress colour\npress colour7\nok\nok\n"))
      << failure << messages.str();
  EXPECT_THAT(out.str(), HasSubstr("Duct Color"));
  DuctSegment segment;
  ASSERT_TRUE(project().getDuct(session.reporter, layers().paths.at(24, 22), segment));
  EXPECT_EQ(segment.colour, 5);
  EXPECT_EQ(junctionAt(24, 20).colour, 7);
}

// A terminal's filter, and one made in the owned segment's sheet, as the user works on them:
// nothing reaches the project before the terminal sheet's OK, and Cancel leaves it as it was.
struct TerminalFilterFixture : JunctionFixture {
  void SetUp() override {
    JunctionFixture::SetUp();
    for (const char* name : {"gf1", "gf2"}) {
      FilterElement e;
      e.name = name;
      e.type = FilterType::Cef;
      project().filterElements.addElement(e);
    }
  }
  const FilterElement& element(const char* name) {
    return *project().filterElements.findElement(name);
  }
  // The filters the project holds (freed numbers wait for renumbering).
  int filters() {
    int n = 0;
    for (int i = 1; i <= project().filters.capacity(); ++i) n += project().filters.at(i) ? 1 : 0;
    return n;
  }
  const FilterElement* filterOf(const Junction& j) {
    const Filter* f = project().filters.find(j.terminal.filter);
    return f ? project().filterElements.find(f->element) : nullptr;
  }
  // Opens the terminal at (10, 20) on its "Terminal Balance" page, runs `steps` and closes it.
  bool onTerminal(std::string_view steps, bool confirm) {
    std::string script = "dblclick 10 20\npage 2\n";
    script.append(steps).append(confirm ? "ok\n" : "cancel\n");
    return play(script);
  }
};

TEST_F(TerminalFilterFixture, NewEditAndDeleteTakeEffectOnOkOnly) {
  ASSERT_TRUE(play(duct(10, 20, "right", 4) + "dblclick 10 20\nok\n")) << failure;
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "new, OK" : "new, Cancel");
    ASSERT_TRUE(onTerminal("dump\npress newFilter\nchoose element gf1\nok\n", confirm))
        << failure << messages.str();
    EXPECT_EQ(filters(), confirm ? 1 : 0);
    EXPECT_EQ(element("gf1").useCount, confirm ? 1 : 0);
  }
  EXPECT_THAT(out.str(), HasSubstr("New Filter"));
  const FilterElement* made = filterOf(junctionAt(10, 20));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "gf1");
  EXPECT_EQ(element("gf1").useCount, 1);

  // An edit to the other element: the sheet shows it, the project keeps gf1 until OK.
  out.str("");
  ASSERT_TRUE(onTerminal("press newFilter\nchoose element gf2\nok\ndump\n", false)) << failure;
  EXPECT_THAT(out.str(), HasSubstr("Edit Filter"));
  EXPECT_THAT(out.str(), HasSubstr("gf2"));
  EXPECT_EQ(filterOf(junctionAt(10, 20))->name, "gf1");
  EXPECT_EQ(element("gf1").useCount, 1);
  EXPECT_EQ(element("gf2").useCount, 0);

  // Delete asks; No keeps it, Yes then Cancel keeps it, Yes then OK frees it.
  messages.str("");
  ASSERT_TRUE(onTerminal("answer no\npress deleteFilter\n", true)) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Delete this filter?"));
  EXPECT_EQ(filterOf(junctionAt(10, 20))->name, "gf1");
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "delete, OK" : "delete, Cancel");
    ASSERT_TRUE(onTerminal("answer yes\npress deleteFilter\n", confirm)) << failure;
    EXPECT_EQ(filters(), confirm ? 0 : 1);
    EXPECT_EQ(static_cast<bool>(junctionAt(10, 20).terminal.filter), !confirm);
    EXPECT_EQ(element("gf1").useCount, confirm ? 0 : 1);
  }
}

TEST_F(TerminalFilterFixture, AFilterMadeForTheOwnedSegmentGoesWithTheTerminalsCancel) {
  // Ground: a junction coming up at (12, 24); upper: a terminal going down onto it.
  ASSERT_TRUE(
      play(duct(12, 20, "right", 4) + duct(16, 24, "up", 2) + "dblclick 12 24\ncheck up on\nok\n"))
      << failure << messages.str();
  ASSERT_TRUE(play("command 408\n" + duct(12, 24, "right", 2))) << failure;
  const int ducts = project().ducts.count();
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    std::string script =
        "dblclick 12 24\ncheck down on\npress downSegment\nchoose element main\npage 2\n"
        "press newFilter\nchoose element gf2\nok\nok\n";
    script.append(confirm ? "ok\n" : "cancel\n");
    ASSERT_TRUE(play(script)) << failure << messages.str();
    EXPECT_EQ(filters(), confirm ? 1 : 0);
    EXPECT_EQ(project().ducts.count(), ducts + (confirm ? 1 : 0));
    EXPECT_EQ(element("gf2").useCount, confirm ? 1 : 0);
  }
  const DuctSegment* vertical = project().ducts.find(junctionAt(12, 24).duct);
  ASSERT_NE(vertical, nullptr);
  const Filter* filter = project().filters.find(vertical->filter);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(project().filterElements.find(filter->element)->name, "gf2");
}

}  // namespace
}  // namespace mz
