// The script runner behind `mulzon edit`: window actions reach the commands, sheet lines reach
// the open sheet, and a line that cannot be done stops the run naming its number.

#include "app/commands/ScriptRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "sketchpad/SketchSymbols.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::HasSubstr;

// A sheet over two values: a name (never empty, checked when its page is left) and a flag,
// with a unit-less list of three entries and a nested sheet behind a button.
struct Work {
  // The test reads this back to tell whether OK committed: it stays "a" after a cancelled, refused
  // or failed run.
  std::string name = "a";
  bool flag = false;
  // Index into the pick field's three choices, so "choose pick three" stores 2.
  int pick = 0;
};

// Edits go to work_, a copy of the record made at construction, and only commit copies it back, so
// a run that never reaches an accepted OK leaves the record unchanged. Page 0 holds name and pick;
// page 1 holds the flag and, at depth 0 only, a button that runs a nested sheet over nestedRecord.
class WorkSheet final : public Sheet {
 public:
  // depth picks the caption ("Nested" for the inner sheet) and keeps the inner sheet from adding
  // its own button, so nesting stops at one level.
  WorkSheet(ErrorReporter& reporter, Work& record, int depth = 0)
      : Sheet(reporter, depth ? "Nested" : "Work", "work"), record_(record), work_(record) {
    Page& first = addPage("First");
    Field& name = addField(first, "name", "Name:", FieldKind::Text);
    // Each show lambda copies the work value into its field; showAll at the end runs them, so the
    // first dump shows the starting values.
    name.show = [this](Field& f) { f.text = work_.name; };
    // Every text is accepted here, even an empty one; an empty name is caught only by checkPage.
    name.onEdit = [this](Field& f, std::string_view text) {
      f.text = work_.name = text;
      return true;
    };
    Field& pick = addField(first, "pick", "Pick:", FieldKind::Choice);
    pick.choices = {"one", "two", "three"};
    pick.show = [this](Field& f) { f.selected = work_.pick; };
    pick.onChoose = [this](Field& f, int i) {
      f.selected = work_.pick = i;
      return true;
    };
    Page& second = addPage("Second");
    Field& flag = addField(second, "flag", "Flag", FieldKind::Check);
    flag.show = [this](Field& f) { f.checked = work_.flag; };
    flag.onCheck = [this](Field& f, bool on) {
      f.checked = work_.flag = on;
      return true;
    };
    if (depth == 0) {
      Field& nested = addField(second, "nested", "Edit Nested...", FieldKind::Button);
      // The press succeeds only when the sheet has a host and the host's run of the inner sheet
      // returns true. The inner sheet edits nestedRecord, never the outer record.
      nested.onPress = [this, &reporter](Field&) {
        WorkSheet inner(reporter, nestedRecord, 1);
        return host() && host()->run(inner);
      };
    }
    showAll();
  }
  // Kept apart from the outer record, so an inner OK leaves record.name at "a".
  Work nestedRecord;

 private:
  // Only page 0 has a rule. An empty name shows the warning and returns false, which keeps the
  // sheet open; every other page passes.
  bool checkPage(std::size_t page) override {
    if (page != 0 || !work_.name.empty()) return true;
    reporter().showMessage(1, {"A name is required."});
    return false;
  }
  // The whole work value is copied, so name, pick and flag are committed together, here and
  // nowhere else.
  bool commit() override {
    record_ = work_;
    return true;
  }
  Work& record_;
  Work work_;
};

// Members are built in declaration order: ui writes into messages, session takes ui, life takes
// session, and commands takes session, life and window. Moving one above what it uses would hand
// it an unbuilt object.
struct ScriptFixture : ::testing::Test {
  std::ostringstream messages;
  ConsoleUi ui{messages};
  Session session{ui};
  ProjectLife life{session};
  WindowPort window;
  MainCommands commands{session, life, window};
  std::ostringstream out;
  Work record;

  // Runs the script on a sheet opened first, the way a command opens one.
  bool runOnSheet(std::string_view script, std::string* failure = nullptr) {
    // Each call builds a fresh runner and sheet, so every script starts on page 0 with the
    // record's current values; run reports whether the sheet was accepted.
    ScriptRunner runner(commands, &ui, script, out);
    WorkSheet sheet(session.reporter, record);
    const bool accepted = runner.run(sheet);
    if (failure) *failure = runner.failure();
    return accepted;
  }
};

// The "#" comment line and the blank line are skipped. The zone command places the icon at the
// cursor, which is 5 5 after "cursor 5 4" and one "key Right".
TEST_F(ScriptFixture, WindowLinesReachTheCommands) {
  // A box drawn with the box tool and the keys, and a zone icon inside it.
  ScriptRunner runner(commands, &ui,
                      "# box from 3 3 to 9 11\n"
                      "cursor 3 3\ncommand 4012\nkey Enter\n\n"
                      "key Down\nkey Down\nkey Down\nkey Right\nkey Right\nkey Right\n"
                      "key Right\nkey Enter\ncommand 4012\n"
                      "cursor 5 4\nkey Right\ncommand 4040\n",
                      out);
  ASSERT_TRUE(runner.run()) << runner.failure();
  EXPECT_EQ(life.pad().cursor(), (CellPos{5, 5}));
  EXPECT_EQ(life.pad().current().sketch.at(5, 5), icon::kZone);
  EXPECT_NE(life.pad().current().walls.at(3, 3), 0);
  EXPECT_NE(life.pad().current().walls.at(9, 11), 0);
}

TEST_F(ScriptFixture, DuctsAreDrawnAndDeletedByScript) {
  ScriptRunner draw(commands, &ui,
                    "command 4015\ncursor 5 5\nkey Enter\nkey Right\nkey Right\nkey Enter\n", out);
  ASSERT_TRUE(draw.run()) << draw.failure();
  // l refers to the live layers, so the checks after the erase see its effect.
  const LevelLayers& l = life.pad().current();
  EXPECT_EQ(l.ducts.at(4, 4), kTerminalIcon);
  EXPECT_EQ(l.ducts.at(4, 6), icon::kDuctHorizontal);
  EXPECT_EQ(l.ducts.at(4, 8), kTerminalIcon);
  // The queued answer is taken by the delete question. Erasing from the middle cell 4 6 also
  // clears the terminal at 4 4.
  ScriptRunner erase(commands, &ui, "answer yes\ncursor 4 6\ncommand 4030\n", out);
  ASSERT_TRUE(erase.run()) << erase.failure();
  EXPECT_EQ(l.ducts.at(4, 4), 0);
  EXPECT_EQ(l.ducts.at(4, 6), 0);
}

TEST_F(ScriptFixture, LinksAreDrawnCellByCellAndTheNetworkDeletedByScript) {
  // A link between two new nodes, then a second one from below into the far node: the tool
  // moves one cell per key, Shift by the cell jump.
  ScriptRunner draw(commands, &ui,
                    "cursor 5 5\ncommand 4014\nkey Enter\nkey Right\nkey Right\nkey Right\n"
                    "key Right\nkey Enter\n"
                    "cursor 9 9\nkey Enter\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\n"
                    "command 4014\n",
                    out);
  ASSERT_TRUE(draw.run()) << draw.failure();
  const LevelLayers& l = life.pad().current();
  EXPECT_EQ(l.links.at(5, 5), 185);
  EXPECT_EQ(l.links.at(5, 6), 170);
  EXPECT_EQ(l.links.at(5, 8), 178);
  EXPECT_EQ(l.links.at(5, 9), 185);
  EXPECT_EQ(l.links.at(6, 9), 177);
  EXPECT_EQ(l.links.at(9, 9), 185);
  // 7 9 lies on the second link, yet the cells of both links are cleared afterwards, so the whole
  // connected network is removed.
  ScriptRunner erase(commands, &ui, "answer yes\ncursor 7 9\ncommand 4116\n", out);
  ASSERT_TRUE(erase.run()) << erase.failure();
  for (CellPos p : {CellPos{5, 5}, CellPos{5, 7}, CellPos{5, 9}, CellPos{7, 9}, CellPos{9, 9}})
    EXPECT_EQ(l.links.at(p.row, p.column), 0) << p.row << "," << p.column;
}

TEST_F(ScriptFixture, SheetLinesEditTheWorkCopyAndOkCommits) {
  std::string failure;
  // A field is found by its label ("Name:") as well as by its id, a choice by its text, and a page
  // by its name; "three" selects index 2.
  EXPECT_TRUE(
      runOnSheet("set Name: \"two words\"\nchoose pick three\npage Second\n"
                 "check flag on\ndump\nok\n",
                 &failure))
      << failure;
  EXPECT_EQ(record.name, "two words");
  EXPECT_EQ(record.pick, 2);
  EXPECT_TRUE(record.flag);
  // In the dump, "page*" marks the current page and "*three" the selected choice.
  EXPECT_THAT(out.str(), HasSubstr("page* 1 \"Second\"\n  flag check \"Flag\" text=\"\" on\n"));
  EXPECT_THAT(out.str(), HasSubstr("choices=one|two|*three"));
}

TEST_F(ScriptFixture, ARefusalIsNoFailureButTheSheetStaysUntilItsRulesPass) {
  std::string failure;
  // checkPage refuses the first ok. A refusal is not a failure, so the run goes on, and the second
  // ok commits "b".
  EXPECT_TRUE(runOnSheet("set name \"\"\nok\nset name b\nok\n", &failure)) << failure;
  EXPECT_EQ(record.name, "b");
  EXPECT_THAT(messages.str(), HasSubstr("WARNING: A name is required."));
}

TEST_F(ScriptFixture, NestedSheetsTakeTheLinesUntilTheyClose) {
  std::string failure;
  // "page 1" is the zero-based index of "Second", where the button sits. "set name inner" and the
  // first ok go to the nested sheet; "check flag on" and the last ok go to the outer one.
  EXPECT_TRUE(
      runOnSheet("page 1\npress \"Edit Nested...\"\nset name inner\nok\n"
                 "check flag on\nok\n",
                 &failure))
      << failure;
  EXPECT_TRUE(record.flag);
  // The name stays "a" because the inner sheet committed to nestedRecord.
  EXPECT_EQ(record.name, "a");
}

TEST_F(ScriptFixture, ALineThatCannotBeDoneStopsTheRunWithItsNumber) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"set nosuch 1\nok\n", "line 1: no field \"nosuch\" in \"Work\""},
      {"ok extra\n", "line 1: ok takes nothing more"},
      {"\n# comment\nchoose pick four\n", "line 3: no choose \"four\" in \"pick\""},
      {"page 7\n", "line 1: no page \"7\""},
      {"check name on\n", "line 1: check takes a check box and on or off"},
      {"command 102\n", "line 1: unknown action \"command\" in a sheet"},
      {"set name x\n", "line 2: the script ended with the sheet \"Work\" open"},
      {"answer maybe\n", "line 1: answer takes yes, no or cancel"},
  };
  for (const auto& c : cases) {
    // Reset so that each case is checked against the default name.
    record = Work{};
    std::string failure;
    EXPECT_FALSE(runOnSheet(c.script, &failure)) << c.script;
    EXPECT_EQ(failure, c.failure) << c.script;
    EXPECT_EQ(record.name, "a") << "a failed script changes nothing: " << c.script;
  }
}

TEST_F(ScriptFixture, WindowLinesThatCannotBeDone) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"ok\n", "line 1: ok needs an open sheet"},
      {"command 99999\n", "line 1: no command 99999"},
      {"cursor 5\n", "line 1: cursor takes a row and a column"},
      {"cursor 5 5000\n", "line 1: no cell at row 5, column 5000"},
      {"key Home\n", "line 1: no key Home"},
      {"jump 1\n", "line 1: unknown action \"jump\""},
  };
  for (const auto& c : cases) {
    ScriptRunner runner(commands, &ui, c.script, out);
    EXPECT_FALSE(runner.run()) << c.script;
    EXPECT_EQ(runner.failure(), c.failure) << c.script;
  }
}

// Queued answers are taken one per question, in order; once they run out, askYesNo returns false
// here.
TEST_F(ScriptFixture, AnswersAreTakenByTheNextQuestionsInOrder) {
  ScriptRunner runner(commands, &ui, "answer yes\nanswer no\n", out);
  ASSERT_TRUE(runner.run());
  EXPECT_TRUE(session.reporter.askYesNo("first?"));
  EXPECT_FALSE(session.reporter.askYesNo("second?"));
  EXPECT_FALSE(session.reporter.askYesNo("third, with the fixed answer?"));
}

}  // namespace
}  // namespace mz
