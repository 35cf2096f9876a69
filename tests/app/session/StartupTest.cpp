/*
 * Checks the startup steps one at a time and then together. Small functions are tested on fixed
 * inputs: cell-size choice, cursor names, window size against a work area, the project argument,
 * the log clock and header, and folder choice. fakeEnvironment replaces the process environment
 * with a map and fixed program and start paths, so startSession can run inside a TempDir. The
 * session tests then read back the log, configuration and recent-projects files in that folder,
 * including what shutDown saves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "app/session/CellSize.h"
#include "app/session/Environment.h"
#include "app/session/Folders.h"
#include "app/session/Mulzon.h"
#include "app/session/ProjectArg.h"
#include "app/session/Session.h"
#include "app/session/StartLog.h"
#include "app/session/WindowSize.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// mode picks the action: 0 selects size, -1 steps to the next smaller listed size and 1 to the
// next larger. name becomes the suffix of each test's name.
struct CellSizeCase {
  const char* name;
  std::vector<int> sizes;
  int current;
  int mode;
  int size;
  int expected;
};

class SetCellSize : public ::testing::TestWithParam<CellSizeCase> {};

// The call returns whether current changed, which is why the expected result is computed as
// expected != current.
TEST_P(SetCellSize, ChoosesAndTellsWhetherItChanged) {
  const CellSizeCase& c = GetParam();
  int current = c.current;
  EXPECT_EQ(setCellSize(current, c.sizes, c.mode, c.size), c.expected != c.current);
  EXPECT_EQ(current, c.expected);
}

const std::vector<int> kAllSizes = {1, 2, 3, 4, 5, 8, 16};
const std::vector<int> kSome = {2, 4, 8, 16};

// Traced: from 8 in kAllSizes, smaller gives 5, the next listed size below. In kSome it gives 4,
// because 5 is not listed. An unlisted size such as 3 in kSome, and an unknown mode such as 7,
// both give 8. At the smallest or largest listed size, a step leaves current unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, SetCellSize,
                         ::testing::Values(CellSizeCase{"SelectListed", kAllSizes, 8, 0, 3, 3},
                                           CellSizeCase{"SelectUnlisted", kSome, 4, 0, 3, 8},
                                           CellSizeCase{"SelectSame", kAllSizes, 8, 0, 8, 8},
                                           CellSizeCase{"Smaller", kAllSizes, 8, -1, 0, 5},
                                           CellSizeCase{"SmallerSkipsUnlisted", kSome, 8, -1, 0, 4},
                                           CellSizeCase{"SmallestStays", kSome, 2, -1, 0, 2},
                                           CellSizeCase{"Larger", kAllSizes, 5, 1, 0, 8},
                                           CellSizeCase{"LargestStays", kAllSizes, 16, 1, 0, 16},
                                           CellSizeCase{"OtherModeIsDefault", kAllSizes, 16, 7, 0,
                                                        8}),
                         [](const auto& p) { return std::string(p.param.name); });

// The cursor name is IDC_CELL followed by the size in decimal, for both 1 and 16.
TEST(CellCursor, NamesEachSize) {
  Diagnostics d;
  EXPECT_EQ(cellCursorName(d.reporter, 1), "IDC_CELL1");
  EXPECT_EQ(cellCursorName(d.reporter, 16), "IDC_CELL16");
}

// 6 is not a cell size, so the report is fatal and the process exits with code 1. The death test
// runs it apart, so the exit does not end the test binary.
TEST(CellCursorDeathTest, UnknownSizeIsFatal) {
  EXPECT_EXIT(
      {
        Diagnostics d;
        cellCursorName(d.reporter, 6);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(WindowSize, InitialSizeFollowsTheGrid) {
  EXPECT_EQ(initialWindowSize(8, kDefaultGridColumns, kDefaultGridRows), (WindowSize{553, 564}));
}

// left and top place the window inside the work area, so the room left below it is measured from
// top, not from the work area's own top edge.
TEST(WindowSize, FitsTheGridInsideTheWorkAreaAndKeepsTheMinimum) {
  GridFit fit;
  fit.menuBarHeight = 20;
  fit.frame = {10, 30};
  fit.workArea = {0, 0, 1920, 1080};
  fit.left = 100;
  fit.top = 50;
  EXPECT_EQ(sizeMainWindowToGrid(fit), (WindowSize{563, 614}));
  // A large cell size is cut at the work area's right and bottom edges.
  fit.cellSize = 16;
  // The height 1030 is the work area's 1080 less top 50, the most the window can take below its
  // top.
  EXPECT_EQ(sizeMainWindowToGrid(fit), (WindowSize{1091, 1030}));
  // A small one is held at 550 x 175.
  fit.cellSize = 1;
  fit.rows = 20;
  EXPECT_EQ(sizeMainWindowToGrid(fit), (WindowSize{550, 175}));
  // A work area that starts off the origin (a second monitor) counts from its own edges.
  fit.cellSize = 16;
  fit.rows = kDefaultGridRows;
  fit.workArea = {1920, 0, 1000, 1024};
  fit.left = 2000;
  // This work area spans x 1920 to 2920, so from left 2000 there are 920 pixels to its right edge,
  // and 1024 - 50 = 974 below.
  EXPECT_EQ(sizeMainWindowToGrid(fit), (WindowSize{920, 974}));
}

// The relative path is joined to the start folder and its extension replaced by .prj. The second
// log line gives the resolved file's folder, with a trailing slash.
TEST(ProjectArgument, RelativePathIsTakenFromTheStartFolder) {
  const ProjectArgument a = resolveProjectArgument("sub/house.txt", "/home/u/work");
  EXPECT_EQ(a.projectPath, "/home/u/work/sub/house.prj");
  EXPECT_THAT(a.logLines, ElementsAre("Project by parameter: sub/house.txt\n",
                                      "Working directory: /home/u/work/sub/\n"));
}

// Only the last extension changes, whatever its case, so a.b.PRJ becomes a.b.prj, and no
// working-directory line is logged. A name with no extension gets .prj, and .. is folded:
// /w/x/../plain becomes /w/plain.prj.
TEST(ProjectArgument, AbsolutePathOnlyGetsItsExtensionReplaced) {
  const ProjectArgument a = resolveProjectArgument("/data/a.b.PRJ", "/elsewhere");
  EXPECT_EQ(a.projectPath, "/data/a.b.prj");
  EXPECT_THAT(a.logLines, ElementsAre("Project by parameter: /data/a.b.PRJ\n"));
  EXPECT_EQ(resolveProjectArgument("../plain", "/w/x").projectPath, "/w/plain.prj");
}

// tm_year counts from 1900 and tm_mon from zero, so 11 prints as Dec and tm_wday 2 as Tue. The day
// of the month is padded to 08, and the whole text is 24 characters.
TEST(StartLog, ClockTextIsTheFixedEnglishForm) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 8;
  t.tm_wday = 2;
  t.tm_hour = 20;
  t.tm_min = 30;
  t.tm_sec = 7;
  EXPECT_EQ(clockText(t), "Tue Dec 08 20:30:07 2026");
  EXPECT_EQ(clockText(t).size(), 24u);
}

// Created uses the clock form checked above. Start at holds the current time, so only its
// 24-character length is matched.
TEST(StartLog, HeaderHasFourLines) {
  const std::string header = logHeader("/opt/mulzon/bin/mulzonw", 0, 0);
  EXPECT_THAT(header, MatchesRegex("Program:  /opt/mulzon/bin/mulzonw\n"
                                   "  Version:  3\\.0 \n"
                                   "  Created:  [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} "
                                   "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n"
                                   "Start at:  .{24}\n"));
}

// The map is captured by value, so lookups stay valid after the argument is gone. A name not in
// the map reads as unset, nullopt.
Environment fakeEnvironment(std::map<std::string, std::string> variables,
                            const std::filesystem::path& programDir) {
  Environment env;
  env.variable = [variables](std::string_view name) -> std::optional<std::string> {
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
  env.programPath = programDir / "mulzonw";
  env.startDirectory = "/start/here";
  return env;
}

// APPDATA wins over XDG_CONFIG_HOME, which wins over HOME plus .config. A variable set to an empty
// string is passed over as if unset, and with none of them there is no base.
TEST(Folders, PerUserBaseComesFromTheEnvironmentInOrder) {
  const std::filesystem::path p = "/prog";
  EXPECT_EQ(userConfigBase(fakeEnvironment({{"APPDATA", "/a"}, {"XDG_CONFIG_HOME", "/x"}}, p)),
            "/a");
  EXPECT_EQ(userConfigBase(fakeEnvironment({{"APPDATA", ""}, {"XDG_CONFIG_HOME", "/x"}}, p)), "/x");
  EXPECT_EQ(userConfigBase(fakeEnvironment({{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, p)),
            "/h/.config");
  EXPECT_EQ(userConfigBase(fakeEnvironment({}, p)), std::nullopt);
}

// Every per-user file sits directly in the given folder. The help file is a bare name until a file
// of that name exists beside the program; then it is that file's full path.
TEST(Folders, FilesAreComposedInTheirFolders) {
  TempDir dir;
  const ProgramFiles f = composeProgramFiles(dir / "mulzonw", "/u/Mulzon/MulzonW 3.0");
  EXPECT_EQ(f.programDirectory, dir.path());
  EXPECT_EQ(f.logFile, "/u/Mulzon/MulzonW 3.0/MULZONW3.log");
  EXPECT_EQ(f.configFile, "/u/Mulzon/MulzonW 3.0/Mulzon.cfg");
  EXPECT_EQ(f.recentFile, "/u/Mulzon/MulzonW 3.0/Projects.txt");
  EXPECT_EQ(f.projectBackup, "/u/Mulzon/MulzonW 3.0/PROJECT.BKP");
  EXPECT_EQ(f.projectTemporary, "/u/Mulzon/MulzonW 3.0/PROJECT.TMP");
  EXPECT_EQ(f.libraryBackup, "/u/Mulzon/MulzonW 3.0/LIBRARY.BKP");
  EXPECT_EQ(f.helpFile, "MWHelp30.chm");
  test::writeFile(dir / "MWHelp30.chm", "help");
  EXPECT_EQ(composeProgramFiles(dir / "mulzonw", "/u").helpFile, dir / "MWHelp30.chm");
}

// With no variables at all, the per-user folder falls back to the folder of the program path.
TEST(Folders, WithoutAPerUserBaseTheProgramFolderIsUsed) {
  TempDir dir;
  const ProgramFiles f = locateProgramFiles(fakeEnvironment({}, dir.path()));
  EXPECT_EQ(f.userDataDirectory, dir.path());
  EXPECT_EQ(f.configFile, dir / "Mulzon.cfg");
}

// Seeds the per-user folder under APPDATA with a one-entry recent list and a configuration file.
// In that file, a count of 5 followed by the sizes gives the cell sizes, and the 7 on the third
// line is logged as an invalid units number. startSession must leave the current directory as it
// was. After the project argument, a remember and shutDown, the log holds the argument lines, and
// Projects.txt lists both paths with the new one last.
TEST(StartSession, CreatesTheUserFolderAndTheLogAndReadsTheFiles) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  const std::filesystem::path user = dir / "appdata" / "Mulzon" / "MulzonW 3.0";
  std::filesystem::create_directories(user);
  test::writeFile(user / "Projects.txt", "RecentProjectsFile MulzonW 3.0\n 1\n/p/one.prj\n");
  test::writeFile(user / "Mulzon.cfg", "ConfigFile MulzonW 3.0\n 5 1 2 4 8 16\n 7\n");

  ScriptedUi ui;
  Session s(ui);
  startSession(s, fakeEnvironment({{"APPDATA", (dir / "appdata").native()}}, dir.path()));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(s.files.userDataDirectory, user);
  EXPECT_EQ(s.startDirectory, "/start/here");
  EXPECT_THAT(s.recent.paths(), ElementsAre("/p/one.prj"));
  EXPECT_THAT(s.config.cellSizes, ElementsAre(1, 2, 4, 8, 16));

  const std::string log = test::readFile(user / "MULZONW3.log");
  EXPECT_TRUE(log.starts_with("Program:  " + (dir / "mulzonw").native() + "\n  Version:  3.0 \n"))
      << log;
  EXPECT_THAT(log, ::testing::HasSubstr("ERROR  (file CnfgDlg, line "));
  EXPECT_THAT(log, ::testing::HasSubstr(" Invalid units #: 7\n"));

  projectFromCommandLine(s, "house");
  s.recent.remember("/p/two.prj");
  shutDown(s);
  EXPECT_THAT(test::readFile(user / "MULZONW3.log"),
              ::testing::HasSubstr("Project by parameter: house\n"
                                   "Working directory: /start/here/\n"));
  EXPECT_THAT(test::readFile(user / "Projects.txt"),
              ::testing::HasSubstr("  2     ! numberof projects\n/p/one.prj\n/p/two.prj\n"));
}

// A plain file named Mulzon stands where the vendor folder would be created, so the log stays
// closed. The failure shows as exactly one ERROR message in the Ui, the configuration keeps its
// defaults, and shutDown still runs.
TEST(StartSession, LogThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  TempDir dir;
  // A file where the vendor folder should be: neither the folder nor the log can be made.
  test::writeFile(dir / "Mulzon", "in the way");
  ScriptedUi ui;
  Session s(ui);
  startSession(s, fakeEnvironment({{"APPDATA", dir.path().native()}}, dir.path()));
  EXPECT_FALSE(s.log.isOpen());
  ASSERT_EQ(ui.eventsOf(UiEvent::Kind::Message).size(), 1u);
  const UiEvent e = ui.eventsOf(UiEvent::Kind::Message)[0];
  EXPECT_EQ(e.caption, "ERROR");
  EXPECT_TRUE(e.text.starts_with("  Failed to open " + (dir / "Mulzon").native())) << e.text;
  EXPECT_EQ(s.config, Configuration{});
  shutDown(s);
}

}  // namespace
}  // namespace mz
