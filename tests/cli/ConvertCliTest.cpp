// mulzon convert: an old project read through its conversion, saved under a new name, and
// checked like a new one; the old file is never written.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"

namespace mz::test {
namespace {

namespace fs = std::filesystem;

// Builds the path of a bundled old project from its version, e.g. "2.3" gives
// MULZON_TEST_DATA_DIR/prjfile/office-2.3.prj.
fs::path oldProject(std::string_view version) {
  std::string name = "office-";
  name += version;
  name += ".prj";
  return fs::path(MULZON_TEST_DATA_DIR) / "prjfile" / name;
}

TEST(MulzonConvert, EachOlderVersionIsSavedAsTheCurrentOneAndChecks) {
  TempDir appData, dir;
  for (const char* version : {"2.0", "2.1", "2.2", "2.3", "2.4"}) {
    // Each version gets its own input and output names in the shared folder, because copy_file
    // without options throws when its target already exists.
    fs::path old = dir / "old-", converted = dir / "new-";
    old += version;
    old += ".prj";
    converted += version;
    converted += ".prj";
    fs::copy_file(oldProject(version), old);
    // The copy's bytes are kept so the run can be shown to leave its input unchanged.
    const std::string before = readFile(old);
    const Outcome run =
        runMulzon({"convert", old.native(), "-o", converted.native()}, appData.path());
    EXPECT_EQ(run.status, 0) << version << run.err;
    EXPECT_EQ(readFile(old), before) << version;
    // The converted file must open with the current format's header, whatever version it was read
    // as.
    EXPECT_TRUE(readFile(converted).starts_with("MulzonW 3.0 ")) << version;
    // A clean check prints nothing, so empty output together with status 0 means the converted
    // project passed.
    const Outcome check = runMulzon({"check", converted.native()}, appData.path());
    EXPECT_EQ(check.status, 0) << version << check.out << check.err;
    EXPECT_EQ(check.out, "") << version;
  }
}

TEST(MulzonConvert, RefusesToWriteOverTheOldFile) {
  TempDir appData, dir;
  const fs::path old = dir / "old.prj";
  fs::copy_file(oldProject("2.3"), old);
  const std::string before = readFile(old);
  // The second spelling reaches the same file through ".", so the refusal must compare the files
  // themselves rather than the text of their names.
  for (const std::string& output : {old.native(), (dir / "." / "old.prj").native()}) {
    const Outcome run = runMulzon({"convert", old.native(), "-o", output}, appData.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("goes to a new file"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(old), before);
  }
}

TEST(MulzonConvert, AFileThatCannotBeConvertedIsRefusedNamingItsLineAndLeavesNoOutput) {
  TempDir appData, dir;
  const fs::path old = dir / "old.prj";
  const fs::path converted = dir / "new.prj";
  std::string text = readFile(oldProject("2.1"));
  // A flow path with a value missing.
  const std::size_t at = text.find("   3    0   2   3   1   0");
  ASSERT_NE(at, std::string::npos);
  // Erasing the two characters just before that line's newline drops its last value, so the row
  // falls one short of the 27 expected.
  text.replace(text.find('\n', at) - 2, 2, "");
  writeFile(old, text);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + long(at), '\n'));
  const Outcome run =
      runMulzon({"convert", old.native(), "-o", converted.native()}, appData.path());
  EXPECT_EQ(run.status, 1);
  std::string expected = "old.prj, line ";
  expected += std::to_string(line);
  expected += ": Expected 27 values";
  EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
  // A refused conversion must leave no partial output behind.
  EXPECT_FALSE(fs::exists(converted));
  EXPECT_EQ(readFile(old), text);
}

}  // namespace
}  // namespace mz::test
