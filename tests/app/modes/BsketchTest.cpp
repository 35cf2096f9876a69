// The status text of the item under the cursor and the Floating Status window, on the small
// office with ducts (tests/data/prj/office-ducts.prj) and on records added to it where the
// fixture has none of a kind. The expected texts are worked out by hand from the records.

#include <gtest/gtest.h>

#include "app/commands/WndProc.h"
#include "app/modes/Bsketch.h"
#include "app/session/Session.h"
#include "model/ElementTypes.h"
#include "sketchpad/SketchSymbols.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

struct FloatingWindow final : WindowPort {
  std::string text;
  ScreenPoint anchor;
  int calls = 0;
  void showFloatingStatus(const std::string& t, ScreenPoint a) override {
    text = t;
    anchor = a;
    ++calls;
  }
};

struct BsketchFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  Session session{ui};
  test::FaultyDisk disk;
  ProjectLife life{session, disk};
  FloatingWindow window;
  std::unique_ptr<MainCommands> commands;

  void SetUp() override {
    session.startDirectory = dir.path();
    commands = std::make_unique<MainCommands>(session, life, window);
    commands->setViewport(66 * 8, 58 * 8);
    const fs::path prj = dir / "office-ducts.prj";
    test::writeFile(prj,
                    test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "office-ducts.prj"));
    ASSERT_TRUE(commands->openProjectFile(prj.string()));
  }

  Project& project() { return life.project(); }
  LevelLayers& layers() { return life.pad().current(); }
  std::string at(CellPos cell, ViewMode mode = ViewMode::Normal,
                 const ModeStatusTexts& modes = {}) {
    return statusText(project(), life.pad(), session.reporter, cell, mode, modes);
  }
  void upper() {
    ASSERT_TRUE(commands->dispatchCommand(cmd::kLevelAbove));
    ASSERT_EQ(project().current()->name, "Upper");
  }
  // Puts an icon with its record number on an empty cell of the office.
  void place(CellPos cell, std::uint8_t code, int number) {
    layers().sketch.at(cell.row, cell.column) = code;
    layers().paths.at(cell.row, cell.column) = number;
  }
  template <class T>
  Ref<T> add(ElementList<T>& list, const std::string& name) {
    T record;
    record.name = name;
    return ElementList<T>::ref(&list.addElement(record));
  }
};

struct Case {
  CellPos cell;
  std::string text;
};

// Ground floor: walls round rows 1-5, columns 1-13; the office (zone 2, one-dimensional) left of
// path 3 at column 7, the lobby (zone 3) right of it; terminal 2 at (2, 2), the run of segment 1
// to junction 3 at (2, 6) with its icon at (2, 4); occupant 1 at (4, 5). The project shows
// temperatures in °C; the duct element's flow area is 0.05 m², shown in cm².
TEST_F(BsketchFixture, EveryDrawnItemOfTheDuctedOfficeReadsItsDefinition) {
  // Air at 20 °C and the standard pressure: 101325 / (287.055 x 293.15) = 1.204097 kg/m³.
  const std::string density = "; Density: 1.2041 kg/m³";
  const std::string segment = " Duct (1): main; L: 5.00 m; Af: 500.00 cm²; Cl: 0";
  const Case ground[] = {
      {{1, 4}, "Wall"},
      {{3, 3},
       " Zone(2): Office / Ground; Tconst: 20 °C; Vol: 45 m³  Area: 15 m²  Ht: 3.0 m"
       "; 1D axis (0, 0, 0):(5, 0, 1.5) m "},
      {{4, 11}, " Zone(3): Lobby / Ground; Tconst: 20 °C; Vol: 45 m³  Area: 15 m²  Ht: 3.0 m"},
      {{10, 20}, " Zone: Ambt"},
      {{3, 7}, " Path(3): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m"},
      {{5, 4}, " Path(5): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m"},
      {{4, 5}, " Exposure(1); Mult: 0; BW: 0.000 kg; IR: 0.000 kg/s"},
      {{2, 2},
       " Terminal point(2); T: 20.0 °C; Flt: <none>; Sched: <none>; (0, 0, 0) m "
       "; Cl: 0, Cb: 0; Af: 0.1 m²"},
      {{2, 3}, segment},  // the stored first cell of the run
      {{2, 4}, segment},  // the segment's icon
      {{2, 5}, segment},  // a plain run cell
      {{2, 6}, " Junction(3); T: 20.0 °C; Pg: 0 Pa" + density + "; (0, 0, 0) m "},
  };
  for (const Case& c : ground) EXPECT_EQ(at(c.cell), c.text) << c.cell.row << "," << c.cell.column;

  // Upper floor: junction 1 goes down through segment 2 to junction 3; zone 1 is at 22 °C.
  upper();
  const Case above[] = {
      {{2, 6},
       " Junction(1); T: 20.0 °C; Pg: 0 Pa" + density +
           "; (0, 0, 0) m ; Downward Duct(2): main; L: 5.00 m, Af: 500.00 cm²"},
      {{4, 4}, " Zone(1): Upper / Upper; Tconst: 22 °C; Vol: 45 m³  Area: 15 m²  Ht: 3.0 m"},
      {{2, 10}, " Path(1): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m"},
  };
  for (const Case& c : above) EXPECT_EQ(at(c.cell), c.text) << c.cell.row << "," << c.cell.column;
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

// Records of the kinds the fixture lacks, placed on empty cells of the lobby (rows 2-4,
// columns 8-12), and the icons that have no record yet.
TEST_F(BsketchFixture, SourcesNotesSystemsControlsAndUndefinedIcons) {
  Project& p = project();
  const Ref<WeekSchedule> week = add(p.weekSchedules, "office-wk");
  const Ref<FilterElement> hepa = add(p.filterElements, "hepa");
  Filter filter;
  filter.element = hepa;
  p.putFilter(filter, 1);

  SourceElement element;
  element.name = "voc";
  const Ref<SourceElement> voc =
      ElementList<SourceElement>::ref(&p.sourceElements.addElement(element));
  SourceSink css = p.newSourceSink();
  css.element = voc;
  css.schedule = week;
  css.mult = 2.5f;
  css.units = 2;  // cm
  css.Xmin = 0.5f, css.Xmax = 1.0f, css.Hmax = 0.02f;
  p.putCss(css, 1);
  place({2, 8}, icon::kSourceSink, 1);

  // A 66-character description and a 70-character note are shown whole.
  const std::string description(66, 'd');
  const std::string note =
      "Window seals were renewed in 2019; check the north wall for leakage.."
      "!";
  ASSERT_EQ(note.size(), 70u);
  Exposure x = p.newExposure();
  x.description = description;
  x.multiplier = 2;
  x.bodyWeight = 70;
  x.peakInhalation = 1.5e-4f;
  x.units = {0, 2};  // kg/s, g
  x.occupancy[0] = add(p.occupancySchedules, "sunday-occ");
  p.putExposure(x, 2);
  place({2, 9}, icon::kExposure2, 2);
  Annotation a;
  a.text = note;
  p.putNote(a, 1);
  place({2, 10}, icon::kAnnotation, 1);

  // A simple system: its zones, its three paths, and a supply point drawn in the lobby.
  Zone supply = p.newZone(), ret = p.newZone();
  supply.name = "ahs(Sup)", supply.Vol = 2.5f;
  ret.name = "ahs(Rec)", ret.Vol = 1.25f;
  p.putZone(supply, 4);
  p.putZone(ret, 5);
  AirflowPath oa, rec, exhaust, point;
  oa.schedule = week, oa.X = 1, oa.Y = 2, oa.relHt = 3;
  rec.filter = p.filters.ref(1);
  point.filter = p.filters.ref(1);
  point.Fahs = 0.05f;
  point.X = 4, point.relHt = 2;
  p.putPath(oa, 6);
  p.putPath(rec, 7);
  p.putPath(exhaust, 8);
  SimpleAhs ahs;
  ahs.name = "ahs";
  ahs.description = "roof unit";
  ahs.supplyZone = p.zones.ref(4);
  ahs.returnZone = p.zones.ref(5);
  ahs.outdoorAirPath = p.paths.ref(6);
  ahs.recirculationPath = p.paths.ref(7);
  ahs.exhaustPath = p.paths.ref(8);
  const Ref<SimpleAhs> system = ElementList<SimpleAhs>::ref(&p.ahs.addElement(ahs));
  point.ahs = system;
  p.putPath(point, 9);
  place({2, 11}, icon::kAhs, 1);
  place({2, 12}, icon::kSupply, 9);
  place({3, 12}, icon::kReturn, 9);

  // A sensor and a plain node on the link layer.
  ControlNode sensor;
  sensor.name = "tsense";
  sensor.description = "lobby air";
  SensorData sensed;
  sensed.X = 1, sensed.Y = 2, sensed.relHt = 1.5f;
  sensed.unit = 4;  // mm
  sensor.data = sensed;
  p.controls.put(sensor, 1);
  ControlNode node;
  node.description = "night setback";
  p.controls.put(node, 2);
  layers().links.at(3, 8) = 181;
  layers().ctrls.at(3, 8) = 1;
  layers().links.at(3, 9) = 186;
  layers().ctrls.at(3, 9) = 2;

  const Case cases[] = {
      {{2, 8},
       " Source/Sink(1): voc; Mult: 2.5; Sched: office-wk; Min (50, 0, 0) cm"
       "; Max (100, 0, 2) cm "},
      {{2, 9},
       " Exposure(2); " + description +
           "; Mult: 2; BW: 70000.000 g; IR: 0.000 kg/s"
           "; Sched[Sunday]: sunday-occ"},
      {{2, 10}, "NOTE(1): " + note},
      {{2, 11},
       " System(1): ahs; roof unit; OA Sched: office-wk; OA Flt: <none>; Rec Flt: hepa"
       "; Vsup: 2.50 m³; Vret: 1.25 m³; OA Inlet (1, 2, 3) m"},
      {{2, 12}, " Supply(9) from ahs: 0.05 kg/s; Flt: hepa; Sched: <none>; (4, 0, 2) m"},
      {{3, 12}, "Return(9) to ahs: 0.05 kg/s; Flt: hepa; Sched: <none>; (4, 0, 2) m"},
      {{3, 8}, " Control(1); tsense; lobby air; (1000, 2000, 1500) mm"},
      {{3, 9}, " Control(2); night setback"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.cell), c.text) << c.cell.row << "," << c.cell.column;

  // Icons placed but not defined.
  const std::pair<std::uint8_t, std::string> icons[] = {
      {icon::kPath, "Undefined flow icon"},
      {icon::kSupply, "Undefined flow icon"},
      {icon::kSourceSink, "Undefined source/sink icon"},
      {icon::kExposure, "Undefined exposure icon"},
      {icon::kAnnotation, " Undefined annotation"},
  };
  for (const auto& [code, text] : icons) {
    place({4, 8}, code, 0);
    EXPECT_EQ(at({4, 8}), text) << int(code);
  }
  place({4, 8}, 0, 0);
  const std::pair<std::uint8_t, std::string> ducts[] = {
      {158, " Undefined duct junction"},
      {161, " Undefined duct junction"},
      {kTerminalIcon, " Undefined duct terminal point"},
      {kTerminalDownIcon, " Undefined duct terminal point"},
      {icon::kDuctHorizontal, " Undefined duct segment"},
      {icon::kSegmentUp, " Undefined duct segment"},
  };
  for (const auto& [code, text] : ducts) {
    layers().ducts.at(4, 8) = code;
    EXPECT_EQ(at({4, 8}), text) << int(code);
  }
  layers().ducts.at(4, 8) = 0;
  layers().links.at(4, 8) = 184;
  EXPECT_EQ(at({4, 8}), "Undefined control sensor icon");
  layers().links.at(4, 8) = 189;
  EXPECT_EQ(at({4, 8}), "Undefined control node icon");
  layers().links.at(4, 8) = 0;
  layers().zones.at(4, 8) = zonemap::kUndefined;
  EXPECT_EQ(at({4, 8}), "Undefined zone icon");
  layers().zones.at(4, 8) = zonemap::kUnreached;
  EXPECT_EQ(at({4, 8}), "Undefined zone");
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

TEST_F(BsketchFixture, ZoneAndPathDetailsFollowTheirSettings) {
  Project& p = project();
  // The lobby at a constant 12.5 Pa with a temperature schedule; the level of zero height has
  // no floor area to show.
  Zone& lobby = *p.zones.at(3);
  lobby.flags &= ~ZoneFlag::VariablePressure;
  lobby.P0 = 12.5f;
  lobby.schedule = add(p.weekSchedules, "lobby-T");
  p.current()->delHt = 0.0f;
  EXPECT_EQ(at({4, 11}),
            " Zone(3): Lobby / Ground; CONSTANT PRESSURE ZONE: 12.5 Pa; Tconst: 20 °C"
            "  Tsched: lobby-T; Vol: 45 m³  Area: n/a  Ht: 0.0 m");

  // A leakage per length: the multiplier is a total length in the project's unit system (IP:
  // feet); a wind profile adds the azimuth.
  AirflowElement leak;
  leak.name = "leak2";
  leak.type = 2;
  ASSERT_EQ(typeKeyword(kFlowElementKeywords, leak.type), "plr_leak2");
  AirflowPath& path = *p.paths.at(4);
  path.element = ElementList<AirflowElement>::ref(&p.airflowElements.addElement(leak));
  path.mult = 3.048f;
  path.windProfile = add(p.windProfiles, "facade");
  path.wazm = 90.25f;
  p.settings.defaults.ud = 1;
  EXPECT_EQ(at({3, 13}),
            " Path(4): leak2; Mult: 10 ft; Azm 90.2; Flt: <none>; Sched: <none>; (0, 0, 1.5) m");
}

TEST_F(BsketchFixture, PiecesAreCutAndCountedAndTheThirteenthIsAnError) {
  StatusPieces pieces(session.reporter);
  pieces.add(std::string(100, 'h'));
  pieces.add("");  // skipped: takes no place
  for (int k = 0; k < 12; ++k) pieces.add(cformat("; %d", k));
  // The headline cut at 96 characters, then eleven details; the rest reported once.
  std::string expected(kStatusPieceLength, 'h');
  for (int k = 0; k < 11; ++k) expected += cformat("; %d", k);
  EXPECT_EQ(pieces.text(), expected);
  EXPECT_EQ(session.reporter.errorCount(), 1);
  const auto messages = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.starts_with(std::string(" ") + kTooManyStatusStrings))
      << messages[0].text;
}

// Results and wind-pressure mode give their own texts of the items they describe; where they
// have none the item's headline stands alone, and the items of every mode keep their text.
TEST_F(BsketchFixture, OtherModesUseTheirOwnTextsOfTheirItems) {
  std::vector<CellPos> asked;
  ModeStatusTexts modes;
  modes.results = [&](CellPos cell) {
    asked.push_back(cell);
    return cell == CellPos{3, 7} ? std::string(" Path(3): crack; 1 Pa") : std::string();
  };
  EXPECT_EQ(at({3, 7}, ViewMode::Results, modes), " Path(3): crack; 1 Pa");
  EXPECT_EQ(at({3, 3}, ViewMode::Results, modes), " Zone(2): Office / Ground");
  EXPECT_EQ(at({2, 4}, ViewMode::Results, modes), " Duct (1): main;");
  EXPECT_EQ(at({4, 5}, ViewMode::Results, modes),
            " Exposure(1); Mult: 0; BW: 0.000 kg; IR: 0.000 kg/s");
  EXPECT_EQ(at({1, 4}, ViewMode::Results, modes), "Wall");
  // Asked only of the path, the zone and the duct.
  EXPECT_EQ(asked, (std::vector<CellPos>{{3, 7}, {3, 3}, {2, 4}}));

  EXPECT_EQ(at({2, 6}, ViewMode::WindPressure), " Junction(3)") << "no wind text given";
  // The wind's part follows the item's headline.
  modes.windPressure = [](CellPos) { return std::string("; wind"); };
  EXPECT_EQ(at({3, 13}, ViewMode::WindPressure, modes), " Path(4): crack; wind");
}

TEST_F(BsketchFixture, TheCursorsItemGoesToItsOwnPartAndTheFloatingWindow) {
  const auto lastStatus = [&] { return ui.eventsOf(UiEvent::Kind::Status).back().text; };
  commands->goToCell({3, 7});
  EXPECT_EQ(lastStatus(), "Col 7, Row 3");
  EXPECT_EQ(ui.itemStatus(), " Path(3): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m");
  EXPECT_EQ(window.text, "") << "Floating Status is off";

  ASSERT_TRUE(commands->commandState(cmd::kFloatingStatus).enabled);
  ASSERT_TRUE(commands->dispatchCommand(cmd::kFloatingStatus));
  EXPECT_TRUE(commands->commandState(cmd::kFloatingStatus).checked);
  EXPECT_EQ(window.text, ui.itemStatus());
  // Two cells right of and below the cursor, in cells of 8 pixels from the view's origin.
  const CellPos origin = commands->view().origin;
  EXPECT_EQ(window.anchor, (ScreenPoint{(7 - origin.column + 2) * 8, (3 - origin.row + 2) * 8}));

  // Moving on: ambient and walls hide it, the zone shows it again.
  commands->goToCell({10, 20});
  EXPECT_EQ(ui.itemStatus(), " Zone: Ambt");
  EXPECT_EQ(window.text, "");
  commands->goToCell({4, 4});
  EXPECT_EQ(window.text.substr(0, 25), " Zone(2): Office / Ground");
  ASSERT_TRUE(commands->dispatchCommand(cmd::kFloatingStatus));
  EXPECT_EQ(window.text, "") << "switched off";
  EXPECT_EQ(session.config.floatingStatus, 0);
}

TEST_F(BsketchFixture, FloatingWindowShowsDefinedItemsAndZonesOnly) {
  layers().links.at(3, 8) = 186;
  layers().ctrls.at(3, 8) = 1;
  place({4, 8}, icon::kPath, 0);
  const SketchPad& pad = life.pad();
  struct Shown {
    CellPos cell;
    bool links;
    bool shown;
  };
  const Shown cases[] = {
      {{3, 7}, false, true},     // path 3
      {{4, 5}, false, true},     // occupant 1
      {{2, 5}, false, true},     // a run cell of segment 1
      {{2, 6}, false, true},     // junction 3
      {{3, 3}, false, true},     // zone 2
      {{3, 8}, true, true},      // control node 1 while links are shown
      {{4, 8}, false, false},    // an undefined path icon in the lobby
      {{10, 20}, false, false},  // ambient
      {{1, 4}, false, false},    // a wall
  };
  for (const Shown& c : cases)
    EXPECT_EQ(floatingStatusShown(pad, c.cell, c.links), c.shown)
        << c.cell.row << "," << c.cell.column;
  // The control node's text stands in its zone's place even while links are hidden: the window
  // then stays hidden.
  EXPECT_FALSE(floatingStatusShown(pad, {3, 8}, false));
}

TEST(FloatingStatusTest, LinesSizeAndPlaceOnTheNearestScreen) {
  EXPECT_EQ(floatingStatusLines(" Path(3): crack; Mult: 1; (0, 0, 1.5) m"),
            (std::vector<std::string>{" Path(3): crack", " Mult: 1", " (0, 0, 1.5) m"}));
  EXPECT_EQ(floatingStatusLines("Wall"), std::vector<std::string>{"Wall"});
  EXPECT_EQ(floatingStatusSize({40, 120, 75}, 14), (ScreenSize{125, 45}));
  EXPECT_EQ(floatingStatusAnchor({10, 20}, {4, 5}, 16), (ScreenPoint{17 * 16, 8 * 16}));

  const ScreenRect left{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024};
  struct Placed {
    ScreenPoint anchor;
    ScreenRect screen;
    ScreenPoint placed;
  };
  const ScreenSize size{200, 100};
  const Placed cases[] = {
      {{100, 100}, left, {100, 100}},      // inside: where asked
      {{1800, 100}, left, {1720, 100}},    // moved left to the right edge
      {{100, 1050}, left, {100, 980}},     // moved up to the bottom edge
      {{1900, 1070}, left, {1720, 980}},   // both
      {{3150, 1000}, right, {3000, 924}},  // on the second monitor, against its own edges
      {{1930, 10}, right, {1930, 10}},
  };
  for (const Placed& c : cases)
    EXPECT_EQ(placeFloatingStatus(c.anchor, size, c.screen), c.placed)
        << c.anchor.x << "," << c.anchor.y;
  // A window larger than the monitor keeps its upper-left corner on it.
  EXPECT_EQ(placeFloatingStatus({50, 50}, {400, 300}, {0, 0, 320, 240}), (ScreenPoint{0, 0}));
}

}  // namespace
}  // namespace mz
