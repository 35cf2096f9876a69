#pragma once
// The run of a simulation: the project checked, saved and handed to the engine, the size of
// its results estimated first, the engine's end reported and the results opened afterwards.
// "Run Simulation", "Create MULZONX Input File", the sheet's "Run" button and `mulzon run`
// all go through it; what it needs of the window around it is the RunHost.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "simulation/EnginePort.h"
#include "simulation/RunChecks.h"

namespace mz {

class ErrorReporter;
class Project;

namespace runmsg {
inline constexpr const char* kWpcNotFound = "WPC file not found.";
inline constexpr const char* kCvfPeriod = "CVF does not include entire simulation period";
inline constexpr const char* kDvfPeriod = "DVF does not include entire simulation period";
inline constexpr const char* kSizeQuestion =
    "The size of the simfile will be: %.4g Megabytes. Do you want to run the simulation?";
inline constexpr const char* kEngineNotFound = " was not found in the MulzonW directory.";
inline constexpr const char* kCannotStart = "MULZONX Error: can not CreateProcess().";
inline constexpr const char* kAbnormalEnd = "MULZONX3: simulation terminated abnormally.";
inline constexpr const char* kUserEnd = "MULZONX3: simulation terminated by user.";
inline constexpr const char* kElapsed = "\nTime to check/save/simulate: %6.2f s\n\n";
}  // namespace runmsg

// Estimates of at least this many megabytes are asked about before the run.
inline constexpr double kLargeResultsMegabytes = 4096.0;

struct ResultsEstimate {
  std::int64_t bytes = 0;
  double megabytes = 0.0;  // 1 MB = 1024 x 1024 bytes
};
// The size of the results file the run control asks for; nothing when it gives no output times.
std::optional<ResultsEstimate> estimateResults(const Project& project);
// "estimated results size: <bytes> bytes (<MB> MB)"
std::string estimateLine(const ResultsEstimate& estimate);

// What the sequence asks of the program around it.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // Results mode is left and the results file closed (before the run and before entering it
  // again).
  virtual void leaveResults() {}
  // The building check; false when it found problems, which it has shown.
  virtual bool checkBuilding() = 0;
  // The project saved as "Save Project" saves it; false when it was not written.
  virtual bool saveProject() = 0;
  // The project's file; empty while it is untitled.
  virtual std::filesystem::path projectFile() const = 0;
  // The abandoned sequence closes the results display window.
  virtual void closeResultsDisplay() {}
  // The status line is written again after a declined size question.
  virtual void refreshStatus() {}
  // Results mode entered with the new results.
  virtual void enterResults() {}
  // A duct balance run ended with 0: its balance file is read and shown.
  virtual void readDuctBalance() {}
  // The free space of a folder in bytes; nothing when it cannot be told.
  virtual std::optional<std::uintmax_t> freeSpace(const std::filesystem::path& folder) const;
};

enum class RunKind {
  Run,        // check, save, estimate, run the engine, open the results
  InputOnly,  // check and save: the saved project file is the engine's input
  DryRun,     // check and estimate; nothing is saved or run
};

enum class RunStop {
  Abandoned,    // a check, the save or a question stopped the sequence
  InputSaved,   // InputOnly ended after the save
  Estimated,    // DryRun ended after the estimate
  EngineEnded,  // the engine ran (or could not be started: engineStatus -1)
};

struct RunResult {
  RunStop stop = RunStop::Abandoned;
  std::optional<ResultsEstimate> estimate;
  int engineStatus = -1;
  // The engine ended with 0 and its results file passed the reader's check.
  bool resultsAvailable = false;
  bool resultsChecked = false;  // the check ran (the engine ended with 0)
};

struct RunOptions {
  RunKind kind = RunKind::Run;
  std::filesystem::path engineProgram;
  // The "Weather" page's checks too (file headers, coverage questions), as `mulzon run` does.
  bool weatherPageChecks = false;
};

class RunSequence {
 public:
  RunSequence(ErrorReporter& reporter, Project& project, RunHost& host, EnginePort& engine)
      : reporter_(reporter), project_(project), host_(host), engine_(engine) {}

  RunResult run(const RunOptions& options, EngineListener& listener);

 private:
  bool preChecks(const RunOptions& options);
  bool valueFilesCover();
  RunResult abandon(RunResult result);
  int startEngine(const std::filesystem::path& program, EngineListener& listener);

  ErrorReporter& reporter_;
  Project& project_;
  RunHost& host_;
  EnginePort& engine_;
};

}  // namespace mz
