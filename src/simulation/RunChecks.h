#pragma once
// The checks of the run control before a page of the "Simulation Parameters" sheet is left and
// before a run: time steps and methods, the simulated period against the weather, contaminant,
// restart and value files, and the headers of those files. The sheet, the run sequence and
// `mulzon run` share them, so each refusal reads the same wherever it comes from. Every refusal
// is an ERROR notice through the reporter; with two rules broken only the first is reported.

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Formats.h"
#include "model/Settings.h"

namespace mz {

class ErrorReporter;
class Project;

namespace runmsg {
inline constexpr const char* kStepsPerHour =
    "There must be an integral number of time steps in one hour";
inline constexpr const char* kCalculationAboveOutput =
    "The Calculation time step must not be greater than the Output time step.";
inline constexpr const char* kOutputMultiple =
    "The Output time step must be multiple of the Calculation time step";
// The results file holds whole days of output blocks: an output step that does not divide the
// day would leave the day's last block off the output times.
inline constexpr const char* kDayMultipleOutput =
    "24 hours must be a multiple of the Output time step.";
inline constexpr const char* kMethodCombination =
    "Invalid combination of flow/contaminant simulation methods.\n    Airflow simulation method-  "
    "   transient\n    Contaminant simulation method- steady";
inline constexpr const char* kStatusMultiple =
    "The Status time step must be a multiple of\n the Calculation time step.";
inline constexpr const char* kDayMultipleStatus =
    "24 hours must be a multiple of the Status time step.";
inline constexpr const char* kStartMultiple =
    "The Start time must be a multiple of the Output time step";
inline constexpr const char* kEndBeforeStart =
    "The end of the simlation must be after the start of the simulation.";
inline constexpr const char* kCyclicOutsideWeather =
    "The cyclic date of the simulation must be within the date range in the weather file.";
inline constexpr const char* kStartOutsideWeather =
    "The start date of the simulation must be within the date range in the weather file.";
inline constexpr const char* kEndOutsideWeather =
    "The end date of the simulation must be within the date range in the weather file.";
inline constexpr const char* kWeatherPath = "The weather file path given is not valid.";
inline constexpr const char* kWeatherHeader = "The weather file header is not valid.";
inline constexpr const char* kContaminantPath = "The contaminant file path given is not valid.";
inline constexpr const char* kContaminantHeader = "The contaminant file header is not valid.";
inline constexpr const char* kWeatherCoverage =
    "The selected weather file does not include all of the simulation days.\nWould you like the "
    "simulation days to be set to the first day in the weather file?\nSelect 'No' if you intend "
    "to change the weather file instead.";
inline constexpr const char* kContaminantCoverage =
    "The selected contaminant file does not include all of the simulation days.\nWould you like "
    "the simulation days to be set to the first day in the contaminant file?\nSelect 'No' if you "
    "intend to change the contaminant file instead.";
inline constexpr const char* kCyclicNotInWeather =
    "The cyclic simulation date is not included in the selected weather file.";
inline constexpr const char* kRestartNotInFile =
    "The restart date is not included in restart file.";
}  // namespace runmsg

// A range of days of the year; a last day before the first runs across the end of the year.
struct DayRange {
  int first = 1;
  int last = kDaysPerYear;
  bool operator==(const DayRange&) const = default;
};

// Day d lies in first..last, the range read across the year end when last < first.
bool dayInRange(int day, int first, int last);
// Every day from `from` to `to` (across the year end when to < from) lies in first..last, read
// the same way. A first of 0 covers nothing; a from of 0 asks for nothing.
bool daysCovered(int from, int to, int first, int last);

// What the checks know of the files the run reads: whether each is chosen, the days its header
// declares (1 to 365 when none is chosen or it cannot be read) and the restart file's days
// (nothing when it cannot be used).
struct RunFileDays {
  bool weatherChosen = false;
  bool contaminantChosen = false;
  DayRange weather;
  DayRange contaminant;
  std::optional<DayRange> restart;
};

// The days of the files a run of the project reads, as the run's checks take them. A chosen file
// whose header cannot be read counts as the whole year here: its own check refuses it.
RunFileDays runFileDays(const Project& project);

enum class StepCheck {
  TimeStepError = 0,  // the calculation time step takes the focus
  Valid = 1,
  MethodCombination = 2,  // the airflow method choice takes the focus
};

// The step-and-method check. Marks the project modified when it passes.
StepCheck checkStepsAndMethods(ErrorReporter& reporter, const RunControl& rc,
                               bool* modified = nullptr);

enum class RunControlField { None, CalculationStep, AirflowMethod, Dates };

// Leaving the "Run Control" page: the time steps, the step-and-method check, the order of the
// period's ends and its days against the weather file (read across the year end). Returns the
// field to take the focus after a refusal, None when the page may be left.
RunControlField checkRunControlPage(ErrorReporter& reporter, const RunControl& rc,
                                    const RunFileDays& files, bool* modified = nullptr);

// Whether a run's results change from one output time to the next: any airflow method but the
// steady one, or transient or cyclic contaminants. A steady run writes one moment at every
// output time.
bool changesInTime(const RunControl& rc);

// Whether a data file path names a file; "null" and the empty path name none.
bool fileChosen(const std::string& path);
// A data file path of the project resolved against the project's folder (or `fallback` for an
// untitled project); nothing when no file is chosen.
std::optional<std::filesystem::path> dataFilePath(const ProjectSettings& settings,
                                                  const std::string& path,
                                                  const std::filesystem::path& fallback = {});

enum class HeaderKind { Weather = 0, Contaminant = 1 };
// Reads a weather or contaminant file's header: its first and last day, or nothing after the
// reader's report (a missing file, another kind or version, a malformed header).
std::optional<DayRange> checkDataFileHeader(ErrorReporter& reporter,
                                            const std::filesystem::path& path, HeaderKind kind);

// The restart file of the project (its name with ".rst" beside the project file): usable when
// it holds ten integers and its seven counts are the project's; its first and last day.
std::optional<DayRange> checkRestartFile(const std::filesystem::path& file, const Project& project);
std::filesystem::path restartFileOf(const ProjectSettings& settings);

// Leaving the "Weather" page: the chosen weather file when the airflow is transient and the
// chosen contaminant file when the contaminants are transient or cyclic must exist and have
// sound headers (their days are stored in `files`), then the coverage check. False after the
// refusal.
bool checkWeatherPage(ErrorReporter& reporter, RunControl& rc, const ProjectSettings& settings,
                      RunFileDays& files, bool* modified = nullptr);

// The period against the files' days; may move date_0 and date_1 to a file's first day after
// the question. False after a refusal or a No.
bool checkFileCoverage(ErrorReporter& reporter, RunControl& rc, const RunFileDays& files,
                       bool* modified = nullptr);

}  // namespace mz
