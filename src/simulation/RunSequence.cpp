/*
 * Runs the simulation engine for the project after a fixed sequence of checks, returning an
 * Abandoned result at the first failure. run leaves the results view and applies the run control
 * and weather checks. It then checks the wpc file, the building, the weather and contaminant
 * headers and the value files. Next it saves the project, estimates the results size and asks
 * before a large or oversized run, and finally starts the engine. Dry runs stop after the estimate
 * and input-only runs after the save. startEngine passes engine output through LoggingListener,
 * which logs each line and keeps the first stderr error for the failure notice.
 */
#include "simulation/RunSequence.h"

#include <system_error>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/SimLayout.h"
#include "timeinputs/DataFiles.h"
#include "ui/SilentUi.h"

namespace mz {

namespace {

// Reports go to a SilentUi, so an unreadable header shows nothing.
std::optional<DataFileHeader> quietHeader(const std::filesystem::path& path, DataFileKind kind) {
  SilentUi ui;
  ErrorReporter quiet(ui);
  return readDataFileHeader(quiet, path, kind, 1);
}

// Filesystem errors give false instead of throwing.
bool isFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Passes the engine's lines on and writes its messages to the log.
class LoggingListener final : public EngineListener {
 public:
  // Wraps the caller's listener: each line is logged with the kEngineName prefix and then
  // forwarded unchanged, and progress passes straight through.
  LoggingListener(ErrorReporter& reporter, EngineListener& next)
      : reporter_(reporter), next_(next) {}
  void progress(const Progress& p) override { next_.progress(p); }
  void message(std::string_view line, bool fromStderr) override {
    std::string text(kEngineName);
    text += ": ";
    text += line;
    text += '\n';
    reporter_.logText(text);
    constexpr std::string_view kError = "ERROR: ";
    // Only stderr lines that start with "ERROR: " are counted, and only the first one's text after
    // that prefix is kept.
    if (fromStderr && line.starts_with(kError)) {
      if (firstError_.empty()) firstError_ = line.substr(kError.size());
      ++errors_;
    }
    next_.message(line, fromStderr);
  }

  // What the failure notice adds on its own lines: the engine's first error, which is the reason
  // it gives, and how many more the logs hold.
  std::string reason() const {
    if (firstError_.empty()) return {};
    std::string text = "\n" + firstError_;
    // With three errors, the text is the first error followed by "(2 more errors in the log)".
    if (errors_ > 1) text += cformat("\n(%d more errors in the log)", errors_ - 1);
    return text;
  }

 private:
  ErrorReporter& reporter_;
  EngineListener& next_;
  std::string firstError_;
  int errors_ = 0;
};

}  // namespace

// The size comes from the layout built from the project's sim header; there is no estimate when no
// layout can be made.
std::optional<ResultsEstimate> estimateResults(const Project& project) {
  const auto layout = SimLayout::of(simHeaderOf(project));
  if (!layout) return std::nullopt;
  ResultsEstimate e;
  e.bytes = layout->fileSize();
  // Megabytes are taken as 1024 × 1024 bytes, so 3145728 bytes reads as 3.00 MB.
  e.megabytes = double(e.bytes) / (1024.0 * 1024.0);
  return e;
}

std::string estimateLine(const ResultsEstimate& estimate) {
  return cformat("estimated results size: %lld bytes (%.2f MB)",
                 static_cast<long long>(estimate.bytes), estimate.megabytes);
}

// On any error the result is empty, and run then applies only the size limit.
std::optional<std::uintmax_t> RunHost::freeSpace(const std::filesystem::path& folder) const {
  std::error_code ec;
  const auto space = std::filesystem::space(folder, ec);
  if (ec) return std::nullopt;
  return space.available;
}

// Modification is collected locally and copied to the project marks only when every check passes.
// Headers that runFileDays cannot read count as the whole year here.
bool RunSequence::preChecks(const RunOptions& options) {
  RunControl& rc = project_.settings.runControl;
  const ProjectSettings& settings = project_.settings;
  // The period is placed within the weather file's days.
  RunFileDays days = runFileDays(project_);
  bool modified = false;
  if (checkRunControlPage(reporter_, rc, days, &modified) != RunControlField::None) return false;
  if (options.weatherPageChecks && !checkWeatherPage(reporter_, rc, settings, days, &modified))
    return false;
  if (modified) project_.marks.modified = true;
  return true;
}

// Steady runs skip this check. Each chosen value file must be a regular file whose header covers
// date_0 to date_1, wrapping across the year end; unchosen files are skipped.
bool RunSequence::valueFilesCover() {
  const RunControl& rc = project_.settings.runControl;
  if (!changesInTime(rc)) return true;
  const ProjectSettings& settings = project_.settings;
  struct ValueFile {
    const std::string& chosen;
    DataFileKind kind;
    const char* message;
  };
  for (const ValueFile& v : {ValueFile{settings.files.continuousValues,
                                       DataFileKind::ContinuousValues, runmsg::kCvfPeriod},
                             ValueFile{settings.files.discreteValues, DataFileKind::DiscreteValues,
                                       runmsg::kDvfPeriod}}) {
    const auto path = dataFilePath(settings, v.chosen);
    if (!path) continue;
    // A file across the year end covers the days it runs through.
    const auto header = isFile(*path) ? quietHeader(*path, v.kind) : std::nullopt;
    if (!header || !daysCovered(rc.date_0, rc.date_1, header->firstDay, header->lastDay)) {
      reporter_.showMessage(2, {v.message});
      reporter_.logLine(2, v.message);
      return false;
    }
  }
  return true;
}

// Closes the results display before marking the result Abandoned.
RunResult RunSequence::abandon(RunResult result) {
  host_.closeResultsDisplay();
  result.stop = RunStop::Abandoned;
  return result;
}

RunResult RunSequence::run(const RunOptions& options, EngineListener& listener) {
  const auto started = std::chrono::steady_clock::now();
  RunResult result;
  host_.leaveResults();
  // The run control is checked before anything else reads it: a time step of 0 would otherwise
  // reach the estimate's divisions.
  if (!preChecks(options)) return abandon(result);

  const ProjectSettings& settings = project_.settings;
  const RunControl& rc = settings.runControl;
  auto refuse = [this](const char* text) {
    reporter_.showMessage(2, {text});
    reporter_.logLine(2, text);
  };
  // A chosen wpc file that is not a regular file stops the run; an unchosen one is fine.
  if (const auto wpc = dataFilePath(settings, settings.files.wpc); wpc && !isFile(*wpc)) {
    refuse(runmsg::kWpcNotFound);
    return abandon(result);
  }
  if (!host_.checkBuilding()) return abandon(result);
  struct FileCheck {
    bool applies;
    const std::string& chosen;
    HeaderKind kind;
    const char* pathText;
    const char* headerText;
  };
  // The weather file applies when sim_af is 1, and the contaminant file when sim_mf is above 1.
  // Files that are not chosen are skipped.
  for (const FileCheck& f :
       {FileCheck{rc.sim_af == 1, settings.files.weather, HeaderKind::Weather, runmsg::kWeatherPath,
                  runmsg::kWeatherHeader},
        FileCheck{rc.sim_mf > 1, settings.files.contaminant, HeaderKind::Contaminant,
                  runmsg::kContaminantPath, runmsg::kContaminantHeader}}) {
    if (!f.applies) continue;
    const auto path = dataFilePath(settings, f.chosen);
    if (!path) continue;
    if (!isFile(*path)) {
      refuse(f.pathText);
      return abandon(result);
    }
    // On failure, the header reader reports first, and then the refusal text is shown and logged.
    if (!checkDataFileHeader(reporter_, *path, f.kind)) {
      refuse(f.headerText);
      return abandon(result);
    }
  }
  if (!valueFilesCover()) return abandon(result);

  if (options.kind != RunKind::DryRun) {
    // A failed save leaves the engine's input as it was: running on it would give results of
    // another project state.
    if (!host_.saveProject()) return abandon(result);
    if (options.kind == RunKind::InputOnly) {
      result.stop = RunStop::InputSaved;
      return result;
    }
  }

  result.estimate = estimateResults(project_);
  if (!result.estimate) {
    // Unreachable after the run control checks; kept so that no run starts without an estimate.
    refuse(runmsg::kDayMultipleOutput);
    return abandon(result);
  }
  // An empty project file means an untitled project, so free space is measured in settings.path.
  const std::filesystem::path file = host_.projectFile();
  if (options.kind == RunKind::DryRun) {
    result.stop = RunStop::Estimated;
    return result;
  }
  const auto free =
      host_.freeSpace(file.empty() ? std::filesystem::path(settings.path) : file.parent_path());
  // Asks when the estimate reaches kLargeResultsMegabytes, or exceeds the free space when that is
  // known.
  if (result.estimate->megabytes >= kLargeResultsMegabytes ||
      (free && std::uintmax_t(result.estimate->bytes) > *free)) {
    if (!reporter_.askYesNo(cformat(runmsg::kSizeQuestion, result.estimate->megabytes))) {
      host_.refreshStatus();
      return abandon(result);
    }
  }
  // An untitled project stops here without a message.
  if (file.empty()) return abandon(result);

  result.engineStatus = startEngine(options.engineProgram, listener);
  result.stop = RunStop::EngineEnded;
  // Results are checked only after status 0, and only an accepted results file lets the results
  // view open.
  if (result.engineStatus == 0) {
    result.resultsChecked = true;
    Resultsw reader(reporter_);
    result.resultsAvailable = reader.check(resultsPathOf(file), simHeaderOf(project_)) == 0;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  reporter_.logText(cformat(runmsg::kElapsed, seconds));
  // The duct balance is read only after a successful run with sim_af 2.
  if (result.engineStatus == 0 && project_.settings.runControl.sim_af == 2) host_.readDuctBalance();
  host_.leaveResults();
  if (result.resultsAvailable) host_.enterResults();
  return result;
}

// NotFound and NotStarted return -1 after a notice. Otherwise engineStatusOf gives the status: 1
// is reported as a user end at level 0, and 2 or more as an abnormal end that carries the logged
// reason.
int RunSequence::startEngine(const std::filesystem::path& program, EngineListener& listener) {
  const std::filesystem::path file = host_.projectFile();
  LoggingListener logging(reporter_, listener);
  const EngineOutcome outcome =
      engine_.run(engineCommand(program, file, project_.settings.runControl.doDlg != 0), logging);
  switch (outcome.end) {
    case EngineEnd::NotFound:
      reporter_.showMessage(2, {kEngineName, runmsg::kEngineNotFound});
      reporter_.logLine(2, std::string(kEngineName).append(runmsg::kEngineNotFound));
      return -1;
    case EngineEnd::NotStarted:
      reporter_.showMessage(2, {runmsg::kCannotStart});
      reporter_.logLine(2, runmsg::kCannotStart);
      return -1;
    case EngineEnd::Exited:
    case EngineEnd::Signalled:
      break;
  }
  const int status = engineStatusOf(outcome);
  if (status == 1) {
    reporter_.showMessage(0, {runmsg::kUserEnd});
    reporter_.logLine(0, runmsg::kUserEnd);
  } else if (status >= 2) {
    // The notice alone leaves the user to find the reason in the logs.
    const std::string reason = logging.reason();
    reporter_.showMessage(2, {runmsg::kAbnormalEnd, reason});
    reporter_.logLine(2, runmsg::kAbnormalEnd);
  }
  return status;
}

}  // namespace mz
