/*
 * Turns filter element data into efficiency curves and combines a filter's stages into one
 * efficiency for a species. prepare converts an element, or each sub-element of a super filter,
 * into a Stage once, fitting the particle and gaseous curves as splines. stage and total then
 * evaluate these prepared curves without fitting them again. Each stage efficiency passes through
 * clampEfficiency before the stages are combined as filters in series.
 */
#include "elements/models/FilterPhysics.h"

#include <algorithm>
#include <cmath>

#include "foundation/Heap.h"
#include "ui/SilentUi.h"

namespace mz {

namespace {

// NaN or infinite efficiencies count as 0, and the rest are held to the range 0 to 1.
double clampEfficiency(double e) {
  return std::isfinite(e) ? std::clamp(e, 0.0, 1.0) : 0.0;
}

// The spline through the table's points, checked beforehand so that the fit says nothing.
std::optional<SplineTable> fitQuietly(SplineTable table) {
  // A spline needs at least two points, with finite values and strictly increasing x. Checking
  // this here keeps the fit itself from reporting anything.
  if (table.size() < 2) return std::nullopt;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!std::isfinite(table[i].x) || !std::isfinite(table[i].y)) return std::nullopt;
    if (i > 0 && !(table[i - 1].x < table[i].x)) return std::nullopt;
  }
  // The reporter writes to a silent UI, so a failed fit gives nothing instead of a notice.
  SilentUi silent;
  ErrorReporter quiet(silent);
  if (!fitCubicSpline(quiet, table)) return std::nullopt;
  return table;
}

}  // namespace

std::optional<SplineTable> particleCurve(std::span<const EfficiencyPoint> points) {
  SplineTable table;
  for (const EfficiencyPoint& p : points) {
    // Particle curves are fitted against log10 of size, so every size must be positive. One bad
    // point drops the whole curve.
    if (!(p.x > 0.0f)) return std::nullopt;
    table.push_back({std::log10(static_cast<double>(p.x)), p.efficiency});
  }
  return fitQuietly(std::move(table));
}

std::optional<SplineTable> loadingCurve(std::span<const EfficiencyPoint> points) {
  SplineTable table;
  for (const EfficiencyPoint& p : points) table.push_back({p.x, p.efficiency});
  return fitQuietly(std::move(table));
}

double curveValue(const SplineTable& curve, double x) {
  if (curve.empty()) return 0.0;
  // Outside the table's range the end value is held, not extrapolated.
  if (x <= curve.front().x) return curve.front().y;
  if (x >= curve.back().x) return curve.back().y;
  std::size_t hint = 0;
  return evaluateSpline(curve, x, hint).y;
}

double particleEfficiency(const SplineTable& curve, double size) {
  if (!(size > 0.0)) return 0.0;
  return clampEfficiency(curveValue(curve, std::log10(size)));
}

double gaseousEfficiency(const SplineTable& curve, double breakthrough, double loading) {
  // With no curve, or past the last tabulated loading, the filter is taken as broken through and
  // gives its breakthrough efficiency.
  if (curve.empty() || loading > curve.back().x) return clampEfficiency(breakthrough);
  return clampEfficiency(curveValue(curve, loading));
}

double constantEfficiency(const ConstantEfficiencyData& data, Ref<Species> species) {
  for (const SpeciesEfficiency& e : data.species)
    if (e.species == species) return clampEfficiency(e.efficiency);
  // A species that is not listed passes unfiltered.
  return 0.0;
}

double stagedEfficiency(std::span<const double> stages) {
  double passing = 1.0;
  // Stages act in series. For example, 0.5 and 0.8 let 0.5 * 0.2 = 0.1 pass, which gives 0.9.
  for (double e : stages) passing *= 1.0 - clampEfficiency(e);
  return 1.0 - passing;
}

std::optional<FilterEfficiency::Stage> FilterEfficiency::prepareStage(
    const FilterElement& element) {
  // The data decide the model: a type code that disagrees with them is not trusted.
  Stage stage;
  if (const auto* cef = std::get_if<ConstantEfficiencyData>(&element.typeData)) {
    stage.type = FilterType::Cef;
    stage.constant = *cef;
    return stage;
  }
  if (const auto* pf0 = std::get_if<ParticleFilterData>(&element.typeData)) {
    std::optional<SplineTable> curve = particleCurve(pf0->points);
    if (!curve) return std::nullopt;
    stage.type = FilterType::Pf0;
    stage.particle = std::move(*curve);
    return stage;
  }
  if (const auto* gf0 = std::get_if<GaseousFilterData>(&element.typeData)) {
    stage.type = FilterType::Gf0;
    for (const GaseousSpecies& g : gf0->species) {
      std::optional<SplineTable> curve = loadingCurve(g.points);
      if (!curve) return std::nullopt;
      stage.gases.push_back({g.species, g.breakthrough, std::move(*curve)});
    }
    return stage;
  }
  return std::nullopt;
}

std::optional<FilterEfficiency> FilterEfficiency::prepare(
    const FilterElement& element, const ElementList<FilterElement>& elements) {
  FilterEfficiency prepared;
  if (const auto* spf = std::get_if<SuperFilterData>(&element.typeData)) {
    for (Ref<FilterElement> ref : spf->subElements) {
      const FilterElement* sub = elements.find(ref);
      // A super filter may not contain another super filter. A sub-element that is missing or
      // fails makes the whole preparation fail instead of being skipped.
      if (!sub || std::holds_alternative<SuperFilterData>(sub->typeData)) return std::nullopt;
      std::optional<Stage> stage = prepareStage(*sub);
      if (!stage) return std::nullopt;
      prepared.stages_.push_back(std::move(*stage));
    }
    return prepared;
  }
  std::optional<Stage> stage = prepareStage(element);
  if (!stage) return std::nullopt;
  prepared.stages_.push_back(std::move(*stage));
  return prepared;
}

double FilterEfficiency::stage(std::size_t index, Ref<Species> species, double diameter,
                               double loading) const {
  // An index past the last stage gives 0, the efficiency of no filter.
  if (index >= stages_.size()) return 0.0;
  const Stage& s = stages_[index];
  switch (s.type) {
    case FilterType::Cef:
      return constantEfficiency(s.constant, species);
    case FilterType::Pf0:
      return particleEfficiency(s.particle, diameter);
    case FilterType::Gf0:
      for (const Stage::Gas& g : s.gases)
        if (g.species == species) return gaseousEfficiency(g.curve, g.breakthrough, loading);
      return 0.0;
    // Super filters are split into their stages at preparation, so prepareStage never gives a
    // stage of this type.
    case FilterType::Spf:
      break;
  }
  return 0.0;
}

double FilterEfficiency::total(Ref<Species> species, double diameter,
                               std::span<const double> loadings) const {
  std::vector<double> each;
  for (std::size_t i = 0; i < stages_.size(); ++i)
    each.push_back(stage(i, species, diameter, i < loadings.size() ? loadings[i] : 0.0));
  return stagedEfficiency(each);
}

}  // namespace mz
