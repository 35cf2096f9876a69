/*
 * Maps each control binding, once, to the network links and nodes it drives; on each signal update
 * it rescales the driven links' flow factors and sets the driven nodes' temperatures. capture()
 * must run after each new moment's schedule values are set and before apply(), because apply()
 * multiplies the base captured then. apply() rebalances the air handlers only when a driven link
 * belongs to one or is prescribed, and it recomputes offsets only when node temperatures are
 * driven.
 */
#include "engine/controls/Actuators.h"

#include <algorithm>
#include <cmath>

namespace mz::controls {

namespace {

// A number that is negative or past the end of the table gives -1, which is read as no such item.
int at(const std::vector<int>& table, std::int32_t number) {
  return number >= 0 && std::size_t(number) < table.size() ? table[std::size_t(number)] : -1;
}

}  // namespace

Actuators::Actuators(const Network& network, const ControlNetwork& controls,
                     const ItemIndex& index) {
  const std::vector<Binding>& bindings = controls.bindings();
  // Both are kept per binding, in the controls' binding order, which is also the order of the
  // signals that apply() gets.
  applied_.assign(bindings.size(), 0.0);
  warned_.assign(bindings.size(), false);
  // The links of a simple air handling system's recirculation, outdoor-air and exhaust paths all
  // drive its minimum outdoor air, which the recirculation link carries.
  auto recirculationOf = [&](int link) {
    for (const Network::AirHandler& h : network.airHandlers)
      if (link == h.recirculation || link == h.outdoor || link == h.exhaust) return h.recirculation;
    return -1;
  };
  for (std::size_t b = 0; b < bindings.size(); ++b) {
    const Binding& binding = bindings[b];
    const int k = int(b);
    switch (binding.target) {
      case Target::Zone:
        if (const int node = at(index.zoneNode, binding.item); node >= 0)
          nodes_.push_back({node, k});
        break;
      case Target::Junction:
        if (const int node = at(index.junctionNode, binding.item); node >= 0)
          nodes_.push_back({node, k});
        break;
      case Target::Path: {
        // Path numbers start at 1 and the first pathCount links are the paths, so path n is link n
        // - 1.
        const int link = binding.item - 1;
        if (link < 0 || link >= network.pathCount) break;
        // A path of an air handler drives only that handler's recirculation link, whatever its
        // role, and marks the air handlers for rebalancing.
        if (const int r = recirculationOf(link); r >= 0) {
          links_.push_back({r, k});
          airHandlers_ = true;
          break;
        }
        links_.push_back({link, k});
        airHandlers_ =
            airHandlers_ || network.links[std::size_t(link)].kind == LinkKind::Prescribed;
        // A super element's parent passes the signal to its implicit paths, or to the
        // sub-elements evaluated on it that follow its schedule.
        for (const Network::SuperParent& s : network.superParents)
          if (s.parent == link)
            for (int i = 0; i < s.count; ++i) links_.push_back({s.first + i, k});
        const Link& parent = network.links[std::size_t(link)];
        for (std::size_t i = std::size_t(network.pathCount); i < network.links.size(); ++i)
          if (network.links[i].resultOf == link && network.links[i].schedule == parent.schedule)
            links_.push_back({int(i), k});
        break;
      }
      case Target::Duct: {
        const int record = at(index.ductRecord, binding.item);
        // A duct binding drives every link built from that duct's record, except links computed
        // from another link.
        for (std::size_t i = 0; i < network.links.size() && record >= 0; ++i)
          if (network.links[i].record == record && network.links[i].resultOf < 0)
            links_.push_back({int(i), k});
        break;
      }
      case Target::Source:
        break;
    }
  }
}

void Actuators::capture(const Network& network) {
  for (DrivenLink& d : links_) {
    const Link& link = network.links[std::size_t(d.link)];
    // An unscheduled link's base is 1, so the signal alone becomes its factor.
    d.base = link.schedule ? link.s : 1.0;
  }
}

bool Actuators::apply(EngineLog& log, Network& network, std::span<const double> signals,
                      const ControlNetwork& controls) {
  const std::vector<Binding>& bindings = controls.bindings();
  applied_.assign(signals.begin(), signals.end());
  for (const DrivenLink& d : links_) {
    Link& link = network.links[std::size_t(d.link)];
    // The factor never goes below 0: a base of 0.8 and a signal of 0.5 give 0.4, and a signal of
    // -1 gives 0.
    link.s = std::max(0.0, d.base * applied_[std::size_t(d.binding)]);
    // The air handlers' balance sets the recirculation, outdoor-air and exhaust flows after.
    if (link.kind == LinkKind::Prescribed) link.prescribed = link.base * link.s;
  }
  bool ok = true;
  for (const DrivenNode& d : nodes_) {
    const double T = applied_[std::size_t(d.binding)];
    const Binding& binding = bindings[std::size_t(d.binding)];
    mz::Node& node = network.nodes[std::size_t(d.node)];
    const std::string item = network.nodeLabel(d.node);
    // NaN fails T > 0, so it is rejected as well.
    if (!(T > 0.0) || !std::isfinite(T)) {
      log.error(concat(
          {controls.label(binding.node), " gives ", item, " the temperature ", formatG(T), " K"}));
      ok = false;
      continue;
    }
    if ((T < 200.0 || T > 400.0) && !warned_[std::size_t(d.binding)]) {
      warned_[std::size_t(d.binding)] = true;
      log.warning(concat(
          {controls.label(binding.node), " gives ", item, " the temperature ", formatG(T), " K"}));
    }
    node.T = T;
    node.rho = network.densityOf(node);
  }
  // The balance runs even after a temperature error, and its result is combined with ok.
  if (airHandlers_) ok = balanceAirHandlers(log, network) && ok;
  // Offsets are recomputed only when a temperature, and so a density, has changed.
  if (!nodes_.empty()) updateOffsets(network);
  return ok;
}

}  // namespace mz::controls
