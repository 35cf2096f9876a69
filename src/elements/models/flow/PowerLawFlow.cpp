#include "elements/models/flow/PowerLawFlow.h"

#include <cmath>

namespace mz {

FlowValue powerLawFlow(const PowerLawCoefficients& law, double dP, double rho) {
  const double magnitude = std::fabs(dP);
  const double conductance = law.laminar * rho / kAirViscosity;
  const double scale = law.form == FlowForm::Volume ? rho * law.C
                       : law.form == FlowForm::Mass ? law.C
                                                    : std::sqrt(rho) * law.C;
  const double laminar = conductance * magnitude;
  // The orifice's square root costs a fraction of a general power, and the engine evaluates it
  // for every path in every iteration.
  const double turbulent =
      scale * (law.n == 0.5 ? std::sqrt(magnitude) : std::pow(magnitude, law.n));
  if (laminar <= turbulent) return {dP < 0.0 ? -laminar : laminar, conductance};
  return {dP < 0.0 ? -turbulent : turbulent, law.n * turbulent / magnitude};
}

FlowValue backdraftFlow(const BackdraftCoefficients& damper, double dP, double rho) {
  const PowerLawCoefficients side =
      dP >= 0.0 ? PowerLawCoefficients{damper.Cpos, damper.npos, damper.laminar, damper.form}
                : PowerLawCoefficients{damper.Cneg, damper.nneg, damper.laminar, damper.form};
  return powerLawFlow(side, dP, rho);
}

}  // namespace mz
