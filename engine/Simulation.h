#pragma once
// One run of the engine on a project file: read it, run the building check, refuse what is not
// built yet, solve and write the results. The program around it only parses its arguments,
// catches signals and turns the outcome into an exit status.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineLog.h"

namespace mz {

class Project;

enum class RunOutcome : int { Finished = 0, Stopped = 1, Failed = 2 };

struct RunHooks {
  // A progress line's percent and text.
  std::function<void(int, std::string_view)> progress;
  // True once the user asked to stop (a signal or "cancel" on standard input).
  std::function<bool()> stopRequested;
};

// The methods and parts of a project this engine does not simulate yet, each named as its
// message says ("transient airflow (sim_af 1)", "control networks", ...).
std::vector<std::string> unsupportedFeatures(const Project& project);
// The further results the run control asks for that this engine does not write yet.
std::vector<std::string> resultsNotWritten(const Project& project);

RunOutcome runProjectFile(const std::filesystem::path& file, EngineLog& log,
                          ErrorReporter& reporter, const RunHooks& hooks);

}  // namespace mz
