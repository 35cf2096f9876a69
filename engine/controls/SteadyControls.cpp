/*
 * Settles a control network and the building at one steady instant. Each pass re-senses the latest
 * solution and evaluates with a zero-length initialisation pass. The signals are then compared
 * with those last applied; under tolerance the run stops, and otherwise the applied signals are
 * relaxed toward the new ones and the building is solved again. A failure of act or solve returns
 * false. Not settling only warns and keeps the last state.
 */
#include "engine/controls/SteadyControls.h"

#include "foundation/Formats.h"

namespace mz::controls {

bool settleSteady(EngineLog& log, ControlRun& controls, const Project& project, Network& network,
                  const AirflowSolution& solution, const ContaminantBalance* balance,
                  const Moment& moment, const std::function<bool()>& solve) {
  const Pass pass{0.0, 0.0, true};
  const std::string when = formatTime(long(moment.time));
  // Builds a fresh view on each call, so every sense reads the paths of the most recent solve.
  auto sense = [&] { controls.sense({project, network, solution.paths, balance, moment}); };
  for (const NodeDef& node : controls.network().nodes())
    if (node.params.code == Code::ProportionalIntegral)
      log.note(
          concat({controls.network().label(node.number - 1), ": steady run: no integral action"}));
  controls.momentSet(network);
  sense();
  controls.evaluate(log, pass, when);
  std::vector<double> applied = controls.signals();
  if (!controls.act(log, network, applied) || !solve()) return false;
  Settling settling;
  double r = 0.0;
  int where = 0;
  // The first pass happens before the loop, so k counts passes including it, and the total never
  // exceeds kMaxPasses.
  for (int k = 1; k < Settling::kMaxPasses; ++k) {
    sense();
    controls.evaluate(log, pass, when);
    const std::vector<double> raw = controls.signals();
    // Also sets `where`, which indexes the bindings and is used for the warning below.
    r = Settling::change(raw, applied, &where);
    if (r <= Settling::kTolerance) {
      log.note(concat({"control signals settled in ", std::to_string(k), " passes"}));
      return true;
    }
    settling.relax(k, r, raw, applied);
    if (!controls.act(log, network, applied) || !solve()) return false;
  }
  const Binding& b = controls.network().bindings()[std::size_t(where)];
  log.warning(concat({"control signals did not settle in ", std::to_string(Settling::kMaxPasses),
                      " passes (largest change ", formatG(r), " at ",
                      controls.network().label(b.node), ")"}));
  return true;
}

}  // namespace mz::controls
