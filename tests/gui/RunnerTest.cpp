// The desktop runner on the offscreen platform: the stand-in engine through QProcess with the
// progress dialog, the event loop turning meanwhile, Cancel and the kill after it, and a real
// run that ends in results mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "MainWindow.h"
#include "OffscreenTest.h"
#include "QtEngine.h"
#include "QtUi.h"
#include "app/session/Session.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// The stand-in engine's behaviour for one test.
class FakeEnv {
 public:
  // Each variable is set with overwrite on, so any value already in the process environment is
  // replaced. The names are kept so that the destructor can unset exactly these names when the
  // test's scope ends, before the next test reads the environment.
  FakeEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (const auto& [name, value] : vars) {
      setenv(name, value, 1);
      names_.push_back(name);
    }
  }
  ~FakeEnv() {
    for (const char* name : names_) unsetenv(name);
  }

 private:
  // These are pointers to the caller's strings, not copies. The literals passed in by the tests
  // last for the whole program.
  std::vector<const char*> names_;
};

// Records what the engine reports: each progress percentage in the order it arrives, how many
// message lines came and the text of the latest one. The flag passed with each line is ignored.
struct Heard final : EngineListener {
  void progress(const Progress& p) override { percents.push_back(p.percent); }
  void message(std::string_view line, bool) override {
    ++lines;
    last = std::string(line);
  }
  std::vector<int> percents;
  int lines = 0;
  std::string last;
};

class Runner : public test::OffscreenTest {
 protected:
  // The program named by FAKE_ENGINE, given "-d" and the path of a project inside the test's
  // temporary directory.
  EngineCommand command() const {
    return EngineCommand{FAKE_ENGINE, {(dir / "office.prj").native(), "-d"}};
  }
  // Runs the engine while a timer counts the turns of the event loop.
  EngineOutcome runCounting(QtEngine& engine, Heard& heard) {
    // The ticker's timeouts can only be delivered while run() lets the event loop turn, so ticks
    // counts those turns. seconds measures the whole run; for example, 850 ms elapsed becomes
    // 0.85.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    const EngineOutcome outcome = engine.run(command(), heard);
    seconds = double(clock.elapsed()) / 1000.0;
    return outcome;
  }
  void pressCancelAfter(QtEngine& engine, int ms) {
    // The single shot fires from inside run() and clicks the first push button found under the
    // progress dialog. A failed ASSERT here only leaves the lambda, so the run goes on to its end
    // and the test's later expectations fail.
    QTimer::singleShot(ms, [&engine] {
      ASSERT_NE(engine.progressDialog(), nullptr);
      auto* cancel = engine.progressDialog()->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      cancel->click();
    });
  }

  test::TempDir dir;
  QWidget window;
  int ticks = 0;
  double seconds = 0.0;
};

// Twenty steps of 30 ms give about 600 ms of engine time. Once run() returns, the dialog must be
// gone and the engine no longer busy.
TEST_F(Runner, ProgressReachesTheDialogWhileTheEventLoopTurns) {
  FakeEnv env{{"FAKE_ENGINE_STEPS", "20"}, {"FAKE_ENGINE_STEP_MS", "30"}};
  window.show();
  QtEngine engine(&window);
  Heard heard;
  int shownValue = -1;
  // At 400 ms the run is about two thirds done, so the dialog's value must lie strictly between 0
  // and 100. With no dialog, shownValue stays -1 and the later check fails.
  QTimer::singleShot(400, [&] {
    if (engine.progressDialog()) shownValue = engine.progressDialog()->value();
  });
  const EngineOutcome o = runCounting(engine, heard);
  EXPECT_EQ(o.end, EngineEnd::Exited);
  EXPECT_EQ(o.status, 0);
  EXPECT_FALSE(o.cancelled);
  EXPECT_EQ(heard.percents.back(), 100);
  EXPECT_EQ(heard.last, "a message line");
  EXPECT_GT(ticks, 20);  // 600 ms of engine time at a tick each 10 ms
  EXPECT_GT(shownValue, 0);
  EXPECT_LT(shownValue, 100);
  EXPECT_EQ(engine.progressDialog(), nullptr);
  EXPECT_FALSE(engine.busy());
}

TEST_F(Runner, ExitStatusesAndSignalsComeBackAsTheyEnded) {
  struct Case {
    const char *var, *value;
    EngineEnd end;
    int status;
  };
  // Exit codes 1 and 3 come back as Exited with that status. Signal 9 comes back as Signalled with
  // status 0.
  for (const Case& c : {Case{"FAKE_ENGINE_EXIT", "1", EngineEnd::Exited, 1},
                        Case{"FAKE_ENGINE_EXIT", "3", EngineEnd::Exited, 3},
                        Case{"FAKE_ENGINE_SIGNAL", "9", EngineEnd::Signalled, 0}}) {
    SCOPED_TRACE(c.value);
    FakeEnv env{{c.var, c.value}};
    QtEngine engine(&window);
    Heard heard;
    const EngineOutcome o = engine.run(command(), heard);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.status, c.status);
    // The lower bound is 1 for status 1 and 2 otherwise. Status 3 gives 2*1+0 = 2, the signal case
    // with status 0 also gives 2*1+0 = 2, and status 1 gives 2*0+1 = 1.
    EXPECT_GE(engineStatusOf(o), 2 * (c.status != 1) + (c.status == 1));
  }
  QtEngine engine(&window);
  Heard heard;
  // A program path that does not exist in the temporary directory ends as NotFound, not as an exit
  // status.
  EXPECT_EQ(engine.run({dir / "nowhere", {}}, heard).end, EngineEnd::NotFound);
}

TEST_F(Runner, CancelStopsTheEngineWithTheUsersStatus) {
  // A thousand steps of 20 ms would take 20 s. Cancel at 300 ms must end the run in under 3 s,
  // with the engine exiting rather than being signalled, and with status 1 reported.
  FakeEnv env{{"FAKE_ENGINE_STEPS", "1000"}, {"FAKE_ENGINE_STEP_MS", "20"}};
  QtEngine engine(&window);
  Heard heard;
  pressCancelAfter(engine, 300);
  const EngineOutcome o = runCounting(engine, heard);
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(o.end, EngineEnd::Exited);
  EXPECT_EQ(engineStatusOf(o), 1);
  EXPECT_LT(seconds, 3.0);
}

TEST_F(Runner, EscapeInTheProgressDialogIsCancel) {
  FakeEnv env{{"FAKE_ENGINE_STEPS", "1000"}, {"FAKE_ENGINE_STEP_MS", "20"}};
  QtEngine engine(&window);
  Heard heard;
  window.show();
  bool shownAfterEscape = false;
  QTimer::singleShot(300, [&] {
    QProgressDialog* dialog = engine.progressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // reject() is what Escape triggers on a QDialog, so this stands for the user pressing Escape.
    dialog->reject();
    // The dialog stays while the engine stops.
    shownAfterEscape = dialog->isVisible();
  });
  const EngineOutcome o = runCounting(engine, heard);
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(engineStatusOf(o), 1);
  EXPECT_TRUE(shownAfterEscape);
}

TEST_F(Runner, AnEngineDeafToSigtermIsKilledAfterTheDelay) {
  FakeEnv env{{"FAKE_ENGINE_STEPS", "1000"},
              {"FAKE_ENGINE_STEP_MS", "20"},
              {"FAKE_ENGINE_IGNORE_TERM", "1"}};
  // The 700 ms argument is the delay before the kill. With Cancel at 200 ms, the kill comes no
  // earlier than about 900 ms, and the 0.85 s bound leaves room for timer slack. The killed engine
  // ends as Signalled.
  QtEngine engine(&window, std::chrono::milliseconds(700));
  Heard heard;
  pressCancelAfter(engine, 200);
  const EngineOutcome o = runCounting(engine, heard);
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(o.end, EngineEnd::Signalled);
  EXPECT_EQ(engineStatusOf(o), 1);
  EXPECT_GE(seconds, 0.85);
  EXPECT_LT(seconds, 5.0);
}

TEST_F(Runner, MegabytesOfOutputDoNotStallTheEngine) {
  // Output that is not read while the engine runs would fill its pipes and block it. 4 MB of
  // 100-byte lines is 4194304 / 100 = 41943 lines per channel, so 83886 lines for both channels.
  FakeEnv env{{"FAKE_ENGINE_SPAM_MB", "4"}};
  QtEngine engine(&window);
  Heard heard;
  const EngineOutcome o = engine.run(command(), heard);
  EXPECT_EQ(o.end, EngineEnd::Exited);
  EXPECT_EQ(o.status, 0);
  // 4 MB of 100-byte lines on each channel, then the closing line.
  EXPECT_GE(heard.lines, 2 * 41943);
  EXPECT_EQ(heard.last, "a message line");
}

class RunWindow : public test::OffscreenTest {
 protected:
  void SetUp() override {
    // The project is copied into the temporary directory so that the run writes office.sim there.
    // A project that fails to open stops the test before any window is built.
    fs::copy_file(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj", dir / "office.prj");
    ASSERT_TRUE(life.openProjectFile((dir / "office.prj").native()));
  }
  test::TempDir dir;
  ScriptedUi scripted;
  QtUi qtUi;
  // Declaration order matters here: session is built from scripted, and life from session, so each
  // must follow the member it uses.
  Session session{scripted};
  ProjectLife life{session};
};

// The real engine replaces the configured program. The checks read lastRun straight after
// dispatchCommand, so the command is expected to return only once the run has ended. A run that
// needed no message leaves the scripted UI without Message events.
TEST_F(RunWindow, RunSimulationWithTheRealEngineEndsInResultsMode) {
  MainWindow window(session, qtUi, life);
  window.show();
  window.engine().setProgramOverride(fs::path(MULZONX3_PROGRAM));
  ASSERT_TRUE(window.commands().commandState(cmd::kRunSimulation).enabled);
  window.commands().dispatchCommand(cmd::kRunSimulation);
  const RunResult& r = window.commands().lastRun();
  EXPECT_EQ(r.engineStatus, 0);
  EXPECT_TRUE(r.resultsAvailable);
  EXPECT_EQ(window.commands().view().mode, ViewMode::Results);
  EXPECT_TRUE(window.commands().results().active());
  EXPECT_TRUE(fs::exists(dir / "office.sim"));
  EXPECT_TRUE(scripted.eventsOf(UiEvent::Kind::Message).empty());
}

TEST_F(RunWindow, ClosingTheWindowCancelsTheRunFirst) {
  FakeEnv env{{"FAKE_ENGINE_STEPS", "1000"}, {"FAKE_ENGINE_STEP_MS", "20"}};
  MainWindow window(session, qtUi, life);
  window.show();
  window.engine().setProgramOverride(fs::path(FAKE_ENGINE));
  // The close is requested 300 ms into a run of about 20 s. It cancels the run, which then reports
  // status 1, and exactly one Message event with caption "NOTE" results.
  QTimer::singleShot(300, &window, [&window] { window.close(); });
  window.commands().dispatchCommand(cmd::kRunSimulation);
  EXPECT_EQ(window.commands().lastRun().engineStatus, 1);
  // The close asked for during the run happens once it has ended.
  for (int i = 0; i < 50 && window.isVisible(); ++i) QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  const auto notes = scripted.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].caption, "NOTE");
}

}  // namespace
}  // namespace mz
