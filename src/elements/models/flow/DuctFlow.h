#pragma once
// Duct segments whose loss follows Darcy-Weisbach with the Colebrook friction factor:
// dP = (f L / D + sum K) F |F| / (2 rho A^2), f from the Reynolds number (64/Re when laminar,
// Colebrook above 3500, a straight blend between), solved for the flow of a pressure difference.
// Below the flow at Reynolds number 30 the laminar coefficient's straight line takes over, as for
// every power law.

#include "elements/models/flow/FlowValue.h"

namespace mz {

struct DarcyColebrook {
  double L = 0.0;     // m
  double sumK = 0.0;  // sum of the fittings' loss coefficients
  double D = 0.2;     // hydraulic diameter, m
  double A = 0.0314;  // m2
  double r = 0.0;     // relative roughness eps / D
  double laminar = 0.0;
};

// The friction factor and its derivative with respect to the Reynolds number, the Colebrook
// equation solved to full precision.
struct Friction {
  double f = 0.0, dfdRe = 0.0;
};
Friction frictionFactor(double r, double Re);

// The pressure loss of a flow (signed like the flow) and its derivative against the flow.
FlowValue darcyPressureDrop(const DarcyColebrook& duct, double F, double rho);

// The flow of a pressure difference (rho: the upwind density) and its derivative.
FlowValue darcyFlow(const DarcyColebrook& duct, double dP, double rho);

// The laminar coefficient of a segment: the flow at Reynolds number 30 through the segment's
// losses with the laminar friction factor 64/30, at standard density.
double darcyLaminarCoefficient(const DarcyColebrook& duct);

}  // namespace mz
