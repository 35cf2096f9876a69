/*
 * Turns a ResultPlan into one writer per wanted file, feeds each output block to all of them, and
 * at the end completes, installs and tidies the files. open, record and finish must be called in
 * that order. The writers share one RecorderContext that refers to the recorder's own topology and
 * plan.
 */
#include "engine/ResultRecorder.h"

#include <algorithm>
#include <system_error>

#include "engine/ResultWriters.h"
#include "foundation/AtomicFile.h"
#include "model/Project.h"

namespace mz {

ResultRecorder::ResultRecorder(ErrorReporter& reporter, DiskWriter& disk,
                               const std::filesystem::path& projectFile, const Project& project,
                               FlowTopology topology, const SimLayout& layout, ResultPlan plan)
    : reporter_(reporter),
      disk_(disk),
      projectFile_(projectFile),
      topology_(std::move(topology)),
      plan_(std::move(plan)) {
  const RunControl& rc = project.settings.runControl;
  // The standard density is the first run control value when it is positive, else
  // kStandardDensity.
  const double standard =
      !rc.rvals.empty() && rc.rvals[0] > 0.0f ? double(rc.rvals[0]) : kStandardDensity;
  context_ = std::make_unique<RecorderContext>(RecorderContext{
      project, topology_, layout, plan_, projectFile.filename().string(), standard});
  auto add = [&](bool wanted, const char* extension, auto make) {
    if (!wanted) return;
    // Each target is the project file with its extension replaced, and it is listed in written_ so
    // that finish keeps it.
    std::filesystem::path target = projectFile_;
    target.replace_extension(extension);
    written_.push_back(target);
    writers_.push_back(make(reporter_, disk_, target, *context_));
  };
  add(plan_.airChange(), ".ach", airChangeWriter);
  add(plan_.ages(), ".age", agesWriter);
  add(plan_.concentrationBoxWhisker, ".cbw", concentrationBoxWhiskerWriter);
  add(plan_.contaminantSummary, ".csm", contaminantSummaryWriter);
  add(plan_.exposures(), ".ebw", exposureWriter);
}

ResultRecorder::~ResultRecorder() = default;

bool ResultRecorder::open() {
  for (auto& writer : writers_)
    if (!writer->open()) return false;
  return true;
}

bool ResultRecorder::record(const SimBlock& block) {
  // A change of day ends the previous day in every writer before the new block, while the first
  // block, with day_ at -1, ends none. Every writer still gets the block after another has failed.
  if (day_ >= 0 && block.day != day_)
    for (auto& writer : writers_) writer->endDay();
  day_ = block.day;
  bool ok = true;
  for (auto& writer : writers_) ok = writer->block(block) && ok;
  return ok;
}

bool ResultRecorder::finish() {
  // The last day is ended only if some block was recorded.
  if (day_ >= 0)
    for (auto& writer : writers_) writer->endDay();
  // Every file complete before any replaces its target, so that a full disk leaves all of
  // them as they were.
  for (auto& writer : writers_)
    if (!writer->complete()) return false;
  for (auto& writer : writers_)
    if (!writer->install()) return false;
  // Reached only after every install succeeded. Files of these extensions that this run did not
  // write are removed, and a failed check is ignored.
  for (const char* extension : kPlannedExtensions) {
    std::filesystem::path stale = projectFile_;
    stale.replace_extension(extension);
    if (std::find(written_.begin(), written_.end(), stale) != written_.end()) continue;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(stale, ignored)) disk_.remove(stale);
  }
  return true;
}

std::unique_ptr<ResultRecorder> startRecorder(EngineLog& log, ErrorReporter& reporter,
                                              DiskWriter& disk,
                                              const std::filesystem::path& projectFile,
                                              const Project& project, const Network& network,
                                              const SimLayout& layout) {
  ResultPlan plan = ResultPlan::of(project);
  for (const std::string& note : plan.ignored) log.note(note);
  auto recorder =
      std::make_unique<ResultRecorder>(reporter, disk, projectFile, project,
                                       flowTopologyOf(network, project), layout, std::move(plan));
  // On failure the recorder is destroyed here, and each ResultFile removes the fresh file it held.
  if (recorder->open()) return recorder;
  log.error("the result files beside the results file could not be created");
  return nullptr;
}

}  // namespace mz
