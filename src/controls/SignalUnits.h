#pragma once
// The units a report node shows its input in, derived from where the signal comes from: a
// sensor's measure at its item, or a schedule's unit family.

#include <optional>
#include <string>

#include "model/ControlNodes.h"

namespace mz {

class ErrorReporter;
class Project;

// output = (input - offset) * gain, in `units`.
struct SignalUnits {
  std::string header;
  std::string units;
  float offset = 0.0f, gain = 1.0f;
};

// Walks up input 1 from the report node (or from `firstInput` when the node has none yet) to a
// sensor or a schedule node. Nothing when the walk meets a node with two inputs, a node whose
// own gain or offset applies (flag bit 0), or a node without an input, or when the source cannot
// be told apart; the cases that a file alone can give (an unknown measure, source or schedule
// family) are warned about.
std::optional<SignalUnits> signalUnits(ErrorReporter& reporter, const Project& project,
                                       const ComponentTable<ControlNode>& network,
                                       const ControlNode& report, Ref<ControlNode> firstInput = {});

}  // namespace mz
