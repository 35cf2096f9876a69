// The bundled example house as a user meets it: it checks clean and is stored as the program
// saves it, and the engine runs it steady and transient over its three January days. The
// results are balanced and physically sensible: the extract fans move their air out of the
// house (the kitchen's only at meal times), the winter stack draws air up the stair while the
// kitchen fan is off, and the wind of the weather changes the facade flows.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "CliRun.h"
#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(MULZON_SOURCE_DIR) / "examples";

// Sets the text after `label` in the project text (a run-control or weather value).
void replaceAfter(std::string& text, std::string_view label, std::string_view old,
                  std::string_view now) {
  const std::size_t at = text.find(label);
  ASSERT_NE(at, std::string::npos) << label;
  const std::size_t value = text.find(old, at + label.size());
  ASSERT_NE(value, std::string::npos) << old;
  text.replace(value, old.size(), now);
}

int runEngine(const fs::path& project) {
  const std::string command = std::string("'") + MULZONX3_PROGRAM + "' '" + project.string() +
                              "' -w < /dev/null > /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path's flow at one output time, kg/s, positive from its first zone to its second.
struct PathFlow {
  std::string element;
  std::string from, to;  // zone names, "ambient" outdoors
  double flow = 0;
  float wazm = -1;  // the facing of its wall, degrees from north; below 0 inside
};

struct Step {
  int day = 0;
  std::int32_t time = 0;  // seconds after midnight
  float Ta = 0, Ws = 0;
  std::vector<PathFlow> paths;
  std::map<std::string, double> netInflow;  // by zone
};

class HouseExample : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::TempDir appData;
  fs::path project = dir / "house.prj";

  void SetUp() override {
    fs::copy_file(kExamples / "house.prj", project);
    fs::copy_file(kExamples / "house.wth", dir / "house.wth");
  }

  void edit(auto change) {
    std::string text = test::readFile(project);
    change(text);
    test::writeFile(project, text);
  }

  // Every output time of the results, each path's flow and each zone's net inflow.
  std::vector<Step> results() {
    test::Diagnostics d;
    std::unique_ptr<Project> p;
    ProjectFileInfo info;
    EXPECT_EQ(readProject(d.reporter, p, info, project), 0);
    if (!p) return {};
    Resultsw r(d.reporter);
    EXPECT_EQ(r.open(dir / "house.sim", project, simHeaderOf(*p)), 0);
    auto zoneName = [&](Ref<Zone> z) {
      return z.isAmbient() ? std::string("ambient") : p->zones.find(z)->name;
    };
    std::vector<Step> steps;
    for (int day = 1; r.setDay(day); ++day) {
      for (int i = 0; i <= r.lastIndex(); ++i) {
        EXPECT_TRUE(r.loadTimeStep(i));
        Step s;
        s.day = day;
        s.time = r.loadedTime().time;
        s.Ta = r.loadedTime().Ta;
        s.Ws = r.loadedTime().Ws;
        for (int n = 1; n <= p->paths.count(); ++n) {
          const AirflowPath& path = *p->paths.at(n);
          const SimPathRecord& rec =
              r.loadedPaths()[std::size_t(SimRecordNumbers::at(r.records().pathRecord, n) - 1)];
          PathFlow f{p->airflowElements.find(path.element)->name, zoneName(path.from),
                     zoneName(path.to), double(rec.flow0) + rec.flow1, path.wazm};
          EXPECT_TRUE(std::isfinite(f.flow)) << n;
          s.netInflow[f.from] -= f.flow;
          s.netInflow[f.to] += f.flow;
          s.paths.push_back(std::move(f));
        }
        steps.push_back(std::move(s));
      }
    }
    return steps;
  }
};

const PathFlow& only(const Step& s, std::string_view element) {
  const PathFlow* found = nullptr;
  for (const PathFlow& f : s.paths)
    if (f.element == element) {
      EXPECT_EQ(found, nullptr) << element << " twice";
      found = &f;
    }
  EXPECT_NE(found, nullptr) << element;
  return *found;
}

// The flow out of the house through a path to the outdoors (kg/s).
double outward(const PathFlow& f) {
  return f.to == "ambient" ? f.flow : f.from == "ambient" ? -f.flow : NAN;
}

// Up the stair, from the hall to the landing.
double upward(const PathFlow& stair) {
  return stair.from == "Hall" ? stair.flow : -stair.flow;
}

// The air that comes in through the walls facing one way (kg/s, negative when it leaves).
double inflowFacing(const Step& s, float wazm) {
  double in = 0.0;
  for (const PathFlow& f : s.paths)
    if (f.wazm == wazm && f.element != "bath_fan" && f.element != "kitchen_fan") in -= outward(f);
  return in;
}

void expectBalanced(const Step& s) {
  for (const auto& [zone, inflow] : s.netInflow)
    if (zone != "ambient") {
      EXPECT_NEAR(inflow, 0.0, 1e-5) << zone << " day " << s.day << " " << s.time;
    }
  // The air that enters the house leaves it.
  EXPECT_NEAR(s.netInflow.at("ambient"), 0.0, 1e-5);
}

TEST_F(HouseExample, ChecksCleanAndIsStoredAsTheProgramSavesIt) {
  const test::Outcome check = test::runMulzon({"check", project.string()}, appData.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "");
  const fs::path copy = dir / "copy.prj";
  const test::Outcome save =
      test::runMulzon({"save", project.string(), "-o", copy.string()}, appData.path());
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(test::readFile(copy), test::readFile(project));
  // Nine zones on two levels, the weather file of a year.
  const test::Outcome levels = test::runMulzon({"levels", project.string()}, appData.path());
  EXPECT_NE(levels.out.find("Ground"), std::string::npos);
  EXPECT_NE(levels.out.find("Upper"), std::string::npos);
  const test::Outcome weather =
      test::runMulzon({"weather", (dir / "house.wth").string()}, appData.path());
  EXPECT_EQ(weather.status, 0) << weather.err;
  EXPECT_NE(weather.out.find("8761"), std::string::npos) << weather.out;
}

TEST_F(HouseExample, SteadyTheFanOffStackDrawsAirUpTheStairAndTheWindActs) {
  edit([](std::string& t) { replaceAfter(t, "afrelax uac Pbldg uPb\n", "1", "0"); });
  ASSERT_EQ(runEngine(project), 0);
  // A steady run fills the period's output times with its one result.
  const std::vector<Step> windy = results();
  ASSERT_FALSE(windy.empty());
  for (const Step& later : windy)
    for (std::size_t i = 0; i < later.paths.size(); ++i)
      EXPECT_EQ(later.paths[i].flow, windy.front().paths[i].flow);
  const Step& s = windy.front();
  expectBalanced(s);
  // Midnight on a Monday at 0 °C: the kitchen fan is off, the bathroom's runs.
  EXPECT_NEAR(outward(only(s, "kitchen_fan")), 0.0, 1e-9);
  const double bath = outward(only(s, "bath_fan"));
  EXPECT_NEAR(bath, 0.015 * 1.2, 0.015 * 0.1);
  EXPECT_GT(upward(only(s, "stair")), 0.005);

  // The south-west wind pushes air in through the west and south walls and draws it out
  // through the north and east walls: without it those flows change that way.
  edit([](std::string& t) { replaceAfter(t, "! Ta ", "4.000 225.0", "0.000 225.0"); });
  ASSERT_EQ(runEngine(project), 0);
  const Step calm = results().front();
  expectBalanced(calm);
  for (const float windward : {180.0f, 270.0f})
    EXPECT_GT(inflowFacing(s, windward), inflowFacing(calm, windward) + 0.002) << windward;
  for (const float leeward : {0.0f, 90.0f})
    EXPECT_LT(inflowFacing(s, leeward), inflowFacing(calm, leeward) - 0.002) << leeward;
  EXPECT_NEAR(outward(only(calm, "bath_fan")), bath, 0.015 * 0.1);
}

TEST_F(HouseExample, TransientOverThreeJanuaryDaysFollowsTheWeatherAndTheFans) {
  ASSERT_EQ(runEngine(project), 0);
  const std::vector<Step> steps = results();
  // Hourly, from 00:00 to 24:00 of each day.
  ASSERT_EQ(steps.size(), 3u * 25u);
  int nightsUp = 0, nights = 0;
  float coldest = 400, warmest = 0, calmest = 100, windiest = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "day " << s.day << " " << s.time);
    expectBalanced(s);
    coldest = std::min(coldest, s.Ta);
    warmest = std::max(warmest, s.Ta);
    calmest = std::min(calmest, s.Ws);
    windiest = std::max(windiest, s.Ws);
    const double kitchen = outward(only(s, "kitchen_fan"));
    const bool cooking = s.time == 7 * 3600 || s.time == 18 * 3600;
    if (cooking) {
      EXPECT_NEAR(kitchen, 0.03 * 1.2, 0.03 * 0.1);
    } else if (s.time < 7 * 3600 || (s.time > 8 * 3600 && s.time < 17 * 3600)) {
      EXPECT_NEAR(kitchen, 0.0, 1e-9);
    }
    EXPECT_NEAR(outward(only(s, "bath_fan")), 0.015 * 1.2, 0.015 * 0.1);
    if (s.time < 6 * 3600) {
      ++nights;
      if (upward(only(s, "stair")) > 0) ++nightsUp;
    }
  }
  // January: freezing nights, a few degrees by day, and a wind that changes.
  EXPECT_LT(coldest, 273.15f);
  EXPECT_GT(warmest, coldest + 5);
  EXPECT_GT(windiest, calmest + 2);
  EXPECT_EQ(nightsUp, nights);
}

// The shaft report of the bedroom over the living room: the facade vent and the inner door of
// each level, as Generate Shaft Report's clicks on Upper would choose them. Each block's flow and
// arrow are those of its path's record.
TEST_F(HouseExample, TheShaftReportShowsEachLevelsPathsAsTheirRecordsHaveThem) {
  edit([](std::string& t) { replaceAfter(t, "afrelax uac Pbldg uPb\n", "1", "0"); });
  ASSERT_EQ(runEngine(project), 0);
  const Step s = results().front();
  const test::Outcome report =
      test::runMulzon({"shaft", project.string(), "--level", "Upper", "--zone", "Bedroom1",
                       "--path", "1", "--path", "5", "--flow-unit", "kg/s"},
                      appData.path());
  ASSERT_EQ(report.status, 0) << report.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = report.out.find('\n', at)) != std::string::npos;
       at = end + 1)
    lines.push_back(report.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 5u) << report.out;
  // Upper: paths 1 and 5 around Bedroom1; Ground: paths 16 and 19 around Living.
  struct Row {
    std::size_t line;
    std::string zone;
    int first, second;
  };
  for (const Row& row : {Row{1, "Bedroom1", 1, 5}, Row{3, "Living", 16, 19}}) {
    const std::string& line = lines[row.line];
    ASSERT_EQ(line.size(), 66u) << line;
    EXPECT_EQ(line.substr(34, 4), row.zone.substr(0, 4)) << line;
    auto check = [&](int number, std::size_t arrowAt, std::size_t flowAt, char leaving) {
      const PathFlow& f = s.paths[std::size_t(number - 1)];
      const bool leaves = (f.from == row.zone && f.flow > 0) || (f.to == row.zone && f.flow < 0);
      EXPECT_EQ(line[arrowAt], leaves ? leaving : (leaving == '<' ? '>' : '<')) << line;
      EXPECT_NEAR(std::stod(line.substr(flowAt, 11)), std::fabs(f.flow), 0.00005) << line;
    };
    check(row.first, 20, 22, '<');
    check(row.second, 48, 50, '>');
    EXPECT_EQ(line.substr(6, 4), "ambt") << "the vents open to the outdoors";
  }
  // Saved: the project's name and the units over their columns, then the same lines.
  const fs::path saved = dir / "shaft.txt";
  ASSERT_EQ(
      test::runMulzon({"shaft", project.string(), "--level", "Ground", "--zone", "Living", "--path",
                       "16", "--flow-unit", "kg/s", "--pressure-unit", "Pa", "-o", saved.string()},
                      appData.path())
          .status,
      0);
  const std::string text = test::readFile(saved);
  EXPECT_TRUE(text.starts_with("project:  house\n  shaft report\n\nlevel/zone      [Pa]   [kg/s]"))
      << text;
  EXPECT_NE(text.find(lines[3].substr(0, 38)), std::string::npos) << text;
  // A path that does not join the zone is refused by name.
  const test::Outcome wrong = test::runMulzon(
      {"shaft", project.string(), "--level", "Ground", "--zone", "Living", "--path", "20"},
      appData.path());
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("does not join the shaft zone"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace mz
