/*
 * Edits a fan element and the points its performance curve is fitted to. FanElementSheet binds the
 * cut-off ratio and fan-off area straight into the element's FanData, and shows the stored fit
 * (shut-off pressure, free delivery, c0..c3) and a chart in the units of the first point. Its Fan
 * Data button runs a FanDataSheet on that same FanData. That sheet edits a copy of the points,
 * re-sorting them by flow after each insert or replace, and writes back only in commit once
 * fitFanCurve succeeds. After an accepted run the element sheet reshows every field, so the
 * derived values follow the new fit.
 */
#include "elements/sheets/AeQfrDlg.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>

#include "chart/Chart.h"
#include "elements/models/AfeDlg.h"
#include "elements/sheets/PointFields.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "physics/Linear.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace {

// Shown when fewer than four points remain or when the curve fit's solver fails.
constexpr const char* kFanRequired = "Valid fan data and curve fit are required.";
// Steps of the fitted curve across the flow range.
constexpr int kCurveSteps = 500;

// Unit choices are stored in the points as 16-bit codes.
std::int16_t unitCode(int unit) {
  return static_cast<std::int16_t>(unit);
}

// The units in which a fan's points are shown: those of its first point, else the defaults of
// new data (the default mass-flow unit, IP pressures when the defaults are IP).
std::pair<int, int> fanUnits(const std::vector<FanPoint>& points,
                             const NewElementDefaults& defaults) {
  // chooseFlowUnit and choosePressureUnit stamp every point with the sheet's units, so the first
  // point can stand for all of them.
  if (!points.empty()) return {points.front().uF, points.front().udP};
  return {defaults.massFlowUnit, defaults.ip ? 1 : 0};
}

// The cubic through the points' flows and revised pressure rises, when four distinct flows make
// the normal equations regular; the chart shows it without any notice.
std::optional<std::vector<double>> chartCubic(ErrorReporter& reporter,
                                              const std::vector<FanPoint>& points) {
  std::vector<double> flow, rise;
  // Flows are compared as floats: flows 1, 1, 2 and 3 give three distinct values and no curve,
  // even though there are four points.
  std::set<float> distinct;
  for (const FanPoint& p : points) {
    flow.push_back(p.F);
    rise.push_back(p.dPr);
    distinct.insert(p.F);
  }
  if (distinct.size() < 4) return std::nullopt;
  // Repeated flows still enter the fit; the distinct count only guards against a singular system.
  return fitPolynomial(reporter, flow, rise, 3);
}

// The points (revised pressure rise against flow) as markers and the fitted cubic sampled over
// the flow range widened by an eighth on each side, all in the given display units.
std::shared_ptr<const chart::Chart> fanChart(ErrorReporter& reporter, UnitConverter& units,
                                             const std::vector<FanPoint>& points, int flowUnit,
                                             int pressureUnit) {
  auto result = std::make_shared<chart::Chart>();
  result->legend = false;
  result->x.title = "Flow Rate";
  result->x.unit = unitLabel(UnitType::MassFlowRate, flowUnit);
  chart::Plot& plot = result->addPlot();
  plot.y.title = "Pressure Rise";
  plot.y.unit = unitLabel(UnitType::PressureDifference, pressureUnit);
  auto flowShown = [&](double f) {
    return displayValue(units, f, UnitType::MassFlowRate, flowUnit);
  };
  auto riseShown = [&](double p) {
    return displayValue(units, p, UnitType::PressureDifference, pressureUnit);
  };

  chart::Series marks;
  marks.label = "Fan data";
  marks.kind = chart::SeriesKind::Points;
  marks.style.marker = chart::Marker::Circle;
  for (const FanPoint& p : points) {
    marks.x.push_back(flowShown(p.F));
    marks.y.push_back(riseShown(p.dPr));
  }
  plot.add(std::move(marks));

  if (const auto cubic = chartCubic(reporter, points)) {
    // The points cannot be empty here, because a cubic needs four distinct flows.
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const FanPoint& a, const FanPoint& b) { return a.F < b.F; });
    // Example: flows 0 to 8 give span 8, start -1 and step 0.02, so the 501 samples run from -1 to
    // 9.
    const double span = double(highest->F) - double(lowest->F);
    const double from = lowest->F - span / 8.0;
    const double step = (span + span / 4.0) / kCurveSteps;
    chart::Series curve;
    curve.label = "Fitted curve";
    for (int k = 0; k <= kCurveSteps; ++k) {
      const double f = from + k * step;
      curve.x.push_back(flowShown(f));
      curve.y.push_back(riseShown(evaluatePolynomial(f, *cubic)));
    }
    plot.add(std::move(curve));
  }
  return result;
}

class FanElementSheet final : public AirflowElementSheet {
 public:
  FanElementSheet(AirflowSheetContext& context, AirflowElement& element)
      : AirflowElementSheet(context, element, "Fan Performance Curve", "afe_fan_fan") {
    // A reference into the element's data: the bound fields edit it in place.
    FanData& fan = data<FanData>();
    Page& page = mainPage();
    // Each bounds pair gives a minimum and a maximum; kNoBound leaves the area without a maximum.
    bindReal(addField(page, "cutoff", "Cut-off ratio:", FieldKind::Real), units(), fan.cutoff,
             UnitType::Dimensionless, cutoffUnit_, {0.001, 0.95});
    bindReal(addField(page, "area", "Fan-off equivalent orifice area:", FieldKind::Real), units(),
             fan.Ao, UnitType::Area, fan.uAo, {0.0001, kNoBound});

    // Units are looked up at each show, so they follow the points after the nested sheet changes
    // them.
    addShown(page, "shutoff", "Shut-off pressure:", [this](Field& f) {
      const int unit = shownUnits().second;
      f.text = showReal(
          displayValue(units(), data<FanData>().shutoff, UnitType::PressureDifference, unit), 6);
      f.unitLabel = unitLabel(UnitType::PressureDifference, unit);
    });
    addShown(page, "freeFlow", "Free delivery flow:", [this](Field& f) {
      const int unit = shownUnits().first;
      f.text = showReal(
          displayValue(units(), data<FanData>().freeFlow, UnitType::MassFlowRate, unit), 6);
      f.unitLabel = unitLabel(UnitType::MassFlowRate, unit);
    });
    // Builds the ids "c0" to "c3"; the coefficients are shown as stored, with no unit conversion.
    for (std::size_t i = 0; i < 4; ++i) {
      std::string id = "c";
      id += char('0' + i);
      std::string label = id;
      label += ':';
      addShown(page, std::move(id), std::move(label),
               [this, i](Field& f) { f.text = showReal(data<FanData>().c[i], 6); });
    }

    Field& fanData = addField(page, "fanData", "", FieldKind::Button);
    fanData.text = "Fan Data...";
    // The press reports whether the nested sheet was accepted.
    fanData.onPress = [this](Field&) { return editFanData(); };

    Field& curve = addField(page, "chart", "", FieldKind::Chart);
    // The chart is rebuilt, and the cubic refitted, every time the field is shown.
    curve.show = [this](Field& f) {
      const auto [flowUnit, pressureUnit] = shownUnits();
      f.chart = fanChart(reporter(), units(), data<FanData>().points, flowUnit, pressureUnit);
    };
    showAll();
  }

 private:
  void addShown(Page& page, std::string id, std::string label, std::function<void(Field&)> show) {
    Field& f = addField(page, std::move(id), std::move(label), FieldKind::ReadOnly);
    f.show = std::move(show);
  }

  std::pair<int, int> shownUnits() { return fanUnits(data<FanData>().points, context().defaults); }

  // Without a host the nested sheet cannot run, and nothing changes.
  bool editFanData() {
    if (!host()) return false;
    // The nested sheet copies the points; the FanData changes only if its commit succeeds.
    FanDataSheet nested(reporter(), units(), data<FanData>(), context().defaults);
    nested.setHost(host());
    // Both a successful run and an Accepted state are needed before the fields are reshown.
    const bool accepted = host()->run(nested) && nested.state() == SheetState::Accepted;
    if (accepted) showAll();
    return accepted;
  }

  int cutoffUnit_ = 0;
};

}  // namespace

FanDataSheet::FanDataSheet(ErrorReporter& reporter, UnitConverter& units, FanData& fan,
                           const NewElementDefaults& defaults)
    : Sheet(reporter, "Fan Performance Data", "afe_fan_data"),
      units_(units),
      target_(fan),
      points_(fan.points) {
  std::tie(flowUnit_, pressureUnit_) = fanUnits(points_, defaults);
  Page& page = addPage("Fan Data");

  list_ = &addField(page, "points", "Fan data:", FieldKind::List);
  list_->columns = true;
  // Choosing a row loads that point into the entry fields and remembers it for Replace and Delete.
  list_->onChoose = [this](Field&, int index) {
    selected_ = index;
    entry_ = points_[static_cast<std::size_t>(index)];
    refresh();
    return true;
  };

  flow_ = &addField(page, "flow", "Flow rate:", FieldKind::Real);
  // Values stay in SI in entry_; the callback switches every point's flow unit.
  bindPointField(*flow_, units_, entry_.F, UnitType::MassFlowRate, flowUnit_,
                 [this](int unit) { chooseFlowUnit(unit); });
  pressure_ = &addField(page, "pressure", "Pressure rise:", FieldKind::Real);
  bindPointField(*pressure_, units_, entry_.dP, UnitType::PressureDifference, pressureUnit_,
                 [this](int unit) { choosePressureUnit(unit); });
  // A typed pressure rise is also the revised one until the user changes that.
  pressure_->onEdit = [this, typed = pressure_->onEdit](Field& f, std::string_view text) {
    // A rejected entry leaves the revised rise as it was.
    if (!typed(f, text)) return false;
    // Reshows the revised field so it displays the copied value.
    entry_.dPr = entry_.dP;
    revised_->show(*revised_);
    return true;
  };
  revised_ = &addField(page, "revised", "Revised pressure rise:", FieldKind::Real);
  bindPointField(*revised_, units_, entry_.dPr, UnitType::PressureDifference, pressureUnit_,
                 [this](int unit) { choosePressureUnit(unit); });

  insert_ = &addField(page, "insert", "", FieldKind::Button);
  insert_->text = "<< Insert <<";
  insert_->onPress = [this](Field&) {
    // The cap is checked here as well as through update's enabling of the button.
    if (points_.size() >= kFanPoints) return false;
    insertPoint();
    return true;
  };
  replace_ = &addField(page, "replace", "", FieldKind::Button);
  replace_->text = "<< Replace <<";
  replace_->onPress = [this](Field&) { return replacePoint(); };
  delete_ = &addField(page, "delete", "", FieldKind::Button);
  delete_->text = "Delete";
  delete_->onPress = [this](Field&) { return deletePoint(); };

  // The list and the chart are filled before update sets the buttons' states.
  chart_ = &addField(page, "chart", "", FieldKind::Chart);
  refresh();
  update();
}

// Stamps the entry with the sheet's current units; the revised rise shares the pressure unit.
FanPoint FanDataSheet::entered() const {
  FanPoint p = entry_;
  p.uF = unitCode(flowUnit_);
  p.udP = p.udPr = unitCode(pressureUnit_);
  return p;
}

void FanDataSheet::insertPoint() {
  // The point is appended at the end and then sorted; the selection follows it, or clears when an
  // entry with zero flow and zero revised rise is dropped.
  points_.push_back(entered());
  selected_ = sortPoints(static_cast<int>(points_.size()) - 1);
  refresh();
}

bool FanDataSheet::replacePoint() {
  // Replace needs a selected row that lies within the list.
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= points_.size()) return false;
  points_[static_cast<std::size_t>(selected_)] = entered();
  // Example: replacing the first of flows 1, 2, 3 with flow 5 gives 2, 3, 5 and selects index 2.
  selected_ = sortPoints(selected_);
  refresh();
  return true;
}

bool FanDataSheet::deletePoint() {
  // Deleting never takes the list below four points, the fit's minimum.
  if (points_.size() <= 4 || selected_ < 0 || static_cast<std::size_t>(selected_) >= points_.size())
    return false;
  points_.erase(points_.begin() + selected_);
  // Indices shift after the erase, so the selection is cleared rather than kept.
  selected_ = -1;
  refresh();
  return true;
}

int FanDataSheet::sortPoints(int index) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (points_[i].F != 0.0f || points_[i].dPr != 0.0f) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return points_[a].F < points_[b].F; });
  std::vector<FanPoint> sorted;
  int moved = -1;
  for (std::size_t i : order) {
    if (static_cast<int>(i) == index) moved = static_cast<int>(sorted.size());
    sorted.push_back(points_[i]);
  }
  points_ = std::move(sorted);
  return moved;
}

void FanDataSheet::chooseFlowUnit(int unit) {
  flowUnit_ = unit;
  // Only the unit tags change; the values stay in SI, so the shown numbers are converted.
  for (FanPoint& p : points_) p.uF = unitCode(unit);
  refresh();
}

void FanDataSheet::choosePressureUnit(int unit) {
  pressureUnit_ = unit;
  for (FanPoint& p : points_) p.udP = p.udPr = unitCode(unit);
  refresh();
}

void FanDataSheet::refresh() {
  list_->choices.clear();
  for (const FanPoint& p : points_) {
    // One row per point, each value converted with that point's own unit codes.
    list_->choices.push_back(
        cformat("%10.3f %20.3f %20.3f", displayValue(units_, p.F, UnitType::MassFlowRate, p.uF),
                displayValue(units_, p.dP, UnitType::PressureDifference, p.udP),
                displayValue(units_, p.dPr, UnitType::PressureDifference, p.udPr)));
  }
  list_->selected = selected_;
  flow_->show(*flow_);
  pressure_->show(*pressure_);
  revised_->show(*revised_);
  // The chart uses the sheet's units rather than each point's tags.
  chart_->chart = fanChart(reporter(), units_, points_, flowUnit_, pressureUnit_);
}

void FanDataSheet::update() {
  // Insert stops at kFanPoints points and Delete at four; Replace needs at least one point.
  insert_->enabled = points_.size() < kFanPoints;
  replace_->enabled = !points_.empty();
  delete_->enabled = points_.size() > 4;
}

bool FanDataSheet::commit() {
  // Fewer than four points cannot give a cubic, so commit refuses and leaves the fan unchanged.
  if (points_.size() < 4) {
    reporter().showMessage(2, {kFanRequired});
    return false;
  }
  // The fit uses the revised pressure rise, not the typed one.
  std::vector<double> flow, rise;
  for (const FanPoint& p : points_) {
    flow.push_back(p.F);
    rise.push_back(p.dPr);
  }
  const FanFitResult result = fitFanCurve(reporter(), flow, rise);
  if (!result.fit) {
    // The turning-point and free-delivery failures have shown their own notice.
    if (result.failure == FanFitFailure::Solver) reporter().showMessage(2, {kFanRequired});
    return false;
  }
  // Written only after a successful fit, so a failure leaves the fan's points and fit untouched.
  target_.points = points_;
  // The coefficients and derived values are narrowed to float for storage.
  for (std::size_t i = 0; i < 4; ++i)
    target_.c[i] = static_cast<float>(result.fit->coefficients[i]);
  target_.freeFlow = static_cast<float>(result.fit->freeDelivery);
  target_.shutoff = static_cast<float>(result.fit->shutOff);
  return true;
}

std::unique_ptr<AirflowElementSheet> makeFanElementSheet(AirflowSheetContext& context,
                                                         AirflowElement& element) {
  // Only elements holding FanData get this sheet.
  if (!std::holds_alternative<FanData>(element.typeData)) return nullptr;
  return std::make_unique<FanElementSheet>(context, element);
}

}  // namespace mz
