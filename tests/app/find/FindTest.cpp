// The Find window: where each kind's records are found, by number and by name, whether the
// current level (read from the drawing's layers) and the other levels (read from their item
// lists) agree, and the window's rules.

#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "app/find/FindCells.h"
#include "app/find/FindSheet.h"
#include "app/find/ReplaceSheet.h"
#include "model/Project.h"
#include "sketchpad/SketchSymbols.h"

namespace mz::test {
namespace {

struct Cell {
  int level, row, column;
  bool operator==(const Cell&) const = default;
};

struct FindFixture : ScriptedProject {
  Cell cell(const FoundCell& found) {
    const Level* level = life.project().levels.find(found.level);
    return {level ? level->number : 0, found.row, found.column};
  }
  std::optional<Cell> byNumber(FindKind kind, int number) {
    const auto found = findByNumber(life.project(), life.pad(), kind, number);
    return found ? std::optional<Cell>(cell(*found)) : std::nullopt;
  }
  void currentLevel(int number) {
    Level* level = life.project().levels.byNumber(number);
    ASSERT_NE(level, nullptr);
    life.goToLevel(*level);
  }
};

struct ByNumberCase {
  FindKind kind;
  int number;
  std::optional<Cell> expected;
};

TEST_F(FindFixture, EachKindIsFoundAtItsCellFromEitherLevel) {
  open("every-section.prj");
  const ByNumberCase cases[] = {
      {FindKind::Zone, 1, Cell{1, 2, 2}},
      {FindKind::Zone, 3, Cell{2, 2, 2}},
      // The implicit zones of a simple AHS are at the system's icon.
      {FindKind::Zone, 4, Cell{1, 4, 2}},
      {FindKind::Zone, 5, Cell{1, 4, 2}},
      {FindKind::Ahs, 1, Cell{1, 4, 2}},
      {FindKind::Path, 1, Cell{1, 2, 6}},
      {FindKind::Path, 3, Cell{2, 5, 5}},
      {FindKind::Path, 4, Cell{1, 4, 4}},  // a supply point
      {FindKind::Path, 5, Cell{1, 4, 6}},  // a return point
      {FindKind::Junction, 1, Cell{1, 6, 2}},
      {FindKind::Junction, 2, Cell{1, 6, 5}},
      {FindKind::DuctSegment, 1, Cell{1, 6, 3}},
      {FindKind::SourceSink, 1, Cell{1, 8, 2}},
      {FindKind::Occupant, 1, Cell{1, 8, 4}},
      {FindKind::Annotation, 2, Cell{1, 10, 6}},
      {FindKind::ControlNode, 1, Cell{1, 10, 2}},
      {FindKind::Zone, 9, std::nullopt},
      {FindKind::Path, 0, std::nullopt},
  };
  for (int current : {1, 2}) {
    currentLevel(current);
    for (const ByNumberCase& c : cases)
      EXPECT_EQ(byNumber(c.kind, c.number), c.expected)
          << findKindName(c.kind) << " " << c.number << " with level " << current << " current";
  }
}

// The sub-nodes of a super node are found at its icon and listed with it on its level.
TEST_F(FindFixture, ASuperNodesSubNodesAreFoundAtItsIcon) {
  open("every-section.prj");
  Project& project = life.project();
  ControlNode sub;
  sub.name = "inner";
  const int first = project.controls.add(sub);
  const int second = project.controls.add(sub);
  SuperInstanceData super;
  super.copies = {project.controls.ref(first), project.controls.ref(second)};
  project.controls.at(1)->data = super;
  for (int current : {1, 2}) {
    currentLevel(current);
    EXPECT_EQ(byNumber(FindKind::ControlNode, second), (Cell{1, 10, 2})) << current;
  }
  currentLevel(1);
  const std::vector<int> onLevel = recordsOnLevel(project, life.pad(), *project.levels.byNumber(1),
                                                  FindKind::ControlNode, LocateAs::Any);
  const auto at = std::find(onLevel.begin(), onLevel.end(), 1);
  ASSERT_NE(at, onLevel.end());
  ASSERT_GE(onLevel.end() - at, 3);
  EXPECT_EQ(*(at + 1), first);
  EXPECT_EQ(*(at + 2), second);
}

TEST_F(FindFixture, SegmentBelowAJunctionIsFoundAtTheJunction) {
  open("two-level-ducts.prj");
  for (int current : {1, 2}) {
    currentLevel(current);
    EXPECT_EQ(byNumber(FindKind::DuctSegment, 1), (Cell{2, 4, 20})) << current;
    EXPECT_EQ(byNumber(FindKind::DuctSegment, 5), (Cell{1, 6, 12})) << current;
  }
}

TEST_F(FindFixture, ByNameFindsEachRecordWhoseNameContainsTheText) {
  open("every-section.prj");
  const auto cells = [&](FindKind kind, std::string_view text) {
    std::vector<Cell> found;
    for (const FoundCell& f : findByName(life.project(), life.pad(), kind, text))
      found.push_back(cell(f));
    return found;
  };
  // In increasing record number: office (1), attic_room (3); the AHS zones have an "h".
  EXPECT_EQ(cells(FindKind::Zone, "o"), (std::vector<Cell>{{1, 2, 2}, {2, 2, 2}}));
  EXPECT_EQ(cells(FindKind::Zone, "ahs"), (std::vector<Cell>{{1, 4, 2}, {1, 4, 2}}));
  EXPECT_EQ(cells(FindKind::Ahs, "ahs1"), (std::vector<Cell>{{1, 4, 2}}));
  EXPECT_TRUE(cells(FindKind::Zone, "Office").empty());  // case sensitive
  EXPECT_EQ(recordsByName(life.project(), FindKind::Zone, ""), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(FindFixture, UndefinedItemsAreFoundOnEveryLevel) {
  open("office.prj");
  currentLevel(1);
  EXPECT_TRUE(findUndefined(life.project(), life.pad()).empty());
  // An icon without its number on the current level's layers, another in the upper level's items.
  life.pad().current().sketch.at(4, 10) = icon::kZone;
  life.pad().current().paths.at(4, 10) = 0;
  Level& upper = *life.project().levels.byNumber(2);
  upper.items.push_back({6, 5, icon::kPath, 0});
  // Walls and ambient markers carry no number and are never undefined.
  upper.items.push_back({7, 5, icon::kWallHorizontal, 0});
  std::vector<Cell> found;
  for (const FoundCell& f : findUndefined(life.project(), life.pad())) found.push_back(cell(f));
  EXPECT_EQ(found, (std::vector<Cell>{{1, 4, 10}, {2, 6, 5}}));
}

// ---- the window ----

struct FindWindowFixture : FindFixture {
  FindState state;
  std::vector<Cell> visited;
  std::unique_ptr<FindSheet> open(std::string_view project) {
    FindFixture::open(project);
    auto sheet =
        std::make_unique<FindSheet>(session.reporter, life.project(), life.pad(), state,
                                    [this](const FoundCell& f) { visited.push_back(cell(f)); });
    sheet->showAll();
    return sheet;
  }
};

TEST_F(FindWindowFixture, SuccessiveFindsVisitEachFoundCellAndWrapRound) {
  auto sheet = open("every-section.prj");
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(FindKind::Zone)));
  ASSERT_TRUE(sheet->edit("name", "ahs"));
  EXPECT_EQ(sheet->field("search")->selected, 1);
  ASSERT_TRUE(sheet->edit("name", "o"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sheet->press("find"));
  // The most recently found first, then round again.
  EXPECT_EQ(visited, (std::vector<Cell>{{2, 2, 2}, {1, 2, 2}, {2, 2, 2}}));
  // Typing a number goes back to the search by number, and searches again.
  ASSERT_TRUE(sheet->edit("number", "2"));
  EXPECT_EQ(sheet->field("search")->selected, 0);
  ASSERT_TRUE(sheet->press("find"));
  EXPECT_EQ(visited.back(), (Cell{1, 2, 9}));
}

TEST_F(FindWindowFixture, FieldsFollowTheKind) {
  auto sheet = open("office.prj");
  struct Case {
    FindKind kind;
    bool number, name, find;
    std::string range;
  };
  const Case cases[] = {
      {FindKind::Zone, true, true, true, "from 1 to 3"},
      {FindKind::Path, true, false, true, "from 1 to 5"},
      {FindKind::Undefined, false, false, true, "from N/A to N/A"},
      {FindKind::SourceSink, false, false, false, "from N/A to N/A"},
      {FindKind::Ahs, false, false, false, "from N/A to N/A"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sheet->choose("kind", static_cast<int>(c.kind))) << findKindName(c.kind);
    EXPECT_EQ(sheet->field("number")->enabled, c.number) << findKindName(c.kind);
    EXPECT_EQ(sheet->field("names")->enabled, c.name) << findKindName(c.kind);
    EXPECT_EQ(sheet->field("find")->enabled, c.find) << findKindName(c.kind);
    EXPECT_EQ(sheet->field("range")->text, c.range) << findKindName(c.kind);
  }
  // A number beyond the kind's records is refused and the last one stays.
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(FindKind::Zone)));
  ASSERT_TRUE(sheet->edit("number", "2"));
  EXPECT_FALSE(sheet->edit("number", "4"));
  EXPECT_EQ(state.number, 2);
}

TEST_F(FindWindowFixture, NothingFoundIsANote) {
  auto sheet = open("office.prj");
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(FindKind::Zone)));
  ASSERT_TRUE(sheet->edit("name", "cellar"));
  messages.str("");
  ASSERT_TRUE(sheet->press("find"));
  EXPECT_NE(messages.str().find("No items found"), std::string::npos);
  EXPECT_TRUE(visited.empty());
}

TEST_F(FindFixture, FindCommandMovesTheCursorAndLevelAndIsEnabledWithResults) {
  open("every-section.prj");
  EXPECT_TRUE(commands.commandState(cmd::kFind).enabled);
  EXPECT_TRUE(commands.commandState(cmd::kReplace).enabled);
  currentLevel(1);
  ASSERT_TRUE(
      play("command 204\nchoose kind Zone\nset number 3\npress find\n"
           "press done\n"))
      << failure;
  EXPECT_EQ(life.project().current()->number, 2);
  EXPECT_EQ(life.pad().cursor(), (CellPos{2, 2}));
  // Closing the window took the highlight away; the kind and number are kept for the next one.
  EXPECT_FALSE(commands.view().highlight);
  ASSERT_TRUE(play("command 204\ndump\npress done\n")) << failure;
  EXPECT_NE(out.str().find("number"), std::string::npos);
}

// A window port that keeps the windows open, as the desktop program does.
struct KeptOpen final : WindowPort {
  bool showModeless(Sheet&, std::function<void()>) override { return true; }
};

TEST(FindWindowLife, OpenWindowsFollowTheProjectOpenedNext) {
  const char* data = std::getenv("MULZON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::filesystem::path prj = std::filesystem::path(data) / "prj";
  std::ostringstream messages;
  ConsoleUi ui{messages};
  Session session{ui};
  ProjectLife life{session};
  KeptOpen window;
  MainCommands commands{session, life, window};
  ASSERT_TRUE(life.openProjectFile((prj / "every-section.prj").string()));
  ASSERT_TRUE(commands.dispatchCommand(cmd::kFind));
  ASSERT_TRUE(commands.dispatchCommand(cmd::kReplace));
  FindSheet* find = commands.findWindow();
  ReplaceSheet* replace = commands.replaceWindow();
  ASSERT_NE(find, nullptr);
  ASSERT_NE(replace, nullptr);
  // A second command for an open window does nothing.
  ASSERT_TRUE(commands.dispatchCommand(cmd::kFind));
  EXPECT_EQ(commands.findWindow(), find);
  ASSERT_TRUE(replace->press("findAll"));
  EXPECT_EQ(replace->listed().size(), 5u);

  ASSERT_TRUE(life.openProjectFile((prj / "office.prj").string()));
  EXPECT_TRUE(replace->listed().empty());
  ASSERT_TRUE(find->choose("kind", static_cast<int>(FindKind::Zone)));
  EXPECT_EQ(find->field("range")->text, "from 1 to 3");
  ASSERT_TRUE(find->edit("number", "1"));
  ASSERT_TRUE(find->press("find"));
  EXPECT_EQ(life.project().current()->name, "Upper");
  EXPECT_EQ(life.pad().cursor(), (CellPos{3, 3}));
  ASSERT_TRUE(replace->press("findAll"));
  EXPECT_EQ(replace->listed(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace mz::test
