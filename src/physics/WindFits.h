#pragma once
// The fits of a wind pressure profile: the pressure coefficient of an opening as a function of
// the angle between the wind and the opening's facing, from points at azimuths 0 to 360 degrees.
// Linear between the points, a periodic cubic spline through them, or a trigonometric form made
// from the points at 0, 90, 180 and 270 degrees. Dialogs, readers, the wind pressure display and
// the engine all evaluate through these functions.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mz {

class ErrorReporter;

enum class WindFit : std::int16_t { Linear = 1, CubicSpline = 2, Trigonometric = 3 };

// The azimuths of a profile's points rise strictly from 0 to 360 (at least the two ends).
bool windAzimuthsInOrder(std::span<const float> azimuths);

// A fit's coefficients, or why it cannot be made (the text of the refusal; coefficients empty).
// Type 2: one record (x, y, b, c, d) per interval and the last point (x, y); type 3: k1..k4;
// type 1: none.
struct WindFitResult {
  std::vector<double> coefficients;
  std::string failure;
  bool ok() const { return failure.empty(); }
};
// The points are taken as given (azimuths rising from 0 to 360). A near-singular spline system
// is reported through `reporter`; the refusals of the fit are returned, not reported, so that a
// reader can fall back to the linear fit and a dialog can disable the fit.
WindFitResult fitWind(ErrorReporter& reporter, WindFit type, std::span<const float> azimuths,
                      std::span<const float> coefficients);

// The coefficient at `angle` (degrees, brought into 0 to 360) with the fit's coefficients as
// fitWind made them; a linear fit interpolates the points.
double windFitValue(WindFit type, std::span<const double> fit, std::span<const float> azimuths,
                    std::span<const float> coefficients, double angle);

// An angle brought into 0 to 360 degrees.
double wrapDegrees(double angle);

}  // namespace mz
