#pragma once
// The data sheets of the simple filter models: "Constant Efficiency Filter Data" (an efficiency
// per species), "Simple Particle Filter Data" (efficiency against particle size, charted on a
// log size axis) and "Simple Gaseous Filter Data" (per species, efficiency against loading and a
// breakthrough efficiency). Each works on its own copy of the data; OK writes it into the data
// it was given, after the model's checks (the curves are fitted and checked, never stored).

#include <memory>
#include <string_view>
#include <vector>

#include "elements/FilterSheet.h"
#include "elements/Linear.h"
#include "model/FilterTypes.h"

namespace mz {

namespace chart {
struct Chart;
}

// Field ids of the data sheets.
namespace filter_data {
inline constexpr std::string_view kEntries = "entries";  // constant: "%16s  %s" per species
inline constexpr std::string_view kSpecies = "species";  // choice of species
inline constexpr std::string_view kEfficiency = "efficiency";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kReplace = "replace";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kPoints = "points";  // "%10.3e %30.3f" per point
inline constexpr std::string_view kSize = "size";      // particle size, its unit the list's
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kBreakthrough = "breakthrough";
inline constexpr std::string_view kChart = "chart";
}  // namespace filter_data

// The sheet of the model (constant, particle or gaseous) over `data`; data of another model
// give nothing, no data yet start empty.
std::unique_ptr<Sheet> makeFilterDataSheet(FilterSheetContext& context, FilterType type,
                                           FilterData& data);

// Samples of the particle chart's curve: 1001 sizes evenly spaced in log10 from a decade below
// the smallest to a decade above the largest (m).
inline constexpr int kParticleChartSamples = 1001;
std::vector<double> particleChartSizes(double smallest, double largest);

// The particle chart: the points (sizes shown in the data's unit, on a log axis), the curve
// through them, and the segments `flagged` marks drawn in their own style. Points whose size is
// not positive are left out; without a curve only the points are drawn.
std::shared_ptr<chart::Chart> particleChart(UnitConverter& units, const ParticleFilterData& data,
                                            const std::vector<bool>& flagged = {});
// The gaseous chart of one species' points against relative loading.
std::shared_ptr<chart::Chart> loadingChart(const std::vector<EfficiencyPoint>& points,
                                           const std::vector<bool>& flagged = {});

// The fit's checks of OK with their reports: the spline through the table and checkSpline in
// `mode`; "Unacceptable curve fit." with the flagged segments (ERROR box) refuses it. The
// findings, when the fit itself succeeded.
std::optional<SplineFindings> acceptCurve(ErrorReporter& reporter, SplineTable table,
                                          SplineCheck mode);

}  // namespace mz
