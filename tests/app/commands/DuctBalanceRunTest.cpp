// Run Simulation on a duct balance project: when the engine ends with 0, the balance file it
// left is read, applied with the user's consent, and the terminals above their maximum are
// listed in the Find & Replace window.

#include <gtest/gtest.h>

#include "app/commands/Commands.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "model/Project.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Keeps the Find & Replace window open, as the desktop program does.
struct ModelessWindow : WindowPort {
  int shown = 0;
  bool showModeless(Sheet&, std::function<void()>) override {
    ++shown;
    return true;
  }
};

// An engine that ends with 0 after writing the balance file given.
struct BalanceEngine : EnginePort {
  std::string balance;
  int runs = 0;
  EngineOutcome run(const EngineCommand& command, EngineListener&) override {
    ++runs;
    fs::path file = command.arguments.front();
    test::writeFile(file.replace_extension(".bal"), balance);
    return {EngineEnd::Exited, 0, false};
  }
};

TEST(DuctBalanceRun, TheBalanceFileIsAppliedAndTerminalsAboveTheirMaximumListed) {
  test::TempDir dir;
  // Terminal 4 of the ducts on two levels as a balance terminal, at most 10.
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "two-level-ducts.prj");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"afrelax uac Pbldg uPb\n     0",
                                            "afrelax uac Pbldg uPb\n     2"},
        {"T: 0 0 0 0 0 0 0.06 0.06 0 0.5 0 0", "T: 0 0 0 0 0 1 0.06 0.06 0.05 0.5 0 10"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  const fs::path file = dir / "ducts.prj";
  test::writeFile(file, text);

  ScriptedUi ui;
  Session session{ui};
  session.startDirectory = dir.path();
  ProjectLife life{session};
  ASSERT_TRUE(life.openProjectFile(file.native()));
  ModelessWindow window;
  MainCommands commands(session, life, window);
  BalanceEngine engine;
  engine.balance = "1\ntrm 4 0.05 20\nend\n";
  commands.setEnginePort(&engine);
  ui.answer(Answer::Yes);
  ui.answer(Answer::Yes);
  EXPECT_TRUE(commands.dispatchCommand(cmd::kRunSimulation));
  EXPECT_EQ(engine.runs, 1);
  EXPECT_EQ(life.project().junctions.at(4)->terminal.balanceCoefficient, 20.0f);
  EXPECT_TRUE(life.project().marks.modified);
  ASSERT_NE(commands.replaceWindow(), nullptr);
  EXPECT_EQ(window.shown, 1);
  EXPECT_EQ(commands.replaceWindow()->listed(), std::vector<int>{4});
  EXPECT_TRUE(ui.scriptUsedUp());
}

}  // namespace
}  // namespace mz
