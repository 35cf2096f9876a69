#pragma once
// Duct colouring in results mode: every duct segment of the shown level drawn in the colour of
// the band its result of the shown time step falls in (the magnitude of its mass flow or of its
// pressure drop), with a legend of the bands. The range is split into equal bands, from blue
// (small) to red (large); values below or above it take the first or the last band. The range is
// either the run's largest value among the duct segments (from 0) or one the user sets.
//
// The choice belongs to the session's view, like the other display switches: it is kept while
// the program runs and is not saved in the project.

#include <cstdint>
#include <string>
#include <vector>

#include "units/UnitTables.h"

namespace mz {

class Project;
class Resultsw;

enum class DuctQuantity { None = 0, Flow = 1, PressureDrop = 2 };

inline constexpr int kMinDuctBands = 2;
inline constexpr int kMaxDuctBands = 6;

struct DuctColouring {
  DuctQuantity quantity = DuctQuantity::None;
  bool automatic = true;
  // The range when not automatic, SI (kg/s or Pa).
  float low = 0.0f;
  float high = 0.0f;
  int bands = 5;
  // The display units of the range and the legend, by quantity.
  std::int16_t flowUnit = 0;
  std::int16_t pressureUnit = 0;
  bool operator==(const DuctColouring&) const = default;
};

struct DuctRange {
  float low = 0.0f;
  float high = 0.0f;
};

// The unit family of a quantity (mass flow rate or pressure difference).
UnitType unitTypeOf(DuctQuantity quantity);
// The display unit the settings give a quantity.
int displayUnitOf(const DuctColouring& c);

// The colour-table index of band `band` of `bands`, along a ramp from blue to red.
std::uint8_t bandColour(int band, int bands);

// The band of a magnitude: low..high in `bands` equal parts, each holding its lower end; values
// below low are in the first band, those at or above high in the last.
int bandOf(float magnitude, DuctRange range, int bands);

// The range in use: the user's, or 0 to `largest` (the run's largest magnitude) when automatic.
DuctRange rangeOf(const DuctColouring& c, float largest);

// The run's largest magnitude of the quantity among the duct segments' records (0 without any).
float largestDuctValue(const DuctColouring& c, const Project& project, const Resultsw& reader);

struct LegendEntry {
  std::uint8_t colour = 0;
  std::string text;
  bool operator==(const LegendEntry&) const = default;
};

struct DuctLegend {
  std::string title;  // "Duct flow (kg/s)", "Duct pressure drop (Pa)"
  std::vector<LegendEntry> entries;
};

// The legend of the bands, lowest first, in the quantity's display unit: "< b1", "b1 to b2", ...,
// ">= bn-1". Empty for DuctQuantity::None.
DuctLegend ductLegend(const DuctColouring& c, DuctRange range);

// The colour of every duct segment of the shown step (index: segment number, 0 unused); -1 for
// a segment that has no record in the results.
std::vector<std::int16_t> ductBandColours(const DuctColouring& c, DuctRange range,
                                          const Project& project, const Resultsw& reader);

}  // namespace mz
