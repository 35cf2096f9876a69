/*
 * Checks the run control and the files a run reads. Each check reports only its first broken rule
 * and stops there. Day ranges are days of the year that may wrap past the year end, and dayInRange
 * and daysCovered read them that way. runFileDays gathers the weather, contaminant and restart
 * days without showing messages, and checkRunControlPage tests the steps, methods and dates
 * against them. checkWeatherPage rereads the chosen headers with reports and then calls
 * checkFileCoverage, which may move the period's dates after a Yes. checkStepsAndMethods and
 * checkFileCoverage raise the optional modified flag when they pass.
 */
#include "simulation/RunChecks.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "timeinputs/DataFiles.h"
#include "ui/SilentUi.h"

namespace mz {

namespace {

// Shows the text at level 2 and returns false, so a caller can report and refuse in one statement.
bool refuse(ErrorReporter& reporter, const char* text) {
  reporter.showMessage(2, {text});
  return false;
}

// A null pointer means the caller does not track modification.
void markModified(bool* modified) {
  if (modified) *modified = true;
}

bool validDay(int d) {
  return d >= 1 && d <= kDaysPerYear;
}

// Steps one day forward and wraps from kDaysPerYear back to 1.
int nextDay(int d) {
  return d >= kDaysPerYear ? 1 : d + 1;
}

}  // namespace

// When last < first the range wraps. With first 360 and last 10, days 5 and 362 lie in it and day
// 100 does not.
bool dayInRange(int day, int first, int last) {
  if (first <= last) return first <= day && day <= last;
  return day >= first || day <= last;
}

// Marks each day from first to last in a table, then walks from..to and fails at the first
// unmarked day. Both walks use nextDay, so they wrap through the year end. For example, a file of
// 350..20 and a period of 360..5 mark 360..365 and 1..5, so the result is true.
bool daysCovered(int from, int to, int first, int last) {
  // The table is indexed by day number, so index 0 is never marked.
  std::array<bool, kDaysPerYear + 1> marked{};
  if (validDay(first) && validDay(last))
    for (int d = first;; d = nextDay(d)) {
      marked[std::size_t(d)] = true;
      if (d == last) break;
    }
  // An invalid period asks for no days, so it counts as covered even when nothing was marked.
  if (!validDay(from) || !validDay(to)) return true;
  for (int d = from;; d = nextDay(d)) {
    if (!marked[std::size_t(d)]) return false;
    if (d == to) break;
  }
  return true;
}

RunFileDays runFileDays(const Project& project) {
  const ProjectSettings& settings = project.settings;
  // The header is read through a reporter backed by SilentUi, so failures stay silent. An
  // unreadable header gives the default whole-year DayRange.
  auto quietDays = [](const std::filesystem::path& path, DataFileKind kind) {
    SilentUi ui;
    ErrorReporter quiet(ui);
    const std::optional<DataFileHeader> header = readDataFileHeader(quiet, path, kind, 1);
    return header ? DayRange{header->firstDay, header->lastDay} : DayRange{};
  };
  RunFileDays days;
  // The file is flagged as chosen even when its header fails, so later checks still see that a
  // file was chosen.
  if (const auto weather = dataFilePath(settings, settings.files.weather)) {
    days.weatherChosen = true;
    days.weather = quietDays(*weather, DataFileKind::Weather);
  }
  if (const auto ctm = dataFilePath(settings, settings.files.contaminant)) {
    days.contaminantChosen = true;
    days.contaminant = quietDays(*ctm, DataFileKind::Contaminant);
  }
  // Restart days are read only when restart is on; otherwise restart stays empty.
  if (settings.runControl.restart)
    days.restart = checkRestartFile(restartFileOf(settings), project);
  return days;
}

// Tests the rules in a fixed order and returns at the first failure. The result tells the caller
// which field should take the focus.
StepCheck checkStepsAndMethods(ErrorReporter& reporter, const RunControl& rc, bool* modified) {
  if (rc.sim_af == 1 && rc.sim_mf == 1) {
    refuse(reporter, runmsg::kMethodCombination);
    return StepCheck::MethodCombination;
  }
  // A step below one second would divide by zero below; it breaks the one-hour rule anyway.
  if (rc.t_step < 1) {
    refuse(reporter, runmsg::kStepsPerHour);
    return StepCheck::TimeStepError;
  }
  // This rule applies only when something changes in time. For example, t_step 300 with t_scrn 900
  // passes, but t_scrn 1000 fails because 1000 % 300 is 100.
  if ((rc.sim_af != 0 || rc.sim_mf >= 2) && (rc.t_scrn < rc.t_step || rc.t_scrn % rc.t_step != 0)) {
    refuse(reporter, runmsg::kStatusMultiple);
    return StepCheck::TimeStepError;
  }
  // A status step over an hour must divide kSecondsPerDay evenly.
  if (rc.t_scrn > 3600 && kSecondsPerDay % rc.t_scrn != 0) {
    refuse(reporter, runmsg::kDayMultipleStatus);
    return StepCheck::TimeStepError;
  }
  // A status step under an hour must be a multiple of the calculation step even for steady runs. A
  // status step of exactly 3600 is exempt from both this rule and the previous one.
  if (rc.t_scrn < 3600 && rc.t_scrn % rc.t_step != 0) {
    refuse(reporter, runmsg::kStatusMultiple);
    return StepCheck::TimeStepError;
  }
  if (rc.t_list % rc.t_step != 0) {
    refuse(reporter, runmsg::kOutputMultiple);
    return StepCheck::TimeStepError;
  }
  if (rc.t_list < 1) {
    refuse(reporter, runmsg::kCalculationAboveOutput);
    return StepCheck::TimeStepError;
  }
  // The start time must fall on an output time; for example, time_0 3600 passes with t_list 900.
  if (rc.time_0 % rc.t_list != 0) {
    refuse(reporter, runmsg::kStartMultiple);
    return StepCheck::TimeStepError;
  }
  markModified(modified);
  return StepCheck::Valid;
}

// Applies the page's own step rules first and maps any failure to CalculationStep. It then runs
// the shared step-and-method check, whose result picks the field, and finally checks the dates.
RunControlField checkRunControlPage(ErrorReporter& reporter, const RunControl& rc,
                                    const RunFileDays& files, bool* modified) {
  const char* stepError = nullptr;
  // The calculation step must divide one hour: 600 passes, while 700 fails because 3600 % 700 is
  // 100.
  if (rc.t_step < 1 || 3600 % rc.t_step != 0)
    stepError = runmsg::kStepsPerHour;
  else if (rc.t_step > rc.t_list)
    stepError = runmsg::kCalculationAboveOutput;
  else if (rc.t_list % rc.t_step != 0)
    stepError = runmsg::kOutputMultiple;
  else if (kSecondsPerDay % rc.t_list != 0)
    stepError = runmsg::kDayMultipleOutput;
  if (stepError) {
    refuse(reporter, stepError);
    return RunControlField::CalculationStep;
  }
  // A pass here may already mark the project modified, even if a date check below then refuses.
  switch (checkStepsAndMethods(reporter, rc, modified)) {
    case StepCheck::Valid:
      break;
    case StepCheck::MethodCombination:
      return RunControlField::AirflowMethod;
    case StepCheck::TimeStepError:
      return RunControlField::CalculationStep;
  }
  // Dates are compared before times: the end is too early when its date is earlier, or when the
  // dates match and its time is earlier.
  if ((rc.date_0 == rc.date_1 && rc.time_1 < rc.time_0) || rc.date_1 < rc.date_0) {
    refuse(reporter, runmsg::kEndBeforeStart);
    return RunControlField::Dates;
  }
  if (rc.sim_af == 1) {
    // A weather file may run across the year end: its range is read that way, as the coverage
    // check reads it, so a file that covers the period is never refused here.
    const DayRange& w = files.weather;
    const char* outside = nullptr;
    // For sim_mf 3 only date_st is tested. Otherwise the start date is tested first, then the end
    // date.
    if (rc.sim_mf == 3) {
      if (!dayInRange(rc.date_st, w.first, w.last)) outside = runmsg::kCyclicOutsideWeather;
    } else if (!dayInRange(rc.date_0, w.first, w.last)) {
      outside = runmsg::kStartOutsideWeather;
    } else if (!dayInRange(rc.date_1, w.first, w.last)) {
      outside = runmsg::kEndOutsideWeather;
    }
    if (outside) {
      refuse(reporter, outside);
      return RunControlField::Dates;
    }
  }
  return RunControlField::None;
}

bool changesInTime(const RunControl& rc) {
  return rc.sim_af != 0 || rc.sim_mf > 1;
}

// Both the empty path and kNoFile mean that no file is chosen.
bool fileChosen(const std::string& path) {
  return !path.empty() && path != kNoFile;
}

// Absolute paths are returned as given. Relative paths are joined to the project folder, or to
// fallback when that folder is empty, and normalized without touching the disk.
std::optional<std::filesystem::path> dataFilePath(const ProjectSettings& settings,
                                                  const std::string& path,
                                                  const std::filesystem::path& fallback) {
  if (!fileChosen(path)) return std::nullopt;
  const std::filesystem::path file(path);
  if (file.is_absolute()) return file;
  const std::filesystem::path folder =
      settings.path.empty() ? fallback : std::filesystem::path(settings.path);
  return (folder / file).lexically_normal();
}

// Reads the same header as the quiet readers, but through the caller's reporter, so failures are
// shown.
std::optional<DayRange> checkDataFileHeader(ErrorReporter& reporter,
                                            const std::filesystem::path& path, HeaderKind kind) {
  const auto header = readDataFileHeader(
      reporter, path,
      kind == HeaderKind::Weather ? DataFileKind::Weather : DataFileKind::Contaminant, 1);
  if (!header) return std::nullopt;
  return DayRange{header->firstDay, header->lastDay};
}

std::filesystem::path restartFileOf(const ProjectSettings& settings) {
  return std::filesystem::path(settings.path) / (settings.name + ".rst");
}

// Reads the first 40 bytes as ten 32-bit integers, lowest byte first. A missing file, a short
// read, a count mismatch or an invalid day gives nothing.
std::optional<DayRange> checkRestartFile(const std::filesystem::path& file,
                                         const Project& project) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::array<unsigned char, 40> bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    return std::nullopt;
  std::array<std::int32_t, 10> v{};
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] =
        std::int32_t(std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
                     std::uint32_t(bytes[4 * i + 2]) << 16 | std::uint32_t(bytes[4 * i + 3]) << 24);
  // Entries 1 to 7 must equal these counts in this order; entry 0 is not compared.
  const std::array<std::int32_t, 7> counts = {project.zones.count(),   project.paths.count(),
                                              project.nctm(),          project.junctions.count(),
                                              project.ducts.count(),   project.sourceSinks.count(),
                                              project.controls.count()};
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (v[i + 1] != counts[i]) return std::nullopt;
  // Entries 8 and 9 are the first and last day, and each must lie in 1..kDaysPerYear.
  if (!validDay(v[8]) || !validDay(v[9])) return std::nullopt;
  return DayRange{v[8], v[9]};
}

// Each chosen file that the methods use must be a regular file with a readable header. Its days
// overwrite those in files, so the coverage check sees them.
bool checkWeatherPage(ErrorReporter& reporter, RunControl& rc, const ProjectSettings& settings,
                      RunFileDays& files, bool* modified) {
  auto check = [&](const std::string& chosen, HeaderKind kind, const char* pathText,
                   const char* headerText, DayRange& days) {
    const auto path = dataFilePath(settings, chosen);
    std::error_code ec;
    // The error_code overload turns filesystem errors into "not a file" instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return refuse(reporter, pathText);
    const auto range = checkDataFileHeader(reporter, *path, kind);
    if (!range) return refuse(reporter, headerText);
    days = *range;
    return true;
  };
  // The choice is recorded before the check, so even a refused file stays marked as chosen in
  // files.
  if (rc.sim_af == 1 && fileChosen(settings.files.weather)) {
    files.weatherChosen = true;
    if (!check(settings.files.weather, HeaderKind::Weather, runmsg::kWeatherPath,
               runmsg::kWeatherHeader, files.weather))
      return false;
  }
  if (rc.sim_mf >= 2 && fileChosen(settings.files.contaminant)) {
    files.contaminantChosen = true;
    if (!check(settings.files.contaminant, HeaderKind::Contaminant, runmsg::kContaminantPath,
               runmsg::kContaminantHeader, files.contaminant))
      return false;
  }
  return checkFileCoverage(reporter, rc, files, modified);
}

// Weather coverage is asked about only for sim_af 1, and contaminant coverage only for sim_mf 2. A
// Yes sets both ends to the file's first day, giving a one-day period, and the contaminant
// question can move the dates again.
bool checkFileCoverage(ErrorReporter& reporter, RunControl& rc, const RunFileDays& files,
                       bool* modified) {
  auto covered = [&rc](const DayRange& r) {
    return daysCovered(rc.date_0, rc.date_1, r.first, r.last);
  };
  auto moveTo = [&rc](int day) {
    rc.date_0 = std::int16_t(day);
    rc.date_1 = std::int16_t(day);
  };
  if (rc.sim_af == 1 && files.weatherChosen && !covered(files.weather)) {
    if (!reporter.askYesNo(runmsg::kWeatherCoverage)) return false;
    moveTo(files.weather.first);
  }
  if (rc.sim_mf == 2 && files.contaminantChosen && !covered(files.contaminant)) {
    if (!reporter.askYesNo(runmsg::kContaminantCoverage)) return false;
    moveTo(files.contaminant.first);
  }
  // The cyclic date is tested against files.weather, which holds the whole year when no weather
  // file was read.
  if (rc.sim_af != 0 && rc.sim_mf == 3 &&
      !dayInRange(rc.date_st, files.weather.first, files.weather.last))
    return refuse(reporter, runmsg::kCyclicNotInWeather);
  // When no restart days are known, any restart run that changes in time is refused.
  if (rc.restart && (rc.sim_af != 0 || rc.sim_mf >= 2) &&
      (!files.restart || !dayInRange(rc.rstdate, files.restart->first, files.restart->last)))
    return refuse(reporter, runmsg::kRestartNotInFile);
  // Guards the modulo below against a zero step.
  if (rc.t_step < 1) return refuse(reporter, runmsg::kStepsPerHour);
  if (rc.t_list % rc.t_step != 0) return refuse(reporter, runmsg::kOutputMultiple);
  markModified(modified);
  return true;
}

}  // namespace mz
