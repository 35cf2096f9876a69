#pragma once
// What the sheets of types 0 to 21 share: fields bound to the work copy, read-only fields filled
// from a quiet trial derivation of a scratch copy, and the flow curve of that copy. Each type's
// fields are added by a builder (AfePowerLawSheets.cpp, AfeOtherSheets.cpp).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elements/models/flow/ElementFlow.h"
#include "elements/sheets/AfeSheet.h"
#include "units/UnitField.h"

namespace mz {

class OneWaySheet final : public AirflowElementSheet {
 public:
  // A readout's value from the derived scratch copy.
  using Readout = std::function<double(const AirflowElement&)>;
  // The flow the curve shows, from the derived scratch copy; nothing draws no curve.
  using FlowOf = std::function<std::optional<ElementFlow>(ErrorReporter&, const AirflowElement&)>;
  // A check of OK before the derivation; false after its notice.
  using Check = std::function<bool()>;

  OneWaySheet(AirflowSheetContext& context, AirflowElement& element, std::string caption,
              std::string helpContext);

  AirflowElement& element() { return workCopy(); }
  template <class T>
  T& typed() {
    return data<T>();
  }
  Page& page() { return mainPage(); }
  UnitConverter& converter() { return units(); }

  // A number in a unit family, with bounds in SI.
  Field& real(std::string_view id, std::string_view label, float& stored, UnitType type,
              std::int16_t& unit, FieldBounds bounds = {});
  // A number without units (coefficients, exponents, ratios).
  Field& plain(std::string_view id, std::string_view label, float& stored, FieldBounds bounds = {});
  Field& integer(std::string_view id, std::string_view label, std::int16_t& stored, long lower);
  // A radio over a 16-bit value: the choice's index is the value.
  Field& radio(std::string_view id, std::string_view label, std::vector<std::string> choices,
               std::int16_t& stored);
  // A read-only field showing the value from the derived copy.
  Field& readout(std::string_view id, std::string_view label, Readout value);
  // The opening-size icon radio.
  void openingSize(bool twoWay) { addOpeningSize(mainPage(), twoWay); }

  void setFlowOf(FlowOf flowOf) { flowOf_ = std::move(flowOf); }
  void setCheck(Check check) { check_ = std::move(check); }
  // Enable rules of the type, run after the readouts are filled.
  void setRules(std::function<void()> rules) { rules_ = std::move(rules); }

  // Adds the curve page and shows every field; the builder's last call.
  void finish();

 protected:
  bool prepare() override;
  void update() override;

 private:
  struct ReadoutField {
    Field* field;
    Readout value;
  };
  void refreshCurve(const std::optional<ElementFlow>& flow);

  std::vector<ReadoutField> readouts_;
  FlowOf flowOf_;
  Check check_;
  std::function<void()> rules_;
  Field* curve_ = nullptr;
  std::vector<double> curveFlows_;  // the flows the curve shows now; empty: no curve
  int plainUnit_ = 0;               // the one unit of unitless fields
};

// Builders of the two groups; each adds the type's fields and calls finish().
void buildPowerLawSheet(OneWaySheet& sheet);  // types 0 to 11
void buildOtherSheet(OneWaySheet& sheet);     // types 12 to 21

// The pressure differences the curve samples (Pa), both directions.
inline constexpr double kCurveLowest = -50.0, kCurveHighest = 50.0;
inline constexpr int kCurveIntervals = 200;

}  // namespace mz
