#include "sketchpad/EditRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SketchFixture.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using test::lines;
using test::parsed;

TEST(RegionOutline, StepRuleMarksRetracesRefusesAndCloses) {
  test::Diagnostics diag;
  SketchPad pad(diag.reporter);
  ASSERT_TRUE(pad.allocateLayers(10, 10));
  using Step = RegionOutline::Step;
  struct Move {
    CellPos to;
    Step step;
  };
  const std::vector<Move> moves = {
      {{2, 3}, Step::Marked},
      {{2, 4}, Step::Marked},
      {{2, 5}, Step::Marked},
      {{2, 4}, Step::Retraced},  // back: (2, 5) is unmarked
      {{2, 5}, Step::Marked},
      {{3, 5}, Step::Marked},
      {{4, 5}, Step::Marked},
      {{4, 4}, Step::Marked},
      {{3, 4}, Step::Refused},  // beside (3, 5) and ahead of it lies (2,
                                // 4)
      {{4, 6}, Step::Refused},  // not next to the last cell
      {{4, 3}, Step::Marked},
      {{4, 2}, Step::Marked},
      {{3, 2}, Step::Marked},
      {{2, 2}, Step::Closed},  // the start lies straight ahead: the outline closes
      {{1, 2}, Step::Refused},
  };
  RegionOutline outline(pad);
  outline.start({2, 2});
  for (std::size_t i = 0; i < moves.size(); ++i)
    EXPECT_EQ(outline.step(moves[i].to), moves[i].step) << "move " << i;
  EXPECT_TRUE(outline.closed());
  EXPECT_EQ(outline.cells().size(), 10u);
  EXPECT_EQ(pad.selection().at(2, 5), 1);
  EXPECT_EQ(diag.ui.beeps(), 4);  // three refusals and the closing step
  // Inside: the two cells of row 3 between the outline's sides.
  const std::vector<CellPos> inside = fillSelection(pad, 2);
  EXPECT_EQ(inside, (std::vector<CellPos>{{3, 3}, {3, 4}}));
}

TEST(RegionOutline, BoxOutlineAndItsInside) {
  test::Diagnostics diag;
  SketchPad pad(diag.reporter);
  ASSERT_TRUE(pad.allocateLayers(8, 8));
  selectBox(pad, {5, 4}, {2, 1});
  EXPECT_EQ(pad.selection().at(2, 1), 1);
  EXPECT_EQ(pad.selection().at(5, 4), 1);
  EXPECT_EQ(pad.selection().at(3, 2), 0);
  const std::vector<CellPos> inside = fillSelection(pad, 2);
  EXPECT_EQ(inside, (std::vector<CellPos>{{3, 2}, {3, 3}, {4, 2}, {4, 3}}));
  // The next level's fill takes the same cells with the other mark.
  EXPECT_EQ(fillSelection(pad, 3).size(), 4u);
  EXPECT_EQ(pad.selection().at(3, 2), 3);
  // A box too thin to have an inside fills nothing.
  selectBox(pad, {2, 2}, {3, 6});
  EXPECT_TRUE(fillSelection(pad, 2).empty());
}

TEST(DeletionOptions, WallLocksZoneAndAhsLocksItsPoints) {
  EXPECT_EQ(delkind::withLocked(delkind::kWall), delkind::kWall | delkind::kZone);
  EXPECT_EQ(delkind::withLocked(delkind::kAhs),
            delkind::kAhs | delkind::kSupply | delkind::kReturn);
  EXPECT_EQ(delkind::withLocked(delkind::kPath), delkind::kPath);
}

// Room 1 (zone 1) with path 1 in its top wall, an undefined path in its right wall, supply 2,
// return 3, source/sink 1, an exposure and an annotation; room 2 (zone 2) apart from it on the
// right.
const std::string kTwoRooms = lines({
    "..................",
    "..................",
    "..+--F1-+.+----+..",
    "..|Z1I2.|.|Z2..|..",
    "..|S1X1.F.|....|..",
    "..|N1O3.|.|....|..",
    "..+-----+.+----+..",
    "..A...............",
    "..................",
    "..................",
});

struct MultiDelete {
  // The same drawing on two levels, each with its own records.
  void loadTwoLevels() {
    ground = &project.addLevel(nullptr);
    upper = &project.addLevel(ground);
    for (Level* level : {ground, upper}) {
      level->items = parsed(kTwoRooms).items;
      // The upper level's records: zones 3 and 4, the others from 11.
      const int zones = level == ground ? 0 : 2, others = level == ground ? 0 : 10;
      for (LevelItem& item : level->items)
        if (item.number > 0) item.number += hasFlag(item.code, flag::kZoneType) ? zones : others;
      for (int z = 1; z <= 2; ++z) project.putZone(project.newZone(), zones + z);
      project.putPath(project.newPath({kDirDown, -1, zones + 1}), others + 1);
      AirflowPath point = project.newPath({});
      point.flags = PathFlag::AhsPoint;
      project.putPath(point, others + 2);
      project.putPath(point, others + 3);
      project.putCss(project.newSourceSink(), others + 1);
      project.putExposure(project.newExposure(), others + 1);
      project.putNote(Annotation{{}, "note"}, others + 1);
    }
    ASSERT_TRUE(pad.allocateLayers(10, 18));
    ASSERT_TRUE(showLevel(pad, project.levels, *ground));
    project.currentLevel = Levels::ref(ground);
    selectBox(pad, {1, 1}, {7, 9});  // room 1 inside, room 2 outside
  }
  // The icons of a level as stored.
  int icons(const Level& level) const {
    int n = 0;
    for (const LevelItem& item : level.items)
      n += iconLetter(item.code) != 0 && !isWallCode(item.code);
    return n;
  }
  std::uint8_t iconAt(const Level& level, CellPos at) const {
    for (const LevelItem& item : level.items)
      if (item.row == at.row && item.column == at.column && !isWallCode(item.code))
        return item.code;
    return 0;
  }

  test::Diagnostics diag;
  Project project;
  SketchPad pad{diag.reporter};
  ProjectSketchHost host{project, diag.reporter};
  Level* ground = nullptr;
  Level* upper = nullptr;
};

TEST(MultiDelete, EachKindGoesOnBothLevelsAndNothingElse) {
  struct Case {
    unsigned kinds;
    CellPos cell;  // an icon that goes
    int icons;     // how many icons go from each level
  };
  for (const Case& k : {Case{delkind::kPath, {2, 5}, 2}, Case{delkind::kSourceSink, {4, 3}, 1},
                        Case{delkind::kOccupant, {4, 5}, 1}, Case{delkind::kAnnotation, {5, 3}, 1},
                        Case{delkind::kZone, {3, 3}, 1}, Case{delkind::kSupply, {3, 5}, 1},
                        Case{delkind::kReturn, {5, 5}, 1},
                        Case{delkind::kAhs, {5, 5}, 2},      // the AHS takes its points along
                        Case{delkind::kWall, {2, 5}, 3}}) {  // the zone and the wall paths too
    MultiDelete f;
    f.loadTwoLevels();
    const std::vector<Level*> levels{f.ground, f.upper};
    std::vector<int> before;
    for (Level* level : levels) before.push_back(f.icons(*level));
    int levelsTimed = 0;
    deleteInSelection(f.pad, f.project, f.host,
                      {k.kinds, {Levels::ref(f.ground), Levels::ref(f.upper)}}, [&] {
                        ++levelsTimed;
                        return 0.0;
                      });
    EXPECT_EQ(levelsTimed, 2);
    EXPECT_EQ(f.project.currentLevel, Levels::ref(f.ground));
    EXPECT_EQ(f.pad.selection().at(1, 1), 0);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(f.icons(*levels[i]), before[i] - k.icons) << k.kinds;
      EXPECT_EQ(f.iconAt(*levels[i], k.cell), 0) << k.kinds;
    }
  }
}

TEST(MultiDelete, BoxOverARoomWithZoneAndPathsKeepsTheWalls) {
  MultiDelete f;
  f.loadTwoLevels();
  Project& project = f.project;
  deleteInSelection(f.pad, project, f.host,
                    {delkind::kZone | delkind::kPath, {Levels::ref(f.ground)}});
  EXPECT_EQ(project.zones.at(1), nullptr);
  EXPECT_NE(project.zones.at(2), nullptr);
  EXPECT_EQ(project.paths.at(1), nullptr);
  EXPECT_NE(project.paths.at(11), nullptr);  // the upper level's
  EXPECT_NE(project.paths.at(2), nullptr);   // the supply point: not chosen
  const LevelLayers& l = f.pad.current();
  EXPECT_EQ(l.sketch.at(2, 5), 0);
  EXPECT_EQ(l.sketch.at(4, 8), 0);  // the undefined path
  EXPECT_EQ(l.walls.at(2, 5), icon::kWallHorizontal);
  EXPECT_EQ(l.walls.at(4, 8), icon::kWallVertical);
  EXPECT_EQ(l.sketch.at(4, 3), icon::kSourceSink);
  EXPECT_EQ(l.zones.at(4, 4), zonemap::kUnreached);
  EXPECT_EQ(l.zones.at(4, 12), 2);
}

TEST(MultiDelete, WallTakesTheRoomAndLeavesNoLooseWall) {
  MultiDelete f;
  f.loadTwoLevels();
  Project& project = f.project;
  deleteInSelection(f.pad, project, f.host, {delkind::kWall, {Levels::ref(f.ground)}});
  const LevelLayers& l = f.pad.current();
  for (int r = 2; r <= 6; ++r)
    for (int c = 2; c <= 8; ++c) EXPECT_EQ(l.walls.at(r, c), 0) << r << "," << c;
  EXPECT_EQ(project.zones.at(1), nullptr);  // Wall takes Zone with it
  EXPECT_EQ(project.paths.at(1), nullptr);  // no wall left to stand on
  EXPECT_NE(l.walls.at(2, 10), 0);          // room 2 keeps its walls
  EXPECT_EQ(l.zones.at(4, 12), 2);
  EXPECT_EQ(l.sketch.at(4, 3), icon::kSourceSink);
}

TEST(MultiDelete, WallCutByTheOutlineIsTrimmedBackToValidWalls) {
  MultiDelete f;
  f.loadTwoLevels();
  Project& project = f.project;
  // A box over the right half of room 1: its top and bottom walls cross the outline.
  selectBox(f.pad, {1, 5}, {7, 9});
  deleteInSelection(f.pad, project, f.host, {delkind::kWall, {Levels::ref(f.ground)}});
  const LevelLayers& l = f.pad.current();
  for (int r = 0; r < f.pad.rows(); ++r)
    for (int c = 0; c < f.pad.columns(); ++c) {
      const std::uint8_t code = l.walls.at(r, c);
      if (code == 0) continue;
      // Every remaining wall joins a wall on each side it points to.
      for (const int d : dir::kOrder) {
        if (!(directionBits(code) & d)) continue;
        const std::uint8_t next = l.walls.at(r + dir::rowStep(d), c + dir::columnStep(d));
        EXPECT_TRUE(directionBits(next) & dir::opposite(d)) << r << "," << c;
      }
    }
  EXPECT_EQ(l.zones.at(4, 12), 2);  // room 2 is untouched
}

}  // namespace
}  // namespace mz
