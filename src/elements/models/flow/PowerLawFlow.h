#pragma once
// The power law shared by every powerlaw, opening and test-data element, with its laminar branch:
// F = sign(dP) min(FL, FT), FL = laminar rho |dP| / mu (linear, so the derivative stays finite at
// dP = 0) and FT the turbulent C |dP|^n in the coefficient's form.

#include "elements/models/flow/FlowValue.h"
#include "physics/FlowPhysics.h"

namespace mz {

struct PowerLawCoefficients {
  double C = 0.0, n = 0.5, laminar = 0.0;
  FlowForm form = FlowForm::DensityRoot;
};

// rho is the upwind density (kg/m3).
FlowValue powerLawFlow(const PowerLawCoefficients& law, double dP, double rho);

// Backdraft dampers: the + pair for dP >= 0, the - pair below; one laminar coefficient (derived
// from the + pair) limits both sides near zero, so the flow rises steadily through 0.
struct BackdraftCoefficients {
  double laminar = 0.0, Cpos = 0.0, npos = 0.5, Cneg = 0.0, nneg = 0.5;
  FlowForm form = FlowForm::Volume;
};
FlowValue backdraftFlow(const BackdraftCoefficients& damper, double dP, double rho);

}  // namespace mz
