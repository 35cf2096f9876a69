/*
 * Builds one airflow element's one-way flow model from its stored data and then evaluates it.
 * prepare tries the data's variant alternatives in a fixed order (power-law kinds, backdraft
 * damper, quadratic kinds, constant flow, fan, spline), checks the coefficients, and fills a
 * non-positive laminar coefficient by deriving a copy of the element. operator() then dispatches
 * on whichever alternative is held. Where one data kind serves both forms, the element's type
 * number picks the volume or the mass form.
 */
#include "elements/models/flow/ElementFlow.h"

#include <cmath>

#include "elements/models/AfeDlg.h"
#include "model/DataElements.h"

namespace mz {

// Types 0 to 26 qualify except 18 and 19; negative types and types above 26 never do.
bool hasOneWayFlow(std::int16_t type) {
  return type >= 0 && type <= 26 && type != 18 && type != 19;
}

namespace {

// C, n and laminar of the power-law types, with the coefficient's form.
std::optional<PowerLawCoefficients> powerLawOf(const AirflowElement& e) {
  auto law = [](const auto& d, FlowForm form) {
    return PowerLawCoefficients{d.C, d.n, d.laminar, form};
  };
  const AirflowData& d = e.typeData;
  if (auto* x = std::get_if<OrificeData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<LeakageData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<ConnectionData>(&d)) return law(*x, FlowForm::DensityRoot);
  // Type 5 reads the coefficient as a volume flow; any other type holding PowerLawData reads it as
  // a mass flow.
  if (auto* x = std::get_if<PowerLawData>(&d))
    return law(*x, e.type == 5 ? FlowForm::Volume : FlowForm::Mass);
  if (auto* x = std::get_if<TestPointData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<TwoTestPointData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<CrackData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<StairwellData>(&d)) return law(*x, FlowForm::DensityRoot);
  if (auto* x = std::get_if<ShaftData>(&d)) return law(*x, FlowForm::DensityRoot);
  return std::nullopt;
}

// Rejects NaN and infinities as well as zero and negatives.
bool positive(double v) {
  return std::isfinite(v) && v > 0.0;
}

// A laminar coefficient lost from a hand-edited file comes back from the element's own
// derivation.
std::optional<double> laminarOf(ErrorReporter& reporter, const AirflowElement& e, double stored) {
  if (positive(stored)) return stored;
  // The derivation runs on a copy, so the caller's element is left as passed; a failed derivation
  // gives nothing.
  AirflowElement copy = e;
  if (!deriveAirflowElement(reporter, copy)) return std::nullopt;
  if (auto law = powerLawOf(copy)) return law->laminar;
  if (auto* x = std::get_if<BackdraftData>(&copy.typeData)) return double(x->laminar);
  return std::nullopt;
}

// Two test points can give a negative a or b; the relation is then refitted with that
// coefficient at 0, by least squares through both points.
QuadraticCoefficients monotonicFit(const QuadraticTestData& d) {
  const double F1 = d.F1, F2 = d.F2, P1 = d.dP1, P2 = d.dP2;
  QuadraticCoefficients q{d.a, d.b, QuadraticForm::DensityScaled};
  // Only the negative coefficient is dropped; with a < 0 the fit is dP = b F^2, b = sum P F^2 /
  // sum F^4. For example, F = 1 and 2 kg/s at 2 and 10 Pa give b = (2 + 40) / (1 + 16) = 42/17,
  // about 2.47.
  if (q.a < 0.0) {
    q.a = 0.0;
    q.b = (P1 * F1 * F1 + P2 * F2 * F2) / (F1 * F1 * F1 * F1 + F2 * F2 * F2 * F2);
  } else if (q.b < 0.0) {
    q.b = 0.0;
    q.a = (P1 * F1 + P2 * F2) / (F1 * F1 + F2 * F2);
  }
  return q;
}

}  // namespace

std::optional<ElementFlow> ElementFlow::prepare(ErrorReporter& reporter, const AirflowElement& e) {
  if (!hasOneWayFlow(e.type)) return std::nullopt;
  const AirflowData& d = e.typeData;
  if (std::optional<PowerLawCoefficients> law = powerLawOf(e)) {
    // C and n are checked before any derivation, so a bad C or n gives nothing without deriving
    // the laminar coefficient.
    if (!positive(law->C) || !positive(law->n)) return std::nullopt;
    const std::optional<double> laminar = laminarOf(reporter, e, law->laminar);
    if (!laminar) return std::nullopt;
    law->laminar = *laminar;
    return ElementFlow(*law);
  }
  if (auto* x = std::get_if<BackdraftData>(&d)) {
    BackdraftCoefficients damper{x->laminar, x->Cpos,
                                 x->npos,    x->Cneg,
                                 x->nneg,    e.type == 12 ? FlowForm::Volume : FlowForm::Mass};
    if (!positive(damper.Cpos) || !positive(damper.npos) || !positive(damper.Cneg) ||
        !positive(damper.nneg))
      return std::nullopt;
    const std::optional<double> laminar = laminarOf(reporter, e, damper.laminar);
    if (!laminar) return std::nullopt;
    damper.laminar = *laminar;
    return ElementFlow(damper);
  }
  // q stays at a = b = 0 when the data hold none of the quadratic kinds, so an element of type 14
  // to 17 with other data fails usableQuadratic below.
  QuadraticCoefficients q;
  if (auto* x = std::get_if<QuadraticData>(&d))
    q = {x->a, x->b, e.type == 14 ? QuadraticForm::Volume : QuadraticForm::Mass};
  else if (auto* y = std::get_if<QuadraticCrackData>(&d))
    q = {y->a, y->b, QuadraticForm::DensityScaled};
  else if (auto* z = std::get_if<QuadraticTestData>(&d))
    q = monotonicFit(*z);
  if (e.type >= 14 && e.type <= 17) {
    if (!usableQuadratic(q)) return std::nullopt;
    return ElementFlow(q);
  }
  if (auto* x = std::get_if<ConstantFlowData>(&d))
    return ElementFlow(ConstantFlowRate{
        x->flow, e.type == 21 ? ConstantFlowKind::Volume : ConstantFlowKind::Mass});
  if (auto* x = std::get_if<FanData>(&d)) {
    std::optional<FanCurve> fan = makeFanCurve(*x);
    if (!fan) return std::nullopt;
    if (!positive(fan->offOrifice.C) || !positive(fan->offOrifice.n)) return std::nullopt;
    // laminarOf is passed 0, so a missing fan-off laminar coefficient always comes from the
    // element's derivation.
    if (!positive(fan->offOrifice.laminar)) {
      const std::optional<double> laminar = laminarOf(reporter, e, 0.0);
      if (!laminar) return std::nullopt;
      fan->offOrifice.laminar = *laminar;
    }
    return ElementFlow(*fan);
  }
  if (auto* x = std::get_if<SplineData>(&d)) {
    // Type 23 maps to the SplineKind of value 0, type 24 to value 1, and so on.
    const SplineKind kind = static_cast<SplineKind>(e.type - 23);
    std::optional<SplineModel> model = makeSplineModel(reporter, e.name, *x, kind);
    if (!model) return std::nullopt;
    return ElementFlow(std::move(*model));
  }
  return std::nullopt;
}

FlowValue ElementFlow::operator()(double dP, double rho) const {
  return std::visit(
      [&](const auto& m) -> FlowValue {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, PowerLawCoefficients>) return powerLawFlow(m, dP, rho);
        if constexpr (std::is_same_v<T, BackdraftCoefficients>) return backdraftFlow(m, dP, rho);
        if constexpr (std::is_same_v<T, QuadraticCoefficients>) return quadraticFlow(m, dP, rho);
        if constexpr (std::is_same_v<T, ConstantFlowRate>) return constantFlow(m, dP, rho);
        // Fans are evaluated at the default speed ratio of 1.
        if constexpr (std::is_same_v<T, FanCurve>) return fanFlow(m, dP, rho);
        if constexpr (std::is_same_v<T, SplineModel>) return splineFlow(m, dP, rho);
        return {};
      },
      model_);
}

}  // namespace mz
