/*
 * Writes the path location (PLD) file for the project's openings and runs the external translator
 * on it to make a WPC file. createWpcFile sets the project's WPC and EWC files and flags before
 * the list is made. It restores all four on any failure, then reads the new file back to learn its
 * flags and the openings it lacks.
 */
#include "simulation/WpcCreate.h"

#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "simulation/EnginePort.h"
#include "simulation/RunChecks.h"
#include "timeinputs/PldFile.h"

namespace mz {

namespace {

// The translator's lines are of no use here; its exit status says it all.
struct QuietListener final : EngineListener {};

// The text goes through replaceFile on the real disk, and failures are reported as errors.
bool writePld(ErrorReporter& reporter, const std::filesystem::path& path, std::string_view text) {
  SystemDisk disk;
  return replaceFile(reporter, Severity::Error, disk, path, text);
}

}  // namespace

std::optional<std::filesystem::path> generatePldFile(ErrorReporter& reporter, Project& project,
                                                     bool echo) {
  // Without openings the PLD list is never made.
  if (openingLocations(project).empty()) {
    reporter.showMessage(2, {kNoOpeningsForPld});
    return std::nullopt;
  }
  const std::optional<PldList> list = makePldList(reporter, project, echo);
  if (!list) return std::nullopt;
  const std::filesystem::path path = pldPath(project);
  if (!writePld(reporter, path, pldText(project, *list))) return std::nullopt;
  reporter.report(Severity::Note, {"Created new PLD file"});
  return path;
}

bool runTranslator(ErrorReporter& reporter, EnginePort& port, const std::filesystem::path& program,
                   const std::filesystem::path& pld) {
  QuietListener listener;
  const EngineOutcome outcome = port.run({program, {pld.string()}}, listener);
  // Only an exit or a signal counts as having run. A signal then falls through to the failure
  // report without any mapping warnings.
  if (outcome.end != EngineEnd::Exited && outcome.end != EngineEnd::Signalled) {
    reporter.report(Severity::Error, {"Could not begin to make WPC file"});
    return false;
  }
  // Statuses 0 and 1 both count as success. For other exits, status 3 gives both warnings and
  // status 2 only the species one, each before the failure.
  if (outcome.end == EngineEnd::Exited && (outcome.status == 0 || outcome.status == 1)) {
    reporter.report(Severity::Note, {"Created new WPC file"});
    return true;
  }
  if (outcome.end == EngineEnd::Exited) {
    if (outcome.status & 1)
      reporter.report(Severity::Warning, {"Flow path mapping errors occurred"});
    if (outcome.status & 2) reporter.report(Severity::Warning, {"Species mapping errors occurred"});
  }
  reporter.report(Severity::Error, {"Failed to create new WPC file"});
  return false;
}

bool createWpcFile(ErrorReporter& reporter, Project& project, EnginePort& port,
                   const CreateWpcRequest& request, std::vector<OpeningLocation>* unmatched,
                   bool echo) {
  // An empty name and kNoFile both count as not given.
  auto given = [](const std::string& s) { return !s.empty() && s != kNoFile; };
  if (!given(request.wpc) || !given(request.ewc) || !given(request.translator)) {
    reporter.showMessage(2, {kNeedThreeInputs});
    return false;
  }
  if (!request.pressures && !request.contaminants) {
    reporter.showMessage(2, {kNeedPressuresOrContaminants});
    return false;
  }
  if (openingLocations(project).empty()) {
    reporter.showMessage(2, {kNoOpeningsForWpc});
    return false;
  }
  DataFiles& files = project.settings.files;
  WpcSettings& wpc = project.settings.wpc;
  // A failed attempt leaves the project with the file and the flags it had.
  const std::string oldWpc = files.wpc, oldEwc = files.ewc;
  const std::int16_t oldWp = wpc.wp, oldMf = wpc.mf;
  auto restore = [&] {
    files.wpc = oldWpc;
    files.ewc = oldEwc;
    wpc.wp = oldWp;
    wpc.mf = oldMf;
  };
  files.wpc = request.wpc;
  files.ewc = request.ewc;
  wpc.wp = request.pressures ? 1 : 0;
  wpc.mf = request.contaminants ? 1 : 0;
  const std::optional<PldList> list = makePldList(reporter, project, echo);
  if (!list) {
    restore();
    return false;
  }
  const std::filesystem::path pld = pldPath(project);
  if (!writePld(reporter, pld, pldText(project, *list)) ||
      !runTranslator(reporter, port, request.translator, pld)) {
    restore();
    return false;
  }
  // The request's WPC name is resolved against the project's settings; when that yields nothing,
  // it is used as given.
  const std::filesystem::path made =
      dataFilePath(project.settings, request.wpc).value_or(request.wpc);
  const std::optional<WpcFile> read = readWpcFile(reporter, made, 2, WpcMapping::Highlight);
  if (!read) {
    reporter.report(Severity::Error, {kNoProperWpc});
    restore();
    return false;
  }
  // The flags now come from the file read back, which may differ from the request.
  wpc.wp = read->pressures ? 1 : 0;
  wpc.mf = read->contaminants ? 1 : 0;
  std::vector<OpeningLocation> missing = unmatchedOpenings(reporter, list->locations, *read);
  if (!missing.empty())
    reporter.showMessage(1, {kLocationDiscrepancies, "\n", kBuildingCheckWillSay});
  if (unmatched) *unmatched = std::move(missing);
  // The project is marked modified even when openings are unmatched; the unmatched list reaches
  // the caller only when its pointer is not null.
  project.marks.modified = true;
  return true;
}

}  // namespace mz
