// Library files: every kind read and written again byte for byte, and the files refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "library/LibraryFile.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

using testing::HasSubstr;

// Reads each kind of library file from the test data folder, writes it back and expects the same
// bytes, then reads and writes that text once more. Other tests check which sections a contaminant
// library and a controls library hold, and that species lose their simulation data when written. A
// table of texts must be refused by readLibraryText with a given message, leaving the library
// empty, of the kind asked for and without its description. kSchedules, patched through replaced,
// is the base text for most refusals and for the version and failed-write tests.
std::filesystem::path dataFile(std::string_view name) {
  return std::filesystem::path(std::getenv("MULZON_TEST_DATA")) / "library" / name;
}

struct KindCase {
  const char* file;
  LibraryKind kind;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.file; }
};

class LibraryRoundTrip : public testing::TestWithParam<KindCase> {};

TEST_P(LibraryRoundTrip, ReadAndWrittenAgainIsTheSameFile) {
  const std::string original = readFile(dataFile(GetParam().file));
  Diagnostics d;
  Library library;
  ASSERT_TRUE(readLibrary(d.reporter, library, dataFile(GetParam().file), GetParam().kind))
      << testing::PrintToString(d.messages());
  EXPECT_FALSE(library.empty());
  std::string written;
  ASSERT_TRUE(writeLibraryText(d.reporter, library, written));
  EXPECT_EQ(written, original);
  // And once more from what was written.
  Library again;
  ASSERT_TRUE(readLibraryText(d.reporter, again, written, "again", GetParam().kind));
  std::string second;
  ASSERT_TRUE(writeLibraryText(d.reporter, again, second));
  EXPECT_EQ(second, original);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LibraryRoundTrip,
                         testing::Values(KindCase{"contaminants.lb0", LibraryKind::Contaminant},
                                         KindCase{"schedules.lb1", LibraryKind::Schedule},
                                         KindCase{"wind.lb2", LibraryKind::WindProfile},
                                         KindCase{"airflow.lb3", LibraryKind::Airflow},
                                         KindCase{"ducts.lb4", LibraryKind::Duct},
                                         KindCase{"controls.lb5", LibraryKind::Controls}),
                         [](const testing::TestParamInfo<KindCase>& param) {
                           std::string name = param.param.file;
                           // gtest names allow only letters, digits and underscores, so the dot is
                           // replaced: contaminants.lb0 becomes contaminants_lb0.
                           name[name.find('.')] = '_';
                           return name;
                         });

TEST(LibraryFile, HoldsTheSectionsOfItsKind) {
  Diagnostics d;
  Library library;
  ASSERT_TRUE(
      readLibrary(d.reporter, library, dataFile("contaminants.lb0"), LibraryKind::Contaminant));
  const Project& p = library.store();
  EXPECT_EQ(library.description, "Contaminants of the office: CO2 and water vapour");
  EXPECT_EQ(p.species.size(), 2u);
  EXPECT_EQ(p.nctm(), 0);
  EXPECT_EQ(p.filterElements.size(), 4u);
  EXPECT_EQ(p.reactions.size(), 1u);
  EXPECT_EQ(p.sourceElements.size(), 14u);
  ASSERT_EQ(library.limits().size(), 2u);
  const ExposureLimit& co2 = library.limits()[0];
  EXPECT_EQ(co2.name, "co2_office");
  // The limit refers to its species by Ref, which is resolved through the species list to the name
  // "CO2".
  EXPECT_EQ(p.species.find(co2.species)->name, "CO2");
  // Times are in seconds: midnight, eight hours and a full day.
  EXPECT_THAT(co2.times, testing::ElementsAre(0, 8 * 3600, 86400));
  EXPECT_FLOAT_EQ(co2.values[1], 0.0009f);

  Library controls;
  ASSERT_TRUE(readLibrary(d.reporter, controls, dataFile("controls.lb5"), LibraryKind::Controls));
  ASSERT_EQ(controls.store().superElements.size(), 1u);
  EXPECT_EQ(controls.store().superElements[0].nodes.size(), 2u);
}

TEST(LibraryFile, SpeciesAreWrittenWithoutSimulationData) {
  Diagnostics d;
  Library library(LibraryKind::Contaminant);
  Species s;
  s.name = "CO2";
  s.s = 1;
  s.molwt = 44.0f;
  library.store().species.addElement(s);
  // The species has s set and is listed as a contaminant, yet the text shows zero contaminants and
  // a species line starting "1 0 0", so neither the flag nor the list is written.
  library.store().contaminants.push_back(Ref<Species>{library.store().species[0].id});
  std::string text;
  ASSERT_TRUE(writeLibraryText(d.reporter, library, text));
  EXPECT_THAT(text, HasSubstr("0 ! contaminants:\n1 ! species:\n"));
  EXPECT_THAT(text, HasSubstr("  1 0 0  44.0000"));
}

struct Refusal {
  const char* name;
  // As a friend, PrintTo is not a data member, so brace initialization still fills name, text,
  // kind and message in order.
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
  std::string text;
  LibraryKind kind;
  const char* message;
};

class LibraryRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LibraryRefusal, IsAnErrorAndLeavesTheLibraryEmpty) {
  Diagnostics d;
  // The library starts as Airflow so that the kind check shows it takes the kind asked for, even
  // on failure.
  Library library(LibraryKind::Airflow);
  library.description = "kept?";
  EXPECT_FALSE(readLibraryText(d.reporter, library, GetParam().text, "lib.file", GetParam().kind));
  EXPECT_THAT(testing::PrintToString(d.messages()), HasSubstr(GetParam().message));
  EXPECT_TRUE(library.empty());
  EXPECT_EQ(library.kind(), GetParam().kind);
  EXPECT_EQ(library.description, "");
}

// A minimal 3.0 schedule library: one day "d1" of two points from 00:00 to 24:00, and no weeks.
// Note the space after "3.0" on its first line.
const std::string kSchedules =
    "ScheduleLibrary MulzonW 3.0 \nd\n1 ! day-schedules:\n! # npts shap utyp ucnv name\n  1    2   "
    " 0    1    0 d1\n\n"
    " 00:00:00 1\n 24:00:00 1\n-999\n0 ! week-schedules:\n-999\n* end library.\n";

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // Only the first occurrence of from is replaced, and from must be present, since find would give
  // npos and replace would then throw.
  text.replace(text.find(from), from.size(), to);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibraryRefusal,
    testing::Values(
        // Another kind's file is taken for a first-version library, which is not converted.
        Refusal{"OtherKind", kSchedules, LibraryKind::WindProfile,
                "is not a WindPressureProfilesLibrary file"},
        Refusal{"FirstVersion", replaced(kSchedules, "3.0", "1.0"), LibraryKind::Schedule,
                "Not a MulzonW 3.0 library"},
        Refusal{"UnknownVersion", replaced(kSchedules, "3.0", "9.9"), LibraryKind::Schedule,
                "Not a MulzonW 3.0 library"},
        // An old contaminant library whose species line is short is refused at that line.
        Refusal{"OldContaminants",
                "ContaminantLibrary MulzonW 2.1 \nd\n0 ! contaminants:\n1 ! species:\n1 0 0 "
                "44 CO2\n\n-999\n",
                LibraryKind::Contaminant, "lib.file, line 5: "},
        Refusal{"MissingEnd", replaced(kSchedules, "-999\n0 ! week", "0 ! week"),
                LibraryKind::Schedule, "PRJ read error"},
        Refusal{"DaysNotCovered", replaced(kSchedules, "24:00:00 1", "12:00:00 1"),
                LibraryKind::Schedule, "Failed to read library file: lib.file"},
        Refusal{"LimitNumbers",
                "ContaminantLibrary MulzonW 3.0 \nd\n0 ! contaminants:\n0 ! species:\n-999\n"
                "1 ! exposure limits:\n2 null 0 x\n\n-999\n",
                LibraryKind::Contaminant, "Xlimit number mis-match: 1"}),
    [](const testing::TestParamInfo<Refusal>& param) { return param.param.name; });

TEST(LibraryFile, OlderVersionsOfOtherKindsAreReadAsTheyAre) {
  Diagnostics d;
  Library library;
  // A 2.3 schedule library is read as it is, while versions 1.0 and 9.9 are refused.
  EXPECT_TRUE(readLibraryText(d.reporter, library, replaced(kSchedules, "3.0", "2.3"), "old",
                              LibraryKind::Schedule));
  EXPECT_EQ(library.store().daySchedules.size(), 1u);
}

TEST(LibraryFile, AFailedWriteLeavesTheFileAsItWas) {
  TempDir dir;
  const auto path = dir / "kept.lb1";
  writeFile(path, "old text");
  Diagnostics d;
  Library library;
  ASSERT_TRUE(readLibraryText(d.reporter, library, kSchedules, "s", LibraryKind::Schedule));
  // FaultyDisk fails at its write step.
  FaultyDisk disk(DiskStep::Write);
  EXPECT_FALSE(writeLibrary(d.reporter, library, path, disk));
  // The failed write returns false and leaves the old file intact.
  EXPECT_EQ(readFile(path), "old text");
  EXPECT_TRUE(writeLibrary(d.reporter, library, path));
  // Without the faulty disk, the same call writes kSchedules exactly, trailing space included.
  EXPECT_EQ(readFile(path), kSchedules);
}

}  // namespace
}  // namespace mz::test
