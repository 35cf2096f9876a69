// Runs that must fail rather than write results nobody can use: results that overflow to
// infinity, a run control that the front end would have refused, and paths that say other than
// the drawing. Each fails with its reason and leaves the previous results file as it was, with
// nothing half-written beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Simulation.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

using Edits = std::vector<std::pair<std::string, std::string>>;

// The office of the engine's tests with some of its text replaced, written into `dir`.
fs::path officeWith(const test::TempDir& dir, const Edits& edits) {
  std::string text = test::readFile(fs::path(MULZON_TEST_DATA_DIR) / "prj" / "engine-office.prj");
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const fs::path file = dir / "office.prj";
  test::writeFile(file, text);
  return file;
}

// Two days of hourly weather whose wind comes from 90 degrees, then from `direction` from the
// second day's noon on.
std::string twoDaysOfWeather(std::string_view direction) {
  std::string text = "WeatherFile MulzonW 2.0\ntwo days\n1/1 1/2\n1/1 1 0 0 0.0\n1/2 2 0 0 0.0\n";
  for (int h = 0; h <= 48; ++h) {
    const int day = h == 48 ? 2 : h / 24 + 1;
    text += concat({"1/", std::to_string(day), " ", std::to_string(h - 24 * (day - 1)),
                    ":00:00 270 101325 3 ", h < 36 ? "90" : direction, " 0 0 0 0 0 0\n"});
  }
  return text;
}

const Edits kTransient = {{"null ! no weather file", "wind.wth ! weather file"},
                          {"afrelax uac Pbldg uPb\n     0", "afrelax uac Pbldg uPb\n     1"},
                          {"Jan01 00:00:00  Jan01 24:00:00", "Jan01 00:00:00  Jan02 24:00:00"}};

struct Outcome {
  RunOutcome outcome = RunOutcome::Finished;
  std::string errors;
};

// Runs the project over an earlier results file and checks that it is still there and alone.
Outcome runOverPreviousResults(const test::TempDir& dir, const fs::path& file) {
  test::writeFile(dir / "office.sim", "previous");
  test::Diagnostics diagnostics;
  EngineLog log;
  Outcome o;
  o.outcome = runProjectFile(file, log, diagnostics.reporter, {});
  for (const EngineMessage& m : log.messages())
    if (m.severity >= Severity::Error) o.errors += m.text + "\n";
  EXPECT_EQ(test::readFile(dir / "office.sim"), "previous");
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("office.sim."), std::string::npos)
        << entry.path();
  return o;
}

// A constant-flow fan of `flow` kg/s blowing into the office from outdoors, in place of its crack.
Edits fanOf(const char* flow) {
  return {
      {"1 ! flow elements:\n", "2 ! flow elements:\n"},
      {" 0 0.01 0.5\n-999", concat({" 0 0.01 0.5\n2 23 fan_cmf fan\nfan\n ", flow, " 0\n-999"})},
      {"   5    0  -1   2   1", "   5    0  -1   2   2"}};
}

Edits with(Edits edits, const Edits& more) {
  edits.insert(edits.end(), more.begin(), more.end());
  return edits;
}

// Values far out of range that the solver carries through as numbers, until the results
// overflow: the run fails and names where.
TEST(RunRefusals, ResultsThatAreNotFiniteFailTheRunAndNameWhere) {
  struct Case {
    const char* what;
    Edits edits;
    bool weather;
    const char* named;
  };
  const Case cases[] = {
      {"a fan flow of 1e38 kg/s", fanOf("1e38"), false, "the pressure difference across path 1"},
      {"a fan coefficient of -1e20", fanOf("-1e20"), false,
       "the pressure difference across path 1"},
      {"a barometric pressure of 1e-38 Pa",
       with(fanOf("1"), {{"273.150 101325.0", "273.150 1e-38"}}), false,
       "the pressure difference across path 1"},
      {"gravity of 1e38 m/s2",
       {{"1.2041 9.8055", "1.2041 1e38"}},
       false,
       "the pressure of zone 1 (Upper)"},
      {"a wind direction of 1e308 degrees halfway through", kTransient, true,
       "the results at Jan02 12:00:00 are not finite: the wind direction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path file = officeWith(dir, c.edits);
    if (c.weather) test::writeFile(dir / "wind.wth", twoDaysOfWeather("1e308"));
    const Outcome o = runOverPreviousResults(dir, file);
    EXPECT_EQ(o.outcome, RunOutcome::Failed);
    EXPECT_NE(o.errors.find("are not finite: "), std::string::npos) << o.errors;
    EXPECT_NE(o.errors.find(c.named), std::string::npos) << o.errors;
  }
}

// The same projects within range run and replace the results.
TEST(RunRefusals, FiniteResultsAreWritten) {
  const std::pair<Edits, bool> cases[] = {{{}, false}, {fanOf("1"), false}, {kTransient, true}};
  for (const auto& [edits, weather] : cases) {
    test::TempDir dir;
    const fs::path file = officeWith(dir, edits);
    if (weather) test::writeFile(dir / "wind.wth", twoDaysOfWeather("90"));
    test::writeFile(dir / "office.sim", "previous");
    test::Diagnostics diagnostics;
    EngineLog log;
    EXPECT_EQ(runProjectFile(file, log, diagnostics.reporter, {}), RunOutcome::Finished);
    EXPECT_NE(test::readFile(dir / "office.sim"), "previous");
  }
}

// A run control that the front end refuses before a run is refused by the engine too, with the
// front end's words: a project written by hand or by another program reaches the engine as is.
TEST(RunRefusals, RunControlTheFrontEndRefusesIsRefused) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"a start off the output step over two days", "Jan01 00:00:00  Jan02 24:00:00",
       "Jan01 00:00:07  Jan02 24:00:00",
       "The Start time must be a multiple of the Output time step"},
      {"an end before the start", "Jan01 00:00:00  Jan02 24:00:00",
       "Jan02 00:00:00  Jan01 24:00:00",
       "The end of the simlation must be after the start of the simulation."},
      {"an output step that does not divide the day", "00:05:00 01:00:00 01:00:00",
       "00:05:00 07:00:00 01:00:00", "24 hours must be a multiple of the Output time step."},
      {"a status step off the calculation step", "00:05:00 01:00:00 01:00:00",
       "00:05:00 01:00:00 00:07:00",
       "The Status time step must be a multiple of the Calculation time step."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    Edits edits = kTransient;
    edits.emplace_back(c.from, c.to);
    const fs::path file = officeWith(dir, edits);
    test::writeFile(dir / "wind.wth", twoDaysOfWeather("90"));
    const Outcome o = runOverPreviousResults(dir, file);
    EXPECT_EQ(o.outcome, RunOutcome::Failed);
    EXPECT_NE(o.errors.find(c.message), std::string::npos) << o.errors;
  }
}

// A file whose paths say other than its drawing (edited by hand, or written by another
// program): the building check would run it with the drawing's zones while the export and the
// plots take the file's, so the run is refused, naming each path.
TEST(RunRefusals, PathsThatContradictTheDrawingAreRefused) {
  struct Case {
    const char* what;
    Edits edits;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a path turned round",
       {{"   5    0  -1   2   1", "   5    0   2  -1   1"}},
       {"path 5: the project file joins zone 2 to ambient, its drawing joins ambient to zone 2"}},
      {"two paths' zones exchanged",
       {{"   1    0   3   1   1", "   1    0  -1   1   1"},
        {"   2    0  -1   1   1", "   2    0   3   1   1"}},
       {"path 1: the project file joins ambient to zone 1, its drawing joins zone 3 to zone 1",
        "path 2: the project file joins zone 3 to zone 1, its drawing joins ambient to zone 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const Outcome o = runOverPreviousResults(dir, officeWith(dir, c.edits));
    EXPECT_EQ(o.outcome, RunOutcome::Failed);
    for (const std::string& named : c.named)
      EXPECT_NE(o.errors.find(named), std::string::npos) << o.errors;
    EXPECT_NE(o.errors.find("do not agree with its drawing"), std::string::npos) << o.errors;
  }
}

}  // namespace
}  // namespace mz
