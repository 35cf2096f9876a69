#include "elements/models/flow/TwoWayFlow.h"

#include <algorithm>
#include <cmath>

namespace mz {

namespace {

TwoWayValue oneWay(double F, double dFdP) {
  return {F, 0.0, dFdP};
}

TwoWayValue split(double positive, double negative, double dFdP) {
  if (positive > 0.0 && negative < 0.0) return {positive, negative, dFdP};
  return oneWay(positive + negative, dFdP);
}

}  // namespace

TwoWayValue doorFlow(const DoorOpening& door, double dPb, OpeningSide first, OpeningSide second,
                     double g) {
  const double G = g * (first.rho - second.rho);
  const double h = door.h;
  const double n = door.n;
  const bool isothermal = std::fabs(first.T - second.T) < door.dTmin;
  if (isothermal || std::fabs(G) * h < 1e-6 * std::max(std::fabs(dPb), 1e-3)) {
    // The profile is flat enough: the mean (mid-height) difference drives the whole opening.
    const double dPm = dPb - 0.5 * G * h;
    const PowerLawCoefficients whole{door.C, n, door.laminar, FlowForm::DensityRoot};
    const FlowValue v = powerLawFlow(whole, dPm, dPm >= 0.0 ? first.rho : second.rho);
    return oneWay(v.F, v.dFdP);
  }
  // dP(y) = dPb - G y over 0..h: integrate C/h sqrt(rho) |dP|^n strip by strip, the part above
  // zero flowing forward with the first side's air and the part below backward with the second's.
  const double dPt = dPb - G * h;
  const double k = door.C / h;
  auto above = [](double u) { return u > 0.0 ? u : 0.0; };
  auto below = [](double u) { return u < 0.0 ? -u : 0.0; };
  const double n1 = n + 1.0;
  const double positive =
      k * std::sqrt(first.rho) * (std::pow(above(dPb), n1) - std::pow(above(dPt), n1)) / (n1 * G);
  const double negative =
      -k * std::sqrt(second.rho) * (std::pow(below(dPt), n1) - std::pow(below(dPb), n1)) / (n1 * G);
  // Positive whenever |G| h is not negligible: the two ends of the profile are |G| h apart. (The
  // whole opening's laminar slope is no floor for it: thousands of times the two-way slope, it
  // would stall Newton.)
  const double dFdP =
      k * std::sqrt(first.rho) * (std::pow(above(dPb), n) - std::pow(above(dPt), n)) / G +
      k * std::sqrt(second.rho) * (std::pow(below(dPt), n) - std::pow(below(dPb), n)) / G;
  return split(positive, negative, dFdP);
}

TwoWayValue twoOpeningFlow(const TwoOpenings& openings, double dPb, OpeningSide first,
                           OpeningSide second, double g) {
  const double G = g * (first.rho - second.rho);
  double positive = 0.0, negative = 0.0, dFdP = 0.0;
  for (double y : {0.5 * openings.h - openings.dh, 0.5 * openings.h + openings.dh}) {
    const double dP = dPb - G * y;
    const FlowValue v = powerLawFlow(openings.half, dP, dP >= 0.0 ? first.rho : second.rho);
    (v.F >= 0.0 ? positive : negative) += v.F;
    dFdP += v.dFdP;
  }
  return split(positive, negative, dFdP);
}

}  // namespace mz
