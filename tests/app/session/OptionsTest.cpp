// The Options sheet: its five pages over copies of the configuration, the project's defaults and
// the SketchPad size; OK and "Save" applying them to the layers, the levels' items, the existing
// zones, junctions and terminals and the live configuration; Cancel changing nothing.

#include "app/session/CnfgOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "app/session/CnfgDlg.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchText.h"
#include "support/TestSupport.h"

// Allocations above the limit fail while a test sets one: how a machine out of memory meets a
// SketchPad that grows.
namespace {
// Zero means no limit. The memory test sets a limit around a single OK and puts it back to zero
// right away, so allocations before and after that call, including the test framework's, are not
// affected.
std::atomic<std::size_t> gAllocationLimit{0};
}  // namespace

void* operator new(std::size_t size) {
  const std::size_t limit = gAllocationLimit.load();
  // Only requests larger than the limit fail. The sheet's small allocations still succeed, and the
  // large one that builds a layer is refused.
  if (limit != 0 && size > limit) throw std::bad_alloc();
  // A zero-byte request is rounded up to one byte, so each successful call returns a distinct
  // non-null pointer, as operator new must.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Kept out of line: inlined into code that news, the free here meets a pointer from operator
// new, and g++ 12 at -O3 reports a mismatch (-Wmismatched-new-delete) that malloc and free here
// are not.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
// The size is ignored because the block came from malloc, which frees it without being told its
// length.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The library's temporary buffers take the nothrow form; it must allocate where the deletes
// above free (the address sanitizer tells the two heaps apart).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  const std::size_t limit = gAllocationLimit.load();
  // Uses the same limit as the throwing form, but reports failure with nullptr, which callers of
  // the nothrow form test for instead of catching.
  if (limit != 0 && size > limit) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kStartTemperature = 293.15f;

// Runs nested sheets with a script; without one it cancels them.
struct ScriptedHost : SheetHost {
  // Empty by default. A test assigns it before pressing a swatch, so the colour picker that opens
  // carries out the test's steps and returns their result.
  std::function<bool(Sheet&)> script;
  // Each nested sheet's caption is recorded before it runs, even when it is cancelled, so tests
  // can check which picker opened or that none did.
  std::vector<std::string> captions;
  bool run(Sheet& sheet) override {
    captions.push_back(sheet.caption());
    // Cancelling and returning false is how a dismissed picker looks to the outer sheet, which
    // then leaves its swatch as it was.
    if (!script) {
      sheet.cancel();
      return false;
    }
    return script(sheet);
  }
};

struct OptionsFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  // Members are built in declaration order, so the session must follow the UI it is given, and the
  // project life must follow the session.
  Session session{ui};
  ProjectLife life{session};
  ScriptedHost host;

  // Pointing the configuration file into the temporary directory lets the Save test write the file
  // and read it back there.
  void SetUp() override { session.files.configFile = dir / "Mulzon.cfg"; }

  Project& project() { return life.project(); }
  Level& ground() { return *project().levels.lowest(); }

  // A room with zone 1 on rows 3 to 7, columns 3 to 11, its phantom on a second level above;
  // the ground level is current.
  void drawTwoLevels() {
    std::string error;
    // The room's top wall is row 3 and its bottom wall row 7; its side walls are columns 3 and 11,
    // and the Z1 label starts at row 5, column 6.
    const auto room = parseSketchText(
        "..............\n..............\n..............\n...+-------+\n...|.......|\n"
        "...|..Z1...|\n...|.......|\n...+-------+\n",
        &error);
    ASSERT_TRUE(room) << error;
    project().addZone(project().newZone());
    // Leaving a level stores its layers: the items go in while the upper level is shown.
    Level& upper = life.insertBlankLevel(true);
    ground().items = room->items;
    // The phantom sits at row 5, column 6, the zone label's cell, so the upper level also has an
    // item for the shifts to move.
    upper.items = {{5, 6, icon::kPhantom, 0}};
    ASSERT_TRUE(showLevel(life.pad(), project().levels, upper));
    ASSERT_TRUE(life.goToLevel(ground()));
    // Clearing the marks drops the modified flag that drawing set, so tests can tell whether OK or
    // Save set it again.
    project().marks = {};
  }

  std::unique_ptr<OptionsSheet> open() {
    auto sheet = std::make_unique<OptionsSheet>(session, life);
    // Routes the sheet's nested colour pickers through the fixture's host, so each test can script
    // them or let them cancel.
    sheet->setHost(&host);
    return sheet;
  }
  // The texts of the notices and reports, without a report's location line.
  std::vector<std::string> notices() const {
    std::vector<std::string> out;
    for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Message)) {
      // A report puts its location after a blank line that begins "(file ". Cutting there, then
      // trimming trailing newlines and one leading space, leaves the bare message. When there is
      // no location, find returns npos and substr keeps the whole text.
      std::string text = e.text.substr(0, e.text.find("\n\n(file "));
      while (!text.empty() && text.back() == '\n') text.pop_back();
      out.push_back(text.starts_with(' ') ? text.substr(1) : text);
    }
    return out;
  }
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    // Collects only the yes/no prompts, such as the temperature reset questions, in the order they
    // were asked.
    for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::YesNo)) out.push_back(e.text);
    return out;
  }
};

TEST_F(OptionsFixture, HasFivePagesAndASaveButton) {
  auto sheet = open();
  EXPECT_EQ(sheet->caption(), "Project Configuration Properties");
  EXPECT_EQ(sheet->helpButtonLabel(), "Save");
  ASSERT_EQ(sheet->pageCount(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sheet->page(i).title, kOptionsPages[i]);
  // 66 columns and 58 rows are the smallest grid accepted, as the size test's minimum notices
  // show.
  EXPECT_EQ(sheet->field(options::kColumns)->text, "66");
  EXPECT_EQ(sheet->field(options::kRows)->text, "58");
  EXPECT_THAT(sheet->field(options::kResultLines)->choices,
              ElementsAre("Both Pressure and Flow", "Pressure Only", "Flow Only"));
  EXPECT_THAT(sheet->field(options::kPalette)->choices,
              ElementsAre("Default", "User Palette 1", "User Palette 2", "User Palette 3"));
  EXPECT_EQ(sheet->field(options::kFlowUnit)->choices.size(), 9u);
  // A field can also be looked up by its visible label instead of a named constant.
  EXPECT_NE(sheet->field("Maximize MulzonW at startup"), nullptr);
}

TEST_F(OptionsFixture, SizeFieldsKeepTheGridBetweenTheDrawingAndWhatTheLayersHold) {
  struct Step {
    std::string_view field;
    const char* text;
    bool accepted;
    const char* notice;  // nullptr: none
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the cell budget case, 2048 rows are accepted first; after that 2049 columns is refused and
  // 2048 accepted. The column limit therefore depends on the row value already typed, and the rows
  // times columns cap is met exactly at 2048 x 2048.
  const std::vector<Case> cases = {
      {"width below 66", {{options::kColumns, "60", false, "Value must not be less than 66."}}},
      {"height below 58", {{options::kRows, "57", false, "Value must not be less than 58."}}},
      {"wider than a layer row holds",
       {{options::kColumns, "40000", false, "Value must not be greater than 32767."}}},
      {"the cell budget follows the other side",
       {{options::kRows, "2048", true, nullptr},
        {options::kColumns, "2049", false, "Value must not be greater than 2048."},
        {options::kColumns, "2048", true, nullptr}}},
      {"not a number", {{options::kColumns, "7x", false, "Not a valid number: \"7x\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    auto sheet = open();
    // Page 1 holds the grid size and shift fields.
    ASSERT_TRUE(sheet->goToPage(1));
    for (const Step& s : c.steps) {
      EXPECT_EQ(sheet->edit(s.field, s.text), s.accepted) << s.text;
      if (s.notice) {
        EXPECT_EQ(notices().back(), s.notice);
      }
    }
    // A refused edit leaves the field's earlier value in place, so every case must still be able
    // to leave the page.
    EXPECT_TRUE(sheet->leavePage());
  }
}

TEST_F(OptionsFixture, TheSuperElementsDrawingsRaiseTheSmallestGrid) {
  ControlSuperElement element;
  element.name = "loop";
  // The element's item at row 70, column 90 sets the minimum width to 92 notified below: two more
  // than its column, the same margin the shift limits show.
  element.items = {{70, 90, 181, 1}};
  project().superElements.addElement(element);
  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(1));
  EXPECT_FALSE(sheet->edit(options::kColumns, "91"));
  EXPECT_EQ(notices().back(), "Value must not be less than 92.");
  // The present grid is too small for it: the page cannot be left until it is large enough.
  EXPECT_FALSE(sheet->leavePage());
  EXPECT_TRUE(sheet->edit(options::kColumns, "92"));
  // Both sides are raised before OK, and the new size reaches the file information as well as the
  // pad.
  EXPECT_TRUE(sheet->edit(options::kRows, "72"));
  EXPECT_TRUE(sheet->ok());
  EXPECT_EQ(life.fileInfo().rows, 72);
  EXPECT_EQ(life.fileInfo().cols, 92);
}

TEST_F(OptionsFixture, OddShiftsBecomeEvenWithANoticeAndStayWithinTheGrid) {
  drawTwoLevels();
  struct Case {
    std::string_view field;
    const char* text;
    bool accepted;
    const char* shown;
    const char* notice;
  };
  // The room spans rows 3 to 7 and columns 3 to 11 on 58 x 66.
  const Case cases[] = {
      {options::kColumnShift, "3", true, "2", "Shifting only occurs in even increments."},
      {options::kColumnShift, "-3", true, "-2", "Shifting only occurs in even increments."},
      {options::kRowShift, "-1", true, "0", "Shifting only occurs in even increments."},
      {options::kRowShift, "48", true, "48", nullptr},
      {options::kColumnShift, "-5", false, "0", "Value must not be less than -2."},
      {options::kRowShift, "50", false, "0", "Value must not be greater than 49."},
  };
  // Odd shifts are rounded toward zero: 3 becomes 2, -3 becomes -2 and -1 becomes 0. The bounds
  // follow the room. The leftmost column 3 allows at most -2 in even steps. The lowest row 7
  // allows 49 on 58 rows, which puts it at row 56, two inside the last row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui.clear();
    auto sheet = open();
    ASSERT_TRUE(sheet->goToPage(1));
    EXPECT_EQ(sheet->edit(c.field, c.text), c.accepted);
    // A rounded value is written back into the field, while a refused one leaves the earlier "0".
    EXPECT_EQ(sheet->field(c.field)->text, c.shown);
    if (c.notice) {
      EXPECT_THAT(notices(), ElementsAre(c.notice));
    } else {
      EXPECT_THAT(notices(), IsEmpty());
    }
  }
}

TEST_F(OptionsFixture, SizeAndShiftAreCheckedTogetherAgainstTheNewSize) {
  drawTwoLevels();
  auto widen = open();
  ASSERT_TRUE(widen->goToPage(1));
  // Commits 100 columns first, so a shift of 80 is checked against the widened grid when it is
  // typed.
  ASSERT_TRUE(widen->edit(options::kColumns, "100"));
  ASSERT_TRUE(widen->ok());

  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(1));
  EXPECT_TRUE(sheet->edit(options::kColumnShift, "80"));  // fits 100 columns
  // The narrower width alone is accepted. Leaving the page and OK recheck the shift against 70
  // columns, where items reaching column 11 allow at most 57 (70 less 2 less 11).
  EXPECT_TRUE(sheet->edit(options::kColumns, "70"));
  EXPECT_FALSE(sheet->leavePage());
  EXPECT_EQ(notices().back(), "Value must not be greater than 57.");
  EXPECT_FALSE(sheet->ok());
  EXPECT_TRUE(sheet->edit(options::kColumnShift, "56"));
  EXPECT_TRUE(sheet->ok());
  EXPECT_EQ(life.pad().columns(), 70);
  // The room's left wall moves from column 3 to column 59.
  EXPECT_EQ(ground().items.front().column, 3 + 56);
}

TEST_F(OptionsFixture, OkShiftsEveryItemOfEveryLevelAndShowsTheLevelsAgain) {
  drawTwoLevels();
  life.checkBuilding(CheckMode::Full);  // leaves problems that name cells
  ASSERT_FALSE(life.problems().empty());
  // Each level's items are copied before OK so their positions can be compared one by one
  // afterwards.
  std::vector<std::vector<LevelItem>> before;
  for (std::size_t i = 0; i < project().levels.size(); ++i)
    before.push_back(project().levels[i].items);
  // The cursor lies inside the 58 x 66 grid; adding rows keeps it in range, and OK leaves it where
  // it was.
  life.pad().setCursor(56, 64);

  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->edit(options::kRows, "70"));
  ASSERT_TRUE(sheet->edit(options::kRowShift, "4"));
  ASSERT_TRUE(sheet->edit(options::kColumnShift, "-2"));
  ASSERT_TRUE(sheet->ok());

  EXPECT_EQ(sheet->state(), SheetState::Accepted);
  EXPECT_TRUE(sheet->gridChange().resized);
  EXPECT_TRUE(sheet->gridChange().shifted);
  for (std::size_t i = 0; i < project().levels.size(); ++i) {
    const std::vector<LevelItem>& items = project().levels[i].items;
    ASSERT_EQ(items.size(), before[i].size());
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k].row, before[i][k].row + 4);
      EXPECT_EQ(items[k].column, before[i][k].column - 2);
    }
  }
  EXPECT_EQ(life.pad().rows(), 70);
  EXPECT_EQ(life.fileInfo().rows, 70);
  // The zone label moves from row 5, column 6 to row 9, column 4 through the shifts of 4 rows and
  // -2 columns.
  EXPECT_EQ(life.pad().current().sketch.at(9, 4), icon::kZone);
  EXPECT_EQ(life.pad().sub().sketch.at(9, 4), 0);  // the ground level has none below
  EXPECT_EQ(life.pad().cursor(), (CellPos{56, 64}));
  // The problems found before OK named cells at their old positions, and OK cleared them.
  EXPECT_TRUE(life.problems().empty());
  EXPECT_TRUE(project().marks.modified);
}

TEST_F(OptionsFixture, ANewTemperatureAsksForEachKindThatExistsAndResetsOnlyTheAnsweredOnes) {
  const char* kZones = "Reset temperatures for existing zones?";
  const char* kJunctions = "Reset temperatures for existing junctions?";
  const char* kTerminals = "Reset temperatures for existing terminals?";
  struct Case {
    const char* name;
    const char* temperature;  // typed in degrees C
    bool terminal;            // a terminal exists besides a zone and a junction
    std::vector<Answer> answers;
    std::vector<std::string> asked;
    bool zoneReset, junctionReset, terminalReset;
  };
  const std::vector<Case> cases = {
      {"only the zones",
       "25",
       true,
       {Answer::Yes, Answer::No, Answer::No},
       {kZones, kJunctions, kTerminals},
       true,
       false,
       false},
      {"junctions and terminals",
       "25",
       true,
       {Answer::No, Answer::Yes, Answer::Yes},
       {kZones, kJunctions, kTerminals},
       false,
       true,
       true},
      {"no terminal, no terminal question",
       "25",
       false,
       {Answer::Yes, Answer::Yes},
       {kZones, kJunctions},
       true,
       true,
       false},
      {"the same temperature asks nothing", "20", true, {}, {}, false, false, false},
  };
  // Each case builds its own UI, session and project, so queued answers and recorded questions
  // from one case do not reach the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi caseUi;
    Session s{caseUi};
    ProjectLife l{s};
    Project& p = l.project();
    p.addZone(p.newZone());
    Junction junction = p.newJunction(0);
    p.addJunction(junction);
    // The copied junction, changed to a terminal, is added as junction 2, beside junction 1.
    if (c.terminal) {
      junction.t = JunctionKind::Terminal;
      p.addJunction(junction);
    }
    // Answers are queued in the order the questions come: zones, then junctions, then terminals.
    for (Answer a : c.answers) caseUi.answer(a);
    OptionsSheet sheet(s, l);
    ASSERT_EQ(sheet.field(options::kTemperature)->unitLabel, "°C");
    ASSERT_TRUE(sheet.edit(options::kTemperature, c.temperature));
    ASSERT_TRUE(sheet.ok());

    std::vector<std::string> asked;
    for (const UiEvent& e : caseUi.eventsOf(UiEvent::Kind::YesNo)) asked.push_back(e.text);
    EXPECT_EQ(asked, c.asked);
    // 25 degrees C is 298.15 K. The start value of 293.15 K is 20 degrees C, so typing "20"
    // changes nothing and asks nothing.
    const float reset = 298.15f;
    EXPECT_FLOAT_EQ(p.zones.at(1)->T0, c.zoneReset ? reset : kStartTemperature);
    EXPECT_FLOAT_EQ(p.junctions.at(1)->T0, c.junctionReset ? reset : kStartTemperature);
    if (c.terminal) {
      EXPECT_FLOAT_EQ(p.junctions.at(2)->T0, c.terminalReset ? reset : kStartTemperature);
    }
    // Whatever the answers, the project default takes any new temperature, and the live
    // configuration's default follows it.
    EXPECT_FLOAT_EQ(p.settings.defaults.T, c.asked.empty() ? kStartTemperature : reset);
    EXPECT_FLOAT_EQ(s.config.defaultTemperature, p.settings.defaults.T);
  }
}

TEST_F(OptionsFixture, TheDefaultTemperatureStaysWhereTheConfigurationReaderTakesIt) {
  struct Case {
    int unit;  // 0 K, 2 C
    const char* text;
    bool accepted;
  };
  // In degrees C, 13 to 33 are accepted and 12 and 34 refused. In kelvin, 286 and 307 are refused
  // and 306.25 is accepted.
  const Case cases[] = {
      {2, "12", false},  {2, "13", true},     {2, "33", true},   {2, "34", false},
      {0, "286", false}, {0, "306.25", true}, {0, "307", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto sheet = open();
    ASSERT_TRUE(sheet->changeUnit(options::kTemperature, c.unit));
    EXPECT_EQ(sheet->edit(options::kTemperature, c.text), c.accepted);
    if (!c.accepted) {
      EXPECT_THAT(notices().back(), ::testing::StartsWith("Value must not be"));
    }
  }
}

TEST_F(OptionsFixture, CancelChangesNothing) {
  drawTwoLevels();
  // Copies taken before the sheet opens are what Cancel must leave unchanged.
  const Configuration config = session.config;
  const std::vector<LevelItem> items = ground().items;
  auto sheet = open();
  ASSERT_TRUE(sheet->choose(options::kUnitSystem, 1));
  ASSERT_TRUE(sheet->edit(options::kTemperature, "25"));
  ASSERT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->edit(options::kColumns, "80"));
  ASSERT_TRUE(sheet->edit(options::kRowShift, "2"));
  ASSERT_TRUE(sheet->goToPage(2));
  ASSERT_TRUE(sheet->choose(options::kCellSize, 6));
  ASSERT_TRUE(sheet->goToPage(3));
  ASSERT_TRUE(sheet->choose(options::kPalette, 2));
  // The picker accepts colour 3 into the sheet's swatch, yet Cancel on the outer sheet discards
  // that along with every page's edits.
  host.script = [](Sheet& picker) {
    picker.press("colour3");
    return picker.ok();
  };
  ASSERT_TRUE(sheet->press("swatch0"));
  sheet->cancel();

  EXPECT_EQ(session.config, config);
  EXPECT_EQ(session.cellSize, kDefaultCellSize);
  EXPECT_EQ(ground().items, items);
  EXPECT_EQ(life.pad().columns(), 66);
  EXPECT_FLOAT_EQ(project().settings.defaults.T, kStartTemperature);
  EXPECT_EQ(project().settings.defaults.ud, 0);
  EXPECT_FALSE(project().marks.modified);
  // Cancel asks no reset question, even though a new temperature was typed.
  EXPECT_THAT(questions(), IsEmpty());
}

TEST_F(OptionsFixture, SaveAppliesWritesAConfigurationThatReadsBackEqualAndCloses) {
  auto sheet = open();
  ASSERT_TRUE(sheet->choose(options::kUnitSystem, 1));
  ASSERT_TRUE(sheet->choose(options::kFlowUnit, 4));
  ASSERT_TRUE(sheet->changeUnit(options::kTemperature, 3));
  ASSERT_TRUE(sheet->edit(options::kTemperature, "70"));
  ASSERT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->check(options::kMaximize, true));
  ASSERT_TRUE(sheet->goToPage(2));
  // Unchecking size 3 removes it from the stored list of sizes, as the expected list below shows.
  ASSERT_TRUE(sheet->check("size3", false));
  ASSERT_TRUE(sheet->choose(options::kCellSize, 6));  // 16 x 16
  ASSERT_TRUE(sheet->edit(options::kCellJump, "4"));
  ASSERT_TRUE(sheet->goToPage(3));
  ASSERT_TRUE(sheet->check(options::kColourZones, true));
  ASSERT_TRUE(sheet->choose(options::kPalette, 3));
  host.script = [](Sheet& picker) {
    EXPECT_TRUE(picker.press("colour33"));
    return picker.ok();
  };
  ASSERT_TRUE(sheet->press("swatch10"));
  ASSERT_TRUE(sheet->goToPage(4));
  ASSERT_TRUE(sheet->choose(options::kResultLines, 1));
  ASSERT_TRUE(sheet->edit(options::kTimeJump, "5"));

  // The help button, labelled Save, applies the changes as OK does, writes the configuration file
  // and closes the sheet.
  ASSERT_TRUE(sheet->pressHelpButton());

  EXPECT_EQ(sheet->state(), SheetState::Accepted);
  EXPECT_TRUE(project().marks.modified);
  const Configuration& live = session.config;
  EXPECT_EQ(live.defaultUnitSystem, 1);
  EXPECT_EQ(live.defaultFlowUnit, 4);
  EXPECT_EQ(live.temperatureUnit, 3);
  EXPECT_EQ(live.cellSizes, (std::vector<int>{1, 2, 4, 5, 8, 16}));
  EXPECT_EQ(session.cellSize, 16);
  EXPECT_EQ(live.resultLines, 2);
  EXPECT_EQ(live.palettes[3][PaletteRole::Highlight], 33);
  // Choosing palette 3 makes it the drawing colours, and the SketchPad's background takes that
  // palette's background colour.
  EXPECT_EQ(live.drawingColours, live.palettes[3]);
  EXPECT_EQ(life.pad().drawingColours().background, live.palettes[3][PaletteRole::Background]);
  EXPECT_EQ(project().settings.defaults.uf, 4);

  Configuration read;
  ErrorReporter reporter(ui);
  // Reading the written file with the ordinary reader, then comparing the result to the live
  // configuration, checks that every changed option survives the file.
  readConfiguration(read, reporter, session.files.configFile);
  EXPECT_EQ(reporter.errorCount(), 0);
  EXPECT_EQ(read, live);
}

TEST_F(OptionsFixture, SwatchesOfTheDefaultPaletteOnlyBeep) {
  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(3));
  const Field& foreground = *sheet->field("swatch0");
  EXPECT_EQ(foreground.label, "Foreground");
  EXPECT_EQ(foreground.colour, (SwatchColour{0, 0, 0}));
  // Swatches of the default palette cannot be edited. Pressing one beeps once and opens no picker,
  // and OK keeps the default palettes.
  EXPECT_FALSE(sheet->press("swatch0"));
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_THAT(host.captions, IsEmpty());
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(session.config.palettes, defaultPalettes());
}

TEST_F(OptionsFixture, ThePickerDisablesTheColoursOfThePalettesOtherRoles) {
  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(3));
  ASSERT_TRUE(sheet->choose(options::kPalette, 1));
  // User palette 1: foreground 2, background 0, controls 12, undefined 7, draw line 5, sub
  // level 13, flow 17, ducts 22, pressure 4, errors 39, highlight 23.
  std::vector<int> disabled;
  int checked = -1;
  host.script = [&](Sheet& picker) {
    // The picker offers 40 swatches, named colour0 to colour39.
    for (int i = 0; i < 40; ++i) {
      const Field& swatch = *picker.field("colour" + std::to_string(i));
      if (!swatch.enabled) disabled.push_back(i);
      if (swatch.checked) checked = i;
    }
    EXPECT_FALSE(picker.press("colour0"));  // the background's
    EXPECT_TRUE(picker.press("colour30"));
    return picker.ok();
  };
  ASSERT_TRUE(sheet->press("swatch0"));
  EXPECT_EQ(host.captions, std::vector<std::string>{"Foreground Color"});
  // The disabled swatches are the colours of user palette 1's other roles. The foreground's own
  // colour 2 stays enabled and is the checked one.
  EXPECT_THAT(disabled, ElementsAre(0, 4, 5, 7, 12, 13, 17, 22, 23, 39));
  EXPECT_EQ(checked, 2);
  // The sheet's swatch shows the picked colour 30 at once, before the outer OK.
  EXPECT_EQ(sheet->field("swatch0")->colour, (SwatchColour{51, 51, 153}));

  host.script = [](Sheet& picker) {
    picker.press("colour31");
    picker.cancel();
    return false;
  };
  // A cancelled picker returns false and leaves swatch1, the background, at colour 0.
  EXPECT_FALSE(sheet->press("swatch1"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(session.config.palettes[1][PaletteRole::Foreground], 30);
  EXPECT_EQ(session.config.palettes[1][PaletteRole::Background], 0);
}

TEST_F(OptionsFixture, CellSizesKeepTheCurrentAndTheDefaultSize) {
  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(2));
  // Size 8 starts disabled and refuses to be unchecked.
  EXPECT_FALSE(sheet->field("size8")->enabled);
  EXPECT_FALSE(sheet->check("size8", false));
  ASSERT_TRUE(sheet->check("size2", false));
  // Choosing 2 as the current size checks it again and disables it, although it was just
  // unchecked.
  ASSERT_TRUE(sheet->choose(options::kCellSize, 1));  // 2 x 2 comes back as available
  EXPECT_TRUE(sheet->field("size2")->checked);
  EXPECT_FALSE(sheet->field("size2")->enabled);
  EXPECT_FALSE(sheet->field("size8")->enabled);
  // With the cell size now 2, a jump of 1 is refused and the notice gives 2 as the minimum.
  EXPECT_FALSE(sheet->edit(options::kCellJump, "1"));
  EXPECT_EQ(notices().back(), "Value must not be less than 2.");
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(session.cellSize, 2);
  // Sizes 2 and 8 both stay, so all seven sizes are stored.
  EXPECT_EQ(session.config.cellSizes, (std::vector<int>{1, 2, 3, 4, 5, 8, 16}));
  EXPECT_TRUE(project().marks.modified);
}

TEST_F(OptionsFixture, ResultLinesAreStoredAsBothOnePressureTwoFlowZero) {
  // Pairs a radio button with its stored value: both is 0 stored as 1, pressure only is 1 stored
  // as 2, and flow only is 2 stored as 0.
  const std::pair<int, std::uint8_t> cases[] = {{0, 1}, {1, 2}, {2, 0}};
  for (auto [button, stored] : cases) {
    auto sheet = open();
    ASSERT_TRUE(sheet->choose(options::kResultLines, button));
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(session.config.resultLines, stored) << button;
    // A newly opened sheet maps the stored value back to the same button.
    EXPECT_EQ(open()->field(options::kResultLines)->selected, button);
  }
}

TEST_F(OptionsFixture, AGridTheMemoryCannotHoldKeepsTheOldLayersAndTheSheetOpen) {
  drawTwoLevels();
  const std::vector<LevelItem> items = ground().items;
  auto sheet = open();
  ASSERT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->edit(options::kRows, "600"));
  ASSERT_TRUE(sheet->edit(options::kColumns, "600"));
  ASSERT_TRUE(sheet->edit(options::kRowShift, "2"));
  gAllocationLimit = 1'000'000;  // the 4-byte layers of 600 x 600 cells are larger
  // One layer of 600 x 600 cells at 4 bytes each takes 1,440,000 bytes, which is above the
  // 1,000,000-byte limit, so building it fails inside OK.
  const bool accepted = sheet->ok();
  // The limit is cleared right after OK, before the expectations allocate.
  gAllocationLimit = 0;

  EXPECT_FALSE(accepted);
  EXPECT_EQ(sheet->state(), SheetState::Open);
  EXPECT_EQ(notices().back(), "Not enough memory for the SketchPad: 600 rows, 600 columns");
  // The failed OK kept the old rows, the items, the drawn zone at row 5, column 6 and the
  // unmodified mark.
  EXPECT_EQ(life.pad().rows(), 58);
  EXPECT_EQ(life.fileInfo().rows, 58);
  EXPECT_EQ(ground().items, items);
  EXPECT_EQ(life.pad().current().sketch.at(5, 6), icon::kZone);
  EXPECT_FALSE(project().marks.modified);

  // The row shift of 2 typed earlier is still in the sheet, so this OK moves the zone label from
  // row 5 to row 7.
  ASSERT_TRUE(sheet->edit(options::kRows, "80"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(life.pad().rows(), 80);
  EXPECT_EQ(life.pad().current().sketch.at(7, 6), icon::kZone);
}

}  // namespace
}  // namespace mz
