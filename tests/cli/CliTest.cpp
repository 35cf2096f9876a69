// Runs the built mulzon as a user would, with its per-user folder in a fresh temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CliRun.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::Outcome;
using test::runMulzon;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

std::filesystem::path userFolder(const TempDir& appData) {
  return appData / "Mulzon" / "MulzonW 3.0";
}

TEST(Mulzon, VersionRunsTheStartUpInAnEmptyUserFolder) {
  TempDir appData;
  const Outcome run = runMulzon({"--version"}, appData.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "MulzonW 3.0\n");
  EXPECT_EQ(run.err, "");
  const auto folder = userFolder(appData);
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_THAT(test::readFile(folder / "MULZONW3.log"),
              MatchesRegex("Program:  /.*/mulzon\n  Version:  3\\.0 \n  Created:  .{24}\n"
                           "Start at:  .{24}\n"));
  // The tool leaves the user's recent-projects list alone.
  EXPECT_FALSE(std::filesystem::exists(folder / "Projects.txt"));
}

TEST(Mulzon, BadConfigurationValueIsReportedOnStandardErrorAndInTheLog) {
  TempDir appData;
  std::filesystem::create_directories(userFolder(appData));
  test::writeFile(userFolder(appData) / "Mulzon.cfg", "ConfigFile MulzonW 3.0\n  3  1 2 4\n  5\n");
  const Outcome run = runMulzon({"--version"}, appData.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "MulzonW 3.0\n");
  EXPECT_THAT(run.err,
              MatchesRegex("ERROR: 8x8 font required\n\n\\(file CnfgDlg, line [0-9]+\\)\n"));
  EXPECT_THAT(test::readFile(userFolder(appData) / "MULZONW3.log"),
              MatchesRegex("(.*\n)*ERROR  \\(file CnfgDlg, line [0-9]+\\)\n 8x8 font required\n"));
}

TEST(Mulzon, BadConfigurationHeaderGivesAWarningAndAnError) {
  TempDir appData;
  std::filesystem::create_directories(userFolder(appData));
  const auto cfg = userFolder(appData) / "Mulzon.cfg";
  test::writeFile(cfg, "ConfigFile MulzonW 1.0 ! first\n  7  1 2 3 4 5 8 16\n");
  const Outcome run = runMulzon({"--version"}, appData.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("WARNING: Bad configuration file: " + cfg.native() + "\n"));
  EXPECT_THAT(run.err, HasSubstr("ERROR: Invalid header data: ConfigFile MulzonW 1.0 ! first\n"));
}

TEST(Mulzon, LogThatCannotBeCreatedIsReportedAndTheCommandStillRuns) {
  TempDir appData;
  test::writeFile(appData / "Mulzon", "a file where the vendor folder belongs");
  const Outcome run = runMulzon({"--version"}, appData.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "MulzonW 3.0\n");
  EXPECT_THAT(run.err, HasSubstr("ERROR: Failed to open " + (appData / "Mulzon").native()));
}

struct Usage {
  std::vector<std::string> args;
  int status;
};

class MulzonUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(MulzonUsage, GivesItsExitStatus) {
  TempDir appData;
  const Outcome run = runMulzon(GetParam().args, appData.path());
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  if (GetParam().status == 2) {
    EXPECT_FALSE(run.err.empty());
    // Bad usage stops before the start-up touches the user's folder.
    EXPECT_FALSE(std::filesystem::exists(appData / "Mulzon"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MulzonUsage,
                         ::testing::Values(Usage{{}, 2}, Usage{{"--bogus"}, 2},
                                           Usage{{"--yes", "--no", "--version"}, 2},
                                           Usage{{"nosuchcommand"}, 2}, Usage{{"--help"}, 0},
                                           Usage{{"--no", "--version"}, 0}));

// The bundled example in a fresh folder, and the user's folder beside it.
class MulzonProject : public ::testing::Test {
 protected:
  MulzonProject() {
    std::filesystem::create_directory(dir / "app");
    test::writeFile(project, example);
  }
  Outcome run(std::vector<std::string> args) { return runMulzon(args, dir / "app"); }

  TempDir dir;
  const std::string example =
      test::readFile(std::filesystem::path(MULZON_SOURCE_DIR) / "examples" / "office.prj");
  const std::filesystem::path project = dir / "office.prj";
};

TEST_F(MulzonProject, TheExampleChecksCleanAndSavesBackTheSame) {
  const Outcome check = run({"check", project.native()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "");
  const Outcome save = run({"save", project.native()});
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(test::readFile(project), example);
  const Outcome copy = run({"save", project.native(), "-o", (dir / "copy.prj").native()});
  EXPECT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(test::readFile(dir / "copy.prj"), example);
}

struct ProblemCase {
  const char* name;
  const char* item;     // a line of the example's icon data
  const char* changed;  // what it becomes
  const char* listed;   // what check prints
};

class MulzonCheck : public MulzonProject, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(MulzonCheck, ListsEachProblemAtItsLevelAndCell) {
  std::string text = example;
  const std::string item = std::string("\n") + GetParam().item + "\n";
  const std::size_t at = text.find(item);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, item.size(), std::string("\n") + GetParam().changed + "\n");
  test::writeFile(project, text);
  const Outcome check = run({"check", project.native()});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, MulzonCheck,
    ::testing::Values(
        ProblemCase{"UndefinedPath", "  23   4   5   5", "  23   4   5   0",
                    "level 1 row 5 col 4: Undefined airflow path.\n"},
        ProblemCase{"UndefinedZone", "   5   3   3   2", "   5   3   3  -2",
                    "level 1 row 2 col 2: At least one zone is not defined on level: Ground\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MulzonProject, ShowPrintsTheDrawingAndTheZoneMapOfALevel) {
  const Outcome show = run({"show", project.native(), "--level", "2"});
  EXPECT_EQ(show.status, 0) << show.err;
  // Rows of the 66 columns wide grid: the drawing, an empty line, the zone map.
  auto row = [](std::string start) { return "\n" + start + std::string(66 - start.size(), '.'); };
  EXPECT_THAT(show.out, StartsWith("grid 58 66\n"));
  EXPECT_THAT(show.out, HasSubstr(row(".|.Z1........F2") + "\n"));
  EXPECT_THAT(show.out, HasSubstr("\n\n" + row("").substr(1) + row(".#############")));
  EXPECT_THAT(show.out, HasSubstr(row(".#11111111111#") + "\n"));
  const Outcome missing = run({"show", project.native(), "--level", "3"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("has no level 3 (it has 2)"));
  EXPECT_EQ(run({"show", project.native(), "--level", "0"}).status, 2);
}

TEST_F(MulzonProject, LevelsListsThemAndStatusDescribesACell) {
  const std::filesystem::path ducts = dir / "office-ducts.prj";
  test::writeFile(ducts, test::readFile(std::filesystem::path(MULZON_TEST_DATA_DIR) / "prj" /
                                        "office-ducts.prj"));
  const Outcome levels = run({"levels", ducts.native()});
  EXPECT_EQ(levels.status, 0) << levels.err;
  EXPECT_EQ(levels.out,
            "1 Ground refHt=0 delHt=3 items=16\n"
            "2 Upper refHt=3 delHt=3 items=8\n");

  struct Case {
    std::vector<std::string> where;
    std::string text;
  };
  const Case cases[] = {
      {{"--cell", "3", "7"},
       " Path(3): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m\n"},
      {{"--level", "1", "--cell", "1", "4"}, "Wall\n"},
      {{"--level", "2", "--cell", "4", "4"},
       " Zone(1): Upper / Upper; Tconst: 22 \u00b0C; Vol: 45 m\u00b3  Area: 15 m\u00b2  Ht: 3.0 "
       "m\n"},
      {{"--level", "2", "--cell", "2", "6"},
       " Junction(1); T: 20.0 \u00b0C; Pg: 0 Pa; Density: 1.2041 kg/m\u00b3; (0, 0, 0) m ; "
       "Downward Duct(2): main; L: 5.00 m, Af: 500.00 cm\u00b2\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"status", ducts.native()};
    args.insert(args.end(), c.where.begin(), c.where.end());
    const Outcome status = run(args);
    EXPECT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(status.out, c.text);
  }

  const Outcome noLevel = run({"status", ducts.native(), "--level", "3", "--cell", "2", "2"});
  EXPECT_EQ(noLevel.status, 1);
  EXPECT_THAT(noLevel.err, HasSubstr("has no level 3 (it has 2)"));
  const Outcome outside = run({"status", ducts.native(), "--cell", "58", "2"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_THAT(outside.err, HasSubstr("row 58 col 2 lies outside the SketchPad (58 rows, 66"));
  EXPECT_EQ(run({"status", ducts.native()}).status, 2) << "no cell";
  EXPECT_EQ(run({"status", ducts.native(), "--cell", "3"}).status, 2) << "a row alone";
}

TEST_F(MulzonProject, AProjectThatCannotBeReadOrSavedFails) {
  const Outcome absent = run({"check", (dir / "none.prj").native()});
  EXPECT_EQ(absent.status, 1);
  EXPECT_THAT(absent.err, HasSubstr("ERROR: Could not open file: " + (dir / "none.prj").native()));
  const Outcome unsaved =
      run({"save", project.native(), "-o", (dir / "no" / "such" / "folder.prj").native()});
  EXPECT_EQ(unsaved.status, 1);
  EXPECT_THAT(unsaved.err, HasSubstr("ERROR: Could not open temporary file: "));
  EXPECT_EQ(test::readFile(project), example);
}

TEST_F(MulzonProject, AReadOnlyProjectIsSavedOnlyUnderANewName) {
  std::filesystem::permissions(project, std::filesystem::perms::owner_read);
  const Outcome save = run({"save", project.native()});
  EXPECT_EQ(save.status, 1);
  EXPECT_THAT(save.err, HasSubstr("give one with -o"));
  EXPECT_EQ(run({"save", project.native(), "-o", (dir / "copy.prj").native()}).status, 0);
  EXPECT_EQ(test::readFile(dir / "copy.prj"), example);
}

TEST_F(MulzonProject, EditPlaysAScriptAndSavesTheResult) {
  test::writeFile(dir / "box.txt",
                  "cursor 3 3\ncommand 4012\nkey Enter\n"
                  "key Down\nkey Down\nkey Right\nkey Right\nkey Enter\ncommand 4012\n"
                  "cursor 5 5\ncommand 4040\n");
  const Outcome edit =
      run({"edit", "--script", (dir / "box.txt").native(), "-o", (dir / "box.prj").native()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  // The new project's one level holds the box's walls and the zone icon at row 5, column 5.
  const std::string saved = test::readFile(dir / "box.prj");
  EXPECT_THAT(saved, HasSubstr("\n   5   5   5  -2\n"));
  EXPECT_THAT(saved, HasSubstr("\n  14   3   3   0\n"));

  test::writeFile(dir / "bad.txt", "cursor 3 3\n\nkey Sideways\n");
  const Outcome bad = run({"edit", project.native(), "--script", (dir / "bad.txt").native(), "-o",
                           (dir / "bad.prj").native()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, HasSubstr("line 3: no key Sideways"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.prj"));
}

TEST_F(MulzonProject, TwoRoomsAreDefinedThroughTheirSheetsCheckedAndSavedAsDrawn) {
  const std::filesystem::path script =
      std::filesystem::path(MULZON_TEST_DATA_DIR) / "scripts" / "two-rooms.mzs";
  const std::filesystem::path drawn = dir / "rooms.prj";
  const Outcome edit = run({"edit", "--script", script.native(), "-o", drawn.native()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_THAT(edit.err, HasSubstr("NOTE: Level data is complete"));
  const Outcome check = run({"check", drawn.native()});
  EXPECT_EQ(check.status, 0) << check.err;
  // Saved again it is the same file: the east path keeps the outward direction chosen in its
  // sheet (dir 1, from East to ambient), and every path keeps its element and icon.
  EXPECT_EQ(run({"save", drawn.native(), "-o", (dir / "again.prj").native()}).status, 0);
  const std::string saved = test::readFile(drawn);
  EXPECT_EQ(test::readFile(dir / "again.prj"), saved);
  EXPECT_THAT(saved, HasSubstr("\n2 ! zones:\n"));
  EXPECT_THAT(saved, HasSubstr(" 60 293.15 0 West "));
  EXPECT_THAT(saved, HasSubstr("\n   1    0  -1   1   2 "));
  EXPECT_THAT(saved, HasSubstr("\n   2    0   2  -1   2 "));
  EXPECT_THAT(saved, HasSubstr(" 23  1 0 0 0 0"));
  EXPECT_THAT(saved, HasSubstr("\n   3    0   1   2   1 "));
}

// The two-level duct system of the script, drawn and defined as a user does it: it checks
// clean, saves back byte for byte, and matches the kept fixture's ducts and junctions (the
// vertical segment from the junction below up to the terminal above, direction 3).
TEST_F(MulzonProject, ATwoLevelDuctSystemIsDrawnDefinedAndCheckedClean) {
  const std::filesystem::path data(MULZON_TEST_DATA_DIR);
  const std::filesystem::path drawn = dir / "ducts.prj";
  const Outcome edit = run({"edit", "--script", (data / "scripts" / "two-level-ducts.mzs").native(),
                            "-o", drawn.native()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  const Outcome check = run({"check", drawn.native()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(run({"save", drawn.native(), "-o", (dir / "again.prj").native()}).status, 0);
  const std::string saved = test::readFile(drawn);
  EXPECT_EQ(test::readFile(dir / "again.prj"), saved);
  const std::string kept = test::readFile(data / "prj" / "two-level-ducts.prj");
  const auto section = [](const std::string& text, std::string_view from) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at, text.find("-999", at) - at);
  };
  for (std::string_view from : {" ! duct junctions:", " ! duct segments:", " ! duct elements:"})
    EXPECT_EQ(section(saved, from), section(kept, from)) << from;
  EXPECT_THAT(saved, HasSubstr("\n   1  0   6   1   1   0   0   0   3 3 "));
  EXPECT_THAT(saved, HasSubstr(" 0 164 -1 0 0 0 0 T: "));
  EXPECT_EQ(run({"check", (data / "prj" / "two-level-ducts.prj").native()}).status, 0);

  // A particle filter element put on the first terminal through its sheet: the terminal keeps
  // it through a save and a reading, and the project still checks clean.
  const std::filesystem::path script = dir / "filter.mzs";
  test::writeFile(
      script,
      "command 4056\npress new\nchoose model 1\nok\nset name pf1\npress editData\nunit size 6\n"
      "set size 0.1\nset efficiency 0.2\npress add\nset size 1\nset efficiency 0.2\n"
      "press add\nset size 10\nset efficiency 0.9\npress add\nset size 100\n"
      "set efficiency 0.9\npress add\nok\nok\nok\n"
      "dblclick 4 4\npage 2\npress newFilter\nchoose element pf1\nok\nok\n");
  const std::filesystem::path filtered = dir / "filtered.prj";
  const Outcome withFilter =
      run({"edit", drawn.native(), "--script", script.native(), "-o", filtered.native()});
  ASSERT_EQ(withFilter.status, 0) << withFilter.err;
  const std::string text = test::readFile(filtered);
  EXPECT_THAT(text, HasSubstr("\n1 ! filters:\n"));
  EXPECT_THAT(text, HasSubstr(" 0 162 -1 0 0 0 0 T: 1 "));
  EXPECT_EQ(run({"save", filtered.native(), "-o", (dir / "filtered-again.prj").native()}).status,
            0);
  EXPECT_EQ(test::readFile(dir / "filtered-again.prj"), text);
  EXPECT_EQ(run({"check", filtered.native()}).status, 0);
}

// Deleting part of the two-level duct system never leaves the vertical segment between its
// levels ending at a deleted junction (the project could then not be saved). Delete Network on
// the main duct takes the whole network, on both levels; the duct that only crosses it stays
// whole, its crossing cell a plain run of its segment. Delete by Box on one level takes that
// level's part, and the junction on the other level loses its vertical duct.
TEST_F(MulzonProject, DeletingDuctsOnOneLevelLeavesTheOtherLevelsSystemWhole) {
  const std::filesystem::path data(MULZON_TEST_DATA_DIR);
  const struct {
    const char* what;
    const char* script;
    std::size_t segments;  // left
  } cases[] = {
      {"network", "cursor 4 6\nanswer yes\ncommand 4116\n", 1},
      {"box below", "delete-box 1 1 12 30 all current\n", 1},
      {"box above", "command 408\ndelete-box 1 1 12 30 all current\n", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path script = dir / "delete.mzs";
    test::writeFile(script, c.script);
    const std::filesystem::path left = dir / "left.prj";
    const Outcome edit = run({"edit", (data / "prj" / "two-level-ducts.prj").native(), "--script",
                              script.native(), "-o", left.native()});
    ASSERT_EQ(edit.status, 0) << edit.err;
    const Outcome ducts = run({"ducts", left.native()});
    ASSERT_EQ(ducts.status, 0) << ducts.err;
    EXPECT_EQ(std::size_t(std::count(ducts.out.begin(), ducts.out.end(), '\n')), c.segments)
        << ducts.out;
    const Outcome check = run({"check", left.native()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
  }
  // What the network's deletion left: the crossing duct, and nothing where the network was.
  const std::filesystem::path left = dir / "left.prj";
  test::writeFile(dir / "delete.mzs", cases[0].script);
  ASSERT_EQ(run({"edit", (data / "prj" / "two-level-ducts.prj").native(), "--script",
                 (dir / "delete.mzs").native(), "-o", left.native()})
                .status,
            0);
  EXPECT_THAT(run({"ducts", left.native()}).out, HasSubstr("element=main L=3 "));
  const auto status = [&](const char* level, const char* row, const char* column) {
    return run({"status", left.native(), "--level", level, "--cell", row, column}).out;
  };
  EXPECT_THAT(status("1", "4", "16"), HasSubstr("Duct (1): main; L: 3.00 m"));
  EXPECT_THAT(status("1", "2", "16"), HasSubstr("Terminal point"));
  // The network's cells read as the empty ambient around them.
  const std::string empty = status("1", "30", "40");
  for (const auto& [level, row, column] : {std::tuple{"1", "4", "6"},
                                           {"1", "4", "12"},
                                           {"1", "10", "12"},
                                           {"2", "4", "20"},
                                           {"2", "4", "24"}})
    EXPECT_EQ(status(level, row, column), empty) << level << " " << row << " " << column;
}

TEST_F(MulzonProject, AScriptsSheetsShowWhichDataDialogsAreMissing) {
  // The script runner carries the program's data dialogs: in a path's sheet New Element, New
  // Filter, New Schedule and the library's buttons are there.
  const std::filesystem::path script =
      std::filesystem::path(MULZON_TEST_DATA_DIR) / "scripts" / "two-rooms.mzs";
  const std::filesystem::path drawn = dir / "rooms.prj";
  ASSERT_EQ(run({"edit", "--script", script.native(), "-o", drawn.native()}).status, 0);
  test::writeFile(dir / "look.txt", "dblclick 3 5\ndump\ncancel\n");
  const Outcome look = run({"edit", drawn.native(), "--script", (dir / "look.txt").native(), "-o",
                            (dir / "looked.prj").native()});
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_THAT(look.out, HasSubstr("  newElement button \"\" text=\"New Element\"\n"));
  EXPECT_THAT(look.out, HasSubstr("  newFilter button \"\" text=\"New Filter\"\n"));
  EXPECT_THAT(look.out, HasSubstr("text=\"New Schedule\"\n"));
  EXPECT_THAT(look.out, HasSubstr("  elementLibrary button \"\" text=\"Library...\"\n"));
}

TEST_F(MulzonProject, OptionsSetSizeShiftAndTemperatureAndSaveWritesTheConfiguration) {
  test::writeFile(dir / "options.txt",
                  "command 4053\n"
                  "page \"SketchPad Size\"\n"
                  "set columns 60\n"  // refused: at least 66
                  "set columns 80\nset rows 60\n"
                  "set columnShift 3\n"  // moved to 2
                  "set rowShift 2\n"
                  "page \"Default Units\"\nset temperature 22\n"
                  "answer yes\n"  // reset the zones' temperatures
                  "help\n");      // Save
  const Outcome edit = run({"edit", project.native(), "--script", (dir / "options.txt").native(),
                            "-o", (dir / "moved.prj").native()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_THAT(edit.err, HasSubstr("WARNING: Value must not be less than 66."));
  EXPECT_THAT(edit.err, HasSubstr("Shifting only occurs in even increments."));
  EXPECT_THAT(edit.err, HasSubstr("Question: Reset temperatures for existing zones? [Yes]"));
  const std::string saved = test::readFile(dir / "moved.prj");
  // The size and the default temperature in the header; every item two rows down and two
  // columns right (the zone icon of the first room stood at column 3, row 3).
  EXPECT_THAT(saved, HasSubstr("\n    60   80  0  0 295.150 2 "));
  EXPECT_THAT(saved, HasSubstr("\n   5   5   5   2\n"));
  EXPECT_THAT(saved, ::testing::Not(HasSubstr("\n   5   3   3   2\n")));
  const std::string config = test::readFile(dir / "app" / "Mulzon" / "MulzonW 3.0" / "Mulzon.cfg");
  EXPECT_THAT(config, HasSubstr("\n 22 2  ! default zone temperatures in units:\n"));
}

TEST_F(MulzonProject, SavedControlNodesStayBehindTheirIcons) {
  // Three nodes listed set, mod, log but drawn log, mod (upper level) and set (ground): the save
  // numbers them in drawing order, and each icon must still stand for the node it showed.
  const std::filesystem::path source =
      std::filesystem::path(MULZON_TEST_DATA_DIR) / "prj" / "controls-out-of-order.prj";
  test::writeFile(project, test::readFile(source));
  auto iconNodes = [](const std::filesystem::path& file) {
    Diagnostics d;
    auto read = std::make_unique<Project>();
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, read, info, file, {}), 0) << file;
    // For every node icon: its level and cell, the node's name and the name of its input.
    std::vector<std::string> seen;
    for (std::size_t l = 0; l < read->levels.size(); ++l)
      for (const LevelItem& item : read->levels[l].items) {
        const Level& level = read->levels[l];
        const ControlNode* node = item.code == 185 ? read->controls.at(item.number) : nullptr;
        if (!node) continue;
        const ControlNode* input = read->controls.find(node->input1);
        seen.push_back(cformat("%d %d %d %s<%s", level.number, item.row, item.column,
                               node->name.c_str(), input ? input->name.c_str() : ""));
      }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  const std::vector<std::string> before = iconNodes(project);
  ASSERT_THAT(before, ElementsAre("1 4 4 n_set<", "2 4 4 n_log<n_mod", "2 4 6 n_mod<n_set"));
  const Outcome save = run({"save", project.native()});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(iconNodes(project), before);
  // The save orders the network anew: the constant first, then the modifier it feeds, then
  // the report.
  const std::string saved = test::readFile(project);
  EXPECT_THAT(saved, HasSubstr("  1 log   3 0 1   2   0 n_log\n"));
  EXPECT_THAT(saved, HasSubstr("  2 mod   2 0 1   3   0 n_mod\n"));
  EXPECT_THAT(saved, HasSubstr("  3 set   1 0 0   0   0 n_set\n"));
}

// The office's control network of the script, drawn cell by cell with Draw Links and defined
// through the node sheets: the switch takes the sensor from the left as input 1 and the
// constant from below as input 2, acts on path 4, and the network is ordered sensor, constant,
// switch. It checks clean and saves back byte for byte.
TEST_F(MulzonProject, AControlNetworkIsDrawnDefinedAndCheckedClean) {
  const std::filesystem::path data(MULZON_TEST_DATA_DIR);
  const std::filesystem::path office =
      std::filesystem::path(MULZON_TEST_DATA_DIR).parent_path().parent_path() / "examples" /
      "office.prj";
  const std::filesystem::path drawn = dir / "controls.prj";
  const Outcome edit =
      run({"edit", office.native(), "--script", (data / "scripts" / "office-controls.mzs").native(),
           "-o", drawn.native()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  const Outcome check = run({"check", drawn.native()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "");
  const std::string saved = test::readFile(drawn);
  EXPECT_THAT(saved, HasSubstr("  1 sns   1 0 0   0   0 T_office\n"));
  EXPECT_THAT(saved, HasSubstr("  2 uls   3 0 2   1   3 too_warm\n"));
  EXPECT_THAT(saved, HasSubstr("  3 set   2 0 0   0   0 setpoint\n"));
  // Path 4 is controlled by node 2 (its c# column).
  EXPECT_THAT(saved, HasSubstr("\n   4    0  -1   3   1   0   0   0   0   2   1 "));
  EXPECT_EQ(run({"save", drawn.native(), "-o", (dir / "again.prj").native()}).status, 0);
  EXPECT_EQ(test::readFile(dir / "again.prj"), saved);
}

// mulzon field: one dialog value field checked on a stored value.
struct FieldRun {
  std::vector<std::string> args;  // after "field"
  int status;
  std::string out;      // standard output; empty for bad usage
  std::string warning;  // the notice on standard error; empty for none
};

class MulzonField : public ::testing::TestWithParam<FieldRun> {};

TEST_P(MulzonField, PrintsWhatTheFieldShowsAndStores) {
  const FieldRun& c = GetParam();
  TempDir appData;
  std::vector<std::string> args = {"field"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Outcome run = runMulzon(args, appData.path());
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, c.out);
  if (c.status == 2) {
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(std::filesystem::exists(appData / "Mulzon"));
  } else if (c.warning.empty()) {
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("WARNING")));
  } else {
    EXPECT_THAT(run.err, HasSubstr("WARNING: " + c.warning + "\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MulzonField,
    ::testing::Values(
        FieldRun{{"short", "--lower", "1", "--upper", "10", "--stored", "5", "0"},
                 1,
                 "text=5 stored=5\n",
                 "Value must not be less than 1."},
        FieldRun{{"short", "--lower", "1", "--upper", "10", "--stored", "5", "11"},
                 1,
                 "text=5 stored=5\n",
                 "Value must not be greater than 10."},
        FieldRun{{"short", "--lower", "1", "--upper", "10", "--stored", "5", "10"},
                 0,
                 "text=10 stored=10\n",
                 ""},
        FieldRun{{"short", "--stored", "5", "12a"},
                 1,
                 "text=5 stored=5\n",
                 "Not a valid number: \"12a\""},
        FieldRun{{"int", "--lower", "-999", "--", "-2147483648"},
                 0,
                 "text=-2147483648 stored=-2147483648\n",
                 ""},
        FieldRun{{"int", "12345678901234567890"},
                 1,
                 "text=0 stored=0\n",
                 "There are too many digits in this number."},
        FieldRun{{"real", "--family", "2", "--unit", "1", "--lower", "0.01", "--stored", "1", "0"},
                 1,
                 "text=3.28084 stored=1\n",
                 "Value must not be less than 0.0328084 ft"},
        FieldRun{{"real", "--family", "2", "--unit", "1", "--stored", "1", "2"},
                 0,
                 "text=2 stored=0.6096\n",
                 ""},
        FieldRun{{"clock", "--part", "1", "--stored", "8:30:00", "--latest", "12:00:00", "13"},
                 1,
                 "text=08 stored=30600\n",
                 "Time too late; > 12:00:00"},
        FieldRun{{"clock", "--part", "1", "--stored", "0:30:00", "24"},
                 1,
                 "text=00 stored=1800\n",
                 "Time too late; > 24:00:00"},
        FieldRun{
            {"clock", "--part", "3", "--stored", "8:30:00", "5"}, 0, "text=05 stored=30605\n", ""},
        FieldRun{{"date", "--first", "Nov01", "--last", "Feb28", "--stored", "Jan10", "Dec15"},
                 0,
                 "text=Dec15 stored=349\n",
                 ""},
        FieldRun{{"date", "--first", "Nov01", "--last", "Feb28", "--stored", "Jan10", "400"},
                 1,
                 "text=Jan10 stored=10\n",
                 "Not a valid date: \"400\""},
        FieldRun{{"date", "--stored", "Jan10", ""}, 0, "text=Jan10 stored=10\n", ""},
        FieldRun{{"monthday", "--stored", "10", "2/30"}, 0, "text=Feb 1 stored=32\n", ""},
        FieldRun{{"monthday", "--first", "Nov01", "--last", "Feb28", "--stored", "Dec15", "6/1"},
                 1,
                 "text=Dec 15 stored=349\n",
                 "Date not in range: Nov01 to Feb28"},
        // Bad usage: an unknown kind, options the kind does not take or needs, values no field
        // of the kind can hold.
        FieldRun{{"bogus", "1"}, 2, "", ""}, FieldRun{{"clock", "5"}, 2, "", ""},
        FieldRun{{"short", "--part", "1", "5"}, 2, "", ""},
        FieldRun{{"short", "--stored", "40000", "5"}, 2, "", ""},
        FieldRun{{"int", "--lower", "0.5", "5"}, 2, "", ""},
        FieldRun{{"real", "--family", "2", "--unit", "9", "1"}, 2, "", ""},
        FieldRun{{"date", "--first", "Feb29", "Jan01"}, 2, "", ""},
        FieldRun{{"monthday", "13/1"}, 2, "", ""}));

}  // namespace
}  // namespace mz

namespace mz {
namespace {

const std::string kEverySection = std::string(MULZON_TEST_DATA_DIR) + "/prj/every-section.prj";

TEST(ElementsCommand, PrintsEveryElementWithItsStoredValues) {
  TempDir appData;
  const Outcome run = runMulzon({"elements", kEverySection}, appData.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("af00 plr_orfc laminar=2.70812e-05 C=0.0084853 n=0.5 A=0.01 "
                                  "D=0.112838 Cd=0.6 Re=30 uA=0 uD=0\n"));
  EXPECT_THAT(run.out, HasSubstr("\naf22 fan_fan laminar=0 C=0 n=0.5 rhoref=1.2041 freeFlow=0 "
                                 "shutoff=0 cutoff=0.1 c0=0 c1=0 c2=0 c3=0 Ao=0.01 uAo=0 "
                                 "points=2\n  F=0.1 dP=100 dPr=90 uF=0 udP=0 udPr=0\n"));
  EXPECT_THAT(run.out, HasSubstr("\naf27 sup_afe subElements=2 relHtUnit=0\n  element=af00 "
                                 "relHt=0.5 filtered=1 schedulable=0\n  element=af05 relHt=1.5 "
                                 "filtered=0 schedulable=1\n"));
  // One line per element of the 28 airflow types (plus the points of fans and splines).
  for (int i = 0; i < 28; ++i) EXPECT_THAT(run.out, HasSubstr(cformat("af%02d ", i)));
}

TEST(ElementsCommand, DeriveStoresTheCoefficientsAndReportsRefusals) {
  TempDir appData;
  const Outcome one = runMulzon({"elements", kEverySection, "--derive", "af10"}, appData.path());
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out,
            "af10 plr_stair laminar=0.131788 C=2.64104 n=0.5 H=3 A=12.5 people=0 treads=0 uA=0 "
            "uH=0 Ae=3.1125\n");
  EXPECT_EQ(one.err, "");
  const Outcome crack = runMulzon({"elements", kEverySection, "af09", "--derive"}, appData.path());
  EXPECT_THAT(crack.out, HasSubstr(" C=0.000861959 n=0.68394 "));

  // The three leakage elements have no area, the fan only two points.
  const Outcome all = runMulzon({"elements", kEverySection, "--derive"}, appData.path());
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.err,
            "ERROR: Leakage area must be greater than 0.\n"
            "ERROR: Leakage area must be greater than 0.\n"
            "ERROR: Leakage area must be greater than 0.\n"
            "ERROR: Valid fan data and curve fit are required.\n");
  EXPECT_THAT(all.out, HasSubstr("\naf16 qfr_crack a=565.645 b=90835.5 "));
  EXPECT_THAT(all.out, HasSubstr("\naf01 plr_leak1 laminar=0 C=0 "));
  const Outcome missing = runMulzon({"elements", kEverySection, "nosuch"}, appData.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("has no airflow element nosuch"));
}

TEST(ElementsCommand, DuctKind) {
  TempDir appData;
  const Outcome run = runMulzon({"elements", kEverySection, "--kind", "duct"}, appData.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("dct28 dct_dwc "));
  EXPECT_THAT(run.out, HasSubstr("\ndct29 dct_plr laminar="));
  EXPECT_EQ(runMulzon({"elements", kEverySection, "--kind", "wall"}, appData.path()).status, 2);
}

TEST(ElementsCommand, SpeciesKindDerivesTheFamilyUnitAndFactor) {
  TempDir appData;
  // CO2 shown in ppm (unit 1 of the family of a gas of known molecular weight).
  std::string text = test::readFile(kEverySection);
  const std::string kg = "1000.000 0 0 0 0 0 CO2";
  const std::size_t at = text.find(kg);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, kg.size(), "1000.000 1 0 0 0 0 CO2");
  const auto project = appData.path() / "ppm.prj";
  test::writeFile(project, text);

  const Outcome plain =
      runMulzon({"elements", project.string(), "--kind", "species", "CO2"}, appData.path());
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out,
            "CO2 species s=1 t=0 molwt=44 mdiam=0 edens=0 decay=0 Dm=2e-05 CCdef=0.0006 Cp=1000 "
            "u0=1 u1=0 u2=0 u3=0 u4=0\n");

  const Outcome derived =
      runMulzon({"elements", project.string(), "--kind", "species", "--derive"}, appData.path());
  EXPECT_EQ(derived.status, 0) << derived.err;
  // 1 kg/kg of a gas of molar mass 44 in ppm: the density of air over the gas's, both ideal
  // gases at 20 C and one atmosphere, times a million.
  const double factor = 1e6 * 1.2041 * (8314.46 * 293.15 / 101325.0) / 44.0;
  const std::string co2 = " u0=1 u1=0 u2=0 u3=0 u4=0 family=27 unit=ppm factor=";
  const std::size_t line = derived.out.find(co2);
  ASSERT_NE(line, std::string::npos) << derived.out;
  const double printed = std::stod(derived.out.substr(line + co2.size()));
  EXPECT_NEAR(printed, factor, factor * 5e-4);
  EXPECT_THAT(derived.out, HasSubstr("\nH2O species s=0 t=0 molwt=18 "));
  EXPECT_THAT(derived.out, HasSubstr(" family=27 unit=kg/kg factor=1\n"));
  EXPECT_THAT(
      runMulzon({"elements", project.string(), "--kind", "species", "N2"}, appData.path()).err,
      HasSubstr("has no species element N2"));
}

TEST(ElementsCommand, SourceKindListsEveryModelAndDerivesThePowerLaw) {
  TempDir appData;
  const Outcome plain = runMulzon({"elements", kEverySection, "--kind", "source"}, appData.path());
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_THAT(plain.out, HasSubstr("ss00 ccf species=CO2 G=1e-06 D=0.5 uG=1 uD=2\n"));
  EXPECT_THAT(plain.out, HasSubstr("\nss02 cut species=CO2 G=1e-06 Ccut=0.5 uG=1 uCcut=2\n"));
  EXPECT_THAT(plain.out,
              HasSubstr("\nss09 sup species=null subElements=2\n  element=ss00\n  element=ss01\n"));
  EXPECT_THAT(plain.out, HasSubstr("\nss10 plm species=CO2 a=1 b=1 tp=1 uEp=29 utp=2\n"));
  EXPECT_THAT(plain.out, HasSubstr("\nss12 sxd species=CO2 v0=0 v1=2.5\n"));

  const Outcome derived = runMulzon(
      {"elements", kEverySection, "--kind", "source", "--derive", "ss10"}, appData.path());
  EXPECT_EQ(derived.status, 0) << derived.err;
  // a = 1 kg/s is 3.6e9 mg/h; with tp = 1 s (1/3600 h) and b = 1, Ep = a / (1/3600) = 3600 kg/s.
  EXPECT_EQ(derived.out,
            "ss10 plm species=CO2 a=1 b=1 tp=1 uEp=29 utp=2 a_mg/h=3.6e+09 Ep=1.296e+13 "
            "EpUnit=mg/h\n");
}

TEST(FlowCommand, FlowAndDerivativeAtEachPressureDifference) {
  TempDir appData;
  // The orifice: sqrt(1.2041) C sqrt(|dP|) when turbulent, laminar 2.70812e-5 rho / mu near 0.
  const Outcome orifice =
      runMulzon({"flow", kEverySection, "af00", "-10", "0", "10"}, appData.path());
  EXPECT_EQ(orifice.status, 0) << orifice.err;
  EXPECT_EQ(orifice.out,
            "dP=-10 F=-0.0294441 dFdP=0.00147221\n"
            "dP=0 F=0 dFdP=1.79538\n"
            "dP=10 F=0.0294441 dFdP=0.00147221\n");
  // Constant volume flow at the standard density.
  EXPECT_EQ(runMulzon({"flow", kEverySection, "af21", "5"}, appData.path()).out,
            "dP=5 F=1.2041 dFdP=0\n");
  // P vs F spline through (0, 0), (10, 0.5), (20, 0.7): F = dP / 0.05 on the first chord.
  EXPECT_EQ(runMulzon({"flow", kEverySection, "af25", "0.25"}, appData.path()).out,
            "dP=0.25 F=5 dFdP=20\n");
  // The quadratic crack as stored has a = b = 0; derived, dP = a F + b F^2 at 565.645 and 90835.5.
  const Outcome stored = runMulzon({"flow", kEverySection, "af16", "10"}, appData.path());
  EXPECT_EQ(stored.status, 1);
  EXPECT_THAT(stored.err, HasSubstr("af16 (qfr_crack) has no usable flow data"));
  const Outcome derived =
      runMulzon({"flow", kEverySection, "af16", "--derive", "10"}, appData.path());
  EXPECT_EQ(derived.status, 0) << derived.err;
  EXPECT_THAT(derived.out, StartsWith("dP=10 F=0.00783"));
  const Outcome door = runMulzon({"flow", kEverySection, "af18", "1"}, appData.path());
  EXPECT_EQ(door.status, 1);
  EXPECT_THAT(door.err, HasSubstr("af18 (dor_door) has no one-way flow"));
}

// every-section.prj: week1 takes day2 (1 all day) on Sundays and day1 on the other day types;
// day1 is trapezoidal through 0 at 00:00, 1 at 12:00 and 0.5 at 24:00.
TEST(ScheduleCommand, ValuesOfWeekAndDaySchedulesAndTheRefusals) {
  TempDir appData;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // the line printed, or a part of the message
  };
  const Case cases[] = {
      {{"week1", "--at", "06:00:00"}, 0, "06:00:00 1\n"},
      {{"week1", "--day-type", "2", "--at", "06:00:00"}, 0, "06:00:00 0.5\n"},
      {{"week1", "--day-type", "12", "--at", "24:00:00"}, 0, "24:00:00 0.5\n"},
      {{"day1", "--at", "18:00:00"}, 0, "18:00:00 0.75\n"},
      {{"day1", "--day-type", "3", "--at", "00:00:00"}, 0, "00:00:00 0\n"},
      {{"day1", "--at", "24:00:01"}, 1, "a date or time is not of the form"},
      {{"day1", "--at", "6pm"}, 1, "a date or time is not of the form"},
      {{"nothing", "--at", "06:00:00"}, 1, "no week or day schedule of that name"},
      {{"week1", "--day-type", "13", "--at", "06:00:00"}, 2, ""},
      {{"week1"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"schedule", kEverySection};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = runMulzon(args, appData.path());
    EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args) << run.err;
    if (c.status == 0)
      EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
    else
      EXPECT_THAT(run.err, HasSubstr(c.out)) << testing::PrintToString(c.args);
  }
}

TEST(DuctsCommand, OneLinePerSegmentWithWhatItTakesFromItsElement) {
  TempDir appData;
  const std::string project = std::string(MULZON_TEST_DATA_DIR) + "/prj/office-ducts.prj";
  const Outcome run = runMulzon({"ducts", project}, appData.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // The element "main": a circle of D 0.2 m whose file gives A 0.05 m2 and P 0.628318 m,
  // roughness 0.09 mm, no leakage; both segments 5 m without fittings.
  constexpr double mu = 1.81625e-5, rho = 1.2041, D = 0.2, A = 0.05, L = 5.0;
  const double Ft = A * 30.0 * mu / D;
  const double dPt = 64.0 / 30.0 * L / D * Ft * Ft / (2.0 * rho * A * A);
  const double laminar = Ft * mu / (dPt * rho);
  const std::string common =
      " element=main L=5 sumK=0 volume=0.25 surface=3.14159 flowArea=0.05 leakageRate=0 "
      "leakagePressure=1 class=0 coefficient=0 laminar=";
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  const char* ends[] = {"1 from=2 to=3", "2 from=1 to=3"};
  while (std::getline(lines, line)) {
    ASSERT_LT(count, 2) << line;
    EXPECT_THAT(line, StartsWith(std::string(ends[count]) + common));
    const double shown = std::stod(line.substr(line.rfind('=') + 1));
    EXPECT_NEAR(shown, laminar, 1e-5 * laminar) << line;
    ++count;
  }
  EXPECT_EQ(count, 2);

  // Zero sizes from a file: what divides by them is n/a, never inf or nan.
  TempDir dir;
  std::string text = test::readFile(project);
  const std::string shape = " 0.2 0.628318 0.05 0.2 0.2 0 0 1\n";
  const std::size_t at = text.find(shape);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, shape.size(), " 0 0 0 0.2 0.2 0 2 0\n");
  test::writeFile(dir / "zero.prj", text);
  const Outcome zero = runMulzon({"ducts", (dir / "zero.prj").string()}, appData.path());
  ASSERT_EQ(zero.status, 0) << zero.err;
  EXPECT_THAT(zero.out, HasSubstr(" volume=0 surface=0 flowArea=0 leakageRate=2 "
                                  "leakagePressure=0 class=0 coefficient=0 laminar=n/a\n"));
  EXPECT_EQ(zero.out.find("inf"), std::string::npos);
  EXPECT_EQ(zero.out.find("nan"), std::string::npos);

  // --derive derives each duct element as its sheet does from the dimensions its shape takes
  // as given, then as its OK does: the circle's area follows its diameter, whatever the file
  // said, and a rectangle's or an oval's D and A follow its sides (by the ASHRAE equivalent
  // diameters 1.3 A^0.625 / (W + H)^0.25 and 1.55 A^0.625 / P^0.25).
  auto valueOf = [](const std::string& out, const std::string& name) {
    const std::size_t where = out.find(" " + name + "=");
    return where == std::string::npos ? -1.0 : std::stod(out.substr(where + name.size() + 2));
  };
  constexpr double kPi = std::numbers::pi;
  const double ovalA = kPi / 4 * 0.2 * 0.2 + 0.2 * 0.2, ovalP = kPi * 0.2 + 2 * 0.2;
  struct Shape {
    const char* values;  // D P A major minor, unused, leakage rate and pressure
    const char* units;   // the shape's kind first
    double D, A;
  };
  const Shape shapes[] = {
      {" 0.2 0.628318 0.05 0.2 0.2 0 0 1\n", " 0 4 4 2 4 4 0 0\n", 0.2, kPi * 0.01},
      {" 0 0 0 0.3 0.2 0 0 1\n", " 1 4 4 2 4 4 0 0\n",
       1.3 * std::pow(0.06, 0.625) / std::pow(0.5, 0.25), 0.06},
      {" 0 0 0 0.4 0.2 0 0 1\n", " 2 4 4 2 4 4 0 0\n",
       1.55 * std::pow(ovalA, 0.625) / std::pow(ovalP, 0.25), ovalA},
  };
  const std::string original = test::readFile(project);
  const std::string stored = " 0.2 0.628318 0.05 0.2 0.2 0 0 1\n 0 4 4 2 4 4 0 0\n";
  for (const Shape& c : shapes) {
    std::string shaped = original;
    shaped.replace(shaped.find(stored), stored.size(), std::string(c.values) + c.units);
    test::writeFile(dir / "shaped.prj", shaped);
    const Outcome derived = runMulzon(
        {"elements", (dir / "shaped.prj").string(), "--kind", "duct", "--derive"}, appData.path());
    ASSERT_EQ(derived.status, 0) << derived.err;
    ASSERT_THAT(derived.out, StartsWith("main dct_dwc D=")) << c.units;
    EXPECT_NEAR(valueOf(derived.out, "D"), c.D, 1e-5 * c.D) << derived.out;
    EXPECT_NEAR(valueOf(derived.out, "A"), c.A, 1e-5 * c.A) << derived.out;
    EXPECT_NEAR(valueOf(derived.out, "relativeRoughness"), 9e-5 / c.D, 1e-5 * 9e-5 / c.D)
        << derived.out;
  }
  // An oval whose minor dimension exceeds its major one has no cross-section to derive.
  std::string oval = original;
  oval.replace(oval.find(stored), stored.size(), " 0 0 0 0.2 0.4 0 0 1\n 2 4 4 2 4 4 0 0\n");
  test::writeFile(dir / "oval.prj", oval);
  const Outcome refused = runMulzon(
      {"elements", (dir / "oval.prj").string(), "--kind", "duct", "--derive"}, appData.path());
  EXPECT_NE(refused.status, 0);
  EXPECT_THAT(refused.err, HasSubstr("The minor dimension of an oval may not exceed its major"));
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

const std::string kTimeInputs = std::string(MULZON_TEST_DATA_DIR) + "/timeinputs/";

struct FileCase {
  std::vector<std::string> args;
  int status;
  std::string text;  // a part of the output, or of the message
};

void expectCases(std::span<const FileCase> cases) {
  TempDir appData;
  for (const FileCase& c : cases) {
    const Outcome run = runMulzon(c.args, appData.path());
    EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args) << run.err;
    EXPECT_THAT(c.status == 0 ? run.out : run.err, HasSubstr(c.text))
        << testing::PrintToString(c.args);
  }
}

// Every kind of data file by its first word; a header of another version quotes its first line.
TEST(DataFileCommands, HeaderOfEveryKind) {
  const FileCase cases[] = {
      {{"header", kTimeInputs + "wrapped.wth"},
       0,
       "kind WTH\ndescription Two days across the new year\ndays 12/31 to 1/1\n"},
      {{"header", kTimeInputs + "outdoor.ctm"}, 0, "kind CTM\n"},
      {{"header", kTimeInputs + "outdoor.ctm"}, 0, "names 2 CO2 O3\n"},
      {{"header", kTimeInputs + "controls.cvf"}, 0, "days 2/28 to 3/1\nnames 2 Tsupply damper\n"},
      {{"header", kTimeInputs + "occupancy.dvf"}, 0, "kind DVF\ndescription Occupied flag\n"},
      {{"header", kTimeInputs + "site.wpc"},
       0,
       "kind WPC 2.4\ndescription Two openings of a test building\ndays 1/1 to 1/1\n"
       "locations 2\n"},
      {{"header", kTimeInputs + "old.cvf"},
       1,
       "Invalid header data: ContinuousValuesFile MulzonW 2.0"},
      {{"header", std::string(MULZON_TEST_DATA_DIR) + "/prj/small.prj"},
       1,
       "not a weather, contaminant, values or WPC file: MulzonW 3.0"},
      {{"header", kTimeInputs + "missing.wth"}, 1, "cannot read"},
      {{"header"}, 2, ""},
  };
  expectCases(cases);
}

// wrapped.wth runs from 12/31 to 1/1; short.wth ends before its last day's 24:00:00.
TEST(DataFileCommands, WeatherSummaryAndRecordsInForce) {
  const std::string wrapped = kTimeInputs + "wrapped.wth";
  // The largest dynamic pressure: the largest wind in the densest air of the file.
  const double pdyn = 0.5 * 102000.0 / (287.055 * 265.0) * 6.0 * 6.0;
  const FileCase cases[] = {
      {{"weather", wrapped},
       0,
       "days 12/31 to 1/1\nrecords 5\nmin Ta 265 K\nmax Pb 102000 Pa\nmax Ws 6 m/s\n" +
           cformat("max pdyn %g Pa\n", pdyn)},
      {{"weather", wrapped, "--at", "12/31", "00:00:00"},
       0,
       "12/31 00:00:00 270 101000 2 180 0 0 0 0 0 0\n"},
      {{"weather", wrapped, "--at", "Dec31", "23:00:00"},
       0,
       "12/31 12:00:00 275 101500 6 270 0 0 0 0 0 0\n"},
      {{"weather", wrapped, "--at", "1/1", "12:00:00"}, 0, "1/1 06:00:00 265 102000 4 0 "},
      {{"weather", wrapped, "--at", "Jan01", "24:00:00"}, 0, "1/1 24:00:00 268 101800 1 45 "},
      {{"weather", wrapped, "--at", "1/2", "00:00:00"}, 1, "no record at or before 1/2 00:00:00"},
      {{"weather", wrapped, "--at", "2/30", "00:00:00"}, 1, "not of the form"},
      {{"weather", wrapped, "--at", "1/1", "25:00:00"}, 1, "not of the form"},
      {{"weather", kTimeInputs + "short.wth"}, 1, "short.wth"},
      {{"weather", kTimeInputs + "short-record.wth"}, 1, "short-record.wth"},
      {{"weather", kTimeInputs + "outdoor.ctm"}, 1, "Bad weather file: "},
      {{"weather", wrapped, "--at", "1/1"}, 2, ""},
  };
  expectCases(cases);
}

TEST(DataFileCommands, ValuesOfContaminantAndValuesFiles) {
  const FileCase cases[] = {
      {{"values", kTimeInputs + "controls.cvf"},
       0,
       "kind CVF\ndescription Supply temperature and damper position\ndays 2/28 to 3/1\n"
       "names 2 Tsupply damper\nrecords 4\n"},
      {{"values", kTimeInputs + "controls.cvf", "--at", "Feb28", "12:00:00"},
       0,
       "2/28 08:00:00 289.15 1\n"},
      {{"values", kTimeInputs + "occupancy.dvf", "--at", "7/4", "17:00:00"}, 0, "7/4 17:00:00 0\n"},
      {{"values", kTimeInputs + "outdoor.ctm", "--at", "1/1", "13:00:00"},
       0,
       "1/1 12:00:00 0.00064 9e-08\n"},
      {{"values", kTimeInputs + "occupancy.dvf", "--at", "7/3", "12:00:00"},
       1,
       "no record at or before 7/3 12:00:00"},
      {{"values", kTimeInputs + "old.cvf"}, 1, "Bad CVF: "},
      {{"values", kTimeInputs + "wrapped.wth"}, 1, "not a contaminant or values file"},
      {{"values", kTimeInputs + "controls.cvf", "--at", "2/28", "8am"}, 1, "not of the form"},
  };
  expectCases(cases);
}

// W = 0.62472 Pw / (Pb - Pw), Pw = RH Pws(TA); Pws(293.15 K) = 2338.8 Pa, and saturated air at
// 333.15 K (19,944 Pa of vapour) has no humidity ratio at 19,000 Pa.
TEST(DataFileCommands, HumidityRatioAndItsRefusals) {
  TempDir appData;
  const Outcome run = runMulzon({"humidity", "293.15", "0.5", "101325"}, appData.path());
  ASSERT_EQ(run.status, 0) << run.err;
  double pws = 0, pw = 0, w = 0, fraction = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "Pws %lf Pa\nPw %lf Pa\nW %lf kg/kg\nmass fraction %lf",
                        &pws, &pw, &w, &fraction),
            4)
      << run.out;
  EXPECT_NEAR(pws, 2338.8, 0.5);
  EXPECT_NEAR(pw, 0.5 * pws, 1e-2);
  EXPECT_NEAR(w, 0.62472 * pw / (101325.0 - pw), 1e-5 * w);  // printed to 6 digits
  EXPECT_NEAR(w, 0.007294, 2e-6);
  EXPECT_NEAR(fraction, w / (1.0 + w), 1e-5 * w);
  const FileCase cases[] = {
      {{"humidity", "333.15", "1", "19000"}, 1, "has no humidity ratio there"},
      {{"humidity", "400", "0.5", "101325"}, 1, "TA must lie in 203 to 373 K"},
      {{"humidity", "293.15", "1.5", "101325"}, 1, "RH must lie in 0 to 1"},
      {{"humidity", "293.15", "0.5", "0"}, 1, "PB must be above 0 Pa"},
      {{"humidity", "293.15", "0.5"}, 2, ""},
      {{"humidity", "warm", "0.5", "101325"}, 2, ""},
  };
  expectCases(cases);
}

}  // namespace
}  // namespace mz
