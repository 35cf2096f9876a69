/*
 * Builds the property sheets of airflow types 0 to 21 and the machinery they share.
 * makeOneWaySheet checks the type code and its data variant, forms the caption and help context
 * from a table, and hands the sheet to the power-law or other builder. The field helpers put each
 * field on the main page, bound to the sheet's work copy. On every update, a copy of the work copy
 * is derived with messages sent to a SilentUi; the readouts, the flow curve and the type's enable
 * rules are then refreshed from it. prepare runs the type's own check before the base derivation.
 */
#include "elements/sheets/AfeOneWaySheet.h"

#include <array>
#include <cmath>

#include "chart/Chart.h"
#include "elements/models/AfeDlg.h"
#include "elements/sheets/AfeTypeSheets.h"
#include "foundation/Heap.h"
#include "physics/FlowPhysics.h"
#include "sheets/ValueFields.h"
#include "ui/SilentUi.h"
#include "ui/UiPort.h"

namespace mz {

namespace {

// The text a readout shows when the trial derivation fails or the value is not finite.
constexpr std::string_view kNoValue = "--";

struct TypeTexts {
  std::string_view caption;
  std::string_view typeName;
};

// Indexed by type code 0 to 21; makeOneWaySheet rejects any code outside the array's size before
// indexing. The caption follows "Airflow Element: ", and the type name follows "afe_" to form the
// help context, so type 7 gets "afe_plr_test1".
constexpr std::array<TypeTexts, 22> kTypeTexts = {{
    {"Orifice area data", "plr_orfc"},
    {"Leakage area data", "plr_leak1"},
    {"Leakage area data", "plr_leak2"},
    {"Leakage area data", "plr_leak3"},
    {"Connection (ASCOS) data", "plr_conn"},
    {"Powerlaw Q = C(dP)^n", "plr_qcn"},
    {"Powerlaw F = C(dP)^n", "plr_fcn"},
    {"Test data (1 point)", "plr_test1"},
    {"Test data (2 points)", "plr_test2"},
    {"Crack description", "plr_crack"},
    {"Stairwell description", "plr_stair"},
    {"Shaft description", "plr_shaft"},
    {"Backdraft damper Q = C(dP)^n", "plr_bdq"},
    {"Backdraft damper F = C(dP)^n", "plr_bdf"},
    {"Quadratic dP = a*Q + b*Q^2", "qfr_qab"},
    {"Quadratic dP = a*F + b*F^2", "qfr_fab"},
    {"Quadratic crack description", "qfr_crack"},
    {"Quadratic test data (2 points)", "qfr_test2"},
    {"One-opening door", "dor_door"},
    {"Two-opening door", "dor_pl2"},
    {"Constant mass flow", "fan_cmf"},
    {"Constant volume flow", "fan_cvf"},
}};

// Builds a new chart on each call, because the view redraws only when the pointer changes. With
// empty flows the axes are drawn without a series. A non-empty `flows` must hold kCurveIntervals +
// 1 values, one for each x sample.
std::shared_ptr<const chart::Chart> curveChart(const std::vector<double>& flows) {
  auto made = std::make_shared<chart::Chart>();
  made->legend = false;
  made->x.title = "Pressure Difference";
  made->x.unit = "Pa";
  made->x.min = kCurveLowest;
  made->x.max = kCurveHighest;
  chart::Plot& plot = made->addPlot();
  plot.y.title = "Mass Flow Rate";
  plot.y.unit = "kg/s";
  plot.y.includeZero = true;
  if (!flows.empty()) {
    chart::Series series;
    for (int i = 0; i <= kCurveIntervals; ++i)
      series.x.push_back(kCurveLowest + (kCurveHighest - kCurveLowest) * i / kCurveIntervals);
    series.y = flows;
    plot.add(std::move(series));
  }
  return made;
}

}  // namespace

// The default curve comes from ElementFlow::prepare on the derived copy; the door builders replace
// it through setFlowOf.
OneWaySheet::OneWaySheet(AirflowSheetContext& context, AirflowElement& element, std::string caption,
                         std::string helpContext)
    : AirflowElementSheet(context, element, std::move(caption), std::move(helpContext)),
      flowOf_([](ErrorReporter& reporter, const AirflowElement& e) {
        return ElementFlow::prepare(reporter, e);
      }) {}

Field& OneWaySheet::real(std::string_view id, std::string_view label, float& stored, UnitType type,
                         std::int16_t& unit, FieldBounds bounds) {
  Field& f = addField(mainPage(), std::string(id), std::string(label), FieldKind::Real);
  bindReal(f, units(), stored, type, unit, bounds);
  return f;
}

Field& OneWaySheet::plain(std::string_view id, std::string_view label, float& stored,
                          FieldBounds bounds) {
  Field& f = addField(mainPage(), std::string(id), std::string(label), FieldKind::Real);
  // All unitless fields share the one plainUnit_ slot as their unit, so no per-field unit is
  // stored in the element data.
  bindReal(f, units(), stored, UnitType::Dimensionless, plainUnit_, bounds);
  return f;
}

Field& OneWaySheet::integer(std::string_view id, std::string_view label, std::int16_t& stored,
                            long lower) {
  Field& f = addField(mainPage(), std::string(id), std::string(label), FieldKind::Integer);
  // Only a lower bound is given; bindShort reports bad entries through the sheet's reporter.
  bindShort(f, reporter(), stored, lower);
  return f;
}

Field& OneWaySheet::radio(std::string_view id, std::string_view label,
                          std::vector<std::string> choices, std::int16_t& stored) {
  Field& f = addField(mainPage(), std::string(id), std::string(label), FieldKind::Radio);
  f.choices = std::move(choices);
  // The stored value is captured by reference, so it must live as long as the field; the builders
  // pass members of the work copy.
  f.show = [&stored](Field& field) { field.selected = stored; };
  f.onChoose = [&stored](Field& field, int index) {
    // The index is written unchanged, so the order of `choices` must match the stored codes: index
    // 1 stores 1.
    stored = static_cast<std::int16_t>(index);
    field.selected = index;
    return true;
  };
  return f;
}

Field& OneWaySheet::readout(std::string_view id, std::string_view label, Readout value) {
  Field& f = addField(mainPage(), std::string(id), std::string(label), FieldKind::ReadOnly);
  // Readouts are filled in update in the order they were added, all from the same derived copy.
  readouts_.push_back({&f, std::move(value)});
  return f;
}

void OneWaySheet::finish() {
  // The curve page comes after the main page. It starts with an empty chart, matching the empty
  // curveFlows_, so the first update builds a new chart only if it yields a curve.
  Page& page = addPage("Flow Curve");
  curve_ = &addField(page, "curve", "Flow Curve", FieldKind::Chart);
  curve_->chart = curveChart({});
  showAll();
}

bool OneWaySheet::prepare() {
  // A failing check stops OK before any derivation. Base commit calls prepare virtually, so the
  // check also runs there.
  if (check_ && !check_()) return false;
  return AirflowElementSheet::prepare();
}

void OneWaySheet::update() {
  // The reporter over a SilentUi keeps a derivation that fails mid-edit from showing messages. The
  // trial is a copy, so derived values never overwrite what the user typed.
  SilentUi silent;
  ErrorReporter quiet(silent);
  AirflowElement trial = work();
  const bool derived = static_cast<bool>(deriveAirflowElement(quiet, trial));
  for (ReadoutField& r : readouts_) {
    // When the derivation fails, each readout gets NaN and so shows "--"; a derived but infinite
    // or NaN value shows "--" as well.
    const double value = derived ? r.value(trial) : NAN;
    r.field->text = std::isfinite(value) ? showReal(value, 6) : std::string(kNoValue);
  }
  // curve_ is set only by finish, so a sheet without a curve page skips this. A failed derivation
  // passes nothing, which clears the curve.
  if (curve_) refreshCurve(derived ? flowOf_(quiet, trial) : std::nullopt);
  // The rules run last, so they see the state the readouts were filled from.
  if (rules_) rules_();
}

void OneWaySheet::refreshCurve(const std::optional<ElementFlow>& flow) {
  std::vector<double> flows;
  if (flow) {
    // One non-finite sample drops the whole curve rather than drawing part of it. For example, a
    // NaN at dP = 0 (i = 100) empties `flows`.
    for (int i = 0; i <= kCurveIntervals; ++i) {
      const double dP = kCurveLowest + (kCurveHighest - kCurveLowest) * i / kCurveIntervals;
      // Each sample is the flow F at the fixed kAirDensity.
      const double F = (*flow)(dP, kAirDensity).F;
      if (!std::isfinite(F)) {
        flows.clear();
        break;
      }
      flows.push_back(F);
    }
  }
  // The view redraws when the pointer changes: a new chart only for new values.
  if (flows == curveFlows_) return;
  curveFlows_ = std::move(flows);
  curve_->chart = curveChart(curveFlows_);
}

std::unique_ptr<AirflowElementSheet> makeOneWaySheet(AirflowSheetContext& context,
                                                     AirflowElement& element) {
  // Codes 22 to 27 have no entry in kTypeTexts and get no sheet here.
  if (element.type < 0 || element.type >= static_cast<std::int16_t>(kTypeTexts.size()))
    return nullptr;
  // The fields bind to the type's own data; an element whose data are of another model (a
  // record built wrongly) has nothing to show.
  if (element.typeData.index() != defaultAirflowData(element.type).index()) return nullptr;
  const TypeTexts& texts = kTypeTexts[static_cast<std::size_t>(element.type)];
  std::string caption = "Airflow Element: ";
  caption.append(texts.caption);
  std::string help = "afe_";
  help.append(texts.typeName);
  auto sheet = std::make_unique<OneWaySheet>(context, element, std::move(caption), std::move(help));
  // Codes 0 to 11 go to the power-law builder and 12 to 21 to the other builder; each switches on
  // the type again and ends with finish().
  if (element.type <= 11)
    buildPowerLawSheet(*sheet);
  else
    buildOtherSheet(*sheet);
  return sheet;
}

}  // namespace mz
