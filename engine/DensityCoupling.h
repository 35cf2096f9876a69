#pragma once
// Airflow and contaminants coupled through the non-trace species: the flows carry the species,
// the species set each node's density, and the densities drive the flows. Each step iterates
// flows, then the contaminants over the step, then every node's gas constant and density (moved
// the density line's `relax` of the way), then the flows again, until no density changes by more
// than kCoupledDensityTolerance relative, at most tsmaxi times; a warning naming the moment and
// the largest change when they still do. Without non-trace species there is nothing to iterate.

#include <cstdint>
#include <vector>

#include "engine/AirMixture.h"
#include "engine/AirflowSolver.h"
#include "engine/ContaminantRun.h"
#include "engine/Transient.h"

namespace mz {

inline constexpr double kCoupledDensityTolerance = 1e-9;

struct Coupling {
  int iterations = 20;  // tsmaxi
  double relax = 0.75;  // of the density line, held within [0.1, 1]
  // "Vary density during time step": iterate within a transient step. Without it the species a
  // step ends with set the densities of the next step.
  bool withinStep = true;
  static Coupling of(const RunControl& rc);
};

// Steady airflow and steady contaminants, solved in turn until the densities hold. `solution`
// and `links` hold the airflow that `solver` has solved and are brought up to date. False after
// an error.
bool solveSteadyCoupled(EngineLog& log, AirflowSolver& solver, Network& network,
                        const AirflowSettings& settings, const Coupling& coupling,
                        RunContaminants& contaminants, const AirMixture& mixture,
                        const Moment& moment, AirflowSolution& solution,
                        std::vector<PathFlow>& links);

// The step hook of a transient airflow whose contaminants follow it, each step iterated with the
// airflow while the non-trace species change the densities.
TransientAirflow::StepHook coupledSteps(EngineLog& log, TransientAirflow& airflow, Network& network,
                                        RunContaminants& contaminants, const AirMixture& mixture,
                                        const Coupling& coupling);

}  // namespace mz
