#pragma once
// Air properties and the two relations that every element model derives its coefficients with:
// the laminar coefficient that joins a power law's low-flow branch to its turbulent one, and the
// Darcy friction factor of a pipe.

#include <optional>

namespace mz {

// Air of the element models: every stored coefficient was derived at this density and viscosity.
inline constexpr double kAirDensity = 1.2041;        // kg/m3
inline constexpr double kAirViscosity = 1.81625e-5;  // kg/(m s)
inline constexpr double kRootAirDensity = 1.097315;  // sqrt(kAirDensity) as the models write it

// How a power law's C turns a pressure difference into a flow: Q = C dP^n (volume, m3/s),
// F = C dP^n (mass, kg/s), or F = C sqrt(rho) dP^n (density-root, for physical openings).
enum class FlowForm { Volume, Mass, DensityRoot };

// The flow where the Reynolds number in an opening of area A and diameter D reaches Re, the
// pressure difference at which the power law carries it, and the laminar coefficient whose
// linear branch meets the power law there.
struct LaminarTransition {
  double Ft = 0.0;       // kg/s
  double dPt = 0.0;      // Pa, at least 1e-10
  double laminar = 0.0;  // m3
};
LaminarTransition laminarTransition(double C, double n, double A, double D, double Re,
                                    FlowForm form);
// laminarTransition(...).laminar.
double laminarCoefficient(double C, double n, double A, double D, double Re, FlowForm form);

// The hydraulic diameter of a round orifice of area A, as reading a project recomputes it.
double orificeDiameter(double A);

// 1/sqrt(f) from the Colebrook equation by Newton steps from x0, for relative roughness r and
// Reynolds number Re; nothing when a step is not finite or the steps do not settle within a
// few dozen (a NaN input, or a start from which the logarithm's argument turns negative).
std::optional<double> colebrookRoot(double r, double Re, double x0);
// Haaland's explicit approximation of the Colebrook factor (within about 2 %).
double haalandFactor(double r, double Re);
// The Darcy friction factor: 64/Re up to Re 2300; above 3500 the turbulent factor (Colebrook
// for r > 1e-7, started from the previous factor f0 when f0 > 0; Blasius and its high-Re fit for
// smooth pipes); a straight blend in between. When Newton fails from f0 it restarts from the
// roughness alone, and then falls back on Haaland's formula; NaN inputs give NaN.
double darcyFrictionFactor(double r, double Re, double f0);

}  // namespace mz
