/*
 * Reads the header of a project's continuous or discrete values file into the data the settings
 * keep for it. choiceOf binds references to the chosen file's path and data fields, so
 * readValueFileHeader clears and fills the settings in place. The kept data is cleared before any
 * check, so every early return leaves it empty.
 */
#include "app/ValueHeaders.h"

#include <system_error>

#include "foundation/Heap.h"
#include "model/Settings.h"
#include "simulation/RunChecks.h"

namespace mz {

namespace {

constexpr std::size_t kValueDescriptionSize = 255;

struct ValueChoice {
  std::string& path;
  ValueFileData& data;
};

// Any kind other than DiscreteValues selects the continuous path and data.
ValueChoice choiceOf(DataFiles& files, DataFileKind kind) {
  if (kind == DataFileKind::DiscreteValues) return {files.discreteValues, files.discreteData};
  return {files.continuousValues, files.continuousData};
}

}  // namespace

bool readValueFileHeader(ErrorReporter& reporter, ProjectSettings& settings, DataFileKind kind,
                         int depth) {
  ValueChoice choice = choiceOf(settings.files, kind);
  // Clearing first means that depth 0, no path, a missing file or a refused header all leave
  // nothing of an earlier header.
  choice.data = ValueFileData{};
  const auto path = dataFilePath(settings, choice.path);
  // A setting with no usable path counts as read, with nothing kept.
  if (!path || depth <= 0) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    std::string text(dataFileShortName(kind));
    text.append(" not found, its name is kept: ").append(path->native());
    reporter.report(Severity::Warning, {text});
    return false;
  }
  const auto header = readDataFileHeader(reporter, *path, kind, depth);
  if (!header) {
    choice.path = kNoFile;
    return false;
  }
  // A longer description is cut to its first 255 characters.
  choice.data.description = header->description.substr(0, kValueDescriptionSize);
  choice.data.firstDay = static_cast<std::int16_t>(header->firstDay);
  choice.data.lastDay = static_cast<std::int16_t>(header->lastDay);
  choice.data.names = header->names;
  return true;
}

void readValueFileHeaders(ErrorReporter& reporter, ProjectSettings& settings) {
  readValueFileHeader(reporter, settings, DataFileKind::ContinuousValues, 2);
  readValueFileHeader(reporter, settings, DataFileKind::DiscreteValues, 2);
}

}  // namespace mz
