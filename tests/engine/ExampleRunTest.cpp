// The bundled example run by the engine program as a person runs it. Its airflow alone (the
// example without its species, source and occupant), steady and transient over its three days of
// weather: the progress lines, the results file byte by byte (header fields, node and path
// tables, every block's time record and record numbers, each day's summary of the largest
// magnitudes), its size as estimated, and the reader stepping through it with every zone balanced
// and the weather file's values in the time records. Then the example as bundled, with the VOC
// its carpet gives off and the occupant who breathes it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/EngineLog.h"
#include "prjfile/PrjFile.h"
#include "results/Progress.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"
#include "support/TestSupport.h"
#include "timeinputs/WeatherFile.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(MULZON_SOURCE_DIR) / "examples";
const fs::path kAirflowOffice =
    fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prj" / "office-airflow.prj";

std::int32_t intAt(const std::string& bytes, std::int64_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t(static_cast<unsigned char>(bytes[std::size_t(at + i)])) << (8 * i);
  return std::int32_t(v);
}
std::int16_t shortAt(const std::string& bytes, std::int64_t at) {
  const auto lo = static_cast<unsigned char>(bytes[std::size_t(at)]);
  const auto hi = static_cast<unsigned char>(bytes[std::size_t(at + 1)]);
  return std::int16_t(std::uint16_t(lo | (hi << 8)));
}
float floatAt(const std::string& bytes, std::int64_t at) {
  return std::bit_cast<float>(intAt(bytes, at));
}

struct ProgramRun {
  int status = -1;
  std::vector<Progress> progress;
  std::vector<std::string> messages;
};

ProgramRun runEngine(const fs::path& project) {
  const std::string command =
      concat({"'", MULZONX3_PROGRAM, "' '", project.string(), "' -w < /dev/null 2>/dev/null"});
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ProgramRun run;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), int(buffer.size()), pipe)) {
    if (auto p = parseProgressLine(buffer.data()))
      run.progress.push_back(*p);
    else
      run.messages.emplace_back(buffer.data());
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The example's airflow and its weather in a fresh folder, the airflow method as given.
fs::path exampleIn(const test::TempDir& dir, int simAf) {
  std::string text = test::readFile(kAirflowOffice);
  const std::string method = "afrelax uac Pbldg uPb\n     0";
  const std::size_t at = text.find(method);
  EXPECT_NE(at, std::string::npos);
  text[at + method.size() - 1] = char('0' + simAf);
  test::writeFile(dir / "office.prj", text);
  test::writeFile(dir / "office.wth", test::readFile(kExamples / "office.wth"));
  return dir / "office.prj";
}

// Every byte of the layout that does not hold a result: the header, the tables, each block's
// day, time and record numbers; and each day's summary holding the day's largest magnitudes.
// The steady run holds its day type; the weather file gives each day its own.
void expectLayout(const std::string& bytes, const SimLayout& layout, bool dayTypesByDay) {
  const SimHeader& h = layout.header();
  ASSERT_EQ(std::int64_t(bytes.size()), layout.fileSize());
  const std::int32_t header[] = {24, 3, 5, 0, 0, 0, 3600, 1, 0, 3, 86400, 1, 1, 1, 4, 4, 5};
  for (std::size_t i = 0; i < std::size(header); ++i)
    EXPECT_EQ(intAt(bytes, std::int64_t(4 * i)), header[i]) << "header field " << i;
  // Node tables (airflow, then contaminant): zones 1..3 of kind 0, then ambient numbered 0.
  for (int table = 0; table < 2; ++table) {
    const std::int64_t at = 68 + table * 32;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(intAt(bytes, at + 4 * i), 0);
      EXPECT_EQ(intAt(bytes, at + 16 + 4 * i), i + 1);
    }
    EXPECT_EQ(intAt(bytes, at + 28), 0);
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(intAt(bytes, 132 + 4 * i), 0) << "path kind " << i;
    EXPECT_EQ(intAt(bytes, 152 + 4 * i), i + 1) << "path number " << i;
  }
  ASSERT_EQ(layout.base(), 172);
  ASSERT_EQ(layout.blockSize(), 24 + 5 * 16 + 3 * 16 + 3 * 4);
  std::int64_t at = layout.base();
  for (int k = 0; k < layout.dayCount(); ++k) {
    std::array<float, 5 * 3> largest{};
    const int times = layout.outputTimes(k);
    for (int i = 0; i <= times; ++i, at += layout.blockSize()) {
      const bool summary = i == times;
      const std::int32_t time = layout.firstTime(k) + std::min(i, times - 1) * h.dt;
      EXPECT_EQ(shortAt(bytes, at), k + 1) << k << " " << i;
      EXPECT_EQ(shortAt(bytes, at + 2), dayTypesByDay ? k + 1 : 1) << "day type " << k << " " << i;
      EXPECT_EQ(intAt(bytes, at + 4), time) << k << " " << i;
      std::int64_t r = at + 24;
      for (int n = 1; n <= 5; ++n, r += 16) {
        EXPECT_EQ(intAt(bytes, r), n) << k << " " << i;
        for (int v = 0; v < 3; ++v) {
          const float value = floatAt(bytes, r + 4 + 4 * v);
          float& kept = largest[std::size_t(3 * (n - 1) + v)];
          if (summary)
            EXPECT_EQ(value, kept) << "summary of day " << k << " path " << n;
          else
            kept = std::max(kept, std::fabs(value));
        }
      }
      for (int n = 1; n <= 3; ++n, r += 16) EXPECT_EQ(intAt(bytes, r), n) << k << " " << i;
      for (int n = 1; n <= 3; ++n, r += 4) EXPECT_EQ(intAt(bytes, r), n) << k << " " << i;
    }
  }
  EXPECT_EQ(at, std::int64_t(bytes.size()));
}

class OfficeExample : public ::testing::TestWithParam<int> {};

TEST_P(OfficeExample, RunsAndReadsBackAsLaidOut) {
  const int simAf = GetParam();
  test::TempDir dir;
  const fs::path file = exampleIn(dir, simAf);
  const ProgramRun run = runEngine(file);
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run.messages);
  ASSERT_GE(run.progress.size(), 2u);
  EXPECT_EQ(run.progress.front().percent, 0);
  for (std::size_t i = 1; i < run.progress.size(); ++i)
    EXPECT_LE(run.progress[i - 1].percent, run.progress[i].percent);
  EXPECT_EQ(run.progress.back().percent, 100);
  EXPECT_EQ(run.progress.back().text, simAf == 1 ? "Jan03 24:00:00" : "Jan01 00:00:00");

  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, file), 0);
  const SimHeader expected = simHeaderOf(*project);
  const std::optional<SimLayout> layout = SimLayout::of(expected);
  ASSERT_TRUE(layout);
  const std::string bytes = test::readFile(dir / "office.sim");
  const std::optional<double> megabytes = estimateResultsMegabytes(*project);
  ASSERT_TRUE(megabytes);
  EXPECT_EQ(double(bytes.size()), *megabytes * 1024 * 1024);
  expectLayout(bytes, *layout, simAf == 1);

  const std::optional<WeatherFile> weather = readWeatherFile(d.reporter, dir / "office.wth");
  ASSERT_TRUE(weather);
  Resultsw r(d.reporter);
  ASSERT_EQ(r.open(dir / "office.sim", file, expected), 0);
  for (int day = 1; day <= 3; ++day) {
    ASSERT_TRUE(r.setDay(day));
    for (int i = 0; i <= r.lastIndex(); ++i) {
      ASSERT_TRUE(r.loadTimeStep(i));
      const SimTimeRecord& t = r.loadedTime();
      if (simAf == 1) {
        // Hourly output on hourly records: the file's values themselves.
        const auto record = weather->records.find(day, t.time);
        ASSERT_TRUE(record);
        const auto values = weather->records.values(*record);
        EXPECT_EQ(t.Ta, float(values[0])) << day << " " << i;
        EXPECT_EQ(t.Pb, float(values[1])) << day << " " << i;
        EXPECT_EQ(t.Ws, float(values[2])) << day << " " << i;
        EXPECT_EQ(t.Wd, float(values[3])) << day << " " << i;
      } else {
        EXPECT_EQ(t.Ta, 278.15f);
        EXPECT_EQ(t.Pb, 101325.0f);
      }
      std::array<double, 4> inflow{};
      double moving = 0.0;
      for (int n = 1; n <= project->paths.count(); ++n) {
        const AirflowPath& p = *project->paths.at(n);
        const SimPathRecord& rec =
            r.loadedPaths()[std::size_t(SimRecordNumbers::at(r.records().pathRecord, n) - 1)];
        const double F = double(rec.flow0) + rec.flow1;
        moving += std::fabs(F);
        if (!p.from.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.from))] -= F;
        if (!p.to.isAmbient()) inflow[std::size_t(project->zones.numberOf(p.to))] += F;
      }
      EXPECT_GT(moving, 1e-3) << day << " " << i;
      for (int z = 1; z <= 3; ++z) EXPECT_NEAR(inflow[std::size_t(z)], 0.0, 1e-6) << day << i;
      const std::vector<SimNodeRecord> nodes(r.loadedNodes().begin(), r.loadedNodes().end());
      ASSERT_EQ(nodes.size(), 3u);
      EXPECT_EQ(nodes[0].T, 295.15f);
      EXPECT_EQ(nodes[1].T, 293.15f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SteadyAndTransient, OfficeExample, ::testing::Values(0, 1),
                         [](const auto& param) {
                           return std::string(param.param == 1 ? "Transient" : "Steady");
                         });

TEST(OfficeExampleAsBundled, TheCarpetsVocReachesEveryRoomFromTheOfficeAndTheWorkerBreathesIt) {
  test::TempDir dir;
  for (const char* name : {"office.prj", "office.wth"})
    test::writeFile(dir / name, test::readFile(kExamples / name));
  const ProgramRun run = runEngine(dir / "office.prj");
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run.messages);
  for (std::size_t i = 1; i < run.progress.size(); ++i)
    EXPECT_LE(run.progress[i - 1].percent, run.progress[i].percent);
  EXPECT_EQ(run.progress.back().percent, 100);
  EXPECT_EQ(run.progress.back().text, "Jan03 24:00:00");

  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, dir / "office.prj"), 0);
  Resultsw r(d.reporter);
  ASSERT_EQ(r.open(dir / "office.sim", dir / "office.prj", simHeaderOf(*project)), 0);
  ASSERT_TRUE(r.hasConcentrations());
  const auto voc = [&](int day, int i, std::string_view zone) {
    int number = 0;
    for (int z = 1; z <= project->zones.count(); ++z)
      if (project->zones.at(z)->name == zone) number = z;
    SimConcRecord rec;
    const int n = SimRecordNumbers::at(r.records().zoneNode, number);
    EXPECT_TRUE(r.setDay(day) && r.readConc(n, i, rec)) << zone;
    return rec.c.empty() ? -1.0 : double(rec.c[0]);
  };

  // Clean air at the start; by noon the office, where the carpet lies, holds the most, and the
  // lobby and the room above get theirs through the openings.
  for (const char* zone : {"Office", "Lobby", "Upper"}) EXPECT_EQ(voc(1, 0, zone), 0.0) << zone;
  const int noon = 12;
  EXPECT_GT(voc(1, noon, "Office"), voc(1, noon, "Lobby"));
  EXPECT_GT(voc(1, noon, "Lobby"), 0.0);
  EXPECT_GT(voc(1, noon, "Upper"), 0.0);
  // The exposure file holds the one occupant and the one contaminant.
  const std::string ebw = test::readFile(dir / "office.ebw");
  ASSERT_GE(ebw.size(), 8u);
  EXPECT_EQ(intAt(ebw, 0), 1);
  EXPECT_EQ(intAt(ebw, 4), 1);
}

}  // namespace
}  // namespace mz
