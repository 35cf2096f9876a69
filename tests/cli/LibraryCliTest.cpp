// mulzon library lists a library file; mulzon edit drives the data and library manager from a
// Data menu list's "Library..." button.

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

const std::filesystem::path kData = std::filesystem::path(MULZON_TEST_DATA_DIR);

class LibraryCommand : public ::testing::Test {
 protected:
  LibraryCommand() { std::filesystem::create_directory(dir / "app"); }
  Outcome run(std::vector<std::string> args) { return runMulzon(args, dir / "app"); }
  TempDir dir;
};

TEST_F(LibraryCommand, ListsEachSectionAndRefusesAnotherExtension) {
  const Outcome listed = run({"library", (kData / "library" / "contaminants.lb0").string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_THAT(listed.out, HasSubstr("ContaminantLibrary: Contaminants of the office"));
  EXPECT_THAT(listed.out, HasSubstr("exposure limits (2):\n  co2_office      CO2 in offices"));
  EXPECT_THAT(listed.out, HasSubstr("source/sink elements (14):\n"));

  test::writeFile(dir / "wrong.lb2", test::readFile(kData / "library" / "schedules.lb1"));
  const Outcome wrong = run({"library", (dir / "wrong.lb2").string()});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_THAT(wrong.err, HasSubstr("is not a WindPressureProfilesLibrary file"));
  const Outcome other = run({"library", (dir / "notes.txt").string()});
  EXPECT_EQ(other.status, 1);
  EXPECT_THAT(other.err, HasSubstr("Invalid library file extension: .txt"));
}

TEST_F(LibraryCommand, EditCopiesASuperElementWithItsSubElementsIntoTheProject) {
  const std::filesystem::path project = dir / "office.prj";
  std::filesystem::copy_file(std::filesystem::path(MULZON_SOURCE_DIR) / "examples" / "office.prj",
                             project);
  // Data > Airflow Elements, Library..., browse to the library, copy af27 into the project,
  // then copy the project's elements into a new library saved beside it.
  std::string script = "command 4018\npress library\n";
  script += "file " + (kData / "library" / "airflow.lb3").string() + "\npress browse\n";
  script += "choose libraryElements af27\npress toProject\ndump\n";
  script += "press newLibrary\nchoose projectElements af27\npress toLibrary\n";
  script += "file " + (dir / "mine.lb3").string() + "\nanswer yes\nok\nok\n";
  test::writeFile(dir / "library.txt", script);
  const Outcome edit = run({"edit", project.string(), "--script", (dir / "library.txt").string(),
                            "-o", (dir / "out.prj").string()});
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_THAT(edit.out, HasSubstr("MULZONW Data and Library Manager: Airflow Elements"));
  EXPECT_THAT(edit.err, HasSubstr("Question: Save changed library data? [Yes]"));
  const std::string saved = test::readFile(dir / "out.prj");
  EXPECT_THAT(saved, HasSubstr(" plr_orfc af00\n"));
  EXPECT_THAT(saved, HasSubstr(" plr_qcn af05\n"));
  EXPECT_THAT(saved, HasSubstr(" sup_afe af27\n"));
  // The saved project checks clean, and so does the library the manager wrote.
  EXPECT_EQ(run({"check", (dir / "out.prj").string()}).status, 0);
  const Outcome listed = run({"library", (dir / "mine.lb3").string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_THAT(listed.out, HasSubstr("airflow elements (3):\n  af00"));
}

}  // namespace
}  // namespace mz
