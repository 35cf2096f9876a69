#pragma once
// The headers of a project's continuous and discrete values files, read into what the project
// keeps of them (description, days and value names) when it is opened and when a file is chosen.

#include "timeinputs/DataFiles.h"

namespace mz {

class ErrorReporter;
struct DataFiles;
struct ProjectSettings;
struct ValueFileData;

// The choice of one kind of value file (ContinuousValues or DiscreteValues) in the project's
// files: its path and what is kept of its header.
struct ValueChoice {
  std::string& path;
  ValueFileData& data;
};
ValueChoice valueChoice(DataFiles& files, DataFileKind kind);

// What the project keeps of a value file's header: the description (255 characters at most),
// the days and the names.
ValueFileData keptOfHeader(const DataFileHeader& header);

// Reads the header of the chosen file of the kind (ContinuousValues or DiscreteValues) at
// `depth` (0 only clears what is kept). A header that is refused (after the reader's messages)
// and a file that is not there (with a WARNING) keep the file's name, so that saving the project
// does not lose it; what is kept of the header is cleared. Whether the header was read.
bool readValueFileHeader(ErrorReporter& reporter, ProjectSettings& settings, DataFileKind kind,
                         int depth);

// Both headers at depth 2, as a project is opened.
void readValueFileHeaders(ErrorReporter& reporter, ProjectSettings& settings);

}  // namespace mz
