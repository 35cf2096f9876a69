#pragma once
// The wind pressure on the building's openings to the outdoors, as the wind pressure display
// computes it: the dynamic pressure of the wind, times the opening's wind speed modifier, times
// its profile's coefficient at the angle between the wind and the opening's facing (or the
// opening's constant pressure when it has no profile). Also the list of openings with their
// absolute locations that the path location file (PLD) gives the WPC translator.

#include <optional>
#include <string>
#include <vector>

#include "model/DataElements.h"

namespace mz {

class ErrorReporter;
class Project;

struct WindWeather {
  double Ta = 293.15;    // K
  double Pb = 101325.0;  // Pa
  double Ws = 1.0;       // m/s
  double Wd = 270.0;     // degrees, where the wind comes from
};

// 0.5 rho Ws^2 with rho = Pb / (287.055 Ta).
double dynamicPressure(const WindWeather& weather);

// What an opening holds of the wind: the wind flag, its profile (none: the constant pressure),
// the constant pressure, the modifier and the azimuth it faces.
struct OpeningWind {
  bool wind = false;
  const WindProfile* profile = nullptr;
  double wPset = 0.0, wPmod = 0.0, wazm = 0.0;
};
// None without the wind flag; the constant with no profile; else wPmod pdyn Cp(Wd - wazm).
std::optional<double> openingWindPressure(const OpeningWind& opening, double direction,
                                          double pdyn);

enum class OpeningKind { Path, Terminal };
std::string_view openingWord(OpeningKind kind);  // "path", "term"

struct OpeningPressure {
  OpeningKind kind = OpeningKind::Path;
  int number = 0;
  double wP = 0.0;  // Pa
};
// The wind pressure of every path with the wind flag and every terminal that opens to ambient.
std::vector<OpeningPressure> windPressures(const Project& project, const WindWeather& weather);
// The log's lines of a computation: "Computing wind pressures for %g [m/s], %g deg:" and one
// "  path %d, wP %g" or "  term %d, wP %g" line per opening.
std::string windPressureLines(const WindWeather& weather,
                              const std::vector<OpeningPressure>& pressures);

// An opening to the outdoors at its absolute location: a path to ambient at X, Y and its level's
// elevation plus its height (plus half the opening of a door or two-opening element), an
// exterior terminal at its X, Y and height on its level.
struct OpeningLocation {
  OpeningKind kind = OpeningKind::Path;
  int number = 0;
  double X = 0.0, Y = 0.0, Z = 0.0;
};
std::vector<OpeningLocation> openingLocations(const Project& project);

// Locations closer than 1.5 mm in each coordinate are the same location.
inline constexpr double kSameLocation = 0.0015;
bool sameLocation(const OpeningLocation& a, double X, double Y, double Z);

}  // namespace mz
