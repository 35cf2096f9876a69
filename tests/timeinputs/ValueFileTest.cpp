#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "timeinputs/ValueFile.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::expectFault;
using test::fixture;

TEST(DataFileHeader, ReadsToEachDepth) {
  const auto path = fixture("controls.cvf");
  Diagnostics d;
  // Depth 0 stops before the description. The days keep 1 and the description stays empty,
  // although the file holds days 59 to 60.
  const auto cleared = readDataFileHeader(d.reporter, path, DataFileKind::ContinuousValues, 0);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->firstDay, 1);
  EXPECT_EQ(cleared->lastDay, 1);
  EXPECT_TRUE(cleared->description.empty());

  // Depth 1 adds the description, the days and the number of names, but not the names themselves.
  const auto counted = readDataFileHeader(d.reporter, path, DataFileKind::ContinuousValues, 1);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->description, "Supply temperature and damper position");
  EXPECT_EQ(counted->firstDay, 59);
  EXPECT_EQ(counted->lastDay, 60);
  EXPECT_EQ(counted->nameCount, 2);
  EXPECT_TRUE(counted->names.empty());

  const auto named = readDataFileHeader(d.reporter, path, DataFileKind::ContinuousValues, 2);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->names, (std::vector<std::string>{"Tsupply", "damper"}));

  // The weather fixture runs from day 365 to day 1, so dayCount counts across the year end: 365
  // and 1 make 2 days.
  const auto weather =
      readDataFileHeader(d.reporter, fixture("wrapped.wth"), DataFileKind::Weather, 2);
  ASSERT_TRUE(weather);
  EXPECT_EQ(weather->dayCount(), 2);
  // All four reads share one Diagnostics, so an empty list shows that none of them reported
  // anything.
  EXPECT_TRUE(d.messages().empty()) << testing::PrintToString(d.messages());
}

TEST(DataFileHeader, AHeaderOfAnotherKindOrVersionQuotesItsFirstLine) {
  struct Case {
    DataFileKind kind;
    const char* firstLine;
    const char* bad;
  };
  // Elsewhere these tests accept version 2.1 for continuous and discrete values and 2.0 for
  // weather and contaminant files. Each case here differs from its kind's accepted first line by
  // one word or number, or is empty.
  const Case cases[] = {
      {DataFileKind::ContinuousValues, "ContinuousValuesFile MulzonW 2.0", "Bad CVF: "},
      {DataFileKind::DiscreteValues, "ContinuousValuesFile MulzonW 2.1", "Bad DVF: "},
      {DataFileKind::Weather, "WeatherFile MulzonW 1.0", "Bad weather file: "},
      {DataFileKind::Contaminant, "SpeciesFile MulzonX 2.0", "Bad contaminant file: "},
      {DataFileKind::Weather, "", "Bad weather file: "},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    const auto path = dir / "header";
    // The lines after the first form a valid two-day, one-name header, so only the first line can
    // be at fault.
    test::writeFile(path, std::string(c.firstLine) + "\nSecond line\n1/1 1/2\n1\nname\n");
    Diagnostics d;
    EXPECT_FALSE(readDataFileHeader(d.reporter, path, c.kind, 2));
    EXPECT_EQ(d.messages(),
              (std::vector<std::string>{c.bad + path.native(),
                                        std::string("Invalid header data: ") + c.firstLine}));
    // The two messages, the file's and the one quoting its first line, count as a single error.
    EXPECT_EQ(d.reporter.errorCount(), 1);
  }
}

TEST(DataFileHeader, EveryMalformedHeaderIsAnErrorNamingFileAndLine) {
  struct Case {
    const char* what;
    const char* rest;  // after the first line
    const char* fault;
    int line;
  };
  // A name of 16 characters passes the limit of 15 by one. A duplicate name is placed on the line
  // of its second use. A record begun on the same line as the count is refused even though one
  // name precedes it.
  const Case cases[] = {
      {"no description", "", "The header has no description line", 0},
      {"no days", "Description\n", "The header has no first and last day", 0},
      {"one day", "Description\n1/1\n2\na b\n", "must hold the first and the last day", 3},
      {"a bad day", "Description\n1/1 2/29\n2\na b\n", "2/29 is not a valid mm/dd date", 3},
      {"no number of names", "Description\n1/1 1/2\n", "The header has no number of names", 0},
      {"no names", "Description\n1/1 1/2\n0\n", "File must have at least one named value", 4},
      {"negative names", "Description\n1/1 1/2\n-3\n", "File must have at least one named value",
       4},
      {"a word for the number", "Description\n1/1 1/2\ntwo\n", "two is not a number of names", 4},
      {"fewer names", "Description\n1/1 1/2\n3\na b\n", "The header ends before all its names", 0},
      {"a long name", "Description\n1/1 1/2\n1\nsixteen_letters_\n",
       "Name is longer than 15 characters: sixteen_letters_", 5},
      {"a name twice", "Description\n1/1 1/2\n2\nflow\nflow\n", "Name given twice: flow", 6},
      {"a record on the names' line", "Description\n1/1 1/2\n1 a 1/1 00:00:00 1\n",
       "Records must start on a line of their own", 4},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "case.cvf";
    test::writeFile(path, std::string("ContinuousValuesFile MulzonW 2.1\n") + c.rest);
    Diagnostics d;
    EXPECT_FALSE(readDataFileHeader(d.reporter, path, DataFileKind::ContinuousValues, 2));
    expectFault(d, path, c.fault, c.line);
  }
}

// Each fixture is read whole, and the record table has one column per name. find gives the index
// of the record in force at that day and time, and that row's values are compared.
TEST(ValueFile, ReadsEachKindWithItsNames) {
  struct Case {
    const char* file;
    DataFileKind kind;
    std::vector<std::string> names;
    std::size_t records;
    int day;
    std::int32_t time;
    std::vector<double> values;  // in force at that day and time
  };
  const Case cases[] = {
      {"controls.cvf",
       DataFileKind::ContinuousValues,
       {"Tsupply", "damper"},
       4,
       59,
       30000,
       {289.15, 1.0}},
      {"occupancy.dvf", DataFileKind::DiscreteValues, {"occupied"}, 4, 185, 61199, {1.0}},
      {"outdoor.ctm", DataFileKind::Contaminant, {"CO2", "O3"}, 3, 1, 43200, {6.4e-4, 9.0e-8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Diagnostics d;
    const auto file = readValueFile(d.reporter, fixture(c.file), c.kind);
    ASSERT_TRUE(file) << testing::PrintToString(d.messages());
    EXPECT_EQ(file->header.names, c.names);
    EXPECT_EQ(file->records.size(), c.records);
    EXPECT_EQ(file->records.width(), c.names.size());
    const auto at = file->records.find(c.day, c.time);
    ASSERT_TRUE(at);
    const auto v = file->records.values(*at);
    EXPECT_EQ(std::vector<double>(v.begin(), v.end()), c.values);
  }
}

TEST(ValueFile, MalformedBodiesAreErrorsNamingFileAndLine) {
  struct Case {
    const char* what;
    DataFileKind kind;
    const char* text;
    const char* fault;
    int line;
  };
  const Case cases[] = {
      {"a short record", DataFileKind::ContinuousValues,
       "ContinuousValuesFile MulzonW 2.1\nd\n1/1 1/1\n2 a b\n1/1 00:00:00 1\n",
       "Short record: 3 items where 4 are expected", 5},
      {"no record at the end of the last day", DataFileKind::DiscreteValues,
       "DiscreteValuesFile MulzonW 2.1\nd\n1/1 1/1\n1 a\n1/1 00:00:00 1\n1/1 23:59:59 0\n",
       "The data end before the record of the last day at 24:00:00", 0},
      {"a time falling", DataFileKind::DiscreteValues,
       "DiscreteValuesFile MulzonW 2.1\nd\n1/1 1/1\n1 a\n1/1 08:00:00 1\n1/1 07:00:00 0\n",
       "Times must rise", 6},
      {"a negative concentration", DataFileKind::Contaminant,
       "SpeciesFile MulzonW 2.0\nd\n1/1 1/1\n1 CO2\n1/1 00:00:00 -1e-4\n",
       "A concentration must not be negative", 5},
      {"no body at all", DataFileKind::Contaminant, "SpeciesFile MulzonW 2.0\nd\n1/1 1/1\n1 CO2\n",
       "The data end before the record of the last day at 24:00:00", 0},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "case";
    test::writeFile(path, c.text);
    Diagnostics d;
    EXPECT_FALSE(readValueFile(d.reporter, path, c.kind));
    expectFault(d, path, c.fault, c.line);
  }
}

// A weather file has day lines and fixed twelve-item records and is read by readWeatherFile.
// readValueFile refuses that kind with one error.
TEST(ValueFile, TheWeatherKindIsNoValueFile) {
  Diagnostics d;
  EXPECT_FALSE(readValueFile(d.reporter, fixture("wrapped.wth"), DataFileKind::Weather));
  EXPECT_EQ(d.reporter.errorCount(), 1);
}

}  // namespace
}  // namespace mz
