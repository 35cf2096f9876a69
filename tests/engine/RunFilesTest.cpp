// The temporaries a run writes its results through: a run killed outright leaves its temporary,
// and the next run of the project removes it, unless another run of the project is still going;
// an engine whose progress reader went away ends as stopped and removes its own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/RunFiles.h"
#include "engine/Simulation.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

fs::path officeIn(const test::TempDir& dir) {
  const fs::path file = dir / "office.prj";
  test::writeFile(file,
                  test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj"));
  return file;
}

// The office run transient over a year at one-second steps: far longer than a test waits.
fs::path longRunIn(const test::TempDir& dir) {
  const fs::path file = officeIn(dir);
  std::string text = test::readFile(file);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"     0      1     30", "     1      1     30"},
        {"Jan01 00:00:00  Jan01 24:00:00  00:05:00", "Jan01 00:00:00  Dec31 24:00:00  00:00:01"}}) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  test::writeFile(file, text);
  return file;
}

std::vector<std::string> namesIn(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> temporariesIn(const test::TempDir& dir, const fs::path& project) {
  std::vector<std::string> found;
  for (const std::string& name : namesIn(dir))
    if (isRunTemporaryOf(project, name)) found.push_back(name);
  return found;
}

RunOutcome runIn(const fs::path& file, EngineLog& log) {
  test::Diagnostics diagnostics;
  return runProjectFile(file, log, diagnostics.reporter, {});
}

TEST(RunFiles, TemporariesAreKnownByTheirNameOnly) {
  const fs::path project = "/somewhere/office.prj";
  const std::string made = runTemporaryPrefix("/somewhere/office.sim") + "k3x9a0zq";
  EXPECT_TRUE(isRunTemporaryOf(project, made)) << made;
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".office.bal.run-0a1b2c3d", true},
      {"office.sim.20261213", false},        // a copy a person dated
      {".office.prj.k3x9a0zq", false},       // the desktop program's save of the project
      {".office.sim.run-k3x9a0z", false},    // too short
      {".office.sim.run-k3x9a0zq1", false},  // too long
      {".office.sim.run-k3x9-0zq", false},
      {".other.sim.run-k3x9a0zq", false},  // another project
      {".office.v2.sim.run-k3x9a0zq", false},
      {".office..run-k3x9a0zq", false},
      {".office.run-lock", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRunTemporaryOf(project, c.name), c.temporary) << c.name;
}

// What killed runs left is removed at the next run, and only that: a person's copy stays, and
// the run leaves nothing of its own.
TEST(RunFiles, TheNextRunRemovesStaleTemporaries) {
  test::TempDir dir;
  const fs::path file = officeIn(dir);
  test::writeFile(dir / ".office.sim.run-k3x9a0zq", "half a results file");
  test::writeFile(dir / ".office.bal.run-0a1b2c3d", "half a balance file");
  test::writeFile(dir / "office.sim.20261213", "a copy");
  EngineLog log;
  EXPECT_EQ(runIn(file, log), RunOutcome::Finished);
  EXPECT_TRUE(log.mentions("removed .office.sim.run-k3x9a0zq"));
  EXPECT_EQ(namesIn(dir),
            (std::vector<std::string>{"office.prj", "office.sim", "office.sim.20261213"}));
}

// While another run of the project holds its lock, its temporaries are its results to be.
TEST(RunFiles, ATemporaryOfARunningEngineIsLeftAlone) {
  test::TempDir dir;
  const fs::path file = officeIn(dir);
  const fs::path live = dir / ".office.sim.run-k3x9a0zq";
  {
    EngineLog other;
    const ProjectRunLock running(file, other);  // stands for the running engine
    ASSERT_TRUE(running.held());
    test::writeFile(live, "being written");
    EngineLog log;
    EXPECT_EQ(runIn(file, log), RunOutcome::Finished);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(ProjectRunLock::lockFileOf(file)));
  }
  EXPECT_FALSE(fs::exists(ProjectRunLock::lockFileOf(file)));
  EngineLog log;
  EXPECT_EQ(runIn(file, log), RunOutcome::Finished);
  EXPECT_FALSE(fs::exists(live));
}

// The engine started with standard output on a pipe; its process id and the pipe's read end.
struct Engine {
  pid_t pid = -1;
  int output = -1;

  explicit Engine(const fs::path& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      const int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      ::dup2(pipeEnds[1], 1);
      ::dup2(devnull, 2);
      ::close(pipeEnds[0]);
      ::execl(MULZONX3_PROGRAM, MULZONX3_PROGRAM, file.c_str(), "-d", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output = pipeEnds[0];
  }
  ~Engine() {
    if (output >= 0) ::close(output);
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Reads its progress until `done` says so or the output ends.
  template <class Done>
  void readUntil(Done done) {
    char buffer[256];
    while (!done()) {
      const ssize_t got = ::read(output, buffer, sizeof buffer);
      if (got <= 0) return;
    }
  }
  // The wait status once it ended within ten seconds.
  std::optional<int> ended() {
    for (int tries = 0; tries < 100; ++tries) {
      int status = 0;
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        pid = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }
};

// Killed outright, the engine leaves its temporary; the next run of the project removes it.
TEST(RunFiles, AKilledEnginesTemporaryGoesAtTheNextRun) {
  test::TempDir dir;
  const fs::path file = longRunIn(dir);
  {
    Engine engine(file);
    ASSERT_GT(engine.pid, 0);
    engine.readUntil([&] { return !temporariesIn(dir, file).empty(); });
    ASSERT_EQ(temporariesIn(dir, file).size(), 1u);
    ::kill(engine.pid, SIGKILL);
    ASSERT_TRUE(engine.ended());
  }
  ASSERT_EQ(temporariesIn(dir, file).size(), 1u);
  officeIn(dir);  // back to the short steady run
  EngineLog log;
  EXPECT_EQ(runIn(file, log), RunOutcome::Finished);
  EXPECT_TRUE(temporariesIn(dir, file).empty());
  EXPECT_FALSE(fs::exists(ProjectRunLock::lockFileOf(file)));
}

// The program that read the progress went away: the engine ends as stopped (status 1, not
// SIGPIPE), says so in its log and leaves neither results nor a temporary.
TEST(RunFiles, AnEngineWhoseProgressReaderWentAwayEndsStopped) {
  test::TempDir dir;
  const fs::path file = longRunIn(dir);
  Engine engine(file);
  ASSERT_GT(engine.pid, 0);
  engine.readUntil([&] { return !temporariesIn(dir, file).empty(); });
  ::close(engine.output);
  engine.output = -1;
  const std::optional<int> status = engine.ended();
  ASSERT_TRUE(status) << "the engine went on without its reader";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(test::readFile(dir / "office.xlog").find("stopped: the progress output was closed"),
            std::string::npos);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"office.prj", "office.xlog"}));
}

}  // namespace
}  // namespace mz
