#pragma once
// What the control signals set in the engine's network: a zone or junction temperature in place
// of its schedule, a factor on a path's or duct segment's flow (a fan's speed or a constant
// flow's fraction, an opening's open fraction), an air handling system's point flow or minimum
// outdoor air. Source/sink factors go to the contaminant balance.

#include <span>
#include <string>
#include <vector>

#include "engine/Network.h"
#include "engine/controls/ControlNetwork.h"
#include "engine/controls/Sensors.h"

namespace mz::controls {

class Actuators {
 public:
  // The network's parts each binding drives. Bindings of items the network does not hold (a
  // path without flow) drive nothing.
  Actuators(const Network& network, const ControlNetwork& controls, const ItemIndex& index);

  // Keeps each driven link's uncontrolled factor (its schedule's value at the moment just set,
  // or 1), which the signals multiply; done after each new moment.
  void capture(const Network& network);
  // Applies one signal per binding; false after an error naming the node when a temperature is not
  // a positive absolute temperature. Warns once per item of a temperature outside 200-400 K.
  bool apply(EngineLog& log, Network& network, std::span<const double> signals,
             const ControlNetwork& controls);
  // The signal of each driven item (in binding order), as last applied.
  std::span<const double> applied() const { return applied_; }
  bool drivesAirflow() const { return !links_.empty() || !nodes_.empty(); }
  bool drivesTemperatures() const { return !nodes_.empty(); }

  struct DrivenLink {
    int link = 0, binding = 0;
    double base = 1.0;
  };
  struct DrivenNode {
    int node = 0, binding = 0;
  };

 private:
  std::vector<DrivenLink> links_;
  std::vector<DrivenNode> nodes_;
  std::vector<double> applied_;
  std::vector<bool> warned_;
  bool airHandlers_ = false;
};

}  // namespace mz::controls
