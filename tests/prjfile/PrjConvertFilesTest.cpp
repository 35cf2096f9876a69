// Whole project files of each older version, made by hand from the layouts of that version: read
// through the conversion, never written over, and saved as files of the current version.

#include <gtest/gtest.h>

#include <filesystem>

#include "PrjFixture.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

namespace fs = std::filesystem;

fs::path oldProject(std::string_view version) {
  std::string name = "office-";
  name += version;
  name += ".prj";
  return fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prjfile" / name;
}

// The text from the run control's first line to the end of the species.
std::string runControlAndSpecies(const std::string& text) {
  const std::size_t from = text.find("! rows cols");
  const std::size_t to = text.find("levels plus icon data");
  return text.substr(from, to - from);
}

class OldVersionFiles : public testing::TestWithParam<const char*> {};

TEST_P(OldVersionFiles, AreConvertedThroughTheBackupAndSavedAsTheCurrentVersion) {
  TempDir dir;
  const fs::path old = dir / "old.prj";
  const fs::path backup = dir / "backup.prj";
  fs::copy_file(oldProject(GetParam()), old);
  const std::string before = readFile(old);

  Diagnostics d;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, old, backup), 0)
      << testing::PrintToString(d.messages());
  EXPECT_TRUE(info.converted);
  EXPECT_EQ(readFile(old), before);
  // The backup holds the converted text, which reads as it is.
  const std::string converted = readFile(backup);
  EXPECT_TRUE(converted.starts_with("MulzonW 3.0 0\n"));
  auto again = std::make_unique<Project>();
  ProjectFileInfo againInfo;
  ASSERT_EQ(readProjectText(d.reporter, again, againInfo, converted), 0);
  EXPECT_FALSE(againInfo.converted);

  EXPECT_EQ(project->zones.count(), 3);
  EXPECT_EQ(project->paths.count(), 5);
  EXPECT_EQ(project->species.size(), 1u);
  const std::string saved = projectText(*project, info);
  EXPECT_EQ(projectText(*again, againInfo), saved);

  // Every version gives the run control and species of the 2.4 file.
  auto newest = std::make_unique<Project>();
  ProjectFileInfo newestInfo;
  ASSERT_EQ(readProject(d.reporter, newest, newestInfo, oldProject("2.4")), 0);
  EXPECT_EQ(runControlAndSpecies(saved), runControlAndSpecies(projectText(*newest, newestInfo)));
}

INSTANTIATE_TEST_SUITE_P(Versions, OldVersionFiles,
                         testing::Values("2.0", "2.1", "2.2", "2.3", "2.4"), [](const auto& param) {
                           std::string name = "v";
                           name += param.param;
                           name[2] = '_';
                           return name;
                         });

TEST(OldVersionFiles, TheConvertedRunControlHasTheValuesOfTheNewVersion) {
  Diagnostics d;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, oldProject("2.0")), 0);
  const RunControl& rc = project->settings.runControl;
  // tsdens 1 without a revision letter: the further flags 11 to 14 on; tsmaxi 1 raised to 2.
  for (std::size_t k = 18; k < 22; ++k) EXPECT_EQ(rc.outputFlags[k], 1) << k;
  EXPECT_EQ(rc.tsmaxi, 2);
  EXPECT_EQ(rc.doDlg, 1);
  EXPECT_EQ(rc.outputFlags[28], 0);
  EXPECT_FLOAT_EQ(rc.Pbldg, 50.0f);
  ASSERT_EQ(rc.rvals.size(), 2u);
  EXPECT_FLOAT_EQ(rc.rvals[0], 1.2041f);
  // The filter element of path 2 became filter 1 of a constant-efficiency element.
  EXPECT_EQ(project->filters.numberOf(project->paths.at(2)->filter), 1);
  // The ambient icon of the 2.3 step.
  bool ambient = false;
  for (const LevelItem& item : project->levels[0].items)
    if (item.code == 7) ambient = item.number == -1;
  EXPECT_TRUE(ambient);
}

TEST(OldVersionFiles, AFileThatCannotBeConvertedLeavesNoBackupAndTheFileAsItWas) {
  TempDir dir;
  const fs::path old = dir / "old.prj";
  const fs::path backup = dir / "backup.prj";
  std::string text = readFile(oldProject("2.2"));
  text.replace(text.find("1 4 office-hours"), 16, "1 9 office-hours");
  writeFile(old, text);
  Diagnostics d;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  EXPECT_EQ(readProject(d.reporter, project, info, old, backup), 1);
  EXPECT_EQ(readFile(old), text);
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(project->zones.count(), 0);
  const std::vector<std::string> messages = d.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.front().find("old.prj, line "), std::string::npos) << messages.front();
}

}  // namespace
}  // namespace mz::test
