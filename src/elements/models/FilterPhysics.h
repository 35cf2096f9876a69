#pragma once
// The filter element models' efficiencies, shared by the data dialogs' charts and the
// contaminant engine: the particle filter's efficiency against particle size, the gaseous
// filter's efficiency against its loading per species, the constant efficiency per species, and
// the total of filters in series (a super filter). Curves are cubic splines through the stored
// points (particle sizes on a log10 scale); beyond the points a curve holds its end value, and
// an efficiency is always within 0 to 1.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "physics/Linear.h"

namespace mz {

class ErrorReporter;

// The spline through (log10 size in m, efficiency): nothing with fewer than 2 points, a size that
// is not positive, or sizes that do not increase (no notice: the caller decides what to say).
std::optional<SplineTable> particleCurve(std::span<const EfficiencyPoint> points);
// The spline through (loading in kg/kg, efficiency), on the same terms without the log.
std::optional<SplineTable> loadingCurve(std::span<const EfficiencyPoint> points);

// The curve's value at x, held at the end values beyond the first and last points, not clamped
// (the charts show what the fit does, overshoots included).
double curveValue(const SplineTable& curve, double x);

// Efficiency of a particle filter for particles of the size (m); 0 for a size not positive.
double particleEfficiency(const SplineTable& curve, double size);
// Efficiency of a gaseous filter's species at the loading (kg species per kg filter): the curve
// up to its last loading, the breakthrough efficiency beyond it (the filter is spent).
double gaseousEfficiency(const SplineTable& curve, double breakthrough, double loading);
// The listed efficiency of the species; 0 for a species the filter does not list.
double constantEfficiency(const ConstantEfficiencyData& data, Ref<Species> species);
// Filters in series: 1 - (1 - e1)(1 - e2)...; 0 for none.
double stagedEfficiency(std::span<const double> stages);

// A filter element prepared for repeated evaluation: a simple element is one stage, a super
// element one stage per sub-element in the order the air passes them.
class FilterEfficiency {
 public:
  // Nothing when an element has no data, a curve cannot be fitted, or a super element names a
  // missing element or another super element.
  static std::optional<FilterEfficiency> prepare(const FilterElement& element,
                                                 const ElementList<FilterElement>& elements);

  std::size_t stages() const { return stages_.size(); }
  // One stage's efficiency for the species of the mean diameter (m), at that stage's loading of
  // the species (kg/kg).
  double stage(std::size_t index, Ref<Species> species, double diameter, double loading) const;
  // All stages in series; loadings by stage (missing ones are 0).
  double total(Ref<Species> species, double diameter, std::span<const double> loadings) const;

 private:
  struct Stage {
    FilterType type = FilterType::Cef;
    ConstantEfficiencyData constant;
    SplineTable particle;
    struct Gas {
      Ref<Species> species;
      double breakthrough = 0.0;
      SplineTable curve;
    };
    std::vector<Gas> gases;
  };
  static std::optional<Stage> prepareStage(const FilterElement& element);

  std::vector<Stage> stages_;
};

}  // namespace mz
