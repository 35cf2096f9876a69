/*
 * Turns a project at one moment, with its weather and schedule values, into the airflow network.
 * There is a node per zone and junction plus the ambient node, and a link per path, duct segment,
 * terminal and segment-end junction leak, each with a record of its kind and number. Builder runs
 * its steps in a fixed order: weather, zones, junctions, ambient and constant-pressure zones,
 * paths, air handlers, then ducts. Afterwards it checks that every unknown pressure reaches a
 * known one. Steps log errors and carry on, so one build reports many problems; the build yields
 * nothing when the log holds any error.
 */
#include "engine/Network.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/DisjointSets.h"
#include "engine/Hydrostatics.h"
#include "engine/NetworkDucts.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "timeinputs/Schedules.h"

namespace mz {

// Curves are cached by profile name with a linear search, so links that use the same profile share
// one fit. A profile that fails to fit returns -1 and is not cached, so each later request tries
// the fit again.
int Network::windCurveOf(const WindProfile& profile) {
  for (std::size_t i = 0; i < windCurves.size(); ++i)
    if (windCurves[i].name() == profile.name) return int(i);
  std::optional<WindCurve> curve = WindCurve::fit(profile);
  if (!curve) return -1;
  windCurves.push_back(std::move(*curve));
  return int(windCurves.size()) - 1;
}

// For example, zone 2 named Office gives "zone 2 (Office)". A junction is labelled the same way,
// and the name part is left out when the name is empty.
std::string Network::nodeLabel(int node) const {
  const Node& n = nodes[std::size_t(node)];
  if (n.kind == NodeKind::Ambient) return "ambient";
  std::string label = n.kind == NodeKind::Zone ? "zone " : "junction ";
  label += std::to_string(n.number);
  if (!n.name.empty()) {
    label += " (";
    label += n.name;
    label += ')';
  }
  return label;
}

// Records store kind 0 for a path, 1 for a duct, 2 for a terminal and 3 for a junction leak, as
// the builder pushes them. A link evaluated for a super element's parent says so.
std::string Network::linkLabel(int link) const {
  const Link& l = links[std::size_t(link)];
  static constexpr const char* kWords[] = {"path ", "duct ", "terminal ", "leak of junction "};
  const Record& r = records[std::size_t(l.record)];
  std::string label = kWords[r.kind >= 0 && r.kind < 4 ? r.kind : 0];
  label += std::to_string(r.number);
  if (l.resultOf >= 0) label += " (a sub-element)";
  return label;
}

namespace {

// NaN and infinity fail as well as zero and negatives.
bool finitePositive(double v) {
  return std::isfinite(v) && v > 0.0;
}

std::string inQuotes(std::string_view name) {
  std::string s = "\"";
  s += name;
  s += '"';
  return s;
}

class Builder {
 public:
  Builder(EngineLog& log, ErrorReporter& reporter, const Project& project, const Moment& moment)
      : log_(log), reporter_(reporter), project_(project), moment_(moment) {}

  std::optional<Network> build() {
    if (!ambient()) return std::nullopt;
    // A node per zone and junction, a link per path, segment and terminal, reserved at once: a
    // link is large, and a growing vector copied them all several times over.
    const std::size_t zoneCount = std::size_t(project_.zones.count());
    const std::size_t junctionCount = std::size_t(project_.junctions.count());
    const std::size_t linkCount =
        std::size_t(project_.paths.count()) + std::size_t(project_.ducts.count()) + junctionCount;
    net_.nodes.reserve(zoneCount + junctionCount + 2);
    net_.links.reserve(linkCount);
    net_.records.reserve(linkCount);
    zones();
    junctions();
    outdoors();
    paths();
    airHandlers();
    ductNetwork();
    // Any error so far stops the build before offsets and connectivity run on a partial network.
    if (log_.errorCount() > 0) return std::nullopt;
    updateOffsets(net_);
    connectivity();
    if (log_.errorCount() > 0) return std::nullopt;
    return std::move(net_);
  }

 private:
  // Copies the moment's weather and the run control's options into the network. It logs each bad
  // weather value separately, so one call can report all three.
  bool ambient() {
    const RunControl& rc = project_.settings.runControl;
    net_.ambientT = moment_.Ta;
    net_.Pb = moment_.Pb;
    net_.windSpeed = moment_.Ws;
    net_.windDirection = moment_.Wd;
    // rvals[1] sets gravity only when it is present, finite and positive; otherwise 9.8055 is
    // used. For example, {x, 9.81} gives 9.81, and {x, 0} gives 9.8055.
    net_.g = rc.rvals.size() > 1 && finitePositive(rc.rvals[1]) ? rc.rvals[1] : 9.8055;
    net_.pressureDensity = rc.outputFlags[kPressureDensityFlag] != 0;
    net_.isothermal = rc.outputFlags[kIsothermalFlag] != 0;
    bool ok = true;
    if (!finitePositive(net_.ambientT)) {
      log_.error(
          concat({"the ambient temperature of the steady weather is ", formatG(net_.ambientT),
                  " K; a simulation needs a positive absolute temperature"}));
      ok = false;
    }
    if (!finitePositive(net_.Pb)) {
      log_.error(concat({"the barometric pressure of the steady weather is ", formatG(net_.Pb),
                         " Pa; a simulation needs a positive pressure"}));
      ok = false;
    }
    if (!std::isfinite(net_.windSpeed) || net_.windSpeed < 0.0) {
      log_.error(
          concat({"the wind speed of the steady weather is ", formatG(net_.windSpeed), " m/s"}));
      ok = false;
    }
    // The ambient density stays 0 when the weather is bad, but build returns before any step could
    // use it.
    rhoAmbient_ = ok ? airDensity(net_.Pb, net_.ambientT) : 0.0;
    return ok;
  }

  double levelHeight(Ref<Level> ref) const {
    const Level* level = project_.levels.find(ref);
    return level ? level->refHt : 0.0;
  }

  // zoneNode_ is indexed by zone number and holds -1 for a missing zone or one rejected for its
  // temperature.
  void zones() {
    const int count = project_.zones.count();
    zoneNode_.assign(std::size_t(count) + 1, -1);
    for (int n = 1; n <= count; ++n) {
      const Zone* zone = project_.zones.at(n);
      if (!zone) continue;
      Node node;
      node.kind = NodeKind::Zone;
      node.number = n;
      node.name = zone->name;
      // The height is the level's reference height plus the zone's relative height; a missing
      // level counts as 0.
      node.z = levelHeight(zone->level) + zone->relHt;
      node.volume = zone->Vol;
      node.T = zone->T0;
      node.schedule = zone->schedule;
      // The scheduled value is read as a plain value, not a factor, so it is not held at 0 or
      // above; the positivity check below catches bad values.
      if (zone->schedule && moment_.scheduled)
        node.T = factorOf(zone->schedule, concat({"zone ", std::to_string(n)}), false);
      if (!finitePositive(node.T)) {
        log_.error(
            concat({"zone ", std::to_string(n), " (", zone->name, ") has the temperature ",
                    formatG(node.T), " K; a simulation needs a positive absolute temperature"}));
        // A rejected zone gets no node, so any path naming it later fails nodeOf and logs its own
        // error.
        continue;
      }
      node.rho = airDensity(net_.Pb, node.T);
      // Only variable-pressure zones take a solver unknown. A constant-pressure zone gets its
      // pressure in outdoors(), once the ambient node exists.
      if (zone->flags & ZoneFlag::VariablePressure) {
        node.unknown = net_.unknownCount++;
      } else {
        // A constant pressure is held against the outdoor air at the zone's height.
        node.P0 = zone->P0;
        constantZones_.push_back(int(net_.nodes.size()));
      }
      zoneNode_[std::size_t(n)] = int(net_.nodes.size());
      net_.nodes.push_back(node);
    }
  }

  // Every accepted junction is an unknown. junctionNode_ maps a junction number to its node, with
  // -1 for a missing or rejected junction.
  void junctions() {
    const int count = project_.junctions.count();
    junctionNode_.assign(std::size_t(count) + 1, -1);
    for (int n = 1; n <= count; ++n) {
      const Junction* j = project_.junctions.at(n);
      if (!j) continue;
      Node node;
      node.kind = NodeKind::Junction;
      node.terminal = j->isTerminal();
      node.number = n;
      node.z = levelHeight(j->level) + j->relHt;
      node.T = j->T0;
      node.schedule = j->schedule;
      if (j->schedule && moment_.scheduled)
        node.T = factorOf(j->schedule, concat({"junction ", std::to_string(n)}), false);
      if (!finitePositive(node.T)) {
        log_.error(concat({"junction ", std::to_string(n), " has the temperature ", formatG(node.T),
                           " K; a simulation needs a positive absolute temperature"}));
        continue;
      }
      node.rho = airDensity(net_.Pb, node.T);
      node.unknown = net_.unknownCount++;
      junctionNode_[std::size_t(n)] = int(net_.nodes.size());
      net_.nodes.push_back(node);
    }
  }

  // The ambient node is appended after all zones and junctions, so its index equals the number of
  // their nodes.
  void outdoors() {
    Node outdoor;
    outdoor.kind = NodeKind::Ambient;
    outdoor.T = net_.ambientT;
    outdoor.rho = rhoAmbient_;
    net_.ambient = int(net_.nodes.size());
    net_.nodes.push_back(outdoor);
    for (int i : constantZones_) {
      Node& node = net_.nodes[std::size_t(i)];
      // The pressure is the outdoor pressure at the zone's height plus its set offset, and the
      // density is then recomputed from that pressure.
      node.P = net_.ambientPressureAt(node.z) + node.P0;
      node.rho = net_.densityOf(node);
    }
  }

  // Returns -1 for a zone with no node: one that is unnumbered, out of range, missing or rejected.
  int nodeOf(Ref<Zone> ref) const {
    if (ref.isAmbient()) return net_.ambient;
    const int number = project_.zones.numberOf(ref);
    if (number <= 0 || std::size_t(number) >= zoneNode_.size()) return -1;
    return zoneNode_[std::size_t(number)];
  }

  // The element's flow model on `link`: false, after an error, when it gives none.
  bool setElement(Link& link, const AirflowElement& element, int pathNumber) {
    const std::string where =
        concat({"path ", std::to_string(pathNumber), ": element ", inQuotes(element.name)});
    // For a door without its own coefficient, C = Cd * sqrt(2) * A. For example, h 2 and w 1 give
    // A = 2, and with Cd 0.6, C is about 1.70. The laminar coefficient uses 2A / (w + h) = 4/3 m
    // as the length.
    if (const auto* d = std::get_if<DoorData>(&element.typeData)) {
      const double A = double(d->h) * d->w;
      DoorOpening door;
      door.n = d->n;
      door.h = d->h;
      door.dTmin = d->dTmin;
      door.C = finitePositive(d->C) ? double(d->C) : d->Cd * std::sqrt(2.0) * A;
      door.laminar = finitePositive(d->laminar)
                         ? double(d->laminar)
                         : laminarCoefficient(door.C, door.n, A, 2.0 * A / (d->w + d->h), 30.0,
                                              FlowForm::DensityRoot);
      if (!finitePositive(door.C) || !finitePositive(door.n) || !finitePositive(door.h) ||
          !finitePositive(door.laminar)) {
        log_.error(concat({where, " has no positive opening size or flow coefficient"}));
        return false;
      }
      link.kind = LinkKind::Door;
      link.door = door;
      return true;
    }
    if (const auto* d = std::get_if<TwoOpeningData>(&element.typeData)) {
      // Each half of a two-way opening gets half the area. The default distance dh is 2h/9, so h =
      // 2.25 gives dh = 0.5.
      const double A = 0.5 * d->h * d->w;
      TwoOpenings two;
      two.h = d->h;
      two.dh = finitePositive(d->dh) ? double(d->dh) : 2.0 * d->h / 9.0;
      two.half.n = d->n;
      two.half.form = FlowForm::DensityRoot;
      two.half.C = finitePositive(d->C) ? double(d->C) : d->Cd * std::sqrt(2.0) * A;
      two.half.laminar =
          finitePositive(d->laminar)
              ? double(d->laminar)
              : laminarCoefficient(two.half.C, two.half.n, A, 2.0 * A / (d->w + d->h), 30.0,
                                   FlowForm::DensityRoot);
      if (!finitePositive(two.half.C) || !finitePositive(two.half.n) ||
          !finitePositive(two.half.laminar) || !finitePositive(two.h)) {
        log_.error(concat({where, " has no positive opening size or flow coefficient"}));
        return false;
      }
      link.kind = LinkKind::TwoOpening;
      link.twoOpenings = two;
      return true;
    }
    // Any other type goes through ElementFlow::prepare. The constant flag marks a fixed-flow
    // model, which connectivity keeps out of the pressure groups.
    std::optional<ElementFlow> flow = ElementFlow::prepare(reporter_, element);
    if (!flow) {
      log_.error(concat({where,
                         " gives no usable flow (a coefficient that is not positive, a fan curve "
                         "that does not fall, or points that do not rise)"}));
      return false;
    }
    link.kind = LinkKind::OneWay;
    link.constant = std::holds_alternative<ConstantFlowRate>(flow->model());
    link.element = std::move(flow);
    return true;
  }

  // Wind acts only on a link with exactly one end outdoors. The sign is positive when the flow
  // runs from ambient into the zone and negative the other way.
  void windOn(Link& link, const AirflowPath& path) {
    if (!(path.flags & PathFlag::WindPressure)) return;
    const bool fromAmbient = link.from == net_.ambient, toAmbient = link.to == net_.ambient;
    if (fromAmbient == toAmbient) return;
    // Without a profile found, the path's set pressure wPset is used as it stands. With one, the
    // computed pressure replaces it.
    double Pw = path.wPset;
    if (const WindProfile* profile = project_.windProfiles.find(path.windProfile)) {
      link.windProfile = net_.windCurveOf(*profile);
      link.windModifier = path.wPmod;
      link.windAzimuth = path.wazm;
      if (link.windProfile < 0) {
        log_.error(concat({"path ", std::to_string(path.number), ": wind pressure profile ",
                           inQuotes(profile->name), " gives no pressure coefficient"}));
        return;
      }
      Pw = windPressure(net_.windCurves[std::size_t(link.windProfile)], path.wPmod, path.wazm,
                        rhoAmbient_, net_.windSpeed, net_.windDirection);
    }
    link.wind = fromAmbient ? Pw : -Pw;
  }

  // Each path n gets link n-1 and record n-1, even when it is missing or wrong. Sub-element links
  // are kept back until after all paths, so the first pathCount links stay indexed by path number.
  // linkOf and superParents rely on this order.
  void paths() {
    const int count = project_.paths.count();
    for (int n = 1; n <= count; ++n) {
      Link link;
      link.path = n;
      link.record = n - 1;
      net_.records.push_back({0, n});
      link.from = link.to = net_.ambient;
      const AirflowPath* path = project_.paths.at(n);
      if (!path) {
        link.kind = LinkKind::NoFlow;
        net_.links.push_back(link);
        continue;
      }
      link.from = nodeOf(path->from);
      link.to = nodeOf(path->to);
      const std::string where = concat({"path ", std::to_string(n)});
      // A bad path is left as a link from ambient to itself, so the numbering holds while the
      // error stops the build.
      if (link.from < 0 || link.to < 0 || link.from == link.to) {
        log_.error(concat({where, " does not join two different zones or a zone and ambient"}));
        link.from = link.to = net_.ambient;
        net_.links.push_back(link);
        continue;
      }
      link.z = levelHeight(path->level) + path->relHt;
      link.mult = path->mult;
      link.s = factorOf(path->schedule, where);
      link.schedule = path->schedule;
      // Air handler paths carry a given flow rather than a pressure-driven one. Only supply and
      // return points get it here, as the design flow times the schedule.
      if (path->flags & PathFlag::AhsAny) {
        link.kind = LinkKind::Prescribed;
        link.constant = true;
        // A point's design flow, or the recirculation path's minimum outdoor air.
        link.base = path->Fahs;
        if (path->flags & PathFlag::AhsPoint) link.prescribed = link.base * link.s;
        net_.links.push_back(link);
        continue;
      }
      // A negative or non-finite multiplier is logged as an error, but the link is still built. A
      // zero multiplier only warns and makes the link carry nothing.
      if (!std::isfinite(link.mult) || link.mult < 0.0) {
        log_.error(concat({where, " has the multiplier ", formatG(link.mult)}));
      } else if (link.mult == 0.0) {
        log_.warning(concat({where, " has the multiplier 0 and carries no flow"}));
        link.kind = LinkKind::NoFlow;
        net_.links.push_back(link);
        continue;
      }
      const AirflowElement* element = project_.airflowElements.find(path->element);
      // Without an element, the link keeps its default kind, and the logged error ends the build.
      if (!element) {
        log_.error(concat({where, " has no airflow element"}));
        net_.links.push_back(link);
        continue;
      }
      windOn(link, *path);
      if (element->type == kSuperAirflowType) {
        superElement(link, *path, *element);
        continue;
      }
      setElement(link, *element, n);
      net_.links.push_back(link);
    }
    // This counts path links only; the deferred sub-element links are added after it is set.
    net_.pathCount = int(net_.links.size());
  }

  // A super element's parent path carries no flow of its own: its implicit paths do. A path
  // read without them has its sub-elements evaluated on it, at their own elevations.
  void superElement(Link parent, const AirflowPath& path, const AirflowElement& element) {
    parent.kind = LinkKind::NoFlow;
    const int parentIndex = int(net_.links.size());
    net_.links.push_back(parent);
    const SuperAirflowData* data = element.superData();
    if (!data) return;
    if (!path.implicitPaths.empty()) {
      const int first = project_.paths.numberOf(path.implicitPaths.front()) - 1;
      net_.superParents.push_back({parentIndex, first, int(path.implicitPaths.size())});
      return;
    }
    log_.note(
        concat({"path ", std::to_string(path.number), ": super element ", inQuotes(element.name),
                " has no implicit paths; its sub-elements are evaluated on the path itself"}));
    for (const SuperSubElement& sub : data->subElements) {
      const AirflowElement* part = project_.airflowElements.find(sub.element);
      Link link = parent;
      // Each sub-element sits at the path's height plus its own relative height.
      link.z = parent.z + sub.relHt;
      if (!sub.schedulable) {  // the path's schedule acts on one sub-element only
        link.s = 1.0;
        link.schedule = {};
      }
      link.resultOf = parentIndex;
      if (!part || part->type == kSuperAirflowType) {
        log_.error(concat({"path ", std::to_string(path.number), ": super element ",
                           inQuotes(element.name),
                           " has a sub-element that is missing or itself a super "
                           "element"}));
        continue;
      }
      // A sub-element that gives no flow model has already logged its error in setElement, so it
      // is just dropped.
      if (setElement(link, *part, path.number)) deferred_.push_back(link);
    }
  }

  // Deferred sub-element links are appended first, after pathCount is fixed. For each air handler,
  // its point paths are sorted into supply (those leaving the supply zone) and return (all
  // others). linkOf gives -1 for a reference that is not one of the path links.
  void airHandlers() {
    for (Link& link : deferred_) net_.links.push_back(link);
    deferred_.clear();
    auto linkOf = [&](Ref<AirflowPath> ref) {
      const int number = project_.paths.numberOf(ref);
      return number > 0 && number <= net_.pathCount ? number - 1 : -1;
    };
    for (const SimpleAhs& ahs : project_.ahs.all()) {
      Network::AirHandler handler;
      // Only path links count here; deferred sub-element links and those past pathCount are
      // skipped.
      for (std::size_t k = 0; k < net_.links.size(); ++k) {
        const Link& link = net_.links[k];
        const AirflowPath* path = project_.paths.at(link.path);
        if (link.resultOf >= 0 || int(k) >= net_.pathCount || !path ||
            !(path->flags & PathFlag::AhsPoint) || path->ahs.id != ahs.id)
          continue;
        (path->from == ahs.supplyZone ? handler.supply : handler.returns).push_back(int(k));
      }
      handler.recirculation = linkOf(ahs.recirculationPath);
      handler.outdoor = linkOf(ahs.outdoorAirPath);
      handler.exhaust = linkOf(ahs.exhaustPath);
      net_.airHandlers.push_back(std::move(handler));
    }
    // This runs before the duct network is added, so only path and sub-element links exist at this
    // point.
    balanceAirHandlers(log_, net_);
  }

  // Every group of unknown nodes must reach a known pressure through links whose flow depends
  // on the pressure; a group held only by constant flows is tied to ground when those balance.
  void connectivity() {
    // Only links whose flow depends on pressure join nodes into groups. A group is grounded when
    // it holds a node whose pressure is known. Constant-flow links are summed per group as inflow
    // minus outflow. For example, 0.10 kg/s in and 0.08 out leave 0.02, which is an error above
    // the tolerance; a sum within the tolerance ties the node to ground instead.
    DisjointSets groups(net_.nodes.size());
    std::vector<int> linkCount(net_.nodes.size(), 0);
    for (const Link& link : net_.links) {
      // Links with no flow neither count toward a node's connections nor join groups.
      if (link.kind == LinkKind::NoFlow) continue;
      ++linkCount[std::size_t(link.from)];
      ++linkCount[std::size_t(link.to)];
      if (link.constant) continue;
      groups.join(link.from, link.to);
    }
    std::vector<bool> grounded(net_.nodes.size(), false);
    for (std::size_t i = 0; i < net_.nodes.size(); ++i)
      if (net_.nodes[i].known()) grounded[std::size_t(groups.find(int(i)))] = true;
    std::vector<double> imbalance(net_.nodes.size(), 0.0);
    for (const Link& link : net_.links) {
      if (!link.constant || link.kind == LinkKind::NoFlow) continue;
      const double F = constantFlowOf(link);
      imbalance[std::size_t(groups.find(link.from))] -= F;
      imbalance[std::size_t(groups.find(link.to))] += F;
    }
    const double tolerance = project_.settings.runControl.afacnvg;
    for (std::size_t i = 0; i < net_.nodes.size(); ++i) {
      const int root = groups.find(int(i));
      // Known nodes and members of grounded groups need nothing more.
      if (net_.nodes[i].known() || grounded[std::size_t(root)]) continue;
      const std::string label = net_.nodeLabel(int(i));
      if (linkCount[i] == 0) {
        log_.error(concat({label, " has no flow path: its pressure is undetermined"}));
      } else if (std::fabs(imbalance[std::size_t(root)]) > std::max(double(tolerance), 0.0)) {
        log_.error(concat(
            {label, " is connected only by constant-flow elements whose flows do not ", "balance (",
             formatG(imbalance[std::size_t(root)]), " kg/s): the airflow has no solution"}));
      } else {
        log_.note(concat({label, " is connected only by constant-flow elements"}));
        net_.tiedNodes.push_back(int(i));
      }
    }
  }

  // A prescribed link returns its set flow as is. A constant-flow element is evaluated at the
  // upstream node's density and scaled by the multiplier and the schedule.
  double constantFlowOf(const Link& link) const {
    if (link.kind == LinkKind::Prescribed) return link.prescribed;
    const auto* rate = std::get_if<ConstantFlowRate>(&link.element->model());
    const double rho = net_.nodes[std::size_t(link.from)].rho;
    return link.mult * link.s * constantFlow(*rate, 0.0, rho).F;
  }

  // A schedule's value at the moment's day type and time: 1 without a schedule; a factor is
  // held at 0 or above.
  double factorOf(Ref<WeekSchedule> schedule, const std::string& where, bool factor = true) {
    if (!moment_.scheduled) return 1.0;
    return scheduleValue(log_, project_, schedule, moment_, where, factor).value_or(1.0);
  }

  // Returns -1 for a junction that is unnumbered, out of range, missing or rejected, just as
  // nodeOf does for zones.
  int junctionNodeOf(Ref<Junction> ref) const {
    const int number = project_.junctions.numberOf(ref);
    if (number <= 0 || std::size_t(number) >= junctionNode_.size()) return -1;
    return junctionNode_[std::size_t(number)];
  }

  // The duct network: segments between junctions, each terminal's path into its zone, and the
  // leak of every junction at a segment's end into the zone around it.
  void ductNetwork() {
    const int count = project_.ducts.count();
    std::vector<double> leakage(junctionNode_.size(), 0.0);  // m3/(s Pa^0.65) per junction
    std::vector<bool> atEnd(junctionNode_.size(), false);
    for (int n = 1; n <= count; ++n) {
      const DuctSegment* seg = project_.ducts.at(n);
      Link link;
      link.path = n;
      link.record = int(net_.records.size());
      net_.records.push_back({1, n});
      const std::string where = concat({"duct ", std::to_string(n)});
      link.from = seg ? junctionNodeOf(seg->from) : -1;
      link.to = seg ? junctionNodeOf(seg->to) : -1;
      // A bad segment is logged and left out, so duct links are not indexed by segment number;
      // their records are still pushed.
      if (link.from < 0 || link.to < 0 || link.from == link.to) {
        log_.error(concat({where, " does not join two different junctions"}));
        continue;
      }
      const Node& a = net_.nodes[std::size_t(link.from)];
      const Node& b = net_.nodes[std::size_t(link.to)];
      // A segment sits at the mean height of its two junctions.
      link.z = 0.5 * (a.z + b.z);
      // Both ends are marked before the element check, so a segment without an element still gives
      // its junctions leak records.
      atEnd[std::size_t(a.number)] = atEnd[std::size_t(b.number)] = true;
      const DuctElement* element = project_.ductElements.find(seg->element);
      if (!element) {
        log_.error(concat({where, " has no duct element"}));
        continue;
      }
      const DuctShape& shape = element->typeData.shape;
      if (shape.leakageRate > 0.0f && shape.leakagePressure > 0.0f) {
        // Leakage per segment, L/s per m2 of duct surface at the rated pressure, split
        // half-and-half to the two ends.
        const double CL = shape.leakageRate * 0.001 * (double(seg->len) * shape.P) /
                          std::pow(double(shape.leakagePressure), 0.65);
        leakage[std::size_t(a.number)] += 0.5 * CL;
        leakage[std::size_t(b.number)] += 0.5 * CL;
      }
      // Segments of kFirstDuctType keep the default schedule factor and no schedule.
      if (element->type != kFirstDuctType) {
        link.s = factorOf(seg->schedule, where);
        link.schedule = seg->schedule;
      }
      if (setDuctModel(log_, reporter_, link, *element, *seg, where)) net_.links.push_back(link);
    }
    // Each accepted terminal junction gets a record and a link toward its zone, and -1 when it
    // names none. setTerminalLink decides whether the link is kept.
    for (std::size_t n = 1; n < junctionNode_.size(); ++n) {
      const Junction* j = project_.junctions.at(int(n));
      if (!j || !j->isTerminal() || junctionNode_[n] < 0) continue;
      Link link;
      link.path = j->number;
      link.record = int(net_.records.size());
      net_.records.push_back({2, j->number});
      link.from = junctionNode_[n];
      link.to = j->zone ? nodeOf(j->zone) : -1;
      link.z = net_.nodes[std::size_t(link.from)].z;
      if (setTerminalLink(log_, project_, net_, *j, link)) net_.links.push_back(link);
    }
    // Each junction at a segment's end gets a leak record. It gets a flowing link only when it
    // names a zone and has leakage.
    for (std::size_t n = 1; n < junctionNode_.size(); ++n) {
      if (!atEnd[n] || junctionNode_[n] < 0) continue;
      Link link;
      link.path = int(n);
      link.record = int(net_.records.size());
      net_.records.push_back({3, int(n)});
      link.from = junctionNode_[n];
      const Junction* j = project_.junctions.at(int(n));
      link.to = j && j->zone ? nodeOf(j->zone) : -1;
      link.z = net_.nodes[std::size_t(link.from)].z;
      // Without a zone or without leakage, the record is kept as a no-flow link to ambient.
      if (link.to < 0 || !(leakage[n] > 0.0)) {
        // A plain junction names no zone around it: its leak stays a record without flow.
        if (link.to < 0 && leakage[n] > 0.0)
          log_.note(concat({"junction ", std::to_string(n),
                            " names no zone around it: its duct leakage carries no flow"}));
        link.kind = LinkKind::NoFlow;
        link.to = net_.ambient;
      } else {
        // Q = CJ |dP|^0.65, straight below 0.01 Pa so the slope stays finite at no flow.
        const double CJ = leakage[n];
        // The laminar coefficient matches the power law's flow at 0.01 Pa divided by 0.01 Pa,
        // scaled by air viscosity, so the two forms meet there.
        const double laminar = kAirViscosity * CJ * std::pow(0.01, 0.65) / 0.01;
        link.kind = LinkKind::OneWay;
        link.element = ElementFlow(PowerLawCoefficients{CJ, 0.65, laminar, FlowForm::Volume});
      }
      net_.links.push_back(link);
    }
  }

  EngineLog& log_;
  ErrorReporter& reporter_;
  const Project& project_;
  // The moment is held by value, so the builder does not depend on the caller's copy staying
  // alive.
  const Moment moment_;
  Network net_;
  double rhoAmbient_ = 0.0;
  std::vector<int> zoneNode_;
  std::vector<int> constantZones_;
  std::vector<int> junctionNode_;
  // Holds sub-element links between paths() and airHandlers().
  std::vector<Link> deferred_;
};

}  // namespace

std::optional<Network> buildNetwork(EngineLog& log, ErrorReporter& reporter, const Project& project,
                                    const Moment& moment) {
  return Builder(log, reporter, project, moment).build();
}

std::optional<Network> buildNetwork(EngineLog& log, ErrorReporter& reporter,
                                    const Project& project) {
  // The steady moment comes from the run control and gives the weather and schedule values for a
  // steady run.
  return buildNetwork(log, reporter, project, Moment::steadyOf(project.settings.runControl));
}

}  // namespace mz
