// The air change rate and the ages of air from whole runs of the engine on a drawn project whose
// flows are known: fans drive 0.05 kg/s from outdoors into the office (a constant-pressure
// zone), on to the lobby and to the upper room, which lets it out through its crack.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "engine/Simulation.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

constexpr double kF = 0.05;  // kg/s
constexpr double kR = 287.055;

double density(float T) {
  return 101325.0 / (kR * double(T));
}

// The chain project in `dir`, its text changed by the pairs given.
fs::path chainIn(const test::TempDir& dir,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> changes) {
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-chain.prj");
  for (const auto& [from, to] : changes) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const fs::path file = dir / "chain.prj";
  test::writeFile(file, text);
  return file;
}

constexpr std::string_view kNoFlags =
    "!vol ach -bw cbw exp -bw age -bw\n  0   0   0   0   0   0   0   0";
constexpr std::string_view kTransient = "     0      1    100   1e-12";

// The lines of a text file that are not comments, split into words.
std::vector<std::vector<std::string>> dataLines(const fs::path& file) {
  std::istringstream in(test::readFile(file));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '!') continue;
    std::istringstream words(line);
    lines.emplace_back();
    for (std::string w; words >> w;) lines.back().push_back(w);
  }
  return lines;
}

struct Expected {
  double ach;                 // 1/h
  std::vector<double> hours;  // ages of zones 1, 2, 3
};

// The building takes in 0.05 kg/s of outdoor air at 273.15 K for its 135 m3. The office holds
// 45 m3 at 293.15 K, the lobby the same, the upper room 45 m3 at 295.15 K: each zone's age is
// the air mass upstream of its outlet over 0.05 kg/s.
Expected chainAnswer() {
  const double m2 = density(293.15f) * 45, m3 = m2, m1 = density(295.15f) * 45;
  return {kF / density(273.15f) * 3600 / 135,
          {(m2 + m3 + m1) / kF / 3600, m2 / kF / 3600, (m2 + m3) / kF / 3600}};
}

// The files give six significant digits.
void expectAnswer(const std::vector<std::string>& ach, const std::vector<std::string>& age,
                  const std::string& what) {
  const Expected e = chainAnswer();
  ASSERT_EQ(ach.size(), 4u) << what;
  EXPECT_NEAR(std::stod(ach[2]), e.ach, 1e-5 * e.ach) << what;
  ASSERT_EQ(age.size(), 5u) << what;
  for (std::size_t z = 0; z < 3; ++z)
    EXPECT_NEAR(std::stod(age[2 + z]), e.hours[z], 1e-5 * e.hours[z]) << what << " zone " << z + 1;
}

TEST(ResultFilesRun, SteadyRunWritesTheAirChangeRateAndAgesOfAir) {
  test::TempDir dir;
  const fs::path file =
      chainIn(dir, {{kNoFlags, "!vol ach -bw cbw exp -bw age -bw\n  0 1 1 1 1 0 1 1"}});
  test::Diagnostics d;
  EngineLog log;
  ASSERT_EQ(runProjectFile(file, log, d.reporter, {}), RunOutcome::Finished);
  // The box-whisker data need a transient airflow run, exposures need contaminants: each is
  // noted and left out, and nothing is left "not written yet".
  EXPECT_TRUE(log.mentions("box-whisker data of the air change rate (.ach) is not written"));
  EXPECT_TRUE(log.mentions("the occupant exposures (.ebw) is not written"));
  EXPECT_FALSE(log.mentions("not written yet"));
  const auto ach = dataLines(dir / "chain.ach");
  const auto age = dataLines(dir / "chain.age");
  ASSERT_GE(ach.size(), 2u);
  ASSERT_EQ(ach.size(), age.size());
  EXPECT_EQ(ach[0], std::vector<std::string>{"detailed"});
  for (std::size_t i = 1; i < ach.size(); ++i)
    expectAnswer(ach[i], age[i], "line " + std::to_string(i));
  for (const char* never : {"chain.cbw", "chain.csm", "chain.ebw"})
    EXPECT_FALSE(fs::exists(dir / never)) << never;
}

// The transient run through MULZONX3 itself: an hourly line and a day's box-whisker line, each
// the closed form, through the steady weather of every step.
TEST(ResultFilesRun, TransientRunThroughTheProgramAddsTheDaysBoxWhiskers) {
  test::TempDir dir;
  const fs::path file =
      chainIn(dir, {{kTransient, "     1      1    100   1e-12"},
                    {kNoFlags, "!vol ach -bw cbw exp -bw age -bw\n  0 1 1 0 0 0 1 1"}});
  const std::string command =
      concat({"'", MULZONX3_PROGRAM, "' '", file.string(), "' -w < /dev/null > /dev/null 2>&1"});
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto ach = dataLines(dir / "chain.ach");
  const auto age = dataLines(dir / "chain.age");
  // "detailed", 25 hours, "box-whisker", one day (and one line per zone of ages).
  ASSERT_EQ(ach.size(), 28u);
  ASSERT_EQ(age.size(), 30u);
  for (std::size_t i = 1; i <= 25; ++i) {
    EXPECT_EQ(ach[i][1], age[i][1]);
    expectAnswer(ach[i], age[i], ach[i][0] + " " + ach[i][1]);
  }
  EXPECT_EQ(ach[26], std::vector<std::string>{"box-whisker"});
  const Expected e = chainAnswer();
  ASSERT_EQ(ach[27].size(), 7u);
  for (std::size_t i = 1; i < 7; ++i) EXPECT_NEAR(std::stod(ach[27][i]), e.ach, 1e-5 * e.ach);
  for (std::size_t z = 0; z < 3; ++z) {
    const auto& line = age[27 + z];
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(line[1], std::to_string(z + 1));
    for (std::size_t i = 2; i < 8; ++i)
      EXPECT_NEAR(std::stod(line[i]), e.hours[z], 1e-5 * e.hours[z]) << "zone " << z + 1;
  }
}

}  // namespace
}  // namespace mz
