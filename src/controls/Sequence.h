#pragma once
// The evaluation order of a control network. The desktop program, the building check and the
// engine all order a network with these functions, so that what is checked is what runs.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Tables.h"
#include "model/ControlNodes.h"

namespace mz {

// What a network's ordering gives. Nothing is stored in the nodes: the caller decides whether
// to keep the numbers and how to report the pending nodes.
struct ControlSequence {
  // The sequence number of node n at index n - 1; 0 for a node left pending (and for an empty
  // slot of the main network's table).
  std::vector<std::int32_t> numbers;
  // The numbers of the nodes left unsequenced, in list order.
  std::vector<std::int32_t> pending;
  // False when no node could start the ordering; every node is then pending.
  bool hasInitial = true;

  bool complete() const { return hasInitial && pending.empty(); }
};

// Orders the main network (its nodes 1..count; empty slots are no nodes). Nodes without inputs
// start, numbered in list order; then passes over the rest in list order take each node whose
// inputs are all numbered, until a pass takes none. A super phantom follows the node it mirrors
// (input 1); an input that names a super element instance stands for the instance's output
// sub-node.
ControlSequence sequenceControls(const ComponentTable<ControlNode>& network);

// Orders a super element definition's sub-nodes the same way, with its input sub-node and its
// super phantoms as starting points: the input sub-node's input 1 comes from outside the
// definition, so it waits only for its other inputs; a super phantom mirrors a node outside.
// A definition without a starting node is not ordered at all.
ControlSequence sequenceControls(const ControlSuperElement& definition);

// Writes the numbers into the nodes (pending nodes get 0).
void storeSequence(ComponentTable<ControlNode>& network, const ControlSequence& sequence);
void storeSequence(ControlSuperElement& definition, const ControlSequence& sequence);

inline constexpr std::string_view kCircularNetworkMessage =
    "This control cannot be sequenced because it is part of a circular control network.";
inline constexpr std::string_view kNoInitialControls = "No initial controls";
inline constexpr std::string_view kSuperNoInitial =
    "Super Element has no initial controls or Input node";
inline constexpr std::string_view kSuperCircular =
    "Circular control network in Super Control Element: ";

// The log line of a definition's pending sub-nodes: "  Unsequenced controls: 3 4 ".
std::string unsequencedLogLine(std::span<const std::int32_t> pending);
// The message shown for them: "Unsequenced control nodes:\n" and at most 11 numbers, within
// 255 characters.
std::string unsequencedMessage(std::span<const std::int32_t> pending);

}  // namespace mz
