// The full building check's WPC step: three paths open zone 1 to the outdoors, and a duct
// terminal can be made to open there too; a small WPC file beside the project maps some of their
// locations. Openings the file lacks are listed at their icons and logged; a file that maps none
// of them or cannot be read is a notice.

#include <gmock/gmock.h>

#include <functional>

#include "CheckFixture.h"
#include "foundation/Formats.h"

namespace mz::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Paths 1 and 3 on the right wall, path 2 on the left; terminals 1 and 2 outside, joined by duct
// segment 1.
constexpr std::string_view kThreeOpenings = R"(grid 8 16
................
.+-----+........
.|Z1...F1.......
.F2....|........
.|.....F3.......
.+-----+........
@ 6 3 162 1
@ 6 4 145 1
@ 6 6 155 1
@ 6 9 162 2
)";

// Absolute coordinates of an opening, used both to place the paths and terminal 1 in SetUp and as
// the locations written into the WPC file.
struct At {
  double X, Y, Z;
};
// The paths' absolute locations, and terminal 1's.
constexpr At kPath1{10.0, 5.0, 1.0}, kPath2{2.0, 5.0, 1.5}, kPath3{10.0, 2.0, 1.0};
// Terminal 1 is only checked against the file in cases that turn it into an ambient terminal;
// otherwise its location is set but never looked up.
constexpr At kTerminal{6.0, 0.5, 0.25};

// A WPC file of format 2.4 holding wind pressures at the locations, each with its mapping status.
std::string wpcText(const std::vector<std::pair<At, int>>& locations) {
  // The first line names the file kind and format 2.4, and the second is a free description; the
  // "a file of another kind" case swaps in format 2.0 and must be rejected as ill-formed.
  std::string text = "WPCfile MulzonW 2.4\nTest locations\n";
  // The location count leads this line, so it always agrees with the number of location records
  // written below.
  text += cformat("%d 0 1 0 1/1 1/1\n", int(locations.size()));
  for (std::size_t i = 0; i < locations.size(); ++i) {
    const auto& [at, status] = locations[i];
    // Records are numbered from 1 in the order given and carry X, Y, Z and a mapping status; a
    // non-zero status (2 in one case) makes the check treat that location as unmapped even though
    // its coordinates match.
    text += cformat("%d %g %g %g %d\n", int(i + 1), at.X, at.Y, at.Z, status);
  }
  // Two pressure records, at the start and the end of the day, each end with one 1.5 per location,
  // so every record has as many values as the count line declares.
  for (const char* time : {"00:00:00", "24:00:00"}) {
    text += cformat("1/1 %s 101325 1.2", time);
    for (std::size_t i = 0; i < locations.size(); ++i) text += " 1.5";
    text += "\n";
  }
  return text;
}

// One displayed problem, at a grid row and column, with its text; the defaulted equality and
// PrintTo let ElementsAreArray compare marks and print them readably on failure.
struct Mark {
  int row, column;
  std::string text;
  bool operator==(const Mark&) const = default;
};
void PrintTo(const Mark& m, std::ostream* out) {
  *out << "(" << m.row << "," << m.column << ") " << m.text;
}

// One parameterised case: `file` is written to site.wpc before `change` runs, and the remaining
// fields are the expected result, marked problems, notices and log lines.
struct WpcCase {
  const char* name;
  std::string file;
  std::function<void(Project&)> change;
  CheckResult result;
  std::vector<Mark> marks;
  std::vector<std::string> notices;
  std::string logged;  // the log's lines of the openings not found
};

// Only the name is printed, so a failing parameter is reported by its description rather than as a
// byte dump.
void PrintTo(const WpcCase& c, std::ostream* out) {
  *out << c.name;
}

class WpcFixture : public CheckFixture {
 protected:
  // The log is attached to the reporter before the check runs, so the not-found listing lands in
  // check.log. The paths and the terminal exist only after addLevel builds them from the grid, so
  // their coordinates are overwritten afterwards.
  void SetUp() override {
    ASSERT_TRUE(log.open(dir / "check.log"));
    diag.reporter.setLog(&log);
    addLevel(kThreeOpenings);
    // Path numbers 1 to 3 come from F1, F2 and F3 in the grid; the At values are narrowed to the
    // model's floats.
    for (auto [n, at] : {std::pair{1, kPath1}, {2, kPath2}, {3, kPath3}}) {
      AirflowPath& path = *project.paths.at(n);
      path.X = float(at.X);
      path.Y = float(at.Y);
      path.relHt = float(at.Z);
    }
    Junction& terminal = *project.junctions.at(1);
    terminal.X = float(kTerminal.X);
    terminal.Y = float(kTerminal.Y);
    terminal.relHt = float(kTerminal.Z);
    // The project's folder is the temporary directory, where each case writes site.wpc; the
    // missing-file case points the name elsewhere instead.
    project.settings.path = dir.path().string();
    project.settings.files.wpc = "site.wpc";
    // With wp set, the full check matches openings against the file; the last case clears it and
    // the check passes even with a file that maps nothing.
    project.settings.wpc.wp = 1;
    open();
  }

  // Collects what the problems window would show, in display order, as comparable marks.
  std::vector<Mark> marks() const {
    std::vector<Mark> out;
    for (const Problem& p : problems.displayed()) out.push_back({p.row, p.column, p.text});
    return out;
  }

  // `dir` is declared before `log`, so the log is destroyed first and the directory's removal does
  // not race an open log file.
  TempDir dir;
  LogFile log;
};

class WpcCheck : public WpcFixture, public ::testing::WithParamInterface<WpcCase> {};

constexpr const char* kPathNotFound =
    "Path location (absolute coordinates) not found in the WPC file.";
constexpr const char* kNotFoundHead = "Paths/Terminals/Junctions not found in WPC file.\n";

// The file is written before `change` runs, so the missing-file case still leaves site.wpc on disk
// while the project names another file.
TEST_P(WpcCheck, OpeningsAreMatchedAgainstTheFile) {
  const WpcCase& c = GetParam();
  writeFile(dir / "site.wpc", c.file);
  c.change(project);
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), c.result);
  EXPECT_THAT(marks(), ElementsAreArray(c.marks));
  EXPECT_THAT(warnings(), ElementsAreArray(c.notices));
  // The log is closed before it is read, so every line the check wrote is in the file.
  log.close();
  const std::string logged = readFile(dir / "check.log");
  // An empty expectation means the heading must not appear at all; otherwise the heading must be
  // followed directly by exactly these lines.
  if (c.logged.empty())
    EXPECT_THAT(logged, Not(HasSubstr(kNotFoundHead)));
  else
    EXPECT_THAT(logged, HasSubstr(std::string(kNotFoundHead).append(c.logged)));
  // Marked problems are shown in the problems window, notices are not.
  EXPECT_EQ(view.shown, c.marks.empty() ? 0 : 1);
}

// For cases whose project is left as SetUp built it.
const auto kNoChange = [](Project&) {};

// Marks sit at the icon's grid position counted from 0: F3 is row 4, column 7, and F2 is row 3,
// column 1. The log numbers its entries, not the paths, so path 3 alone is listed as "1". In the
// tolerance case, 10.001 is 1 mm off 10.0 and 0.9986 is 1.4 mm off 1.0, both inside 1.5 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpcCheck,
    ::testing::Values(
        WpcCase{"the file maps two of the three paths",
                wpcText({{kPath1, 0}, {kPath2, 0}}),
                kNoChange,
                CheckResult::Failed,
                {{4, 7, kPathNotFound}},
                {},
                "  1 : path 3 at (10.000000 2.000000 1.000000) not in WPC file.\n"},
        WpcCase{"the file maps every path",
                wpcText({{kPath3, 0}, {kPath1, 0}, {kPath2, 0}}),
                kNoChange,
                CheckResult::Passed,
                {},
                {},
                ""},
        WpcCase{"locations within 1.5 mm match",
                wpcText({{{10.001, 5.0, 1.0}, 0}, {kPath2, 0}, {{10.0, 2.0, 0.9986}, 0}}),
                kNoChange,
                CheckResult::Passed,
                {},
                {},
                ""},
        WpcCase{"a location the translator could not map is marked",
                wpcText({{kPath1, 0}, {kPath2, 2}, {kPath3, 0}}),
                kNoChange,
                CheckResult::Failed,
                {{3, 1, kPathNotFound}},
                {},
                ""},
        WpcCase{"the file maps none of the paths",
                wpcText({{{1.0, 1.0, 1.0}, 0}}),
                kNoChange,
                CheckResult::Failed,
                {},
                {"No paths match the WPC file."},
                "  1 : path 1 at (10.000000 5.000000 1.000000) not in WPC file.\n"
                "  2 : path 2 at (2.000000 5.000000 1.500000) not in WPC file.\n"
                "  3 : path 3 at (10.000000 2.000000 1.000000) not in WPC file.\n"},
        WpcCase{"an exterior terminal the file lacks",
                wpcText({{kPath1, 0}, {kPath2, 0}, {kPath3, 0}}),
                [](Project& p) { p.junctions.at(1)->t = JunctionKind::AmbientTerminal; },
                CheckResult::Failed,
                {{6, 3, "Terminal location (absolute coordinates) not found in the WPC file."}},
                {},
                "  1 : term 1 at (6.000000 0.500000 0.250000) not in WPC file.\n"},
        WpcCase{
            "an exterior path at X, Y = 0, 0",
            wpcText({{kPath1, 0}, {kPath3, 0}, {{0.0, 0.0, 1.5}, 0}}),
            [](Project& p) { p.paths.at(2)->X = p.paths.at(2)->Y = 0.0f; },
            CheckResult::Failed,
            {{3, 1, "X, Y coordinates of exterior path must be non-zero when using a WPC file."}},
            {},
            ""},
        WpcCase{"an exterior terminal at X, Y = 0, 0",
                wpcText({{kPath1, 0}, {kPath2, 0}, {kPath3, 0}}),
                [](Project& p) {
                  // Making the junction an ambient terminal puts it among the openings; moving it
                  // to X, Y = 0, 0 triggers the non-zero rule, not a not-found mark.
                  Junction& terminal = *p.junctions.at(1);
                  terminal.t = JunctionKind::AmbientTerminal;
                  terminal.X = terminal.Y = 0.0f;
                },
                CheckResult::Failed,
                {{6, 3,
                  "X, Y coordinates of exterior duct terminal must be non-zero when using a WPC "
                  "file."}},
                {},
                ""},
        WpcCase{"a file of another kind",
                "WPCfile MulzonW 2.0\nold\n",
                kNoChange,
                CheckResult::Failed,
                {},
                {"Unable to run simulation due to ill-formed WPC file."},
                ""},
        WpcCase{"a file cut short in its records",
                wpcText({{kPath1, 0}, {kPath2, 0}, {kPath3, 0}}).substr(0, 120),
                kNoChange,
                CheckResult::Failed,
                {},
                {"Unable to run simulation due to ill-formed WPC file."},
                ""},
        WpcCase{"a file that is missing",
                "",
                [](Project& p) { p.settings.files.wpc = "elsewhere.wpc"; },
                CheckResult::Failed,
                {},
                {"Unable to run simulation due to ill-formed WPC file."},
                ""},
        WpcCase{"contaminants from the file need its locations too",
                wpcText({{kPath1, 0}, {kPath2, 0}}),
                [](Project& p) {
                  // Wind pressures are turned off but contaminants from the file are on, which
                  // still requires every opening's location; the result matches the first case.
                  p.settings.wpc.wp = 0;
                  p.settings.wpc.mf = 1;
                },
                CheckResult::Failed,
                {{4, 7, kPathNotFound}},
                {},
                "  1 : path 3 at (10.000000 2.000000 1.000000) not in WPC file.\n"},
        WpcCase{"a file named but not in use",
                wpcText({{{1.0, 1.0, 1.0}, 0}}),
                [](Project& p) { p.settings.wpc.wp = 0; },
                CheckResult::Passed,
                {},
                {},
                ""}));

// Saving renumbers through the same walk: the WPC file matters only before a run.
TEST_F(WpcFixture, TheRenumberingOfASaveLeavesTheWpcFileAlone) {
  // A file that maps none of the paths would fail a full check; Renumber mode must pass with no
  // problems and no notices.
  writeFile(dir / "site.wpc", wpcText({{{1.0, 1.0, 1.0}, 0}}));
  EXPECT_EQ(checkBuilding(context, CheckMode::Renumber), CheckResult::Passed);
  EXPECT_THAT(problems.displayed(), IsEmpty());
  EXPECT_THAT(warnings(), IsEmpty());
}

}  // namespace
}  // namespace mz::test
