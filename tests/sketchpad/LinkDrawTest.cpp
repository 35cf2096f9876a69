// Drawing control links: the symbols a committed link leaves, the refusals with their notices,
// the node input rules, and the numbers spread along stored links when the level is loaded.

#include <gmock/gmock.h>

#include "LinkFixture.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Short names for the step directions. NodeInputRules combines them with | into sets of sides.
constexpr int U = dir::kUp, R = dir::kRight, D = dir::kDown, L = dir::kLeft;

// One expected symbol code at one cell after a draw attempt.
struct Cell {
  CellPos at;
  std::uint8_t code;
};

struct DrawCase {
  const char* name;
  std::vector<std::vector<CellPos>> before;  // links drawn first, each committed
  // The corners of the link under test. Each leg between corners keeps either the row or the
  // column.
  std::vector<CellPos> link;
  bool committed;
  const char* notice;  // the WARNING given, "" for none
  std::vector<Cell> cells;
};

class LinkDrawCases : public LinkFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(LinkDrawCases, CommitWritesItsSymbolsOrRefusesWithItsNotice) {
  const DrawCase& c = GetParam();
  addLevel(kLinkBuilding);
  open();
  // Moves the cursor one step at a time toward each corner, moving vertically while the rows
  // differ and horizontally after that. A step that leaves the cursor in place was refused, so the
  // lambda returns false without committing.
  auto drawCells = [&](const std::vector<CellPos>& cells) {
    const CellPos* p = cells.data();
    pad.setCursor(p->row, p->column);
    drawing.startLink();
    for (std::size_t i = 1; i < cells.size(); ++i)
      while (pad.cursor() != cells[i]) {
        const CellPos at = pad.cursor();
        const CellPos to = cells[i];
        const int d = to.row < at.row ? U : to.row > at.row ? D : to.column > at.column ? R : L;
        drawing.step(d);
        if (pad.cursor() == at) return false;
      }
    return drawing.commitLink();
  };
  // Links in before must commit, or the case is not set up as described.
  for (const auto& link : c.before) ASSERT_TRUE(drawCells(link));
  // Events are cleared so that warnings() shows only what the link under test caused.
  diag.ui.clear();
  EXPECT_EQ(drawCells(c.link), c.committed);
  if (*c.notice) {
    EXPECT_THAT(warnings(), ElementsAre(c.notice));
  } else {
    EXPECT_THAT(warnings(), IsEmpty());
  }
  for (const Cell& cell : c.cells)
    EXPECT_EQ(code(cell.at.row, cell.at.column), cell.code)
        << "row " << cell.at.row << " col " << cell.at.column;
  // A refused commit leaves the link still being drawn.
  if (!c.committed) {
    EXPECT_TRUE(drawing.drawing());
  }
}

// For each case, cells lists the codes expected after the attempt. A zero shows that a refused
// link wrote nothing there.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkDrawCases,
    ::testing::Values(
        DrawCase{"ZoneToEmptyCell",
                 {},
                 {{2, 2}, {2, 5}},
                 true,
                 "",
                 {{{2, 3}, 184}, {{2, 4}, 178}, {{2, 5}, 185}}},
        DrawCase{"NodeDownToNodeWithATurn",
                 {},
                 {{7, 3}, {9, 3}, {9, 8}},
                 true,
                 "",
                 {{{7, 3}, 185},
                  {{8, 3}, 171},
                  {{9, 3}, 175},
                  {{9, 4}, 168},
                  {{9, 7}, 178},
                  {{9, 8}, 185}}},
        DrawCase{
            "TooShort", {}, {{7, 3}, {7, 4}}, false, "Need longer link to show link icons", {}},
        DrawCase{"ThreeCellsTooShort",
                 {},
                 {{7, 3}, {7, 5}},
                 false,
                 "Need longer link to show link icons",
                 {{{7, 3}, 0}}},
        DrawCase{"TwoItems",
                 {},
                 {{2, 2}, {2, 7}},
                 false,
                 "May not link two non-control icons",
                 {{{2, 3}, 0}}},
        DrawCase{"TurnBesideSensedIcon",
                 {},
                 {{2, 2}, {2, 3}, {6, 3}},
                 false,
                 "Link may not turn next to sensed icon",
                 {}},
        DrawCase{"TurnBesideEnd",
                 {},
                 {{7, 3}, {7, 5}, {6, 5}, {6, 6}},
                 false,
                 "Link may not turn next to terminal icon",
                 {}},
        DrawCase{"StartOnAWall", {}, {{1, 1}, {1, 6}}, false, "Invalid control position", {}},
        DrawCase{"CrossingAStraightLink",
                 {{{6, 12}, {11, 12}}},
                 {{8, 10}, {8, 15}},
                 true,
                 "",
                 {{{8, 12}, 176}, {{7, 12}, 171}, {{9, 12}, 169}, {{8, 11}, 170}, {{8, 14}, 178}}},
        DrawCase{"EndOnNodeFromOppositeSideOfItsFirstInput",
                 {{{8, 4}, {8, 9}}},
                 {{8, 14}, {8, 9}},
                 false,
                 "",
                 {{{8, 10}, 0}}},
        DrawCase{"EndOnNodeFromAPerpendicularSide",
                 {{{8, 4}, {8, 9}}},
                 {{12, 9}, {8, 9}},
                 true,
                 "",
                 {{{9, 9}, 177}, {{8, 8}, 178}}},
        DrawCase{"SecondLinkToAControlledItem",
                 {{{6, 11}, {2, 11}, {2, 7}}},
                 {{8, 7}, {2, 7}},
                 false,
                 "",
                 {{{3, 7}, 0}, {{2, 8}, 180}}}),
    [](const testing::TestParamInfo<DrawCase>& param) { return std::string(param.param.name); });

// From (8,4), three right steps reach (8,7) and one down reaches (9,7). The left step to (9,6)
// would sit beside the link at (8,6), so the cursor stays put and one beep sounds.
TEST_F(LinkFixture, AStepBesideTheLinkIsRefusedAndAStepBackTakesTheLastOneBack) {
  addLevel(kLinkBuilding);
  open();
  pad.setCursor(8, 4);
  drawing.startLink();
  drawing.step(R, 3);  // (8, 7)
  drawing.step(D, 1);  // (9, 7)
  drawing.step(L, 1);  // (9, 6): beside (8, 6), refused
  EXPECT_EQ(pad.cursor(), (CellPos{9, 7}));
  EXPECT_EQ(diag.ui.beeps(), 1);
  // Stepping back onto the previous cell undoes the last step. The path returns to (8,4) through
  // (8,7), four cells, and (9,7) is unmarked.
  drawing.step(U, 1);  // back onto (8, 7): (9, 7) is unmarked
  EXPECT_FALSE(pad.marked(9, 7));
  EXPECT_EQ(drawing.path().size(), 4u);
}

TEST_F(LinkFixture, NodeInputRules) {
  struct Case {
    int inputs;
    int arriving;
    int side;
    bool accepted;
  };
  // Fields are inputs the node takes, the sides already arriving, the new side, and the expected
  // answer. For example, a two-input node fed from L accepts U but refuses R, a zero-input node
  // refuses any side, and kManyInputs accepts a fourth side.
  const Case cases[] = {
      {1, 0, L, true},  {1, L, U, false},     {2, 0, R, true},  {2, L, U, true},
      {2, L, R, false}, {2, L | U, D, false}, {0, 0, L, false}, {kManyInputs, L | U | R, D, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(acceptsLink(c.inputs, c.arriving, c.side), c.accepted)
        << c.inputs << " inputs, arriving " << c.arriving << ", side " << c.side;
}

TEST_F(LinkFixture, StoredLinksComeBackWithTheirNodeNumbersSpread) {
  addLevel(kLinkBuilding);
  open();
  // A node to the right and down to a node, a sensor end below the zone down to the first node.
  ASSERT_TRUE(draw({{7, 2}, {7, 9}, {10, 9}}));
  ASSERT_TRUE(draw({{2, 2}, {7, 2}}));
  const int a = define({7, 2}, ControlType::Modifier, "A");
  const int s = defineSensor({3, 2}, SensorSource::Zone, project.zones.at(1)->id, "S");
  reload();
  // The first cell right of the node is stored so that its run comes back.
  const std::vector<LevelItem> stored = itemsOf(*project.current(), link::kRightOfNode);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].row, 7);
  EXPECT_EQ(stored[0].column, 3);
  EXPECT_EQ(code(7, 4), link::kHorizontal);
  EXPECT_EQ(code(3, 2), link::kSensorBelow);
  // A's number is spread over every cell of its link, including the turn at (7,9) and the cell
  // (9,9) below it.
  for (CellPos p : {CellPos{7, 3}, CellPos{7, 6}, CellPos{7, 9}, CellPos{9, 9}})
    EXPECT_EQ(number(p.row, p.column), a) << p.row << "," << p.column;
  for (CellPos p : {CellPos{4, 2}, CellPos{5, 2}, CellPos{6, 2}})
    EXPECT_EQ(number(p.row, p.column), s) << p.row << "," << p.column;
  // A clean reload raises no message events.
  EXPECT_EQ(diag.ui.eventsOf(UiEvent::Kind::Message).size(), 0u);
}

TEST_F(LinkFixture, ALinkEndingBesideNothingIsNotAtActuator) {
  // Raw items are placed on row 7 with one default node added, so the loader has a link end that
  // is not at an actuator.
  addLevel(std::string(kLinkBuilding) + "@ 7 4 185 1\n@ 7 5 170 1\n@ 7 7 178 1\n");
  project.controls.add(ControlNode{});
  open();
  // The number 1 is still spread to the cell between the items. A message mentioning "Not at
  // actuator" is the last one shown.
  EXPECT_EQ(number(7, 6), 1);
  EXPECT_THAT(diag.ui.eventsOf(UiEvent::Kind::Message).back().text,
              ::testing::HasSubstr("Not at actuator"));
}

}  // namespace
}  // namespace mz::test
