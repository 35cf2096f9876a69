/*
 * Reads the headers of the continuous and discrete values files that a project names, and keeps a
 * trimmed copy in the project's settings. valueChoice picks, by reference, the path and the kept
 * data of one kind. readValueFileHeader clears the kept data, then fills it through keptOfHeader
 * when the file exists and readDataFileHeader accepts it. readValueFileHeaders does both kinds
 * when a project is opened.
 */
#include "app/session/ValueHeaders.h"

#include <system_error>

#include "foundation/Heap.h"
#include "model/Settings.h"
#include "simulation/RunChecks.h"

namespace mz {

namespace {

constexpr std::size_t kValueDescriptionSize = 255;

}  // namespace

ValueChoice valueChoice(DataFiles& files, DataFileKind kind) {
  // Every kind other than DiscreteValues maps to the continuous pair.
  if (kind == DataFileKind::DiscreteValues) return {files.discreteValues, files.discreteData};
  return {files.continuousValues, files.continuousData};
}

ValueFileData keptOfHeader(const DataFileHeader& header) {
  ValueFileData data;
  // A longer description loses its tail; the days are narrowed to 16 bits by a plain cast.
  data.description = header.description.substr(0, kValueDescriptionSize);
  data.firstDay = static_cast<std::int16_t>(header.firstDay);
  data.lastDay = static_cast<std::int16_t>(header.lastDay);
  data.names = header.names;
  return data;
}

bool readValueFileHeader(ErrorReporter& reporter, ProjectSettings& settings, DataFileKind kind,
                         int depth) {
  ValueChoice choice = valueChoice(settings.files, kind);
  // The kept data is cleared before any check, so a failure or depth 0 leaves nothing stale, while
  // the path string is left untouched.
  choice.data = ValueFileData{};
  const auto path = dataFilePath(settings, choice.path);
  // When no file is named there is nothing to read, and that counts as success.
  if (!path || depth <= 0) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    std::string text(dataFileShortName(kind));
    text.append(" not found, its name is kept: ").append(path->native());
    reporter.report(Severity::Warning, {text});
    return false;
  }
  // A refused header keeps the name too: the file may be mended, and saving must not lose it.
  const auto header = readDataFileHeader(reporter, *path, kind, depth);
  if (!header) return false;
  choice.data = keptOfHeader(*header);
  return true;
}

void readValueFileHeaders(ErrorReporter& reporter, ProjectSettings& settings) {
  readValueFileHeader(reporter, settings, DataFileKind::ContinuousValues, 2);
  readValueFileHeader(reporter, settings, DataFileKind::DiscreteValues, 2);
}

}  // namespace mz
