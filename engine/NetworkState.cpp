// What changes in a network from one moment of a run to the next: the stack pressures, the
// densities, the schedules' values and the air handling systems' balance.

#include "engine/Network.h"

#include <algorithm>
#include <cmath>

#include "engine/Hydrostatics.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "timeinputs/Schedules.h"

namespace mz {

// The outdoor pressure at height z, carried from the ambient node by columnChange with the
// network's gravity, barometric pressure and isothermal setting.
double Network::ambientPressureAt(double z) const {
  const Node& outdoor = nodes[std::size_t(ambient)];
  return columnChange(outdoor, z, g, Pb, isothermal);
}

// Each link's offset is the stack difference between its from and to nodes at the link's height,
// plus its wind pressure. It must be rerun whenever densities, Pb or wind change, and both ends
// are used directly as node indices.
void updateOffsets(Network& network) {
  for (Link& link : network.links) {
    const Node& a = network.nodes[std::size_t(link.from)];
    const Node& b = network.nodes[std::size_t(link.to)];
    link.offset =
        stackDifference(a, b, link.z, network.g, network.Pb, network.isothermal) + link.wind;
  }
}

// Moves each density the fraction `relax` of the way to its target and returns the largest change
// relative to the new density. For example, rho 1.20, target 1.10 and relax 0.5 give 1.15 and
// 0.05/1.15 ≈ 0.043. The offsets are rebuilt after, since they depend on the densities.
double settleDensities(Network& network, double relax) {
  double largest = 0.0;
  for (Node& node : network.nodes) {
    const double target = network.densityOf(node);
    const double next = node.rho + relax * (target - node.rho);
    largest = std::max(largest, std::fabs(next - node.rho) / next);
    node.rho = next;
  }
  updateOffsets(network);
  return largest;
}

Moment Moment::steadyOf(const RunControl& rc) {
  Moment m;
  // A day type outside 1 to 12 falls back to 1, so 0 or 13 becomes 1.
  m.dayType = rc.steady.day >= 1 && rc.steady.day <= 12 ? rc.steady.day : 1;
  m.day = rc.date_st;
  m.time = rc.time_st;
  m.Ta = rc.steady.Ta;
  m.Pb = rc.steady.Pb;
  m.Ws = rc.steady.Ws;
  m.Wd = rc.steady.Wd;
  return m;
}

Moment Moment::designOf(const RunControl& rc) {
  Moment m = steadyOf(rc);
  m.scheduled = false;
  return m;
}

std::optional<double> scheduleValue(EngineLog& log, const Project& project,
                                    Ref<WeekSchedule> schedule, const Moment& moment,
                                    std::string_view where, bool factor) {
  // No schedule gives the neutral value 1. As a factor, a negative value is clamped to 0, so -0.3
  // gives 0.
  if (!schedule) return 1.0;
  const std::optional<double> v = weekValue(project, schedule, moment.dayType, moment.time);
  if (!v || !std::isfinite(*v)) {
    log.error(concat({std::string(where), ": its schedule has no value for day type ",
                      std::to_string(moment.dayType)}));
    return std::nullopt;
  }
  return factor ? std::max(0.0, *v) : *v;
}

bool balanceAirHandlers(EngineLog& log, Network& net) {
  bool ok = true;
  for (const Network::AirHandler& handler : net.airHandlers) {
    double supply = 0.0, ret = 0.0;
    auto sum = [&](const std::vector<int>& points, double& total) {
      for (int k : points) {
        const Link& link = net.links[std::size_t(k)];
        if (!std::isfinite(link.prescribed) || link.prescribed < 0.0) {
          log.error(concat({"path ", std::to_string(link.path), ": the air handling system flow ",
                            formatG(link.prescribed), " kg/s is not a flow"}));
          ok = false;
          continue;
        }
        total += link.prescribed;
      }
    };
    sum(handler.supply, supply);
    sum(handler.returns, ret);
    auto linkAt = [&](int k) { return k >= 0 ? &net.links[std::size_t(k)] : nullptr; };
    Link* recirculation = linkAt(handler.recirculation);
    // The least outdoor air is the recirculation link's base times its s, never below 0, and 0
    // without that link.
    const double minimum =
        recirculation ? std::max(0.0, recirculation->base * recirculation->s) : 0.0;
    // The mass balance of the two system zones: outdoor air at least its minimum, never more
    // than the supply; the rest of the supply recirculates and the rest of the return leaves.
    const double outdoor = std::min(supply, std::max(minimum, supply - ret));
    // With supply 2, return 1.5 and minimum 0.8, supply minus return is 0.5, so outdoor is 0.8,
    // recirculated 1.2 and exhaust 0.3. Since outdoor is at least supply minus return, the exhaust
    // is never negative.
    const double recirculated = supply - outdoor;
    const double exhaust = ret - recirculated;
    // A negative index means the system has no such link, and no flow is set for it.
    if (recirculation) recirculation->prescribed = recirculated;
    if (Link* l = linkAt(handler.outdoor)) l->prescribed = outdoor;
    if (Link* l = linkAt(handler.exhaust)) l->prescribed = exhaust;
  }
  return ok;
}

}  // namespace mz
