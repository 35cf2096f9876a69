/*
 * Builds the filter sheets' charts and the checks their OK runs before and after the curve fit.
 * Each chart draws the data points and then, when a curve can be formed, 1001 samples of it. The
 * samples are split into runs by the segment each falls in, so segments flagged by the shape check
 * are drawn red and dashed. The flags come from the caller or from quietFindings, which runs the
 * same check with notices silenced. acceptCurve is the reporting form used on OK: it fits, checks,
 * and shows "Unacceptable curve fit." for any flagged segment.
 */
#include "elements/sheets/FilterCharts.h"

#include <cmath>
#include <functional>

#include "chart/Chart.h"
#include "elements/models/FilterPhysics.h"
#include "elements/sheets/PointFields.h"
#include "elements/sheets/SplineEditor.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "ui/SilentUi.h"
#include "units/Units.h"

namespace mz {

namespace {

constexpr std::string_view kEfficiencyTitle = "Filtration Efficiency";

// Each series of the curve is one run of samples inside or outside the flagged segments, so that
// the flagged ones are drawn in their own style; neighbouring runs share their end sample.
void addCurve(chart::Plot& plot, const std::vector<double>& x, const std::vector<double>& y,
              const std::function<bool(std::size_t)>& flagged) {
  chart::Series run;
  bool runFlagged = false;
  auto finish = [&plot, &run, &runFlagged] {
    // A run of fewer than two samples is not drawn; that can only be the first run.
    if (run.x.size() < 2) return;
    run.label = runFlagged ? "Unacceptable segment" : "Filter curve";
    run.style.color = runFlagged ? chart::Color{220, 0, 0} : chart::Color{0, 0, 200};
    run.style.dash = runFlagged ? chart::Dash::Dashed : chart::Dash::Solid;
    plot.add(run);
  };
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const bool f = flagged(i);
    if (i > 0 && f != runFlagged) {
      const double lastX = run.x.back(), lastY = run.y.back();
      finish();
      run = chart::Series{};
      run.x.push_back(lastX);
      run.y.push_back(lastY);
    }
    runFlagged = f;
    run.x.push_back(x[i]);
    run.y.push_back(y[i]);
  }
  finish();
}

// The segment of the curve that holds x, or nothing outside the points.
std::optional<std::size_t> segmentOf(const SplineTable& curve, double x) {
  // Segment i runs from point i to point i+1, and a knot belongs to the segment it starts, except
  // the last point, which falls in the last segment. For points at x = 0, 1, 2, 3: x = 1 gives 1,
  // x = 1.5 gives 1, and x = 3 gives 2.
  if (curve.size() < 2 || x < curve.front().x || x > curve.back().x) return std::nullopt;
  std::size_t i = 0;
  while (i + 2 < curve.size() && x >= curve[i + 1].x) ++i;
  return i;
}

chart::Series pointSeries(const std::vector<double>& x, const std::vector<double>& y) {
  chart::Series marks;
  marks.label = "Data points";
  marks.kind = chart::SeriesKind::Points;
  marks.style.marker = chart::Marker::Circle;
  marks.x = x;
  marks.y = y;
  return marks;
}

// The segments the shape check flags, found without notices (for the charts).
std::vector<bool> quietFindings(const SplineTable& curve, SplineCheck mode) {
  SilentUi silent;
  ErrorReporter quiet(silent);
  return checkSpline(quiet, "", curve, mode).flagged;
}

}  // namespace

// Sizes that are not positive or not ordered (NaN included) give no samples. For 1e-6 and 1e-5 the
// exponents run from -7 to -4, so the 1001 samples are 0.003 decades apart, from 1e-7 to 1e-4.
std::vector<double> particleChartSizes(double smallest, double largest) {
  std::vector<double> sizes;
  if (!(smallest > 0.0) || !(largest >= smallest)) return sizes;
  const double from = std::log10(smallest) - 1.0, to = std::log10(largest) + 1.0;
  for (int k = 0; k < kParticleChartSamples; ++k)
    sizes.push_back(std::pow(10.0, from + (to - from) * k / (kParticleChartSamples - 1)));
  return sizes;
}

std::shared_ptr<chart::Chart> particleChart(UnitConverter& units, const ParticleFilterData& data,
                                            const std::vector<bool>& flagged) {
  auto drawn = std::make_shared<chart::Chart>();
  drawn->legend = false;
  drawn->x.title = "Particle Mean Diameter";
  drawn->x.unit = unitLabel(UnitType::Length, data.sizeUnit);
  drawn->x.scale = chart::Scale::Log;
  chart::Plot& plot = drawn->addPlot();
  plot.y.title = kEfficiencyTitle;
  // Sizes are stored in one unit and converted only for display on the axis, while the curve and
  // its segments are looked up at log10 of the stored size.
  auto shown = [&units, &data](double size) {
    return displayValue(units, size, UnitType::Length, data.sizeUnit);
  };
  std::vector<double> x, y;
  for (const EfficiencyPoint& p : data.points)
    if (p.x > 0.0f) {
      x.push_back(shown(p.x));
      y.push_back(p.efficiency);
    }
  plot.add(pointSeries(x, y));
  const std::optional<SplineTable> curve = particleCurve(data.points);
  if (!curve) return drawn;
  const std::vector<bool> bad =
      flagged.empty() ? quietFindings(*curve, SplineCheck::Efficiency) : flagged;
  // The sample range comes from the first and last points as they are stored, so the points are
  // taken to be in increasing size.
  const std::vector<double> sizes = particleChartSizes(data.points.front().x, data.points.back().x);
  std::vector<double> cx, cy;
  for (double s : sizes) {
    cx.push_back(shown(s));
    cy.push_back(curveValue(*curve, std::log10(s)));
  }
  // A sample outside the curve's points, or in a segment beyond the flag vector, is drawn as
  // acceptable.
  addCurve(plot, cx, cy, [&](std::size_t i) {
    const auto segment = segmentOf(*curve, std::log10(sizes[i]));
    return segment && *segment < bad.size() && bad[*segment];
  });
  return drawn;
}

std::shared_ptr<chart::Chart> loadingChart(const std::vector<EfficiencyPoint>& points,
                                           const std::vector<bool>& flagged) {
  auto drawn = std::make_shared<chart::Chart>();
  drawn->legend = false;
  drawn->x.title = "Relative Loading [Mass Species / Mass Filter]";
  chart::Plot& plot = drawn->addPlot();
  plot.y.title = kEfficiencyTitle;
  std::vector<double> x, y;
  for (const EfficiencyPoint& p : points) {
    x.push_back(p.x);
    y.push_back(p.efficiency);
  }
  plot.add(pointSeries(x, y));
  const std::optional<SplineTable> curve = loadingCurve(points);
  if (!curve) return drawn;
  const std::vector<bool> bad =
      flagged.empty() ? quietFindings(*curve, SplineCheck::FallingEfficiency) : flagged;
  // The loading curve is sampled linearly across the range of its own points, with no margin
  // beyond the ends.
  const double from = curve->front().x, to = curve->back().x;
  std::vector<double> cx, cy;
  for (int k = 0; k < kParticleChartSamples; ++k) {
    const double l = from + (to - from) * k / (kParticleChartSamples - 1);
    cx.push_back(l);
    cy.push_back(curveValue(*curve, l));
  }
  addCurve(plot, cx, cy, [&](std::size_t i) {
    const auto segment = segmentOf(*curve, cx[i]);
    return segment && *segment < bad.size() && bad[*segment];
  });
  return drawn;
}

std::optional<std::string> particlePointsRefusal(const ParticleFilterData& data) {
  // The checks run in order and only the first failure is returned. `!(p.x > 0)` also refuses NaN
  // sizes.
  if (data.points.size() < 3)
    return std::string("Particle filter element requires at least 3 data points.");
  // Sizes come from the entry field within its bounds; these were read from a file.
  for (const EfficiencyPoint& p : data.points)
    if (!(p.x > 0.0f)) return std::string("Particle sizes must be greater than 0.");
  return std::nullopt;
}

std::optional<std::string> gaseousPointsRefusal(const Project& project,
                                                const GaseousFilterData& data) {
  // Every species needs a curve it can be fitted with: a curve of fewer points would reach the
  // engine unchecked.
  std::string text = "Minimum of 4 data points required.";
  // With no species at all the text names none; otherwise it names the first species short of 4
  // points, shown as "?" when that species is not in the project.
  if (data.species.empty()) return text;
  for (const GaseousSpecies& g : data.species)
    if (g.points.size() < 4) {
      const Species* s = project.species.find(g.species);
      return text.append("\nSpecies ").append(s ? s->name : std::string("?"));
    }
  return std::nullopt;
}

// The x of each row is log10 of the size converted to the data's unit, so the fit works in the
// same units the chart axis shows.
SplineTable particleFitTable(UnitConverter& units, const ParticleFilterData& data) {
  SplineTable table;
  for (const EfficiencyPoint& p : data.points)
    table.push_back(
        {std::log10(displayValue(units, p.x, UnitType::Length, data.sizeUnit)), p.efficiency});
  return table;
}

SplineTable loadingFitTable(const std::vector<EfficiencyPoint>& points) {
  SplineTable table;
  for (const EfficiencyPoint& p : points) table.push_back({p.x, p.efficiency});
  return table;
}

// The fit's own failure gives nothing. A successful fit returns its findings even when segments
// are flagged, after the ERROR box, so callers must refuse on findings->any() as well.
std::optional<SplineFindings> acceptCurve(ErrorReporter& reporter, SplineTable table,
                                          SplineCheck mode) {
  if (!fitCubicSpline(reporter, table)) return std::nullopt;
  SplineFindings findings = checkSpline(reporter, "", table, mode);
  if (findings.any())
    reporter.showMessage(2, {unacceptableFitText(findings.flagged, findings.messages)});
  return findings;
}

}  // namespace mz
