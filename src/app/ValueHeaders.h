#pragma once
// The headers of a project's continuous and discrete values files, read into what the project
// keeps of them (description, days and value names) when it is opened and when a file is chosen.

#include "timeinputs/DataFiles.h"

namespace mz {

class ErrorReporter;
struct ProjectSettings;

// Reads the header of the chosen file of the kind (ContinuousValues or DiscreteValues) at
// `depth` (0 only clears what is kept). A header that is refused clears what is kept and the
// choice ("null"), after the reader's messages. A file that is not there keeps its name with a
// WARNING, so that saving the project does not lose it; what is kept is cleared. Whether the
// header was read.
bool readValueFileHeader(ErrorReporter& reporter, ProjectSettings& settings, DataFileKind kind,
                         int depth);

// Both headers at depth 2, as a project is opened.
void readValueFileHeaders(ErrorReporter& reporter, ProjectSettings& settings);

}  // namespace mz
