/*
 * Tests the sketchpad's duct deletion and undefining operations, and the project-backed host they
 * report to. Each test loads a level of "@ row column code number" items into a 9 x 15 grid and
 * sets the cursor. It then calls deleteDuct, undefineSegment or undefineJunction with the pad and
 * a recording host. The checks read back the duct row as characters, the questions and notices the
 * fixture recorded, and what the host was told to delete or mark modified. The last test drives
 * ProjectSketchHost directly against a Project.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuctFixture.h"
#include "model/Jctns.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

// Prepends the grid size so each level text lists only its items; anyMarked lets every test
// confirm that tracing marks are cleared once an operation ends.
struct DelFixture : test::DuctSketch {
  void load(const std::string& level) { SketchFixture::load("grid 9 15\n" + level); }
  bool anyMarked() const { return pad.anyMarked(); }
};

// Lists only the two end cells and the cell just right of the left end; loading fills in the run
// between them, which row 4 then shows as "..t---------t..".
const std::string kStraight = "@ 4 2 162 0\n@ 4 3 145 0\n@ 4 12 162 0\n";

// A fresh fixture per answer: No must leave the run drawn and the host unmodified, while Yes
// erases the whole run including both terminals and counts one modification.
TEST(DeleteDuct, APlainDuctGoesWithBothTerminalsWhenConfirmed) {
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    DelFixture f;
    f.load(kStraight);
    f.diag.ui.answer(answer);
    f.pad.setCursor(4, 6);
    // With the third argument true the operation asks its question, and the recorded answer
    // decides the return value.
    EXPECT_EQ(deleteDuct(f.pad, f.host, true), answer == Answer::Yes);
    EXPECT_EQ(f.questions(), (std::vector<std::string>{"Delete the duct indicated?"}));
    EXPECT_EQ(f.row(4), answer == Answer::Yes ? "..............." : "..t---------t..");
    EXPECT_EQ(f.host.modified, answer == Answer::Yes ? 1 : 0);
    EXPECT_FALSE(f.anyMarked());
  }
}

// One row of the table: the level to load, the cursor cell, the expected row after the deletion
// and the messages it should report.
struct DeleteCase {
  const char* name;
  std::string level;
  CellPos at;
  std::string row;  // row 4 (or, for the loop, 2) after the deletion
  std::vector<std::string> messages;
};

class DeleteDuctTable : public testing::TestWithParam<DeleteCase> {};

// Deletes without asking; every case, even the loop that reports a message, is expected to return
// true and leave no marks.
TEST_P(DeleteDuctTable, WhatStaysOfTheEnds) {
  const DeleteCase& k = GetParam();
  DelFixture f;
  f.load(k.level);
  f.pad.setCursor(k.at.row, k.at.column);
  EXPECT_TRUE(deleteDuct(f.pad, f.host, false));
  // Only the loop case puts its cursor on row 2, so only it reads row 2; the others read row 4.
  EXPECT_EQ(f.row(k.at.row == 2 ? 2 : 4), k.row);
  EXPECT_EQ(f.diag.messages(), k.messages);
  EXPECT_FALSE(f.anyMarked());
}

// The name generator turns each case's name into its test name, so names must stay letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, DeleteDuctTable,
    testing::Values(
        // The arm of a tee: the junction keeps its two other arms.
        DeleteCase{"ArmOfATee",
                   kStraight + "@ 4 8 158 0\n@ 4 9 145 0\n@ 5 8 146 0\n@ 6 8 162 0\n",
                   {6, 8},
                   "..t-----j---t..",
                   {}},
        // A two-way junction alone goes back to a plain run.
        DeleteCase{"TwoWayJunctionItself",
                   kStraight + "@ 4 8 158 0\n@ 4 9 145 0\n",
                   {4, 8},
                   "..t---------t..",
                   {}},
        // The junction left with one arm becomes a terminal.
        DeleteCase{"OneOfTwoArms",
                   kStraight + "@ 4 8 158 0\n@ 4 9 145 0\n",
                   {4, 12},
                   "..t-----t......",
                   {}},
        // A crossing keeps the duct that was not deleted.
        DeleteCase{"ThroughACrossing",
                   kStraight + "@ 2 8 162 0\n@ 3 8 146 0\n@ 4 8 151 0\n@ 6 8 162 0\n",
                   {6, 8},
                   "..t---------t..",
                   {}},
        DeleteCase{"UpwardJunctionBecomesATerminal",
                   "@ 4 4 159 0\n@ 4 5 145 0\n@ 4 10 162 0\n",
                   {4, 10},
                   "....T..........",
                   {}},
        // An upward junction that keeps a horizontal duct stays a junction.
        DeleteCase{"UpwardJunctionKeepsItsOtherArm",
                   "@ 4 2 162 0\n@ 4 3 145 0\n@ 4 6 159 0\n@ 4 7 145 0\n@ 4 12 162 0\n",
                   {4, 12},
                   "..t---u........",
                   {}},
        // A loop back to the junction it leaves: both traces end there.
        DeleteCase{"LoopIsAnImpossibleConfiguration",
                   "@ 2 2 162 0\n@ 2 3 145 0\n@ 2 4 158 0\n@ 2 5 145 0\n@ 3 4 146 0\n"
                   "@ 2 8 148 0\n@ 6 8 149 0\n@ 6 4 150 0\n",
                   {2, 6},
                   "..t=j..........",
                   {"Impossible configuration"}}),
    [](const testing::TestParamInfo<DeleteCase>& param) { return std::string(param.param.name); });

// Each case must return false before asking anything, leave the picture, marks and modified count
// untouched, and report either one beep or a warning notice.
TEST(DeleteDuct, RefusalsChangeNothing) {
  struct Case {
    std::string level;
    CellPos at;
    std::vector<std::string> notices;
    int beeps;
  };
  // Adds a junction at (4, 8) with a branch down to a terminal at (6, 8), so three ducts meet at
  // the cursor cell.
  const std::string kTee = kStraight + "@ 4 8 158 0\n@ 4 9 145 0\n@ 5 8 146 0\n@ 6 8 162 0\n";
  // Shared by the last two cases, where segments lie on both runs that meet at a two-way junction.
  const std::string kBothEnds =
      "A junction cannot be deleted with more than one connected segment defined.";
  for (const Case& k : {
           Case{kTee, {4, 8}, {}, 1},  // three ducts meet
           Case{"@ 4 2 162 1\n@ 4 3 145 0\n@ 4 12 162 0\n",
                {4, 6},
                {"Junctions at both ends must be undefined before deletion"},
                0},
           // Segment icons on both sides of a two-way junction.
           Case{"@ 4 2 162 0\n@ 4 3 145 0\n@ 4 6 155 3\n@ 4 8 158 0\n@ 4 9 145 0\n"
                "@ 4 10 155 4\n@ 4 12 162 0\n",
                {4, 8},
                {kBothEnds},
                0},
           // Segments further along both runs: joining them would give one run two segments.
           Case{"@ 4 2 162 0\n@ 4 3 145 0\n@ 4 5 155 3\n@ 4 8 158 0\n@ 4 9 145 0\n"
                "@ 4 11 155 4\n@ 4 12 162 0\n",
                {4, 8},
                {kBothEnds},
                0},
       }) {
    DelFixture f;
    f.load(k.level);
    // Captured before the cursor moves, so the later comparison shows nothing was drawn or erased.
    const std::string before = f.picture();
    f.pad.setCursor(k.at.row, k.at.column);
    EXPECT_FALSE(deleteDuct(f.pad, f.host, true));
    EXPECT_EQ(f.notices(), k.notices);
    EXPECT_EQ(f.diag.ui.beeps(), k.beeps);
    EXPECT_TRUE(f.questions().empty());
    EXPECT_EQ(f.picture(), before);
    EXPECT_FALSE(f.anyMarked());
    EXPECT_EQ(f.host.modified, 0);
  }
}

// Deleting from the left terminal takes the whole run; the segment icon's number 7 must reach the
// host as a deleted segment.
TEST(DeleteDuct, ASegmentOnTheRunGoesWithItsRecord) {
  DelFixture f;
  f.load("@ 4 2 162 0\n@ 4 3 145 0\n@ 4 6 155 7\n@ 4 12 162 0\n");
  f.pad.setCursor(4, 2);
  EXPECT_TRUE(deleteDuct(f.pad, f.host, false));
  EXPECT_EQ(f.row(4), "...............");
  EXPECT_EQ(f.host.deletedSegments, (std::vector<int>{7}));
}

// Segment 5 from terminal 1 to junction 2, where segment 6 goes on to terminal 3.
const std::string kTwoSegments =
    "@ 4 2 162 1\n@ 4 3 145 5\n@ 4 6 155 5\n@ 4 8 158 2\n@ 4 9 145 6\n@ 4 10 155 6\n"
    "@ 4 12 162 3\n";

// The cursor is on the segment icon at (4, 6), which belongs to segment 5 from terminal 1 to
// terminal 2.
TEST(UndefineSegment, AsksAndClearsTheRunAndItsOwnEnds) {
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    DelFixture f;
    f.load("@ 4 2 162 1\n@ 4 3 145 5\n@ 4 6 155 5\n@ 4 12 162 2\n");
    f.diag.ui.answer(answer);
    f.pad.setCursor(4, 6);
    const bool yes = answer == Answer::Yes;
    EXPECT_EQ(undefineSegment(f.pad, f.host, true), yes);
    EXPECT_EQ(f.questions(), (std::vector<std::string>{"Undefine this duct segment?"}));
    EXPECT_FALSE(f.anyMarked());
    // With Yes, the icon becomes a plain run cell and every number on the row is cleared.
    EXPECT_EQ(f.row(4), yes ? "..t---------t.." : "..t--->-----t..");
    for (int c = 2; c <= 12; ++c) {
      // With No, numbers stay: 1 on the left terminal, 2 on the right one, and 5 on each run cell
      // 3 to 11.
      const int expected = yes ? 0 : c == 2 ? 1 : c == 12 ? 2 : 5;
      EXPECT_EQ(f.number(4, c), expected) << c;
    }
    EXPECT_EQ(f.host.deletedSegments, yes ? std::vector<int>{5} : std::vector<int>{});
    EXPECT_EQ(f.host.deletedJunctions, yes ? (std::vector<int>{1, 2}) : std::vector<int>{});
  }
}

// In kTwoSegments junction 2 also ends segment 6, so only junction 1 is deleted; junction 2 and
// segment 6's cells 9 to 11 keep their numbers.
TEST(UndefineSegment, AnEndOtherSegmentsReachKeepsItsRecordAndNumber) {
  DelFixture f;
  f.load(kTwoSegments);
  f.pad.setCursor(4, 6);
  EXPECT_TRUE(undefineSegment(f.pad, f.host, false));
  EXPECT_EQ(f.host.deletedJunctions, (std::vector<int>{1}));
  EXPECT_EQ(f.number(4, 2), 0);
  EXPECT_EQ(f.number(4, 8), 2);
  for (int c = 9; c <= 11; ++c) EXPECT_EQ(f.number(4, c), 6) << c;
  EXPECT_EQ(f.number(4, 12), 3);

  // A junction whose only other segment is the vertical one to the level below stays too.
  DelFixture g;
  g.load("@ 4 2 162 1\n@ 4 3 145 5\n@ 4 6 155 5\n@ 4 12 160 2\n");
  // The host's segment ends include segment 9 ending at junction 2, so that junction is still
  // reached by another segment and survives.
  g.host.segmentEnds = {{5, 2}, {5, 1}, {9, 2}};
  g.pad.setCursor(4, 6);
  EXPECT_TRUE(undefineSegment(g.pad, g.host, false));
  EXPECT_EQ(g.host.deletedJunctions, (std::vector<int>{1}));
  EXPECT_EQ(g.number(4, 12), 2);
}

// Yes is answered in every case; afterwards the cell's number is 0, junction 1 goes to the host,
// and the cell's code is the one the case expects for the ducts reaching it.
TEST(UndefineJunction, CodeAfterwardsFollowsItsDucts) {
  struct Case {
    std::string level;
    CellPos at;
    bool terminal;
    std::uint8_t code;
  };
  for (const Case& k : {
           Case{"@ 4 2 162 1\n@ 4 3 145 0\n@ 4 12 162 0\n", {4, 2}, true, kTerminalIcon},
           Case{kStraight + "@ 4 8 161 1\n@ 4 9 145 0\n", {4, 8}, false, duct::kJunction},
           Case{"@ 4 2 163 1\n@ 4 3 145 0\n@ 4 12 162 0\n", {4, 2}, true, kTerminalIcon},
           Case{"@ 4 8 159 1\n", {4, 8}, false, duct::kJunctionUp},  // no duct: the code stays
       }) {
    DelFixture f;
    f.load(k.level);
    // Naming junction 1 a terminal is what selects the "terminal" wording of the question.
    if (k.terminal) f.host.terminals = {1};
    f.diag.ui.answer(Answer::Yes);
    f.pad.setCursor(k.at.row, k.at.column);
    EXPECT_TRUE(undefineJunction(f.pad, f.host, true));
    EXPECT_EQ(f.questions(),
              (std::vector<std::string>{k.terminal ? "Undefine this duct terminal?"
                                                   : "Undefine this duct junction?"}));
    EXPECT_EQ(f.duct(k.at.row, k.at.column), k.code);
    EXPECT_EQ(f.number(k.at.row, k.at.column), 0);
    EXPECT_EQ(f.host.deletedJunctions, (std::vector<int>{1}));
  }
}

// Each refusal reports one notice and asks nothing, leaving the picture unchanged and no junction
// deleted.
TEST(UndefineJunction, RefusedWhileAnAdjacentDuctHasASegment) {
  struct Case {
    std::string level;
    CellPos at;
    std::string notice;
  };
  // The leading space is part of the notice text; the plural form is for a junction between two
  // ducts, the singular for a terminal with one.
  const std::string kPlural = " Clear adjacent ducts before clearing junction";
  for (const Case& k : {
           Case{kTwoSegments, {4, 8}, kPlural},
           // One of two ducts with a segment: undefining would leave that segment without its
           // end.
           Case{"@ 4 2 162 0\n@ 4 3 145 0\n@ 4 5 155 5\n@ 4 8 158 2\n@ 4 9 145 0\n@ 4 12 162 0\n",
                {4, 8},
                kPlural},
           Case{kTwoSegments, {4, 2}, " Clear adjacent duct before clearing junction"},
       }) {
    DelFixture f;
    f.load(k.level);
    const std::string before = f.picture();
    f.pad.setCursor(k.at.row, k.at.column);
    EXPECT_FALSE(undefineJunction(f.pad, f.host, true));
    EXPECT_EQ(f.notices(), (std::vector<std::string>{k.notice}));
    EXPECT_TRUE(f.questions().empty());
    EXPECT_EQ(f.picture(), before);
    EXPECT_TRUE(f.host.deletedJunctions.empty());
  }
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

// Junction a owns a vertical duct, so counting a's segments while excluding the horizontal one
// gives 1, and passing 0 counts both.
TEST(ProjectSketchHost, JunctionsGoWithTheirVerticalSegment) {
  test::Diagnostics diag;
  Project project;
  ProjectSketchHost host(project, diag.reporter);
  const int a = project.addJunction(project.newJunction(duct::kJunctionDown));
  const int b = project.addJunction(project.newJunction(kTerminalIcon));
  DuctSegment run = project.newDuct(2);
  run.from = project.junctions.ref(a);
  run.to = project.junctions.ref(b);
  const int horizontal = project.addDuct(run);
  const int vertical = project.addDuct(project.newDuct(3));
  project.junctions.at(a)->duct = project.ducts.ref(vertical);
  // junctionIsTerminal reads this kind, so only b reports as a terminal.
  project.junctions.at(b)->t = JunctionKind::Terminal;

  EXPECT_EQ(host.segmentsEndingAt(a, horizontal), 1);  // its own vertical segment
  EXPECT_EQ(host.segmentsEndingAt(a, 0), 2);
  EXPECT_EQ(host.segmentsEndingAt(b, horizontal), 0);
  EXPECT_TRUE(host.junctionIsTerminal(b));
  EXPECT_FALSE(host.junctionIsTerminal(a));
  // Deleting junction a also removes its vertical duct but leaves the horizontal run, which goes
  // only when deleted itself.
  host.deleteJunction(a);
  EXPECT_EQ(project.junctions.at(a), nullptr);
  EXPECT_EQ(project.ducts.at(vertical), nullptr);
  EXPECT_NE(project.ducts.at(horizontal), nullptr);
  host.deleteDuctSegment(horizontal);
  EXPECT_EQ(project.ducts.at(horizontal), nullptr);
}

}  // namespace
}  // namespace mz
