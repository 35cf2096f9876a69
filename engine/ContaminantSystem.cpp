// The linear systems of the species balance. Species that do not react with each other are
// solved apart, each group of reacting species as one system over the variable nodes. Every
// group's pattern (the links between variable nodes, the diagonal, the reaction pairs) is laid
// once per run and each step writes its values in place, so a step allocates nothing and the
// sparse LU's analysis of the pattern is done once. Groups of one species whose matrices agree
// (no filter, sink or decay that tells them apart) share one factorisation, and a matrix that
// has not changed since the last step keeps its factorisation.

#include <Eigen/IterativeLinearSolvers>
#include <algorithm>
#include <cmath>

#include "engine/ContaminantBalanceImpl.h"
#include "engine/DisjointSets.h"
#include "foundation/Formats.h"

namespace mz {

namespace {

// The place of entry (row, col) in a compressed column-major pattern that holds it.
int placeOf(const Eigen::SparseMatrix<double>& M, int row, int col) {
  // Column col's row indices lie between outerIndexPtr()[col] and outerIndexPtr()[col + 1], sorted
  // once makeCompressed has run, so a binary search finds row; the offset from the start of the
  // inner index array is also the entry's offset in the value array. The caller must pass an entry
  // the pattern holds, as every caller here does with entries it laid itself.
  const int* begin = M.innerIndexPtr() + M.outerIndexPtr()[col];
  const int* end = M.innerIndexPtr() + M.outerIndexPtr()[col + 1];
  return int(std::lower_bound(begin, end, row) - M.innerIndexPtr());
}

}  // namespace

// Species joined by a reaction pair on any node fall into one group, so a chain such as 1 made
// from 0 and 2 made from 1 puts 0, 1 and 2 together while a species in no pair stays alone.
void ContaminantBalance::Impl::buildGroups(const Network& net) {
  DisjointSets joined(static_cast<std::size_t>(ns));
  for (const std::vector<Pair>& pairs : reactions)
    for (const Pair& p : pairs) joined.join(p.product, p.reactant);
  // Groups are numbered in the order of their lowest species, and localOf is a species' rank
  // within its group. With ns 4 and only 0 and 2 joined: species 0 is group 0 local 0, 1 is group
  // 1, 2 is group 0 local 1, and 3 is group 2.
  groupOf.assign(std::size_t(ns), -1);
  localOf.assign(std::size_t(ns), 0);
  groups.clear();
  std::vector<int> groupOfRoot(std::size_t(ns), -1);
  for (int a = 0; a < ns; ++a) {
    int& g = groupOfRoot[std::size_t(joined.find(a))];
    if (g < 0) {
      g = int(groups.size());
      groups.emplace_back();
    }
    groupOf[std::size_t(a)] = g;
    localOf[std::size_t(a)] = int(groups[std::size_t(g)].species.size());
    groups[std::size_t(g)].species.push_back(a);
  }
  boundaryLinks.clear();
  bookedLinks.clear();
  // A node with var < 0 has a known concentration. Links with exactly one known end feed
  // fillFixed; bookedLinks adds the filtered links between two variable nodes, and account books
  // only these.
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const Link& link = net.links[k];
    if (link.kind == LinkKind::NoFlow) continue;
    const bool fromKnown = var[std::size_t(link.from)] < 0, toKnown = var[std::size_t(link.to)] < 0;
    if (fromKnown != toKnown) boundaryLinks.push_back(int(k));
    if ((fromKnown != toKnown) || (!fromKnown && filters.holds(int(k))))
      bookedLinks.push_back(int(k));
  }
  const int nv = int(nodeOfVar.size());
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    TransportGroup& g = groups[gi];
    const int gs = int(g.species.size());
    // Unknowns are node-major within a group, u = v * gs + l: with gs 2, local species 1 of
    // variable node 1 is unknown 3.
    const int n = nv * gs;
    std::vector<Eigen::Triplet<double>> entries;
    // Every diagonal is laid explicitly, with value 0, so its place exists even for a node that no
    // flow reaches.
    for (int u = 0; u < n; ++u) entries.emplace_back(u, u, 0.0);
    // Both directions are laid because a link's flow may run either way in a step; setFromTriplets
    // sums duplicates, so parallel links share one entry.
    for (const Link& link : net.links) {
      const int vf = var[std::size_t(link.from)], vt = var[std::size_t(link.to)];
      if (link.kind == LinkKind::NoFlow || vf < 0 || vt < 0) continue;
      for (int l = 0; l < gs; ++l) {
        entries.emplace_back(vt * gs + l, vf * gs + l, 0.0);
        entries.emplace_back(vf * gs + l, vt * gs + l, 0.0);
      }
    }
    // A reaction entry sits at (product, reactant) on the same node; it is laid only in the
    // product's group, which buildGroups made the reactant's group as well.
    for (int v = 0; v < nv; ++v)
      for (const Pair& p : reactions[std::size_t(v)])
        if (groupOf[std::size_t(p.product)] == int(gi))
          entries.emplace_back(v * gs + localOf[std::size_t(p.product)],
                               v * gs + localOf[std::size_t(p.reactant)], 0.0);
    g.L.resize(n, n);
    g.L.setFromTriplets(entries.begin(), entries.end());
    g.L.makeCompressed();
    // A takes L's compressed pattern, so entry j of A.valuePtr() matches entry j of L.valuePtr();
    // buildMatrix and the right-side loop in solveStep depend on this.
    g.A = g.L;
    g.diagonal.resize(std::size_t(n));
    for (int u = 0; u < n; ++u) g.diagonal[std::size_t(u)] = placeOf(g.L, u, u);
    // intoTo[k * gs + l] is the place of (to row, from col) used when link k flows forward,
    // intoFrom the reverse; it stays -1 for no-flow links and links with a known end.
    g.intoTo.assign(net.links.size() * std::size_t(gs), -1);
    g.intoFrom.assign(net.links.size() * std::size_t(gs), -1);
    for (std::size_t k = 0; k < net.links.size(); ++k) {
      const Link& link = net.links[k];
      const int vf = var[std::size_t(link.from)], vt = var[std::size_t(link.to)];
      if (link.kind == LinkKind::NoFlow || vf < 0 || vt < 0) continue;
      for (int l = 0; l < gs; ++l) {
        g.intoTo[k * std::size_t(gs) + std::size_t(l)] = placeOf(g.L, vt * gs + l, vf * gs + l);
        g.intoFrom[k * std::size_t(gs) + std::size_t(l)] = placeOf(g.L, vf * gs + l, vt * gs + l);
      }
    }
    // g.reactions[v] runs parallel to reactions[v], pair by pair, so fillOperator can pair each
    // rate with its place.
    g.reactions.assign(std::size_t(nv), {});
    for (int v = 0; v < nv; ++v)
      for (const Pair& p : reactions[std::size_t(v)])
        g.reactions[std::size_t(v)].push_back(
            groupOf[std::size_t(p.product)] == int(gi)
                ? placeOf(g.L, v * gs + localOf[std::size_t(p.product)],
                          v * gs + localOf[std::size_t(p.reactant)])
                : -1);
    // All per-step vectors are sized here once, so steps write into them without allocating.
    g.fixed = Eigen::VectorXd::Zero(n);
    g.c0 = g.c1 = g.b = g.fixed;
    g.closed.assign(std::size_t(n), 0);
    g.closedFed.assign(std::size_t(n), 0);
    g.fed.assign(std::size_t(n), 0);
  }
}

// L is the operator of the balance m dC/dt = L C + fixed: each outflow subtracts its mass flow
// from the upstream diagonal and adds the part the filter lets through to (downstream, upstream).
// A forward 0.2 kg/s between variable nodes 0 and 1 through a filter of efficiency 0.25 gives
// L(0,0) -0.2 and L(1,0) +0.15.
void ContaminantBalance::Impl::fillOperator(const Network& net, std::span<const PathFlow> links,
                                            TransportGroup& g, const std::vector<double>& m,
                                            double dt) {
  const int gs = int(g.species.size());
  double* Lv = g.L.valuePtr();
  std::fill(Lv, Lv + g.L.nonZeros(), 0.0);
  for (std::size_t k = 0; k < net.links.size() && k < links.size(); ++k) {
    const Link& link = net.links[k];
    if (link.kind == LinkKind::NoFlow) continue;
    // The two parts of a link are handled apart, each by its own sign; zero and non-finite parts
    // are skipped.
    for (const double part : {links[k].flow0, links[k].flow1}) {
      if (!(part != 0.0) || !std::isfinite(part)) continue;
      const bool forward = part > 0.0;
      const int vu = var[std::size_t(forward ? link.from : link.to)];
      // A known upstream node contributes through fillFixed instead; a known downstream node only
      // makes the upstream diagonal lose.
      if (vu < 0) continue;
      const int vd = var[std::size_t(forward ? link.to : link.from)];
      const std::vector<int>& into = forward ? g.intoTo : g.intoFrom;
      const double F = std::fabs(part);
      for (int l = 0; l < gs; ++l) {
        Lv[g.diagonal[std::size_t(vu * gs + l)]] -= F;
        if (vd >= 0)
          Lv[into[k * std::size_t(gs) + std::size_t(l)]] +=
              (1.0 - filters.efficiency(int(k), g.species[std::size_t(l)])) * F;
      }
    }
  }
  for (std::size_t v = 0; v < nodeOfVar.size(); ++v) {
    const double mv = m[v];
    for (int l = 0; l < gs; ++l) {
      const int a = g.species[std::size_t(l)];
      double& diagonal = Lv[g.diagonal[v * std::size_t(gs) + std::size_t(l)]];
      // Decay is first order on the node's mass; with mass change on, the growth of the node's air
      // mass over the step, (m - lastMass) / dt, counts as a loss on the diagonal, and a shrinking
      // mass adds to it.
      if (decay[std::size_t(a)] != 0.0) diagonal -= decay[std::size_t(a)] * mv;
      if (massChange && dt > 0.0) diagonal -= (mv - lastMass[v]) / dt;
    }
    const std::vector<Pair>& pairs = reactions[v];
    for (std::size_t pi = 0; pi < pairs.size(); ++pi)
      if (const int at = g.reactions[v][pi]; at >= 0) Lv[at] += pairs[pi].rate * mv;
  }
  // The group's index comes from its address, so g must be an element of groups.
  const int index = int(&g - groups.data());
  for (const PlacedSources::Active& src : sources.active()) {
    const int v = var[std::size_t(src.node)];
    // A source's removal term R goes on its node's diagonal; sources on known nodes and species of
    // other groups are skipped.
    if (groupOf[std::size_t(src.species)] != index || v < 0 || src.terms.R == 0.0) continue;
    Lv[g.diagonal[std::size_t(v * gs + localOf[std::size_t(src.species)])]] -= src.terms.R;
  }
}

// fixed is the right side that does not depend on the unknowns: what known upstream nodes send in
// after filtering, plus each source's generation S. fed marks the rows a positive boundary inflow
// reaches, for closeRows.
void ContaminantBalance::Impl::fillFixed(const Network& net, std::span<const PathFlow> links,
                                         TransportGroup& g) {
  const int gs = int(g.species.size());
  g.fixed.setZero();
  std::fill(g.fed.begin(), g.fed.end(), 0);
  for (const int k : boundaryLinks) {
    if (std::size_t(k) >= links.size()) continue;
    const Link& link = net.links[std::size_t(k)];
    for (const double part : {links[std::size_t(k)].flow0, links[std::size_t(k)].flow1}) {
      if (!(part != 0.0) || !std::isfinite(part)) continue;
      const bool forward = part > 0.0;
      const int up = forward ? link.from : link.to;
      const int vd = var[std::size_t(forward ? link.to : link.from)];
      // Only flow from a known node into a variable one counts here; flow between variable nodes
      // is in L.
      if (var[std::size_t(up)] >= 0 || vd < 0) continue;
      const double F = std::fabs(part);
      for (int l = 0; l < gs; ++l) {
        const int a = g.species[std::size_t(l)];
        // With F 0.1 kg/s, no filter and a known 2e-6 kg/kg, the row gains 2e-7 kg/s.
        const double in =
            (1.0 - filters.efficiency(k, a)) * F * knownAt(net, std::size_t(k), up, a);
        g.fixed(vd * gs + l) += in;
        if (in > 0.0) g.fed[std::size_t(vd * gs + l)] = 1;
      }
    }
  }
  const int index = int(&g - groups.data());
  for (const PlacedSources::Active& src : sources.active()) {
    const int v = var[std::size_t(src.node)];
    if (groupOf[std::size_t(src.species)] != index || v < 0) continue;
    g.fixed(v * gs + localOf[std::size_t(src.species)]) += src.terms.S;
  }
}

// Builds A = storage - w L, with w the weight of the column's node and storage m/h on the
// diagonal; storage is 0 for a steady balance or a node without positive mass.
void ContaminantBalance::Impl::buildMatrix(TransportGroup& g, const std::vector<double>& m,
                                           double h, bool steady) {
  const int gs = int(g.species.size());
  const int n = g.unknowns();
  const double* Lv = g.L.valuePtr();
  const int* outer = g.L.outerIndexPtr();
  const int* inner = g.L.innerIndexPtr();
  auto weight = [&](int col) { return weightOf(m, steady, col / gs); };
  auto storage = [&](int row) {
    const double mv = m[std::size_t(row / gs)];
    return steady || !(mv > 0.0) ? 0.0 : mv / h;
  };
  // A row with nothing on its diagonal (no air mass in the step, no air leaving, no sink) is
  // closed: it keeps its concentration when nothing feeds it.
  std::fill(g.closed.begin(), g.closed.end(), 0);
  std::fill(g.closedFed.begin(), g.closedFed.end(), 0);
  bool anyClosed = false;
  // Each row's diagonal is checked before A is written; a zero or negative one marks the row
  // closed.
  for (int row = 0; row < n; ++row) {
    const double diagonal = storage(row) - Lv[g.diagonal[std::size_t(row)]] * weight(row);
    if (diagonal > 0.0) continue;
    g.closed[std::size_t(row)] = 1;
    anyClosed = true;
  }
  // closedFed marks rows that another unknown feeds through a nonzero off-diagonal entry of L,
  // scanned only when some row is closed.
  if (anyClosed)
    for (int col = 0; col < n; ++col)
      for (int j = outer[col]; j < outer[col + 1]; ++j)
        if (inner[j] != col && Lv[j] != 0.0) g.closedFed[std::size_t(inner[j])] = 1;
  double* Av = g.A.valuePtr();
  for (int col = 0; col < n; ++col) {
    const double w = weight(col);
    for (int j = outer[col]; j < outer[col + 1]; ++j) {
      const int row = inner[j];
      // A closed row becomes an identity row, so its solution equals the right side closeRows puts
      // there.
      Av[j] = g.closed[std::size_t(row)] ? (row == col ? 1.0 : 0.0) : -Lv[j] * w;
    }
  }
  // Storage goes on open rows after the operator part, as every diagonal place is written in the
  // loop above first.
  for (int row = 0; row < n; ++row)
    if (!g.closed[std::size_t(row)]) Av[g.diagonal[std::size_t(row)]] += storage(row);
}

// Runs after fillFixed and buildMatrix for the step; for a closed row it either fails or replaces
// fixed(row) with the concentration the step starts from, which the identity row then holds. In a
// step that keeps its matrix, the closed flags are those of the last build.
bool ContaminantBalance::Impl::closeRows(EngineLog& log, const Network& net, TransportGroup& g) {
  const int gs = int(g.species.size());
  for (int row = 0; row < g.unknowns(); ++row) {
    if (!g.closed[std::size_t(row)]) continue;
    const int node = nodeOfVar[std::size_t(row / gs)];
    const int a = g.species[std::size_t(row % gs)];
    // Fed, a row that nothing leaves has no bounded solution.
    if (g.fed[std::size_t(row)] || g.closedFed[std::size_t(row)] || g.fixed(row) > 0.0) {
      log.error(concat({net.nodeLabel(node), ": species ", speciesName(a),
                        " enters it, but no air leaves it, nothing removes it and it holds "
                        "no air: its concentration has no bound"}));
      return false;
    }
    g.fixed(row) = C[std::size_t(node * ns + a)];
  }
  return true;
}

// A one-species group may reuse an earlier one-species group's factorisation when A's values
// equal, bit for bit, those that group factored; it only shares with a group that owns its
// factorisation, so sharing is one level deep. Otherwise the group's own factorisation stays while
// its values are unchanged.
bool ContaminantBalance::Impl::factorGroup(EngineLog& log, std::size_t index) {
  TransportGroup& g = groups[index];
  const std::size_t nnz = std::size_t(g.A.nonZeros());
  const double* Av = g.A.valuePtr();
  auto same = [&](const std::vector<double>& values) {
    return values.size() == nnz && std::equal(Av, Av + nnz, values.begin());
  };
  g.sharedWith = -1;
  if (g.species.size() == 1)
    for (std::size_t e = 0; e < index; ++e) {
      const TransportGroup& earlier = groups[e];
      if (earlier.species.size() == 1 && earlier.sharedWith < 0 && earlier.haveFactor &&
          same(earlier.factored)) {
        g.sharedWith = int(e);
        return true;
      }
    }
  if (g.haveFactor && same(g.factored)) return true;
  if (!g.lu) {
    g.lu = std::make_unique<TransportGroup::Factor>();
    // The pattern never changes after buildGroups, so its analysis runs once, on the first
    // factorisation.
    g.lu->analyzePattern(g.A);
  }
  g.lu->factorize(g.A);
  g.haveFactor = g.lu->info() == Eigen::Success;
  if (!g.haveFactor) {
    // Clearing factored makes the next call factor again instead of taking the failed values as
    // current.
    g.factored.clear();
    log.error("the contaminant balance has no unique solution (its matrix is singular)");
    return false;
  }
  g.factored.assign(Av, Av + nnz);
  return true;
}

// In iterative mode each group is solved by BiCGSTAB with an incomplete LU preconditioner,
// starting from c1, and falls back to the direct factorisation for a group where it does not
// converge, noting this once per run. In direct mode the loop stops at once and the groups are
// solved below.
bool ContaminantBalance::Impl::solveGroups(EngineLog& log) {
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    TransportGroup& g = groups[gi];
    // The mode is the same for every group, so this stops only on the first pass.
    if (!numerics.iterative) break;
    Eigen::BiCGSTAB<TransportGroup::SparseMatrix, Eigen::IncompleteLUT<double>> solver;
    solver.setMaxIterations(numerics.maxi);
    solver.setTolerance(numerics.relcnvg);
    solver.compute(g.A);
    if (solver.info() == Eigen::Success) {
      Eigen::VectorXd x = solver.solveWithGuess(g.b, g.c1);
      if (solver.info() == Eigen::Success) {
        g.c1 = std::move(x);
        continue;
      }
    }
    if (!iterativeNoted) {
      iterativeNoted = true;
      log.note(concat({"the iterative contaminant solver did not reach ", formatG(numerics.relcnvg),
                       " in ", std::to_string(numerics.maxi),
                       " iterations; the direct solver takes over where it does not"}));
    }
    if (!factorGroup(log, gi)) return false;
    const TransportGroup& owner = g.sharedWith < 0 ? g : groups[std::size_t(g.sharedWith)];
    g.c1 = owner.lu->solve(g.b);
    if (owner.lu->info() != Eigen::Success) return false;
  }
  if (numerics.iterative) return true;
  // The right sides of the groups that share a factorisation are solved together.
  for (std::size_t o = 0; o < groups.size(); ++o) {
    TransportGroup& owner = groups[o];
    if (owner.sharedWith >= 0 || owner.unknowns() == 0) continue;
    std::vector<std::size_t>& members = shareScratch;
    members.assign(1, o);
    for (std::size_t gi = o + 1; gi < groups.size(); ++gi)
      if (groups[gi].sharedWith == int(o)) members.push_back(gi);
    if (members.size() == 1) {
      owner.c1 = owner.lu->solve(owner.b);
    } else {
      Eigen::MatrixXd& B = sideScratch;
      B.resize(owner.unknowns(), Eigen::Index(members.size()));
      for (std::size_t j = 0; j < members.size(); ++j)
        B.col(Eigen::Index(j)) = groups[members[j]].b;
      // eval makes the solve write into a temporary before B is replaced, as B is also its input.
      B = owner.lu->solve(B).eval();
      for (std::size_t j = 0; j < members.size(); ++j)
        groups[members[j]].c1 = B.col(Eigen::Index(j));
    }
    if (owner.lu->info() != Eigen::Success) return false;
  }
  return true;
}

// Takes one step of dt, or solves a steady balance when dt is not positive, from C; Cout gets the
// new concentrations and X, per node and species, the concentration integrated over the step (the
// concentration itself when steady).
bool ContaminantBalance::Impl::solveStep(EngineLog& log, const Network& net,
                                         std::span<const PathFlow> links, double dt,
                                         std::vector<double>& Cout, std::vector<double>& X) {
  const bool steady = dt <= 0.0;
  std::vector<double>& m = masses;
  m.resize(nodeOfVar.size());
  for (std::size_t v = 0; v < m.size(); ++v) m[v] = mass(net, int(v));
  // A step whose flows, masses, filters and sinks are those of the last keeps its operator,
  // its matrix and its factorisation (a steady airflow).
  removals.clear();
  // The removal terms are compared with the last step's so that a changed sink forces a new
  // operator.
  for (const PlacedSources::Active& src : sources.active())
    if (src.terms.R != 0.0) removals.push_back({src.node, src.species, src.terms.R});
  const bool same = operatorValid && !massChange && steady == lastSteady && dt == lastDt &&
                    m == lastMasses && removals == lastRemovals &&
                    std::equal(links.begin(), links.end(), lastFlows.begin(), lastFlows.end(),
                               [](const PathFlow& x, const PathFlow& y) {
                                 return x.flow0 == y.flow0 && x.flow1 == y.flow1;
                               });
  // fixed is rebuilt every step, because known concentrations and source generation change even
  // when flows do not.
  for (TransportGroup& g : groups) {
    if (!same) fillOperator(net, links, g, m, dt);
    fillFixed(net, links, g);
  }
  // Sub-steps keep the explicit part of every node's loss within its mass.
  int substeps = same ? lastSubsteps : 1;
  // With theta below 1 the step is split so that (1 - theta) h times each row's loss stays within
  // its mass. Theta 0.5, dt 600 s, loss 0.5 kg/s and 100 kg give 1.5, so 2 sub-steps of 300 s; the
  // count is capped at 1e6.
  if (!same && !steady && numerics.theta < 1.0) {
    double worst = 0.0;
    for (const TransportGroup& g : groups) {
      const int gs = int(g.species.size());
      for (int row = 0; row < g.unknowns(); ++row)
        if (const double mi = m[std::size_t(row / gs)]; mi > 0.0) {
          const double loss = -g.L.valuePtr()[g.diagonal[std::size_t(row)]];
          worst = std::max(worst, (1.0 - numerics.theta) * dt * loss / mi);
        }
    }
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
  if (!same) {
    operatorValid = true;
    lastSteady = steady;
    lastDt = dt;
    lastMasses = m;
    lastSubsteps = substeps;
    // The swap keeps removals' storage as scratch for the next step.
    std::swap(lastRemovals, removals);
    lastFlows.assign(links.begin(), links.end());
  }
  X.assign(C.size(), 0.0);
  Cout = C;
  // Without variable nodes the step returns with C unchanged and X all zero.
  if (nodeOfVar.empty()) return true;
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    TransportGroup& g = groups[gi];
    if (!same) buildMatrix(g, m, h, steady);
    if (!closeRows(log, net, g)) return false;
    // An unchanged matrix keeps its factorisation, or the group it shares one with.
    if (!numerics.iterative && !(same && (g.haveFactor || g.sharedWith >= 0)) &&
        !factorGroup(log, gi))
      return false;
    const int gs = int(g.species.size());
    for (int row = 0; row < g.unknowns(); ++row)
      g.c0(row) =
          C[std::size_t(nodeOfVar[std::size_t(row / gs)] * ns + g.species[std::size_t(row % gs)])];
  }
  for (int step = 0; step < substeps; ++step) {
    for (TransportGroup& g : groups) {
      const int gs = int(g.species.size());
      const int n = g.unknowns();
      const double* Lv = g.L.valuePtr();
      const int* outer = g.L.outerIndexPtr();
      const int* inner = g.L.innerIndexPtr();
      // The right side of the theta method: fixed, plus m/h c0 and the explicit part (1 - w) L c0
      // on open rows, so that (m/h - w L) c1 equals it.
      g.b = g.fixed;
      if (!steady) {
        for (int row = 0; row < n; ++row)
          if (!g.closed[std::size_t(row)]) g.b(row) += m[std::size_t(row / gs)] / h * g.c0(row);
        if (numerics.theta < 1.0)
          for (int col = 0; col < n; ++col) {
            const double part = (1.0 - weightOf(m, steady, col / gs)) * g.c0(col);
            if (part == 0.0) continue;
            for (int j = outer[col]; j < outer[col + 1]; ++j)
              if (!g.closed[std::size_t(inner[j])]) g.b(inner[j]) += Lv[j] * part;
          }
      }
      // c0 is the iterative solver's starting guess.
      g.c1 = g.c0;
    }
    if (!solveGroups(log)) return false;
    for (TransportGroup& g : groups) {
      const int gs = int(g.species.size());
      // The tolerance for a reportable negative is relative to the group's largest start
      // concentration, floored at 1e-30.
      const double scale = std::max(1e-30, g.c0.cwiseAbs().maxCoeff());
      for (int row = 0; row < g.unknowns(); ++row) {
        const int node = nodeOfVar[std::size_t(row / gs)];
        const int a = g.species[std::size_t(row % gs)];
        const std::size_t at = std::size_t(node * ns + a);
        double& c1 = g.c1(row);
        if (!std::isfinite(c1)) {
          log.error(concat({net.nodeLabel(node), ": the concentration of species ", speciesName(a),
                            " is not a number"}));
          return false;
        }
        if (c1 < 0.0) {
          if (c1 < -1e-9 * scale && !negativeNoted) {
            negativeNoted = true;
            log.warning(
                concat({net.nodeLabel(node), ": the concentration of species ", speciesName(a),
                        " fell below 0 (a reaction with a negative rate between two "
                        "species) and is held at 0"}));
          }
          c1 = 0.0;
        }
        const double w = weightOf(m, steady, row / gs);
        // Each sub-step adds h times the weighted mean of start and end, the same weighting as the
        // balance; a steady step adds the solution itself.
        X[at] += (steady ? 1.0 : h) * (w * c1 + (1.0 - w) * g.c0(row));
        Cout[at] = c1;
      }
      // The end of this sub-step is the start of the next.
      std::swap(g.c0, g.c1);
    }
  }
  // Known nodes hold their values through the step.
  for (std::size_t i = 0; i < var.size(); ++i)
    if (var[i] < 0)
      for (int a = 0; a < ns; ++a)
        X[i * std::size_t(ns) + std::size_t(a)] =
            (steady ? 1.0 : dt) * C[i * std::size_t(ns) + std::size_t(a)];
  return true;
}

}  // namespace mz
