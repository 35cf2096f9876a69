#pragma once
// The filter data sheets' charts and the fit check of their OK: the particle curve sampled on a
// log size axis a decade beyond each end, the gaseous curve of one species against loading, each
// with the segments the shape check refuses drawn in their own style, and the check that turns
// such segments into "Unacceptable curve fit.", with the checks of the points before it. Kept apart
// from the sheets so that the command line and the benchmarks use them without a sheet.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/FilterTypes.h"
#include "physics/Linear.h"

namespace mz {

class ErrorReporter;
class Project;
class UnitConverter;

namespace chart {
struct Chart;
}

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

// The checks of the particle and gaseous data sheets' OK before the fit, as their notices say
// them: too few points, a size not above 0 (read from a file), a gaseous species with fewer than
// 4 points (named); nothing when the points may be fitted.
std::optional<std::string> particlePointsRefusal(const ParticleFilterData& data);
std::optional<std::string> gaseousPointsRefusal(const Project& project,
                                                const GaseousFilterData& data);
// The tables the curves are fitted on: log10 of the size in the data's own unit, as the chart
// shows it, and the loading.
SplineTable particleFitTable(UnitConverter& units, const ParticleFilterData& data);
SplineTable loadingFitTable(const std::vector<EfficiencyPoint>& points);

// The fit's checks of OK with their reports: the spline through the table and checkSpline in
// `mode`; "Unacceptable curve fit." with the flagged segments (ERROR box) refuses it. The
// findings, when the fit itself succeeded.
std::optional<SplineFindings> acceptCurve(ErrorReporter& reporter, SplineTable table,
                                          SplineCheck mode);

}  // namespace mz
