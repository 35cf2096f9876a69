#pragma once
// A project's control network as the engine evaluates it: the flat list of nodes (an instance of
// a super element is followed by its own sub-node copies, which the project file holds), each
// node's inputs resolved to node indices, the evaluation order, the items each node drives and
// the report nodes. The structure is a value fixed at load; what changes from pass to pass is a
// separate state, so that runs, restarts and tests can save, restore and compare it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/controls/NodeRules.h"
#include "foundation/Lists.h"

namespace mz {
class Project;
struct WeekSchedule;
}  // namespace mz

namespace mz::controls {

// What a sensor reads: its source and measure types, the item's number (-1: ambient) and the
// species' index among the project's contaminants (measure 0).
struct SensedItem {
  std::int16_t source = 0, measure = 0;
  std::int32_t item = 0;
  int species = -1;
};

struct ReportColumn {
  std::int32_t node = 0;  // node number
  int index = 0;
  std::string header, units;
  double offset = 0.0, gain = 1.0;
};

struct NodeDef {
  std::int32_t number = 0;
  std::string name;
  NodeParams params;
  std::vector<int> inputs;  // node indices, input 1 first
  int mirror = -1;          // sup: the index of its output sub-node copy
  SensedItem sensor;
  Ref<WeekSchedule> schedule;  // sch
  std::string column;          // cvf, dvf
};

enum class Target : std::uint8_t { Zone, Path, Junction, Duct, Source };

// An item a node drives: the item's number in its table.
struct Binding {
  Target target = Target::Path;
  std::int32_t item = 0;
  int node = 0;  // node index
};

// What changes from pass to pass: each node's state and output.
struct ControlState {
  std::vector<NodeState> nodes;
  std::vector<double> y;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

// How often each node met each kind of defined-result event; the first of a kind per node is
// returned so that the caller can log it with the moment.
class EventTally {
 public:
  struct Fresh {
    int node = 0;
    Event event = Event::None;
  };
  void resize(std::size_t nodes) { counts_.assign(nodes, {}); }
  // True the first time the node meets the event.
  bool count(int node, Event event);
  int total(int node) const;

 private:
  std::vector<std::array<int, 4>> counts_;
};

class ControlNetwork {
 public:
  // Nothing, after an error naming the node, when the network cannot be run (an invalid type, a
  // missing input, a sensor of nothing, a circular network, ...). `step` is the calculation step
  // (s), which sets the sample counts of running averages.
  static std::optional<ControlNetwork> load(EngineLog& log, const Project& project, double step);
  // The network of given nodes evaluated in `order` (node indices), for a generated network.
  ControlNetwork(std::vector<NodeDef> nodes, std::vector<int> order);

  const std::vector<NodeDef>& nodes() const { return nodes_; }
  std::span<const int> order() const { return order_; }
  const std::vector<Binding>& bindings() const { return bindings_; }
  const std::vector<ReportColumn>& reports() const { return reports_; }
  std::string label(int node) const;

  ControlState freshState() const;
  // One pass in order: `outside` holds each sensor and time-function node's value (by index).
  void run(ControlState& state, std::span<const double> outside, const Pass& pass,
           EventTally& events, std::vector<EventTally::Fresh>& fresh) const;

 private:
  ControlNetwork() = default;
  std::vector<NodeDef> nodes_;
  std::vector<int> order_;
  std::vector<Binding> bindings_;
  std::vector<ReportColumn> reports_;
  std::vector<int> supers_;              // indices of super element instances
  mutable std::vector<double> scratch_;  // the inputs of the node being evaluated
  std::size_t widest_ = 2;
};

}  // namespace mz::controls
