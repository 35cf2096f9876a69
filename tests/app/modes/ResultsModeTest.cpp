// Results mode in the dispatcher on the small office with a results file of two days made by the
// test writer: a project with matching results opens showing them, stepping moves the shown
// step and its status text, the bars follow the loaded records, Go To Date/Time, leaving, and
// projects without usable results.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <cmath>

#include "app/commands/Commands.h"
#include "app/commands/WndProc.h"
#include "app/modes/ExportSheet.h"
#include "app/modes/GoToDateTime.h"
#include "app/session/CnfgOptions.h"
#include "app/session/Session.h"
#include "chart/Chart.h"
#include "foundation/Formats.h"
#include "sketchpad/SketchSymbols.h"
#include "support/FaultyDisk.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "timeinputs/Atmosphere.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Path n's flow at a time: it grows through the day and runs backwards on odd paths.
float flowOf(int n, std::int32_t time) {
  const float f = 0.01f * float(n) * (1.0f + float(time) / 86400.0f);
  return n % 2 ? -f : f;
}

struct DoneHost : SheetHost {
  std::function<void(Sheet&)> play;
  bool run(Sheet& sheet) override {
    sheet.showAll();
    if (!play) {
      sheet.cancel();
      return false;
    }
    play(sheet);
    return sheet.ok();
  }
};

struct ResultsModeFixture : ::testing::Test {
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
    // The results written below change in time, as those of a transient run do.
    std::string text = test::readFile(fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prj" /
                                      "office-airflow.prj");
    const std::string steady =
        "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n     0";
    const std::size_t at = text.find(steady);
    ASSERT_NE(at, std::string::npos);
    text[at + steady.size() - 1] = '1';
    test::writeFile(prj, text);
  }
  // Results for the office over days 1 and 2 at hourly output.
  void writeResults(int zones = 3, int paths = 5, int pathflag = 1) {
    SimHeader h;
    h.pathflag = pathflag;
    h.nzones = zones;
    h.npaths = paths;
    h.nctm = 0;
    h.NZ = h.NC = zones + 1;
    h.NP = paths;
    h.day0 = 1;
    h.day1 = 2;
    test::writeFile(
        dir / "office.sim",
        test::simFixtureFile(h, test::simFixtureTables(zones, 0, paths), [&](int, std::int32_t t) {
          test::SimFixtureStep s;
          for (int n = 1; n <= paths; ++n)
            s.paths.push_back({10.0f * flowOf(n, t), flowOf(n, t), 0.0f});
          for (int z = 1; z <= zones; ++z) s.nodes.push_back({293.15f, -1.0f, 1.2f});
          return s;
        }));
  }
  bool enabled(int id) { return commands->commandState(id).enabled; }
  // The first part of the status bar (the step's date and time), then the item part.
  std::string lastStatus() {
    const auto s = ui.eventsOf(UiEvent::Kind::Status);
    return (s.empty() ? std::string() : s.back().text) + ui.itemStatus();
  }
  bool inResults() { return commands->view().mode == ViewMode::Results; }
};

TEST_F(ResultsModeFixture, AProjectWithItsResultsOpensShowingThemAndSteps) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  EXPECT_TRUE(commands->commandState(cmd::kResultsMode).checked);
  EXPECT_FALSE(commands->view().editGroup);
  EXPECT_FALSE(commands->view().drawGroup);
  EXPECT_TRUE(commands->view().fileGroup);
  EXPECT_TRUE(lastStatus().starts_with("Jan01/00:00:00 ")) << lastStatus();
  // Reading the first day's times was shown in the status bar before the step.
  auto readings = [&] {
    std::size_t n = 0;
    for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Status)) n += e.text == kReadingResults;
    return n;
  };
  EXPECT_GE(readings(), 1u);

  // The bars of level 1: one entry per path icon, each with its record's values.
  auto bars = commands->scene().results;
  ASSERT_TRUE(bars);
  ASSERT_FALSE(bars->entries.empty());
  const Level& level = *life.project().current();
  for (const PathResult& e : bars->entries) {
    const auto item = std::find_if(level.items.begin(), level.items.end(), [&](const LevelItem& i) {
      return i.row == e.row && i.column == e.column;
    });
    ASSERT_NE(item, level.items.end());
    EXPECT_FLOAT_EQ(e.flow0, flowOf(item->number, 0)) << "path " << item->number;
    EXPECT_EQ(e.dir, life.project().paths.at(item->number)->dir);
  }
  // The scales are the run's largest magnitudes: path 5 at the end of a day.
  EXPECT_FLOAT_EQ(bars->flowScale, 0.1f);
  EXPECT_FLOAT_EQ(bars->dPScale, 1.0f);

  ASSERT_TRUE(commands->dispatchCommand(cmd::kNextStep));
  EXPECT_TRUE(lastStatus().starts_with("Jan01/01:00:00 ")) << lastStatus();
  ASSERT_TRUE(commands->dispatchCommand(cmd::kLastStep));
  EXPECT_TRUE(lastStatus().starts_with("Jan01/24:00:00 ")) << lastStatus();
  const std::size_t readBefore = readings();
  ASSERT_TRUE(commands->dispatchCommand(cmd::kNextStep));
  EXPECT_TRUE(lastStatus().starts_with("Jan02/01:00:00 ")) << lastStatus();
  EXPECT_EQ(readings(), readBefore + 1) << "a new day's times are read";
  // The bars follow the step loaded.
  bars = commands->scene().results;
  for (const PathResult& e : bars->entries)
    for (const LevelItem& i : level.items)
      if (i.row == e.row && i.column == e.column) {
        EXPECT_FLOAT_EQ(e.flow0, flowOf(i.number, 3600));
      }
  ASSERT_TRUE(commands->dispatchCommand(cmd::kJumpBack));  // timeJump 10 back over midnight
  EXPECT_TRUE(lastStatus().starts_with("Jan01/15:00:00 ")) << lastStatus();
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::Message).empty());

  // The status text of a path under the cursor carries its flow with the arrow.
  const LevelItem* path = nullptr;
  for (const LevelItem& i : level.items)
    if (isPathIcon(i.code)) path = &i;
  ASSERT_TRUE(path);
  commands->goToCell({path->row, path->column});
  const std::string status = lastStatus();
  EXPECT_NE(status.find(cformat(" Path(%d):", path->number)), std::string::npos) << status;
  EXPECT_NE(status.find("kg/s"), std::string::npos) << status;

  // Results Mode again: normal mode, the drawing tools back.
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_FALSE(inResults());
  EXPECT_TRUE(commands->view().drawGroup);
  EXPECT_FALSE(commands->scene().results);
  EXPECT_FALSE(enabled(cmd::kNextStep));
  EXPECT_TRUE(lastStatus().starts_with("Col ")) << lastStatus();
  EXPECT_TRUE(enabled(cmd::kResultsMode));
}

// Options is there in results mode for its results page; the drawing the results belong to
// keeps its size and shift, and the sheet says why.
TEST_F(ResultsModeFixture, OptionsOpensInResultsModeWithTheDrawingKept) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  EXPECT_TRUE(enabled(cmd::kOptions));
  const int columns = life.pad().columns();
  struct Host : SheetHost {
    bool run(Sheet& sheet) override {
      EXPECT_TRUE(sheet.goToPage(1));
      for (std::string_view id :
           {options::kColumns, options::kRows, options::kColumnShift, options::kRowShift}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(sheet.field(id)->enabled);
        EXPECT_NE(sheet.field(id)->tooltip.find("results shown"), std::string::npos);
      }
      EXPECT_FALSE(sheet.edit(options::kColumns, "100"));
      EXPECT_TRUE(sheet.goToPage(4));
      EXPECT_TRUE(sheet.edit(options::kTimeJump, "5"));
      return sheet.ok();
    }
  } host;
  commands->setSheetHost(&host);
  commands->dispatchCommand(cmd::kOptions);
  EXPECT_EQ(session.config.timeJump, 5);
  EXPECT_EQ(life.pad().columns(), columns);
  EXPECT_TRUE(inResults());
}

TEST_F(ResultsModeFixture, OpeningAProjectChecksTheResultsBesideIt) {
  // The life cycle alone, as the command-line tool has it: no window takes part.
  ScriptedUi plainUi;
  Session plain{plainUi};
  plain.startDirectory = dir.path();
  ProjectLife own{plain};
  writeResults();
  const std::string good = test::readFile(dir / "office.sim");
  writeResults(4, 5);  // written before a zone was deleted
  const std::string stale = test::readFile(dir / "office.sim");
  struct Case {
    const char* what;
    std::optional<std::string> sim;  // nothing: no results file
    bool available;
    const char* message;  // the check's notice; nullptr: none
  };
  const Case cases[] = {
      {"none", std::nullopt, false, nullptr},
      {"good", good, true, nullptr},
      {"stale", stale, false, "number of building components do not match"},
      // Another program's file: its first word is no version of ours.
      {"foreign", test::readFile(prj), false, "sim file from previous version"},
      {"cut short", good.substr(0, 40), false, nullptr},
      {"empty", std::string(), false, nullptr},
  };
  for (const Case& c : cases) {
    fs::remove(dir / "office.sim");
    if (c.sim) test::writeFile(dir / "office.sim", *c.sim);
    const std::size_t before = plainUi.eventsOf(UiEvent::Kind::Message).size();
    ASSERT_TRUE(own.openProjectFile(prj.string())) << c.what;
    EXPECT_EQ(own.resultsAvailable(), c.available) << c.what;
    const auto messages = plainUi.eventsOf(UiEvent::Kind::Message);
    ASSERT_EQ(messages.size() - before, c.message ? 1u : 0u) << c.what;
    if (c.message) {
      EXPECT_NE(messages.back().text.find(c.message), std::string::npos) << c.what;
    }
    // A new project has no results, whatever lay beside the last one.
    ASSERT_TRUE(own.newProject());
    EXPECT_FALSE(own.resultsAvailable()) << c.what;
  }
}

TEST_F(ResultsModeFixture, GoToDateTimeShowsTheOutputTimeAtOrBefore) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  DoneHost host;
  commands->setSheetHost(&host);
  host.play = [](Sheet& sheet) {
    EXPECT_EQ(sheet.caption(), "Go To Date/Time");
    EXPECT_EQ(sheet.field("from")->text, "Jan01 00:00:00");
    EXPECT_EQ(sheet.field("to")->text, "Jan02 24:00:00");
    EXPECT_TRUE(sheet.choose("day", 1));  // the 2nd
    EXPECT_TRUE(sheet.edit("hour", "12"));
    EXPECT_TRUE(sheet.edit("minute", "30"));
  };
  ASSERT_TRUE(commands->dispatchCommand(cmd::kGoToDateTime));
  EXPECT_TRUE(lastStatus().starts_with("Jan02/12:00:00 ")) << lastStatus();
  // Cancel changes nothing but shows the step again.
  host.play = nullptr;
  ASSERT_TRUE(commands->dispatchCommand(cmd::kGoToDateTime));
  EXPECT_TRUE(lastStatus().starts_with("Jan02/12:00:00 ")) << lastStatus();
}

// A steady run writes one moment at every output time: there is nothing to step through.
TEST_F(ResultsModeFixture, OnlyResultsThatChangeInTimeAreSteppedThrough) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  RunControl& rc = life.project().settings.runControl;
  const struct {
    std::int16_t sim_af, sim_mf;
    bool stepped;
  } methods[] = {{0, 0, false}, {0, 1, false}, {1, 0, true},
                 {1, 2, true},  {0, 2, true},  {0, 3, true}};
  const int stepping[] = {cmd::kNextStep,  cmd::kPreviousStep, cmd::kFirstStep,   cmd::kLastStep,
                          cmd::kJumpAhead, cmd::kJumpBack,     cmd::kGoToDateTime};
  for (const auto& m : methods) {
    rc.sim_af = m.sim_af;
    rc.sim_mf = m.sim_mf;
    const auto menus = commands->updateMenus();
    for (int id : stepping)
      EXPECT_EQ(menus.at(id).enabled, m.stepped)
          << id << " sim_af " << m.sim_af << " sim_mf " << m.sim_mf;
  }
  // The key of a disabled step only beeps; the first output time stays shown.
  rc.sim_af = 0;
  rc.sim_mf = 0;
  const std::size_t beeps = ui.eventsOf(UiEvent::Kind::Beep).size();
  ASSERT_TRUE(commands->dispatchCommand(cmd::kLastStep));
  EXPECT_EQ(ui.eventsOf(UiEvent::Kind::Beep).size(), beeps + 1);
  EXPECT_TRUE(lastStatus().starts_with("Jan01/00:00:00 ")) << lastStatus();
}

TEST_F(ResultsModeFixture, ADateChangeHoldsTheTimeToThatDatesPartOfThePeriod) {
  SimHeader h;
  h.day0 = 10;
  h.time0 = 43200;
  h.day1 = 12;
  h.time1 = 21600;
  GoToDateTimeSheet sheet(session.reporter, h);
  sheet.showAll();
  EXPECT_EQ(sheet.time(), 43200);
  EXPECT_TRUE(sheet.choose("day", 11));  // Jan12, which ends at 06:00
  EXPECT_EQ(sheet.day(), 12);
  EXPECT_EQ(sheet.time(), 21600);
  EXPECT_EQ(sheet.field("hour")->text, "06");
  EXPECT_FALSE(sheet.choose("day", 12)) << "Jan13 lies outside the period";
}

TEST_F(ResultsModeFixture, WithoutUsableResultsTheProjectStaysInNormalMode) {
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  EXPECT_FALSE(inResults());
  EXPECT_FALSE(enabled(cmd::kResultsMode));
  EXPECT_TRUE(ui.eventsOf(UiEvent::Kind::Message).empty()) << "no results file: no message";

  writeResults(4, 5);  // written before a zone was deleted
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  EXPECT_FALSE(inResults());
  EXPECT_FALSE(enabled(cmd::kResultsMode));
  const auto messages = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("number of building components do not match"), std::string::npos);

  // Results that were available but went away before the mode was entered.
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(commands->dispatchCommand(cmd::kNormalMode));
  EXPECT_FALSE(inResults());
  fs::remove(dir / "office.sim");
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_FALSE(inResults());
  EXPECT_FALSE(enabled(cmd::kResultsMode));
  EXPECT_EQ(ui.eventsOf(UiEvent::Kind::Message).size(), 1u) << "unchanged: no notice";

  // After an edit: the notice, unless exposure results of the project are there.
  struct Case {
    bool ebw;
    std::size_t notices;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    writeResults();
    ASSERT_TRUE(commands->openProjectFile(prj.string()));
    ASSERT_TRUE(commands->dispatchCommand(cmd::kNormalMode));
    life.project().marks.modified = true;
    fs::remove(dir / "office.sim");
    fs::remove(dir / "office.ebw");
    if (c.ebw) test::writeFile(dir / "office.ebw", std::string(8, '\0'));  // 0 exposures, 0 ctm
    const std::size_t before = ui.eventsOf(UiEvent::Kind::Message).size();
    ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
    EXPECT_FALSE(inResults());
    const auto notices = ui.eventsOf(UiEvent::Kind::Message);
    ASSERT_EQ(notices.size() - before, c.notices) << c.ebw;
    if (c.notices) {
      EXPECT_NE(notices.back().text.find(kResultsNotAvailable), std::string::npos);
    }
    life.project().marks.modified = false;
  }
}

TEST_F(ResultsModeFixture, ExportDataWritesTheChosenExportToTheFileNamed) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  DoneHost host;
  commands->setSheetHost(&host);
  host.play = [](Sheet& sheet) {
    EXPECT_EQ(sheet.caption(), "Export Data");
    EXPECT_EQ(sheet.field("from")->text, "Jan01 00:00:00");
    EXPECT_TRUE(sheet.choose("choice", 0));
    EXPECT_TRUE(sheet.field("date")->enabled);
    EXPECT_TRUE(sheet.choose("choice", 2));
    EXPECT_FALSE(sheet.field("date")->enabled);
    EXPECT_TRUE(sheet.field("path")->enabled);
    EXPECT_TRUE(sheet.edit("path", "3"));
    EXPECT_TRUE(sheet.edit("fromDate", "Jan02"));
    EXPECT_TRUE(sheet.edit("fromTimeH", "23"));
  };
  const std::string file = (dir / "path3.txt").string();
  ui.answerFile(file);
  ASSERT_TRUE(commands->dispatchCommand(4038));
  EXPECT_EQ(test::readFile(file),
            cformat("Project File\toffice\tPath #\t3\n\ttime\ttime\tdP\tFlow0\tFlow1\n"
                    "date\tof day\t[s]\tPa\tkg/s\tkg/s\n"
                    "Jan02\t23:00:00\t82800\t%s\t%s\t0\n"
                    "Jan02\t24:00:00\t86400\t%s\t%s\t0\n",
                    formatSignificant(10.0 * flowOf(3, 82800), 3).c_str(),
                    formatSignificant(flowOf(3, 82800), 4).c_str(),
                    formatSignificant(10.0 * flowOf(3, 86400), 3).c_str(),
                    formatSignificant(flowOf(3, 86400), 4).c_str()));
  EXPECT_TRUE(lastStatus().starts_with("Jan01/00:00:00 ")) << "the shown step stays";

  // A period ending before it starts keeps the sheet open.
  host.play = [](Sheet& sheet) {
    EXPECT_TRUE(sheet.choose("choice", 3));
    EXPECT_TRUE(sheet.edit("fromDate", "Jan02"));
    EXPECT_TRUE(sheet.edit("toDate", "Jan01"));
    EXPECT_TRUE(sheet.edit("toTimeH", "12"));
    EXPECT_FALSE(sheet.ok());
    sheet.cancel();
  };
  ASSERT_TRUE(commands->dispatchCommand(4038));
  EXPECT_NE(ui.eventsOf(UiEvent::Kind::Message).back().text.find("before its start"),
            std::string::npos);
}

TEST_F(ResultsModeFixture, ExportsWhoseRecordsTheFileLacksCannotBeChosen) {
  SimHeader h;
  h.day1 = 2;
  h.pathflag = 0;
  h.concflag = 1;
  ExportSheet sheet(session.reporter, life.project(), h);
  sheet.showAll();
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(sheet.choose("choice", k)) << k;
  for (int k = 4; k < 8; ++k) EXPECT_TRUE(sheet.choose("choice", k)) << k;
  EXPECT_EQ(sheet.field("choice")->choices.at(6), "Export transient concentrations of all zones.");
  // A period may end where it starts: 24:00:00 of one day is 00:00:00 of the next.
  EXPECT_TRUE(sheet.choose("choice", 6));
  EXPECT_TRUE(sheet.edit("fromDate", "Jan02"));
  EXPECT_TRUE(sheet.edit("fromTimeH", "00"));
  EXPECT_TRUE(sheet.edit("toDate", "Jan01"));
  EXPECT_TRUE(sheet.edit("toTimeH", "24"));
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(sheet.request().period.day0, 2);
  EXPECT_EQ(sheet.request().period.time1, 86400);
}

// The plot windows asked for, by title.
struct PlotWindows : WindowPort {
  std::vector<std::pair<std::string, chart::Chart>> shown;
  void showPlot(const std::string& title, const chart::Chart& chart) override {
    shown.emplace_back(title, chart);
  }
};

TEST_F(ResultsModeFixture, AirflowPlotIsThereInResultsModeWithPathRecordsAndShowsItsWindow) {
  PlotWindows plots;
  commands.reset();
  commands = std::make_unique<MainCommands>(session, life, plots);
  EXPECT_FALSE(enabled(4052));
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  EXPECT_TRUE(enabled(4052));
  DoneHost host;
  commands->setSheetHost(&host);
  host.play = [&](Sheet& sheet) {
    EXPECT_EQ(sheet.caption(), "Chart Control:  Transient Airflow Results");
    EXPECT_TRUE(sheet.edit("number", "3"));
    EXPECT_TRUE(sheet.press("add"));
    EXPECT_TRUE(sheet.edit("to", "Jan02"));
    EXPECT_TRUE(sheet.press("plot"));
    EXPECT_TRUE(sheet.check("pressures", true));
    EXPECT_TRUE(sheet.press("plot")) << "a second Plot Data rebuilds the window";
  };
  ASSERT_TRUE(commands->dispatchCommand(4052));
  ASSERT_EQ(plots.shown.size(), 2u);
  for (const auto& [title, chart] : plots.shown) EXPECT_EQ(title, "Transient Airflow Results");
  const chart::Chart& first = plots.shown[0].second;
  EXPECT_EQ(first.header.at(0), "MULZON Project: office.prj");
  EXPECT_EQ(first.header.at(1), "Date: Jan01 - Jan02");
  ASSERT_EQ(first.plots.at(0).series.size(), 1u);
  const chart::Series& s = first.plots[0].series[0];
  ASSERT_EQ(s.x.size(), 49u);
  EXPECT_FLOAT_EQ(float(s.y[30]), flowOf(3, 6 * 3600)) << "Jan02 06:00";
  EXPECT_EQ(plots.shown[1].second.plots[0].series.size(), 2u);
  EXPECT_TRUE(lastStatus().starts_with("Jan01/00:00:00 ")) << "the shown step stays";

  // Results saved without path records have no airflow to plot.
  commands.reset();
  commands = std::make_unique<MainCommands>(session, life, plots);
  writeResults(3, 5, 0);
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  EXPECT_FALSE(enabled(4052));
}

// A window that keeps the plots' controls open beside it.
struct ControlWindows : PlotWindows {
  std::vector<Sheet*> shownControls;
  std::map<Sheet*, std::function<void()>> open;
  bool showPlotControl(Sheet& sheet, std::function<void()> closed) override {
    shownControls.push_back(&sheet);
    open.try_emplace(&sheet, std::move(closed));
    return true;
  }
  void closePlotControl(Sheet& sheet) override {
    auto closed = std::move(open.at(&sheet));
    open.erase(&sheet);
    closed();
  }
};

TEST_F(ResultsModeFixture, PlotControlsStayOpenAndTheRightClickAddsTheItemUnderTheCursor) {
  ControlWindows windows;
  commands.reset();
  commands = std::make_unique<MainCommands>(session, life, windows);
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  // No concentrations in these results: neither contaminants nor exposures can be plotted.
  EXPECT_FALSE(enabled(4051));
  EXPECT_FALSE(enabled(4060));
  ASSERT_TRUE(commands->dispatchCommand(4052));
  ASSERT_EQ(windows.shownControls.size(), 1u);
  Sheet& control = *windows.shownControls[0];
  EXPECT_EQ(control.caption(), "Chart Control:  Transient Airflow Results");
  EXPECT_TRUE(control.field("print")->enabled);
  EXPECT_TRUE(control.field("items")->choices.empty());

  // Path 3's icon on the ground floor (column 7, row 3); a zone cell has no plot here.
  EXPECT_FALSE(commands->rightClick({3, 4}));
  EXPECT_FALSE(commands->resultsMenu());
  ASSERT_TRUE(commands->rightClick({3, 7}));
  ASSERT_TRUE(commands->resultsMenu());
  EXPECT_EQ(commands->resultsMenu()->caption, "Plot Airflow Results");
  commands->openPickedPlot();
  ASSERT_EQ(windows.shownControls.size(), 2u);
  EXPECT_EQ(windows.shownControls[1], &control) << "the open control comes to the front";
  ASSERT_EQ(control.field("items")->choices.size(), 1u);
  EXPECT_TRUE(control.field("items")->choices[0].starts_with("p   3: "));
  // Plot Data while the control stays open.
  EXPECT_TRUE(control.press("plot"));
  EXPECT_EQ(windows.shown.size(), 1u);

  // Leaving results mode closes the control: its sheet is gone with it.
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_FALSE(inResults());
  EXPECT_TRUE(windows.open.empty());
}

TEST_F(ResultsModeFixture, TheResultsDisplayWindowFollowsTheCursorZone) {
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsDisplay));
  EXPECT_TRUE(commands->view().resultsDisplay);
  EXPECT_TRUE(commands->commandState(cmd::kResultsDisplay).checked);
  // The first zone cell of the shown level.
  const SketchPad& pad = life.pad();
  std::optional<CellPos> cell;
  for (int r = 1; r < pad.rows() - 1 && !cell; ++r)
    for (int c = 1; c < pad.columns() - 1 && !cell; ++c)
      if (pad.current().zones.at(r, c) > 0) cell = CellPos{r, c};
  ASSERT_TRUE(cell);
  commands->goToCell(*cell);
  const int zone = pad.current().zones.at(cell->row, cell->column);
  const ResultsDisplayContent& shown = commands->resultsDisplay().content();
  EXPECT_EQ(shown.type, "Zone");
  EXPECT_EQ(shown.number, std::to_string(zone));
  EXPECT_EQ(shown.name, life.project().zones.at(zone)->name);
  EXPECT_EQ(shown.airflowTitle, "Zone Airflow Results [kg/s]");
  // The Sum line: what enters less what leaves is the net flow of the zone's paths.
  const std::size_t sum = shown.airflow.rfind("\r\n", shown.airflow.size() - 3);
  const std::string last = shown.airflow.substr(sum == std::string::npos ? 0 : sum + 2);
  double in = 0, out = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "%lf %lf", &in, &out), 2) << shown.airflow;
  EXPECT_NE(last.find(" Sum\r\n"), std::string::npos) << shown.airflow;
  double net = 0;
  const Ref<Zone> self = life.project().zones.ref(zone);
  for (int n = 1; n <= life.project().paths.count(); ++n) {
    const AirflowPath& p = *life.project().paths.at(n);
    if (p.to == self) net += flowOf(n, 0);
    if (p.from == self) net -= flowOf(n, 0);
  }
  EXPECT_NEAR(in - out, net, 1e-5) << shown.airflow;
  EXPECT_EQ(shown.contaminants, "") << "no contaminants in the office";

  // Results Mode again closes it with the mode.
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_FALSE(commands->view().resultsDisplay);
}

// Generate Shaft Report in the dispatcher: enabled only in results mode with path records; the
// steps' notice, clicks that beep until they hit the right icon, Esc in step 3 opening the
// dialog with the first path alone, and a unit chosen there becoming the program's.
TEST_F(ResultsModeFixture, GenerateShaftReportTakesThreeClicksAndOpensTheReport) {
  constexpr int kShaftReport = 4054;
  writeResults(3, 5, 0);
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  EXPECT_FALSE(enabled(kShaftReport)) << "results without path records";
  writeResults();
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_TRUE(inResults());
  ASSERT_TRUE(enabled(kShaftReport));
  // A zone icon and a path icon of the shown level that joins it.
  const Project& project = life.project();
  const Level& level = *project.levels.find(project.currentLevel);
  std::optional<CellPos> zoneCell, pathCell;
  int pathNumber = 0;
  for (const LevelItem& z : level.items) {
    if (z.code != icon::kZone || z.number < 1 || pathCell) continue;
    for (const LevelItem& p : level.items) {
      if (!isPathIcon(p.code) || p.number < 1) continue;
      const AirflowPath& path = *project.paths.at(p.number);
      if (path.from == project.zones.ref(z.number) || path.to == project.zones.ref(z.number)) {
        zoneCell = CellPos{z.row, z.column};
        pathCell = CellPos{p.row, p.column};
        pathNumber = p.number;
        break;
      }
    }
  }
  ASSERT_TRUE(pathCell);
  std::vector<std::string> shownLines;
  DoneHost host;
  host.play = [&](Sheet& sheet) {
    EXPECT_EQ(sheet.caption(), "Shaft Report");
    shownLines.push_back(sheet.field("report")->text);
    ASSERT_TRUE(sheet.choose("flowUnit", 8));  // kg/h
    shownLines.push_back(sheet.field("report")->text);
  };
  commands->setSheetHost(&host);
  ASSERT_TRUE(commands->dispatchCommand(kShaftReport));
  const auto notes = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().text, kShaftSteps);
  EXPECT_EQ(commands->shaftSelection().step(), ShaftStep::ShaftZone);
  commands->leftClick(*pathCell);
  EXPECT_EQ(ui.beeps(), 1) << "a path is not a zone";
  commands->leftClick(*zoneCell);
  commands->leftClick(*zoneCell);
  EXPECT_EQ(ui.beeps(), 2) << "a zone is not a path";
  commands->leftClick(*pathCell);
  EXPECT_EQ(commands->shaftSelection().step(), ShaftStep::SecondPath);
  commands->key(SketchKey::Escape, false, false);
  EXPECT_EQ(commands->shaftSelection().step(), ShaftStep::Finished);
  ASSERT_EQ(shownLines.size(), 2u);
  // One level: border, the level's line, border; the first path's flow in kg/s, then kg/h.
  const double flow = std::fabs(flowOf(pathNumber, 0));
  EXPECT_NE(shownLines[0].find(cformat("%-11.4f", flow)), std::string::npos) << shownLines[0];
  EXPECT_NE(shownLines[1].find(cformat("%-11.2f", flow * 3600)), std::string::npos)
      << shownLines[1];
  EXPECT_EQ(session.config.defaultFlowUnit, 8);
  // Esc in step 1 cancels without a dialog.
  ASSERT_TRUE(commands->dispatchCommand(kShaftReport));
  commands->rightClick(*zoneCell);
  EXPECT_EQ(commands->shaftSelection().step(), ShaftStep::Idle);
  EXPECT_EQ(shownLines.size(), 2u);
  // Normal mode: not offered.
  ASSERT_TRUE(commands->dispatchCommand(cmd::kResultsMode));
  EXPECT_FALSE(enabled(kShaftReport));
}

TEST_F(ResultsModeFixture, AZoneHoldingWaterVapourShowsItsHumidityAndDewPoint) {
  // The office with water vapour as its one contaminant, saved and opened again.
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  Species h2o;
  h2o.name = "H2O";
  h2o.s = 1;
  h2o.molwt = 18.0f;
  h2o.displayLabels = {"kg/kg", "kg/kg"};
  life.project().species.addElement(h2o);
  ASSERT_TRUE(life.project().setContaminants(session.reporter));
  life.project().waterVapour = life.project().findWaterVapour();
  ASSERT_EQ(life.project().waterVapour, 0);
  ASSERT_TRUE(life.saveProject(false));

  // Saturated air at 20 C and 101325 Pa: W = 0.62472 Pws / (P - Pws), w = W / (1 + W).
  const double T = 293.15, P = 101325.0;
  const double pws = saturationPressure(T);
  const double W = 0.62472 * pws / (P - pws);
  const float w = float(W / (1.0 + W));
  SimHeader h;
  h.nzones = 3;
  h.npaths = 5;
  h.nctm = 1;
  h.NZ = h.NC = 4;
  h.NP = 5;
  test::writeFile(dir / "office.sim",
                  test::simFixtureFile(h, test::simFixtureTables(3, 0, 5), [&](int, std::int32_t) {
                    test::SimFixtureStep s;
                    s.Pb = float(P);
                    s.nodes.assign(3, {float(T), 0.0f, 1.2f});
                    s.conc.assign(3, {w});
                    return s;
                  }));
  ASSERT_TRUE(commands->openProjectFile(prj.string()));
  ASSERT_EQ(commands->view().mode, ViewMode::Results);
  const SketchPad& pad = life.pad();
  std::optional<CellPos> cell;
  for (int r = 1; r < pad.rows() - 1 && !cell; ++r)
    for (int c = 1; c < pad.columns() - 1 && !cell; ++c)
      if (pad.current().zones.at(r, c) > 0) cell = CellPos{r, c};
  ASSERT_TRUE(cell);
  commands->goToCell(*cell);
  // Saturated: 100 % and the dew point at the air's own temperature.
  EXPECT_NE(lastStatus().find("; RH 100%; Tdp 20.00 \u00b0C; Density:"), std::string::npos)
      << lastStatus();
}

}  // namespace
}  // namespace mz
