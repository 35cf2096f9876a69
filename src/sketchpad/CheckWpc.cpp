// The building check's step for a project that takes its wind pressures or outdoor
// concentrations from a WPC file: every opening to the outdoors must lie at a location the file
// maps, since the engine has no pressure for any other.

#include <filesystem>
#include <optional>
#include <string_view>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchSymbols.h"
#include "timeinputs/WindPressures.h"
#include "timeinputs/WpcFile.h"
#include "timeinputs/WpcMatch.h"

namespace mz {

namespace {

// The file the project names, resolved against the project's folder; nothing when none is named.
std::optional<std::filesystem::path> wpcPath(const ProjectSettings& settings) {
  const std::string& name = settings.files.wpc;
  if (name.empty() || name == kNoFile) return std::nullopt;
  const std::filesystem::path file(name);
  if (file.is_absolute() || settings.path.empty()) return file;
  return (std::filesystem::path(settings.path) / file).lexically_normal();
}

bool isOpeningIcon(OpeningKind kind, std::uint8_t code) {
  if (kind == OpeningKind::Terminal) return code >= kTerminalIcon && code <= kTerminalDownIcon;
  return isPathIcon(code) || code == icon::kSupply || code == icon::kReturn;
}

// Lists a problem at the opening's icon. An opening drawn nowhere (the outdoor air of a simple
// air handling system) is listed at the first cell of its record's level.
void markOpening(CheckContext& context, const OpeningLocation& o, std::string_view text) {
  Project& project = context.project;
  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    const Level& level = project.levels[i];
    for (const LevelItem& item : level.items)
      if (item.number == o.number && isOpeningIcon(o.kind, item.code)) {
        context.problems.addProblem(Levels::ref(&level), item.row, item.column, text);
        return;
      }
  }
  Ref<Level> level;
  if (o.kind == OpeningKind::Path) {
    if (const AirflowPath* path = project.paths.at(o.number)) level = path->level;
  } else if (const Junction* j = project.junctions.at(o.number)) {
    level = j->level;
  }
  if (!project.levels.find(level)) level = Levels::ref(project.levels.lowest());
  context.problems.addProblem(level, 0, 0, text);
}

std::string_view notFoundText(OpeningKind kind) {
  return kind == OpeningKind::Terminal
             ? "Terminal location (absolute coordinates) not found in the WPC file."
             : "Path location (absolute coordinates) not found in the WPC file.";
}

std::string_view atOriginText(OpeningKind kind) {
  return kind == OpeningKind::Terminal
             ? "X, Y coordinates of exterior duct terminal must be non-zero when using a WPC file."
             : "X, Y coordinates of exterior path must be non-zero when using a WPC file.";
}

}  // namespace

CheckResult checkWpcOpenings(CheckContext& context) {
  const Project& project = context.project;
  const std::optional<std::filesystem::path> file = wpcPath(project.settings);
  if (!project.settings.wpc.inUse() || !file) return CheckResult::Passed;
  ErrorReporter& reporter = context.pad.reporter();

  // The translator was given no location for these: the file cannot hold one.
  std::vector<OpeningLocation> placed;
  bool failed = false;
  for (const OpeningLocation& o : openingLocations(project)) {
    if (o.X == 0.0 && o.Y == 0.0) {
      markOpening(context, o, atOriginText(o.kind));
      failed = true;
    } else {
      placed.push_back(o);
    }
  }

  // The records are read too: a file cut short would otherwise fail only in the engine.
  const std::optional<WpcFile> wpc = readWpcFile(reporter, *file, 3, WpcMapping::Highlight);
  if (!wpc) {
    reporter.showMessage(1, {"Unable to run simulation due to ill-formed WPC file."});
    return CheckResult::Failed;
  }
  const std::vector<OpeningLocation> unmapped = unmappedOpenings(reporter, placed, *wpc);
  if (unmapped.size() == placed.size()) {
    reporter.showMessage(1, {"No paths match the WPC file."});
    return CheckResult::Failed;
  }
  for (const OpeningLocation& o : unmapped) markOpening(context, o, notFoundText(o.kind));
  return failed || !unmapped.empty() ? CheckResult::Failed : CheckResult::Passed;
}

}  // namespace mz
