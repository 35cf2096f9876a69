// The file readers on the files kept under tests/data: the seed files of the fuzz targets read
// cleanly, and every input that once broke a reader (tests/data/fuzz-crashes/<reader>/) is read
// to a clean end, success or a counted failure. The sanitizer build turns a crash, a leak or
// undefined behaviour on one of them into a failure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session/CnfgDlg.h"
#include "app/session/Prjinout.h"
#include "app/session/RecentProjects.h"
#include "app/session/Session.h"
#include "prjfile/PrjFile.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
using test::Diagnostics;
using ::testing::IsEmpty;

fs::path dataFolder() {
  const char* folder = std::getenv("MULZON_TEST_DATA");
  return folder ? fs::path(folder) : fs::path();
}

// The regular files of a folder under tests/data, sorted; none when it does not exist.
std::vector<fs::path> filesIn(const fs::path& relative) {
  EXPECT_FALSE(dataFolder().empty()) << "MULZON_TEST_DATA is not set";
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataFolder() / relative, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A fatal report ends the program; here it ends the read instead, to be told apart from a crash.
struct FatalReached {};

void throwOnFatal(ErrorReporter& reporter) {
  reporter.setFatalAction([] { throw FatalReached{}; });
}

// Runs a read, reporting a failure when it reached a fatal report.
void runToEnd(const fs::path& file, const ScriptedUi& ui, const std::function<void()>& read) {
  try {
    read();
  } catch (const FatalReached&) {
    std::string shown;
    for (const UiEvent& e : ui.events()) shown += e.caption + ":" + e.text + "\n";
    ADD_FAILURE() << file << ": a fatal report after\n" << shown;
  }
}

struct Reading : Diagnostics {
  Reading() { throwOnFatal(reporter); }
  void run(const fs::path& file, const std::function<void()>& read) { runToEnd(file, ui, read); }
};

TEST(ReaderInputs, SeedProjectsReadWithoutAMessage) {
  const auto files = filesIn("prj");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    auto project = std::make_unique<Project>();
    ProjectFileInfo info;
    r.run(file, [&] { EXPECT_EQ(readProject(r.reporter, project, info, file), 0); });
    EXPECT_THAT(r.messages(), IsEmpty());
    EXPECT_GT(project->levels.size(), 0u);
  }
}

TEST(ReaderInputs, SeedConfigurationsReadWithoutAMessage) {
  const auto files = filesIn("cfg");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    Configuration config;
    r.run(file, [&] { readConfiguration(config, r.reporter, file); });
    EXPECT_THAT(r.messages(), IsEmpty());
  }
}

TEST(ReaderInputs, SeedRecentProjectListsReadWithoutAMessage) {
  const auto files = filesIn("recent");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    RecentProjects recent;
    r.run(file, [&] { readRecentProjects(recent, r.reporter, file); });
    EXPECT_THAT(r.messages(), IsEmpty());
    EXPECT_FALSE(recent.empty());
  }
}

// A failed project read is a counted error and leaves a fresh project and the file information
// as they were. A file that reads goes on as the program takes it: opened onto its SketchPad,
// checked as a whole building and saved, and what was saved reads again.
TEST(ReaderInputs, ProjectsThatBrokeTheReaderReadToACleanEnd) {
  const auto files = filesIn("fuzz-crashes/project");
  if (files.empty()) GTEST_SKIP() << "no input kept for this reader";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    auto project = std::make_unique<Project>();
    ProjectFileInfo info;
    info.rows = 11;
    info.cols = 13;
    int result = -1;
    r.run(file, [&] { result = readProject(r.reporter, project, info, file); });
    ASSERT_NE(project, nullptr);
    if (result != 0) {
      EXPECT_EQ(result, 1);
      EXPECT_GT(r.reporter.errorCount(), 0);
      EXPECT_EQ(info.rows, 11);
      EXPECT_EQ(info.cols, 13);
      EXPECT_EQ(project->levels.size(), 0u);
      continue;
    }
    test::TempDir dir;
    ScriptedUi ui;
    Session session(ui);
    throwOnFatal(session.reporter);
    ProjectLife life(session);
    bool saved = false;
    runToEnd(file, ui, [&] {
      if (!life.openProjectFile(file.string())) return;
      life.checkBuilding(CheckMode::Full);
      saved = life.saveProjectTo((dir / "saved.prj").string());
    });
    if (!saved) continue;
    Reading again;
    auto reread = std::make_unique<Project>();
    ProjectFileInfo rereadInfo;
    EXPECT_EQ(readProject(again.reporter, reread, rereadInfo, dir / "saved.prj"), 0)
        << testing::PrintToString(again.messages());
  }
}

TEST(ReaderInputs, ConfigurationsThatBrokeTheReaderReadToACleanEnd) {
  const auto files = filesIn("fuzz-crashes/configuration");
  if (files.empty()) GTEST_SKIP() << "no input kept for this reader";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    Configuration config;
    r.run(file, [&] { readConfiguration(config, r.reporter, file); });
    EXPECT_EQ(config.drawingColours, config.palettes[config.selectedPalette % kPaletteCount]);
  }
}

TEST(ReaderInputs, RecentProjectListsThatBrokeTheReaderReadToACleanEnd) {
  const auto files = filesIn("fuzz-crashes/recent-projects");
  if (files.empty()) GTEST_SKIP() << "no input kept for this reader";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Reading r;
    RecentProjects recent;
    r.run(file, [&] { readRecentProjects(recent, r.reporter, file); });
    EXPECT_LE(recent.size(), RecentProjects::kCapacity);
  }
}

}  // namespace
}  // namespace mz
