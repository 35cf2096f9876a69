#pragma once
// Writes the results file: the header and tables of its layout, then every block of the run.
// The bytes go to a fresh file beside the target that replaces it only once all of them are
// written, so a failed or stopped run never leaves a partial file under the results' name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "results/SimLayout.h"

namespace mz {

class DiskWriter;
class ErrorReporter;

struct SimTables {
  std::vector<std::int32_t> nodeKinds, nodeNumbers;  // NZ entries, ambient last (number 0)
  std::vector<std::int32_t> pathKinds, pathNumbers;  // NP entries
};

// One block's values: the time record and the records that follow it.
struct SimBlock {
  std::int16_t day = 1, dayType = 1;
  std::int32_t time = 0;
  float Ta = 0, Pb = 0, Ws = 0, Wd = 0;
  std::vector<float> ambientC;  // nctm
  struct PathRecord {
    float dP = 0, flow0 = 0, flow1 = 0;
  };
  std::vector<PathRecord> paths;  // NP
  struct NodeRecord {
    float T = 0, P = 0, rho = 0;
  };
  std::vector<NodeRecord> nodes;         // NZ - 1
  std::vector<std::vector<float>> conc;  // NC - 1, nctm each
};

// The bytes of the header and the tables.
std::string simHeaderBytes(const SimLayout& layout, const SimTables& tables);
// The bytes of one block as the layout's flags select them.
std::string simBlockBytes(const SimLayout& layout, const SimBlock& block);

// Writes the file: the block of each output time comes from `blockAt(day, time)`, called in
// time order, and after each day its summary, the largest magnitudes of the day's records.
// False when `blockAt` gives nothing (the run stopped or failed: it has said why), or after a
// report when the file could not be written; the target is then as it was.
using SimBlockSource = std::function<std::optional<SimBlock>(int day, std::int32_t time)>;
bool writeResults(ErrorReporter& reporter, DiskWriter& disk, const std::filesystem::path& target,
                  const SimLayout& layout, const SimTables& tables, const SimBlockSource& blockAt);

}  // namespace mz
