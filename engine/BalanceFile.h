#pragma once
// The balance file PROJECT.bal beside the project, written through a fresh file that replaces
// the old one only when complete, as the run's other files.

#include <filesystem>

#include "engine/DuctBalance.h"

namespace mz {

class DiskWriter;
class ErrorReporter;

// False after a report when the file could not be written; the old one then stays.
bool writeBalanceFile(ErrorReporter& reporter, DiskWriter& disk,
                      const std::filesystem::path& projectFile, const DuctBalance& balance);

}  // namespace mz
