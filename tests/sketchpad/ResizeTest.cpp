// A new grid size and a shift of the whole drawing: the margins and limits taken from the items
// of every level (and the super elements' drawings), and the change over items and layers.

#include <gtest/gtest.h>

#include "SketchFixture.h"
#include "model/Project.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchResize.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using test::lines;
using test::parsed;

// Two levels: a room with zone 1 below (rows 1 to 3, columns 3 to 9) and its phantom above.
struct TwoLevels {
  // The ground drawing puts its room on rows 1 to 3 with zone Z1 at row 2, column 5, and the upper
  // drawing puts its phantom on that same cell, so a shift moves both to one new cell together.
  TwoLevels() {
    ground.items = parsed(lines({"..........", "...+-----+", "...|.Z1..|", "...+-----+"})).items;
    upper.items = parsed(lines({"..........", "..........", ".....P...."})).items;
    project.addZone(project.newZone());
  }
  test::Diagnostics diag;
  Project project;
  // Members initialise in declaration order, so project must stay declared before ground and
  // upper; upper is added with ground passed as its argument.
  Level& ground = project.addLevel(nullptr);
  Level& upper = project.addLevel(&ground);
};

TEST(GridLimits, FollowTheItemsOfEveryLevelAndTheSuperElementDrawings) {
  struct Case {
    const char* name;
    int superRow, superColumn;  // a super element's drawn item; 0 for none
    int rows, columns;
    GridLimits expected;
  };
  // Margins count the free interior cells between the items and the border cells at 0 and size −
  // 1: for 58 rows the last item row is 3, so 56 − 3 = 53 rows free below, which is the highest
  // row shift; columns 1 and 2 lie free left of column 3, so the column shift goes down to −2;
  // 32767 is the high end unless the cell budget caps it.
  const Case cases[] = {
      {"default grid", 0, 0, 58, 66, {{58, 32767}, {66, 32767}, {0, 53}, {-2, 55}}},
      {"larger grid widens the shifts",
       0,
       0,
       100,
       80,
       {{58, 32767}, {66, 32767}, {0, 95}, {-2, 69}}},
      {"super element drawing raises the minimum",
       70,
       100,
       72,
       102,
       {{72, 32767}, {102, 32767}, {0, 67}, {-2, 91}}},
      {"the cell budget caps each side by the other",
       0,
       0,
       2048,
       2048,
       {{58, 2048}, {66, 2048}, {0, 2043}, {-2, 2037}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLevels t;
    // A super row of 0 marks "no super element", so this table cannot place a drawn item on row 0.
    if (c.superRow != 0) {
      ControlSuperElement element;
      element.name = "s";
      element.items = {{static_cast<std::int16_t>(c.superRow),
                        static_cast<std::int16_t>(c.superColumn), 181, 1}};
      t.project.superElements.addElement(element);
    }
    // The extents cover every level plus the super-element drawings; gridLimits turns them into
    // size bounds and shift ranges for the grid size given.
    const DrawingExtents extents = drawingExtents(t.project);
    const GridLimits limits = gridLimits(extents, c.rows, c.columns);
    EXPECT_EQ(limits.rows, c.expected.rows);
    EXPECT_EQ(limits.columns, c.expected.columns);
    EXPECT_EQ(limits.rowShift, c.expected.rowShift);
    EXPECT_EQ(limits.columnShift, c.expected.columnShift);
    // The super element's drawing is not shifted, so the margins ignore it.
    EXPECT_EQ(gridMargins(extents.levels, c.rows, c.columns),
              (GridMargins{0, c.rows - 5, 2, c.columns - 11}));
  }
}

// With no items there is nothing to shift, so both ranges shrink to {0, 0}, while each margin
// spans the whole interior: 58 − 2 = 56 rows and 66 − 2 = 64 columns.
TEST(GridLimits, AnEmptyDrawingKeepsTheSmallestGridAndCannotShift) {
  Project project;
  project.addLevel(nullptr);
  const DrawingExtents extents = drawingExtents(project);
  const GridLimits limits = gridLimits(extents, 58, 66);
  EXPECT_EQ(limits.rows.low, 58);
  EXPECT_EQ(limits.columns.low, 66);
  EXPECT_EQ(limits.rowShift, (IntRange{0, 0}));
  EXPECT_EQ(limits.columnShift, (IntRange{0, 0}));
  EXPECT_EQ(gridMargins(extents.levels, 58, 66), (GridMargins{56, 56, 64, 64}));
}

// Pairs are (typed, kept): an odd shift loses one step toward zero, so 3 keeps 2 and −1 keeps 0,
// while even shifts pass unchanged.
TEST(GridLimits, OddShiftsGoOneStepTowardZero) {
  const std::pair<int, int> cases[] = {{3, 2}, {-3, -2}, {1, 0}, {-1, 0}, {0, 0}, {4, 4}, {-6, -6}};
  for (auto [typed, kept] : cases) EXPECT_EQ(evenShift(typed), kept) << typed;
}

// Upper is shown with ground as its sub level, so the change has to move both copies and build the
// shown layers again.
TEST(ChangeGrid, ShiftsEveryLevelAndShowsTheLevelsAgainOnTheNewGrid) {
  TwoLevels t;
  SketchPad pad(t.diag.reporter);
  ASSERT_TRUE(pad.allocateLayers(58, 66));
  t.project.currentLevel = Levels::ref(&t.upper);
  ASSERT_TRUE(showLevel(pad, t.project.levels, t.upper));
  pad.setCursor(20, 30);
  // An edit in the layers not yet stored: the change must not lose it.
  pad.current().sketch.at(10, 10) = icon::kZone;
  const std::vector<LevelItem> groundBefore = t.ground.items;

  // The change reads as rows, columns, row shift, column shift: grow to 60 × 70 and move
  // everything down 2 rows and left 2 columns.
  const GridChangeResult result = changeGrid(pad, t.project, {60, 70, 2, -2});

  EXPECT_TRUE(result.applied);
  EXPECT_TRUE(result.resized);
  EXPECT_TRUE(result.shifted);
  EXPECT_FALSE(result.cursorReset);
  EXPECT_EQ(pad.cursor(), (CellPos{20, 30}));
  EXPECT_EQ(pad.rows(), 60);
  EXPECT_EQ(pad.columns(), 70);
  ASSERT_EQ(t.ground.items.size(), groundBefore.size());
  for (std::size_t i = 0; i < groundBefore.size(); ++i) {
    EXPECT_EQ(t.ground.items[i].row, groundBefore[i].row + 2);
    EXPECT_EQ(t.ground.items[i].column, groundBefore[i].column - 2);
  }
  // The unstored zone icon at (10, 10) reappears at (12, 8), so changeGrid stored the layers into
  // the level items before shifting them.
  EXPECT_EQ(pad.current().sketch.at(12, 8), icon::kZone);
  // The phantom drawn at (2, 5) moves to (4, 3); the sub copy shows Z1 from the same cell at (4,
  // 3), and the room corner at (1, 3) brings walls to (3, 1).
  EXPECT_EQ(pad.current().sketch.at(4, 3), icon::kPhantom);
  EXPECT_EQ(pad.current().paths.at(4, 3), 1);  // zone identification numbered it again
  EXPECT_EQ(pad.sub().sketch.at(4, 3), icon::kZone);
  EXPECT_NE(pad.sub().walls.at(3, 1), 0);
  // The cell the phantom left is empty after the shift.
  EXPECT_EQ(pad.current().sketch.at(2, 5), 0);
}

TEST(ChangeGrid, RefusesWhatTheNewGridCannotHoldAndChangesNothing) {
  struct Case {
    const char* name;
    GridChange change;
  };
  const Case cases[] = {
      {"narrower than 66", {58, 60, 0, 0}},
      {"shift left past column 1", {58, 66, 0, -4}},
      {"shift down past the new bottom", {58, 66, 54, 0}},
      {"more cells than the layers hold", {4096, 4096, 0, 0}},
  };
  // Each case breaks one limit of the 58 × 66 grid worked out above: fewer than 66 columns, a
  // column shift below −2, a row shift above 53, or more cells than the budget.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLevels t;
    SketchPad pad(t.diag.reporter);
    ASSERT_TRUE(pad.allocateLayers(58, 66));
    t.project.currentLevel = Levels::ref(&t.ground);
    ASSERT_TRUE(showLevel(pad, t.project.levels, t.ground));
    const std::vector<LevelItem> before = t.ground.items;

    EXPECT_FALSE(changeGrid(pad, t.project, c.change).applied);

    // A refusal reports exactly one error and leaves the items, the grid size and the shown zone
    // at (2, 5) as they were.
    EXPECT_EQ(t.diag.reporter.errorCount(), 1);
    EXPECT_EQ(t.ground.items, before);
    EXPECT_EQ(pad.rows(), 58);
    EXPECT_EQ(pad.columns(), 66);
    EXPECT_EQ(pad.current().sketch.at(2, 5), icon::kZone);
  }
}

TEST(ResizeLayers, KeepsTheCursorInsideAndTheOldLayersOnRefusal) {
  struct Case {
    CellPos cursor;
    int rows, columns;
    CellPos expected;
  };
  // The cursor keeps its cell while it stays inside the new interior; once its row or column lands
  // on the new border (rows − 1 or columns − 1), it goes back to (1, 1).
  const Case cases[] = {
      {{56, 64}, 70, 80, {56, 64}},
      {{56, 10}, 58, 66, {56, 10}},
      {{56, 64}, 57, 66, {1, 1}},  // row 56 is the new border
      {{10, 64}, 58, 65, {1, 1}},
  };
  for (const Case& c : cases) {
    test::Diagnostics diag;
    SketchPad pad(diag.reporter);
    ASSERT_TRUE(pad.allocateLayers(58, 66));
    pad.setCursor(c.cursor.row, c.cursor.column);
    ASSERT_TRUE(pad.resizeLayers(c.rows, c.columns));
    EXPECT_EQ(pad.cursor(), c.expected) << c.rows << " x " << c.columns;
    // After each resize, the corner cell holds the ambient icon.
    EXPECT_EQ(pad.current().sketch.at(0, 0), icon::kAmbient);
  }

  // A resize past the cell budget fails with one error but keeps the old layers allocated, with
  // their contents.
  test::Diagnostics diag;
  SketchPad pad(diag.reporter);
  ASSERT_TRUE(pad.allocateLayers(58, 66));
  pad.current().sketch.at(5, 5) = icon::kZone;
  EXPECT_FALSE(pad.resizeLayers(4096, 4096));
  EXPECT_EQ(diag.reporter.errorCount(), 1);
  EXPECT_TRUE(pad.allocated());
  EXPECT_EQ(pad.rows(), 58);
  EXPECT_EQ(pad.current().sketch.at(5, 5), icon::kZone);
}

}  // namespace
}  // namespace mz
