// Contaminant libraries of versions 2.0 and 2.1: what they convert to, the round trip after
// conversion, the backup and the original kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "library/LibraryFile.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

using testing::HasSubstr;

// Reads contaminant libraries of versions 2.0 and 2.1 from the library folder under
// MULZON_TEST_DATA and checks that readLibrary converts them, reports the conversion, writes the
// converted text to the backup path given and leaves the file read untouched. The converted
// library must write, read back and write again to the same text, and reading the backup must give
// that text as well. A second suite feeds broken old files and expects a refusal naming the line
// of the file read, an empty library and both files unchanged. A last test passes the file read as
// its own backup.
std::filesystem::path dataFile(std::string_view name) {
  return std::filesystem::path(std::getenv("MULZON_TEST_DATA")) / "library" / name;
}

struct ConvertCase {
  // Name of a file in the library data folder, which also gives the instantiated test its suffix.
  const char* file;
  // The species lines and the filter element as the current version writes them.
  const char* co2;
  const char* h2o;
  // PrintTo makes gtest print a case by its file name rather than as raw bytes.
  friend void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.file; }
};

class LibraryConversion : public testing::TestWithParam<ConvertCase> {};

TEST_P(LibraryConversion, ConvertsReadsAndRoundTrips) {
  const ConvertCase& c = GetParam();
  TempDir dir;
  const std::filesystem::path backup = dir / "LIBRARY.BKP";
  const std::string original = readFile(dataFile(c.file));
  Diagnostics d;
  Library library;
  // readLibrary sets this through the pointer when it had to convert the file.
  bool converted = false;
  ASSERT_TRUE(readLibrary(d.reporter, library, dataFile(c.file), LibraryKind::Contaminant, backup,
                          &converted))
      << testing::PrintToString(d.messages());
  EXPECT_TRUE(converted);
  // The file read keeps its old text byte for byte, and only the backup receives the converted
  // version.
  EXPECT_EQ(readFile(dataFile(c.file)), original);
  // The backup holds the converted text, which reads as the same library.
  EXPECT_THAT(readFile(backup), HasSubstr("ContaminantLibrary MulzonW 2.2"));
  std::string written;
  ASSERT_TRUE(writeLibraryText(d.reporter, library, written));
  EXPECT_THAT(written, HasSubstr(c.co2));
  EXPECT_THAT(written, HasSubstr(c.h2o));
  // The filter element became a constant-efficiency element with its species kept.
  EXPECT_THAT(written,
              HasSubstr("1 cef 1 0.1 100 0 0 fe_old\ncharcoal bed\n  2\n  CO2 0.8\n  H2O 0.25\n"));
  EXPECT_THAT(written, HasSubstr("1 CO2 2 co2_office\nCO2 in offices\n 00:00:00 0.0015\n"));
  // The kinetic reaction and the source element come through the conversion, one of each.
  EXPECT_EQ(library.store().reactions.size(), 1u);
  EXPECT_EQ(library.store().sourceElements.size(), 1u);
  Library again;
  // Reading the written text and writing it again must give the same string, so the writer emits
  // exactly what the reader takes.
  ASSERT_TRUE(readLibraryText(d.reporter, again, written, "again", LibraryKind::Contaminant));
  std::string second;
  ASSERT_TRUE(writeLibraryText(d.reporter, again, second));
  EXPECT_EQ(second, written);
  Library fromBackup;
  // The backup is read with no backup path of its own, and it must give the same library as the
  // conversion.
  ASSERT_TRUE(readLibrary(d.reporter, fromBackup, backup, LibraryKind::Contaminant));
  std::string third;
  ASSERT_TRUE(writeLibraryText(d.reporter, fromBackup, third));
  EXPECT_EQ(third, written);
}

INSTANTIATE_TEST_SUITE_P(
    OldVersions, LibraryConversion,
    testing::Values(ConvertCase{"contaminants20.lb0",
                                "  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  "
                                "6.0000e-04 1000.000 0 0 0 0 0 CO2\n",
                                "  2 0 0  18.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05"},
                    ConvertCase{
                        "contaminants21.lb0",
                        "  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  "
                        "6.0000e-04 1000.000 0 0 0 0 0 CO2\n",
                        "  2 0 0  18.0000  1.0000e-06  1.0000e+03  0.0000e+00  2.0000e-05"}),
    [](const testing::TestParamInfo<ConvertCase>& param) {
      // Skipping the 12 letters of "contaminants" leaves the two version digits, 20 or 21, as the
      // test's suffix.
      return std::string(param.param.file).substr(12, 2);
    });

struct FaultCase {
  const char* name;
  const char* text;
  const char* message;  // names the line of the file read
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryConversionFault : public testing::TestWithParam<FaultCase> {};

TEST_P(LibraryConversionFault, RefusesNamingTheLineAndWritesNothing) {
  TempDir dir;
  const std::filesystem::path path = dir / "old.lb0";
  const std::filesystem::path backup = dir / "LIBRARY.BKP";
  writeFile(path, GetParam().text);
  // A previous backup is written first so the test can show that a refused read leaves it as it
  // was.
  writeFile(backup, "previous backup");
  Diagnostics d;
  Library library;
  // The description is set beforehand so the test can show that a refusal clears it instead of
  // keeping earlier data.
  library.description = "kept?";
  EXPECT_FALSE(readLibrary(d.reporter, library, path, LibraryKind::Contaminant, backup));
  EXPECT_THAT(testing::PrintToString(d.messages()), HasSubstr(GetParam().message));
  EXPECT_TRUE(library.empty());
  EXPECT_EQ(library.description, "");
  // Both the old file and the backup must keep their text after the refusal.
  EXPECT_EQ(readFile(path), GetParam().text);
  EXPECT_EQ(readFile(backup), "previous backup");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibraryConversionFault,
    testing::Values(
        FaultCase{"ShortSpecies",
                  "ContaminantLibrary MulzonW 2.1\nd\n0 ! contaminants:\n1 ! species:\n"
                  "1 0 0 44 CO2\n\n-999\n",
                  "old.lb0, line 5: "},
        // Found only by the second step of a 2.0 library: still the line of the file read.
        FaultCase{"FilterHeadInSecondStep",
                  "ContaminantLibrary MulzonW 2.0\nd\n0 ! contaminants:\n1 ! species:\n"
                  "1 0 0 44 0 6e-4 1000 0 CO2\n\n-999\n0 ! exposure limits:\n-999\n"
                  "1 ! filter elements:\n1 fe_old extra\n\n0\n-999\n0 ! kinetic reactions:\n"
                  "-999\n0 ! source/sink elements:\n-999\n* end library.\n",
                  "old.lb0, line 11: "},
        // Converted, then failing the reader: refused like any library that fails.
        FaultCase{"LimitNumbers",
                  "ContaminantLibrary MulzonW 2.1\nd\n0 ! contaminants:\n0 ! species:\n-999\n"
                  "1 ! exposure limits:\n2 null 0 x\n\n-999\n0 ! filter elements:\n-999\n"
                  "0 ! kinetic reactions:\n-999\n0 ! source/sink elements:\n-999\n"
                  "* end library.\n",
                  "Xlimit number mis-match: 1"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST(LibraryConversion, NeverWritesTheBackupOverTheFileRead) {
  TempDir dir;
  const std::filesystem::path path = dir / "old.lb0";
  std::filesystem::copy_file(dataFile("contaminants21.lb0"), path);
  Diagnostics d;
  Library library;
  // With the same path given as file and backup, the read still succeeds, the file keeps its 2.1
  // text and a message says the backup was not written.
  EXPECT_TRUE(readLibrary(d.reporter, library, path, LibraryKind::Contaminant, path));
  EXPECT_EQ(readFile(path), readFile(dataFile("contaminants21.lb0")));
  EXPECT_THAT(testing::PrintToString(d.messages()), HasSubstr("Library backup not written"));
}

}  // namespace
}  // namespace mz::test
