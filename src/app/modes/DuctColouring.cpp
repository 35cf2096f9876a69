/*
 * Colours duct segments from simulation results by banding each segment's absolute flow or
 * pressure drop over a range, and builds the matching legend. rangeOf takes the user's range, or 0
 * to the largest value from largestDuctValue when automatic. bandOf maps a magnitude to a band,
 * and bandColour picks that band's colour from the ramp for the band count. ductBandColours fills
 * a table indexed by duct number, and ductLegend labels the band edges in display units.
 */
#include "app/modes/DuctColouring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "units/Units.h"

namespace mz {

namespace {

// Colour-table indexes: blue, sky blue, green, yellow, orange, red.
constexpr std::uint8_t kBlue = 26, kSky = 28, kGreen = 18, kYellow = 13, kOrange = 7, kRed = 2;

// The ramp of each number of bands, so that neighbouring bands stay told apart.
constexpr std::array<std::array<std::uint8_t, kMaxDuctBands>, kMaxDuctBands - kMinDuctBands + 1>
    kRamps = {{
        {kBlue, kRed},
        {kBlue, kGreen, kRed},
        {kBlue, kGreen, kYellow, kRed},
        {kBlue, kSky, kGreen, kYellow, kRed},
        {kBlue, kSky, kGreen, kYellow, kOrange, kRed},
    }};

// Only the converted value is kept.
float shown(float si, UnitType type, int unit) {
  return static_cast<float>(
      tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt).value);
}

std::string number(float value) {
  return cformat("%.3g", static_cast<double>(value));
}

}  // namespace

UnitType unitTypeOf(DuctQuantity quantity) {
  return quantity == DuctQuantity::PressureDrop ? UnitType::PressureDifference
                                                : UnitType::MassFlowRate;
}

int displayUnitOf(const DuctColouring& c) {
  return c.quantity == DuctQuantity::PressureDrop ? c.pressureUnit : c.flowUnit;
}

std::uint8_t bandColour(int band, int bands) {
  // Clamping keeps both indexes inside kRamps.
  bands = std::clamp(bands, kMinDuctBands, kMaxDuctBands);
  band = std::clamp(band, 0, bands - 1);
  return kRamps[std::size_t(bands - kMinDuctBands)][std::size_t(band)];
}

int bandOf(float magnitude, DuctRange range, int bands) {
  bands = std::clamp(bands, kMinDuctBands, kMaxDuctBands);
  const float width = range.high - range.low;
  // A range of no width (a run without flow) has its values in the first band.
  if (!(width > 0.0f) || !std::isfinite(magnitude)) return magnitude > range.high ? bands - 1 : 0;
  // For example, range 0 to 10 with 4 bands puts 6 at 2.4, band 2. A value of 10 gives 4, which is
  // capped to band 3.
  const float at = (magnitude - range.low) / width * float(bands);
  // Values below low, and NaN, fall in band 0.
  if (!(at >= 0.0f)) return 0;
  return std::min(bands - 1, static_cast<int>(at));
}

DuctRange rangeOf(const DuctColouring& c, float largest) {
  // The automatic range runs from 0 to largest, or collapses to 0 to 0 when largest is not
  // positive and finite.
  if (!c.automatic) return {c.low, c.high};
  return {0.0f, std::isfinite(largest) && largest > 0.0f ? largest : 0.0f};
}

float largestDuctValue(const DuctColouring& c, const Project& project, const Resultsw& reader) {
  const std::span<const float> largest =
      c.quantity == DuctQuantity::PressureDrop ? reader.largestDP() : reader.largestFlow();
  float value = 0.0f;
  for (int n = 1; n <= project.ducts.count(); ++n) {
    // ductRecord maps a duct number to a 1-based record; records outside the span are skipped.
    const std::int32_t record = SimRecordNumbers::at(reader.records().ductRecord, n);
    if (record >= 1 && std::size_t(record) <= largest.size())
      value = std::max(value, largest[std::size_t(record - 1)]);
  }
  return value;
}

DuctLegend ductLegend(const DuctColouring& c, DuctRange range) {
  DuctLegend legend;
  if (c.quantity == DuctQuantity::None) return legend;
  const UnitType type = unitTypeOf(c.quantity);
  const int unit = displayUnitOf(c);
  legend.title = c.quantity == DuctQuantity::Flow ? "Duct flow (" : "Duct pressure drop (";
  legend.title += unitLabel(type, unit);
  legend.title += ')';
  // For example, range 0 to 10 with 4 bands gives "< 2.5", "2.5 to 5", "5 to 7.5" and ">= 7.5".
  // The edges are converted to the display unit and printed with %.3g.
  const int bands = std::clamp(c.bands, kMinDuctBands, kMaxDuctBands);
  auto edge = [&](int i) {
    return number(
        shown(range.low + (range.high - range.low) * float(i) / float(bands), type, unit));
  };
  for (int i = 0; i < bands; ++i) {
    // Built by appending: g++ 12 at -O3 takes an assignment of a literal for a read of
    // uninitialised bytes.
    std::string text;
    if (i == 0)
      text.append("< ").append(edge(1));
    else if (i == bands - 1)
      text.append(">= ").append(edge(i));
    else
      text.append(edge(i)).append(" to ").append(edge(i + 1));
    legend.entries.push_back({bandColour(i, bands), std::move(text)});
  }
  return legend;
}

std::vector<std::int16_t> ductBandColours(const DuctColouring& c, DuctRange range,
                                          const Project& project, const Resultsw& reader) {
  // Holds one entry per duct number, so index 0 is unused. -1 marks a duct with no colour.
  std::vector<std::int16_t> colours(std::size_t(project.ducts.count()) + 1, -1);
  if (c.quantity == DuctQuantity::None) return colours;
  const std::span<const SimPathRecord> loaded = reader.loadedPaths();
  for (int n = 1; n <= project.ducts.count(); ++n) {
    const std::int32_t record = SimRecordNumbers::at(reader.records().ductRecord, n);
    if (record < 1 || std::size_t(record) > loaded.size()) continue;
    const SimPathRecord& r = loaded[std::size_t(record - 1)];
    // The absolute value makes flow direction and the sign of the drop irrelevant to the band.
    const float magnitude = std::fabs(c.quantity == DuctQuantity::Flow ? r.flow0 : r.dP);
    colours[std::size_t(n)] = bandColour(bandOf(magnitude, range, c.bands), c.bands);
  }
  return colours;
}

}  // namespace mz
