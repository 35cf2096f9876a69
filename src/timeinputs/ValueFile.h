#pragma once
// The outdoor contaminant file (CTM) and the continuous and discrete values files (CVF, DVF):
// after the header, the number of names and the names, then one record per line, "m/d hh:mm:ss
// v1 .. vn" with one value per name, up to the record of the last day at 24:00:00. The values
// of a contaminant file are mass fractions (kg/kg) of the named species.

#include <filesystem>
#include <optional>

#include "timeinputs/DataFiles.h"
#include "timeinputs/TimeSeries.h"

namespace mz {

class ErrorReporter;

struct ValueFile {
  DataFileHeader header;  // with the names
  TimeSeries records;     // one value per name
};

// Reads a contaminant or values file whole. Any fault (header, a short or malformed record,
// dates that do not follow one another, times that do not rise, data that end before the last
// day's 24:00:00, a negative concentration) is an ERROR naming the file and line, and gives
// nothing. The weather kind is no value file and gives nothing.
std::optional<ValueFile> readValueFile(ErrorReporter& reporter, const std::filesystem::path& path,
                                       DataFileKind kind);

}  // namespace mz
