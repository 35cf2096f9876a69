// The building check's own rules for a run coupled with a CFD program: the coupling exchanges
// one moment at a time and at most five trace species, so the contaminant method and species
// must fit it before the CFD zones themselves are checked.

#include <algorithm>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

namespace {

constexpr std::int16_t kCyclicContaminants = 3;
constexpr int kMostCoupledContaminants = 5;

}  // namespace

CheckResult checkCfdContaminants(CheckContext& context) {
  const Project& project = context.project;
  const RunControl& rc = project.settings.runControl;
  if (rc.ctype <= 0) return CheckResult::Passed;
  ErrorReporter& reporter = context.pad.reporter();
  bool failed = false;
  auto refuse = [&](std::string_view text) {
    reporter.showMessage(1, {text});
    failed = true;
  };
  if (rc.sim_mf == kCyclicContaminants)
    refuse("Cannot use CFD with a cyclic contaminant simulation.");
  if (rc.sim_mf > 0) {
    const bool nonTrace = std::any_of(project.contaminants.begin(), project.contaminants.end(),
                                      [&](Ref<Species> ref) {
                                        const Species* species = project.species.find(ref);
                                        return species && species->t != 0;
                                      });
    if (nonTrace) refuse("Cannot use non-trace contaminants in a coupled CFD simulation.");
    if (project.nctm() > kMostCoupledContaminants)
      refuse("No more than 5 contaminants are allowed in a coupled CFD simulation.");
  }
  return failed ? CheckResult::Failed : CheckResult::Passed;
}

}  // namespace mz
