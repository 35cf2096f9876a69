#pragma once
// A run whose results overflow (a fan curve, a pressure or a coefficient far out of range) must
// fail rather than write infinities that every reader and plot then takes for numbers. Each
// block is checked before it is written; the first value that is not finite is named.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/SimWriter.h"

namespace mz {

class EngineLog;
struct Network;

// The first value of the block, in the file's order, that is not a finite number: "the wind
// direction", "the flow of path 3", "the pressure of zone 2 (Office)"; nothing when all are.
std::optional<std::string> firstNonFinite(const Network& network, const SimBlock& block);

// writeResults with each block checked first: a block holding a value that is not finite ends
// the run after an error naming the value and its time, and the results file stays as it was.
bool writeChecked(EngineLog& log, const Network& network, ErrorReporter& reporter, DiskWriter& disk,
                  const std::filesystem::path& target, const SimLayout& layout,
                  const SimTables& tables, const SimBlockSource& blockAt);

}  // namespace mz
