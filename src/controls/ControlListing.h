#pragma once
// The control network as text: one line per node in evaluation order with its inputs, the
// building items it controls and the unit of its signal. Nodes that cannot be ordered follow
// with the sequence "unsequenced".

#include <string>
#include <vector>

namespace mz {

class Project;

struct ControlListing {
  std::vector<std::string> lines;
  bool complete = true;  // every node could be ordered
};

ControlListing listControls(const Project& project);

}  // namespace mz
