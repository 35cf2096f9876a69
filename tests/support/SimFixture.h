#pragma once
// A results-file writer for tests only, written apart from the engine's so that a mistake in the
// layout cannot hide in both. It lays the header down field by field as given (a test may give
// fields no engine would write) and walks the period's days and times by itself.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/SimLayout.h"

namespace mz::test {

struct SimFixtureTables {
  std::vector<std::int32_t> nodeKinds, nodeNumbers;  // NZ entries each, ambient last
  std::vector<std::int32_t> pathKinds, pathNumbers;  // NP entries each
};

// The values of one block; records past the vectors' ends are written as zeros.
struct SimFixtureStep {
  std::int16_t dayType = 1;
  float Ta = 293.15f, Pb = 101325.0f, Ws = 0.0f, Wd = 0.0f;
  std::vector<float> ambientC;
  std::vector<std::array<float, 3>> paths;  // dP, Flow0, Flow1
  std::vector<std::array<float, 3>> nodes;  // T, P, rho
  std::vector<std::vector<float>> conc;
};

using SimFixtureValues = std::function<SimFixtureStep(int day, std::int32_t time)>;

// Header and tables.
std::string simFixtureHead(const SimHeader& h, const SimFixtureTables& tables);
// One block of the header's flags, stamped with day and time.
std::string simFixtureBlock(const SimHeader& h, int day, std::int32_t time,
                            const SimFixtureStep& step);
// The whole file: every output time of every day, each day closed by a summary block: the day's
// first time record (stamped with its last time) and the largest magnitude of every record value.
std::string simFixtureFile(const SimHeader& h, const SimFixtureTables& tables,
                           const SimFixtureValues& values);

// Tables of `zones` zones, `junctions` junctions (kind 1) and `paths` flow paths in number order,
// with ambient last.
SimFixtureTables simFixtureTables(int zones, int junctions, int paths);

// Overwrites the little-endian integer at a byte offset.
void patchInt(std::string& bytes, std::size_t at, std::int32_t value);

}  // namespace mz::test
