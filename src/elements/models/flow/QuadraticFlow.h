#pragma once
// Quadratic elements: dP = a X + b X |X| with X the mass flow or the volume flow, solved for X in
// a form that stays exact as b goes to 0. Below 0.01 Pa the flow is the secant through the flow
// at 0.01 Pa, so the derivative stays finite at dP = 0 even when a = 0.

#include "elements/models/flow/FlowValue.h"

namespace mz {

enum class QuadraticForm {
  Volume,         // "qfr_qab": X = Q, F = rho Q
  Mass,           // "qfr_fab": X = F, as stated
  DensityScaled,  // "qfr_crack", "qfr_test2": X = F with a and b derived at standard density,
                  // both scaled by rho0 / rho (laminar a ~ mu / rho, loss b ~ 1 / rho)
};

struct QuadraticCoefficients {
  double a = 0.0, b = 0.0;
  QuadraticForm form = QuadraticForm::Mass;
};

inline constexpr double kQuadraticFloor = 0.01;  // Pa

// True when the relation rises monotonically: a, b >= 0 and not both 0.
bool usableQuadratic(const QuadraticCoefficients& q);
FlowValue quadraticFlow(const QuadraticCoefficients& q, double dP, double rho);

}  // namespace mz
