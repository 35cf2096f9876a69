#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DuctFixture.h"
#include "model/Jctns.h"
#include "sketchpad/DelDraw.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using test::DuctSketch;
using test::lines;

struct DuctFixture : DuctSketch {
  DuctDrawing drawing{pad, host};

  // Starts at `from` and takes lattice steps: (direction, count) pairs.
  void stroke(CellPos from, std::initializer_list<std::pair<int, int>> moves) {
    pad.setCursor(from.row, from.column);
    ASSERT_TRUE(drawing.startDuct());
    for (const auto& [direction, count] : moves) drawing.step(direction, count);
  }
  bool draw(CellPos from, std::initializer_list<std::pair<int, int>> moves) {
    stroke(from, moves);
    return drawing.commitDuct();
  }
  int allMarked() const {
    int n = 0;
    for (int r = 0; r < pad.rows(); ++r)
      for (int c = 0; c < pad.columns(); ++c) n += pad.marked(r, c);
    return n;
  }
};

constexpr int U = dir::kUp, R = dir::kRight, D = dir::kDown, L = dir::kLeft;

TEST(DuctSymbols, EveryNeighbourPatternHasItsCode) {
  // 1 above, 2 right, 4 below, 8 left.
  const std::uint8_t expected[16] = {162, 162, 162, 150, 162, 144, 147, 0,
                                     162, 149, 143, 0,   148, 0,   0,   151};
  for (int bits = 0; bits < 16; ++bits) {
    EXPECT_EQ(ductCodeForBits(bits), expected[bits]) << bits;
    // Every drawn run or corner joins exactly the sides its code connects.
    const std::uint8_t code = ductCodeForBits(bits);
    if (code >= icon::kDuctHorizontal && code <= icon::kDuctCrossing) {
      EXPECT_EQ(directionBits(code), bits) << bits;
    }
  }
}

// A first duct drawn on an empty level, then a second stroke: what the second stroke's cells
// become, and which cells a refused commit shows in the error colour.
struct CommitCase {
  const char* name;
  std::string level;  // items on a 9 x 15 grid
  CellPos from;
  std::vector<std::pair<int, int>> moves;
  bool committed;
  std::string picture;           // rows 1 to 7 after the commit
  std::vector<CellPos> invalid;  // in the error colour when refused
};

const std::string kGrid = "grid 9 15\n";
// The straight duct of (4, 2) to (4, 12), drawn by the tool.
// Junctions and terminals have no direction bits: the first run cell right of (below) one is
// stored, and the run goes on from there up to the next stored cell.
const std::string kStraight = "@ 4 2 162 0\n@ 4 3 145 0\n@ 4 12 162 0\n";
// A run from (4, 2) that turns down at (4, 8) to a terminal at (6, 8).
const std::string kCorner = "@ 4 2 162 0\n@ 4 3 145 0\n@ 4 8 148 0\n@ 6 8 162 0\n";

class DuctCommit : public testing::TestWithParam<CommitCase> {};

TEST_P(DuctCommit, CellsAreConvertedOrRefused) {
  const CommitCase& k = GetParam();
  DuctFixture f;
  f.load(kGrid + k.level);
  f.pad.setCursor(k.from.row, k.from.column);
  ASSERT_TRUE(f.drawing.startDuct());
  for (const auto& [direction, count] : k.moves) f.drawing.step(direction, count);
  const std::string before = f.picture();
  EXPECT_EQ(f.drawing.commitDuct(), k.committed);
  EXPECT_EQ(f.picture(), k.committed ? k.picture : before);
  if (k.committed) {
    EXPECT_EQ(f.allMarked(), 0);
    EXPECT_FALSE(f.drawing.drawing());
    EXPECT_EQ(f.host.modified, 1);
    EXPECT_EQ(f.diag.ui.beeps(), 0);
    return;
  }
  EXPECT_TRUE(f.drawing.drawing());
  EXPECT_EQ(f.diag.ui.beeps(), 1);
  EXPECT_EQ(f.host.modified, 0);
  for (const CellPos& at : f.drawing.path()) {
    const bool bad = std::find(k.invalid.begin(), k.invalid.end(), at) != k.invalid.end();
    EXPECT_EQ(f.pad.colours().at(at.row, at.column),
              bad ? f.pad.drawingColours().error : f.pad.drawingColours().drawLine)
        << at.row << "," << at.column;
  }
  // Cancelling leaves nothing marked and nothing coloured.
  f.drawing.cancelDrawing();
  EXPECT_EQ(f.allMarked(), 0);
  EXPECT_EQ(f.pad.colours().at(k.invalid[0].row, k.invalid[0].column),
            f.pad.drawingColours().background);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuctCommit,
    testing::Values(
        CommitCase{
            "StraightGetsTerminalsAtBothEnds",
            "",
            {4, 4},
            {{R, 4}},
            true,
            lines({"...............", "...............", "...............", "....t-------t..",
                   "...............", "...............", "..............."}),
            {}},
        CommitCase{
            "EndingOnARunMakesAJunction",
            kStraight,
            {2, 8},
            {{D, 1}},
            true,
            lines({"...............", "........t......", "........|......", "..t-----j---t..",
                   "...............", "...............", "..............."}),
            {}},
        CommitCase{
            "CrossingARunMakesACrossing",
            kStraight,
            {2, 8},
            {{D, 2}},
            true,
            lines({"...............", "........t......", "........|......", "..t-----#---t..",
                   "........|......", "........t......", "..............."}),
            {}},
        CommitCase{
            "EndingOnATerminalOpensItIntoAJunction",
            kStraight,
            {6, 12},
            {{U, 1}},
            true,
            lines({"...............", "...............", "...............", "..t---------j..",
                   "............|..", "............t..", "..............."}),
            {}},
        CommitCase{
            "EndingOnACornerMakesAJunction",
            kCorner,
            {4, 12},
            {{L, 2}},
            true,
            lines({"...............", "...............", "...............", "..t-----j---t..",
                   "........|......", "........t......", "..............."}),
            {}},
        CommitCase{
            "CrossingAnUndefinedJunctionKeepsIt",
            kStraight + "@ 4 8 158 0\n@ 4 9 145 0\n",
            {2, 8},
            {{D, 2}},
            true,
            lines({"...............", "........t......", "........|......", "..t-----j---t..",
                   "........|......", "........t......", "..............."}),
            {}},
        CommitCase{
            "EndingOnAnUpwardTerminalOpensIt",
            "@ 2 4 163 0\n@ 2 5 145 0\n@ 2 8 162 0\n",
            {6, 6},
            {{L, 1}, {U, 2}},
            true,
            lines({"...............", "....u---t......", "....|..........", "....|..........",
                   "....|..........", "....L-t........", "..............."}),
            {}},
        CommitCase{"RunningAlongADuctIsRefused",
                   kStraight,
                   {4, 6},
                   {{R, 1}},
                   false,
                   "",
                   {{4, 6}, {4, 7}, {4, 8}}},
        CommitCase{
            "TurningOnACornerIsRefused", kCorner, {2, 8}, {{D, 1}, {R, 2}}, false, "", {{4, 8}}},
        CommitCase{"PassingADefinedTerminalIsRefused",
                   "@ 4 4 162 3\n@ 4 5 145 0\n@ 4 10 162 0\n",
                   {2, 4},
                   {{D, 2}},
                   false,
                   "",
                   {{4, 4}}},
        CommitCase{"PassingADefinedJunctionIsRefused",
                   kStraight + "@ 4 8 158 2\n@ 4 9 145 0\n",
                   {2, 8},
                   {{D, 2}},
                   false,
                   "",
                   {{4, 8}}},
        CommitCase{"PassingASegmentIconIsRefused",
                   "@ 4 2 162 0\n@ 4 3 145 0\n@ 4 6 155 7\n@ 4 12 162 0\n",
                   {2, 6},
                   {{D, 2}},
                   false,
                   "",
                   {{4, 6}}},
        CommitCase{
            "PassingAnIconIsRefused", "\n\n\n\n......Z1\n", {2, 6}, {{D, 2}}, false, "", {{4, 6}}}),
    [](const testing::TestParamInfo<CommitCase>& param) { return std::string(param.param.name); });

TEST(DuctDrawing, StartAndEndOnADefinedDuctAreNotices) {
  DuctFixture f;
  f.load(kGrid + "@ 4 2 162 1\n@ 4 3 145 4\n@ 4 6 155 4\n@ 4 12 162 2\n");
  f.pad.setCursor(5, 9);  // snaps to (4, 8): a run cell of segment 4
  EXPECT_FALSE(f.drawing.startDuct());
  EXPECT_FALSE(f.drawing.drawing());
  EXPECT_EQ(f.allMarked(), 0);
  f.stroke({6, 4}, {{R, 4}});
  f.drawing.step(U, 1);  // onto terminal 2
  EXPECT_FALSE(f.drawing.commitDuct());
  EXPECT_TRUE(f.drawing.drawing());
  EXPECT_EQ(f.duct(6, 4), 0);
  EXPECT_EQ(f.notices(), (std::vector<std::string>{"New duct may not begin at a defined duct.",
                                                   "New duct may not end at a defined duct."}));
  EXPECT_EQ(f.diag.ui.beeps(), 0);
}

TEST(DuctDrawing, StepsRetraceButNeverCrossTheDuct) {
  DuctFixture f;
  f.load(kGrid);
  f.stroke({4, 4}, {{R, 2}, {D, 1}, {L, 1}});
  EXPECT_EQ(f.drawing.path().size(), 9u);
  // Up from (6, 6) lands on (4, 6), part of the duct: a beep and the cursor stays.
  f.drawing.step(U, 1);
  EXPECT_EQ(f.pad.cursor(), (CellPos{6, 6}));
  EXPECT_EQ(f.diag.ui.beeps(), 1);
  EXPECT_EQ(f.drawing.path().size(), 9u);
  EXPECT_FALSE(f.pad.marked(5, 6));
  // Back the way it came takes the last step back.
  f.drawing.step(R, 1);
  EXPECT_EQ(f.drawing.path().size(), 7u);
  EXPECT_FALSE(f.pad.marked(6, 6));
  EXPECT_FALSE(f.pad.marked(6, 7));
  EXPECT_TRUE(f.drawing.commitDuct());
  EXPECT_EQ(f.picture(),
            lines({"...............", "...............", "...............", "....t---7......",
                   "........|......", "........t......", "..............."}));
}

TEST(DuctDrawing, PointerMovesStopWhereAStepIsRefused) {
  DuctFixture f;
  f.load(kGrid);
  f.stroke({4, 4}, {{R, 2}, {D, 1}, {L, 2}});
  f.drawing.moveToward({2, 4});  // the first step up is onto the duct
  EXPECT_EQ(f.pad.cursor(), (CellPos{6, 4}));
  EXPECT_EQ(f.diag.ui.beeps(), 1);
}

TEST(DuctDrawing, SnapsToTheStoredLatticeOnAnOddGrid) {
  // Rows 0 and 8 of a 9-row grid are its border ring: the last lattice row is 6, not 8.
  struct Case {
    CellPos cursor;
    CellPos snapped;
  };
  for (const Case& k : {Case{{1, 1}, {2, 2}}, Case{{7, 13}, {6, 12}}, Case{{5, 9}, {4, 8}}}) {
    DuctFixture f;
    f.load(kGrid);
    f.pad.setCursor(k.cursor.row, k.cursor.column);
    ASSERT_TRUE(f.drawing.startDuct());
    EXPECT_EQ(f.pad.cursor(), k.snapped);
  }
  DuctFixture f;
  f.load(kGrid);
  f.stroke({7, 4}, {{D, 1}, {R, 1}});
  EXPECT_EQ(f.pad.cursor(), (CellPos{6, 6}));
  ASSERT_TRUE(f.drawing.commitDuct());
  // The duct survives storing and loading the level.
  std::vector<LevelItem> items = storeLevel(f.pad);
  loadLevel(f.pad, items, SketchCopy::Current);
  EXPECT_EQ(f.row(6), "....t=t........");  // the cell right of a terminal is stored
}

// Segment 5 on the run of (4, 2) to (4, 12), crossed at (4, 8) by an undefined duct.
const std::string kCrossed =
    kGrid +
    "@ 4 2 162 1\n@ 4 3 145 5\n@ 4 4 155 5\n@ 4 12 162 2\n@ 2 8 162 0\n@ 3 8 146 0\n"
    "@ 4 8 151 0\n@ 6 8 162 0\n";

TEST(DuctTrace, PassesCrossingsToTheEnds) {
  DuctFixture f;
  f.load(kCrossed);
  const DuctEnd right = traceDuct(f.pad, R, 4, 4);
  EXPECT_EQ(right.at, (CellPos{4, 12}));
  EXPECT_EQ(right.number, 2);
  EXPECT_TRUE(right.junction);
  const DuctEnd down = traceDuct(f.pad, D, 2, 8, TraceAction::Mark);
  EXPECT_EQ(down.at, (CellPos{6, 8}));
  EXPECT_EQ(down.number, 0);
  for (int r = 3; r <= 6; ++r) EXPECT_TRUE(f.pad.marked(r, 8)) << r;
  EXPECT_EQ(f.allMarked(), 4);
}

TEST(DuctTrace, WritesNumbersAndKeepsACrossingOfAnotherSegment) {
  DuctFixture f;
  f.load(kCrossed);
  // The vertical duct gets number 9: the crossing takes it, as a positive number.
  traceDuct(f.pad, D, 2, 8, TraceAction::Write, 9);
  EXPECT_EQ(f.number(3, 8), 9);
  EXPECT_EQ(f.number(4, 8), 9);
  EXPECT_EQ(f.number(5, 8), 9);
  EXPECT_EQ(f.number(6, 8), 0);  // the end is left to the caller
  // Clearing the vertical duct leaves the crossing to segment 5, whose arms carry a number.
  traceDuct(f.pad, D, 2, 8, TraceAction::Write, 0);
  EXPECT_EQ(f.number(3, 8), 0);
  EXPECT_EQ(f.number(4, 8), 9);
  // Clearing segment 5's run clears the crossing: its other arms carry nothing now.
  traceDuct(f.pad, R, 4, 4, TraceAction::Write, 0);
  EXPECT_EQ(f.number(4, 8), 0);
  EXPECT_EQ(f.number(4, 11), 0);
}

TEST(DuctSegment, PlacedWithItsDirectionNumbersItsRunAndFindsItsEnds) {
  struct Case {
    int direction;
    std::uint8_t icon;
    SegmentEnds ends;
  };
  // Terminal 1 on the left, junction 2 on the right; the run is horizontal.
  for (const Case& k :
       {Case{2, icon::kSegmentRight, {1, 2}}, Case{5, icon::kSegmentLeft, {2, 1}}}) {
    DuctFixture f;
    f.load(kGrid + "@ 4 2 162 1\n@ 4 3 145 0\n@ 4 12 158 2\n@ 4 13 145 0\n@ 5 12 146 0\n");
    EXPECT_EQ(newSegmentDirection(f.duct(4, 6)), 2);
    const SegmentEnds ends = placeSegment(f.pad, {4, 6}, 7, k.direction);
    EXPECT_EQ(ends.first, k.ends.first);
    EXPECT_EQ(ends.second, k.ends.second);
    EXPECT_EQ(f.duct(4, 6), k.icon);
    for (int c = 3; c <= 11; ++c) EXPECT_EQ(f.number(4, c), 7) << c;
    EXPECT_EQ(f.number(4, 13), 0);  // the junction's other run is not this segment's
    // The icon and its number are what the level stores: loading spreads them again.
    std::vector<LevelItem> items = storeLevel(f.pad);
    loadLevel(f.pad, items, SketchCopy::Current);
    for (int c = 3; c <= 11; ++c) EXPECT_EQ(f.number(4, c), 7) << c;
  }
  // A vertical run: direction 1 (flow upward) traces down for its first end.
  DuctFixture f;
  f.load(kGrid + "@ 2 6 162 3\n@ 3 6 146 0\n@ 6 6 162 4\n");
  EXPECT_EQ(newSegmentDirection(f.duct(4, 6)), 1);
  const SegmentEnds up = placeSegment(f.pad, {4, 6}, 8, 1);
  EXPECT_EQ(up.first, 4);
  EXPECT_EQ(up.second, 3);
  EXPECT_EQ(f.duct(4, 6), icon::kSegmentUp);
  EXPECT_EQ(newSegmentDirection(icon::kDuctCrossing), 1);
  EXPECT_EQ(newSegmentDirection(kTerminalIcon), 3);
}

TEST(DuctSegment, AVerticalDuctToTheLevelBelowEndsAtBothLevelsJunctions) {
  DuctFixture f;
  f.load(kGrid + "@ 4 6 160 5\n", kGrid + "@ 4 6 159 9\n");
  const SegmentEnds up = placeSegment(f.pad, {4, 6}, 3, 3);
  EXPECT_EQ(up.first, 9);
  EXPECT_EQ(up.second, 5);
  const SegmentEnds down = placeSegment(f.pad, {4, 6}, 3, 6);
  EXPECT_EQ(down.first, 5);
  EXPECT_EQ(down.second, 9);
  EXPECT_EQ(f.duct(4, 6), duct::kJunctionDown);  // no icon
}

}  // namespace
}  // namespace mz
