// The engine on a drawn project file: a steady run balances every zone and writes a results file
// of exactly the estimated size, a transient run reads back balanced at every output time;
// methods it does not build end the run with a message and no
// results; the program's exit statuses and its progress lines.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/Simulation.h"
#include "prjfile/PrjFile.h"
#include "results/Progress.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// A warm upper room over two rooms on a cold day, all joined by cracks.
fs::path officeIn(const test::TempDir& dir, std::string_view replace = {},
                  std::string_view with = {}) {
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj");
  if (!replace.empty()) {
    const std::size_t at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) text.replace(at, replace.size(), with);
  }
  const fs::path file = dir / "office.prj";
  test::writeFile(file, text);
  return file;
}

struct EngineRunOf {
  test::Diagnostics diagnostics;
  EngineLog log;
  std::vector<std::string> progress;
  RunOutcome outcome = RunOutcome::Failed;

  explicit EngineRunOf(const fs::path& file, bool stop = false) {
    RunHooks hooks;
    hooks.progress = [this](int percent, std::string_view text) {
      progress.push_back(progressLine(percent, text));
    };
    hooks.stopRequested = [stop] { return stop; };
    outcome = runProjectFile(file, log, diagnostics.reporter, hooks);
  }
};

float floatAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t(static_cast<unsigned char>(bytes[at + std::size_t(i)])) << (8 * i);
  return std::bit_cast<float>(v);
}

TEST(EngineRun, SteadyRunBalancesEveryZoneAndWritesTheEstimatedFile) {
  test::TempDir dir;
  const fs::path file = officeIn(dir);
  EngineRunOf run(file);
  ASSERT_EQ(run.outcome, RunOutcome::Finished);
  EXPECT_EQ(run.log.errorCount(), 0);
  ASSERT_FALSE(run.progress.empty());
  EXPECT_EQ(run.progress.front(), "PROGRESS 0 reading the project");
  EXPECT_EQ(run.progress.back(), "PROGRESS 100 Jan01 00:00:00");

  const std::string bytes = test::readFile(dir / "office.sim");
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(run.diagnostics.reporter, project, info, file), 0);
  const std::optional<double> estimate = estimateResultsMegabytes(*project);
  ASSERT_TRUE(estimate);
  EXPECT_EQ(double(bytes.size()), *estimate * 1024 * 1024);

  // The first block's path records: every zone's flows sum to zero, and the cracks carry flow.
  const auto layout = SimLayout::of(simHeaderOf(*project));
  ASSERT_TRUE(layout);
  const std::size_t paths = std::size_t(layout->base() + layout->timeRecordSize());
  std::array<double, 4> inflow{};  // by zone number
  double moving = 0.0;
  for (int n = 1; n <= project->paths.count(); ++n) {
    const AirflowPath& p = *project->paths.at(n);
    const float F = floatAt(bytes, paths + std::size_t(n - 1) * 16 + 8);
    moving += std::fabs(F);
    if (!p.from.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.from))] -= F;
    if (!p.to.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.to))] += F;
  }
  EXPECT_GT(moving, 1e-3);
  for (int z = 1; z <= 3; ++z) EXPECT_NEAR(inflow[std::size_t(z)], 0.0, 1e-6) << "zone " << z;
}

double coldTa(int hour) {
  return 265.0 + 0.25 * hour;
}

// The office over two days of weather that a formula writes, run transient.
fs::path transientOfficeIn(const test::TempDir& dir) {
  std::string weather = "WeatherFile MulzonW 2.0\ntwo cold days\n1/1 1/2\n1/1 1 0 0 0.0\n";
  weather += "1/2 2 0 0 0.0\n";
  for (int h = 0; h <= 48; ++h) {
    const int day = h == 48 ? 2 : h / 24 + 1;
    weather += concat({"1/", std::to_string(day), " ", std::to_string(h - 24 * (day - 1)),
                       ":00:00 ", formatG(coldTa(h)), " 101325 3 90 0 0 0 0 0 0\n"});
  }
  test::writeFile(dir / "cold.wth", weather);
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj");
  for (const auto& [from, to] : std::initializer_list<std::pair<std::string, std::string>>{
           {"null ! no weather file", "cold.wth ! weather file"},
           {"afrelax uac Pbldg uPb\n     0", "afrelax uac Pbldg uPb\n     1"},
           {"Jan01 00:00:00  Jan01 24:00:00", "Jan01 00:00:00  Jan02 24:00:00"}}) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const fs::path file = dir / "office.prj";
  test::writeFile(file, text);
  return file;
}

// The transient office: the file has the estimated size, the reader opens it against the
// project, and at every output time of both days each zone's flows balance and the time record
// carries the weather of that hour.
TEST(EngineRun, TransientRunReadsBackBalancedThroughTwoDays) {
  test::TempDir dir;
  const fs::path file = transientOfficeIn(dir);
  EngineRunOf run(file);
  ASSERT_EQ(run.outcome, RunOutcome::Finished) << run.log.messages().size();
  EXPECT_EQ(run.log.errorCount(), 0);
  ASSERT_FALSE(run.progress.empty());
  EXPECT_EQ(run.progress.back(), "PROGRESS 100 Jan02 24:00:00");

  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(run.diagnostics.reporter, project, info, file), 0);
  const SimHeader expected = simHeaderOf(*project);
  const auto layout = SimLayout::of(expected);
  ASSERT_TRUE(layout);
  EXPECT_EQ(std::int64_t(fs::file_size(dir / "office.sim")), layout->fileSize());
  Resultsw r(run.diagnostics.reporter);
  ASSERT_EQ(r.open(dir / "office.sim", file, expected), 0);
  int steps = 0;
  for (int day = 1; day <= 2; ++day) {
    ASSERT_TRUE(r.setDay(day)) << day;
    ASSERT_EQ(r.lastIndex(), 24);
    for (int i = 0; i <= r.lastIndex(); ++i) {
      ASSERT_TRUE(r.loadTimeStep(i)) << day << " " << i;
      EXPECT_EQ(r.loadedTime().dayType, day);
      EXPECT_EQ(r.loadedTime().time, i * 3600);
      EXPECT_FLOAT_EQ(r.loadedTime().Ta, float(coldTa(24 * (day - 1) + i)));
      std::vector<double> inflow(4, 0.0);
      double moving = 0.0;
      for (int n = 1; n <= project->paths.count(); ++n) {
        const AirflowPath& p = *project->paths.at(n);
        const SimPathRecord& rec =
            r.loadedPaths()[std::size_t(SimRecordNumbers::at(r.records().pathRecord, n) - 1)];
        const double F = double(rec.flow0) + rec.flow1;
        moving += std::fabs(F);
        if (!p.from.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.from))] -= F;
        if (!p.to.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.to))] += F;
      }
      EXPECT_GT(moving, 1e-3);
      for (int z = 1; z <= 3; ++z)
        EXPECT_NEAR(inflow[std::size_t(z)], 0.0, 1e-6) << "day " << day << " index " << i;
      ++steps;
    }
  }
  EXPECT_EQ(steps, 50);
}

// Stopped or failed halfway through the period: no results file, the previous one kept.
TEST(EngineRun, TransientRunStoppedOrFailedHalfwayLeavesThePreviousResults) {
  test::TempDir dir;
  const fs::path file = transientOfficeIn(dir);
  test::writeFile(dir / "office.sim", "previous");
  RunHooks hooks;
  int asked = 0;
  std::vector<int> percents;
  hooks.progress = [&](int percent, std::string_view) { percents.push_back(percent); };
  hooks.stopRequested = [&] { return ++asked > 300; };
  test::Diagnostics d;
  EngineLog log;
  EXPECT_EQ(runProjectFile(file, log, d.reporter, hooks), RunOutcome::Stopped);
  ASSERT_FALSE(percents.empty());
  EXPECT_LT(percents.back(), 100);
  EXPECT_EQ(test::readFile(dir / "office.sim"), "previous");
  // The weather ends before the period does: refused before the run, as the front end does.
  std::string text = test::readFile(file);
  text.replace(text.find("Jan02 24:00:00"), 14, "Jan03 24:00:00");
  test::writeFile(file, text);
  EngineRunOf failed(file);
  EXPECT_EQ(failed.outcome, RunOutcome::Failed);
  EXPECT_TRUE(failed.log.mentions(
      "The end date of the simulation must be within the date range in the weather file.",
      Severity::Error));
  EXPECT_EQ(test::readFile(dir / "office.sim"), "previous");
  // Nothing half-written is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(EngineRun, UnsupportedMethodsEndWithoutResults) {
  struct Case {
    const char* replace;
    const char* with;
    const char* message;
  };
  const Case cases[] = {
      {"!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n     0",
       "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n     3",
       "not supported yet: the building airflow test (sim_af 3)"},
      {"!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n    0",
       "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n    5",
       "not supported yet: the contaminant method sim_mf 5"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    EngineRunOf run(officeIn(dir, c.replace, c.with));
    EXPECT_EQ(run.outcome, RunOutcome::Failed) << c.message;
    EXPECT_TRUE(run.log.mentions(c.message, Severity::Error)) << c.message;
    EXPECT_FALSE(fs::exists(dir / "office.sim")) << c.message;
  }
}

// A duct balance run writes the balance file beside the results file, after the project was
// read, and ends with 0 whatever the balance found: the office has no balance terminal; the
// ducts on two levels have one, on ducts without a fan, which therefore cannot be balanced.
TEST(EngineRun, DuctBalanceWritesTheBalanceFileAndTheResults) {
  const std::string balancing = "afrelax uac Pbldg uPb\n     2";
  struct Case {
    const char* project;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* expected;
  };
  const Case cases[] = {
      {"engine-office.prj", {{"afrelax uac Pbldg uPb\n     0", balancing}}, "2\nend\n"},
      {"two-level-ducts.prj",
       {{"afrelax uac Pbldg uPb\n     0", balancing},
        {"T: 0 0 0 0 0 0 0.06 0.06 0 0.5 0 0", "T: 0 0 0 0 0 1 0.06 0.06 0.05 0.5 0 10"}},
       "5\ntrm 4 0.05 0\nend\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / c.project);
    for (const auto& [from, to] : c.edits) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    const fs::path file = dir / "office.prj";
    test::writeFile(file, text);
    EngineRunOf run(file);
    std::string said;
    for (const EngineMessage& m : run.log.messages()) said += messageLine(m) + "\n";
    ASSERT_EQ(run.outcome, RunOutcome::Finished) << c.project << "\n" << said;
    EXPECT_EQ(test::readFile(dir / "office.bal"), c.expected) << c.project;
    EXPECT_GE(fs::last_write_time(dir / "office.bal"), fs::last_write_time(file));
    EXPECT_TRUE(fs::exists(dir / "office.sim")) << c.project;
  }
}

// Parameters that the run control keeps but that do not apply to the run's methods: the short
// time step with no contaminant simulation, its result files, a restart of a steady run. Each is
// noted and ignored, and the results are written.
TEST(EngineRun, ParametersThatDoNotApplyAreNotedAndIgnored) {
  struct Case {
    const char* replace;
    const char* with;
    const char* note;
  };
  const Case cases[] = {
      {"!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n     0",
       "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n     1",
       "the short time step method has no effect"},
      {" 0 0 0 0 0 0 0 0 0 0 1", " 0 1 0 0 0 0 0 0 0 0 1",
       "the .RZF file is not written without the short time step method"},
      {"!restart  date  time\n      0", "!restart  date  time\n      1",
       "the restart file is not used"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    EngineRunOf run(officeIn(dir, c.replace, c.with));
    EXPECT_EQ(run.outcome, RunOutcome::Finished) << c.note;
    EXPECT_TRUE(run.log.mentions(c.note)) << c.note;
    EXPECT_FALSE(run.log.mentions("not written yet")) << c.note;
    EXPECT_TRUE(fs::exists(dir / "office.sim")) << c.note;
  }
}

// A drawing whose zones are not closed: the building check's problems, each with its level and
// cell, and no results.
TEST(EngineRun, BuildingCheckProblemsEndTheRun) {
  test::TempDir dir;
  const fs::path file = dir / "small.prj";
  test::writeFile(file, test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "small.prj"));
  EngineRunOf run(file);
  EXPECT_EQ(run.outcome, RunOutcome::Failed);
  EXPECT_TRUE(run.log.mentions("building check: level 2 row 3 col 2: Zone definition error",
                               Severity::Error));
  EXPECT_TRUE(run.log.mentions("the building check found problems", Severity::Error));
  EXPECT_FALSE(fs::exists(dir / "small.sim"));
}

TEST(EngineRun, StopAndFailureLeaveNoResults) {
  test::TempDir dir;
  EngineRunOf stopped(officeIn(dir), true);
  EXPECT_EQ(stopped.outcome, RunOutcome::Stopped);
  EXPECT_FALSE(fs::exists(dir / "office.sim"));
  // The example as first bundled: no weather at all.
  test::TempDir cold;
  EngineRunOf failed(
      officeIn(cold, "273.150 101325.0  4.000 270.0", "  0.000      0.0  0.000   0.0"));
  EXPECT_EQ(failed.outcome, RunOutcome::Failed);
  EXPECT_TRUE(failed.log.mentions("ambient temperature of the steady weather is 0 K"));
  EXPECT_FALSE(fs::exists(cold / "office.sim"));
  EngineRunOf missing(cold / "none.prj");
  EXPECT_EQ(missing.outcome, RunOutcome::Failed);
}

// Runs the program and returns its exit status and standard output.
std::pair<int, std::string> runProgram(const std::string& arguments) {
  const std::string command = std::string(MULZONX3_PROGRAM) + " " + arguments + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(EngineProgram, ExitStatusesAndProgressLines) {
  test::TempDir dir;
  const fs::path file = officeIn(dir);
  const auto [finished, progress] = runProgram(concat({"'", file.string(), "' -w < /dev/null"}));
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(progress.substr(0, 11), "PROGRESS 0 ");
  EXPECT_NE(progress.find("PROGRESS 100 Jan01 00:00:00\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "office.sim"));
  EXPECT_NE(test::readFile(dir / "office.xlog").find("NOTE: steady airflow:"), std::string::npos);
  EXPECT_EQ(runProgram(concat({"'", file.string(), "' -x"})).first, 2);  // bad usage
  EXPECT_EQ(runProgram(concat({"'", (dir / "none.prj").string(), "' -d < /dev/null"})).first, 2);
}

// The desktop program reads its own stop signals from a signalfd and so blocks them, and a
// started program inherits the block: the engine must still stop on SIGTERM, with status 1.
TEST(EngineProgram, StopsOnASigtermItsParentBlocked) {
  test::TempDir dir;
  // A year at one-second steps: far longer than the test waits.
  const fs::path file = officeIn(dir, "     0      1     30", "     1      1     30");
  std::string text = test::readFile(file);
  const std::string period = "Jan01 00:00:00  Jan01 24:00:00  00:05:00";
  text.replace(text.find(period), period.size(), "Jan01 00:00:00  Dec31 24:00:00  00:00:01");
  test::writeFile(file, text);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execl(MULZONX3_PROGRAM, MULZONX3_PROGRAM, file.c_str(), "-d", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 100 && ended == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ended = ::waitpid(child, &status, WNOHANG);
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the engine went on after SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(fs::exists(dir / "office.sim"));
}

TEST(Progress, LinesRoundTripAndOtherLinesAreMessages) {
  EXPECT_EQ(progressLine(42), "PROGRESS 42");
  EXPECT_EQ(progressLine(120, "Jan02 01:00:00"), "PROGRESS 100 Jan02 01:00:00");
  EXPECT_EQ(progressLine(-3), "PROGRESS 0");
  const std::optional<Progress> p = parseProgressLine("PROGRESS 7 Feb01 12:00:00\r\n");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->percent, 7);
  EXPECT_EQ(p->text, "Feb01 12:00:00");
  for (const char* other : {"ERROR: no weather", "PROGRESS", "PROGRESS x", "PROGRESS 101",
                            "PROGRESS 5x", "PROGRESSING 5", "PROGRESS -1"})
    EXPECT_FALSE(parseProgressLine(other)) << other;
}

}  // namespace
}  // namespace mz
