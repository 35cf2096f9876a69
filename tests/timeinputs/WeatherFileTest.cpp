/*
 * Checks readWeatherFile, which reads a header, then one day line per day of the file (a date,
 * three integers and one real), then timed records of twelve items each. It keeps the days, a
 * record table and the extremes of temperature, pressure, wind speed and dynamic pressure. The
 * tests cover a two-day file across the year end and lookups of the record in force. They also
 * cover refusals of short, missing and malformed files with the fault's text and line, and a
 * generated year of five-minute records that wraps from December to January.
 */
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "timeinputs/WeatherFile.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::expectFault;
using test::fixture;

// The wrapped fixture runs from day 365 to day 1, so days[1] is day 1. Each record starts with
// temperature in K, pressure in Pa and wind speed; record 3 has 265, 102000 and 4.
TEST(WeatherFile, ReadsAFileAcrossTheYearEnd) {
  Diagnostics d;
  const auto weather = readWeatherFile(d.reporter, fixture("wrapped.wth"));
  ASSERT_TRUE(weather) << testing::PrintToString(d.messages());
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(weather->header.description, "Two days across the new year");
  EXPECT_EQ(weather->header.firstDay, 365);
  EXPECT_EQ(weather->header.lastDay, 1);
  ASSERT_EQ(weather->days.size(), 2u);
  EXPECT_EQ(weather->days[1].day, 1);
  EXPECT_EQ(weather->days[1].integers[0], 2);
  EXPECT_EQ(weather->days[1].real, 0.5);
  ASSERT_EQ(weather->records.size(), 5u);
  const auto r = weather->records.values(3);
  EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 4),
            (std::vector<double>{265.0, 102000.0, 4.0, 0.0}));

  EXPECT_EQ(weather->minTemperature, 265.0);
  EXPECT_EQ(weather->maxPressure, 102000.0);
  EXPECT_EQ(weather->maxWindSpeed, 6.0);
  // The extremes come from different records: the densest air with the strongest wind.
  const double rho = 102000.0 / (287.055 * 265.0);
  // With rho = 102000 / (287.055 × 265) ≈ 1.341 kg/m³ and wind of 6 m/s, 0.5 rho v² ≈ 24.14 Pa, a
  // value that no single record of this file reaches.
  EXPECT_NEAR(weather->maxDynamicPressure, 0.5 * rho * 36.0, 1e-9);
}

TEST(WeatherFile, LooksUpTheRecordInForceAtADayAndTime) {
  Diagnostics d;
  const auto weather = readWeatherFile(d.reporter, fixture("wrapped.wth"));
  ASSERT_TRUE(weather);
  struct Case {
    int day;
    std::int32_t time;
    std::optional<std::size_t> record;
  };
  // The record in force is the latest one at or before the day and time: day 365 at 43199 still
  // finds record 0, and 43200 finds record 1. Record 2 at 24:00:00 of day 365 is also the one in
  // force at 00:00:00 of day 1. Days outside 365 to 1 find nothing, even 364 at its own midnight.
  const Case cases[] = {
      {365, 0, 0},
      {365, 43199, 0},
      {365, 43200, 1},
      {365, 86400, 2},
      {1, 0, 2},
      {1, 21599, 2},
      {1, 21600, 3},
      {1, 86400, 4},
      {2, 0, std::nullopt},
      {364, 86400, std::nullopt},
      {0, 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(weather->records.find(c.day, c.time), c.record) << c.day << " " << c.time;
}

TEST(WeatherFile, AShortFileIsRefusedAtItsEnd) {
  Diagnostics d;
  const auto path = fixture("short.wth");
  EXPECT_FALSE(readWeatherFile(d.reporter, path));
  expectFault(d, path, "The data end before the record of the last day at 24:00:00", 0);
}

TEST(WeatherFile, AMissingFileIsAnError) {
  Diagnostics d;
  EXPECT_FALSE(readWeatherFile(d.reporter, fixture("no-such.wth")));
  ASSERT_EQ(d.messages().size(), 1u);
  // The single message is matched only by its opening words.
  EXPECT_NE(d.messages()[0].find("Could not open file: "), std::string::npos) << d.messages()[0];
  EXPECT_EQ(d.reporter.errorCount(), 1);
}

// A file of two days (1/1 and 1/2) with the body given, and the fault expected at a line.
struct Malformed {
  const char* what;
  std::string body;  // after the three header lines
  const char* fault;
  int line;  // 0: at the end of the data
};

// The day lines that the record cases start with, one for each of the header's two days, 1/1 and
// 1/2.
constexpr const char* kDays = "1/1 1 0 0 0\n1/2 1 0 0 0\n";

TEST(WeatherFile, EveryMalformedBodyIsAnErrorNamingFileAndLine) {
  // Day lines plus records at 00:00:00 and 24:00:00 of the first day. The ending-early case cuts
  // this before its 1/1 24 record and ends on 1/2 at noon instead, so the last day never closes.
  const std::string ok = std::string(kDays) +
                         "1/1 00:00:00 280 101325 2 180 0 0 0 0 0 0\n"
                         "1/1 24:00:00 280 101325 2 180 0 0 0 0 0 0\n";
  const Malformed cases[] = {
      {"a day line misdated", "1/1 1 0 0 0\n1/3 1 0 0 0\n", "Incorrect weather file date: 1/3", 5},
      {"a day line short", "1/1 1 0 0\n", "A day line holds the date, three integers and one real",
       4},
      {"a day line with a real for an integer", "1/1 1 0.5 0 0\n", "0.5 is not a (valid) integer",
       4},
      {"day lines ending early", "1/1 1 0 0 0\n", "ends before its last day line", 0},
      {"a short record", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 101325 2 180 0 0 0 0 0\n",
       "Short record: 11 items where 12 are expected", 6},
      {"a long record", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 101325 2 180 0 0 0 0 0 0 9\n",
       "Record too long", 6},
      {"a bad number", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 1e5x 2 180 0 0 0 0 0 0\n",
       "1e5x is not a (valid) number", 6},
      {"not a number", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 nan 101325 2 180 0 0 0 0 0 0\n",
       "nan is not a (valid) number", 6},
      {"a bad date", "1/1 1 0 0 0\n1/2 1 0 0 0\n2/30 00:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "2/30 is not a valid mm/dd date", 6},
      {"a bad time", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 24:00:01 280 101325 2 180 0 0 0 0 0 0\n",
       "24:00:01 is not a valid time", 6},
      {"a first record after the first day",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/2 00:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "The first record must fall on the file's first day", 6},
      {"a date outside the file",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n12/31 00:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "Date 12/31 is outside the file's days", 6},
      {"a time repeated",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 06:00:00 280 101325 2 180 0 0 0 0 0 0\n"
       "1/1 06:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "Times must rise: 1/1 06:00:00", 7},
      {"a time falling",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 06:00:00 280 101325 2 180 0 0 0 0 0 0\n"
       "1/1 05:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "Times must rise", 7},
      {"midnight given twice across days",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 24:00:00 280 101325 2 180 0 0 0 0 0 0\n"
       "1/2 00:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "Times must rise", 7},
      {"a day going back",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 06:00:00 280 101325 2 180 0 0 0 0 0 0\n"
       "1/2 06:00:00 280 101325 2 180 0 0 0 0 0 0\n1/1 07:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "Dates must follow one another: 1/1", 8},
      {"the data ending early",
       ok.substr(0, ok.rfind("1/1 24")) + "1/2 12:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "The data end before the record of the last day at 24:00:00", 0},
      {"an end-of-data mark before the last record",
       "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 101325 2 180 0 0 0 0 0 0\n*\n"
       "1/2 24:00:00 280 101325 2 180 0 0 0 0 0 0\n",
       "The data end before the record of the last day at 24:00:00", 0},
      {"no temperature", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 0 101325 2 180 0 0 0 0 0 0\n",
       "The ambient temperature must be above 0 K", 6},
      {"no pressure", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 -5 2 180 0 0 0 0 0 0\n",
       "The barometric pressure must be above 0 Pa", 6},
      {"a negative wind", "1/1 1 0 0 0\n1/2 1 0 0 0\n1/1 00:00:00 280 101325 -2 180 0 0 0 0 0 0\n",
       "The wind speed must not be negative", 6},
  };
  test::TempDir dir;
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "case.wth";
    // Every case shares the same three header lines, covering days 1/1 to 1/2.
    test::writeFile(path, "WeatherFile MulzonW 2.0\nTwo days\n1/1 1/2\n" + c.body);
    Diagnostics d;
    EXPECT_FALSE(readWeatherFile(d.reporter, path));
    expectFault(d, path, c.fault, c.line);
  }
}

// The file runs from day 182 (7/1) through 365 and wraps to day 181. Each day has 288 records, one
// every 300 s from 00:05:00 to 24:00:00, so 365 × 288 = 105120 records. A first record at 00:05:00
// is accepted, because it only needs to fall on the first day.
TEST(WeatherFile, AWholeYearOfFiveMinuteRecordsAcrossTheYearEnd) {
  // From July to the next June: every lookup finds its own record.
  std::string text = "WeatherFile MulzonW 2.0\nA year\n7/1 6/30\n";
  const int first = 182;  // 7/1
  std::vector<int> days;
  // Day i of the file is day-of-year (181 + i) mod 365 + 1: i = 0 gives 182, i = 183 gives 365 and
  // i = 184 wraps to 1.
  for (int i = 0; i < 365; ++i) days.push_back((first - 1 + i) % 365 + 1);
  // Turns a day of a non-leap year into m/d by taking whole months off. For example, 182 loses 181
  // days over six months and becomes 7/1.
  auto monthDay = [](int day) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    while (day > lengths[m]) day -= lengths[m++];
    return std::to_string(m + 1) + "/" + std::to_string(day);
  };
  for (int day : days) text += monthDay(day) + " 1 0 0 0\n";
  char line[128];
  for (int day : days) {
    const std::string date = monthDay(day);
    for (int t = 300; t <= 86400; t += 300) {
      // Temperature grows with the day of year as 250 + day/10, so day 1 gives the minimum of
      // 250.1 K. The wind speed, t mod 7, reaches at most 6.
      std::snprintf(line, sizeof line, "%s %02d:%02d:%02d %g 101325 %d 0 0 0 0 0 0 0\n",
                    date.c_str(), t / 3600, t / 60 % 60, t % 60, 250.0 + day / 10.0, t % 7);
      text += line;
    }
  }
  test::TempDir dir;
  test::writeFile(dir / "year.wth", text);
  Diagnostics d;
  const auto weather = readWeatherFile(d.reporter, dir / "year.wth");
  ASSERT_TRUE(weather) << testing::PrintToString(d.messages());
  EXPECT_EQ(weather->records.size(), 105120u);
  EXPECT_EQ(weather->header.dayCount(), 365);
  EXPECT_NEAR(weather->minTemperature, 250.1, 1e-9);
  EXPECT_EQ(weather->maxWindSpeed, 6.0);
  // Before 00:05:00 on the first day no record is in force yet. Day 1 is file day 184, so its
  // second record, at 600 s, is 184 × 288 + 1. Day 181 at 24:00:00 is the very last record.
  EXPECT_EQ(weather->records.find(182, 299), std::nullopt);
  EXPECT_EQ(weather->records.find(182, 300), 0u);
  EXPECT_EQ(weather->records.find(1, 600), std::size_t(184 * 288 + 1));
  EXPECT_EQ(weather->records.find(181, 86400), 105119u);
}

}  // namespace
}  // namespace mz
