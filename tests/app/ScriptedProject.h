#pragma once
// The program's commands over one project, driven by `mulzon edit` scripts without a display:
// the fixture of the data-dialog tests, with the save, read back and save again that shows a
// file's round trip byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz::test {

struct ScriptedProject : ::testing::Test {
  std::ostringstream messages;
  ConsoleUi ui{messages};
  Session session{ui};
  ProjectLife life{session};
  WindowPort window;
  MainCommands commands{session, life, window};
  std::ostringstream out;
  TempDir dir;
  std::string failure;  // why the last script stopped

  bool play(std::string_view script) {
    ScriptRunner runner(commands, &ui, script, out);
    const bool done = runner.run();
    failure = runner.failure();
    return done;
  }
  // Saves, reads back and saves again; the two files must be the same. Returns the first.
  std::string roundTrip() {
    const auto first = dir / "first.prj";
    const auto second = dir / "second.prj";
    EXPECT_TRUE(life.saveProjectTo(first.string()));
    EXPECT_TRUE(life.openProjectFile(first.string()));
    EXPECT_TRUE(life.saveProjectTo(second.string()));
    const std::string text = readFile(first);
    EXPECT_EQ(text, readFile(second));
    return text;
  }
  // Opens a project of the test data (tests/data/prj).
  void open(std::string_view name) {
    const char* data = std::getenv("MULZON_TEST_DATA");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(life.openProjectFile((std::filesystem::path(data) / "prj" / name).string()));
  }
};

}  // namespace mz::test
