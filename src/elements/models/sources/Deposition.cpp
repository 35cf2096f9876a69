/*
 * Each function builds its source terms as products of its inputs and clamps every part at zero;
 * loadingAfter spreads the net deposited mass over the area.
 */
#include "elements/models/sources/Deposition.h"

#include <algorithm>

namespace mz {

SourceTerms depositionVelocity(double a, double Vd, double As, double rho) {
  return {0.0, std::max(0.0, a * Vd * As * rho)};
}

SourceTerms depositionRate(double a, double Kd, double V, double rho) {
  return {0.0, std::max(0.0, a * Kd * V * rho)};
}

SourceTerms resuspension(double a, double Vd, double r, double Ad, double Ar, double rho,
                         double L) {
  return {std::max(0.0, a * r * Ar * L), std::max(0.0, a * Vd * Ad * rho)};
}

double loadingAfter(double L, double area, double deposited) {
  // A zero, negative or NaN area resets the loading to zero.
  if (!(area > 0.0)) return 0.0;
  return std::max(0.0, L + deposited / area);
}

}  // namespace mz
