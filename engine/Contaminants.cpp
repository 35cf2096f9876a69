/*
 * Sets up a run's contaminant balance and drives it step by step. prepare turns the project's
 * species, decay, initial concentrations and kinetic reactions into the implementation, makes
 * junctions and zones flagged for variable contaminants the variable nodes, and lays the solver
 * groups once. Each step goes through advance, which evaluates sources, solves the step (again
 * when a cut-off source changes branch), books the ledger and settles sources in that order. mark
 * and restore copy and put back the state a step changes, so a step can be taken again.
 */
#include "engine/Contaminants.h"

#include <algorithm>
#include <cmath>

#include "engine/ContaminantBalanceImpl.h"
#include "engine/ContaminantFilters.h"
#include "engine/ContaminantSources.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

// slae 1 or 2 selects the iterative solver; at least one iteration is allowed, and a tolerance
// that is not positive becomes 1e-12. A non-finite gamma is taken as 1; one outside [0.5, 1] is
// clamped with a note, 0.3 becoming 0.5.
TransportNumerics TransportNumerics::of(EngineLog& log, const SolverSet& set) {
  TransportNumerics n;
  n.iterative = set.slae == 1 || set.slae == 2;
  n.maxi = std::max<int>(1, set.maxi);
  n.relcnvg = set.relcnvg > 0.0f ? double(set.relcnvg) : 1e-12;
  if (set.slae == 2)
    log.note(
        "the contaminant equations are solved by BiCGSTAB in place of successive "
        "over-relaxation; the relaxation coefficient has no effect");
  double gamma = std::isfinite(set.gamma) ? double(set.gamma) : 1.0;
  if (gamma < 0.5 || gamma > 1.0) {
    const double held = std::clamp(gamma, 0.5, 1.0);
    log.note(concat({"the trapezoidal integration factor ", formatG(gamma), " is taken as ",
                     formatG(held),
                     ": below 0.5 the integration is unstable, above 1 it has no "
                     "meaning"}));
    gamma = held;
  }
  n.theta = gamma;
  return n;
}

// Books a step of dt with the integrals X into the ledger, and loads the filters.
void ContaminantBalance::Impl::account(const Network& net, std::span<const PathFlow> links,
                                       double dt, const std::vector<double>& X,
                                       const std::vector<double>& Cnew) {
  // Links between two variable nodes without a filter carry nothing the books count.
  for (const int booked : bookedLinks) {
    // met is the mass of the species reaching the link over the step: F dt times the known
    // concentration upstream, or F times the upstream integral X. With F 0.2 kg/s and X 600 x 1e-6
    // kg s/kg, met is 1.2e-4 kg.
    const std::size_t k = std::size_t(booked);
    if (k >= links.size()) continue;
    const Link& link = net.links[k];
    for (const double part : {links[k].flow0, links[k].flow1}) {
      if (!(part != 0.0) || !std::isfinite(part)) continue;
      const int up = part > 0.0 ? link.from : link.to;
      const int down = part > 0.0 ? link.to : link.from;
      const bool upKnown = var[std::size_t(up)] < 0, downKnown = var[std::size_t(down)] < 0;
      if (upKnown && downKnown) continue;
      const double F = std::fabs(part);
      for (int a = 0; a < ns; ++a) {
        const double met =
            F * (upKnown ? dt * knownAt(net, k, up, a) : X[std::size_t(up * ns + a)]);
        const double eta = filters.efficiency(int(k), a);
        SpeciesLedger& l = ledger[std::size_t(a)];
        // The filter captures eta of met; what comes from a known node counts as entering, what
        // passes the filter into a known node as leaving, and the filter is loaded with met before
        // capture.
        l.captured += eta * met;
        if (upKnown) l.from += met;
        if (downKnown) l.to += (1.0 - eta) * met;
        filters.load(int(k), a, met);
      }
    }
  }
  // held uses the node's current air mass on the change in concentration; decay, mass growth and
  // reactions use the integrals X, matching the terms fillOperator put on the matrix.
  for (std::size_t v = 0; v < nodeOfVar.size(); ++v) {
    const int node = nodeOfVar[v];
    const double m = mass(net, int(v));
    for (int a = 0; a < ns; ++a) {
      const std::size_t at = std::size_t(node * ns + a);
      SpeciesLedger& l = ledger[std::size_t(a)];
      l.held += m * (Cnew[at] - C[at]);
      l.removed += decay[std::size_t(a)] * m * X[at];
      if (massChange && dt > 0.0) l.removed += (m - lastMass[v]) / dt * X[at];
    }
    for (const Pair& p : reactions[v])
      ledger[std::size_t(p.product)].reacted += p.rate * m * X[std::size_t(node * ns + p.reactant)];
  }
  // Sources on known nodes are left out, as they do not enter the solved balance.
  for (const PlacedSources::Active& src : sources.active()) {
    if (var[std::size_t(src.node)] < 0) continue;
    SpeciesLedger& l = ledger[std::size_t(src.species)];
    l.generated += src.terms.S * dt;
    l.removed += src.terms.R * X[std::size_t(src.node * ns + src.species)];
  }
}

// setKnown refreshes the known nodes' concentrations first; a filter refresh that reports a change
// marks the operator stale so solveStep refills it.
bool ContaminantBalance::Impl::advance(EngineLog& log, const Network& net,
                                       std::span<const PathFlow> links, const Moment& moment,
                                       double dt, double te) {
  const bool steady = dt <= 0.0;
  setKnown(net);
  if (filters.refresh()) operatorValid = false;
  std::vector<double> Cnew, X;
  // A cut-off source takes the branch of the concentration the step starts from; when the new
  // concentration crosses its cut-off, the step is solved again on the other branch (a steady
  // balance searches a little longer).
  const int tries = steady ? 10 : 2;
  std::vector<double> branch = C;
  // Each attempt evaluates the sources on the branch concentrations and solves again; after the
  // last attempt its result is kept even if a cut-off would still change branch.
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (!sources.evaluate(log, project, net, moment, te, dt, steady, branch)) return false;
    if (!solveStep(log, net, links, dt, Cnew, X)) return false;
    if (!sources.cutoffChanged(Cnew)) break;
    branch = Cnew;
  }
  // Books and settles only transient steps, after the final attempt, so a repeated attempt adds
  // nothing twice.
  if (!steady) {
    account(net, links, dt, X, Cnew);
    sources.settle(dt, X);
  }
  C = std::move(Cnew);
  // The air masses after this step are the next step's "before" for the mass-change term.
  if (massChange) {
    lastMass.resize(nodeOfVar.size());
    for (std::size_t v = 0; v < nodeOfVar.size(); ++v) lastMass[v] = mass(net, int(v));
  }
  return true;
}

std::optional<ContaminantBalance> ContaminantBalance::prepare(EngineLog& log,
                                                              const Project& project,
                                                              const Network& network,
                                                              const TransportNumerics& numerics) {
  // Both are prepared before the check, so errors from each are logged.
  std::optional<PlacedSources> sources = PlacedSources::prepare(log, project, network);
  std::optional<LinkFilters> filters = LinkFilters::prepare(log, project, network);
  if (!sources || !filters) return std::nullopt;
  auto impl = std::make_unique<Impl>(project, numerics, std::move(*sources), std::move(*filters));
  Impl& b = *impl;
  const int ns = project.nctm();
  b.ns = ns;
  b.massChange = project.settings.runControl.outputFlags[kMassChangeFlag] != 0;
  // Species beyond the project's defaults start with an ambient of 0.
  b.ambientC.assign(project.contaminantDefaults.begin(), project.contaminantDefaults.end());
  b.ambientC.resize(std::size_t(ns), 0.0);
  b.ledger.assign(std::size_t(ns), {});
  auto contaminantOf = [&](Ref<Species> ref) {
    for (int a = 0; a < ns; ++a)
      if (project.contaminants[std::size_t(a)] == ref) return a;
    return -1;
  };
  for (Ref<Species> ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    // decay is 0 for a species not found or with a non-finite rate.
    b.decay.push_back(s && std::isfinite(s->decay) ? double(s->decay) : 0.0);
  }
  b.var.assign(network.nodes.size(), -1);
  b.C.assign(network.nodes.size() * std::size_t(ns), 0.0);
  std::vector<RecordId> reactionNoted;
  bool ok = true;
  // Every node gets an initial concentration, from its own list or the ambient one, held at 0 or
  // above and 0 when not finite; nodes that are neither zone nor junction stay known.
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const Node& node = network.nodes[i];
    const std::vector<float>* initial = nullptr;
    Ref<KineticReaction> reaction;
    bool variable = false;
    if (node.kind == NodeKind::Zone) {
      const Zone* zone = project.zones.at(node.number);
      // A zone or junction not found keeps concentration 0 and stays known.
      if (!zone) continue;
      initial = &zone->CC0;
      reaction = zone->reaction;
      variable = (zone->flags & ZoneFlag::VariableContaminants) != 0;
    } else if (node.kind == NodeKind::Junction) {
      const Junction* j = project.junctions.at(node.number);
      if (!j) continue;
      initial = &j->CC0;
      reaction = j->reaction;
      variable = true;
    }
    for (int a = 0; a < ns; ++a) {
      const double c0 = initial && std::size_t(a) < initial->size()
                            ? double((*initial)[std::size_t(a)])
                            : b.ambientC[std::size_t(a)];
      b.C[i * std::size_t(ns) + std::size_t(a)] = std::isfinite(c0) ? std::max(0.0, c0) : 0.0;
    }
    if (!variable) continue;
    b.var[i] = int(b.nodeOfVar.size());
    b.nodeOfVar.push_back(int(i));
    std::vector<Impl::Pair> pairs;
    if (const KineticReaction* set = project.reactions.find(reaction)) {
      for (const ReactionPair& pair : set->pairs) {
        const int r = contaminantOf(pair.reactant), p = contaminantOf(pair.product);
        // An unsimulated species is an error but the loop goes on so every such reaction is
        // reported; prepare fails after it.
        if (r < 0 || p < 0) {
          log.error(concat({network.nodeLabel(int(i)), ": kinetic reaction \"", set->name,
                            "\" names a species that is not simulated"}));
          ok = false;
          continue;
        }
        // Pairs with a zero or non-finite rate are dropped.
        if (std::isfinite(pair.rate) && pair.rate != 0.0f) pairs.push_back({p, r, pair.rate});
      }
      // A reactant that makes a product without being consumed itself creates mass: the set's
      // own pairs must say how it is consumed.
      if (std::find(reactionNoted.begin(), reactionNoted.end(), set->id) == reactionNoted.end()) {
        // The note is given once per reaction set: a positive pair making another species needs a
        // negative pair of the reactant on itself.
        for (const Impl::Pair& p : pairs) {
          if (p.product == p.reactant || p.rate <= 0.0) continue;
          const bool consumed = std::any_of(pairs.begin(), pairs.end(), [&](const Impl::Pair& q) {
            return q.product == p.reactant && q.reactant == p.reactant && q.rate < 0.0;
          });
          if (!consumed) {
            reactionNoted.push_back(set->id);
            log.note(concat({"kinetic reaction \"", set->name,
                             "\" makes a product from a reactant it does not consume: the set "
                             "creates mass"}));
            break;
          }
        }
      }
    }
    // reactions is pushed only for variable nodes, so it is indexed by variable number, like
    // nodeOfVar.
    b.reactions.push_back(std::move(pairs));
  }
  if (!ok) return std::nullopt;
  b.setKnown(network);
  b.buildGroups(network);
  // The air masses of the start are the first step's "before".
  if (b.massChange)
    for (std::size_t v = 0; v < b.nodeOfVar.size(); ++v)
      b.lastMass.push_back(b.mass(network, int(v)));
  return ContaminantBalance(std::move(impl));
}

ContaminantBalance::ContaminantBalance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ContaminantBalance::ContaminantBalance(ContaminantBalance&&) noexcept = default;
ContaminantBalance& ContaminantBalance::operator=(ContaminantBalance&&) noexcept = default;
ContaminantBalance::~ContaminantBalance() = default;

struct BalanceMark::State {
  std::vector<double> C;
  std::vector<SpeciesLedger> ledger;
  std::vector<double> lastMass;
  PlacedSources sources;
  LinkFilters filters;
};

BalanceMark::BalanceMark() = default;
BalanceMark::BalanceMark(BalanceMark&&) noexcept = default;
BalanceMark& BalanceMark::operator=(BalanceMark&&) noexcept = default;
BalanceMark::~BalanceMark() = default;

// The copy holds everything a step changes outside the operator caches.
BalanceMark ContaminantBalance::mark() const {
  const Impl& b = *impl_;
  BalanceMark m;
  m.state_ = std::make_unique<BalanceMark::State>(
      BalanceMark::State{b.C, b.ledger, b.lastMass, b.sources, b.filters});
  return m;
}

void ContaminantBalance::restore(const BalanceMark& mark) {
  if (!mark.state_) return;
  Impl& b = *impl_;
  const BalanceMark::State& s = *mark.state_;
  b.C = s.C;
  b.ledger = s.ledger;
  b.lastMass = s.lastMass;
  b.sources = s.sources;
  b.filters = s.filters;
  // The restored filters may differ from the current ones, so the next step refills the operator.
  b.operatorValid = false;
}

int ContaminantBalance::species() const {
  return impl_->ns;
}

double ContaminantBalance::concentration(int node, int a) const {
  // Concentrations are node-major: node times the species count plus the species.
  return impl_->C[std::size_t(node * impl_->ns + a)];
}

std::span<const double> ContaminantBalance::ambient() const {
  return impl_->ambientC;
}

void ContaminantBalance::setAmbient(std::span<const double> values) {
  for (std::size_t a = 0; a < impl_->ambientC.size() && a < values.size(); ++a)
    impl_->ambientC[a] = values[a];
}

void ContaminantBalance::setOpeningAmbient(int link, std::span<const double> values) {
  Impl& b = *impl_;
  const std::size_t ns = std::size_t(b.ns);
  const std::size_t at = std::size_t(link) * ns;
  // Each link holds one entry per species, grown on demand; NaN marks a species with no value
  // given.
  if (b.openingC.size() < at + ns) b.openingC.resize(at + ns, std::nan(""));
  for (std::size_t a = 0; a < ns; ++a)
    b.openingC[at + a] = a < values.size() ? values[a] : std::nan("");
}

void ContaminantBalance::setSourceControl(int source, double factor) {
  impl_->sources.setControl(source, factor);
}

const std::vector<SpeciesLedger>& ContaminantBalance::ledger() const {
  return impl_->ledger;
}

bool ContaminantBalance::solveSteady(EngineLog& log, const Network& network,
                                     std::span<const PathFlow> links, const Moment& moment) {
  return impl_->advance(log, network, links, moment, 0.0, 0.0);
}

bool ContaminantBalance::step(EngineLog& log, const Network& network,
                              std::span<const PathFlow> links, const Moment& moment, double dt,
                              double te) {
  // A step that is not positive, or NaN, leaves everything as it was; steady balances go through
  // solveSteady with dt 0.
  if (!(dt > 0.0)) return true;
  return impl_->advance(log, network, links, moment, dt, te);
}

}  // namespace mz
