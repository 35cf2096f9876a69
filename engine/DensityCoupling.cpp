/*
 * Couples the airflow and contaminant solvers through the densities that non-trace species set,
 * for both the steady solve and each transient step. A pass solves the contaminants on the current
 * link flows and lets the mixture move the node densities. If they are not settled, the airflow is
 * re-solved and the loop repeats. It stops when the largest relative density change is at most
 * kCoupledDensityTolerance or the iteration limit is reached; at the limit a warning is logged and
 * the last pass stands. The transient hook marks the contaminant balance at the step's start and
 * restores it before each repeat.
 */
#include "engine/DensityCoupling.h"

#include <algorithm>
#include <cmath>

#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

void notSettled(EngineLog& log, std::string_view when, double change, int iterations) {
  std::string text = "airflow and contaminants did not settle ";
  text += when;
  text += ": a density still changed by ";
  text += formatG(change);
  text += " (relative) after ";
  text += std::to_string(iterations);
  text += " iterations (the run control's maximum per time step); the last iteration stands";
  log.warning(std::move(text));
}

}  // namespace

Coupling Coupling::of(const RunControl& rc) {
  Coupling c;
  // At least two passes, so the flows are re-solved at least once after the first contaminant
  // solve.
  c.iterations = std::max<int>(2, rc.tsmaxi);
  // A non-finite relaxation falls back to 1; the result is held in [0.1, 1], so 1.5 becomes 1 and
  // 0.05 becomes 0.1.
  c.relax = std::clamp(std::isfinite(rc.tsrelax) ? double(rc.tsrelax) : 1.0, 0.1, 1.0);
  c.withinStep = rc.tsdens != 0;
  return c;
}

bool solveSteadyCoupled(EngineLog& log, AirflowSolver& solver, Network& network,
                        const AirflowSettings& settings, const Coupling& coupling,
                        RunContaminants& contaminants, const AirMixture& mixture,
                        const Moment& moment, AirflowSolution& solution,
                        std::vector<PathFlow>& links) {
  // Every airflow re-solve in this function uses this copy with aflinit cleared; the caller's
  // settings are left as given.
  AirflowSettings warm = settings;
  warm.aflinit = false;
  // The first flows take the densities of the initial concentrations: a zone whose heavy gas
  // drives the only flow would otherwise start with none.
  if (mixture.changesDensity()) {
    // The initial concentrations are taken at full weight (relax 1), not relaxed; an empty result
    // means an error was logged.
    const std::optional<double> change = mixture.apply(log, network, contaminants.balance(), 1.0);
    if (!change) return false;
    // Zero change leaves the densities as they were, so the flows already in `links` stand.
    if (*change > 0.0) {
      if (!solveWithDensities(log, solver, network, warm, coupling.iterations, coupling.relax,
                              solution))
        return false;
      links = solver.linkFlows();
    }
  }
  for (int it = 1;; ++it) {
    if (!contaminants.steady(log, network, links, moment)) return false;
    // The mixture's answer does not change between passes, so without density-changing species one
    // contaminant solve is the result.
    if (!mixture.changesDensity()) return true;
    const std::optional<double> change =
        mixture.apply(log, network, contaminants.balance(), coupling.relax);
    if (!change) return false;
    if (*change <= kCoupledDensityTolerance) {
      log.note(concat(
          {"steady airflow and contaminants settled in ", std::to_string(it), " iterations"}));
      return true;
    }
    // At the limit the run goes on: the last contaminant solve and densities stand, and the flows
    // are not re-solved for them.
    if (it >= coupling.iterations) {
      notSettled(log, "in the steady state", *change, it);
      return true;
    }
    if (!solveWithDensities(log, solver, network, warm, coupling.iterations, coupling.relax,
                            solution))
      return false;
    links = solver.linkFlows();
  }
}

TransientAirflow::StepHook coupledSteps(EngineLog& log, TransientAirflow& airflow, Network& network,
                                        RunContaminants& contaminants, const AirMixture& mixture,
                                        const Coupling& coupling) {
  // `coupling` is copied into the hook while the log, airflow, network, contaminants and mixture
  // are held by reference, so these must outlive the hook.
  return [&log, &airflow, &network, &contaminants, &mixture, coupling](std::int64_t length,
                                                                       std::int64_t elapsed) {
    auto step = [&] {
      return contaminants.step(log, network, airflow.linkFlows(), airflow.moment(), airflow.day(),
                               std::int32_t(airflow.moment().time), length, elapsed);
    };
    if (!mixture.changesDensity()) return step();
    // Without the iteration the species only set the gas constants the next step's densities
    // follow.
    if (!coupling.withinStep)
      return step() && mixture.apply(log, network, contaminants.balance(), 0.0).has_value();
    // Every repeat restores this mark, so each pass steps from the state at the step's start
    // instead of stepping twice.
    const BalanceMark start = contaminants.balance().mark();
    double change = 0.0;
    for (int it = 1;; ++it) {
      if (!step()) return false;
      const std::optional<double> moved =
          mixture.apply(log, network, contaminants.balance(), coupling.relax);
      if (!moved) return false;
      change = *moved;
      if (change <= kCoupledDensityTolerance) return true;
      // The limit breaks out before the restore, so the last pass's contaminants are kept.
      if (it >= coupling.iterations) break;
      contaminants.balance().restore(start);
      // The airflow of the same step is solved again with the densities just applied.
      if (!airflow.resolve()) return false;
    }
    std::string when = "at ";
    when += formatMonthDay(airflow.day());
    when += ' ';
    when += formatTime(long(airflow.moment().time));
    notSettled(log, when, change, coupling.iterations);
    return true;
  };
}

}  // namespace mz
