/*
 * Implements the laminar transition, orifice diameter and friction factor relations.
 * darcyFrictionFactor picks a laminar, blended or turbulent branch and, for rough pipes, runs
 * colebrookRoot with up to two starts before falling back on Haaland's formula.
 */
#include "physics/FlowPhysics.h"

#include <cmath>

namespace mz {

LaminarTransition laminarTransition(double C, double n, double A, double D, double Re,
                                    FlowForm form) {
  LaminarTransition t;
  // Re = F D / (mu A), solved for the flow.
  t.Ft = Re * kAirViscosity * A / D;
  const double divisor = form == FlowForm::Volume        ? C * kAirDensity
                         : form == FlowForm::DensityRoot ? C * kRootAirDensity
                                                         : C;
  t.dPt = std::pow(t.Ft / divisor, 1.0 / n);
  // The negated test also catches NaN, which fails every comparison.
  if (!(t.dPt >= 1e-10)) t.dPt = 1e-10;
  t.laminar = t.Ft * kAirViscosity / (t.dPt * kAirDensity);
  return t;
}

double orificeDiameter(double A) {
  // 1.27324 is 4/pi, so D = sqrt(4A/pi), rounded to float precision; for example, A = 0.7854 m2
  // gives D of about 1 m.
  return static_cast<float>(std::sqrt(1.27324 * A));
}

double laminarCoefficient(double C, double n, double A, double D, double Re, FlowForm form) {
  return laminarTransition(C, n, A, D, Re, form).laminar;
}

namespace {
constexpr double kColebrookLog = 0.868589;  // 2 / ln 10
constexpr int kColebrookSteps = 50;         // quadratic convergence needs fewer than ten
}  // namespace

std::optional<double> colebrookRoot(double r, double Re, double x0) {
  const double k = 2.51 / Re;
  double x = x0;
  for (int step = 0; step < kColebrookSteps; ++step) {
    const double o = k * x + r / 3.7;
    // A Newton step on g(x) = x + (2/ln 10) ln(k x + r/3.7), whose root is the Colebrook
    // 1/sqrt(f).
    const double delta = (kColebrookLog * std::log(o) + x) / (kColebrookLog * k / o + 1.0);
    x -= delta;
    if (!std::isfinite(x)) return std::nullopt;
    if (std::fabs(delta / x) <= 1e-5) return x;
  }
  return std::nullopt;
}

double haalandFactor(double r, double Re) {
  const double x = -1.8 * std::log10(std::pow(r / 3.7, 1.11) + 6.9 / Re);
  return 1.0 / (x * x);
}

double darcyFrictionFactor(double r, double Re, double f0) {
  if (std::isnan(r) || std::isnan(Re)) return std::nan("");
  if (Re <= 2300.0) return 64.0 / Re;
  double ft = 0.0;
  if (r > 1e-7) {
    // The Colebrook value with its Reynolds term dropped, that is, its limit as Re grows.
    const double fresh = -kColebrookLog * std::log(r / 3.7);
    std::optional<double> x = colebrookRoot(r, Re, f0 > 0.0 ? 1.0 / std::sqrt(f0) : fresh);
    if (!x && f0 > 0.0) x = colebrookRoot(r, Re, fresh);
    ft = x ? 1.0 / (*x * *x) : haalandFactor(r, Re);
  } else {
    ft = Re < 100000.0 ? 0.3164 / std::pow(Re, 0.25) : 0.221 / std::pow(Re, 0.237) + 0.0032;
  }
  // Linear in Re between the two branches; at Re 2900 the result is half 64/Re and half the
  // turbulent factor.
  if (Re < 3500.0) return ((3500.0 - Re) * (64.0 / Re) + ft * (Re - 2300.0)) / 1200.0;
  return ft;
}

}  // namespace mz
