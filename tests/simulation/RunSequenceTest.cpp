// The run sequence over a scripted engine: which check stops it with which message, the save
// that must succeed before the engine runs, the size question, the engine's ends and the
// results file's check; and the results-size estimate against sizes worked out by hand.

#include <gtest/gtest.h>

#include <functional>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "simulation/RunSequence.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;

// Two zones on one level joined to ambient and each other by three paths; one contaminant.
void buildRooms(Project& project, int extraPaths = 0) {
  // Every zone and every path below refers to this one level by reference.
  Level& level = project.addLevel(nullptr);
  level.name = "L1";
  for (const char* name : {"z1", "z2"}) {
    Zone z = project.newZone();
    z.name = name;
    z.level = Levels::ref(&level);
    // Both zones get the same volume, so the two zones differ only in name and in how the paths
    // join them.
    z.Vol = 27.0f;
    project.addZone(z);
  }
  // Index -1 is used as ambient, and 1 and 2 as the zones in the order they were added; the three
  // paths are built from these references.
  const Ref<Zone> ambient = project.zoneRef(-1), z1 = project.zoneRef(1), z2 = project.zoneRef(2);
  std::vector<std::pair<Ref<Zone>, Ref<Zone>>> ends = {{ambient, z1}, {z1, z2}, {z2, ambient}};
  // Each extra path runs again from z1 to ambient, adding one 16-byte path record per block; the
  // size-question test uses 600 of them to push the estimate past 4096 MB.
  for (int k = 0; k < extraPaths; ++k) ends.emplace_back(z1, ambient);
  for (auto [from, to] : ends) {
    AirflowPath p = project.newPath({});
    p.from = from;
    p.to = to;
    p.level = Levels::ref(&level);
    project.addPath(p);
  }
  Species co2;
  co2.name = "CO2";
  // The species is stored in the project's species list, and its reference goes into the
  // contaminants; this one contaminant is where the 2 x 8 concentration bytes of a block come
  // from.
  project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(co2)));
}

// The header and tables of the rooms: 3 node entries (2 zones, ambient) and 3 paths.
constexpr std::int64_t kRoomsBase = 68 + 8 * (3 + 2 * 3);
// A block with every flag on: time 24 + 4, paths 3 x 16, nodes 2 x 16, concentrations 2 x 8.
constexpr std::int64_t kRoomsBlock = 28 + 48 + 32 + 16;

// Each case starts from default run control, whose steady single day gives 24 hourly blocks plus
// 2; the size is kRoomsBase plus the number of blocks times the bytes one block holds under the
// case's flags.
TEST(ResultsEstimate, SizesWorkedOutByHand) {
  struct Case {
    const char* name;
    std::function<void(RunControl&)> set;
    std::int64_t bytes;
  };
  for (const Case& c : {
           // A steady run on one day: 86400/3600 + 2 blocks.
           Case{"steady day", [](RunControl&) {}, kRoomsBase + 26 * kRoomsBlock},
           // Day 1 12:00 to day 2 06:00: 12 + 2 blocks, then 6 + 2, no whole day.
           Case{"noon to six the next morning",
                [](RunControl& r) {
                  // Times are seconds into the day: 43200 is 12:00 on day 1, and 21600 is 06:00 on
                  // day 2.
                  r.date_0 = 1;
                  r.time_0 = 43200;
                  r.date_1 = 2;
                  r.time_1 = 21600;
                },
                kRoomsBase + 22 * kRoomsBlock},
           Case{"three whole days of 15-minute output",
                [](RunControl& r) {
                  // Days 10 to 12 inclusive are three days, and a 900 s listing step gives 86400 /
                  // 900 = 96 blocks a day, each day plus 2.
                  r.date_0 = 10;
                  r.date_1 = 12;
                  r.t_list = 900;
                },
                kRoomsBase + 3 * (96 + 2) * kRoomsBlock},
           Case{"no records but the time",
                [](RunControl& r) { r.pfsave = r.zfsave = r.zcsave = 0; }, kRoomsBase + 26 * 28},
           // Node records follow the zone flag, not the path flag.
           Case{"zone results without path flows",
                [](RunControl& r) {
                  r.pfsave = 0;
                  r.zcsave = 0;
                },
                kRoomsBase + 26 * (28 + 32)},
           Case{"path flows without zone results",
                [](RunControl& r) {
                  r.zfsave = 0;
                  r.zcsave = 0;
                },
                kRoomsBase + 26 * (28 + 48)},
       }) {
    SCOPED_TRACE(c.name);
    // Each case gets a new project, so settings from one case never carry into the next.
    Project project;
    buildRooms(project);
    c.set(project.settings.runControl);
    const auto e = estimateResults(project);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->bytes, c.bytes);
    // Megabytes are bytes divided by 1048576 exactly, so the double comparison holds.
    EXPECT_DOUBLE_EQ(e->megabytes, double(c.bytes) / 1048576.0);
  }
  Project project;
  buildRooms(project);
  // A zero output step yields no estimate at all, rather than a division by zero.
  project.settings.runControl.t_list = 0;
  EXPECT_FALSE(estimateResults(project));
  // With 140 + 26 x 124 = 3364 bytes, the rooms' default size rounds to 0.00 MB at two decimals.
  EXPECT_EQ(estimateLine({3364, 3364 / 1048576.0}), "estimated results size: 3364 bytes (0.00 MB)");
  // 5 x 1048576 + 524288 = 5767168 bytes, and the line prints the megabytes given to it at two
  // decimals.
  EXPECT_EQ(estimateLine({5 * 1048576 + 524288, 5.5}),
            "estimated results size: 5767168 bytes (5.50 MB)");
}

// Records the name of each host call in order, returns configurable results for the building check
// and the save, and reports the free space held in free, which is empty unless a test sets it.
class FakeHost final : public RunHost {
 public:
  void leaveResults() override { calls.push_back("leave"); }
  bool checkBuilding() override {
    calls.push_back("check");
    return buildingPasses;
  }
  bool saveProject() override {
    calls.push_back("save");
    return saves;
  }
  std::filesystem::path projectFile() const override { return file; }
  void closeResultsDisplay() override { calls.push_back("close display"); }
  void refreshStatus() override { calls.push_back("status"); }
  void enterResults() override { calls.push_back("enter"); }
  std::optional<std::uintmax_t> freeSpace(const std::filesystem::path&) const override {
    return free;
  }
  // Answers only whether a call of that name was made at all, not how often or in what order.
  bool called(std::string_view what) const {
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }

  bool buildingPasses = true;
  bool saves = true;
  std::filesystem::path file;
  std::optional<std::uintmax_t> free;
  std::vector<std::string> calls;
};

// Stores the command it was given and counts runs, then sends the listener one 50 percent
// progress, one ordinary message and each error line as an error message, before returning the
// scripted outcome.
class ScriptedEngine final : public EnginePort {
 public:
  EngineOutcome run(const EngineCommand& c, EngineListener& listener) override {
    command = c;
    ++runs;
    listener.progress({50, "Jan01 12:00:00"});
    listener.message("a note of the engine", false);
    for (const std::string& line : errorLines) listener.message(line, true);
    // Results are written before run returns, so the file is already there when the sequence
    // checks it after the engine ends.
    if (writeResults) writeResults();
    return outcome;
  }
  // By default the engine exits normally with status 0, and the third field is false; the cancel
  // cases set it to true.
  EngineOutcome outcome{EngineEnd::Exited, 0, false};
  std::vector<std::string> errorLines;  // standard error
  std::function<void()> writeResults;
  EngineCommand command;
  int runs = 0;
};

// Keeps the percents and lines it hears, in order across every run of a test, and ignores whether
// a message is an error.
struct Heard final : EngineListener {
  void progress(const Progress& p) override { percents.push_back(p.percent); }
  void message(std::string_view line, bool) override { lines.emplace_back(line); }
  std::vector<int> percents;
  std::vector<std::string> lines;
};

class Sequence : public testing::Test {
 protected:
  // The folder and name given here make the project file rooms.prj and the results rooms.sim in
  // the temporary folder; the engine program path is only passed along to the scripted engine.
  void SetUp() override {
    buildRooms(project);
    project.settings.path = dir.path().native();
    project.settings.name = "rooms";
    host.file = dir / "rooms.prj";
    options.engineProgram = dir / "MULZONX3";
    // The reporter writes into run.log, which the engine-ends test reads back after all of its
    // cases.
    ASSERT_TRUE(log.open(dir / "run.log"));
    d.reporter.setLog(&log);
  }
  // A new RunSequence is made on each call, but the project, host, engine and listener are shared
  // by every run in the test.
  RunResult run(RunKind kind = RunKind::Run) {
    options.kind = kind;
    RunSequence sequence(d.reporter, project, host, engine);
    return sequence.run(options, heard);
  }
  // Gives each message as "caption: text", with one leading space and one trailing newline
  // removed; any other lines of the text are kept.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const UiEvent& e : d.ui.eventsOf(UiEvent::Kind::Message)) {
      std::string text = e.text;
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      out.push_back(e.caption + ": " + text);
    }
    return out;
  }
  // The results the engine would write for the project as it stands.
  void engineWritesResults() {
    // The header is taken from the project when the engine runs, not when this is set up, so the
    // file matches the project as the sequence sees it.
    engine.writeResults = [this] {
      const SimHeader h = simHeaderOf(project);
      test::writeFile(dir / "rooms.sim", test::simFixtureFile(h, test::simFixtureTables(2, 0, 3),
                                                              [](int, std::int32_t) {
                                                                return test::SimFixtureStep{};
                                                              }));
    };
  }

  TempDir dir;
  Diagnostics d;
  LogFile log;
  Project project;
  FakeHost host;
  ScriptedEngine engine;
  Heard heard;
  RunOptions options;
};

TEST_F(Sequence, EachCheckStopsBeforeTheSaveWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(Project&, FakeHost&, const TempDir&)> set;
    std::vector<std::string> messages;
  };
  // Each case changes one setting from the rooms, and the expected messages come in the order the
  // dialogs appear; the building-check case expects none from the sequence itself.
  const std::vector<Case> cases = {
      {"output step 0 stops before anything divides by it",
       [](Project& p, FakeHost&, const TempDir&) { p.settings.runControl.t_list = 0; },
       {std::string("ERROR: ") + runmsg::kCalculationAboveOutput}},
      {"calculation step 0",
       [](Project& p, FakeHost&, const TempDir&) { p.settings.runControl.t_step = 0; },
       {std::string("ERROR: ") + runmsg::kStepsPerHour}},
      {"a WPC file that is not there",
       [](Project& p, FakeHost&, const TempDir&) { p.settings.files.wpc = "gone.wpc"; },
       {std::string("ERROR: ") + runmsg::kWpcNotFound}},
      {"the building check's problems",
       [](Project&, FakeHost& h, const TempDir&) { h.buildingPasses = false; },
       {}},
      {"transient airflow without its weather file",
       [](Project& p, FakeHost&, const TempDir&) {
         p.settings.runControl.sim_af = 1;
         p.settings.files.weather = "gone.wth";
       },
       {std::string("ERROR: ") + runmsg::kWeatherPath}},
      {"transient contaminants with a weather file for a contaminant file",
       [](Project& p, FakeHost&, const TempDir& folder) {
         p.settings.runControl.sim_mf = 2;
         // A weather header in the contaminant file gives three messages: the reader's warning,
         // the header it rejects, and the sequence's own error.
         test::writeFile(folder / "w.ctm", "WeatherFile MulzonW 2.0\nweather\n1/1 12/31\n");
         p.settings.files.contaminant = "w.ctm";
       },
       {"WARNING: ", "ERROR: Invalid header data: WeatherFile MulzonW 2.0",
        std::string("ERROR: ") + runmsg::kContaminantHeader}},
      {"values that end before the period",
       [](Project& p, FakeHost&, const TempDir& folder) {
         p.settings.runControl.sim_af = 1;
         // The run is on day 100 only, while the values cover 1/1 to 1/31, so they end before the
         // period.
         p.settings.runControl.date_0 = p.settings.runControl.date_1 = 100;
         test::writeFile(folder / "v.cvf", "ContinuousValuesFile MulzonW 2.1\nv\n1/1 1/31\n1\nx\n");
         p.settings.files.continuousValues = "v.cvf";
       },
       {std::string("ERROR: ") + runmsg::kCvfPeriod}},
      {"discrete values that are missing",
       [](Project& p, FakeHost&, const TempDir&) {
         p.settings.runControl.sim_mf = 2;
         p.settings.files.discreteValues = "gone.dvf";
       },
       {std::string("ERROR: ") + runmsg::kDvfPeriod}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The project, host, diagnostics and engine are new for each case, while options and the
    // listener are shared with the fixture.
    Project fresh;
    buildRooms(fresh);
    fresh.settings.path = dir.path().native();
    fresh.settings.name = "rooms";
    FakeHost h;
    h.file = host.file;
    c.set(fresh, h, dir);
    Diagnostics diag;
    ScriptedEngine e;
    RunSequence sequence(diag.reporter, fresh, h, e);
    const RunResult r = sequence.run(options, heard);
    EXPECT_EQ(r.stop, RunStop::Abandoned);
    EXPECT_FALSE(h.called("save"));
    // The results display is closed even though the run stops before the save.
    EXPECT_TRUE(h.called("close display"));
    EXPECT_EQ(e.runs, 0);
    std::vector<std::string> messages;
    for (const UiEvent& ev : diag.ui.eventsOf(UiEvent::Kind::Message)) {
      std::string text = ev.text;
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      // Only the first line of each message is compared.
      if (const auto nl = text.find('\n'); nl != std::string::npos) text.erase(nl);
      messages.push_back(ev.caption + ": " + text);
    }
    // The reader's own warning names the file; only its start is compared.
    for (std::size_t i = 0; i < messages.size() && i < c.messages.size(); ++i)
      if (c.messages[i] == "WARNING: ") messages[i] = "WARNING: ";
    // The whole list is compared, so an extra or a missing message also fails the case.
    EXPECT_EQ(messages, c.messages);
  }
}

// The run covers days 360 to 365, and the files run from 12/01 to 01/31 across the year end; those
// days must count as covered, so no message appears.
TEST_F(Sequence, ValueFilesAcrossTheYearEndCoverTheirDays) {
  project.settings.runControl.sim_af = 1;
  project.settings.runControl.date_0 = 360;
  project.settings.runControl.date_1 = 365;
  test::writeFile(dir / "v.cvf", "ContinuousValuesFile MulzonW 2.1\nv\n12/01 01/31\n1\nx\n");
  test::writeFile(dir / "v.dvf", "DiscreteValuesFile MulzonW 2.1\nv\n12/01 01/31\n1\nx\n");
  project.settings.files.continuousValues = "v.cvf";
  project.settings.files.discreteValues = "v.dvf";
  // InputOnly passes every check and the save and then stops before the engine, so any coverage
  // error would appear in shown().
  EXPECT_EQ(run(RunKind::InputOnly).stop, RunStop::InputSaved);
  EXPECT_TRUE(shown().empty());
}

// A save that fails ends the run before any size estimate is made or the engine runs.
TEST_F(Sequence, AFailedSaveAbandonsTheRun) {
  host.saves = false;
  const RunResult r = run();
  EXPECT_EQ(r.stop, RunStop::Abandoned);
  EXPECT_EQ(engine.runs, 0);
  EXPECT_FALSE(r.estimate);
}

TEST_F(Sequence, InputOnlyStopsAfterTheSaveAndDryRunSavesNothing) {
  RunResult r = run(RunKind::InputOnly);
  EXPECT_EQ(r.stop, RunStop::InputSaved);
  EXPECT_TRUE(host.called("save"));
  EXPECT_FALSE(r.estimate);
  EXPECT_EQ(engine.runs, 0);

  // The calls are cleared, so the "save" check below concerns the dry run only.
  host.calls.clear();
  r = run(RunKind::DryRun);
  EXPECT_EQ(r.stop, RunStop::Estimated);
  EXPECT_FALSE(host.called("save"));
  ASSERT_TRUE(r.estimate);
  // The dry run returns the same estimate as the rooms' steady day, 3364 bytes.
  EXPECT_EQ(r.estimate->bytes, kRoomsBase + 26 * kRoomsBlock);
  EXPECT_EQ(engine.runs, 0);
}

TEST_F(Sequence, TheSizeQuestionComesAt4096MegabytesOrBeyondTheFreeSpace) {
  // 600 more paths and a year of one-minute output: about 4.9 GB.
  Project big;
  // buildRooms with 600 extra paths gives 603 paths, so a block is 28 + 603 x 16 + 32 + 16 = 9724
  // bytes.
  buildRooms(big, 600);
  big.settings.path = dir.path().native();
  big.settings.name = "rooms";
  RunControl& rc = big.settings.runControl;
  // A 60 s step over days 1 to 365 gives 365 x (1440 + 2) = 526330 blocks; at 9724 bytes each,
  // that is about 4881 MB, over the 4096 MB line.
  rc.t_step = 60;
  rc.t_list = 60;
  rc.t_scrn = 60;
  rc.date_0 = 1;
  rc.date_1 = 365;
  const auto e = estimateResults(big);
  ASSERT_TRUE(e);
  ASSERT_GE(e->megabytes, 4096.0);
  {
    // The answer is queued before the run, so the single question it asks is declined.
    d.ui.answer(Answer::No);
    RunSequence sequence(d.reporter, big, host, engine);
    EXPECT_EQ(sequence.run(options, heard).stop, RunStop::Abandoned);
    const auto questions = d.ui.eventsOf(UiEvent::Kind::YesNo);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              cformat("The size of the simfile will be: %.4g Megabytes. Do you want to run the "
                      "simulation?",
                      e->megabytes));
    // The status is refreshed even when the user declines the run.
    EXPECT_TRUE(host.called("status"));
    EXPECT_EQ(engine.runs, 0);
  }
  // A small file on a full disk is asked about too; Yes runs.
  d.ui.clear();
  // 1000 bytes free is less than the rooms' 3364-byte estimate, so the question comes even far
  // below 4096 MB.
  host.free = 1000;
  d.ui.answer(Answer::Yes);
  EXPECT_EQ(run().stop, RunStop::EngineEnded);
  EXPECT_EQ(d.ui.eventsOf(UiEvent::Kind::YesNo).size(), 1u);
  EXPECT_EQ(engine.runs, 1);
  // Room enough: no question.
  d.ui.clear();
  // 1 << 30 is 1073741824 bytes, which is ample room for 3364 bytes.
  host.free = 1u << 30;
  EXPECT_EQ(run().stop, RunStop::EngineEnded);
  EXPECT_TRUE(d.ui.eventsOf(UiEvent::Kind::YesNo).empty());
}

TEST_F(Sequence, AnUntitledProjectNeverStartsTheEngineAndSaysNothing) {
  // An empty project file path stands for an untitled project: the run is abandoned without
  // showing any message.
  host.file.clear();
  EXPECT_EQ(run().stop, RunStop::Abandoned);
  EXPECT_EQ(engine.runs, 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Sequence, TheEngineGetsTheAbsoluteProjectPathAndItsDisplaySwitch) {
  run();
  EXPECT_EQ(engine.command.program, dir / "MULZONX3");
  // The program and the arguments come from options and the host's project file; the default
  // display switch gives "-d".
  EXPECT_EQ(engine.command.arguments,
            (std::vector<std::string>{(dir / "rooms.prj").native(), "-d"}));
  // With doDlg at 0, the last argument becomes "-w".
  project.settings.runControl.doDlg = 0;
  run();
  EXPECT_EQ(engine.command.arguments.back(), "-w");
  // front() is used because the listener keeps what it heard across both runs.
  EXPECT_EQ(heard.percents.front(), 50);
  EXPECT_EQ(heard.lines.front(), "a note of the engine");
}

TEST_F(Sequence, HowTheEngineEndedIsReportedAndOnlyCheckedResultsAreOpened) {
  struct Case {
    const char* name;
    EngineOutcome outcome;
    bool writes;
    int status;
    std::vector<std::string> messages;
    bool available;
  };
  // The engine's program name is written directly before the not-found text, with no separator.
  const std::string notFound = std::string("ERROR: MULZONX3") + runmsg::kEngineNotFound;
  for (const Case& c : {
           Case{"normal end with results", {EngineEnd::Exited, 0, false}, true, 0, {}, true},
           Case{"normal end without a results file",
                {EngineEnd::Exited, 0, false},
                false,
                0,
                {},
                false},
           Case{"stopped by the user",
                {EngineEnd::Exited, 1, false},
                false,
                1,
                {std::string("NOTE: ") + runmsg::kUserEnd},
                false},
           Case{"failed",
                {EngineEnd::Exited, 3, false},
                false,
                3,
                {std::string("ERROR: ") + runmsg::kAbnormalEnd},
                false},
           Case{"killed by a signal nobody asked for",
                {EngineEnd::Signalled, 9, false},
                false,
                137,
                {std::string("ERROR: ") + runmsg::kAbnormalEnd},
                false},
           Case{"killed after Cancel",
                {EngineEnd::Signalled, 9, true},
                false,
                1,
                {std::string("NOTE: ") + runmsg::kUserEnd},
                false},
           Case{"terminated after Cancel",
                {EngineEnd::Exited, 1, true},
                false,
                1,
                {std::string("NOTE: ") + runmsg::kUserEnd},
                false},
           Case{"program missing", {EngineEnd::NotFound, 0, false}, false, -1, {notFound}, false},
           Case{"process not made",
                {EngineEnd::NotStarted, 0, false},
                false,
                -1,
                {std::string("ERROR: ") + runmsg::kCannotStart},
                false},
       }) {
    // The dialogs, host calls and any rooms.sim from an earlier case are cleared, so each case is
    // judged alone.
    SCOPED_TRACE(c.name);
    d.ui.clear();
    host.calls.clear();
    std::filesystem::remove(dir / "rooms.sim");
    engine.outcome = c.outcome;
    if (c.writes)
      engineWritesResults();
    else
      engine.writeResults = nullptr;
    const RunResult r = run();
    EXPECT_EQ(r.stop, RunStop::EngineEnded);
    // The reported status follows the outcome: an exit gives its code, signal 9 without a cancel
    // gives 128 + 9 = 137, any end after Cancel gives 1, and a missing or unstarted engine gives
    // -1.
    EXPECT_EQ(r.engineStatus, c.status);
    EXPECT_EQ(shown(), c.messages);
    // Results count as available only after a normal exit with status 0 that leaves a results
    // file, and only then is the results view entered.
    EXPECT_EQ(r.resultsAvailable, c.available);
    EXPECT_EQ(host.called("enter"), c.available);
    // Leaving the results view is always the first host call of a run.
    EXPECT_EQ(host.calls.front(), "leave");
  }
  // The log holds every case's lines, each engine note prefixed with the program name, as well as
  // the timing line.
  const std::string logged = test::readFile(dir / "run.log");
  EXPECT_NE(logged.find("MULZONX3: a note of the engine\n"), std::string::npos);
  EXPECT_NE(logged.find("\nTime to check/save/simulate: "), std::string::npos);
}

TEST_F(Sequence, AFailedRunShowsTheEnginesReasonAfterTheNotice) {
  engine.outcome = {EngineEnd::Exited, 2, false};
  // Warnings are never taken as the reason: the first ERROR line follows the notice without its
  // prefix, and the remaining errors are only counted.
  engine.errorLines = {"WARNING: a warning is no reason",
                       "ERROR: not supported yet: contaminant simulation (sim_mf 1)",
                       "ERROR: not supported yet: control networks"};
  run();
  EXPECT_EQ(shown(),
            (std::vector<std::string>{std::string("ERROR: ") + runmsg::kAbnormalEnd +
                                      "\nnot supported yet: contaminant simulation (sim_mf 1)"
                                      "\n(1 more errors in the log)"}));

  // Without an error line the notice stands alone; a stop by the user shows none of them.
  d.ui.clear();
  engine.errorLines = {"WARNING: only a warning"};
  run();
  EXPECT_EQ(shown(), (std::vector<std::string>{std::string("ERROR: ") + runmsg::kAbnormalEnd}));
  d.ui.clear();
  // Status 1 is the user's stop, so the engine's error lines are not shown.
  engine.outcome = {EngineEnd::Exited, 1, false};
  engine.errorLines = {"ERROR: stopped"};
  run();
  EXPECT_EQ(shown(), (std::vector<std::string>{std::string("NOTE: ") + runmsg::kUserEnd}));
}

// EngineLines joins pieces into lines, drops "\r" before "\n", turns PROGRESS lines on standard
// output into percents instead of lines, and passes on an unfinished last line at finish().
TEST(EngineLinesTest, LinesInAnyPiecesAndLongOnesInParts) {
  Heard heard;
  EngineLines out(false);
  // "PROGRESS 1" and "0 Jan01" arrive in separate pieces and are read together as percent 10.
  out.feed("PROGRESS 1", heard);
  out.feed("0 Jan01\nhello\r\nPROG", heard);
  out.feed("RESS 100\n", heard);
  out.feed("tail", heard);
  out.finish(heard);
  EXPECT_EQ(heard.percents, (std::vector<int>{10, 100}));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"hello", "tail"}));

  Heard err;
  // The true flag marks standard error, where PROGRESS lines are passed on as ordinary lines.
  EngineLines errors(true);
  errors.feed("PROGRESS 5\n", err);  // progress is read from standard output only
  // A line of 2 x kLineLimit + 10 characters with no newline comes out in three parts, kLineLimit,
  // kLineLimit and 10 characters, giving four lines in all with the PROGRESS one.
  errors.feed(std::string(EngineLines::kLineLimit * 2 + 10, 'x'), err);
  errors.finish(err);
  ASSERT_EQ(err.lines.size(), 4u);
  EXPECT_EQ(err.lines[0], "PROGRESS 5");
  EXPECT_EQ(err.lines[1].size(), EngineLines::kLineLimit);
  EXPECT_EQ(err.lines[3].size(), 10u);
}

}  // namespace
}  // namespace mz
