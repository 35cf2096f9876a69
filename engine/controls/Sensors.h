#pragma once
// The values the control network reads from outside: what each sensor senses in the building
// state, and the time functions (schedules, constants) at the moment the signals are for.

#include <span>
#include <vector>

#include "engine/AirflowSolver.h"
#include "engine/Network.h"
#include "engine/controls/ControlNetwork.h"

namespace mz {
class ContaminantBalance;
}

namespace mz::controls {

// Where the numbered items of a project are in the engine's network: each zone and junction's
// node, each duct segment and terminal's result record (-1 where there is none).
struct ItemIndex {
  std::vector<int> zoneNode, junctionNode, ductRecord, terminalRecord;
  static ItemIndex of(const Network& network);
};

// The building as the sensors see it: the last solved state (flows empty before the first
// solve, reading 0), the contaminant balance when concentrations are simulated (the initial
// concentrations otherwise), and the moment the signals are for.
struct BuildingView {
  const Project& project;
  const Network& network;
  std::span<const PathFlow> records;
  const ContaminantBalance* balance = nullptr;
  const Moment& moment;
};

// The value of one sensor, in SI.
double sensed(const SensedItem& sensor, const BuildingView& view, const ItemIndex& index);

// Fills `outside` (one entry per node) for the nodes that read outside the network.
void readOutside(const ControlNetwork& network, const BuildingView& view, const ItemIndex& index,
                 std::vector<double>& outside);

}  // namespace mz::controls
