#pragma once
// Project files of the older versions for the conversion tests: the run control and the
// sections written by hand in each version's layout.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Project.h"

namespace mz::test {

inline constexpr std::size_t k20 = 1, k21 = 2, k22 = 3, k23 = 4, k24 = 5;

struct RunOptions {
  int tsdens = 0;
  int tsmaxi = 20;
  const char* rvals = "";  // 2.4: the rvals lines, or none
  const char* afl = nullptr;
  const char* ts = nullptr;
  const char* list = nullptr;
  const char* lastFlag = "0";
};

// The run control in the layout of a version: the changes of each step taken away from 3.0.
std::string runControl(std::size_t v, const RunOptions& o);

using Sections = std::map<std::string, std::string>;

// A whole file of the version: every section empty unless given, but for one level and one flow
// and one duct element that paths and ducts can use.
std::string oldFile(std::size_t v, char revision, const Sections& given,
                    const RunOptions& run = {});

// The old text converted and read; nothing when either failed.
std::unique_ptr<Project> converted(const std::string& text, std::size_t version,
                                   std::vector<std::string>* messages = nullptr);

// Not simulated, so that zones and junctions need no initial concentrations.
inline constexpr const char* kOneSpecies22 =
    "0 ! contaminants:\n1 ! species:\n"
    "1 0 0 44 0 0 0 2e-05 0 1000 0 0 0 0 0 CO2\ncarbon dioxide\n-999\n";
inline constexpr const char* kOneZone22 =
    "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 Room 0 2 0 0\n-999\n";

}  // namespace mz::test
