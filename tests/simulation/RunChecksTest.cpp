// The run-control checks: every message with the value that triggers it, the first of two broken
// rules reported alone, the day-range tests across the year end and the files' headers.

#include <gtest/gtest.h>

#include <functional>

#include "model/Project.h"
#include "simulation/RunChecks.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;

// One page-check case. set changes a default RunControl and the file days, message is the single
// notice expected, and focus is the field that checkRunControlPage should return, F::None when the
// page may be left.
struct StepCase {
  const char* name;
  std::function<void(RunControl&, RunFileDays&)> set;
  const char* message;  // nullptr: the page may be left
  RunControlField focus;
};

// The notices shown, each without its leading blank and line end.
std::vector<std::string> notices(const ScriptedUi& ui) {
  // Strips one leading space and one trailing line end, so " text\n" compares equal to a runmsg
  // constant "text". Inner spaces and inner line breaks stay.
  std::vector<std::string> out;
  for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Message)) {
    std::string text = e.text;
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    out.push_back(text);
  }
  return out;
}

TEST(RunControlPage, EachRuleRefusesWithItsMessageAndOnlyTheFirstOfTwo) {
  using F = RunControlField;
  // Each case changes only what it names; the valid default case and the cases built on it use a
  // calculation step of 300 and an output step of 3600. A step of 7 fails because 3600 % 7 = 2. A
  // step of 0 or -300 gives the same steps-per-hour message, not a division.
  const std::vector<StepCase> cases = {
      {"defaults", [](RunControl&, RunFileDays&) {}, nullptr, F::None},
      {"step 7 leaves no whole steps in an hour", [](RunControl& r, RunFileDays&) { r.t_step = 7; },
       runmsg::kStepsPerHour, F::CalculationStep},
      {"step 0 is the one-hour rule, not a division",
       [](RunControl& r, RunFileDays&) { r.t_step = 0; }, runmsg::kStepsPerHour,
       F::CalculationStep},
      {"negative step", [](RunControl& r, RunFileDays&) { r.t_step = -300; }, runmsg::kStepsPerHour,
       F::CalculationStep},
      {"calculation 600 above output 300",
       [](RunControl& r, RunFileDays&) {
         r.t_step = 600;
         r.t_list = 300;
       },
       runmsg::kCalculationAboveOutput, F::CalculationStep},
      {"output step 0", [](RunControl& r, RunFileDays&) { r.t_list = 0; },
       runmsg::kCalculationAboveOutput, F::CalculationStep},
      {"output 1000 not a multiple of 400",
       [](RunControl& r, RunFileDays&) {
         // 1000 % 400 = 200, so the output step is not a multiple of the calculation step.
         r.t_step = 400;
         r.t_list = 1000;
       },
       runmsg::kOutputMultiple, F::CalculationStep},
      {"output 2100 does not divide the day", [](RunControl& r, RunFileDays&) { r.t_list = 2100; },
       runmsg::kDayMultipleOutput, F::CalculationStep},
      {"900 with 2700 is valid",
       [](RunControl& r, RunFileDays&) {
         // Passes: 3600 / 900 = 4 steps an hour, 2700 = 3 × 900, and 86400 / 2700 = 32 outputs a
         // day.
         r.t_step = 900;
         r.t_list = 2700;
       },
       nullptr, F::None},
      {"transient airflow with steady contaminants",
       [](RunControl& r, RunFileDays&) {
         r.sim_af = 1;
         r.sim_mf = 1;
       },
       runmsg::kMethodCombination, F::AirflowMethod},
      {"status below the calculation step in a transient run",
       [](RunControl& r, RunFileDays&) {
         r.sim_af = 1;
         r.t_scrn = 100;
       },
       runmsg::kStatusMultiple, F::CalculationStep},
      {"status 450 with step 300, transient contaminants",
       [](RunControl& r, RunFileDays&) {
         // 450 % 300 = 150 fails the status rule. The case with 1000 shows the rule also holds
         // when both methods are steady.
         r.sim_mf = 2;
         r.t_scrn = 450;
       },
       runmsg::kStatusMultiple, F::CalculationStep},
      {"status 1000 with step 300 even when steady",
       [](RunControl& r, RunFileDays&) { r.t_scrn = 1000; }, runmsg::kStatusMultiple,
       F::CalculationStep},
      {"status 5000 does not divide the day", [](RunControl& r, RunFileDays&) { r.t_scrn = 5000; },
       runmsg::kDayMultipleStatus, F::CalculationStep},
      {"status 7200 in a transient run",
       [](RunControl& r, RunFileDays&) {
         // Passes: 7200 is 24 × 300, and 86400 / 7200 = 12.
         r.sim_af = 1;
         r.t_scrn = 7200;
       },
       nullptr, F::None},
      {"start 1800 with output 3600", [](RunControl& r, RunFileDays&) { r.time_0 = 1800; },
       runmsg::kStartMultiple, F::CalculationStep},
      {"end day before start day",
       [](RunControl& r, RunFileDays&) {
         r.date_0 = 2;
         r.date_1 = 1;
       },
       runmsg::kEndBeforeStart, F::Dates},
      {"December 31 to January 1",
       [](RunControl& r, RunFileDays&) {
         // Day 365 to day 1 counts as an end before the start: the simulation period does not wrap
         // the year end, although file ranges may.
         r.date_0 = 365;
         r.date_1 = 1;
       },
       runmsg::kEndBeforeStart, F::Dates},
      {"end time before start time on one day",
       [](RunControl& r, RunFileDays&) {
         r.time_0 = 7200;
         r.time_1 = 3600;
       },
       runmsg::kEndBeforeStart, F::Dates},
      {"weather across the year end covers day 10",
       [](RunControl& r, RunFileDays& f) {
         // The weather range 335 to 31 wraps the year end and so covers day 10.
         r.sim_af = 1;
         r.date_0 = r.date_1 = 10;
         f.weatherChosen = true;
         f.weather = {335, 31};
       },
       nullptr, F::None},
      {"start before the weather",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.date_0 = 50;
         r.date_1 = 150;
         f.weather = {100, 200};
       },
       runmsg::kStartOutsideWeather, F::Dates},
      {"end after the weather",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.date_0 = 150;
         r.date_1 = 250;
         f.weather = {100, 200};
       },
       runmsg::kEndOutsideWeather, F::Dates},
      {"cyclic day outside the weather",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.sim_mf = 3;
         // The cyclic day, 50, is checked against the weather range even though the period itself
         // is left at its defaults.
         r.date_st = 50;
         f.weather = {100, 200};
       },
       runmsg::kCyclicOutsideWeather, F::Dates},
      {"steady airflow ignores the weather's days",
       [](RunControl& r, RunFileDays& f) {
         // With steady airflow, the weather range outside day 50 raises nothing.
         r.date_0 = r.date_1 = 50;
         f.weather = {100, 200};
       },
       nullptr, F::None},
      // Two rules broken: only the first is reported.
      {"step 7 and a start off the output step",
       [](RunControl& r, RunFileDays&) {
         // Each pair breaks two rules, and only the first in checking order is reported: the step
         // rules come before the start time, the method combination before the dates, and the
         // status rule before the start time.
         r.t_step = 7;
         r.time_0 = 1800;
       },
       runmsg::kStepsPerHour, F::CalculationStep},
      {"method combination and an end before the start",
       [](RunControl& r, RunFileDays&) {
         r.sim_af = 1;
         r.sim_mf = 1;
         r.date_0 = 5;
         r.date_1 = 4;
       },
       runmsg::kMethodCombination, F::AirflowMethod},
      {"status 5000 and a start off the output step",
       [](RunControl& r, RunFileDays&) {
         r.t_scrn = 5000;
         r.time_0 = 1800;
       },
       runmsg::kDayMultipleStatus, F::CalculationStep},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Diagnostics for each case, so notices from one case never reach the next. The
    // modified flag is checked only for cases that pass.
    Diagnostics d;
    RunControl rc;
    RunFileDays files;
    c.set(rc, files);
    bool modified = false;
    EXPECT_EQ(checkRunControlPage(d.reporter, rc, files, &modified), c.focus);
    const auto shown = notices(d.ui);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
      EXPECT_EQ(d.ui.events()[0].caption, "ERROR");
    } else {
      // The streamed message is evaluated only when the expectation fails, so front() is read only
      // when shown has an entry.
      EXPECT_TRUE(shown.empty()) << shown.front();
      EXPECT_TRUE(modified);
    }
  }
}

TEST(RunControlPage, MessagesKeepTheirWordingAndLineBreaks) {
  // The wording is pinned character for character, including the line breaks and the spaces that
  // follow them.
  EXPECT_EQ(std::string(runmsg::kMethodCombination),
            "Invalid combination of flow/contaminant simulation methods.\n"
            "    Airflow simulation method-     transient\n"
            "    Contaminant simulation method- steady");
  EXPECT_EQ(std::string(runmsg::kStatusMultiple),
            "The Status time step must be a multiple of\n the Calculation time step.");
  EXPECT_NE(std::string(runmsg::kEndBeforeStart).find("simlation"), std::string::npos);
}

// Tests the step-and-method check on its own. The bad method combination gets its own code. A
// start of 1800 off the 3600 output step gives TimeStepError. Steps of 0 are refused instead of
// divided by. The defaults return Valid and set modified.
TEST(StepsAndMethods, ReturnsTheCombinationCodeApartFromTimeStepErrors) {
  Diagnostics d;
  RunControl rc;
  rc.sim_af = 1;
  rc.sim_mf = 1;
  EXPECT_EQ(checkStepsAndMethods(d.reporter, rc), StepCheck::MethodCombination);
  rc.sim_mf = 0;
  rc.time_0 = 1800;
  EXPECT_EQ(checkStepsAndMethods(d.reporter, rc), StepCheck::TimeStepError);
  // Called on its own with steps of 0, it refuses instead of dividing.
  rc = RunControl{};
  rc.t_step = 0;
  EXPECT_EQ(checkStepsAndMethods(d.reporter, rc), StepCheck::TimeStepError);
  rc = RunControl{};
  rc.t_list = 0;
  EXPECT_EQ(checkStepsAndMethods(d.reporter, rc), StepCheck::TimeStepError);
  rc = RunControl{};
  bool modified = false;
  EXPECT_EQ(checkStepsAndMethods(d.reporter, rc, &modified), StepCheck::Valid);
  EXPECT_TRUE(modified);
}

TEST(DayRanges, PlainAndAcrossTheYearEnd) {
  struct Case {
    int day, first, last;
    bool in;
  };
  // A range whose first day is greater than its last wraps through the year end: 335 to 31 holds
  // days 335 to 365 and 1 to 31, so 340 and 10 are in while 32 and 334 are out.
  for (const Case& c :
       {Case{10, 1, 365, true}, Case{100, 100, 200, true}, Case{201, 100, 200, false},
        Case{10, 335, 31, true}, Case{340, 335, 31, true}, Case{32, 335, 31, false},
        Case{334, 335, 31, false}, Case{5, 5, 5, true}}) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(dayInRange(c.day, c.first, c.last), c.in);
  }
  struct Cover {
    int from, to, first, last;
    bool covered;
  };
  // daysCovered asks whether the whole period from..to lies inside first..last, and either range
  // may wrap. 360 to 5 fits inside 335 to 31, while 360 to 40 runs past day 31.
  for (const Cover& c :
       {Cover{1, 365, 1, 365, true}, Cover{360, 5, 335, 31, true}, Cover{360, 40, 335, 31, false},
        Cover{10, 20, 100, 200, false}, Cover{100, 200, 100, 200, true},
        Cover{10, 10, 0, 31, false}, Cover{0, 0, 100, 200, true}, Cover{365, 1, 365, 1, true}}) {
    SCOPED_TRACE(testing::Message()
                 << c.from << ".." << c.to << " in " << c.first << ".." << c.last);
    EXPECT_EQ(daysCovered(c.from, c.to, c.first, c.last), c.covered);
  }
}

// One coverage case. The answers are queued on the scripted UI before the call. question and
// message are the single Yes/No prompt and single notice expected, passes is the return value, and
// date0/date1 are the period after the call.
struct CoverageCase {
  const char* name;
  std::function<void(RunControl&, RunFileDays&)> set;
  std::vector<Answer> answers;
  const char* question;  // asked, or nullptr
  const char* message;   // shown, or nullptr
  bool passes;
  int date0, date1;  // the period afterwards
};

TEST(FileCoverage, QuestionsAndRefusalsInOrder) {
  const std::vector<CoverageCase> cases = {
      {"weather across the year end covers day 10",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.date_0 = r.date_1 = 10;
         f.weatherChosen = true;
         f.weather = {335, 31};
       },
       {},
       nullptr,
       nullptr,
       true,
       10,
       10},
      {"weather short of the period, Yes moves it",
       [](RunControl& r, RunFileDays& f) {
         // The period 50 to 60 lies before the weather's 100 to 200. Yes moves both ends to the
         // weather's first day, 100; No keeps 50 to 60 and fails.
         r.sim_af = 1;
         r.date_0 = 50;
         r.date_1 = 60;
         f.weatherChosen = true;
         f.weather = {100, 200};
       },
       {Answer::Yes},
       runmsg::kWeatherCoverage,
       nullptr,
       true,
       100,
       100},
      {"weather short of the period, No keeps it",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.date_0 = 50;
         r.date_1 = 60;
         f.weatherChosen = true;
         f.weather = {100, 200};
       },
       {Answer::No},
       runmsg::kWeatherCoverage,
       nullptr,
       false,
       50,
       60},
      {"contaminant file short of the period",
       [](RunControl& r, RunFileDays& f) {
         // A contaminant file covering days 1 to 31 against the period 300 to 310. Yes moves the
         // period to day 1.
         r.sim_mf = 2;
         r.date_0 = 300;
         r.date_1 = 310;
         f.contaminantChosen = true;
         f.contaminant = {1, 31};
       },
       {Answer::Yes},
       runmsg::kContaminantCoverage,
       nullptr,
       true,
       1,
       1},
      {"cyclic day outside the weather",
       [](RunControl& r, RunFileDays& f) {
         r.sim_af = 1;
         r.sim_mf = 3;
         r.date_st = 50;
         r.date_0 = r.date_1 = 150;
         f.weather = {100, 200};
       },
       {},
       nullptr,
       runmsg::kCyclicNotInWeather,
       false,
       150,
       150},
      {"restart date outside the restart file",
       [](RunControl& r, RunFileDays& f) {
         // rstdate 10 is outside the restart file's 20 to 30, so the check fails and the period
         // stays at its defaults, 1 to 1.
         r.sim_af = 1;
         r.restart = 1;
         r.rstdate = 10;
         f.restart = DayRange{20, 30};
       },
       {},
       nullptr,
       runmsg::kRestartNotInFile,
       false,
       1,
       1},
      {"restart without a usable file",
       [](RunControl& r, RunFileDays&) {
         // Transient contaminants alone are enough to need the restart file. With no restart range
         // in files, the check refuses.
         r.sim_mf = 2;
         r.restart = 1;
       },
       {},
       nullptr,
       runmsg::kRestartNotInFile,
       false,
       1,
       1},
      {"restart is not asked of steady runs",
       [](RunControl& r, RunFileDays&) { r.restart = 1; },
       {},
       nullptr,
       nullptr,
       true,
       1,
       1},
      {"output not a multiple of the calculation step",
       [](RunControl& r, RunFileDays&) {
         r.t_step = 400;
         r.t_list = 1000;
       },
       {},
       nullptr,
       runmsg::kOutputMultiple,
       false,
       1,
       1},
      {"a No stops before the later refusals",
       [](RunControl& r, RunFileDays& f) {
         // The No to the weather question ends the check, so the 1000/400 output-step refusal is
         // never shown.
         r.sim_af = 1;
         r.date_0 = r.date_1 = 50;
         r.t_step = 400;
         r.t_list = 1000;
         f.weatherChosen = true;
         f.weather = {100, 200};
       },
       {Answer::No},
       runmsg::kWeatherCoverage,
       nullptr,
       false,
       50,
       50},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Diagnostics d;
    // Answers are queued in order, to be used by the questions the check asks.
    for (Answer a : c.answers) d.ui.answer(a);
    RunControl rc;
    RunFileDays files;
    c.set(rc, files);
    EXPECT_EQ(checkFileCoverage(d.reporter, rc, files), c.passes);
    const auto questions = d.ui.eventsOf(UiEvent::Kind::YesNo);
    if (c.question) {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_EQ(questions[0].text, c.question);
    } else {
      EXPECT_TRUE(questions.empty());
    }
    const auto shown = notices(d.ui);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(rc.date_0, c.date0);
    EXPECT_EQ(rc.date_1, c.date1);
  }
}

class WeatherPage : public testing::Test {
 protected:
  // Writes version 2.0 weather and contaminant files whose days are 335 to 31 and 60 to 90 (March
  // 1 is 31 + 28 + 1). bad.wth has an older version, and bad.ctm carries a weather header where a
  // species header belongs.
  void SetUp() override {
    settings.path = dir.path().native();
    settings.name = "office";
    test::writeFile(dir / "good.wth",
                    "WeatherFile MulzonW 2.0\nwinter\n12/01 01/31\n12/01 1 0 0 0.0\n");
    test::writeFile(dir / "bad.wth", "WeatherFile MulzonW 1.0\nan old one\n1/1 1/2\n");
    test::writeFile(dir / "good.ctm",
                    "SpeciesFile MulzonW 2.0\noutdoor\n03/01 03/31\n1\nCO2\n03/01 00:00:00 0.0\n");
    test::writeFile(dir / "bad.ctm", "WeatherFile MulzonW 2.0\nnot species\n1/1 1/2\n");
  }
  // The page's refusal, or nothing when it may be left.
  std::optional<std::string> leave(RunControl& rc, RunFileDays& files) {
    Diagnostics d;
    const bool left = checkWeatherPage(d.reporter, rc, settings, files);
    const auto shown = notices(d.ui);
    if (left) {
      EXPECT_TRUE(shown.empty());
      return std::nullopt;
    }
    EXPECT_FALSE(shown.empty());
    lastShown = shown;
    // Several notices can be shown, for example a quoted header line before the refusal, so the
    // last one is returned and all are kept in lastShown.
    return shown.empty() ? std::string() : shown.back();
  }
  TempDir dir;
  ProjectSettings settings;
  std::vector<std::string> lastShown;
};

TEST_F(WeatherPage, FilesAreCheckedOnlyForTheMethodsThatReadThem) {
  struct Case {
    const char* name;
    int af, mf, day;
    const char *weather, *ctm;
    const char* refusal;
  };
  // settings is shared across cases, so each case sets both file names. Days 10 and 70 lie inside
  // 335 to 31 and 60 to 90, so only the path and header checks can refuse.
  for (const Case& c : {
           Case{"missing weather file", 1, 0, 10, "nowhere.wth", "null", runmsg::kWeatherPath},
           Case{"weather file of an old version", 1, 0, 10, "bad.wth", "null",
                runmsg::kWeatherHeader},
           Case{"missing contaminant file", 0, 2, 70, "null", "nowhere.ctm",
                runmsg::kContaminantPath},
           Case{"contaminant file of another kind", 1, 2, 10, "good.wth", "bad.ctm",
                runmsg::kContaminantHeader},
           Case{"steady airflow never reads the weather", 0, 2, 70, "bad.wth", "good.ctm", nullptr},
           Case{"no contaminant file is read without transient contaminants", 1, 0, 10, "good.wth",
                "bad.ctm", nullptr},
       }) {
    SCOPED_TRACE(c.name);
    RunControl rc;
    rc.sim_af = std::int16_t(c.af);
    rc.sim_mf = std::int16_t(c.mf);
    rc.date_0 = rc.date_1 = std::int16_t(c.day);
    settings.files.weather = c.weather;
    settings.files.contaminant = c.ctm;
    RunFileDays files;
    EXPECT_EQ(leave(rc, files), c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt);
  }
}

TEST_F(WeatherPage, AHeaderOfAnotherVersionQuotesItsFirstLine) {
  RunControl rc;
  rc.sim_af = 1;
  settings.files.weather = "bad.wth";
  RunFileDays files;
  Diagnostics d;
  EXPECT_FALSE(checkWeatherPage(d.reporter, rc, settings, files));
  const auto shown = notices(d.ui);
  // One notice quotes the refused file's first line, and the last notice is the header refusal
  // itself.
  const bool quotesLineOne = std::any_of(shown.begin(), shown.end(), [](const std::string& s) {
    return s.find("Invalid header data: WeatherFile MulzonW 1.0") != std::string::npos;
  });
  EXPECT_TRUE(quotesLineOne);
  EXPECT_EQ(shown.back(), runmsg::kWeatherHeader);
}

TEST_F(WeatherPage, AFileAcrossTheYearEndCoversItsDaysWithoutAQuestion) {
  RunControl rc;
  rc.sim_af = 1;
  rc.date_0 = 360;
  rc.date_1 = 365;
  settings.files.weather = "good.wth";
  RunFileDays files;
  // The check reads good.wth and fills files.weather with 335 to 31, so 360 to 365 passes without
  // a question.
  EXPECT_EQ(leave(rc, files), std::nullopt);
  EXPECT_EQ(files.weather, (DayRange{335, 31}));
  // Day 10 of January is covered too; day 40 is not and brings the question.
  rc.date_0 = rc.date_1 = 40;
  // Day 40 is past day 31, so the coverage question comes up, and Yes moves both ends to day 335.
  Diagnostics d;
  d.ui.answer(Answer::Yes);
  EXPECT_TRUE(checkWeatherPage(d.reporter, rc, settings, files));
  EXPECT_EQ(rc.date_0, 335);
  EXPECT_EQ(rc.date_1, 335);
}

TEST(RestartFile, UsableOnlyWithTheProjectsCounts) {
  TempDir dir;
  Project project;
  // Each write replaces p.rst with 32-bit integers, each written as four little-endian bytes.
  auto write = [&](std::vector<std::int32_t> v) {
    std::string bytes;
    for (std::int32_t x : v)
      for (int k = 0; k < 4; ++k) bytes.push_back(char((std::uint32_t(x) >> (8 * k)) & 0xff));
    test::writeFile(dir / "p.rst", bytes);
  };
  write({7, 0, 0, 0, 0, 0, 0, 0, 20, 30});
  // With a default Project, the ten base integers give the range 20 to 30. Setting any of
  // positions 1 to 7 to 1, leaving only nine integers, or naming a missing file gives no range.
  EXPECT_EQ(checkRestartFile(dir / "p.rst", project), (DayRange{20, 30}));
  for (std::size_t count = 1; count <= 7; ++count) {
    std::vector<std::int32_t> v{7, 0, 0, 0, 0, 0, 0, 0, 20, 30};
    v[count] = 1;
    write(v);
    EXPECT_EQ(checkRestartFile(dir / "p.rst", project), std::nullopt) << count;
  }
  write({7, 0, 0, 0, 0, 0, 0, 0, 20});  // nine integers
  EXPECT_EQ(checkRestartFile(dir / "p.rst", project), std::nullopt);
  EXPECT_EQ(checkRestartFile(dir / "none.rst", project), std::nullopt);
}

}  // namespace
}  // namespace mz
