/*
 * Moist air relations built on one pair of saturation pressure fits, split at the triple point.
 * The inverse and the humidity ratio both go through saturationPressure, so its clamp to 203..373
 * K bounds them as well.
 */
#include "timeinputs/Atmosphere.h"

#include <algorithm>
#include <cmath>

namespace mz {

namespace {

constexpr double kMinT = 203.0, kMaxT = 373.0, kTriplePoint = 273.16;

}  // namespace

double saturationPressure(double T) {
  // Temperatures outside the range give the pressure at the nearer end instead of stretching the
  // fits past it.
  T = std::clamp(T, kMinT, kMaxT);
  const double lnT = std::log(T);
  if (T < kTriplePoint) {
    const double ln =
        -5674.5359 / T + 6.3925247 +
        T * (-0.009677843 + T * (6.2215701e-07 + T * (2.0747825e-09 + T * -9.484024e-13))) +
        4.1635019 * lnT;
    return std::exp(ln);
  }
  const double ln = -5800.2206 / T + 1.3914993 +
                    T * (-0.048640239 + T * (4.1764768e-05 + T * -1.4452093e-08)) + 6.5459673 * lnT;
  return std::exp(ln);
}

double saturationTemperature(double pws) {
  double lo = kMinT, hi = kMaxT;
  // The negated comparison also sends a NaN pressure to the low end.
  if (!(pws > saturationPressure(lo))) return lo;
  if (pws >= saturationPressure(hi)) return hi;
  // The pressure rises with the temperature, so bisection closes in; 60 halvings take the
  // interval below any representable step, the tolerance ends it much sooner.
  double mid = 0.5 * (lo + hi);
  for (int i = 0; i < 60; ++i) {
    mid = 0.5 * (lo + hi);
    const double p = saturationPressure(mid);
    // The loop stops once the pressure is within a relative 1e-5 of the target. If that never
    // happens, the last midpoint is returned after 60 halvings.
    if (std::fabs(p - pws) <= 1e-5 * pws) break;
    (p < pws ? lo : hi) = mid;
  }
  return mid;
}

std::optional<double> humidityRatio(double Ta, double rh, double Pb) {
  const double Pw = rh * saturationPressure(Ta);
  // Written negated so that a NaN difference also gives nothing. A zero or negative difference
  // would make the ratio infinite or negative.
  if (!(Pb - Pw > 0.0)) return std::nullopt;
  return 0.62472 * Pw / (Pb - Pw);
}

std::optional<double> altitudePressure(double z) {
  const double base = 1.0 - 2.25569e-5 * z;
  // Once z is high enough for base to reach zero or below, pow would give zero or NaN, so those
  // altitudes give nothing before the limit check.
  if (!(base > 0.0)) return std::nullopt;
  const double Pb = 101325.0 * std::pow(base, 5.256);
  if (Pb < kMinBarometricPressure || Pb > kMaxBarometricPressure) return std::nullopt;
  return Pb;
}

double windSpeedModifier(double H, double A0, double a) {
  const double m = A0 * std::pow(H / 10.0, a);
  return m * m;
}

}  // namespace mz
