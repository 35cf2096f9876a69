/*
 * Checks readWpcFile, which reads to a chosen depth. Depth 1 keeps the header's version,
 * description, counts and flags; 2 adds species and locations; 3 adds timed records of ambient
 * pressure, air density and one pressure per location; 4 adds the concentrations too. Further
 * tests turn the absolute.wpc pressures into wind pressures at each location's height. Mapping
 * errors either fail the read or, with WpcMapping::Highlight, are handed back. Refused headers and
 * bodies are checked for their messages or the line they name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ReaderFixture.h"
#include "timeinputs/WpcFile.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::expectFault;
using test::fixture;

TEST(WpcFile, ReadsHeaderLocationsAndRecordsByDepth) {
  Diagnostics d;
  // Depth 1 gives the version, description, counts and flags but no locations yet.
  const auto header = readWpcFile(d.reporter, fixture("site.wpc"), 1);
  ASSERT_TRUE(header) << testing::PrintToString(d.messages());
  EXPECT_EQ(header->version, "2.4");
  EXPECT_EQ(header->description, "Two openings of a test building");
  EXPECT_EQ(header->locationCount, 2);
  EXPECT_EQ(header->speciesCount, 1);
  EXPECT_TRUE(header->pressures);
  EXPECT_TRUE(header->contaminants);
  EXPECT_TRUE(header->locations.empty());

  // Depth 2 adds the species names and the locations' coordinates, still with no records.
  const auto located = readWpcFile(d.reporter, fixture("site.wpc"), 2);
  ASSERT_TRUE(located);
  EXPECT_EQ(located->species, std::vector<std::string>{"CO2"});
  ASSERT_EQ(located->locations.size(), 2u);
  EXPECT_EQ(located->locations[1].X, 10.0);
  EXPECT_EQ(located->locations[1].Z, 4.5);
  EXPECT_TRUE(located->records.empty());

  const auto full = readWpcFile(d.reporter, fixture("site.wpc"), 3);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->records.size(), 3u);
  // Each record holds the ambient pressure, the air density and one pressure per location, two
  // here.
  const auto noon = full->records.values(*full->records.find(1, 43200));
  EXPECT_EQ(std::vector<double>(noon.begin(), noon.end()),
            (std::vector<double>{101300, 1.19, -20.25, 4.0}));
  EXPECT_EQ(full->maxPressure, 20.25);  // the largest magnitude, negative here
  EXPECT_TRUE(d.messages().empty()) << testing::PrintToString(d.messages());
}

// Depth 4 keeps each record's concentrations, species by species, one per location; below it
// they are read past. A negative concentration is refused where it is kept.
TEST(WpcFile, SpeciesValuesAreKeptAtDepthFour) {
  Diagnostics d;
  const auto pressures = readWpcFile(d.reporter, fixture("site.wpc"), 3);
  ASSERT_TRUE(pressures);
  // At depth 3 the concentrations table is left with zero columns.
  EXPECT_EQ(pressures->concentrations.width(), 0u);
  const auto full = readWpcFile(d.reporter, fixture("site.wpc"), 4);
  ASSERT_TRUE(full) << testing::PrintToString(d.messages());
  ASSERT_EQ(full->concentrations.size(), 3u);
  // With one species at two locations, the noon row holds two concentrations, one per location.
  const auto noon = full->concentrations.values(*full->concentrations.find(1, 43200));
  EXPECT_EQ(std::vector<double>(noon.begin(), noon.end()), (std::vector<double>{6.3e-4, 6.4e-4}));
  EXPECT_EQ(full->records.size(), 3u);

  // The header names two locations and two species. Each record's four values after the density
  // are therefore kept at depth 4 as concentrations, two species by two locations. The final -4 is
  // accepted at depth 3 and refused at depth 4, where it is kept.
  const std::string twoSpecies =
      "WPCfile MulzonW 2.4\ntwo species\n2 2 0 0 1/1 1/1\nA B\n1 0 0 0 0\n2 1 0 0 0\n"
      "1/1 00:00:00 101325 1.2 1 2 3 4\n1/1 24:00:00 101325 1.2 1 2 3 -4\n";
  const test::TempDir dir;
  test::writeFile(dir / "two.wpc", twoSpecies);
  EXPECT_TRUE(readWpcFile(d.reporter, dir / "two.wpc", 3));
  Diagnostics refused;
  EXPECT_FALSE(readWpcFile(refused.reporter, dir / "two.wpc", 4));
  const std::vector<std::string> said = refused.messages();
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& m) {
    return m.find("must be a concentration of 0 or more") != std::string::npos;
  })) << testing::PrintToString(said);
  // Dropping the last three characters, "-4" and its newline, and appending "4" makes every
  // concentration non-negative.
  test::writeFile(dir / "two.wpc", twoSpecies.substr(0, twoSpecies.size() - 3) + "4\n");
  const auto both = readWpcFile(d.reporter, dir / "two.wpc", 4);
  ASSERT_TRUE(both);
  const auto first = both->concentrations.values(0);
  EXPECT_EQ(std::vector<double>(first.begin(), first.end()), (std::vector<double>{1, 2, 3, 4}));
}

TEST(WpcFile, OlderFormatPressuresBecomeWindPressuresAtTheLocationsHeight) {
  Diagnostics d;
  const auto wpc = readWpcFile(d.reporter, fixture("absolute.wpc"), 3);
  ASSERT_TRUE(wpc) << testing::PrintToString(d.messages());
  EXPECT_FALSE(wpc->contaminants);
  ASSERT_EQ(wpc->records.size(), 2u);
  // p_wind = Z rho g + (p - p_ambient): the static head of the outdoor air above the location
  // restored.
  const auto first = wpc->records.values(0);
  // Location one is at height 0, so only its 5 Pa difference remains. Location two, at 10 m with
  // density 1.2 kg/m³, gains 10 × 1.2 × 9.8055 ≈ 117.67 Pa less 100, about 17.67 Pa.
  EXPECT_NEAR(first[2], 0.0 * 1.2 * 9.8055 + 5.0, 1e-9);
  EXPECT_NEAR(first[3], 10.0 * 1.2 * 9.8055 - 100.0, 1e-9);
  const auto last = wpc->records.values(1);
  EXPECT_NEAR(last[2], -10.0, 1e-9);
  // The last record's density is 1.1, giving about 107.87 Pa at 10 m. That is the largest
  // magnitude of the four pressures, hence maxPressure.
  EXPECT_NEAR(last[3], 10.0 * 1.1 * 9.8055, 1e-9);
  EXPECT_NEAR(wpc->maxPressure, 10.0 * 1.1 * 9.8055, 1e-9);
}

// Under the default mapping the unmapped fixture fails at depth 2 with one error. With
// WpcMapping::Highlight at depth 3 the read succeeds, hands back entries 1 and 2, and adds no
// error. The log holds a search block with one map line per bad entry, plus a message pointing to
// it.
TEST(WpcFile, MappingErrorsAreLoggedAndFailOrAreHandedBackForHighlighting) {
  test::TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "log.txt"));
  ScriptedUi ui;
  ErrorReporter reporter(ui, &log);
  EXPECT_FALSE(readWpcFile(reporter, fixture("unmapped.wpc"), 2));
  EXPECT_EQ(reporter.errorCount(), 1);
  const auto highlighted = readWpcFile(reporter, fixture("unmapped.wpc"), 3, WpcMapping::Highlight);
  ASSERT_TRUE(highlighted);
  EXPECT_EQ(highlighted->mappingErrors, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(reporter.errorCount(), 1);
  log.close();
  const std::string text = test::readFile(dir / "log.txt");
  const std::string block =
      "Look for mapping errors in WPC file: \n"
      " map (  2   2 10.000 5.000 4.500 2)\n"
      " map (  3   4 12.000 5.000 4.500 0)\n"
      "End search for mapping errors.\n";
  EXPECT_NE(text.find(block), std::string::npos) << text;
  EXPECT_NE(text.find("Mapping errors in WPC file, see details in LOG file"), std::string::npos);
}

// A changed version, a changed second word or a weather file's first line are each refused as one
// error. The first line is quoted before the file's own message, the reverse of the data-file
// header's order.
TEST(WpcFile, AnotherHeaderIsRefusedWithItsLine) {
  for (const char* first :
       {"WPCfile MulzonW 2.0", "WPCfile Other 2.4", "WeatherFile MulzonW 2.0"}) {
    SCOPED_TRACE(first);
    test::TempDir dir;
    const auto path = dir / "old.wpc";
    test::writeFile(path, std::string(first) + "\nd\n0 0 0 0 1/1 1/1\n1/1 24:00:00 101325 1.2\n");
    Diagnostics d;
    EXPECT_FALSE(readWpcFile(d.reporter, path, 3));
    EXPECT_EQ(d.messages(), (std::vector<std::string>{std::string("File header line: ") + first,
                                                      "Bad WPC file: " + path.native()}));
    EXPECT_EQ(d.reporter.errorCount(), 1);
  }
}

TEST(WpcFile, EveryMalformedBodyIsAnErrorNamingFileAndLine) {
  struct Case {
    const char* what;
    const char* text;  // after the first two lines
    const char* fault;
    int line;
  };
  const Case cases[] = {
      {"a short header", "2 0 1\n", "The WPC file ends before header integer", 0},
      {"a bad count", "x 0 1 0 1/1 1/1\n", "x is not a valid number of locations", 3},
      {"a negative count", "-2 0 1 0 1/1 1/1\n", "numbers of locations and species", 3},
      {"a bad day", "1 0 1 0 1/1 13/1\n", "13/1 is not a valid mm/dd date", 3},
      {"missing locations", "2 0 1 0 1/1 1/1\n1 0 0 0 0\n", "ends before location number", 0},
      {"a bad coordinate", "1 0 1 0 1/1 1/1\n1 0 y 0 0\n", "y is not a valid location coordinate",
       4},
      {"a bad date", "1 0 1 0 1/1 1/1\n1 0 0 0 0\n1/32 24:00:00 101325 1.2 3\n",
       "Error in WPC file date value", 5},
      {"a bad time", "1 0 1 0 1/1 1/1\n1 0 0 0 0\n1/1 4pm 101325 1.2 3\n",
       "Error in WPC file time value", 5},
      {"a density out of range", "1 0 1 0 1/1 1/1\n1 0 0 0 0\n1/1 24:00:00 101325 0.05 3\n",
       "Check WPC air density value", 5},
      {"a short record", "1 1 1 0 1/1 1/1\nCO2\n1 0 0 0 0\n1/1 24:00:00 101325 1.2 3\n",
       "The WPC file ends before species value", 0},
      {"a record before the last", "1 0 1 0 1/1 1/2\n1 0 0 0 0\n1/1 24:00:00 101325 1.2 3\n",
       "The data end before the record of the last day at 24:00:00", 0},
      {"times falling",
       "1 0 1 0 1/1 1/1\n1 0 0 0 0\n1/1 12:00:00 101325 1.2 3\n1/1 06:00:00 101325 1.2 3\n",
       "Times must rise", 6},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "case.wpc";
    test::writeFile(path, std::string("WPCfile MulzonW 2.4\nd\n") + c.text);
    Diagnostics d;
    EXPECT_FALSE(readWpcFile(d.reporter, path, 3));
    expectFault(d, path, c.fault, c.line);
  }
}

}  // namespace
}  // namespace mz
