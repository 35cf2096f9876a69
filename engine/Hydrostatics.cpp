/*
 * Computes air density by the ideal gas law, and the pressure change along a node's air column,
 * either at the node's density or as an isothermal ideal-gas column. It also computes wind
 * pressure on an opening from a profile that is fitted once into a WindCurve and evaluated at any
 * angle.
 */
#include "engine/Hydrostatics.h"

#include <cmath>

#include "engine/Network.h"
#include "foundation/Heap.h"
#include "model/DataElements.h"
#include "ui/SilentUi.h"

namespace mz {

double airDensity(double P, double T) {
  return P / (kGasConstantAir * T);
}

double columnChange(const Node& node, double z, double g, double Pb, bool isothermal) {
  if (!isothermal) return -node.rho * g * (z - node.z);
  // expm1 keeps its precision when g dz / (R T) is tiny, where exp(x) - 1 would cancel most of its
  // digits.
  return (Pb + node.P) * std::expm1(-g * (z - node.z) / (node.R * node.T));
}

double stackDifference(const Node& first, const Node& second, double z, double g) {
  return -first.rho * g * (z - first.z) + second.rho * g * (z - second.z);
}

double stackDifference(const Node& first, const Node& second, double z, double g, double Pb,
                       bool isothermal) {
  // Without the isothermal option, the plain form applies, with each node's density held over the
  // whole column.
  if (!isothermal) return stackDifference(first, second, z, g);
  return columnChange(first, z, g, Pb, true) - columnChange(second, z, g, Pb, true);
}

std::optional<WindCurve> WindCurve::fit(const WindProfile& profile) {
  if (profile.pointCount() == 0) return std::nullopt;
  WindCurve c;
  c.profile_ = profile;
  // A profile that cannot be fitted is the caller's to report, with the link that uses it.
  SilentUi silent;
  ErrorReporter quiet(silent);
  WindFitResult r =
      fitWind(quiet, profile.type, profile.pointAzimuths(), profile.pointCoefficients());
  if (!r.ok()) return std::nullopt;
  c.profile_.fit = std::move(r.coefficients);
  return c;
}

double WindCurve::at(double theta) const {
  return windCoefficient(profile_, theta);
}

std::optional<double> pressureCoefficient(const WindProfile& profile, double theta) {
  const std::optional<WindCurve> curve = WindCurve::fit(profile);
  if (!curve) return std::nullopt;
  return curve->at(theta);
}

double windPressure(const WindCurve& curve, double modifier, double azimuth, double rhoAmbient,
                    double speed, double direction) {
  // For example, modifier 1, density 1.2, speed 5 and Cp 0.6 give 0.5 * 1.2 * 25 * 0.6 = 9 Pa.
  return modifier * 0.5 * rhoAmbient * speed * speed * curve.at(direction - azimuth);
}

}  // namespace mz
