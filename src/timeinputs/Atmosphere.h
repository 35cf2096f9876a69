#pragma once
// Moist air and site relations shared by the weather sheet, the humidity command, the results
// and the plots: the saturation pressure of water vapour and its inverse, the humidity ratio,
// the barometric pressure at an altitude and the wind speed modifier of a site.

#include <optional>

namespace mz {

// Limits of the steady barometric pressure, Pa.
inline constexpr double kMinBarometricPressure = 10000.0;
inline constexpr double kMaxBarometricPressure = 120000.0;

// Saturation pressure of water vapour (Pa) at T (K), over ice below 273.16 K and over water from
// there up; T is held to 203..373 K.
double saturationPressure(double T);

// The temperature (K, 203..373) whose saturation pressure is `pws` (Pa), to a relative
// tolerance of 1e-5 in the pressure; pressures beyond the range give its ends.
double saturationTemperature(double pws);

// Humidity ratio W, kg water per kg dry air, of air at Ta (K), relative humidity rh (0..1) and
// barometric pressure Pb (Pa). Nothing when the vapour pressure reaches the barometric
// pressure (hot, humid air at a low pressure), where no ratio exists.
std::optional<double> humidityRatio(double Ta, double rh, double Pb);

// Barometric pressure (Pa) of the standard atmosphere at an altitude z (m). Nothing when it
// falls outside the limits of the steady barometric pressure (below about -1400 m or high
// above the range of the site's altitude).
std::optional<double> altitudePressure(double z);

// Wind speed modifier (A0 * (H / 10)^a)^2 for a wall or roof height H (m), terrain constant A0
// and velocity profile exponent a.
double windSpeedModifier(double H, double A0, double a);

}  // namespace mz
