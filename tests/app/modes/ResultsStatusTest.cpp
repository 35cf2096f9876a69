// The status texts and the Results Display Window of results mode on the small office given a
// duct system: a terminal and a junction on the ground floor joined by a segment, a junction on
// the upper floor with a duct down to the ground-floor junction, a one-dimensional office and an
// occupant. The expected texts are worked out by hand from the records written.

#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/Commands.h"
#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/modes/DuctColouringSheet.h"
#include "app/session/Session.h"
#include "sketchpad/SketchSymbols.h"
#include "support/FaultyDisk.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kJunctionUp = 159, kJunctionDown = 160;

struct ResultsStatusFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  Session session{ui};
  test::FaultyDisk disk;
  ProjectLife life{session, disk};
  WindowPort window;
  std::unique_ptr<MainCommands> commands;
  fs::path prj;

  void SetUp() override {
    session.startDirectory = dir.path();
    commands = std::make_unique<MainCommands>(session, life, window);
    commands->setViewport(66 * 8, 58 * 8);
    prj = dir / "office.prj";
    test::writeFile(prj, test::readFile(fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prj" /
                                        "office-airflow.prj"));
    ASSERT_TRUE(commands->openProjectFile(prj.string()));
    addDucts();
    ASSERT_TRUE(life.saveProject(false)) << [&] {
      std::string all;
      for (const UiEvent& e : ui.events()) all += e.text + "\n";
      return all;
    }();
  }

  // Ground floor, row 2 of the office: terminal 2, the duct run of segment 1 (its icon in column
  // 4, flow to the right), junction 3 going up. Upper floor: junction 1 at the same cell going
  // down through segment 2. The office (zone 2) is one-dimensional; occupant 1 stands in it.
  void addDucts() {
    Project& p = life.project();
    DuctElement main;
    main.name = "main";
    main.type = 28;
    main.typeData = defaultDuctData(main.type);
    main.typeData.shape.A = 0.05f;  // m2
    const Ref<DuctElement> element =
        ElementList<DuctElement>::ref(&p.ductElements.addElement(main));
    Level& ground = p.levels[0];
    Level& upper = p.levels[1];
    auto junction = [&](int n, std::uint8_t code, Level& level) {
      Junction j = p.newJunction(code);
      j.level = Levels::ref(&level);
      if (code >= kTerminalIcon) {
        j.t = JunctionKind::Terminal;
        j.zone = p.zones.ref(2);
        setTerminalDirection(j.terminal, 5);  // its duct leaves to the right
        j.terminal.freeFaceArea = 0.1f;
      }
      p.putJunction(j, n);
    };
    junction(1, kJunctionDown, upper);
    junction(2, kTerminalIcon, ground);
    junction(3, kJunctionUp, ground);
    auto duct = [&](int n, int from, int to, std::uint8_t direction) {
      DuctSegment d = p.newDuct(direction);
      d.from = p.junctions.ref(from);
      d.to = p.junctions.ref(to);
      d.element = element;
      p.putDuct(d, n);
    };
    duct(1, 2, 3, 2);
    duct(2, 1, 3, 6);
    p.junctions.at(1)->duct = p.ducts.ref(2);
    Zone& office = *p.zones.at(2);
    office.axis = 1;
    office.oneD = {.x1 = 0, .y1 = 0, .h1 = 0, .x2 = 5, .y2 = 0, .h2 = 1.5f};
    p.putExposure(p.newExposure(), 1);
    auto item = [](int row, int column, std::uint8_t code, int n) {
      return LevelItem{std::int16_t(row), std::int16_t(column), code, n};
    };
    ground.items.push_back(item(2, 2, kTerminalIcon, 2));
    ground.items.push_back(item(2, 3, icon::kDuctRightOfJunction, 1));
    ground.items.push_back(item(2, 4, icon::kSegmentRight, 1));
    ground.items.push_back(item(2, 6, kJunctionUp, 3));
    ground.items.push_back(item(4, 5, icon::kExposure, 1));
    upper.items.push_back(item(2, 6, kJunctionDown, 1));
    ASSERT_TRUE(showLevel(life.pad(), p.levels, ground));
  }

  // One hour steps of day 1; the same records at every time. Path records: the five flow
  // paths, the two segments, terminal 2's path, then the leaks of junctions 1, 2 and 3. Node
  // records: the three zones, then junctions 1, 2 and 3.
  void writeResults() {
    SimHeader h;
    h.nzones = 3;
    h.npaths = 5;
    h.njunctions = 3;
    h.nducts = 2;
    h.NZ = h.NC = 7;
    h.NP = 11;
    const test::SimFixtureTables tables{
        .nodeKinds = {0, 0, 0, 1, 2, 1, 0},
        .nodeNumbers = {1, 2, 3, 1, 2, 3, 0},
        .pathKinds = {0, 0, 0, 0, 0, 1, 1, 2, 3, 3, 3},
        .pathNumbers = {1, 2, 3, 4, 5, 1, 2, 2, 1, 2, 3},
    };
    test::writeFile(dir / "office.sim", test::simFixtureFile(h, tables, [](int, std::int32_t) {
                      test::SimFixtureStep s;
                      s.Ws = 3.5f;
                      s.Wd = 270.0f;
                      s.paths = {{1.5f, 0.01f, 0.0f},
                                 {0, 0, 0},
                                 {-4.0f, -0.02f, 0.0f},
                                 {0, 0, 0},
                                 {0, 0, 0},
                                 {-2.0f, -0.012f, 0.0f},
                                 {3.0f, 0.024f, 0.0f},
                                 {0.0f, 0.006f, 0.0f},
                                 {0.0f, 0.0005f, 0.0f},
                                 {0.0f, 1e-7f, 0.0f},
                                 {0.0f, -0.0002f, 0.0f}};
                      s.nodes = {{293.15f, -1.0f, 1.2f}, {293.15f, -1.0f, 1.2f},
                                 {293.15f, -1.0f, 1.2f}, {295.15f, 2.0f, 1.2f},
                                 {293.15f, 0.5f, 1.2f},  {294.15f, 1.0f, 1.25f}};
                      return s;
                    }));
  }

  // The first part of the status bar (the step's date and time), then the item part.
  std::string lastStatus() {
    const auto s = ui.eventsOf(UiEvent::Kind::Status);
    return (s.empty() ? std::string() : s.back().text) + ui.itemStatus();
  }
  // The status text after the date and time of the shown step.
  std::string statusAt(CellPos cell) {
    commands->goToCell(cell);
    const std::string s = lastStatus();
    return s.starts_with("Jan01/00:00:00 ") ? s.substr(15) : "(no step) " + s;
  }
};

TEST_F(ResultsStatusFixture, DuctsJunctionsAndOneDimensionalZonesShowTheirResults) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_EQ(commands->view().mode, ViewMode::Results);
  // Segment 1 runs to the right; its record flows back (arrow "<"). Its speed is its flow over
  // the density at its first junction (terminal 2, 1.2 kg/m3) and the element's area 0.05 m2:
  // 0.012 / 0.06 = 0.2 m/s. Segment 2 runs down from junction 1: 0.024 / 0.06 = 0.4 m/s.
  const std::string kAmbient = " Zone: Ambt; T: 20.00 \u00b0C; Pambt: ";
  const std::string segment1 =
      " Duct (1): main; <     2 Pa; < 0.012 kg/s; Vel: .2 m/s; Flt: <none>; Sched: <none>";
  struct Case {
    int level;
    CellPos cell;
    std::string text;
  };
  const Case cases[] = {
      {0, {2, 3}, segment1},  // the stored run cell beside the terminal
      {0, {2, 4}, segment1},  // the segment's icon
      {0, {2, 5}, segment1},  // a run cell implied by the drawing
      // A junction going up: its node, the leak flowing in, no downward duct.
      {0,
       {2, 6},
       " Junction(3); T: 21.0 \u00b0C; Pg: 1 Pa; Density: 1.25 kg/m\u00b3; Leak in  0.0002 kg/s"},
      // The junction above it: its leak out, then the segment down with its speed.
      {1,
       {2, 6},
       " Junction(1); T: 22.0 \u00b0C; Pg: 2 Pa; Density: 1.2 kg/m\u00b3; Leak out  0.0005 kg/s"
       "; Downward Duct(2): main; v     3 Pa; v 0.024 kg/s; Vel: .4 m/s"},
      // The terminal, direction 5 (its duct leaves to the right), with a positive flow; face
      // velocity 0.006 / (1.2 x 0.1) = 0.05 m/s.
      {0,
       {2, 2},
       " Terminal point(2); Flow: < 0.006 kg/s; Vel: 0.05 m/s; T: 20.0 \u00b0C; Pg: 0.5 Pa"
       "; Density: 1.2 kg/m\u00b3"},
      // The one-dimensional office ends with its axis; the lobby has none.
      {0,
       {4, 3},
       " Zone(2): Office / Ground; T: 20 \u00b0C; Pg: -1 Pa; Density: 1.2 kg/m\u00b3"
       "; 1D axis (0, 0, 0):(5, 0, 1.5) m "},
      {0, {4, 10}, " Zone(3): Lobby / Ground; T: 20 \u00b0C; Pg: -1 Pa; Density: 1.2 kg/m\u00b3"},
      // Flow paths name their element: path 3 runs right and flows back.
      {0, {3, 7}, " Path(3): crack; <     4 Pa; <  0.02 kg/s"},
      // Outdoors: the density of air at 101325 Pa and 20 C is 1.2041 kg/m3, so 3 m up the
      // ambient pressure is 1.2041 x 9.8055 x 3 = 35.420 Pa lower than at the ground.
      {0, {10, 20}, kAmbient + "0.000 Pa; ws: 3.5 m/s @ 270 deg; Density: 1.2041 kg/m\u00b3"},
      {1, {10, 20}, kAmbient + "-35.420 Pa; ws: 3.5 m/s @ 270 deg; Density: 1.2041 kg/m\u00b3"},
  };
  Project& p = life.project();
  for (const Case& c : cases) {
    ASSERT_TRUE(life.goToLevel(p.levels[std::size_t(c.level)]));
    EXPECT_EQ(statusAt(c.cell), c.text)
        << "level " << c.level << " row " << c.cell.row << " col " << c.cell.column;
  }
  // With wind pressures from a WPC file the weather's wind is left out.
  p.settings.wpc.wp = 1;
  EXPECT_EQ(statusAt({10, 20}), kAmbient + "-35.420 Pa; Density: 1.2041 kg/m\u00b3");
}

TEST_F(ResultsStatusFixture, TheResultsDisplayWindowShowsOccupantsTerminalsAndDuctFlows) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsDisplay));
  ASSERT_TRUE(commands->view().resultsDisplay);
  const ResultsDisplaySheet& sheet = commands->resultsDisplay();
  const ResultsDisplayContent& shown = sheet.content();
  auto field = [&](const char* id) -> const Field& { return *sheet.field(id); };

  // Occupant 1 while the run left no exposure results: how to have them.
  commands->goToCell({4, 5});
  EXPECT_EQ(shown.type, "Occupant");
  EXPECT_EQ(shown.number, "1");
  EXPECT_EQ(shown.level, "Ground");
  EXPECT_EQ(shown.name, "n/a");
  EXPECT_EQ(shown.contaminants, kNoExposures);
  EXPECT_EQ(field("contaminants").label, "Contaminant Results");
  EXPECT_FALSE(field("dose").visible);
  EXPECT_FALSE(field("columns").visible);
  EXPECT_FALSE(field("airflow").visible);

  // Exposure results of one occupant and no contaminants: where to find them.
  std::string ebw(8, '\0');
  ebw[0] = 1;
  test::writeFile(dir / "office.ebw", ebw);
  commands->goToCell({4, 5});
  EXPECT_EQ(shown.contaminants, kSeeExposureFile);
  EXPECT_EQ(field("contaminants").label, "Exposure Results");
  EXPECT_EQ(field("dose").label, "Dose Results");
  EXPECT_TRUE(field("dose").visible);
  EXPECT_EQ(field("columns").text, "Average           Maximum");
  EXPECT_TRUE(field("columns").visible);
  EXPECT_FALSE(field("airflow").visible);

  // A terminal and a junction: their kind and number, no airflow box.
  struct Case {
    CellPos cell;
    const char* type;
    const char* number;
  };
  for (const Case c : {Case{{2, 2}, "Terminal", "2"}, Case{{2, 6}, "Junction", "3"}}) {
    commands->goToCell(c.cell);
    EXPECT_EQ(shown.type, c.type);
    EXPECT_EQ(shown.number, c.number);
    EXPECT_EQ(shown.name, "");
    EXPECT_FALSE(field("airflow").visible);
    EXPECT_EQ(field("contaminants").label, "Contaminant Results");
  }

  // The office: path 3 to the lobby flows back into it (0.02 kg/s), and segment 1, whose first
  // junction is the office's terminal, flows back towards the terminal (0.012 kg/s from the
  // ducts); nothing leaves.
  commands->goToCell({4, 3});
  EXPECT_EQ(shown.type, "Zone");
  EXPECT_EQ(shown.airflow,
            "              0.02                    0       Lobby\r\n"
            "             0.012                    0       Ducts\r\n"
            "             0.032                    0       Sum\r\n");
  EXPECT_TRUE(field("airflow").visible);
  EXPECT_TRUE(field("heading").visible);
  // Each line's numbers end under the last letters of their headings, its name starts under
  // its own: in the window's fixed-pitch font the columns read down.
  const std::string heading = field("heading").text;
  const std::size_t inEnd = heading.find("From adjacent zone") + 17;
  const std::size_t outEnd = heading.find("To adjacent zone") + 15;
  const std::size_t nameAt = heading.find("Adjacent Zone");
  EXPECT_TRUE(field("heading").columns && field("airflow").columns);
  for (std::size_t at = 0; at < shown.airflow.size();) {
    const std::size_t end = shown.airflow.find("\r\n", at);
    const std::string line = shown.airflow.substr(at, end - at);
    SCOPED_TRACE(line);
    EXPECT_NE(line[inEnd], ' ');
    EXPECT_EQ(line[inEnd + 1], ' ');
    EXPECT_NE(line[outEnd], ' ');
    EXPECT_EQ(line[outEnd + 1], ' ');
    EXPECT_EQ(line[nameAt - 1], ' ');
    EXPECT_NE(line[nameAt], ' ');
    at = end + 2;
  }

  // A window with Close alone; Close closes it and the command's check mark follows.
  EXPECT_FALSE(sheet.hasOkAndCancel());
  EXPECT_EQ(sheet.helpButtonLabel(), "Close");
  EXPECT_TRUE(commands->resultsDisplay().pressHelpButton());
  EXPECT_EQ(sheet.state(), SheetState::Cancelled);
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

// Duct Coloring over the two segments: segment 1 carries 0.012 kg/s at 2 Pa, segment 2 0.024 kg/s
// at 3 Pa, at every step, so the run's largest are those of segment 2.
TEST_F(ResultsStatusFixture, DuctColoringPaintsEachSegmentByItsResultWithALegend) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_EQ(commands->view().mode, ViewMode::Results);
  std::ostringstream out;
  auto play = [&](std::string_view script) {
    ScriptRunner runner(*commands, nullptr, script, out);
    const bool done = runner.run();
    EXPECT_TRUE(done) << runner.failure();
    return done;
  };
  auto texts = [](const DuctLegend& legend) {
    std::vector<std::string> all;
    for (const LegendEntry& e : legend.entries) all.push_back(e.text);
    return all;
  };
  EXPECT_FALSE(commands->ductLegend());
  EXPECT_FALSE(commands->scene().colourDucts);

  // By flow, over the run's range 0 to 0.024 kg/s in five bands: 0.012 is in the middle one.
  ASSERT_TRUE(play("command 293\nchoose quantity \"Mass flow rate\"\ndump\nok"));
  EXPECT_NE(out.str().find("high real \"To:\" text=\"0.024\" unit=\"kg/s\" disabled"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("band2 swatch \"0.0096 to 0.0144\" text=\"\" rgb=0,255,0"),
            std::string::npos);
  RenderScene scene = commands->scene();
  EXPECT_TRUE(scene.colourDucts);
  EXPECT_EQ(scene.ductColours, (std::vector<std::int16_t>{-1, 18, 2}));
  EXPECT_TRUE(scene.junctionColours.empty());
  std::optional<DuctLegend> legend = commands->ductLegend();
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->title, "Duct flow (kg/s)");
  EXPECT_EQ(texts(*legend),
            (std::vector<std::string>{"< 0.0048", "0.0048 to 0.0096", "0.0096 to 0.0144",
                                      "0.0144 to 0.0192", ">= 0.0192"}));

  // By pressure drop over a range of one's own, 1 to 5 Pa in two bands: 2 Pa below 3, 3 Pa not.
  ASSERT_TRUE(
      play("command 293\nchoose quantity \"Pressure drop\"\ncheck automatic off\n"
           "set low 1\nset high 5\nset bands 2\nok"));
  EXPECT_EQ(commands->scene().ductColours, (std::vector<std::int16_t>{-1, 26, 2}));
  legend = commands->ductLegend();
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->title, "Duct pressure drop (Pa)");
  EXPECT_EQ(texts(*legend), (std::vector<std::string>{"< 3", ">= 3"}));

  // A range upside down, or too many bands, is refused and the choice stays.
  const std::size_t before = ui.eventsOf(UiEvent::Kind::Message).size();
  ASSERT_TRUE(play("command 293\nset bands 7\nset high 0.5\nok\ncancel"));
  const auto notes = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(notes.size(), before + 2);
  EXPECT_NE(notes.back().text.find(kDuctRangeOrder), std::string::npos);
  EXPECT_EQ(commands->ductColouring().high, 5.0f);
  EXPECT_EQ(commands->ductColouring().bands, 2);

  // Normal mode draws the ducts as they are; results mode colours them again.
  ASSERT_TRUE(commands->dispatchCommand(cmd::kNormalMode));
  EXPECT_FALSE(commands->ductLegend());
  EXPECT_FALSE(commands->scene().colourDucts);
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_TRUE(commands->ductLegend());

  // Their own colours again: no legend.
  ASSERT_TRUE(play("command 293\nchoose quantity 0\nok"));
  EXPECT_FALSE(commands->ductLegend());
}

// A note may be placed and edited over the results: it changes nothing they show.
TEST_F(ResultsStatusFixture, NotesArePlacedAndEditedInResultsMode) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_EQ(commands->view().mode, ViewMode::Results);
  std::ostringstream out;
  ScriptRunner place(*commands, nullptr,
                     "cursor 10 20\ncommand 4049\nset text \"Peak at noon\"\nok\n"
                     "key Enter\nset text \"Peak at one\"\nok",
                     out);
  ASSERT_TRUE(place.run()) << place.failure();
  EXPECT_EQ(commands->view().mode, ViewMode::Results);
  EXPECT_EQ(life.pad().current().sketch.at(10, 20), icon::kAnnotation);
  const Annotation* note = life.project().annotations.at(life.pad().current().paths.at(10, 20));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text, "Peak at one");
}

// The bands split the range evenly, each holding its lower end; values outside take the end
// bands, and a range of no width (a run without flow) keeps everything in the first.
TEST(DuctBands, ValuesFallInEvenBandsAndNeighboursDiffer) {
  const struct {
    float value;
    DuctRange range;
    int bands;
    int band;
  } cases[] = {
      {0.0f, {0, 10}, 5, 0},  {1.99f, {0, 10}, 5, 0}, {2.0f, {0, 10}, 5, 1}, {9.99f, {0, 10}, 5, 4},
      {10.0f, {0, 10}, 5, 4}, {50.0f, {0, 10}, 5, 4}, {1.0f, {2, 4}, 2, 0},  {3.0f, {2, 4}, 2, 1},
      {0.0f, {0, 0}, 4, 0},   {1.0f, {0, 0}, 4, 3},   {5.0f, {0, 10}, 9, 3}, {5.0f, {0, 10}, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bandOf(c.value, c.range, c.bands), c.band)
        << c.value << " in " << c.range.low << ".." << c.range.high << " / " << c.bands;
  for (int bands = kMinDuctBands; bands <= kMaxDuctBands; ++bands)
    for (int i = 1; i < bands; ++i) EXPECT_NE(bandColour(i, bands), bandColour(i - 1, bands));
}

}  // namespace
}  // namespace mz
