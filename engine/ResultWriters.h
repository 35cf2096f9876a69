#pragma once
// The writers of the result files beside the results file, one per file, each fed every output
// block in time order and told when a day ends. Their bodies are laid out in the README's
// section on result files.

#include <memory>
#include <string>

#include "engine/AirChange.h"
#include "engine/ResultFile.h"
#include "engine/ResultPlan.h"
#include "engine/SimWriter.h"

namespace mz {

class Project;
class SimLayout;

inline constexpr double kStandardDensity = 1.2041;  // kg/m3

struct RecorderContext {
  const Project& project;
  const FlowTopology& topology;
  const SimLayout& layout;
  const ResultPlan& plan;
  std::string projectName;  // the project file's name, for the files' first line
  double standardDensity = kStandardDensity;
};

class ResultWriter {
 public:
  ResultWriter(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target)
      : file_(reporter, disk, std::move(target)) {}
  virtual ~ResultWriter() = default;
  // False after a report when its file could not be created or written.
  bool open() { return file_.open() && head(); }
  virtual bool block(const SimBlock& b) = 0;
  // The block given last was the last of its day. A failed write here fails `complete`.
  virtual void endDay() {}
  // Writes the rest and closes the fresh file, then puts it over the target.
  bool complete() { return tail() && file_.complete(); }
  bool install() { return file_.install(); }

 protected:
  virtual bool head() = 0;
  virtual bool tail() = 0;
  ResultFile file_;
};

std::unique_ptr<ResultWriter> airChangeWriter(ErrorReporter& reporter, DiskWriter& disk,
                                              std::filesystem::path target,
                                              const RecorderContext& context);
std::unique_ptr<ResultWriter> agesWriter(ErrorReporter& reporter, DiskWriter& disk,
                                         std::filesystem::path target,
                                         const RecorderContext& context);
std::unique_ptr<ResultWriter> concentrationBoxWhiskerWriter(ErrorReporter& reporter,
                                                            DiskWriter& disk,
                                                            std::filesystem::path target,
                                                            const RecorderContext& context);
std::unique_ptr<ResultWriter> contaminantSummaryWriter(ErrorReporter& reporter, DiskWriter& disk,
                                                       std::filesystem::path target,
                                                       const RecorderContext& context);
std::unique_ptr<ResultWriter> exposureWriter(ErrorReporter& reporter, DiskWriter& disk,
                                             std::filesystem::path target,
                                             const RecorderContext& context);

// Shared by the text files.
std::string momentText(const SimBlock& b);
std::string numberText(double v);  // "%.6g"

}  // namespace mz
