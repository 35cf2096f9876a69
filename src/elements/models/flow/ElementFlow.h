#pragma once
// One airflow element's flow model, prepared once from its stored data (the spline fitted, the
// fan's free delivery solved again, a missing laminar coefficient derived) and then evaluated at
// any pressure difference. Two-way elements and super elements are the engine's: they need the
// densities and heights on both sides, not one pressure difference.

#include <optional>
#include <variant>

#include "elements/models/flow/ConstantFlow.h"
#include "elements/models/flow/FanFlow.h"
#include "elements/models/flow/FlowValue.h"
#include "elements/models/flow/PowerLawFlow.h"
#include "elements/models/flow/QuadraticFlow.h"
#include "elements/models/flow/SplineFlow.h"

namespace mz {

class ErrorReporter;
struct AirflowElement;

// False for the two-way elements and the super element.
bool hasOneWayFlow(std::int16_t type);

class ElementFlow {
 public:
  using Model = std::variant<PowerLawCoefficients, BackdraftCoefficients, QuadraticCoefficients,
                             ConstantFlowRate, FanCurve, SplineModel>;

  // Nothing for an element without a one-way flow, or whose data give none (a non-positive
  // coefficient, a fan without a falling fitted curve, a spline that does not rise, quadratic
  // coefficients that are both 0).
  static std::optional<ElementFlow> prepare(ErrorReporter& reporter, const AirflowElement& element);

  explicit ElementFlow(Model model) : model_(std::move(model)) {}
  // dP in Pa, rho the upwind density in kg/m3.
  FlowValue operator()(double dP, double rho) const;
  const Model& model() const { return model_; }

 private:
  Model model_;
};

}  // namespace mz
