#include "engine/AirflowSolver.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "model/Settings.h"

namespace mz {

AirflowSettings AirflowSettings::of(const RunControl& rc) {
  AirflowSettings s;
  s.afcalc = rc.afcalc;
  s.afmaxi = rc.afmaxi;
  s.afrcnvg = rc.afrcnvg;
  s.afacnvg = rc.afacnvg;
  s.afrelax = rc.afrelax;
  s.aflinit = rc.aflinit != 0;
  s.slae = rc.slae;
  s.aflmaxi = rc.aflmaxi;
  s.aflcnvg = rc.aflcnvg;
  return s;
}

namespace {

using SparseMatrix = Eigen::SparseMatrix<double>;

constexpr double kSecantSpan = 1.0;  // Pa
// How closely a step found with a kept factorisation solves the current Jacobian's system,
// relative to the residual (an inexact Newton step). The iteration on a network of
// square-root laws converges linearly while paths turn, about halving the residual per step, so
// a step within a fifth of the exact one costs it no more iterations than a fresh
// factorisation's would; near the answer the kept factor is then good enough for most steps.
constexpr double kKeptSolveTolerance = 0.2;
// From the linear start the square-root laws are far from their lines, and Newton's steps swing
// pressures across zero flow and back for many iterations on a large network. Secant steps, with
// each path's conductance its flow over its pressure difference, close in from the start without
// swinging (an orifice network's imbalance halves per step) and hand over to Newton, which then
// needs a step or two, once the imbalance is this small relative to the flows.
constexpr int kSecantSteps = 12;
constexpr double kSecantHandOver = 5e-3;
constexpr double kSecantSmallest = 1e-6;  // Pa: below, the derivative (laminar) serves

// One link's flow at a pressure difference: the net flow, its two parts and the conductance.
struct Evaluated {
  double F = 0.0, flow0 = 0.0, flow1 = 0.0, g = 0.0;
};

Evaluated evaluateOneWay(const Link& link, double dP, double rhoFrom, double rhoTo) {
  const ElementFlow::Model& model = link.element->model();
  if (const auto* rate = std::get_if<ConstantFlowRate>(&model)) {
    // A constant volume flow carries the air it draws: the first node's.
    const double F = link.mult * link.s * constantFlow(*rate, dP, rhoFrom).F;
    return {F, F, 0.0, 0.0};
  }
  if (const auto* fan = std::get_if<FanCurve>(&model)) {
    // The schedule is the fan's speed ratio, and the fan draws from the first node.
    const FlowValue v = fanFlow(*fan, dP, rhoFrom, link.s);
    return {link.mult * v.F, link.mult * v.F, 0.0, link.mult * v.dFdP};
  }
  const FlowValue v = (*link.element)(dP, dP >= 0.0 ? rhoFrom : rhoTo);
  const double k = link.mult * link.s;
  return {k * v.F, k * v.F, 0.0, k * v.dFdP};
}

}  // namespace

struct AirflowSolver::Impl {
  explicit Impl(Network& n) : net(n) { analyse(); }

  Network& net;
  SparseMatrix A;
  // Per link: value slots of its two diagonal entries and its off-diagonal entry (-1: none).
  struct Slots {
    int from = -1, to = -1, off = -1;
  };
  std::vector<Slots> slots;
  std::vector<int> tieSlots;
  Eigen::SimplicialLDLT<SparseMatrix> ldlt;
  // The factorisation in `ldlt` is of a Jacobian of this network (perhaps of an earlier point or
  // step). Factorising costs far more than anything else in an iteration of a large network, so
  // the kept factorisation preconditions conjugate gradients on the current Jacobian, and a
  // fresh one is made only when those would cost more than factorising.
  bool factored = false;
  int factorisations = 0;
  // Conjugate-gradient iterations worth one factorisation, from the factor's size.
  int keptIterationLimit = 0;
  // Groups of unknown nodes that the schedules of this moment shut off from every known
  // pressure: no air moves through them, so each keeps its level, held at one node of the
  // group (its anchor) whichever way the step is found. Per unknown: its group, or -1.
  std::vector<int> closedGroup, anchors;
  std::vector<char> closedNoted;  // per unknown: said once a run
  Eigen::VectorXd R, scale;
  Eigen::VectorXd cgResidual, cgDirection, cgPreconditioned, cgProduct;
  bool analysed = false;

  int unknownOf(int node) const { return net.nodes[std::size_t(node)].unknown; }

  void analyse() {
    const int n = net.unknownCount;
    std::vector<Eigen::Triplet<double>> entries;
    for (int i = 0; i < n; ++i) entries.emplace_back(i, i, 0.0);
    for (const Link& link : net.links) {
      const int a = unknownOf(link.from), b = unknownOf(link.to);
      if (a >= 0 && b >= 0) entries.emplace_back(std::max(a, b), std::min(a, b), 0.0);
    }
    A.resize(n, n);
    A.setFromTriplets(entries.begin(), entries.end());
    A.makeCompressed();
    auto slotOf = [&](int row, int col) -> int {
      // Lower triangle: column `col`, row `row` >= col.
      const int* inner = A.innerIndexPtr();
      const int begin = A.outerIndexPtr()[col], end = A.outerIndexPtr()[col + 1];
      const int* at = std::lower_bound(inner + begin, inner + end, row);
      return int(at - inner);
    };
    slots.clear();
    for (const Link& link : net.links) {
      Slots s;
      const int a = unknownOf(link.from), b = unknownOf(link.to);
      if (a >= 0) s.from = slotOf(a, a);
      if (b >= 0) s.to = slotOf(b, b);
      if (a >= 0 && b >= 0) s.off = slotOf(std::max(a, b), std::min(a, b));
      slots.push_back(s);
    }
    tieSlots.clear();
    for (int node : net.tiedNodes)
      if (unknownOf(node) >= 0) tieSlots.push_back(slotOf(unknownOf(node), unknownOf(node)));
    R.setZero(n);
    scale.setZero(n);
    if (n > 0) ldlt.analyzePattern(A);
    analysed = true;
  }

  double pressure(int node, const Eigen::VectorXd& x) const {
    const Node& nd = net.nodes[std::size_t(node)];
    return nd.unknown >= 0 ? x(nd.unknown) : nd.P;
  }

  Evaluated evaluate(const Link& link, double dP, bool linear) const {
    const Node& a = net.nodes[std::size_t(link.from)];
    const Node& b = net.nodes[std::size_t(link.to)];
    if (linear) {
      // Each element as the line through its flows at -1, 0 and +1 Pa (the secant over +-1 Pa):
      // constant flows as prescribed, a fan near its free delivery. The laminar tangent at 0
      // would be a far poorer start: a thousand times too conductive for an orifice, it puts
      // every pressure near zero and Newton then needs many steps to climb the square root.
      const Evaluated zero = evaluate(link, 0.0, false);
      const double g =
          0.5 * (evaluate(link, kSecantSpan, false).F - evaluate(link, -kSecantSpan, false).F) /
          kSecantSpan;
      const double F = zero.F + g * dP;
      return {F, F, 0.0, g};
    }
    switch (link.kind) {
      case LinkKind::OneWay:
        return evaluateOneWay(link, dP, a.rho, b.rho);
      case LinkKind::Door:
      case LinkKind::TwoOpening: {
        const OpeningSide first{a.rho, a.T}, second{b.rho, b.T};
        const TwoWayValue v = link.kind == LinkKind::Door
                                  ? doorFlow(link.door, dP, first, second, net.g)
                                  : twoOpeningFlow(link.twoOpenings, dP, first, second, net.g);
        const double k = link.mult * link.s;
        return {k * v.net(), k * v.positive, k * v.negative, k * v.dFdP};
      }
      case LinkKind::Duct: {
        const FlowValue v = darcyFlow(link.duct, dP, dP >= 0.0 ? a.rho : b.rho);
        const double k = link.mult * link.s;
        return {k * v.F, k * v.F, 0.0, k * v.dFdP};
      }
      case LinkKind::Prescribed:
        return {link.prescribed, link.prescribed, 0.0, 0.0};
      case LinkKind::NoFlow:
        break;
    }
    return {};
  }

  double linkDifference(const Link& link, const Eigen::VectorXd& x) const {
    return pressure(link.from, x) - pressure(link.to, x) + link.offset;
  }

  // Residuals (flows into each unknown node) and, when `assemble`, the conductance matrix: the
  // flows' derivatives, or with `secant` each link's flow over its pressure difference where that
  // is the larger (a fan's falling curve keeps its derivative). Returns the index of a link whose
  // flow is not finite, or -1.
  int evaluateAll(const Eigen::VectorXd& x, bool linear, bool assemble, bool secant = false) {
    R.setZero();
    scale.setZero();
    double* values = A.valuePtr();
    if (assemble) std::fill(values, values + A.nonZeros(), 0.0);
    for (std::size_t k = 0; k < net.links.size(); ++k) {
      const Link& link = net.links[k];
      if (link.kind == LinkKind::NoFlow) continue;
      const double dP = linkDifference(link, x);
      Evaluated e = evaluate(link, dP, linear);
      if (!std::isfinite(e.F) || !std::isfinite(e.g)) return int(k);
      if (secant && link.kind != LinkKind::Prescribed && std::fabs(dP) > kSecantSmallest &&
          e.F / dP > e.g)
        e.g = e.F / dP;
      const Slots& s = slots[k];
      const double through = std::fabs(e.flow0) + std::fabs(e.flow1);
      if (const int a = unknownOf(link.from); a >= 0) {
        R(a) -= e.F;
        scale(a) += through;
      }
      if (const int b = unknownOf(link.to); b >= 0) {
        R(b) += e.F;
        scale(b) += through;
      }
      if (!assemble) continue;
      if (s.from >= 0) values[s.from] += e.g;
      if (s.to >= 0) values[s.to] += e.g;
      if (s.off >= 0) values[s.off] -= e.g;
    }
    for (const Node& node : net.nodes)
      if (node.unknown >= 0 && node.source != 0.0) {
        R(node.unknown) += node.source;
        scale(node.unknown) += std::fabs(node.source);
      }
    if (assemble) {
      for (int slot : tieSlots) values[slot] += kTieConductance;
      if (!anchors.empty()) {
        // Far above the breakdown test of the factorisation, far below any path's conductance.
        double largest = 0.0;
        for (Eigen::Index j = 0; j < A.outerSize(); ++j)
          largest = std::max(largest, values[A.outerIndexPtr()[j]]);
        const double tie = std::max(1e-9 * largest, kTieConductance);
        for (int u : anchors) values[A.outerIndexPtr()[u]] += tie;
      }
    }
    return -1;
  }

  // Finds the groups shut off by closed paths at this moment; false, after an error naming a
  // zone, when constant flows still drive air into or out of one, which then has no solution.
  bool findClosedGroups(EngineLog& log, const AirflowSettings& settings) {
    const std::size_t count = net.nodes.size();
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int x) {
      while (parent[std::size_t(x)] != x)
        x = parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
      return x;
    };
    for (const Link& link : net.links)
      if (link.kind != LinkKind::NoFlow && !link.constant && link.mult * link.s != 0.0)
        parent[std::size_t(find(link.from))] = find(link.to);
    std::vector<char> grounded(count, 0);
    for (std::size_t i = 0; i < count; ++i)
      if (net.nodes[i].known()) grounded[std::size_t(find(int(i)))] = 1;
    // Nodes that only constant flows hold are tied to ground once and for all.
    for (int node : net.tiedNodes) grounded[std::size_t(find(node))] = 1;
    const int n = net.unknownCount;
    closedGroup.assign(std::size_t(n), -1);
    anchors.clear();
    std::vector<int> groupOfRoot(count, -1), rootOfGroup;
    for (std::size_t i = 0; i < count; ++i) {
      const int u = net.nodes[i].unknown, root = find(int(i));
      if (u < 0 || grounded[std::size_t(root)]) continue;
      int& group = groupOfRoot[std::size_t(root)];
      if (group < 0) {
        group = int(anchors.size());
        anchors.push_back(u);
        rootOfGroup.push_back(root);
      }
      closedGroup[std::size_t(u)] = group;
    }
    closedNoted.resize(std::size_t(n), 0);
    bool ok = true;
    if (!anchors.empty()) {
      std::vector<double> inflow(count, 0.0);
      for (const Link& link : net.links) {
        if (!link.constant || link.kind == LinkKind::NoFlow) continue;
        const double F = evaluate(link, 0.0, false).F;
        inflow[std::size_t(find(link.from))] -= F;
        inflow[std::size_t(find(link.to))] += F;
      }
      for (std::size_t k = 0; k < anchors.size(); ++k) {
        const double F = inflow[std::size_t(rootOfGroup[k])];
        if (std::fabs(F) <= std::max(settings.afacnvg, 0.0)) continue;
        log.error(concat({net.nodeLabel(nodeOfUnknown(anchors[k])),
                          " is shut off by closed paths while constant flows still move ",
                          formatG(F), " kg/s into it: the airflow has no solution"}));
        ok = false;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const int u = net.nodes[i].unknown;
      if (u < 0 || closedGroup[std::size_t(u)] < 0 || closedNoted[std::size_t(u)]) continue;
      log.note(concat({net.nodeLabel(int(i)),
                       " is shut off from every known pressure by closed paths: no air moves "
                       "through it and it keeps its pressure"}));
      closedNoted[std::size_t(u)] = 1;
    }
    return ok;
  }

  // A closed group's step moves it only within itself: its anchor stays where it was.
  void holdClosedGroups(Eigen::VectorXd& dx) const {
    if (anchors.empty()) return;
    std::vector<double> level(anchors.size());
    for (std::size_t k = 0; k < anchors.size(); ++k) level[k] = dx(anchors[k]);
    for (Eigen::Index u = 0; u < dx.size(); ++u)
      if (const int group = closedGroup[std::size_t(u)]; group >= 0)
        dx(u) -= level[std::size_t(group)];
  }

  struct Norms {
    double max = 0.0, sum = 0.0, relative = 0.0, l2 = 0.0;
    int worst = -1;  // unknown index
  };
  Norms norms() const {
    Norms n;
    double through = 0.0;
    for (Eigen::Index i = 0; i < R.size(); ++i) {
      const double r = std::fabs(R(i));
      if (r > n.max) {
        n.max = r;
        n.worst = int(i);
      }
      n.sum += r;
      through += scale(i);
    }
    n.l2 = R.norm();
    n.relative = n.sum == 0.0 ? 0.0 : n.sum / std::max(through, std::numeric_limits<double>::min());
    return n;
  }

  int nodeOfUnknown(int u) const {
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
      if (net.nodes[i].unknown == u) return int(i);
    return -1;
  }

  // Solves A dx = R; false, after naming the node where the factorisation broke down, when
  // the system is singular.
  bool linearSolve(EngineLog& log, const AirflowSettings& settings, Eigen::VectorXd& dx) {
    if (settings.slae == 1) {
      Eigen::ConjugateGradient<SparseMatrix, Eigen::Lower> cg;
      cg.setTolerance(std::clamp(settings.aflcnvg, 1e-14, 1e-3));
      cg.setMaxIterations(std::max<int>(settings.aflmaxi, 4 * int(A.rows())));
      cg.compute(A);
      dx = cg.solve(R);
      if (cg.info() == Eigen::Success && dx.allFinite()) return true;
      log.warning("the iterative linear solver did not converge; the direct solver takes over");
    }
    factored = false;
    ++factorisations;
    ldlt.factorize(A);
    bool ok = ldlt.info() == Eigen::Success;
    int bad = -1;
    const Eigen::VectorXd& D = ldlt.vectorD();
    const double largest = D.size() ? D.cwiseAbs().maxCoeff() : 0.0;
    for (Eigen::Index k = 0; k < D.size() && bad < 0; ++k)
      if (!(D(k) > 1e-14 * largest) || !std::isfinite(D(k))) bad = int(k);
    if (ok && bad < 0) {
      factored = true;
      if (keptIterationLimit == 0) keptIterationLimit = iterationsWorthAFactorisation();
      dx = ldlt.solve(R);
      if (dx.allFinite()) return true;
      factored = false;
    }
    int unknown = 0;
    if (bad >= 0) {
      const auto& perm = ldlt.permutationP().indices();
      for (Eigen::Index i = 0; i < perm.size(); ++i)
        if (perm(i) == bad) unknown = int(i);
    }
    const int node = nodeOfUnknown(unknown);
    log.error(concat({"the airflow system is singular at ",
                      node >= 0 ? net.nodeLabel(node) : std::string("an unknown node"),
                      ": its pressure is not fixed by any path whose flow depends on it"}));
    return false;
  }

  // A factorisation costs the sum over the factor's columns of their squared counts; one
  // preconditioned iteration about two passes over the factor and one over the matrix.
  int iterationsWorthAFactorisation() const {
    const auto& L = ldlt.matrixL().nestedExpression();
    double factorCost = 0.0;
    for (Eigen::Index j = 0; j < L.outerSize(); ++j) {
      const double count = double(L.outerIndexPtr()[j + 1] - L.outerIndexPtr()[j]) + 1.0;
      factorCost += count * count;
    }
    const double iterationCost =
        4.0 * double(L.nonZeros()) + 2.0 * double(A.nonZeros()) + 10.0 * double(A.rows());
    return int(std::clamp(factorCost / iterationCost, 1.0, 50.0));
  }

  // Solves A dx = R by conjugate gradients preconditioned with the kept factorisation. False
  // when they would take more iterations than a factorisation is worth: the rate of the first
  // iterations foretells how many the tolerance needs.
  bool keptSolve(Eigen::VectorXd& dx) {
    const double start = R.norm();
    dx.setZero(R.size());
    if (start == 0.0) return true;
    const double target = kKeptSolveTolerance * start;
    cgResidual = R;
    cgPreconditioned = ldlt.solve(cgResidual);
    cgDirection = cgPreconditioned;
    double rz = cgResidual.dot(cgPreconditioned);
    for (int k = 1; k <= keptIterationLimit; ++k) {
      cgProduct.noalias() = A.selfadjointView<Eigen::Lower>() * cgDirection;
      const double curvature = cgDirection.dot(cgProduct);
      if (!(curvature > 0.0) || !std::isfinite(rz)) return false;
      const double alpha = rz / curvature;
      dx += alpha * cgDirection;
      cgResidual -= alpha * cgProduct;
      const double left = cgResidual.norm();
      if (left <= target) return dx.allFinite();
      const double rate = std::pow(left / start, 1.0 / k);
      if (!(rate < 1.0) || std::log(kKeptSolveTolerance) / std::log(rate) > keptIterationLimit)
        return false;
      cgPreconditioned = ldlt.solve(cgResidual);
      const double next = cgResidual.dot(cgPreconditioned);
      cgDirection = cgPreconditioned + (next / rz) * cgDirection;
      rz = next;
    }
    return false;
  }

  // False, after naming the link whose flow is not finite.
  bool notANumber(EngineLog& log, int link) const {
    log.error(concat({"the flow through ", net.linkLabel(link), " is not a number"}));
    return false;
  }

  // Secant steps from the linear start until the imbalance is small enough for Newton; a step
  // that would raise the imbalance is not taken, and Newton goes on from there.
  bool secantSteps(EngineLog& log, const AirflowSettings& settings, Eigen::VectorXd& x) {
    double last = std::numeric_limits<double>::infinity();
    Eigen::VectorXd before;
    for (int k = 0; k < kSecantSteps; ++k) {
      if (int bad = evaluateAll(x, false, true, true); bad >= 0) return notANumber(log, bad);
      const Norms now = norms();
      if (now.l2 >= last) {
        x = before;
        break;
      }
      if (now.relative < kSecantHandOver ||
          (now.max < settings.afacnvg && now.relative < settings.afrcnvg))
        break;
      last = now.l2;
      before = x;
      Eigen::VectorXd dx;
      if (!linearSolve(log, settings, dx)) return false;
      holdClosedGroups(dx);
      x += dx;
    }
    return true;
  }

  bool solve(EngineLog& log, const AirflowSettings& settings, AirflowSolution& out) {
    const int n = net.unknownCount;
    out = {};
    factorisations = 0;
    Eigen::VectorXd x(n);
    for (const Node& node : net.nodes)
      if (node.unknown >= 0) x(node.unknown) = node.P;
    auto fail = [&](int link) { return notANumber(log, link); };
    if (!findClosedGroups(log, settings)) return false;
    if (n > 0 && settings.aflinit) {
      // The linear network is solved exactly by one step.
      if (int bad = evaluateAll(x, true, true); bad >= 0) return fail(bad);
      Eigen::VectorXd dx;
      if (!linearSolve(log, settings, dx)) return false;
      holdClosedGroups(dx);
      x += dx;
      if (!secantSteps(log, settings, x)) return false;
    }
    Eigen::VectorXd previous = Eigen::VectorXd::Zero(n);
    Norms current;
    const int maxIterations = std::max(1, settings.afmaxi);
    bool evaluated = false;  // R and A already hold the evaluation at x
    for (int it = 0;; ++it) {
      if (!evaluated)
        if (int bad = evaluateAll(x, false, true); bad >= 0) return fail(bad);
      current = norms();
      out.iterations = it;
      if (current.max < settings.afacnvg && current.relative < settings.afrcnvg) {
        out.converged = true;
        break;
      }
      if (it >= maxIterations || n == 0) break;
      Eigen::VectorXd dx;
      const bool kept = factored && settings.slae != 1 && keptSolve(dx);
      if (!kept && !linearSolve(log, settings, dx)) return false;
      holdClosedGroups(dx);
      if (settings.afcalc == 0) {
        // Successive under-relaxation: a correction that turns back on the last one is damped.
        for (int i = 0; i < n; ++i)
          if (dx(i) * previous(i) < 0.0) dx(i) *= settings.afrelax;
      } else {
        // Trust region per node: a correction that turns back on the last one may go at most
        // half as far as that one went. Newton on a square-root law would otherwise swing a
        // pressure across zero flow to the mirror point and back without end.
        for (int i = 0; i < n; ++i)
          if (dx(i) * previous(i) < 0.0 && std::fabs(dx(i)) > 0.5 * std::fabs(previous(i)))
            dx(i) = -0.5 * previous(i);
      }
      // The step must lower the residual; otherwise it is shortened (halved, or by the
      // relaxation factor) until it does, a few dozen times at most.
      const double shrink = settings.afcalc == 0 ? std::clamp(settings.afrelax, 0.1, 0.9) : 0.5;
      double t = 1.0;
      Eigen::VectorXd trial = x + dx;
      evaluated = false;
      for (int tries = 0; tries < 40 && !evaluated; ++tries) {
        const int bad = evaluateAll(trial, false, true);
        evaluated = bad < 0 && norms().l2 < current.l2;
        if (!evaluated) {
          t *= shrink;
          trial = x + t * dx;
        }
      }
      previous = t * dx;
      x = trial;
    }
    for (Node& node : net.nodes)
      if (node.unknown >= 0) node.P = x(node.unknown);
    out.factorisations = factorisations;
    out.jacobianNonZeros = A.nonZeros();
    if (factored) out.factorNonZeros = ldlt.matrixL().nestedExpression().nonZeros();
    out.maxResidual = current.max;
    out.relativeResidual = current.relative;
    out.worstNode = current.worst >= 0 ? nodeOfUnknown(current.worst) : -1;
    out.paths = pathFlows();
    if (out.converged) return true;
    const std::string where =
        out.worstNode >= 0 ? concat({" at ", net.nodeLabel(out.worstNode)}) : std::string();
    const std::string state =
        concat({"the airflow did not converge in ", std::to_string(out.iterations),
                " iterations: largest imbalance ", formatG(current.max), " kg/s", where,
                ", relative ", formatG(current.relative)});
    // Far from the tolerances the answer is not one: a thousand times both. The message states
    // the rule, so that whoever reads it knows why this run went on or stopped.
    const std::string rule = concat(
        {" (the run fails only when the largest imbalance exceeds 1000 x afacnvg = ",
         formatG(1e3 * settings.afacnvg),
         " kg/s and the relative one 1000 x afrcnvg = ", formatG(1e3 * settings.afrcnvg), ")"});
    if (current.max > 1e3 * settings.afacnvg && current.relative > 1e3 * settings.afrcnvg) {
      log.error(state + rule);
      return false;
    }
    log.warning(state + rule);
    return true;
  }

  std::vector<PathFlow> linkFlows() const {
    Eigen::VectorXd x(net.unknownCount);
    for (const Node& node : net.nodes)
      if (node.unknown >= 0) x(node.unknown) = node.P;
    std::vector<PathFlow> flows;
    flows.reserve(net.links.size());
    for (const Link& link : net.links) {
      const double dP = linkDifference(link, x);
      const Evaluated e = evaluate(link, dP, false);
      flows.push_back({dP, e.flow0, e.flow1});
    }
    return flows;
  }

  std::vector<PathFlow> pathFlows() const {
    const std::vector<PathFlow> each = linkFlows();
    std::vector<PathFlow> flows(net.records.size());
    for (std::size_t k = 0; k < net.links.size(); ++k) {
      const Link& link = net.links[k];
      const std::size_t owner = std::size_t(link.record);
      if (owner >= flows.size()) continue;
      if (link.resultOf < 0) flows[owner].dP = each[k].dP;
      flows[owner].flow0 += each[k].flow0;
      flows[owner].flow1 += each[k].flow1;
    }
    for (const Network::SuperParent& super : net.superParents) {
      PathFlow& parent = flows[std::size_t(super.parent)];
      for (int i = super.first; i < super.first + super.count; ++i)
        if (i >= 0 && std::size_t(i) < flows.size())
          parent.flow0 += flows[std::size_t(i)].flow0 + flows[std::size_t(i)].flow1;
    }
    return flows;
  }
};

AirflowSolver::AirflowSolver(Network& network) : impl_(std::make_unique<Impl>(network)) {}
AirflowSolver::~AirflowSolver() = default;

bool AirflowSolver::solve(EngineLog& log, const AirflowSettings& settings,
                          AirflowSolution& solution) {
  return impl_->solve(log, settings, solution);
}

std::vector<PathFlow> AirflowSolver::pathFlows() const {
  return impl_->pathFlows();
}

std::vector<PathFlow> AirflowSolver::linkFlows() const {
  return impl_->linkFlows();
}

bool solveWithDensities(EngineLog& log, AirflowSolver& solver, Network& network,
                        const AirflowSettings& settings, int iterations, double relax,
                        AirflowSolution& solution) {
  if (!solver.solve(log, settings, solution)) return false;
  if (!network.densitiesFollowPressures() || iterations <= 0) return true;
  AirflowSettings warm = settings;
  warm.aflinit = false;
  relax = std::clamp(std::isfinite(relax) ? relax : 1.0, 0.1, 1.0);
  constexpr double kSettled = 1e-10;
  double change = 0.0;
  for (int it = 0; it < iterations; ++it) {
    change = settleDensities(network, relax);
    if (change < kSettled) return true;
    if (!solver.solve(log, warm, solution)) return false;
  }
  log.warning(concat({"the densities still changed by ", formatG(change), " after ",
                      std::to_string(iterations), " iterations"}));
  return true;
}

}  // namespace mz
