// mulzon trnsys: the building check first, then the ".air" file beside the project or onto the
// file given; a project with problems gets no file, one with a path that cannot be written gets
// the file and exit status 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliRun.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Outcome;
using test::runMulzon;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TrnsysCommand : public ::testing::Test {
 protected:
  TrnsysCommand() {
    std::filesystem::create_directory(dir / "app");
    test::writeFile(project, original);
  }
  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), {"trnsys", project.string()});
    return runMulzon(args, dir / "app");
  }
  // The hand-worked file, naming `target` at its end.
  std::string expected(const std::filesystem::path& target) const {
    std::string text = test::readFile(data / "simulation" / "trnsys-office.air");
    text.replace(text.find("@TARGET@"), 8, target.string());
    return text;
  }
  void change(std::string_view from, std::string_view to) {
    std::string text = original;
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    test::writeFile(project, text);
  }

  TempDir dir;
  const std::filesystem::path data = MULZON_TEST_DATA_DIR;
  const std::string original = test::readFile(data / "prj" / "trnsys-office.prj");
  const std::filesystem::path project = dir / "office.prj";
};

TEST_F(TrnsysCommand, WritesTheFileBesideTheProjectOrOntoTheOneGiven) {
  const Outcome beside = run({});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.out, (dir / "office.air").string() + "\n");
  EXPECT_EQ(test::readFile(dir / "office.air"), expected(dir / "office.air"));

  std::filesystem::create_directory(dir / "out");
  const Outcome onto = run({"-o", (dir / "out" / "coupled.air").string()});
  EXPECT_EQ(onto.status, 0) << onto.err;
  EXPECT_EQ(test::readFile(dir / "out" / "coupled.air"), expected(dir / "out" / "coupled.air"));
  // The project file is only read.
  EXPECT_EQ(test::readFile(project), original);
}

TEST_F(TrnsysCommand, ABuildingWithProblemsGetsNoFile) {
  // Path 5's icon without its record.
  change("  23   4   5   5\n", "  23   4   5   0\n");
  const Outcome checked = run({});
  EXPECT_EQ(checked.status, 1);
  EXPECT_THAT(checked.out, HasSubstr("level 1 row 5 col 4: Undefined airflow path."));
  EXPECT_FALSE(std::filesystem::exists(dir / "office.air"));
}

TEST_F(TrnsysCommand, APathThatCannotBeWrittenIsNamedAndTheRestIsWritten) {
  // The floor path's element becomes a backdraft damper.
  change(
      "4 23 plr_orfc orifice\nfloor opening\n 2.70812e-05 0.0084853 0.5 0.01 0.112838 0.6 30 0 0",
      "4 23 plr_bdq orifice\nfloor opening\n 0 0.01 0.5 0.0001 0.5");
  const Outcome written = run({});
  EXPECT_EQ(written.status, 1);
  EXPECT_THAT(written.err, HasSubstr("ERROR: Invalid flow element in path 1"));
  const std::string text = test::readFile(dir / "office.air");
  EXPECT_THAT(text, HasSubstr("\n2 3 4 5\n"));
  EXPECT_THAT(text, HasSubstr("-999 paths:\n1 4 1 4.500 2 1 1 0 2 0.36 90 1.0\n"));
}

TEST_F(TrnsysCommand, AnOutputFolderThatIsMissingIsAnErrorAndNoFile) {
  const Outcome failed = run({"-o", (dir / "none" / "x.air").string()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_THAT(failed.err, HasSubstr((dir / "none").string()));
  EXPECT_THAT(failed.out, IsEmpty());
}

}  // namespace
}  // namespace mz
