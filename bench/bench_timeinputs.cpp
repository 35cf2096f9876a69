// The time-input readers at the sizes a year of data reaches: a year of 5-minute weather
// (105,120 records) and a values file of the same size, a year of hourly WPC records for 200
// locations, and a million schedule lookups.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Heap.h"
#include "timeinputs/Schedules.h"
#include "timeinputs/ValueFile.h"
#include "timeinputs/WeatherFile.h"
#include "timeinputs/WpcFile.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Writes three year-long input files once into a per-process temporary folder and times reading
// each one, checking the record count: 365 × 288 = 105,120 for the 5-minute weather and values
// files, and 365 × 24 = 8,760 for the hourly wind pressures of 200 locations. Two more benchmarks
// time lookups already in memory: a million weather-record finds at scattered days and seconds,
// and a million values from a 25-point day schedule. The static YearFiles fixture makes the files
// on first use, outside every timed loop, and removes them at exit.
std::string monthDay(int day) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = 0;
  while (day > lengths[m]) day -= lengths[m++];
  return std::to_string(m + 1) + "/" + std::to_string(day);
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Files of a year made once in a folder of their own.
struct YearFiles {
  YearFiles() {
    fs::create_directories(folder);
    // One 256-byte buffer serves every formatted line; snprintf truncates anything longer rather
    // than overrunning it.
    char line[256];
    std::string weather = "WeatherFile MulzonW 2.0\nA year of 5-minute weather\n1/1 12/31\n";
    std::string values =
        "ContinuousValuesFile MulzonW 2.1\nA year of 5-minute values\n1/1 12/31\n"
        "3 Tsupply damper occupied\n";
    // One line for each day of the year comes ahead of the 5-minute records.
    for (int day = 1; day <= 365; ++day) weather += monthDay(day) + " 1 0 0 0.0\n";
    for (int day = 1; day <= 365; ++day) {
      const std::string date = monthDay(day);
      // t runs from 300 to 86400, which is 288 records a day, ending on 24:00:00 rather than
      // starting at 00:00:00: t = 86400 prints 24:00:00.
      for (int t = 300; t <= 86400; t += 300) {
        std::snprintf(line, sizeof line, "%s %02d:%02d:%02d %.2f %.1f %.2f %.1f 0.0071 0 0 0 0 0\n",
                      date.c_str(), t / 3600, t / 60 % 60, t % 60, 260.0 + (t % 3600) / 100.0,
                      101325.0 - t % 700, (t % 900) / 100.0, double(t % 360));
        weather += line;
        std::snprintf(line, sizeof line, "%s %02d:%02d:%02d %.2f %.3f %d\n", date.c_str(), t / 3600,
                      t / 60 % 60, t % 60, 290.0 + (t % 3600) / 1000.0, (t % 1000) / 1000.0,
                      t > 28800 && t < 61200);
        values += line;
      }
    }
    write(folder / "year.wth", weather);
    write(folder / "year.cvf", values);

    // The header is followed by one line per location with its number and three values, then by
    // the hourly records.
    std::string wpc = "WPCfile MulzonW 2.4\nA year of hourly wind pressures\n200 0 1 0 1/1 12/31\n";
    for (int i = 1; i <= 200; ++i) {
      std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f 0\n", i, i * 0.5, 10.0, 1.5 + i % 4);
      wpc += line;
    }
    for (int day = 1; day <= 365; ++day) {
      const std::string date = monthDay(day);
      // h runs from 1 to 24, so each day's records end at 24:00:00, the same way the 5-minute
      // files do.
      for (int h = 1; h <= 24; ++h) {
        std::snprintf(line, sizeof line, "%s %02d:00:00 101325 1.2", date.c_str(), h);
        wpc += line;
        for (int i = 0; i < 200; ++i) {
          // One pressure per location: (i * 7 + h) % 41 - 20.5 ranges from -20.5 to 19.5 in steps
          // of 1.
          std::snprintf(line, sizeof line, " %.2f", ((i * 7 + h) % 41) - 20.5);
          wpc += line;
        }
        wpc += '\n';
      }
    }
    write(folder / "year.wpc", wpc);
  }
  ~YearFiles() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // The process id keeps concurrent runs apart, as in the results benchmarks' folder.
  fs::path folder =
      fs::temp_directory_path() / ("mulzon-bench-timeinputs-" + std::to_string(::getpid()));
};

YearFiles& files() {
  // Built on first use, so the file writing is never timed, and destroyed at exit, which removes
  // the folder.
  static YearFiles f;
  return f;
}

void BM_ReadWeatherYear(benchmark::State& state) {
  const fs::path path = files().folder / "year.wth";
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  for (auto _ : state) {
    auto weather = readWeatherFile(reporter, path);
    if (!weather || weather->records.size() != 105120) state.SkipWithError("not read");
    benchmark::DoNotOptimize(weather);
  }
}
BENCHMARK(BM_ReadWeatherYear)->Unit(benchmark::kMillisecond);

void BM_ReadValuesYear(benchmark::State& state) {
  const fs::path path = files().folder / "year.cvf";
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  for (auto _ : state) {
    auto values = readValueFile(reporter, path, DataFileKind::ContinuousValues);
    if (!values || values->records.size() != 105120) state.SkipWithError("not read");
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_ReadValuesYear)->Unit(benchmark::kMillisecond);

void BM_ReadWpcYear200Locations(benchmark::State& state) {
  const fs::path path = files().folder / "year.wpc";
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  for (auto _ : state) {
    auto wpc = readWpcFile(reporter, path, 3);
    if (!wpc || wpc->records.size() != 8760) state.SkipWithError("not read");
    benchmark::DoNotOptimize(wpc);
  }
}
BENCHMARK(BM_ReadWpcYear200Locations)->Unit(benchmark::kMillisecond);

void BM_LookUpWeatherRecords(benchmark::State& state) {
  ScriptedUi ui;
  ErrorReporter reporter(ui);
  const auto weather = readWeatherFile(reporter, files().folder / "year.wth");
  if (!weather) return state.SkipWithError("not read");
  for (auto _ : state) {
    std::size_t sum = 0;
    for (int i = 0; i < 1000000; ++i)
      sum += weather->records.find(1 + i % 365, int(std::int64_t(i) * 7919 % 86401)).value_or(0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LookUpWeatherRecords)->Unit(benchmark::kMillisecond);

// A day schedule of 24 hourly points, read a million times across the day.
void BM_MillionScheduleLookups(benchmark::State& state) {
  DaySchedule day;
  day.shap = 1;
  // 25 points at 0, 3600, …, 86400 cover the whole day, so every lookup time from 0 to 86400 falls
  // within them.
  for (int h = 0; h <= 24; ++h) {
    day.times.push_back(h * 3600);
    day.values.push_back(float(h % 5) / 4.0f);
  }
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000000; ++i)
      sum += *dayValue(day, double(int(std::int64_t(i) * 7919 % 86401)));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MillionScheduleLookups)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz
