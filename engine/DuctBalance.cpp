#include "engine/DuctBalance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

#include "engine/DisjointSets.h"
#include "engine/NetworkDucts.h"
#include "engine/RisingRoot.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

constexpr int kSizingSolves = 50;
// Below this the terminal's flow is on its laminar line, where no loss coefficient sets it.
constexpr double kTransitionReynolds = 30.0;
// The density the front end divides a constant volume fan's line by.
constexpr double kFileDensity = 1.2041;
constexpr std::int16_t kDuctFanType = kFirstDuctType + 4;  // "dct_fan"
constexpr std::int16_t kDuctCmfType = kFirstDuctType + 5;  // "dct_cmf"
constexpr std::int16_t kDuctCvfType = kFirstDuctType + 6;  // "dct_cvf"

struct Terminal {
  std::int32_t junction = 0;
  int link = -1, node = -1, zone = -1;
  double Fdes = 0.0, Kt = 0.0, Ad = 0.0, Kbmax = 0.0;
  int sigma = 1;       // +1 supply (junction to zone), -1 return
  bool outlet = true;  // on its fan's outlet side
  double Kb = 0.0;     // the computed balance loss
  int system = -1;
};

struct Fan {
  std::int32_t segment = 0;
  int link = -1;
  std::int16_t type = kDuctCmfType;
  Ref<DuctElement> element;
  int system = -1;
  double flow = 0.0, rise = 0.0;  // of the balanced state
};

struct System {
  std::vector<int> terminals;  // indices into the balancer's terminals
  std::vector<int> fans;
  std::vector<int> nodes;  // its junctions' nodes
  bool undetermined = false;
};

double flowOf(const PathFlow& p) {
  return p.flow0 + p.flow1;
}

class Balancer {
 public:
  Balancer(EngineLog& log, const Project& project, Network& network, AirflowSolver& solver,
           const BalanceSettings& settings, AirflowSolution& solution)
      : log_(log),
        project_(project),
        net_(network),
        solver_(solver),
        settings_(settings),
        solution_(solution) {}

  std::optional<DuctBalance> run() {
    unbalanced_ = solver_.linkFlows();
    collect();
    DuctBalance out;
    if (terminals_.empty()) {
      log_.note("the duct balance found no balance terminal");
      out.status = BalanceStatus::NoBalanceTerminal;
      return out;
    }
    for (System& system : systems_)
      system.undetermined = !system.terminals.empty() && system.fans.size() != 1;
    if (anyUndetermined()) return listUndetermined();
    if (std::optional<DuctBalance> invalid = invalidTerminals()) return invalid;
    for (System& system : systems_) orient(system);

    const Network stored = net_;
    const AirflowSolution storedSolution = solution_;
    auto restore = [&] {
      net_ = stored;
      solution_ = storedSolution;
    };
    for (std::size_t s = 0; s < systems_.size(); ++s) {
      if (systems_[s].terminals.empty()) continue;
      if (!balance(systems_[s])) {
        restore();
        return std::nullopt;
      }
    }
    if (anyUndetermined()) {
      restore();
      return listUndetermined();
    }
    std::vector<int> negative;
    for (std::size_t i = 0; i < terminals_.size(); ++i) {
      Terminal& t = terminals_[i];
      if (t.Kb < -1e-9 * (1.0 + t.Kt))
        negative.push_back(int(i));
      else if (!(t.Kb > 0.0))
        t.Kb = 0.0;  // within rounding of none, and never a negative zero in the file
    }
    if (!negative.empty()) {
      restore();
      out.status = BalanceStatus::FanTooWeak;
      for (int i : negative) {
        const Terminal& t = terminals_[std::size_t(i)];
        out.lines.push_back({true, t.junction, {t.Fdes, t.Kb}});
        log_.warning(concat({"duct balance: terminal ", std::to_string(t.junction),
                             " would need the balance loss coefficient ", formatG(t.Kb),
                             ": its fan cannot deliver the design flows"}));
      }
      return out;
    }
    if (!verify()) {
      restore();
      return std::nullopt;
    }
    out.status = BalanceStatus::Balanced;
    for (const Terminal& t : terminals_) {
      if (t.Kb > t.Kbmax) out.status = BalanceStatus::AboveMaximum;
      out.lines.push_back({true, t.junction, {t.Fdes, t.Kb}});
    }
    fanLines(
        out, [](const Fan&) { return true; }, false);
    sharedElements(out);
    return out;
  }

 private:
  // The balance terminals, the fan segments and the systems they belong to.
  void collect() {
    std::vector<int> terminalLink(std::size_t(project_.junctions.count()) + 1, -1);
    std::map<std::int32_t, int> segmentLink;
    for (std::size_t k = 0; k < net_.links.size(); ++k) {
      const Link& link = net_.links[k];
      if (link.resultOf >= 0 || link.record < 0) continue;
      const Network::Record& r = net_.records[std::size_t(link.record)];
      if (r.kind == 2 && r.number > 0 && std::size_t(r.number) < terminalLink.size())
        terminalLink[std::size_t(r.number)] = int(k);
      else if (r.kind == 1)
        segmentLink[r.number] = int(k);
    }
    DisjointSets groups(net_.nodes.size());
    for (const auto& [segment, k] : segmentLink) {
      const Link& link = net_.links[std::size_t(k)];
      groups.join(link.from, link.to);
    }
    std::vector<int> systemOf(net_.nodes.size(), -1);
    auto systemAt = [&](int node) {
      int& s = systemOf[std::size_t(groups.find(node))];
      if (s < 0) {
        s = int(systems_.size());
        systems_.emplace_back();
      }
      return s;
    };
    for (std::size_t i = 0; i < net_.nodes.size(); ++i)
      if (net_.nodes[i].kind == NodeKind::Junction)
        systems_[std::size_t(systemAt(int(i)))].nodes.push_back(int(i));
    for (const auto& [segment, k] : segmentLink) {
      const DuctSegment* seg = project_.ducts.at(segment);
      const DuctElement* element = seg ? project_.ductElements.find(seg->element) : nullptr;
      if (!element || element->type < kDuctFanType || element->type > kDuctCvfType) continue;
      Fan fan;
      fan.segment = segment;
      fan.link = k;
      fan.type = element->type;
      fan.element = seg->element;
      fan.system = systemAt(net_.links[std::size_t(k)].from);
      systems_[std::size_t(fan.system)].fans.push_back(int(fans_.size()));
      fans_.push_back(fan);
    }
    for (int n = 1; n <= project_.junctions.count(); ++n) {
      const Junction* j = project_.junctions.at(n);
      if (!j || !j->isTerminal() || j->terminal.balance == 0 || terminalLink[std::size_t(n)] < 0)
        continue;
      Terminal t;
      t.junction = n;
      t.link = terminalLink[std::size_t(n)];
      t.node = net_.links[std::size_t(t.link)].from;
      t.zone = net_.links[std::size_t(t.link)].to;
      t.Fdes = j->terminal.designFlow;
      t.Kt = j->terminal.lossCoefficient;
      t.Ad = j->terminal.ductArea;
      t.Kbmax = j->terminal.maxBalanceCoefficient;
      t.system = systemAt(t.node);
      systems_[std::size_t(t.system)].terminals.push_back(int(terminals_.size()));
      terminals_.push_back(t);
    }
  }

  bool anyUndetermined() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const System& s) { return s.undetermined; });
  }

  // Status 5: the terminals and fans of each system that cannot be balanced.
  DuctBalance listUndetermined() {
    DuctBalance out;
    out.status = BalanceStatus::NotBalanceable;
    for (const Terminal& t : terminals_)
      if (systems_[std::size_t(t.system)].undetermined)
        out.lines.push_back({true, t.junction, {t.Fdes, 0.0}});
    for (const System& s : systems_) {
      if (!s.undetermined) continue;
      const Terminal& first = terminals_[std::size_t(s.terminals.front())];
      std::string why = s.fans.empty() ? " has no fan"
                        : s.fans.size() > 1
                            ? " has more than one fan"
                            : " is left without a fixed pressure by its design flows";
      log_.warning(concat({"duct balance: the duct system of terminal ",
                           std::to_string(first.junction), why, ": it cannot be balanced"}));
    }
    fanLines(
        out, [&](const Fan& f) { return systems_[std::size_t(f.system)].undetermined; }, true);
    return out;
  }

  // Status 3: terminals whose law cannot be solved for a loss coefficient.
  std::optional<DuctBalance> invalidTerminals() {
    DuctBalance out;
    out.status = BalanceStatus::InvalidTerminal;
    for (const Terminal& t : terminals_) {
      const bool valid = t.Ad > 0.0 && t.Kt >= 0.0 && std::isfinite(t.Fdes) &&
                         t.Fdes > kTransitionReynolds * kAirViscosity * std::sqrt(t.Ad);
      if (valid) continue;
      out.lines.push_back({true, t.junction, {t.Fdes, flowOf(unbalanced_[std::size_t(t.link)])}});
      log_.warning(concat({"duct balance: terminal ", std::to_string(t.junction),
                           " needs a positive duct area, a terminal loss coefficient of 0 or "
                           "more and a design flow above its laminar flow"}));
    }
    if (out.lines.empty()) return std::nullopt;
    return out;
  }

  // A fan's lines: its flow as the project stores it, its pressure rise and, for a curve fan,
  // its flow over its free delivery. Listed fans carry their flow of the stored network.
  template <typename Which>
  void fanLines(DuctBalance& out, Which which, bool listed) const {
    for (const Fan& f : fans_) {
      if (!which(f) || (!listed && systems_[std::size_t(f.system)].terminals.empty())) continue;
      const double F = listed ? flowOf(unbalanced_[std::size_t(f.link)]) : f.flow;
      const double rise = listed ? 0.0 : f.rise;
      BalanceLine line{false, f.segment, {storedFlow(f, F), rise}};
      if (f.type == kDuctFanType) line.values.push_back(listed ? 0.0 : F / freeDelivery(f));
      out.lines.push_back(line);
    }
  }

  double storedFlow(const Fan& f, double F) const {
    if (f.type != kDuctCvfType) return F;
    const Link& link = net_.links[std::size_t(f.link)];
    return kFileDensity * F / net_.nodes[std::size_t(link.from)].rho;
  }

  double freeDelivery(const Fan& f) const {
    const Link& link = net_.links[std::size_t(f.link)];
    const auto* curve = link.element ? std::get_if<FanCurve>(&link.element->model()) : nullptr;
    return curve ? curve->freeFlow : 0.0;
  }

  // The front end stores a fan's flow in its element: segments that share one element and get
  // different flows leave it the last.
  void sharedElements(const DuctBalance& out) const {
    std::map<RecordId, std::pair<std::int32_t, double>> first;
    for (const BalanceLine& line : out.lines) {
      if (line.terminal) continue;
      const auto f = std::find_if(fans_.begin(), fans_.end(),
                                  [&](const Fan& x) { return x.segment == line.number; });
      if (f == fans_.end() || f->type == kDuctFanType) continue;
      const auto [at, added] = first.try_emplace(f->element.id, line.number, line.values[0]);
      if (added || std::fabs(at->second.second - line.values[0]) <= 1e-7 * line.values[0]) continue;
      const DuctElement* element = project_.ductElements.find(f->element);
      log_.warning(concat({"segments ", std::to_string(at->second.first), " and ",
                           std::to_string(line.number), " share the fan element ",
                           element ? element->name : std::string(),
                           ": the project takes the flow of the last line"}));
    }
  }

  // The sides of the system's fan: a terminal downstream of it supplies, one upstream returns;
  // in a duct loop around the fan each follows its flow in the stored network.
  void orient(System& system) {
    if (system.terminals.empty() || system.fans.size() != 1) return;
    const Link& fan = net_.links[std::size_t(fans_[std::size_t(system.fans.front())].link)];
    const std::vector<char> outlet = reachable(fan.to, system.fans.front());
    const bool loop = outlet[std::size_t(fan.from)] != 0;
    for (int i : system.terminals) {
      Terminal& t = terminals_[std::size_t(i)];
      if (loop) {
        t.outlet = true;
        t.sigma = flowOf(unbalanced_[std::size_t(t.link)]) < 0.0 ? -1 : 1;
      } else {
        t.outlet = outlet[std::size_t(t.node)] != 0;
        t.sigma = t.outlet ? 1 : -1;
      }
    }
  }

  // The junctions reachable from `start` through duct segments other than the fan's.
  std::vector<char> reachable(int start, int fan) const {
    std::vector<std::vector<int>> next(net_.nodes.size());
    const int fanLink = fans_[std::size_t(fan)].link;
    for (std::size_t k = 0; k < net_.links.size(); ++k) {
      const Link& link = net_.links[k];
      if (int(k) == fanLink || link.resultOf >= 0 || link.record < 0 ||
          net_.records[std::size_t(link.record)].kind != 1)
        continue;
      next[std::size_t(link.from)].push_back(link.to);
      next[std::size_t(link.to)].push_back(link.from);
    }
    std::vector<char> seen(net_.nodes.size(), 0);
    std::vector<int> stack{start};
    seen[std::size_t(start)] = 1;
    while (!stack.empty()) {
      const int node = stack.back();
      stack.pop_back();
      for (int n : next[std::size_t(node)])
        if (!seen[std::size_t(n)]) {
          seen[std::size_t(n)] = 1;
          stack.push_back(n);
        }
    }
    return seen;
  }

  // Whether prescribed flows leave a junction of the system without any path whose flow
  // depends on the pressure to a known pressure: its pressure, and so every coefficient, would
  // be arbitrary.
  bool undetermined(const System& system) const {
    DisjointSets groups(net_.nodes.size());
    for (const Link& link : net_.links)
      if (link.kind != LinkKind::NoFlow && !link.constant) groups.join(link.from, link.to);
    std::vector<char> grounded(net_.nodes.size(), 0);
    for (std::size_t i = 0; i < net_.nodes.size(); ++i)
      if (net_.nodes[i].known()) grounded[std::size_t(groups.find(int(i)))] = 1;
    return std::any_of(system.nodes.begin(), system.nodes.end(),
                       [&](int node) { return !grounded[std::size_t(groups.find(node))]; });
  }

  void prescribe(int link, double F) {
    Link& l = net_.links[std::size_t(link)];
    l.kind = LinkKind::Prescribed;
    l.constant = true;
    l.prescribed = F;
  }

  // A terminal on its law with the balance loss Kb.
  void applyLaw(const Terminal& t, double Kb) {
    Link& l = net_.links[std::size_t(t.link)];
    l.kind = LinkKind::OneWay;
    l.constant = false;
    l.element = terminalLaw(std::max(t.Kt + Kb, 1e-3), t.Ad);
  }

  bool solve(bool warm) {
    AirflowSettings s = settings_.airflow;
    if (warm) s.aflinit = false;
    if (!solveWithDensities(log_, solver_, net_, s, settings_.densityIterations,
                            settings_.densityRelax, solution_))
      return false;
    flows_ = solver_.linkFlows();
    return true;
  }

  // Kb of a terminal at the solved state: the loss its pressure difference leaves beyond the
  // terminal's own at the design flow.
  double coefficientOf(const Terminal& t) const {
    const double dP = flows_[std::size_t(t.link)].dP;
    const double rho = net_.nodes[std::size_t(t.sigma > 0 ? t.node : t.zone)].rho;
    return 2.0 * rho * t.Ad * t.Ad * t.sigma * dP / (t.Fdes * t.Fdes) - t.Kt;
  }

  double tolerance(const Terminal& t) const {
    return std::max(double(settings_.airflow.afacnvg), settings_.airflow.afrcnvg * t.Fdes);
  }

  bool balance(System& system) {
    Fan& fan = fans_[std::size_t(system.fans.front())];
    if (fan.type == kDuctFanType) return balanceCurveFan(system, fan);
    return sizeConstantFan(system, fan);
  }

  // Every terminal prescribed: the fan settles where its curve meets their sum.
  bool balanceCurveFan(System& system, Fan& fan) {
    for (int i : system.terminals) {
      const Terminal& t = terminals_[std::size_t(i)];
      prescribe(t.link, t.sigma * t.Fdes);
    }
    if (undetermined(system)) {
      system.undetermined = true;
      return true;
    }
    if (!solve(false)) return false;
    for (int i : system.terminals) {
      Terminal& t = terminals_[std::size_t(i)];
      t.Kb = coefficientOf(t);
    }
    finish(system, fan);
    return true;
  }

  // The index terminal keeps its law without balance loss, the others are prescribed, and the
  // fan's flow is found that gives the index its design flow. An index that another terminal's
  // negative loss shows to be better placed gives way to that one, once each.
  bool sizeConstantFan(System& system, Fan& fan) {
    std::vector<int> candidates;
    for (bool outlet : {true, false}) {
      for (int i : system.terminals)
        if (terminals_[std::size_t(i)].outlet == outlet) candidates.push_back(i);
      if (!candidates.empty()) break;
    }
    int index = candidates.front();
    double worst = 0.0;
    for (int i : candidates) {  // in junction order: ties go to the lower number
      const Terminal& t = terminals_[std::size_t(i)];
      const double ratio = t.sigma * flowOf(unbalanced_[std::size_t(t.link)]) / t.Fdes;
      if (i == candidates.front() || ratio < worst) {
        worst = ratio;
        index = i;
      }
    }
    std::vector<int> tried;
    prescribe(fan.link, 0.0);
    for (;;) {
      tried.push_back(index);
      const Terminal& k = terminals_[std::size_t(index)];
      for (int i : system.terminals) {
        const Terminal& t = terminals_[std::size_t(i)];
        if (i == index)
          applyLaw(t, 0.0);
        else
          prescribe(t.link, t.sigma * t.Fdes);
      }
      if (undetermined(system)) {
        system.undetermined = true;
        return true;
      }
      double start = 0.0;
      for (int i : system.terminals)
        if (terminals_[std::size_t(i)].outlet == k.outlet) start += terminals_[std::size_t(i)].Fdes;
      if (!sizeFan(fan, k, start)) return false;
      for (int i : system.terminals) {
        Terminal& t = terminals_[std::size_t(i)];
        t.Kb = i == index ? 0.0 : coefficientOf(t);
      }
      int next = -1;
      for (int i : candidates) {
        const Terminal& t = terminals_[std::size_t(i)];
        if (t.Kb < -1e-9 * (1.0 + t.Kt) && (next < 0 || t.Kb < terminals_[std::size_t(next)].Kb))
          next = i;
      }
      if (next < 0 || std::find(tried.begin(), tried.end(), next) != tried.end()) break;
      index = next;
    }
    finish(system, fan);
    return true;
  }

  // The fan's flow at which the index carries its design flow; the index's flow rises with it.
  bool sizeFan(const Fan& fan, const Terminal& k, double start) {
    bool warm = false;
    const RootResult root = risingRoot(
        [&](double F) -> std::optional<double> {
          net_.links[std::size_t(fan.link)].prescribed = F;
          if (!solve(warm)) return std::nullopt;
          warm = true;
          return k.sigma * flowOf(flows_[std::size_t(k.link)]) - k.Fdes;
        },
        start, tolerance(k), kSizingSolves);
    if (root.end == RootEnd::NotConverged)
      log_.error(concat({"the duct balance of the system of segment ", std::to_string(fan.segment),
                         " did not converge"}));
    return root.end == RootEnd::Found;
  }

  // The system's terminals on their laws with the new losses and its fan at the state found, so
  // that the systems balanced after it see it balanced.
  void finish(const System& system, Fan& fan) {
    const PathFlow& f = flows_[std::size_t(fan.link)];
    fan.flow = flowOf(f);
    fan.rise = -f.dP;
    for (int i : system.terminals) {
      const Terminal& t = terminals_[std::size_t(i)];
      applyLaw(t, std::max(t.Kb, 0.0));
    }
    Link& link = net_.links[std::size_t(fan.link)];
    if (fan.type == kDuctFanType) return;
    const double scale = link.mult * link.s;
    ConstantFlowRate rate{fan.flow / scale, ConstantFlowKind::Mass};
    if (fan.type == kDuctCvfType) {
      rate.kind = ConstantFlowKind::Volume;
      rate.flow /= net_.nodes[std::size_t(link.from)].rho;
    }
    link.kind = LinkKind::OneWay;
    link.constant = true;
    link.element = ElementFlow(rate);
  }

  // The balanced network solved as a normal run: each terminal should carry its design flow.
  bool verify() {
    if (!solve(true)) return false;
    for (const Terminal& t : terminals_) {
      const double F = t.sigma * flowOf(flows_[std::size_t(t.link)]);
      if (std::fabs(F - t.Fdes) <= 10.0 * tolerance(t)) continue;
      log_.warning(
          concat({"duct balance: terminal ", std::to_string(t.junction), " carries ", formatG(F),
                  " kg/s with its balance loss, not its design flow ", formatG(t.Fdes), " kg/s"}));
    }
    return true;
  }

  EngineLog& log_;
  const Project& project_;
  Network& net_;
  AirflowSolver& solver_;
  const BalanceSettings& settings_;
  AirflowSolution& solution_;
  std::vector<PathFlow> unbalanced_, flows_;
  std::vector<Terminal> terminals_;
  std::vector<Fan> fans_;
  std::vector<System> systems_;
};

}  // namespace

std::optional<DuctBalance> balanceDucts(EngineLog& log, const Project& project, Network& network,
                                        AirflowSolver& solver, const BalanceSettings& settings,
                                        AirflowSolution& solution) {
  return Balancer(log, project, network, solver, settings, solution).run();
}

std::string balanceFileText(const DuctBalance& balance) {
  std::string text = std::to_string(int(balance.status));
  text += '\n';
  for (const BalanceLine& line : balance.lines) {
    text += line.terminal ? "trm " : "dct ";
    text += std::to_string(line.number);
    for (double v : line.values) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, " %.7g", v);
      text += buffer;
    }
    text += '\n';
  }
  text += "end\n";
  return text;
}

}  // namespace mz
