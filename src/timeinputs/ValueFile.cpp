/*
 * Reads a contaminant or values file in four steps. It loads the text, reads the header with its
 * names, sizes a TimeSeries to one value per name, and runs the shared record loop. Only the
 * contaminant kind adds a check on the values.
 */
#include "timeinputs/ValueFile.h"

#include "foundation/Heap.h"
#include "timeinputs/DataText.h"

namespace mz {

std::optional<ValueFile> readValueFile(ErrorReporter& reporter, const std::filesystem::path& path,
                                       DataFileKind kind) {
  if (!hasNamedValues(kind)) {
    reporter.report(Severity::Error, {"Not a values file kind: ", dataFileShortName(kind)});
    return std::nullopt;
  }
  DataText text(reporter, path);
  if (!text.load()) return std::nullopt;
  auto header = readDataFileHeader(text, kind, 2);
  if (!header) return std::nullopt;
  const std::size_t width = std::size_t(header->nameCount);
  ValueFile file{std::move(*header), TimeSeries(width)};
  // find turns a day into an index through these days, so they must be set before any lookup.
  file.records.setDays(file.header.firstDay, file.header.lastDay);
  const bool concentrations = kind == DataFileKind::Contaminant;
  const bool read =
      readRecordLines(text, file.header, file.records, [&](std::span<const double> v) {
        // For the other kinds any real is accepted.
        if (concentrations) {
          for (double c : v) {
            if (c < 0.0) {
              text.error("A concentration must not be negative");
              return false;
            }
          }
        }
        return true;
      });
  if (!read) return std::nullopt;
  return file;
}

}  // namespace mz
