// mulzon run as a user runs it: on a copy of the engine tests' office, with the real engine and
// with a stand-in engine that ends in each of the ways an engine can end.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "simulation/RunSequence.h"
#include "support/TestSupport.h"

extern char** environ;

namespace mz {
namespace {

namespace fs = std::filesystem;
using test::Diagnostics;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

// What one run leaves behind. status stays -1 when the spawn fails or when mulzon ends by a signal
// instead of exiting; seconds is wall time from just before the spawn until the child is reaped.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  double seconds = 0.0;
};

struct Spawn {
  std::vector<std::string> args;
  std::vector<std::string> env;                   // NAME=value added to the test's own
  // The delay is counted from the spawn, and the sleep happens inside the timed span, so
  // Outcome::seconds includes it.
  std::optional<std::chrono::milliseconds> term;  // SIGTERM to mulzon after this long
};

// Spawns MULZON_CLI with standard output and standard error sent to two files in a fresh temporary
// directory, waits for it, then reads both files into the Outcome. Files hold any amount of output
// while the parent only waits, so a child writing megabytes to both channels cannot stall on a
// full pipe.
Outcome runMulzon(const Spawn& s, const fs::path& appData) {
  TempDir io;
  const std::string outPath = (io / "out").native();
  const std::string errPath = (io / "err").native();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens descriptors 1 and 2 onto the files before it starts, and O_TRUNC empties them,
  // so the parent never shares or reads a half-open file.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> env;
  // Inherited APPDATA and FAKE_ENGINE_ variables are dropped, so each run sees only the values
  // this test chooses. The lengths 8 and 12 are the lengths of the two prefixes.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "APPDATA=", 8) != 0 && std::strncmp(*e, "FAKE_ENGINE_", 12) != 0)
      env.emplace_back(*e);
  // Every run gets a per-test APPDATA, so per-user files land in a temporary directory; the log
  // test relies on this to check that no per-user log appears.
  env.push_back("APPDATA=" + appData.native());
  // The case's own variables come last, and because FAKE_ENGINE_ variables were filtered out
  // above, none of them appears twice.
  env.insert(env.end(), s.env.begin(), s.env.end());
  std::vector<char*> envp;
  // envp and argv point into the strings of env and argStore, so both vectors must stay alive and
  // unchanged until posix_spawn returns.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The program path is also argv[0].
  std::vector<std::string> argStore = {MULZON_CLI};
  argStore.insert(argStore.end(), s.args.begin(), s.args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  Outcome run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, MULZON_CLI, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn reports failure through its return value; the default Outcome (status -1, empty
  // output) is then returned and the test's status check fails.
  if (spawned != 0) return run;
  if (s.term) {
    std::this_thread::sleep_for(*s.term);
    kill(pid, SIGTERM);
  }
  int wstatus = 0;
  // The output files are read only after the child has been reaped, so they hold everything it
  // wrote.
  waitpid(pid, &wstatus, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = test::readFile(outPath);
  run.err = test::readFile(errPath);
  return run;
}

class RunCli : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj", project);
  }
  // Prefixes the run subcommand, so callers pass only the project and switches.
  Outcome run(std::vector<std::string> args, std::vector<std::string> env = {},
              std::optional<std::chrono::milliseconds> term = std::nullopt) {
    args.insert(args.begin(), "run");
    return runMulzon({args, env, term}, appData.path());
  }
  // The fake engine's run of the project with its environment.
  Outcome fake(std::vector<std::string> env,
               std::optional<std::chrono::milliseconds> term = std::nullopt) {
    return run({project.native(), "--engine", FAKE_ENGINE}, std::move(env), term);
  }
  // Reads the project back from disk, as saved, and returns the results estimate for it; the CLI
  // tests compare the engine's results file and mulzon's printed estimate against this number.
  std::int64_t estimatedBytes() {
    Diagnostics d;
    std::unique_ptr<Project> p;
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, p, info, project), 0);
    return estimateResults(*p)->bytes;
  }

  // Declaration order matters: work must be constructed before project, whose initializer joins a
  // name onto it.
  TempDir appData;
  TempDir work;
  fs::path project = work / "office.prj";
};

TEST_F(RunCli, TheRealEngineWritesAResultsFileOfTheEstimatedSize) {
  const Outcome r = run({project.native(), "--engine", MULZONX3_PROGRAM});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::int64_t bytes = estimatedBytes();
  EXPECT_EQ(std::int64_t(fs::file_size(work / "office.sim")), bytes);
  EXPECT_THAT(r.out, HasSubstr(cformat("estimated results size: %lld bytes (", (long long)bytes)));
  // Standard error is no terminal here: a line for each tenth reached, the last one 100 %.
  EXPECT_THAT(r.err, HasSubstr("PROGRESS 100% "));
}

// A duct balance run: the engine writes the balance file, and mulzon says its status. The ducts
// on two levels get a balance terminal on ducts without a fan: they cannot be balanced.
TEST_F(RunCli, ADuctBalanceRunWritesTheBalanceFile) {
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "two-level-ducts.prj");
  const std::pair<std::string, std::string> edits[] = {
      {"afrelax uac Pbldg uPb\n     0", "afrelax uac Pbldg uPb\n     2"},
      {"T: 0 0 0 0 0 0 0.06 0.06 0 0.5 0 0", "T: 0 0 0 0 0 1 0.06 0.06 0.05 0.5 0 10"}};
  // Each edit must find its text in the fixture; the ASSERT stops the test with the missing text
  // if the fixture ever changes.
  for (const auto& [from, to] : edits) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  test::writeFile(project, text);
  const Outcome r = run({project.native(), "--engine", MULZONX3_PROGRAM});
  ASSERT_EQ(r.status, 0) << r.err;
  // The balance file's exact contents are fixed, and its first line matches the status mulzon
  // prints.
  EXPECT_EQ(test::readFile(work / "office.bal"), "5\ntrm 4 0.05 0\nend\n");
  EXPECT_THAT(r.out, HasSubstr("duct balance status 5: " + (work / "office.bal").native()));
  EXPECT_TRUE(fs::exists(work / "office.sim"));
}

TEST_F(RunCli, ATransientRunOfTheRealEngineWritesTheEstimatedSize) {
  // The bundled office over its three days of weather, at 15-minute output.
  const fs::path examples = fs::path(MULZON_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "office.wth", work / "office.wth");
  std::string text = test::readFile(examples / "office.prj");
  // The first field of this line changes from 0 to 1; the check on standard error for "transient
  // airflow" confirms which run follows.
  const std::string methods = "\n     0      1     30";
  // Only the middle step changes, from one hour to 15 minutes, giving 24 h / 15 min = 96 output
  // blocks a day.
  const std::string steps = "00:05:00 01:00:00 01:00:00";
  ASSERT_NE(text.find(methods), std::string::npos);
  ASSERT_NE(text.find(steps), std::string::npos);
  text.replace(text.find(methods), methods.size(), "\n     1      1     30");
  text.replace(text.find(steps), steps.size(), "00:05:00 00:15:00 01:00:00");
  test::writeFile(project, text);
  const Outcome r = run({project.native(), "--engine", MULZONX3_PROGRAM});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("transient airflow"));
  const std::int64_t bytes = estimatedBytes();
  // Three whole days of 96 + 2 blocks each.
  EXPECT_GT(bytes, 3 * 98 * 28);
  EXPECT_EQ(std::int64_t(fs::file_size(work / "office.sim")), bytes);
}

// A fan of 1e38 kg/s into the office: the engine's results overflow, and the run fails with
// the engine's reason instead of ending as finished; the earlier results stay.
TEST_F(RunCli, ARunWhoseResultsOverflowFailsAndKeepsThePreviousResults) {
  std::string text = test::readFile(project);
  // The three edits raise the flow element count to two, append the fan element, and change the
  // last field of one record from 1 to 2.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"1 ! flow elements:\n", "2 ! flow elements:\n"},
        {" 0 0.01 0.5\n-999", " 0 0.01 0.5\n2 23 fan_cmf fan\nfan\n 1e38 0\n-999"},
        {"   5    0  -1   2   1", "   5    0  -1   2   2"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  test::writeFile(project, text);
  // A stale results file that the failed run must leave byte for byte.
  test::writeFile(work / "office.sim", "previous");
  const Outcome r = run({project.native(), "--engine", MULZONX3_PROGRAM});
  EXPECT_NE(r.status, 0);
  EXPECT_THAT(r.err, HasSubstr("are not finite: the pressure difference across path 1"));
  EXPECT_EQ(test::readFile(work / "office.sim"), "previous");
}

TEST_F(RunCli, DryRunEstimatesWithoutSavingOrRunning) {
  const std::string before = test::readFile(project);
  const fs::path args = work / "args";
  const Outcome r = run({project.native(), "--dry-run", "--engine", FAKE_ENGINE},
                        {"FAKE_ENGINE_ARGS=" + args.native()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            cformat("estimated results size: %lld bytes (0.00 MB)\n", (long long)estimatedBytes()));
  EXPECT_EQ(test::readFile(project), before);
  EXPECT_FALSE(fs::exists(args));
}

TEST_F(RunCli, InputOnlySavesAndRunsNothing) {
  const fs::path args = work / "args";
  // The file's time is moved an hour back first, so a save is seen as a later time even where
  // timestamps are coarse.
  fs::last_write_time(project, fs::last_write_time(project) - std::chrono::hours(1));
  const auto before = fs::last_write_time(project);
  const Outcome r = run({project.native(), "--input-only", "--engine", FAKE_ENGINE},
                        {"FAKE_ENGINE_ARGS=" + args.native()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_GT(fs::last_write_time(project), before);
  EXPECT_FALSE(fs::exists(args));
}

TEST_F(RunCli, TheEngineGetsTheAbsoluteProjectAndItsSwitchAsArguments) {
  const fs::path args = work / "args";
  // A relative project path is made absolute for the engine.
  const Outcome r = run({fs::relative(project).native(), "--engine", FAKE_ENGINE},
                        {"FAKE_ENGINE_ARGS=" + args.native()});
  EXPECT_EQ(test::readFile(args), project.native() + "\n-d\n");
  (void)r;
}

TEST_F(RunCli, EachWayTheEngineEndsGivesItsStatusAndMessage) {
  // A results file that fits the project, from the real engine.
  ASSERT_EQ(run({project.native(), "--engine", MULZONX3_PROGRAM}).status, 0);
  const fs::path fits = work / "fits.sim";
  fs::copy_file(work / "office.sim", fits);
  struct Case {
    const char* name;
    std::vector<std::string> env;
    int status;
    const char* message;  // on standard error, or nullptr for no ending message
  };
  const std::string simEnv = "FAKE_ENGINE_SIM=" + fits.native();
  for (const Case& c : {
           Case{"normal end with results", {simEnv}, 0, nullptr},
           Case{"normal end without results", {}, 1, "does not fit the project"},
           Case{"stopped by the user",
                {"FAKE_ENGINE_EXIT=1"},
                1,
                "NOTE: MULZONX3: simulation terminated by user."},
           Case{"failed",
                {"FAKE_ENGINE_EXIT=3"},
                1,
                "ERROR: MULZONX3: simulation terminated abnormally."},
           Case{"killed by a signal",
                {"FAKE_ENGINE_SIGNAL=9"},
                1,
                "ERROR: MULZONX3: simulation terminated abnormally."},
           Case{"megabytes on both channels", {"FAKE_ENGINE_SPAM_MB=8", simEnv}, 0, nullptr},
       }) {
    SCOPED_TRACE(c.name);
    // Each case starts without office.sim, so results left by an earlier case cannot make "normal
    // end without results" pass.
    fs::remove(work / "office.sim");
    const Outcome r = fake(c.env);
    // The error text is cut to 2000 characters because the megabytes case fills standard error.
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
    if (c.message)
      EXPECT_THAT(r.err, HasSubstr(c.message));
    else
      EXPECT_THAT(r.err, Not(HasSubstr("MULZONX.EXE")));
    EXPECT_THAT(r.err, HasSubstr("MULZONX3: a message line\n"));
  }
}

TEST_F(RunCli, ProgressIsALinePerTenthWhenNotOnATerminal) {
  // Forty steps give eleven progress lines, one for each tenth from 0 to 100 %.
  const Outcome r = fake({"FAKE_ENGINE_STEPS=40"});
  std::vector<std::string> progress;
  std::size_t at = 0;
  // Each match is cut at the next '%', and the search resumes from that '%', so "PROGRESS 10" is
  // recorded without its sign.
  while ((at = r.err.find("PROGRESS ", at)) != std::string::npos) {
    const std::size_t end = r.err.find('%', at);
    progress.push_back(r.err.substr(at, end - at));
    at = end;
  }
  EXPECT_EQ(progress,
            (std::vector<std::string>{"PROGRESS 0", "PROGRESS 10", "PROGRESS 20", "PROGRESS 30",
                                      "PROGRESS 40", "PROGRESS 50", "PROGRESS 60", "PROGRESS 70",
                                      "PROGRESS 80", "PROGRESS 90", "PROGRESS 100"}));
}

TEST_F(RunCli, SigtermToTheToolCancelsTheRun) {
  // Forty steps of 20 ms would take about 20 s; SIGTERM comes at 0.7 s, and the 4 s bound shows
  // the run was cut short instead of finishing.
  const Outcome r =
      fake({"FAKE_ENGINE_STEPS=1000", "FAKE_ENGINE_STEP_MS=20"}, std::chrono::milliseconds(700));
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("NOTE: MULZONX3: simulation terminated by user."));
  EXPECT_LT(r.seconds, 4.0);
}

TEST_F(RunCli, AnEngineThatIgnoresSigtermIsKilledFiveSecondsLater) {
  const Outcome r =
      fake({"FAKE_ENGINE_STEPS=2000", "FAKE_ENGINE_STEP_MS=10", "FAKE_ENGINE_IGNORE_TERM=1"},
           std::chrono::milliseconds(500));
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("NOTE: MULZONX3: simulation terminated by user."));
  EXPECT_GE(r.seconds, 5.4);
  EXPECT_LT(r.seconds, 15.0);
}

TEST_F(RunCli, RefusalsStopBeforeTheEngine) {
  // An output step of 35 minutes does not divide the day.
  std::string text = test::readFile(project);
  const std::string steps = "00:05:00 01:00:00 01:00:00";
  ASSERT_NE(text.find(steps), std::string::npos);
  // 35 minutes does not divide the 1440 minutes of a day, so the check refuses the project before
  // the engine starts, which the missing args file confirms.
  text.replace(text.find(steps), steps.size(), "00:05:00 00:35:00 01:00:00");
  test::writeFile(project, text);
  const fs::path args = work / "args";
  Outcome r = fake({"FAKE_ENGINE_ARGS=" + args.native()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("ERROR: 24 hours must be a multiple of the Output time step."));
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(args));

  // The fixture is restored so that the second refusal comes only from an engine path that does
  // not exist.
  fs::copy_file(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj", project,
                fs::copy_options::overwrite_existing);
  r = run({project.native(), "--engine", (work / "nowhere").native()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("ERROR: MULZONX3 was not found in the MulzonW directory."));
}

TEST_F(RunCli, LogGoesToTheFileGivenAndNotToThePerUserLog) {
  const fs::path log = work / "office-run.log";
  const Outcome r =
      runMulzon({{"--log", log.native(), "run", project.native(), "--engine", FAKE_ENGINE}, {}, {}},
                appData.path());
  EXPECT_EQ(r.status, 1);  // the stand-in writes no results
  const std::string logged = test::readFile(log);
  EXPECT_THAT(logged, HasSubstr("MULZONX3: a message line\n"));
  EXPECT_THAT(logged, HasSubstr("Time to check/save/simulate:"));
  // The per-user log would sit under the test's APPDATA, so its absence shows the log went only to
  // the given file.
  EXPECT_FALSE(fs::exists(appData / "Mulzon" / "MulzonW 3.0" / "MULZONW3.log"));

  // The engine's own logs beside the project (its messages, the control network's) are no place
  // for the tool's: the engine would write over them during the run. They are refused before
  // anything is written to them.
  for (const char* name : {"office.xlog", "office.log"}) {
    SCOPED_TRACE(name);
    test::writeFile(work / name, "the engine's log of the last run\n");
    const Outcome clash = runMulzon(
        {{"--log", (work / name).native(), "run", project.native(), "--engine", FAKE_ENGINE},
         {},
         {}},
        appData.path());
    // Status 2, unlike the run failures' 1; the log's old contents must survive, showing the
    // refusal came before any write.
    EXPECT_EQ(clash.status, 2);
    EXPECT_THAT(clash.err, HasSubstr("is the engine's own log of the project"));
    EXPECT_EQ(test::readFile(work / name), "the engine's log of the last run\n");
  }
}

}  // namespace
}  // namespace mz
