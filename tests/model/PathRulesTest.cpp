/*
 * Checks the rules that place an airflow path from the cells around it and keep it consistent
 * afterwards. They cover the direction code and from/to zones a wall or floor cell yields, the
 * wall azimuth from a direction and north, and how a redrawn path keeps its sense. They also cover
 * the small setters for wind, icons, limits, terminals and zone axes. Direction codes 1 to 6 pair
 * as opposites three apart (1 with 4, 2 with 5, 3 with 6), which most expectations below rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Zones.h"

namespace mz {
namespace {

struct PlacementCase {
  const char* what;
  PathSurroundings around;
  PathPlacement expected;
};

class PlacePathTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacePathTest, DerivesDirectionAndZonesFromTheCells) {
  const PlacementCase& c = GetParam();
  PathPlacement got = placePath(c.around);
  EXPECT_EQ(got.dir, c.expected.dir) << c.what;
  EXPECT_EQ(got.from, c.expected.from) << c.what;
  EXPECT_EQ(got.to, c.expected.to) << c.what;
}

PathSurroundings horizontal(int above, int below) {
  return {.cell = PathCell::HorizontalWall, .above = above, .below = below};
}
PathSurroundings vertical(int left, int right) {
  return {.cell = PathCell::VerticalWall, .left = left, .right = right};
}
PathSurroundings floor(int here, int levelBelow) {
  return {.cell = PathCell::NoWall, .here = here, .levelBelow = levelBelow};
}

// Each cell kind has a default sense that flips only when its usual target is ambient (-1).
// Horizontal walls run 1 from below to above, or 4 from ambient into below. Vertical walls run 2
// from left to right, or 5 from ambient into left. Floors run 3 up from the level below, or 6 when
// here is ambient. Other negatives give zone 0, and a 0 side stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, PlacePathTest,
    ::testing::Values(
        PlacementCase{"horizontal wall, zone below, ambient above", horizontal(-1, 3), {4, -1, 3}},
        PlacementCase{"horizontal wall between zones", horizontal(2, 3), {1, 3, 2}},
        PlacementCase{"horizontal wall, ambient below", horizontal(2, -1), {1, -1, 2}},
        PlacementCase{"vertical wall, ambient right", vertical(4, -1), {5, -1, 4}},
        PlacementCase{"vertical wall between zones", vertical(4, 6), {2, 4, 6}},
        PlacementCase{"vertical wall, ambient left", vertical(-1, 6), {2, -1, 6}},
        PlacementCase{"floor path over a zone below", floor(5, 2), {3, 2, 5}},
        PlacementCase{"floor path in ambient", floor(-1, 2), {6, -1, 2}},
        PlacementCase{"floor path over ambient below", floor(5, -1), {3, -1, 5}},
        PlacementCase{"undefined and wall sides give none", horizontal(-2, -3), {1, 0, 0}},
        PlacementCase{"unreached side gives none", vertical(0, 7), {2, 0, 7}}));

struct AzimuthCase {
  std::uint8_t dir;
  float expected;
};

class WallAzimuthTest : public ::testing::TestWithParam<AzimuthCase> {};

TEST_P(WallAzimuthTest, FollowsTheDirectionAndNorth) {
  EXPECT_FLOAT_EQ(wallAzimuth(GetParam().dir, 200.0f), GetParam().expected);
}

// With north = 200 these fit a fixed offset minus north, wrapped into [0, 360): 180 for direction
// 1 (340), 270 for 2 (70), 360 for 4 (160) and 90 for 5 (250), while floor directions 3 and 6 give
// 0.
INSTANTIATE_TEST_SUITE_P(Directions, WallAzimuthTest,
                         ::testing::Values(AzimuthCase{1, 340.0f}, AzimuthCase{2, 70.0f},
                                           AzimuthCase{3, 0.0f}, AzimuthCase{4, 160.0f},
                                           AzimuthCase{5, 250.0f}, AzimuthCase{6, 0.0f}));

TEST(WallAzimuth, StaysWithinAFullTurnWithoutNegativeZero) {
  struct Case {
    std::uint8_t dir;
    float north;
    float expected;
  };
  // Traced through the same offsets, direction 2 with north 720 gives 270 - 720 = -450, and adding
  // 720 gives 270. Direction 4 with north 0.001 gives 359.999. Results landing exactly on a full
  // turn must come out as +0, which signbit checks.
  const Case cases[] = {{4, 0.0f, 0.0f},     {4, 360.0f, 0.0f},    {1, 180.0f, 0.0f},
                        {2, -450.0f, 0.0f},  {5, 90.0f, 0.0f},     {1, -200.0f, 20.0f},
                        {2, 720.0f, 270.0f}, {4, 0.001f, 359.999f}};
  for (const Case& c : cases) {
    const float a = wallAzimuth(c.dir, c.north);
    EXPECT_NEAR(a, c.expected, 1e-3) << int(c.dir) << " " << c.north;
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
    EXPECT_FALSE(std::signbit(a)) << int(c.dir) << " " << c.north;
  }
}

TEST(KeepOrientation, APathKeepsItsSenseAlongTheDrawnAxisAndTakesTheDrawingsZones) {
  struct Case {
    std::uint8_t dir;
    PathPlacement drawn;
    PathPlacement expected;
  };
  // The stored direction is kept, with from and to swapped, only when it is the opposite of the
  // drawn direction; a direction on another axis, or 0, yields the drawing unchanged.
  const Case cases[] = {
      {4, {1, 3, 2}, {4, 2, 3}},    // a reversed fan in a dividing wall stays reversed
      {1, {1, 3, 2}, {1, 3, 2}},    // same sense: unchanged
      {2, {5, -1, 4}, {2, 4, -1}},  // blowing out through an outer wall stays outward
      {6, {3, 2, 5}, {6, 5, 2}},    // floor paths likewise
      {2, {1, 3, 2}, {1, 3, 2}},    // the wall turned: the drawing decides
      {0, {5, -1, 4}, {5, -1, 4}},  // no direction yet: the table of the drawing
  };
  for (const Case& c : cases) {
    const PathPlacement p = keepOrientation(c.dir, c.drawn);
    EXPECT_EQ(p.dir, c.expected.dir) << int(c.dir);
    EXPECT_EQ(p.from, c.expected.from) << int(c.dir);
    EXPECT_EQ(p.to, c.expected.to) << int(c.dir);
  }
}

TEST(VariableWind, TakesTheWallAzimuthOnlyWhenUnset) {
  AirflowPath path;
  path.dir = kDirRight;
  path.wazm = -1.0f;
  // An unset azimuth of -1 takes the wall azimuth, here 270 - 10 = 260 as the offsets above give,
  // and the call also stores the pressure modifier and sets the wind-pressure flag.
  applyVariableWind(path, 10.0f, 0.36f);
  EXPECT_FLOAT_EQ(path.wazm, 260.0f);
  EXPECT_FLOAT_EQ(path.wPmod, 0.36f);
  EXPECT_TRUE(path.flags & PathFlag::WindPressure);

  path.wazm = 45.0f;
  applyVariableWind(path, 10.0f, 0.36f);
  EXPECT_FLOAT_EQ(path.wazm, 45.0f);
}

TEST(PathIcon, FollowsTheElementAndForFansTheDirection) {
  AirflowElement door;
  door.type = kDoorType;
  door.icon = 27;
  AirflowElement fan;
  fan.type = kFanType;
  fan.icon = 25;
  EXPECT_EQ(pathIconCode(nullptr, 1), kPathIconNoElement);
  EXPECT_EQ(pathIconCode(&door, 2), 27);
  // Fan icons pair by direction: 1 and 3 share 30 and 4 and 6 share 31, while 2 gives 28 and 5
  // gives 29. A door keeps its element's own icon whatever the direction.
  const std::pair<std::uint8_t, std::uint8_t> fanCodes[] = {{1, 30}, {2, 28}, {3, 30},
                                                            {4, 31}, {5, 29}, {6, 31}};
  for (auto [dir, code] : fanCodes) EXPECT_EQ(pathIconCode(&fan, dir), code) << int(dir);

  AirflowPath path;
  path.dir = kDirLeft;
  // The code is written to the element as well as the path, so the fan's icon changes from 25 to
  // 29.
  applyPathIcon(path, &fan);
  EXPECT_EQ(path.icn, 29);
  EXPECT_EQ(fan.icon, 29);
}

TEST(PathLimits, SettingOneKindClearsTheOther) {
  AirflowPath path;
  path.flags = PathFlag::WindPressure | PathFlag::PressureLimits;
  // The new limit kind replaces the old one, unrelated flags such as wind pressure stay, and 0
  // clears both kinds.
  setPathLimits(path, PathFlag::FlowLimits);
  EXPECT_EQ(path.flags, PathFlag::WindPressure | PathFlag::FlowLimits);
  setPathLimits(path, 0);
  EXPECT_EQ(path.flags, PathFlag::WindPressure);
}

TEST(TerminalDirection, FollowsTheDuctCellOrTheLevelLink) {
  EXPECT_EQ(terminalDirection(kTerminalIcon, DuctSide::Above), 4);
  EXPECT_EQ(terminalDirection(kTerminalIcon, DuctSide::Below), 1);
  EXPECT_EQ(terminalDirection(kTerminalIcon, DuctSide::Right), 5);
  EXPECT_EQ(terminalDirection(kTerminalIcon, DuctSide::Left), 2);
  EXPECT_EQ(terminalDirection(kTerminalUpIcon, DuctSide::Left), 6);
  EXPECT_EQ(terminalDirection(kTerminalDownIcon, DuctSide::Left), 3);
  EXPECT_EQ(terminalDirection(158, DuctSide::Left), 0);

  TerminalData data;
  for (std::uint8_t dir = 1; dir <= 6; ++dir) {
    setTerminalDirection(data, dir);
    EXPECT_EQ(data.reverseDir, dir <= 3 ? dir + 3 : dir - 3);
  }
}

TEST(ZoneAxis, SwitchingBetweenNormalAndOneDimensionalChangesTheSign) {
  // Switching to one-dimensional makes the axis positive, turning 0 into 1 and -3 into 3;
  // switching back negates a positive axis and leaves 0 or a negative one as it is.
  EXPECT_EQ(switchedAxis(0, true), 1);
  EXPECT_EQ(switchedAxis(-3, true), 3);
  EXPECT_EQ(switchedAxis(2, true), 2);
  EXPECT_EQ(switchedAxis(3, false), -3);
  EXPECT_EQ(switchedAxis(-3, false), -3);
  EXPECT_EQ(switchedAxis(0, false), 0);
}

}  // namespace
}  // namespace mz
