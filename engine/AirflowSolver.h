#pragma once
// Newton's method on the mass balances of the unknown-pressure nodes. The residual of a node is
// the sum of the flows into it; the Jacobian is the conductance matrix of the links, symmetric
// and positive definite once every unknown node reaches a known pressure, factorised by sparse
// LDLT on a pattern analysed once per network.

#include <memory>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Network.h"

namespace mz {

struct RunControl;

struct AirflowSettings {
  int afcalc = 1;  // 0 successive under-relaxation, 1 trust region
  int afmaxi = 30;
  double afrcnvg = 1e-5;  // relative residual: sum |R| over sum of the nodes' through-flows
  double afacnvg = 1e-6;  // largest |R|, kg/s
  double afrelax = 0.75;
  bool aflinit = true;  // start from the linear (laminar) network
  int slae = 0;         // 0 direct (LDLT), 1 conjugate gradients
  int aflmaxi = 100;
  double aflcnvg = 1e-6;

  static AirflowSettings of(const RunControl& rc);
};

// The result record of one path: the pressure difference at its height and its flow, split into
// the positive and negative parts for two-way elements.
struct PathFlow {
  double dP = 0.0;
  double flow0 = 0.0;
  double flow1 = 0.0;
};

struct AirflowSolution {
  bool converged = false;
  int iterations = 0;
  int factorisations = 0;  // of the Jacobian, during this solve
  // The sizes the linear algebra keeps: the Jacobian's lower triangle and its factor.
  long long jacobianNonZeros = 0, factorNonZeros = 0;
  double maxResidual = 0.0;       // kg/s
  double relativeResidual = 0.0;  // sum |R| / sum of through-flows
  int worstNode = -1;
  std::vector<PathFlow> paths;  // one per result record: paths, segments, terminals, leaks
};

class AirflowSolver {
 public:
  // Analyses the Jacobian's pattern of the network (which must outlive the solver).
  explicit AirflowSolver(Network& network);
  ~AirflowSolver();
  AirflowSolver(const AirflowSolver&) = delete;
  AirflowSolver& operator=(const AirflowSolver&) = delete;

  // Solves from the network's current pressures (or the linear network's when aflinit is set)
  // and leaves the answer in the nodes. False, after an error naming the node or path, when the
  // system is singular, a flow is not finite, or the iteration ends far from a solution; a
  // solution near but not within the tolerances is a warning and counts as solved.
  bool solve(EngineLog& log, const AirflowSettings& settings, AirflowSolution& solution);

  // The path records at the network's current pressures.
  std::vector<PathFlow> pathFlows() const;
  // Each link's pressure difference and flow parts at the network's current pressures, in the
  // network's link order: what carries the contaminants.
  std::vector<PathFlow> linkFlows() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Solves, and while the network's densities follow its pressures, solves again at the densities
// of the new pressures (each moved `relax` of the way) until no density changes by more than
// 1e-10 relative, `iterations` times at most (none: the densities stay as they are); a warning
// when they still change then.
bool solveWithDensities(EngineLog& log, AirflowSolver& solver, Network& network,
                        const AirflowSettings& settings, int iterations, double relax,
                        AirflowSolution& solution);

}  // namespace mz
