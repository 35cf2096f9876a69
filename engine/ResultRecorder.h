#pragma once
// The result files beside the results file that the run control asks for (ResultPlan): the run
// gives the recorder every block it writes to the results file, in time order, and when the
// results file is complete has it put each file in place. Each is written to a fresh file that
// replaces the old one only when complete; a run that stops or fails leaves them all as they
// were.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/AirChange.h"
#include "engine/EngineLog.h"
#include "engine/ResultPlan.h"
#include "engine/SimWriter.h"
#include "results/SimLayout.h"

namespace mz {

class DiskWriter;
class ErrorReporter;
class Project;
class ResultWriter;
struct RecorderContext;

class ResultRecorder {
 public:
  // The files go beside `projectFile`, named after it. `project`, `topology` and `layout` must
  // outlive the recorder.
  ResultRecorder(ErrorReporter& reporter, DiskWriter& disk,
                 const std::filesystem::path& projectFile, const Project& project,
                 FlowTopology topology, const SimLayout& layout, ResultPlan plan);
  ~ResultRecorder();
  ResultRecorder(const ResultRecorder&) = delete;
  ResultRecorder& operator=(const ResultRecorder&) = delete;

  // Creates the fresh files; false after a report when one could not be created.
  bool open();
  // One output block; false after a report when a file could not be written.
  bool record(const SimBlock& block);
  // Completes every file and puts it in place, then removes the files of these kinds that this
  // run did not write, so that none left by an earlier run passes for this one's. False after a
  // report when a file could not be completed.
  bool finish();

  const ResultPlan& plan() const { return plan_; }

 private:
  ErrorReporter& reporter_;
  DiskWriter& disk_;
  std::filesystem::path projectFile_;
  FlowTopology topology_;
  ResultPlan plan_;
  std::unique_ptr<RecorderContext> context_;
  std::vector<std::unique_ptr<ResultWriter>> writers_;
  std::vector<std::filesystem::path> written_;
  int day_ = -1;
};

// The recorder of a run on `network` with its files open, after a note for each output flag
// that does not apply; nothing after an error when a file could not be created.
std::unique_ptr<ResultRecorder> startRecorder(EngineLog& log, ErrorReporter& reporter,
                                              DiskWriter& disk,
                                              const std::filesystem::path& projectFile,
                                              const Project& project, const Network& network,
                                              const SimLayout& layout);

}  // namespace mz
