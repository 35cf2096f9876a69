// The main window's logic without a window: command table, enabling, tools, cursor, scrolling,
// levels, zoom and the file commands.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "app/commands/Commands.h"
#include "app/commands/WndProc.h"
#include "app/session/CnfgOptions.h"
#include "app/session/Session.h"
#include "app/session/Wutils.h"
#include "foundation/Formats.h"
#include "sketchpad/Bitmap.h"
#include "sketchpad/SketchStore.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchText.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Stands in for the main window. It counts each callback and records the paths and pages it
// receives, and its flags and levelChoice decide what the open, show and choose calls return, so a
// test can make the window refuse.
struct RecordingWindow : WindowPort {
  int repaints = 0;
  int replaced = 0;
  int titles = 0;
  int closes = 0;
  int problemsShown = 0;
  int problemsHidden = 0;
  // Returned as it is from chooseLevel, regardless of the names offered; nullopt means the choice
  // was cancelled.
  std::optional<int> levelChoice;
  std::vector<std::string> documents;
  std::vector<std::string> textFiles;
  // Setting this false makes openDocument fail, which leads to the association error.
  bool documentsOpen = true;
  // Setting this false makes the text viewer refuse, so a text file goes to openDocument instead.
  bool textFilesShown = true;
  std::vector<std::string> helpPages;
  // Setting this false makes showHelpPage fail, which produces the "Unable to activate help"
  // warning.
  bool helpShows = true;
  void repaint() override { ++repaints; }
  void projectReplaced() override { ++replaced; }
  void titleChanged() override { ++titles; }
  void closeWindow() override { ++closes; }
  void showProblems() override { ++problemsShown; }
  void hideProblems() override { ++problemsHidden; }
  bool openDocument(const std::string& path) override {
    documents.push_back(path);
    return documentsOpen;
  }
  bool showTextFile(const std::string& path) override {
    textFiles.push_back(path);
    return textFilesShown;
  }
  std::optional<int> chooseLevel(const std::vector<std::string>&, int) override {
    return levelChoice;
  }
  bool showHelpPage(const std::string& page) override {
    helpPages.push_back(page);
    return helpShows;
  }
};

// The project life writes through FaultyDisk, so a test can make a chosen disk step fail. The
// questions and file choices are scripted through ScriptedUi.
struct CommandsFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  Session session{ui};
  test::FaultyDisk disk;
  ProjectLife life{session, disk};
  RecordingWindow window;
  // Held by pointer so it is built in SetUp, after startDirectory points into the temporary
  // folder.
  std::unique_ptr<MainCommands> commands;

  void SetUp() override {
    session.startDirectory = dir.path();
    commands = std::make_unique<MainCommands>(session, life, window);
    // 528 × 464 pixels, which at cell size 8 shows 66 columns by 58 rows, the whole grid.
    commands->setViewport(66 * 8, 58 * 8);
  }
  SketchPad& pad() { return life.pad(); }
  Level* currentLevel() { return life.project().current(); }
  std::string file(const char* name) { return (dir / name).string(); }
  CellPos cursor() { return pad().cursor(); }
  void run(std::initializer_list<int> ids) {
    // Each command must be accepted; the id of any refused one is printed.
    for (const int id : ids) EXPECT_TRUE(commands->dispatchCommand(id)) << id;
  }
  void keys(SketchKey k, int times = 1, bool shift = false, bool ctrl = false) {
    for (int i = 0; i < times; ++i) commands->key(k, shift, ctrl);
  }
  bool enabled(int id) { return commands->commandState(id).enabled; }
  bool checked(int id) { return commands->commandState(id).checked; }
  std::string lastStatus() {
    const auto s = ui.eventsOf(UiEvent::Kind::Status);
    // Empty when no status text has been shown yet.
    return s.empty() ? std::string() : s.back().text;
  }
  // A box of walls from (3, 3) to (9, 11) drawn with the box tool and the keys.
  void drawBox() {
    pad().setCursor(3, 3);
    run({cmd::kDrawBoxes});
    keys(SketchKey::Enter);
    // While a box is drawn each step moves two cells, so three steps go from row 3 to row 9.
    keys(SketchKey::Down, 3);
    // Four steps go from column 3 to column 11.
    keys(SketchKey::Right, 4);
    keys(SketchKey::Enter);
    // Running the tool's command again switches it off.
    run({cmd::kDrawBoxes});
  }
};

TEST(CommandTable, NumbersAndKeysAreUniqueAndTheToolbarNamesMenuCommands) {
  std::set<int> numbers;
  std::set<std::string> keys;
  for (const MenuItem* item : menuCommands()) {
    EXPECT_TRUE(numbers.insert(item->command).second) << item->command;
    // An empty key is skipped before the insert, so any number of items may have no key.
    EXPECT_TRUE(item->key.empty() || keys.insert(item->key).second) << item->key;
  }
  for (const ToolButton& b : toolbarButtons()) {
    EXPECT_NE(findMenuCommand(b.command), nullptr) << b.id;
    EXPECT_EQ(commandOfAlias(b.id), b.command);
  }
  // A menu command's own number maps to itself as an alias.
  EXPECT_EQ(commandOfAlias(cmd::kSaveProject), cmd::kSaveProject);
  const struct {
    int id;
    const char* text;
    const char* key;
  } samples[] = {
      {101, "Open Project...", "Ctrl+O"},     {4030, "Delete", "Del"},
      {4116, "Delete Network", "Ctrl+Del"},   {252, "Larger Icons", "Ctrl+PgUp"},
      {253, "Smaller Icons", "Ctrl+PgDwn"},   {400, "Reveal Level Below", "Ctrl+Shift+B"},
      {408, "Level Above", "PgUp"},           {4040, "Zone", "Z"},
      {4045, "Supply (Inlet)", "I"},          {4074, "Save SketchPad to .BMP File...", ""},
      {4088, "Color Zones", "Ctrl+Z"},        {904, "About", "Alt+?"},
      {4037, "First Time Step", "Ctrl+Home"}, {4029, "Edit Weather Data...", "F7"},
  };
  for (const auto& s : samples) {
    const MenuItem* item = findMenuCommand(s.id);
    ASSERT_NE(item, nullptr) << s.id;
    EXPECT_EQ(item->text, s.text);
    EXPECT_EQ(item->key, s.key);
  }
  EXPECT_EQ(toolbarButtons().front().tooltip, "New Project File");
  EXPECT_EQ(toolbarButtons().back().tooltip, "Zoom SketchPad - Increase cell size");
}

// Toolbar ids are aliases that differ from the command numbers, e.g. button 9 runs 4012.
TEST(CommandTable, ToolbarLeftToRightWithItsAliasesAndTooltips) {
  const struct {
    int id;
    int command;
    const char* tooltip;
  } expected[] = {
      {1, 100, "New Project File"},
      {2, 101, "Open Project"},
      {3, 102, "Save Project"},
      {4, 201, "Cut"},
      {5, 202, "Copy selected item to clipboard"},
      {6, 203, "Paste item from clipboard"},
      {44, 204, "Find"},
      {45, 205, "Find and Replace"},
      {8, 4011, "Draw Walls"},
      {9, 4012, "Draw Boxes"},
      {10, 4015, "Draw Ducts"},
      {11, 4014, "Draw Controls"},
      {13, 4099, "Area Delete"},
      {12, 4097, "Box Delete"},
      {14, 408, "Move up one level"},
      {15, 409, "Move down one level"},
      {43, 253, "Zoom SketchPad - Reduce cell size"},
      {42, 252, "Zoom SketchPad - Increase cell size"},
  };
  const std::vector<ToolButton>& buttons = toolbarButtons();
  // The sizes are checked first, so indexing `expected` below stays in range.
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].id, expected[i].id) << i;
    EXPECT_EQ(commandOfAlias(buttons[i].id), expected[i].command) << buttons[i].id;
    EXPECT_EQ(buttons[i].tooltip, expected[i].tooltip) << buttons[i].id;
  }
  // The item menu of a right click: the ten icons, then Cut, Copy and Paste.
  EXPECT_EQ(itemMenuCommands(), (std::vector<int>{4040, 4042, 4041, 4043, 4044, 4045, 4046, 4047,
                                                  4048, 4049, 201, 202, 203}));
}

TEST_F(CommandsFixture, EnablingOfANewProject) {
  const struct {
    int id;
    bool enabled;
  } cases[] = {
      {cmd::kNewProject, true},  {cmd::kOpenProject, true},  {cmd::kSaveProject, true},
      {cmd::kLevelAbove, false}, {cmd::kLevelBelow, false},  {cmd::kDrawWalls, true},
      {cmd::kDrawBoxes, true},   {cmd::kIconZone, true},     {cmd::kIconFlowPath, true},
      {cmd::kDelete, false},     {cmd::kResultsMode, false}, {cmd::kFind, true},
      {cmd::kDrawDucts, true},   {cmd::kCut, false},         {cmd::kIconAnnotation, false},
      {cmd::kLargerIcons, true}, {cmd::kSmallerIcons, true}, {cmd::kFirstRecent, false},
      {cmd::kNoRecent, false},   {cmd::kCheckLevel, true},   {4018, false},
      {cmd::kReplace, true},
  };
  // A new project has one level, nothing selected, no results and no recent files, so those
  // commands are disabled.
  for (const auto& c : cases) EXPECT_EQ(enabled(c.id), c.enabled) << c.id;
  EXPECT_TRUE(checked(cmd::kNormalMode));
  // The current level is shown as number and position: "<1>" followed by "1 of 1".
  EXPECT_EQ(commands->levelText(), " Level <1>: 1 of 1");
  EXPECT_EQ(commands->title(), "MULZONW3 - (untitled)");
}

TEST_F(CommandsFixture, ResultsModeWithoutResultsStaysNormalAndBeeps) {
  run({cmd::kResultsMode});
  EXPECT_EQ(commands->view().mode, ViewMode::Normal);
  EXPECT_EQ(ui.beeps(), 1);
  // A number that no command has is refused.
  EXPECT_FALSE(commands->dispatchCommand(31999));
}

TEST_F(CommandsFixture, DeleteFollowsTheCursorCellAndDeletesAWallStretch) {
  drawBox();
  // The cursor is on the top wall of the box, which gives Delete something to take.
  pad().setCursor(3, 7);
  EXPECT_TRUE(enabled(cmd::kDelete));
  // An empty cell inside the box has nothing to delete.
  pad().setCursor(5, 5);
  EXPECT_FALSE(enabled(cmd::kDelete));
  // Placing the zone icon under the cursor enables Delete again.
  run({cmd::kIconZone});
  EXPECT_TRUE(enabled(cmd::kDelete));
}

TEST_F(CommandsFixture, ToolsToggleAndSwitchEachOtherOff) {
  run({cmd::kDrawWalls});
  EXPECT_EQ(commands->view().tool, DrawTool::Walls);
  EXPECT_TRUE(checked(cmd::kDrawWalls));
  EXPECT_TRUE(commands->buttonState(toolbarButtons()[8]).checked);  // button 8, Draw Walls
  run({cmd::kDrawWalls});
  EXPECT_EQ(commands->view().tool, DrawTool::None);
  // Switching to another tool while a drawing is in progress cancels the drawing.
  run({cmd::kDrawWalls});
  // Enter starts a wall at the cursor and two steps mark cells.
  keys(SketchKey::Enter);
  keys(SketchKey::Right, 2);
  EXPECT_TRUE(pad().anyMarked());
  run({9});  // the toolbar's Draw Boxes
  EXPECT_EQ(commands->view().tool, DrawTool::Boxes);
  // The marks are cleared and the wall drawing has ended.
  EXPECT_FALSE(pad().anyMarked());
  EXPECT_FALSE(life.walls().drawing());
}

TEST_F(CommandsFixture, EscapeCancelsTheDrawingFirstAndThenTheTool) {
  run({cmd::kDrawBoxes});
  keys(SketchKey::Enter);
  keys(SketchKey::Down);
  keys(SketchKey::Escape);
  EXPECT_FALSE(life.walls().drawing());
  EXPECT_FALSE(pad().anyMarked());
  // The first Escape ends only the drawing and keeps the tool.
  EXPECT_EQ(commands->view().tool, DrawTool::Boxes);
  keys(SketchKey::Escape);
  EXPECT_EQ(commands->view().tool, DrawTool::None);
  // Right click does the same; without a tool it asks for the item menu.
  run({cmd::kDrawBoxes});
  // With a tool active, a right click drops the tool and returns false.
  EXPECT_FALSE(commands->rightClick({4, 4}));
  EXPECT_EQ(commands->view().tool, DrawTool::None);
  // Without a tool it returns true, meaning the item menu is wanted, and moves the cursor to the
  // clicked cell.
  EXPECT_TRUE(commands->rightClick({4, 4}));
  EXPECT_EQ(cursor(), (CellPos{4, 4}));
}

TEST_F(CommandsFixture, CursorStepsShiftJumpsAndTheEdgeOfTheEditableArea) {
  // A Shift move jumps five cells.
  session.config.cellJump = 5;
  keys(SketchKey::Right);
  EXPECT_EQ(cursor(), (CellPos{1, 2}));
  // The status names the column before the row.
  EXPECT_EQ(lastStatus(), "Col 2, Row 1");
  keys(SketchKey::Up);  // row 0 is the border ring
  EXPECT_EQ(cursor(), (CellPos{1, 2}));
  keys(SketchKey::Down, 1, true);
  // Shift+Down from row 1 jumps five rows to row 6.
  EXPECT_EQ(cursor(), (CellPos{6, 2}));
  pad().setCursor(56, 62);
  // A jump that would leave the area is refused outright rather than cut short.
  keys(SketchKey::Right, 1, true);  // 67 is past column 64
  EXPECT_EQ(cursor(), (CellPos{56, 62}));
  keys(SketchKey::Right, 2);
  // Single steps still reach column 64, the last editable one.
  EXPECT_EQ(cursor(), (CellPos{56, 64}));
  keys(SketchKey::Right);
  EXPECT_EQ(cursor(), (CellPos{56, 64}));
  // While drawing: two cells a step, the jump rounded down to an even count.
  pad().setCursor(3, 3);
  run({cmd::kDrawBoxes});
  keys(SketchKey::Enter);
  keys(SketchKey::Right);
  EXPECT_EQ(cursor(), (CellPos{3, 5}));
  keys(SketchKey::Down, 1, true);
  // While drawing, the jump of 5 becomes 4, so rows 3 to 7.
  EXPECT_EQ(cursor(), (CellPos{7, 5}));
}

TEST_F(CommandsFixture, CtrlMovesStopAtIconsAndCrossingWallsAndExtendAWallBeingDrawn) {
  drawBox();  // walls on rows 3 and 9, columns 3 and 11
  pad().setCursor(5, 1);
  // Ctrl+Right from (5, 1) runs to the next wall or icon in that direction.
  keys(SketchKey::Right, 1, false, true);
  EXPECT_EQ(cursor(), (CellPos{5, 3}));  // the box's left wall
  keys(SketchKey::Right, 1, false, true);
  EXPECT_EQ(cursor(), (CellPos{5, 11}));
  // With no wall or icon before the edge the cursor stays put.
  keys(SketchKey::Right, 1, false, true);  // nothing further: no move
  EXPECT_EQ(cursor(), (CellPos{5, 11}));
  pad().setCursor(1, 7);
  keys(SketchKey::Down, 1, false, true);
  EXPECT_EQ(cursor(), (CellPos{3, 7}));
  pad().setCursor(6, 5);
  run({cmd::kIconZone});
  pad().setCursor(6, 1);
  keys(SketchKey::Right, 1, false, true);
  // The first Ctrl move stops on the wall at column 3 and the second on the zone icon at column 5.
  keys(SketchKey::Right, 1, false, true);
  EXPECT_EQ(cursor(), (CellPos{6, 5}));
  // A dividing wall from the top wall runs down to the bottom wall.
  pad().setCursor(3, 7);
  run({cmd::kDrawWalls});
  keys(SketchKey::Enter);
  // While a wall is drawn, Ctrl+Down runs to the crossing bottom wall on row 9.
  keys(SketchKey::Down, 1, false, true);
  EXPECT_EQ(cursor(), (CellPos{9, 7}));
  keys(SketchKey::Enter);
  EXPECT_EQ(pad().current().walls.at(6, 7), icon::kWallVertical);
  // The top wall cell becomes a junction that joins left, right and down.
  EXPECT_EQ(pad().current().walls.at(3, 7), wallCodeForBits(dir::kLeft | dir::kRight | dir::kDown));
}

TEST(ScrollStep, FollowsTheVisibleShareOfTheGrid) {
  const struct {
    int visible, extent, step;
  } cases[] = {{40, 66, 11}, {20, 58, 9}, {65, 66, 1}, {1, 66, 1}, {66, 66, 1}, {33, 66, 12}};
  for (const auto& c : cases)
    EXPECT_EQ(scrollStep(c.visible, c.extent), c.step) << c.visible << " of " << c.extent;
}

TEST_F(CommandsFixture, TheViewScrollsInStepsToKeepTheCursorInsideItsBand) {
  // By the ScrollStep cases, 40 of 66 columns scroll in steps of 11 and 20 of 58 rows in steps of
  // 9.
  commands->setViewport(40 * 8, 20 * 8);  // 40 columns, 20 rows visible
  pad().setCursor(1, 38);
  keys(SketchKey::Right);  // column 39 is the last visible: outside the band
  EXPECT_EQ(commands->view().origin, (CellPos{0, 11}));
  pad().setCursor(18, 20);
  keys(SketchKey::Down);
  // Moving to row 19 leaves the band, so the origin moves down one step of 9 rows.
  EXPECT_EQ(commands->view().origin, (CellPos{9, 11}));
  keys(SketchKey::Down, 1, true);  // row 29: one more step
  EXPECT_EQ(commands->view().origin, (CellPos{18, 11}));
  pad().setCursor(56, 64);
  keys(SketchKey::Left);
  // 58 − 20 = 38 rows and 66 − 40 = 26 columns: the origin never scrolls past the grid's end.
  EXPECT_EQ(commands->view().origin, (CellPos{38, 26}));  // held at the grid's end
  // Back at the start: step after step until the cursor is inside again.
  pad().setCursor(1, 1);
  keys(SketchKey::Right);
  EXPECT_EQ(commands->view().origin, (CellPos{0, 0}));
  // The first argument moves the rows, which are clamped at 38, and the second moves the columns,
  // which are clamped at 0.
  commands->scrollBy(100, -5);
  EXPECT_EQ(commands->view().origin, (CellPos{38, 0}));
}

TEST_F(CommandsFixture, IconKeysPlaceAndRefuse) {
  drawBox();
  pad().setCursor(5, 5);
  run({cmd::kIconZone});
  EXPECT_EQ(pad().current().sketch.at(5, 5), icon::kZone);
  pad().setCursor(7, 9);
  // Each enclosed area takes one zone icon, so a second one in the same area is refused.
  run({cmd::kIconZone});  // the area has its zone: only a beep
  EXPECT_EQ(pad().current().sketch.at(7, 9), 0);
  EXPECT_EQ(ui.beeps(), 1);
  pad().setCursor(3, 5);
  // A path icon goes on a wall cell.
  run({cmd::kIconFlowPath});
  EXPECT_EQ(pad().current().sketch.at(3, 5), icon::kPath);
  EXPECT_TRUE(life.project().marks.modified);
}

TEST_F(CommandsFixture, LevelsChangeKeepingTheDrawingAndTheCursor) {
  // Adds a second level and makes the lowest current, so the box is drawn on level 1.
  life.project().addLevel(currentLevel());
  life.project().currentLevel = Levels::ref(life.project().levels.lowest());
  drawBox();
  pad().setCursor(5, 6);
  EXPECT_TRUE(enabled(cmd::kLevelAbove));
  EXPECT_FALSE(enabled(cmd::kLevelBelow));
  run({cmd::kLevelAbove});
  EXPECT_EQ(commands->levelText(), " Level <2>: 2 of 2");
  EXPECT_EQ(cursor(), (CellPos{5, 6}));
  EXPECT_EQ(pad().current().walls.at(3, 3), 0);
  // The level below shows as the sublevel; 14 is the wall code stored at the box's corner.
  EXPECT_EQ(pad().sub().walls.at(3, 3), 14);
  run({cmd::kLevelAbove});  // the highest: a beep, no change
  EXPECT_EQ(ui.beeps(), 1);
  run({15});  // the toolbar's level down
  EXPECT_EQ(commands->levelText(), " Level <1>: 1 of 2");
  EXPECT_EQ(pad().current().walls.at(3, 3), 14);
  window.levelChoice = 1;
  // levelChoice is a zero-based position: 1 selects the second level.
  run({cmd::kGoToLevel});
  EXPECT_EQ(commands->levelText(), " Level <2>: 2 of 2");
}

TEST_F(CommandsFixture, BlankLevelsGoAboveOrBelowAndTheLevelsStackOnThem) {
  // A level height of 4 m; the new level above stands at refHt 4 and copies that height.
  currentLevel()->delHt = 4.0f;
  drawBox();
  run({cmd::kInsertLevelAbove});
  EXPECT_EQ(commands->levelText(), " Level <2>: 2 of 2");
  EXPECT_EQ(pad().current().walls.at(3, 3), 0);
  EXPECT_EQ(pad().sub().walls.at(3, 3), 14);
  EXPECT_FLOAT_EQ(currentLevel()->refHt, 4.0f);
  EXPECT_FLOAT_EQ(currentLevel()->delHt, 4.0f);
  run({cmd::kLevelBelow, cmd::kInsertLevelBelow});  // below the lowest: 0 m, 3 m
  // The inserted level gets number 3 but is first from the bottom. The levels above it move up: 3
  // m and 3 + 4 = 7 m.
  EXPECT_EQ(commands->levelText(), " Level <3>: 1 of 3");
  const Levels& levels = life.project().levels;
  EXPECT_FLOAT_EQ(levels[1].refHt, 3.0f);
  EXPECT_FLOAT_EQ(levels[2].refHt, 7.0f);
  run({cmd::kLevelAbove});
  EXPECT_EQ(pad().current().walls.at(3, 3), 14);
}

TEST_F(CommandsFixture, ZoomStepsThroughTheCellSizesAndStopsAtTheEnds) {
  session.cellSize = 16;
  // Size 16 is the largest, so Larger is disabled and does nothing.
  EXPECT_FALSE(enabled(cmd::kLargerIcons));
  run({cmd::kLargerIcons});
  EXPECT_EQ(session.cellSize, 16);
  // The toolbar's reduce button is clicked twice, stepping 16 down to 5 through the size list.
  run({43, 43});
  EXPECT_EQ(session.cellSize, 5);
  session.cellSize = 1;
  // Size 1 is the smallest; the increase button moves it to 2.
  EXPECT_FALSE(enabled(cmd::kSmallerIcons));
  run({42});
  EXPECT_EQ(session.cellSize, 2);
}

TEST_F(CommandsFixture, ZoomingInShowsFewerCellsAndScrollsToTheCursor) {
  // The window shows the whole grid at size 8; at 16 it shows half of it each way.
  pad().setCursor(50, 60);
  run({cmd::kLargerIcons});
  ASSERT_EQ(session.cellSize, 16);
  // 528 / 16 = 33 columns and 464 / 16 = 29 rows.
  EXPECT_EQ(commands->view().visibleColumns, 33);
  EXPECT_EQ(commands->view().visibleRows, 29);
  const CellPos origin = commands->view().origin;
  EXPECT_GT(origin.column, 0);
  // The origin keeps column 60 visible, at least two cells inside the right edge.
  EXPECT_LE(origin.column + 1, 60);
  EXPECT_GE(origin.column + 33 - 2, 60);
  EXPECT_GE(origin.row + 29 - 2, 50);
  run({cmd::kSmallerIcons});
  EXPECT_EQ(commands->view().visibleColumns, 66);
  // Back at size 8 the whole grid fits, so the origin returns to (0, 0).
  EXPECT_EQ(commands->view().origin, (CellPos{0, 0}));
}

TEST_F(CommandsFixture, DuctsAreDrawnWithKeysAndDeletedAtTheCursor) {
  pad().setCursor(5, 5);
  run({cmd::kDrawDucts});
  EXPECT_TRUE(checked(cmd::kDrawDucts));
  keys(SketchKey::Enter);
  EXPECT_EQ(cursor(), (CellPos{4, 4}));  // the duct lattice
  // Duct steps also move two cells: three steps go from column 4 to column 10.
  keys(SketchKey::Right, 3);
  keys(SketchKey::Enter);
  const LevelLayers& l = pad().current();
  EXPECT_EQ(l.ducts.at(4, 4), kTerminalIcon);
  EXPECT_EQ(l.ducts.at(4, 7), icon::kDuctHorizontal);
  EXPECT_EQ(l.ducts.at(4, 10), kTerminalIcon);
  EXPECT_TRUE(life.project().marks.modified);
  // A second duct crosses the first and ends on its terminal.
  pad().setCursor(2, 6);
  keys(SketchKey::Enter);
  keys(SketchKey::Down, 2);
  keys(SketchKey::Left);
  keys(SketchKey::Up, 1);
  EXPECT_EQ(ui.beeps(), 0);
  // The click ends the second duct on the first duct's terminal, and that terminal becomes a
  // junction.
  commands->leftClick({4, 4});  // onto the duct's terminal, which opens into a junction
  EXPECT_EQ(l.ducts.at(4, 6), icon::kDuctCrossing);
  // 158 is the code stored there for the junction.
  EXPECT_EQ(l.ducts.at(4, 4), 158);
  // Along the first duct: refused, in the error colour. Escape ends the drawing in progress,
  // a second one leaves the tool.
  pad().setCursor(4, 12);
  keys(SketchKey::Enter);
  keys(SketchKey::Left, 2);
  keys(SketchKey::Enter);
  // The conflicting cell on the existing duct shows in the error colour and nothing is drawn.
  EXPECT_EQ(pad().colours().at(4, 10), pad().drawingColours().error);
  EXPECT_EQ(l.ducts.at(4, 12), 0);
  EXPECT_EQ(ui.beeps(), 1);
  keys(SketchKey::Escape);
  EXPECT_FALSE(pad().anyMarked());
  EXPECT_EQ(commands->view().tool, DrawTool::Ducts);
  // Delete on the plain duct asks and takes the run up to its ends; the crossing keeps the
  // second duct and the junction becomes its terminal.
  ui.answer(Answer::Yes);
  pad().setCursor(4, 8);
  EXPECT_TRUE(enabled(cmd::kDelete));
  run({cmd::kDelete});
  EXPECT_EQ(l.ducts.at(4, 10), 0);
  // Deleting takes the run up to both of its ends; where the second duct crossed, a vertical piece
  // remains.
  EXPECT_EQ(l.ducts.at(4, 6), icon::kDuctVertical);
  EXPECT_EQ(l.ducts.at(4, 4), kTerminalIcon);
  keys(SketchKey::Escape);
  EXPECT_EQ(commands->view().tool, DrawTool::None);
}

TEST_F(CommandsFixture, DrawingWithTheMouseNearTheViewsEdgeScrollsByTwoSteps) {
  // 30 columns by 20 rows are visible, with the origin at (0, 0).
  commands->setViewport(30 * 8, 20 * 8);  // 30 columns, 20 rows visible
  pad().setCursor(5, 5);
  run({cmd::kDrawWalls});
  commands->leftClick({5, 5});
  commands->mouseMove({5, 23});  // the cursor runs to column 23: not yet near the edge
  EXPECT_EQ(cursor(), (CellPos{5, 23}));
  EXPECT_EQ(commands->view().origin, (CellPos{0, 0}));
  commands->mouseMove({5, 25});  // within five columns of the right edge
  // Column 25 is within five of the last visible column, 29, so the origin moves 4 columns.
  EXPECT_EQ(commands->view().origin, (CellPos{0, 4}));
  commands->mouseMove({17, 25});  // down to within four rows of the bottom
  // Row 17 is within four of the last visible row, 19, so the origin moves 4 rows.
  EXPECT_EQ(commands->view().origin, (CellPos{4, 4}));
  commands->mouseMove({5, 25});  // back up to within two rows of the top
  // With the origin on row 4, row 5 is within two of the top, so the view scrolls back to row 0.
  EXPECT_EQ(commands->view().origin, (CellPos{0, 4}));
}

TEST_F(CommandsFixture, DoubleClickInAnAreaWithoutZoneGivesItAZoneIcon) {
  drawBox();
  // Without a sheet host the double click places the zone icon directly.
  commands->doubleClick({6, 6});
  EXPECT_EQ(pad().current().sketch.at(6, 6), icon::kZone);
  EXPECT_TRUE(life.project().marks.modified);
  // Outside every box is ambient: nothing happens there.
  commands->doubleClick({20, 20});
  EXPECT_EQ(pad().current().sketch.at(20, 20), 0);
  // The cursor still moves to the clicked cell.
  EXPECT_EQ(cursor(), (CellPos{20, 20}));
}

TEST_F(CommandsFixture, SaveAsksForANameWhenUntitledAndReopeningShowsTheSameDrawing) {
  drawBox();
  pad().setCursor(5, 5);
  run({cmd::kIconZone});
  const std::string drawing = printLevel(pad(), SketchCopy::Current);
  // The project is untitled, so Save runs the file chooser, which is answered with this path.
  ui.answerFile(file("house.prj"));
  run({cmd::kSaveProject});
  EXPECT_TRUE(std::filesystem::exists(dir / "house.prj"));
  // The title uses the file's stem.
  EXPECT_EQ(commands->title(), "MULZONW3 - house");
  EXPECT_GE(window.titles, 1);
  EXPECT_FALSE(life.project().marks.modified);
  EXPECT_EQ(session.recent.paths().back(), file("house.prj"));
  // After saving, the status shows the cursor's cell again.
  EXPECT_EQ(lastStatus(), "Col 5, Row 5");
  const int replaced = window.replaced;
  run({cmd::kNewProject});  // unmodified: no question
  EXPECT_EQ(window.replaced, replaced + 1);
  EXPECT_EQ(pad().current().walls.at(3, 3), 0);
  EXPECT_EQ(commands->title(), "MULZONW3 - (untitled)");
  // Open goes through the chooser, and the project comes back as it was drawn.
  ui.answerFile(file("house.prj"));
  run({cmd::kOpenProject});
  EXPECT_EQ(life.path(), file("house.prj"));
  EXPECT_EQ(printLevel(pad(), SketchCopy::Current), drawing);
  // Opening a project resets the cursor to (1, 1) and the view origin to (0, 0).
  EXPECT_EQ(cursor(), (CellPos{1, 1}));
  EXPECT_EQ(commands->view().origin, (CellPos{0, 0}));
  // Neither New nor Open asked to save, because the project was unmodified each time.
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::YesNoCancel).empty());
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

TEST_F(CommandsFixture, CancelAtTheSaveQuestionLeavesEverythingAsItWas) {
  drawBox();
  ui.answer(Answer::Cancel);
  run({cmd::kNewProject});
  const auto questions = ui.eventsOf(UiEvent::Kind::YesNoCancel);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Save changes to current project file: (untitled) ?");
  // Cancel leaves the drawing and its modified mark in place.
  EXPECT_EQ(pad().current().walls.at(3, 3), 14);
  EXPECT_TRUE(life.project().marks.modified);
  // Exit asks the same; No lets the window close.
  ui.answer(Answer::No);
  run({cmd::kExit});
  EXPECT_EQ(window.closes, 1);
  // No answers the save question, so the close may proceed.
  EXPECT_TRUE(commands->closeRequested());
  ui.answer(Answer::Cancel);
  // The project is still modified, so it asks again, and Cancel refuses the close.
  EXPECT_FALSE(commands->closeRequested());
}

TEST_F(CommandsFixture, FailedSaveAsKeepsTheOldNameAndTheModification) {
  ASSERT_TRUE(life.saveProjectTo(file("old.prj")));
  drawBox();
  // The write step fails for Save As.
  disk.fail(test::DiskStep::Write);
  ui.answerFile(file("new.prj"));
  run({cmd::kSaveProjectAs});
  EXPECT_EQ(life.path(), file("old.prj"));
  EXPECT_EQ(commands->title(), "MULZONW3 - old");
  EXPECT_TRUE(life.project().marks.modified);
  // The new file is not left behind on disk.
  EXPECT_FALSE(std::filesystem::exists(dir / "new.prj"));
  EXPECT_GE(session.reporter.errorCount(), 1);
}

TEST_F(CommandsFixture, RecentProjectOpensItsSlotAndAFailedOneStaysRemoved) {
  ASSERT_TRUE(life.saveProjectTo(file("a.prj")));
  session.recent.remember(file("missing.prj"));
  session.recent.remember(file("a.prj"));
  // Slot 1 is the second path in the list; there is no third path, so slot 2 is disabled.
  EXPECT_TRUE(enabled(cmd::kFirstRecent + 1));
  EXPECT_FALSE(enabled(cmd::kFirstRecent + 2));
  run({cmd::kFirstRecent + 1});
  EXPECT_EQ(life.path(), file("a.prj"));
  // Opening from the list keeps the list's order.
  EXPECT_EQ(session.recent.paths(), (std::vector<std::string>{file("missing.prj"), file("a.prj")}));
  run({cmd::kFirstRecent});
  EXPECT_EQ(life.path(), "");
  // A slot whose file cannot be opened leaves no project path and drops that entry.
  EXPECT_EQ(session.recent.paths(), (std::vector<std::string>{file("a.prj")}));
}

TEST_F(CommandsFixture, BitmapExportAsksWithTheSizeAndWritesTheWholeGrid) {
  session.cellSize = 16;
  drawBox();
  // Answering No to the size question skips the file chooser.
  ui.answer(Answer::No);
  run({cmd::kSaveBitmap});
  auto questions = ui.eventsOf(UiEvent::Kind::YesNo);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text,
            "The size of the bitmap is 1.869 Megabytes. Do you want to save the bitmap?");
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::SaveFile).empty());
  const auto path = dir / "pad.bmp";
  ui.answer(Answer::Yes);
  ui.answerFile(path.string());
  run({cmd::kSaveBitmap});
  const std::string bytes = test::readFile(path);
  // 66 × 16 = 1056 and 58 × 16 = 928: the whole grid at the current cell size, not just the
  // visible part.
  EXPECT_EQ(bytes.size(), bmpFileBytes(1056, 928));
  RenderScene scene = commands->scene();
  // The expected image is rendered without the cursor.
  scene.cursor.reset();
  std::vector<std::array<std::uint8_t, 3>> colours;
  for (const Rgb& c : colourTable()) colours.push_back({c.red, c.green, c.blue});
  EXPECT_EQ(bytes, bmpBytes(renderGrid(pad(), scene), colours));
  const auto status = ui.eventsOf(UiEvent::Kind::Status);
  std::vector<std::string> texts;
  for (const auto& s : status) texts.push_back(s.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Saving Bitmap"), texts.end());
  // The status returns to the cursor's cell, where drawBox left it at (9, 11).
  EXPECT_EQ(texts.back(), "Col 11, Row 9");
  ui.answer(Answer::Yes);
  // A file in a folder that does not exist cannot be written, so the earlier bitmap stays as it
  // was.
  ui.answerFile((dir / "none" / "pad.bmp").string());
  run({cmd::kSaveBitmap});
  EXPECT_EQ(test::readFile(path), bytes);
  EXPECT_EQ(session.reporter.errorCount(), 0);  // "File Not Saved." is a warning
}

// Runs the commands' sheets with a script; without one it cancels them.
struct ScriptedSheetHost : SheetHost {
  // Without a script each sheet is cancelled; either way its caption is recorded.
  std::function<bool(Sheet&)> script;
  std::vector<std::string> captions;
  bool run(Sheet& sheet) override {
    captions.push_back(sheet.caption());
    if (script) return script(sheet);
    sheet.cancel();
    return false;
  }
};

TEST_F(CommandsFixture, OptionsRunsItsSheetThroughTheHostAndRebuildsTheView) {
  drawBox();  // walls from (3, 3) to (9, 11)
  life.problems().addProblem(Levels::ref(currentLevel()), 5, 5, "bad");
  life.checkContext().view->showProblems(life.problems());
  commands->goToProblem(0);
  // Going to the problem highlights its cell.
  ASSERT_TRUE(commands->scene().highlight);
  EXPECT_TRUE(enabled(cmd::kOptions));
  ScriptedSheetHost host;
  commands->setSheetHost(&host);

  // Cancelled, and without a host: nothing changes.
  run({cmd::kOptions});
  commands->setSheetHost(nullptr);
  run({cmd::kOptions});
  // The sheet ran only once, because with no host set the command does nothing.
  EXPECT_EQ(host.captions, std::vector<std::string>{"Project Configuration Properties"});
  EXPECT_EQ(pad().columns(), 66);
  EXPECT_TRUE(commands->scene().highlight);
  EXPECT_EQ(ui.beeps(), 0);

  commands->setSheetHost(&host);
  host.script = [](Sheet& sheet) {
    EXPECT_TRUE(sheet.goToPage(1));
    EXPECT_TRUE(sheet.edit(options::kColumns, "100"));
    // The grid grows to 100 columns and the drawing shifts right by 4.
    EXPECT_TRUE(sheet.edit(options::kColumnShift, "4"));
    EXPECT_TRUE(sheet.goToPage(2));
    // Choice 6 is the 16 × 16 cell size.
    EXPECT_TRUE(sheet.choose(options::kCellSize, 6));  // 16 x 16
    return sheet.ok();
  };
  const int replaced = window.replaced;
  run({cmd::kOptions});

  EXPECT_EQ(pad().columns(), 100);
  EXPECT_NE(pad().current().walls.at(3, 7), 0);
  // Because of the shift, the corner at (3, 3) is now empty and a wall stands at column 7.
  EXPECT_EQ(pad().current().walls.at(3, 3), 0);
  EXPECT_EQ(session.cellSize, 16);
  EXPECT_EQ(commands->view().visibleColumns, 33);
  EXPECT_FALSE(commands->scene().highlight);
  // Rebuilding the view drops the highlight and empties the problem rows.
  EXPECT_TRUE(commands->problemsWindow().rows().empty());
  EXPECT_EQ(window.replaced, replaced + 1);
  EXPECT_TRUE(life.project().marks.modified);
}

TEST_F(CommandsFixture, AProblemTakesTheSketchPadToItsLevelAndCell) {
  Level& lower = *currentLevel();
  Level& upper = life.project().addLevel(&lower);
  life.problems().addProblem(Levels::ref(&lower), 0, 4, "bad");
  life.problems().addProblem(Levels::ref(&upper), 7, 9, "Path is not above a sublevel.");
  life.checkContext().view->showProblems(life.problems());
  EXPECT_EQ(window.problemsShown, 1);
  // The window lists the upper level's problem first, even though it was added second.
  EXPECT_EQ(commands->problemsWindow().rows(),
            (std::vector<std::string>{"Path is not above a sublevel.", "bad"}));
  // A run cannot start while problems are listed.
  EXPECT_FALSE(commands->runSimulationEnabled());
  // Row 0 is the upper level's problem, so the pad switches to level 2 and its cell.
  commands->goToProblem(0);
  EXPECT_EQ(commands->levelText(), " Level <2>: 2 of 2");
  EXPECT_EQ(cursor(), (CellPos{7, 9}));
  EXPECT_EQ(lastStatus(), "Col 9, Row 7");
  EXPECT_EQ(commands->scene().highlight, (CellPos{7, 9}));
  EXPECT_EQ(pad().colours().at(7, 9), pad().drawingColours().error);
  run({cmd::kLevelBelow});
  // Changing level drops the highlight.
  EXPECT_FALSE(commands->scene().highlight);
  // A cell on the border ring cannot be marked.
  commands->goToProblem(1);
  EXPECT_EQ(session.reporter.errorCount(), 1);
  EXPECT_EQ(commands->levelText(), " Level <1>: 1 of 2");
  commands->closeProblems();
  EXPECT_EQ(window.problemsHidden, 1);
  EXPECT_FALSE(commands->problemsWindow().isOpen());
  run({cmd::kLevelAbove});
  EXPECT_FALSE(commands->scene().highlight);
}

TEST_F(CommandsFixture, OnlyTheChosenProblemsCellIsRedAndClosingShowsTheDrawingAgain) {
  Level& level = *currentLevel();
  life.problems().addProblem(Levels::ref(&level), 3, 4, "first");
  life.problems().addProblem(Levels::ref(&level), 6, 8, "second");
  life.checkContext().view->showProblems(life.problems());
  const std::uint8_t background = pad().drawingColours().background;
  const std::uint8_t error = pad().drawingColours().error;
  commands->goToProblem(0);
  const CellPos first = cursor();
  EXPECT_EQ(pad().colours().at(first.row, first.column), error);
  commands->goToProblem(1);
  const CellPos second = cursor();
  ASSERT_NE(first, second);
  // Choosing the second problem returns the first cell to the background colour.
  EXPECT_EQ(pad().colours().at(first.row, first.column), background);
  EXPECT_EQ(pad().colours().at(second.row, second.column), error);
  commands->closeProblems();
  // Closing the window clears the last error colour and the highlight.
  EXPECT_EQ(pad().colours().at(second.row, second.column), background);
  EXPECT_FALSE(commands->scene().highlight);
}

TEST_F(CommandsFixture, CheckCurrentLevelShowsTheNoteOrTheProblemsAndRerunChecksTheBuilding) {
  run({cmd::kCheckLevel});
  const UiEvent note = ui.eventsOf(UiEvent::Kind::Message).back();
  EXPECT_EQ(note.caption, "NOTE");
  // An empty level checks complete and shows a note rather than the problem window.
  EXPECT_NE(note.text.find("Level data is complete"), std::string::npos);
  EXPECT_EQ(window.problemsShown, 0);
  drawBox();  // a closed box without a zone
  pad().setCursor(20, 20);
  run({cmd::kCheckLevel});
  EXPECT_EQ(window.problemsShown, 1);
  ASSERT_EQ(commands->problemsWindow().rows().size(), 1u);
  // The only problem reported is the closed box that has no zone.
  EXPECT_EQ(commands->problemsWindow().rows()[0].rfind("At least one zone is not defined", 0), 0u)
      << commands->problemsWindow().rows()[0];
  // The rerun is the full building check: a zone icon without its zone's data still leaves
  // the zone undefined.
  pad().setCursor(5, 5);
  run({cmd::kIconZone});
  commands->goToProblem(0);
  ASSERT_TRUE(commands->scene().highlight);
  commands->rerunBuildingCheck();
  // The rerun rebuilds the rows, drops the highlight and shows the cursor's cell in the status.
  EXPECT_FALSE(commands->scene().highlight);
  EXPECT_EQ(lastStatus(), cformat("Col %d, Row %d", cursor().column, cursor().row));
  const std::vector<std::string>& rows = commands->problemsWindow().rows();
  ASSERT_EQ(rows.size(), life.problems().size());
  EXPECT_EQ(rows.size(), 1u);
  // Each row is the text of the problem at the same position.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], life.problems()[i].text);
  EXPECT_FALSE(commands->runSimulationEnabled());
  // A level checked complete empties the open window, whose old rows lead nowhere.
  run({cmd::kInsertLevelAbove, cmd::kCheckLevel});
  // A new level above is empty, so its check is complete and the open window is emptied.
  EXPECT_TRUE(commands->problemsWindow().rows().empty());
  commands->goToProblem(0);
  // With no rows left, going to row 0 reports nothing.
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

// "Create TRNSYS Input File": the full check first (its problems in their window, no chooser),
// then the chooser on PROJECT.air, then the file; a cancelled chooser writes nothing.
TEST_F(CommandsFixture, TrnsysFileAfterTheBuildingCheckOntoTheFileChosen) {
  constexpr int kCreateTrnsysFile = 4062;
  drawBox();  // a closed box without a zone
  EXPECT_TRUE(enabled(kCreateTrnsysFile));
  // The check finds the zoneless box, shows the problems and writes no file.
  run({kCreateTrnsysFile});
  EXPECT_EQ(window.problemsShown, 1);
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::SaveFile).empty());

  const std::string data = std::getenv("MULZON_TEST_DATA");
  test::writeFile(dir / "office.prj", test::readFile(data + "/prj/trnsys-office.prj"));
  // A copy of the test project in the temporary folder, which passes the check.
  ASSERT_TRUE(commands->openProjectFile(file("office.prj")));
  // The chooser is cancelled, so nothing is written.
  ui.answerFile(std::nullopt);
  run({kCreateTrnsysFile});
  ui.answerFile(file("coupled.air"));
  run({kCreateTrnsysFile});
  const auto choosers = ui.eventsOf(UiEvent::Kind::SaveFile);
  ASSERT_EQ(choosers.size(), 2u);
  EXPECT_EQ(choosers[1].caption, "Create TRNSYS Input File");
  // The chooser proposes the project's name with .air in the same folder, but the file chosen is
  // used.
  EXPECT_EQ(choosers[1].text, file("office.air"));
  EXPECT_FALSE(std::filesystem::exists(dir / "office.air"));
  const std::string text = test::readFile(dir / "coupled.air");
  EXPECT_EQ(text.rfind("1\n2 4 4 6\n", 0), 0u);
  // The file ends with a line naming its own path.
  EXPECT_NE(text.find(std::string("\nend of: ").append(file("coupled.air")).append("\n")),
            std::string::npos);
  // The status names the file after the project, with the extension in capitals.
  EXPECT_EQ(lastStatus(), "office.AIR file created");
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

// In wind-pressure mode over a file's records the status bar keeps the record's date and time
// while the cursor moves, as results mode keeps its time step; over the steady wind it shows the
// cursor's cell.
TEST_F(CommandsFixture, WindModeKeepsTheRecordInTheStatusBarWhileTheCursorMoves) {
  ProjectSettings& settings = life.project().settings;
  settings.path = std::string(std::getenv("MULZON_TEST_DATA")) + "/timeinputs";
  settings.files.weather = "wrapped.wth";
  // Wind pressures come from the weather file's records, not from a user-set wind.
  run({cmd::kWindWeatherFile, cmd::kWindPressureMode});
  keys(SketchKey::Right, 2);
  // The status shows the record's date and time instead of the cursor's cell.
  EXPECT_EQ(lastStatus(), "Dec31/00:00:00 ");
  // The next step moves to the next record, and moving the cursor still keeps that record's time.
  run({cmd::kNextStep});
  keys(SketchKey::Down);
  EXPECT_EQ(lastStatus(), "Dec31/12:00:00 ");
  // With the user-set wind, the status follows the cursor again.
  run({cmd::kWindUserSet});
  keys(SketchKey::Down);
  EXPECT_EQ(lastStatus(), cformat("Col %d, Row %d", cursor().column, cursor().row));
}

TEST_F(CommandsFixture, ProjectFilesOpenInTheViewerOrWithTheDesktopsProgramWhenTheyExist) {
  ASSERT_TRUE(life.saveProjectTo(file("house.prj")));
  // The weather file is named in the settings, while the other files are found by the project's
  // name or the log's path.
  life.project().settings.files.weather = "house.wth";
  session.files.logFile = dir / "MULZONW3.log";
  for (const char* name :
       {"house.wth", "house.age", "house.ACH", "MULZONW3.log", "house.xlog", "house.ebw"})
    test::writeFile(dir / name, "x");
  const struct {
    int command;
    // Commands whose file was not written are disabled.
    const char* opens;  // nullptr: disabled
    bool text;          // in the program's own viewer
  } cases[] = {
      {4148, "house.wth", false}, {4146, nullptr, false},       {4153, "house.age", true},
      {4152, "house.ACH", true},  {4163, "MULZONW3.log", true}, {4160, nullptr, false},
      {4147, nullptr, false},     {4161, "house.xlog", true},   {4154, "house.ebw", false},
  };
  for (const auto& c : cases) {
    // A command is enabled exactly when its file exists.
    EXPECT_EQ(enabled(c.command), c.opens != nullptr) << c.command;
    if (!c.opens) continue;
    window.documents.clear();
    window.textFiles.clear();
    run({c.command});
    const std::vector<std::string> opened{file(c.opens)};
    // Text files go to the viewer and the other files go to the desktop's program, never to both.
    EXPECT_EQ(c.text ? window.textFiles : window.documents, opened) << c.command;
    EXPECT_TRUE((c.text ? window.documents : window.textFiles).empty()) << c.command;
  }
  EXPECT_EQ(session.reporter.errorCount(), 0);
  // A text the viewer cannot show goes to the desktop's program; a file without a program for
  // its kind is an error with the file's name.
  window.textFilesShown = false;
  window.documents.clear();
  // The viewer refuses, so the same file goes to openDocument.
  run({4153});
  EXPECT_EQ(window.documents, (std::vector<std::string>{file("house.age")}));
  window.documentsOpen = false;
  // Once both refuse, one error is reported that names the file.
  run({4153});
  EXPECT_EQ(session.reporter.errorCount(), 1);
  const auto shown = ui.eventsOf(UiEvent::Kind::Message);
  EXPECT_NE(shown.back().text.find("The file name association is incomplete or invalid."),
            std::string::npos);
  EXPECT_NE(shown.back().text.find(file("house.age")), std::string::npos);
}

TEST(OpenableFiles, AMissingFileOrFolderIsNamedAsSuch) {
  test::TempDir dir;
  test::writeFile(dir / "there.txt", "x");
  EXPECT_EQ(checkOpenable(dir / "there.txt"), std::nullopt);
  // A missing file in an existing folder is NotFound; a missing folder is PathNotFound.
  EXPECT_EQ(checkOpenable(dir / "gone.txt"), OpenFailure::NotFound);
  EXPECT_EQ(checkOpenable(dir / "gone" / "gone.txt"), OpenFailure::PathNotFound);
  EXPECT_EQ(openFailureText(OpenFailure::PathNotFound), "The specified path was not found.");
}

// Help Contents and a dialog's help open the manual's page of the topic; a page the manual
// lacks opens the contents; without the manual, or a window that cannot show it, the notice.
TEST_F(CommandsFixture, HelpOpensTheManualsPageOrSaysItCannot) {
  const std::filesystem::path manual = dir / "manual";
  std::filesystem::create_directories(manual);
  for (const char* page : {"index.md", "zone-properties.md"})
    test::writeFile(manual / page, "# page\n");
  // The folder contains only the contents page and the zone page.
  commands->setManualFolder(manual);
  const struct {
    const char* context;  // nullptr: Help Contents
    const char* page;
  } cases[] = {
      {nullptr, "index.md"},
      {"zone_properties", "zone-properties.md"},
      {"no_such_dialog", "index.md"},
      {"afe_plr_orfc", "index.md"},  // its page is not in this manual
  };
  for (const auto& c : cases) {
    window.helpPages.clear();
    if (c.context)
      commands->showHelp(c.context);
    else
      run({cmd::kHelpContents});
    EXPECT_EQ(window.helpPages, std::vector<std::string>{(manual / c.page).string()})
        << (c.context ? c.context : "contents");
  }
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::Message).empty());

  // Expects exactly one warning about help, then clears the events for the next case.
  auto unableToActivate = [&] {
    const auto notes = ui.eventsOf(UiEvent::Kind::Message);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].caption, "WARNING");
    EXPECT_NE(notes[0].text.find("Unable to activate help"), std::string::npos);
    ui.clear();
  };
  window.helpShows = false;
  run({cmd::kHelpContents});
  unableToActivate();
  window.helpShows = true;
  window.helpPages.clear();
  commands->setManualFolder(std::nullopt);
  // Without a manual folder nothing is handed to the window.
  commands->showHelp("zone_properties");
  unableToActivate();
  EXPECT_TRUE(window.helpPages.empty());
  std::filesystem::remove_all(manual);
  // A folder that no longer exists also gives the warning.
  commands->setManualFolder(manual);
  run({cmd::kHelpContents});
  unableToActivate();
  // The manual is never opened through the desktop's program, and these failures are warnings, not
  // errors.
  EXPECT_TRUE(window.documents.empty());
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

}  // namespace
}  // namespace mz
