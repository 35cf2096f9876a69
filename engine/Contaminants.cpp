#include "engine/Contaminants.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>

#include "engine/ContaminantFilters.h"
#include "engine/ContaminantSources.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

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

namespace {

using SparseMatrix = Eigen::SparseMatrix<double>;

// A term of a node's balance: row gains c times the concentration of `col` (an unknown) or, for
// col < 0, the known concentration `known`.
struct Term {
  int row = 0, col = -1;
  double c = 0.0, known = 0.0;
  friend bool operator==(const Term&, const Term&) = default;
};

}  // namespace

struct ContaminantBalance::Impl {
  const Project& project;
  TransportNumerics numerics;
  int ns = 0;
  std::vector<int> var;        // per network node: its index among the variable nodes, or -1
  std::vector<int> nodeOfVar;  // per variable node
  std::vector<double> C;       // per network node, per species
  std::vector<double> ambientC;
  // Per link and species, the outdoor concentration at the link's opening (NaN: the ambient's);
  // empty when no opening has its own.
  std::vector<double> openingC;
  std::vector<double> decay;  // 1/s per species
  // Per variable node, the pairs (product, reactant, rate) of its reaction set.
  struct Pair {
    int product = 0, reactant = 0;
    double rate = 0.0;
  };
  std::vector<std::vector<Pair>> reactions;
  PlacedSources sources;
  LinkFilters filters;
  std::vector<SpeciesLedger> ledger;
  std::vector<double> lastMass;  // per variable node, the air mass of the last step
  bool massChange = false;
  bool subStepsNoted = false, negativeNoted = false, iterativeNoted = false;

  // The factorisation kept while the matrix stays the same.
  Eigen::SparseLU<SparseMatrix> lu;
  SparseMatrix factored;
  bool haveFactor = false;

  Impl(const Project& p, const TransportNumerics& n, PlacedSources s, LinkFilters f)
      : project(p), numerics(n), sources(std::move(s)), filters(std::move(f)) {}

  int unknowns() const { return int(nodeOfVar.size()) * ns; }
  double mass(const Network& net, int v) const {
    const Node& node = net.nodes[std::size_t(nodeOfVar[std::size_t(v)])];
    return node.kind == NodeKind::Zone ? std::max(0.0, node.rho * node.volume) : 0.0;
  }
  void setKnown(const Network& net) {
    for (int a = 0; a < ns; ++a) C[std::size_t(net.ambient * ns + a)] = ambientC[std::size_t(a)];
  }
  // The concentration that air from the known node `up` carries into link k.
  double knownAt(const Network& net, std::size_t k, int up, int a) const {
    const std::size_t at = k * std::size_t(ns) + std::size_t(a);
    if (up == net.ambient && at < openingC.size() && !std::isnan(openingC[at])) return openingC[at];
    return C[std::size_t(up * ns + a)];
  }

  // Every term of the balances at the links' flows and the sources' terms: the operator L with
  // d(m C)/dt = L C + s. `s` gets the generation per unknown.
  void collect(const Network& net, std::span<const PathFlow> links, double dt,
               std::vector<Term>& terms, std::vector<double>& s) const {
    terms.clear();
    s.assign(std::size_t(unknowns()), 0.0);
    auto unknown = [&](int node, int a) {
      const int v = var[std::size_t(node)];
      return v < 0 ? -1 : v * ns + a;
    };
    for (std::size_t k = 0; k < net.links.size() && k < links.size(); ++k) {
      const Link& link = net.links[k];
      if (link.kind == LinkKind::NoFlow) continue;
      for (const double part : {links[k].flow0, links[k].flow1}) {
        if (!(part != 0.0) || !std::isfinite(part)) continue;
        const int up = part > 0.0 ? link.from : link.to;
        const int down = part > 0.0 ? link.to : link.from;
        const double F = std::fabs(part);
        for (int a = 0; a < ns; ++a) {
          const int u = unknown(up, a), d = unknown(down, a);
          if (u >= 0) terms.push_back({u, u, -F, 0.0});
          if (d < 0) continue;
          const double pass = (1.0 - filters.efficiency(int(k), a)) * F;
          terms.push_back({d, u, pass, u < 0 ? knownAt(net, k, up, a) : 0.0});
        }
      }
    }
    for (std::size_t v = 0; v < nodeOfVar.size(); ++v) {
      const double m = mass(net, int(v));
      for (int a = 0; a < ns; ++a) {
        const int row = int(v) * ns + a;
        if (decay[std::size_t(a)] != 0.0) terms.push_back({row, row, -decay[std::size_t(a)] * m});
        if (massChange && dt > 0.0) terms.push_back({row, row, -(m - lastMass[v]) / dt});
      }
      for (const Pair& p : reactions[v])
        terms.push_back({int(v) * ns + p.product, int(v) * ns + p.reactant, p.rate * m});
    }
    for (const PlacedSources::Active& src : sources.active()) {
      const int row = unknown(src.node, src.species);
      if (row < 0) continue;
      s[std::size_t(row)] += src.terms.S;
      if (src.terms.R != 0.0) terms.push_back({row, row, -src.terms.R});
    }
  }

  bool solveSystem(EngineLog& log, const SparseMatrix& A, const Eigen::VectorXd& b,
                   Eigen::VectorXd& x) {
    // Without a node whose contaminants vary there is nothing to solve (and the sparse LU
    // would divide by its empty size).
    if (A.rows() == 0) return true;
    if (numerics.iterative) {
      Eigen::BiCGSTAB<SparseMatrix, Eigen::IncompleteLUT<double>> solver;
      solver.setMaxIterations(numerics.maxi);
      solver.setTolerance(numerics.relcnvg);
      solver.compute(A);
      if (solver.info() == Eigen::Success) {
        x = solver.solveWithGuess(b, x);
        if (solver.info() == Eigen::Success) return true;
      }
      if (!iterativeNoted) {
        iterativeNoted = true;
        log.note(concat({"the iterative contaminant solver did not reach ",
                         formatG(numerics.relcnvg), " in ", std::to_string(numerics.maxi),
                         " iterations; the direct solver takes over where it does not"}));
      }
    }
    const bool samePattern =
        haveFactor && factored.nonZeros() == A.nonZeros() && factored.rows() == A.rows() &&
        std::equal(A.outerIndexPtr(), A.outerIndexPtr() + A.outerSize() + 1,
                   factored.outerIndexPtr()) &&
        std::equal(A.innerIndexPtr(), A.innerIndexPtr() + A.nonZeros(), factored.innerIndexPtr());
    const bool sameValues =
        samePattern && std::equal(A.valuePtr(), A.valuePtr() + A.nonZeros(), factored.valuePtr());
    if (!sameValues) {
      if (!samePattern) lu.analyzePattern(A);
      lu.factorize(A);
      haveFactor = lu.info() == Eigen::Success;
      if (!haveFactor) {
        log.error("the contaminant balance has no unique solution (its matrix is singular)");
        return false;
      }
      factored = A;
    }
    x = lu.solve(b);
    return lu.info() == Eigen::Success;
  }

  std::string speciesName(int a) const {
    const Species* s = project.species.find(project.contaminants[std::size_t(a)]);
    return s ? s->name : std::to_string(a + 1);
  }

  // Each unknown's weight of its new value in the step's mean: theta where the node holds air,
  // 1 where it is algebraic (and in a steady balance).
  double weightOf(const std::vector<double>& m, bool steady, int col) const {
    return steady || m[std::size_t(col / ns)] <= 0.0 ? 1.0 : numerics.theta;
  }

  // The step's system: the matrix, the part of the right side that holds through the sub-steps,
  // and the rows closed because nothing reaches or leaves them.
  struct Assembled {
    bool valid = false, steady = false;
    double h = 0.0;
    std::vector<Term> terms;
    std::vector<double> s, m;
    SparseMatrix A;
    Eigen::VectorXd fixed;
    std::vector<char> closed;
  };
  Assembled assembled;

  bool assemble(EngineLog& log, const Network& net, const std::vector<Term>& terms,
                const std::vector<double>& s, const std::vector<double>& m, double h, bool steady,
                Assembled& out) const {
    const int n = unknowns();
    auto weight = [&](int col) { return weightOf(m, steady, col); };
    // The diagonal of each row and whether anything feeds it. A row with nothing on its
    // diagonal (no air mass in the step, no air leaving, no sink) keeps its concentration when
    // nothing feeds it; fed, it has no bounded solution.
    std::vector<double> diagonal(std::size_t(n), 0.0);
    std::vector<char> fed(std::size_t(n), 0);
    Eigen::VectorXd fixed = Eigen::VectorXd::Zero(n);
    for (int row = 0; row < n; ++row) {
      fixed(row) = s[std::size_t(row)];
      if (!steady) diagonal[std::size_t(row)] = m[std::size_t(row / ns)] / std::max(h, 1e-300);
    }
    for (const Term& t : terms) {
      if (t.col < 0) {
        fixed(t.row) += t.c * t.known;
        if (t.c * t.known > 0.0) fed[std::size_t(t.row)] = 1;
      } else if (t.col == t.row) {
        diagonal[std::size_t(t.row)] -= t.c * weight(t.col);
      } else if (t.c != 0.0) {
        fed[std::size_t(t.row)] = 1;
      }
    }
    std::vector<char> closed(std::size_t(n), 0);
    for (int row = 0; row < n; ++row) {
      if (diagonal[std::size_t(row)] > 0.0) continue;
      const int node = nodeOfVar[std::size_t(row / ns)];
      if (fed[std::size_t(row)] || fixed(row) > 0.0) {
        log.error(concat({net.nodeLabel(node), ": species ", speciesName(row % ns),
                          " enters it, but no air leaves it, nothing removes it and it holds "
                          "no air: its concentration has no bound"}));
        return false;
      }
      closed[std::size_t(row)] = 1;
      fixed(row) = C[std::size_t(node * ns + row % ns)];
    }
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(terms.size() + std::size_t(n));
    for (int row = 0; row < n; ++row) {
      if (closed[std::size_t(row)])
        triplets.emplace_back(row, row, 1.0);
      else if (!steady && m[std::size_t(row / ns)] > 0.0)
        triplets.emplace_back(row, row, m[std::size_t(row / ns)] / h);
    }
    for (const Term& t : terms)
      if (t.col >= 0 && !closed[std::size_t(t.row)])
        triplets.emplace_back(t.row, t.col, -t.c * weight(t.col));
    out.A.resize(n, n);
    out.A.setFromTriplets(triplets.begin(), triplets.end());
    out.A.makeCompressed();
    out.fixed = std::move(fixed);
    out.closed = std::move(closed);
    out.terms = terms;
    out.s = s;
    out.m = m;
    out.h = h;
    out.steady = steady;
    out.valid = true;
    return true;
  }

  // One solve: steady (dt 0) or a theta step of dt. `X` gets the step's integral of the
  // concentrations (node-major), from which the ledger, the filters and the sources settle.
  bool solveOnce(EngineLog& log, const Network& net, const std::vector<Term>& terms,
                 const std::vector<double>& s, double dt, std::vector<double>& Cout,
                 std::vector<double>& X) {
    const int n = unknowns();
    const bool steady = dt <= 0.0;
    std::vector<double> m(nodeOfVar.size());
    for (std::size_t v = 0; v < m.size(); ++v) m[v] = mass(net, int(v));
    auto weight = [&](int col) { return weightOf(m, steady, col); };
    // Sub-steps keep the explicit part of every node's loss within its mass.
    int substeps = 1;
    if (!steady && numerics.theta < 1.0) {
      std::vector<double> loss(std::size_t(n), 0.0);
      for (const Term& t : terms)
        if (t.col == t.row) loss[std::size_t(t.row)] -= t.c;
      double worst = 0.0;
      for (int row = 0; row < n; ++row)
        if (const double mi = m[std::size_t(row / ns)]; mi > 0.0)
          worst = std::max(worst, (1.0 - numerics.theta) * dt * loss[std::size_t(row)] / mi);
      if (worst > 1.0) {
        substeps = int(std::min(1e6, std::ceil(worst)));
        if (!subStepsNoted) {
          subStepsNoted = true;
          log.note(concat({"a contaminant step is integrated in ", std::to_string(substeps),
                           " sub-steps so that no zone loses more than its mass in the explicit "
                           "part (the first such step; later ones are not reported)"}));
        }
      }
    }
    const double h = steady ? 0.0 : dt / substeps;
    // A step like the last one (a steady airflow, sources that hold) reuses its system.
    Assembled& sys = assembled;
    if (!(sys.valid && sys.h == h && sys.steady == steady && sys.m == m && sys.s == s &&
          sys.terms == terms)) {
      sys.valid = false;
      if (!assemble(log, net, terms, s, m, h, steady, sys)) return false;
    }
    const SparseMatrix& A = sys.A;
    const Eigen::VectorXd& fixed = sys.fixed;
    const std::vector<char>& closed = sys.closed;
    Eigen::VectorXd c0(n), c1(n);
    for (int row = 0; row < n; ++row)
      c0(row) = C[std::size_t(nodeOfVar[std::size_t(row / ns)] * ns + row % ns)];
    X.assign(C.size(), 0.0);
    Cout = C;
    for (int step = 0; step < substeps; ++step) {
      Eigen::VectorXd b = fixed;
      if (!steady) {
        for (int row = 0; row < n; ++row) {
          if (closed[std::size_t(row)]) continue;
          b(row) += m[std::size_t(row / ns)] / h * c0(row);
        }
        if (numerics.theta < 1.0)
          for (const Term& t : terms)
            if (t.col >= 0 && !closed[std::size_t(t.row)])
              b(t.row) += t.c * (1.0 - weight(t.col)) * c0(t.col);
      }
      c1 = c0;
      if (!solveSystem(log, A, b, c1)) return false;
      for (int row = 0; row < n; ++row) {
        const std::size_t at = std::size_t(nodeOfVar[std::size_t(row / ns)] * ns + row % ns);
        if (!std::isfinite(c1(row))) {
          log.error(concat({net.nodeLabel(nodeOfVar[std::size_t(row / ns)]),
                            ": the concentration of species ", speciesName(row % ns),
                            " is not a number"}));
          return false;
        }
        if (c1(row) < 0.0) {
          if (c1(row) < -1e-9 * std::max(1e-30, c0.cwiseAbs().maxCoeff()) && !negativeNoted) {
            negativeNoted = true;
            log.warning(concat({net.nodeLabel(nodeOfVar[std::size_t(row / ns)]),
                                ": the concentration of species ", speciesName(row % ns),
                                " fell below 0 (a reaction with a negative rate between two "
                                "species) and is held at 0"}));
          }
          c1(row) = 0.0;
        }
        const double w = weight(row);
        X[at] += (steady ? 1.0 : h) * (w * c1(row) + (1.0 - w) * c0(row));
        Cout[at] = c1(row);
      }
      c0 = c1;
    }
    // Known nodes hold their values through the step.
    for (std::size_t i = 0; i < var.size(); ++i)
      if (var[i] < 0)
        for (int a = 0; a < ns; ++a)
          X[i * std::size_t(ns) + std::size_t(a)] =
              (steady ? 1.0 : dt) * C[i * std::size_t(ns) + std::size_t(a)];
    return true;
  }

  // Books a step of dt with the integrals X into the ledger, and loads the filters.
  void account(const Network& net, std::span<const PathFlow> links, double dt,
               const std::vector<double>& X, const std::vector<double>& Cnew) {
    for (std::size_t k = 0; k < net.links.size() && k < links.size(); ++k) {
      const Link& link = net.links[k];
      if (link.kind == LinkKind::NoFlow) continue;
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
          l.captured += eta * met;
          if (upKnown) l.from += met;
          if (downKnown) l.to += (1.0 - eta) * met;
          filters.load(int(k), a, met);
        }
      }
    }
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
        ledger[std::size_t(p.product)].reacted +=
            p.rate * m * X[std::size_t(node * ns + p.reactant)];
    }
    for (const PlacedSources::Active& src : sources.active()) {
      if (var[std::size_t(src.node)] < 0) continue;
      SpeciesLedger& l = ledger[std::size_t(src.species)];
      l.generated += src.terms.S * dt;
      l.removed += src.terms.R * X[std::size_t(src.node * ns + src.species)];
    }
  }

  bool advance(EngineLog& log, const Network& net, std::span<const PathFlow> links,
               const Moment& moment, double dt, double te) {
    const bool steady = dt <= 0.0;
    setKnown(net);
    filters.refresh();
    std::vector<Term> terms;
    std::vector<double> s, Cnew, X;
    // A cut-off source takes the branch of the concentration the step starts from; when the new
    // concentration crosses its cut-off, the step is solved again on the other branch (a steady
    // balance searches a little longer).
    const int tries = steady ? 10 : 2;
    std::vector<double> branch = C;
    for (int attempt = 0; attempt < tries; ++attempt) {
      if (!sources.evaluate(log, project, net, moment, te, dt, steady, branch)) return false;
      collect(net, links, dt, terms, s);
      if (!solveOnce(log, net, terms, s, dt, Cnew, X)) return false;
      if (!sources.cutoffChanged(Cnew)) break;
      branch = Cnew;
    }
    if (!steady) {
      account(net, links, dt, X, Cnew);
      sources.settle(dt, X);
    }
    C = std::move(Cnew);
    if (massChange) {
      lastMass.resize(nodeOfVar.size());
      for (std::size_t v = 0; v < nodeOfVar.size(); ++v) lastMass[v] = mass(net, int(v));
    }
    return true;
  }
};

std::optional<ContaminantBalance> ContaminantBalance::prepare(EngineLog& log,
                                                              const Project& project,
                                                              const Network& network,
                                                              const TransportNumerics& numerics) {
  std::optional<PlacedSources> sources = PlacedSources::prepare(log, project, network);
  std::optional<LinkFilters> filters = LinkFilters::prepare(log, project, network);
  if (!sources || !filters) return std::nullopt;
  auto impl = std::make_unique<Impl>(project, numerics, std::move(*sources), std::move(*filters));
  Impl& b = *impl;
  const int ns = project.nctm();
  b.ns = ns;
  b.massChange = project.settings.runControl.outputFlags[kMassChangeFlag] != 0;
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
    b.decay.push_back(s && std::isfinite(s->decay) ? double(s->decay) : 0.0);
  }
  b.var.assign(network.nodes.size(), -1);
  b.C.assign(network.nodes.size() * std::size_t(ns), 0.0);
  std::vector<RecordId> reactionNoted;
  bool ok = true;
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const Node& node = network.nodes[i];
    const std::vector<float>* initial = nullptr;
    Ref<KineticReaction> reaction;
    bool variable = false;
    if (node.kind == NodeKind::Zone) {
      const Zone* zone = project.zones.at(node.number);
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
        if (r < 0 || p < 0) {
          log.error(concat({network.nodeLabel(int(i)), ": kinetic reaction \"", set->name,
                            "\" names a species that is not simulated"}));
          ok = false;
          continue;
        }
        if (std::isfinite(pair.rate) && pair.rate != 0.0f) pairs.push_back({p, r, pair.rate});
      }
      // A reactant that makes a product without being consumed itself creates mass: the set's
      // own pairs must say how it is consumed.
      if (std::find(reactionNoted.begin(), reactionNoted.end(), set->id) == reactionNoted.end()) {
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
    b.reactions.push_back(std::move(pairs));
  }
  if (!ok) return std::nullopt;
  b.setKnown(network);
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
}

int ContaminantBalance::species() const {
  return impl_->ns;
}

double ContaminantBalance::concentration(int node, int a) const {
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
  if (b.openingC.size() < at + ns) b.openingC.resize(at + ns, std::nan(""));
  for (std::size_t a = 0; a < ns; ++a)
    b.openingC[at + a] = a < values.size() ? values[a] : std::nan("");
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
  if (!(dt > 0.0)) return true;
  return impl_->advance(log, network, links, moment, dt, te);
}

}  // namespace mz
