#pragma once
// A steady run with a control network: no time passes, so the network and the building are
// iterated together until the applied signals settle (adaptive under-relaxation), at most
// Settling::kMaxPasses passes, then a warning and the last state.

#include <functional>

#include "engine/controls/ControlRun.h"

namespace mz::controls {

// `solve` solves the building at the signals just applied (the airflow, and the steady
// contaminants when they are simulated), filling `solution`; false fails the run. `balance` is
// the contaminant balance the sensors read, when there is one. False after an error.
bool settleSteady(EngineLog& log, ControlRun& controls, const Project& project, Network& network,
                  const AirflowSolution& solution, const ContaminantBalance* balance,
                  const Moment& moment, const std::function<bool()>& solve);

}  // namespace mz::controls
