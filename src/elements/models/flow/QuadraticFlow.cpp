/*
 * Solves the quadratic elements' pressure relation for the mass flow, after adapting a and b to
 * the density form or the volume form.
 */
#include "elements/models/flow/QuadraticFlow.h"

#include <cmath>

#include "physics/FlowPhysics.h"

namespace mz {

bool usableQuadratic(const QuadraticCoefficients& q) {
  return std::isfinite(q.a) && std::isfinite(q.b) && q.a >= 0.0 && q.b >= 0.0 && q.a + q.b > 0.0;
}

FlowValue quadraticFlow(const QuadraticCoefficients& q, double dP, double rho) {
  double a = q.a, b = q.b, scale = 1.0;
  if (q.form == QuadraticForm::DensityScaled) {
    a *= kAirDensity / rho;
    b *= kAirDensity / rho;
  } else if (q.form == QuadraticForm::Volume) {
    scale = rho;
  }
  const double magnitude = std::fabs(dP);
  auto solve = [&](double m) { return 2.0 * m / (a + std::sqrt(a * a + 4.0 * b * m)); };
  // Within 0.01 Pa of zero the flow is linear in dP and matches the exact flow at plus or minus
  // 0.01 Pa.
  if (magnitude < kQuadraticFloor) {
    const double slope = scale * solve(kQuadraticFloor) / kQuadraticFloor;
    return {slope * dP, slope};
  }
  const double X = solve(magnitude);
  return {scale * (dP < 0.0 ? -X : X), scale / (a + 2.0 * b * X)};
}

}  // namespace mz
