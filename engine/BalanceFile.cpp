/*
 * Derives PROJECT.bal from the project path and runs open, write, complete and install in that
 * order; the && chain stops at the first step that fails.
 */
#include "engine/BalanceFile.h"

#include "engine/ResultFile.h"

namespace mz {

bool writeBalanceFile(ErrorReporter& reporter, DiskWriter& disk,
                      const std::filesystem::path& projectFile, const DuctBalance& balance) {
  std::filesystem::path target = projectFile;
  target.replace_extension(".bal");
  ResultFile file(reporter, disk, target);
  return file.open() && file.write(balanceFileText(balance)) && file.complete() && file.install();
}

}  // namespace mz
