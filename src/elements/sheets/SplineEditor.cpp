/*
 * Edits the x and y points of the cubic spline airflow and duct elements and decides whether they
 * make an acceptable curve. The points stay stored as values in `SplineData`, and the editor
 * converts them to the chosen display units on every refresh. The same display-unit table feeds
 * the list, the chart's points and fitted curve, and the fit and flow check of `accept`.
 * `splineAxes` maps an element type to the quantities on each axis. `makeSplineElementSheet`
 * builds the sheet only for those types whose type data is `SplineData`. The owning sheet calls
 * the editor's `update` from its own `update`, and its `accept` before its own commit.
 */
#include "elements/sheets/SplineEditor.h"

#include <algorithm>
#include <numeric>

#include "chart/Chart.h"
#include "elements/sheets/AeQfrDlg.h"
#include "elements/sheets/PointFields.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "physics/Linear.h"
#include "units/Units.h"

namespace mz {

namespace {

// Steps of the drawn spline across the points' range.
constexpr int kCurveSteps = 500;
// The most that "Unacceptable curve fit." with its segment lines may grow to.
constexpr std::size_t kFitTextLimit = 256;

// Axis titles shared by the four spline models.
constexpr std::string_view kPressure = "Pressure";
constexpr std::string_view kMassFlow = "Mass Flow Rate";
constexpr std::string_view kVolumeFlow = "Volume Flow Rate";

// The unit a new point's quantity starts in.
int newDataUnit(UnitType type, const NewElementDefaults& defaults) {
  // Mass flow starts in the defaults' mass-flow unit. Other quantities start in unit 1 when
  // `defaults.ip` is set and unit 0 otherwise.
  if (type == UnitType::MassFlowRate) return defaults.massFlowUnit;
  return defaults.ip ? 1 : 0;
}

// The spline through the points, fitted without notices: only points of increasing x, and at
// least two of them, make one.
std::optional<SplineTable> chartSpline(ErrorReporter& reporter, SplineTable table) {
  if (table.size() < 2) return std::nullopt;
  // Every step must raise x strictly: points at x 1 and 1 give no spline, and the chart then shows
  // only the points.
  for (std::size_t i = 0; i + 1 < table.size(); ++i)
    if (!(table[i].x < table[i + 1].x)) return std::nullopt;
  if (!fitCubicSpline(reporter, table)) return std::nullopt;
  return table;
}

class SplineElementSheet final : public AirflowElementSheet {
 public:
  // `data<SplineData>()` needs the element's type data to be `SplineData`, which the factory
  // checks before building the sheet.
  SplineElementSheet(AirflowSheetContext& context, AirflowElement& element, const SplineAxes& axes)
      : AirflowElementSheet(context, element, splineCaption(axes), "afe_csf"),
        editor_(context.reporter, context.units, mainPage(), data<SplineData>(), axes,
                context.defaults) {
    addOpeningSize(mainPage(), false);
    // Called once all fields, the editor's and the opening size, are on the page.
    showAll();
  }

 protected:
  void update() override {
    AirflowElementSheet::update();
    editor_.update();
  }
  // The points first: the name is checked only for a curve that can be kept.
  bool commit() override { return editor_.accept() && AirflowElementSheet::commit(); }

 private:
  SplinePointEditor editor_;
};

}  // namespace

std::optional<SplineAxes> splineAxes(std::int16_t type) {
  // Types 23 to 26 and 37 to 40 map in the same order to models 0 to 3; for example, type 38 gives
  // 1, "Q vs P".
  const int model = type >= 23 && type <= 26   ? type - 23
                    : type >= 37 && type <= 40 ? type - 37
                                               : -1;
  switch (model) {
    case 0:
      return SplineAxes{UnitType::PressureDifference, UnitType::MassFlowRate, kPressure, kMassFlow,
                        "F vs P"};
    case 1:
      return SplineAxes{UnitType::PressureDifference, UnitType::VolumetricFlowRate, kPressure,
                        kVolumeFlow, "Q vs P"};
    case 2:
      return SplineAxes{UnitType::MassFlowRate, UnitType::PressureDifference, kMassFlow, kPressure,
                        "P vs F"};
    case 3:
      return SplineAxes{UnitType::VolumetricFlowRate, UnitType::PressureDifference, kVolumeFlow,
                        kPressure, "P vs Q"};
    default:
      return std::nullopt;
  }
}

std::string splineCaption(const SplineAxes& axes) {
  std::string caption = "Cubic Spline Data - ";
  caption += axes.model;
  return caption;
}

std::string unacceptableFitText(const std::vector<bool>& flagged,
                                const std::vector<std::string>& messages) {
  // For example, flagged {false, true} gives the heading plus the line "  seg   1: " followed by
  // messages[1]; a segment with no message gets an empty one.
  std::string text = "Unacceptable curve fit.";
  for (std::size_t i = 0; i < flagged.size(); ++i) {
    if (!flagged[i]) continue;
    const std::string line = cformat("\n  seg %3d: %s", static_cast<int>(i),
                                     i < messages.size() ? messages[i].c_str() : "");
    // The first line that would pass the limit ends the text, and later lines are dropped even
    // when they are shorter.
    if (text.size() + line.size() > kFitTextLimit) break;
    text += line;
  }
  return text;
}

SplinePointEditor::SplinePointEditor(ErrorReporter& reporter, UnitConverter& units, Page& page,
                                     SplineData& data, const SplineAxes& axes,
                                     const NewElementDefaults& defaults)
    : reporter_(reporter), units_(units), data_(data), axes_(axes) {
  // Only data without points take the default units; saved data keep their own.
  if (data_.x.empty()) {
    data_.ux = static_cast<std::int16_t>(newDataUnit(axes_.x, defaults));
    data_.uy = static_cast<std::int16_t>(newDataUnit(axes_.y, defaults));
  }
  xUnit_ = data_.ux;
  yUnit_ = data_.uy;

  list_ = &appendField(page, "points", "Data points:", FieldKind::List);
  list_->columns = true;
  list_->onChoose = [this](Field&, int index) {
    selected_ = index;
    entryX_ = data_.x[static_cast<std::size_t>(index)];
    entryY_ = data_.y[static_cast<std::size_t>(index)];
    refresh();
    return true;
  };
  std::string xLabel(axes_.xTitle), yLabel(axes_.yTitle);
  xLabel += ':';
  yLabel += ':';
  xField_ = &appendField(page, "x", std::move(xLabel), FieldKind::Real);
  // A new x unit is stored together with the current y unit, and the reverse for y.
  bindPointField(*xField_, units_, entryX_, axes_.x, xUnit_,
                 [this](int unit) { chooseUnits(unit, yUnit_); });
  yField_ = &appendField(page, "y", std::move(yLabel), FieldKind::Real);
  bindPointField(*yField_, units_, entryY_, axes_.y, yUnit_,
                 [this](int unit) { chooseUnits(xUnit_, unit); });

  add_ = &appendField(page, "add", "", FieldKind::Button);
  add_->text = "<< Add <<";
  add_->onPress = [this](Field&) { return addPoint(); };
  delete_ = &appendField(page, "delete", "", FieldKind::Button);
  delete_->text = "Delete";
  delete_->onPress = [this](Field&) { return deletePoint(); };
  chart_ = &appendField(page, "chart", "", FieldKind::Chart);
  refresh();
  update();
}

double SplinePointEditor::shownX(std::size_t i) const {
  return displayValue(units_, data_.x[i], axes_.x, xUnit_);
}

double SplinePointEditor::shownY(std::size_t i) const {
  return displayValue(units_, data_.y[i], axes_.y, yUnit_);
}

bool SplinePointEditor::addPoint() {
  // Both vectors are cut to the shorter length so that x and y stay paired.
  const std::size_t count = std::min(data_.x.size(), data_.y.size());
  // A full table refuses the point.
  if (count >= kSplinePoints) return false;
  data_.x.resize(count);
  data_.y.resize(count);
  std::size_t at = 0;
  while (at < count && differsRelatively(data_.x[at], entryX_)) ++at;
  if (at == count) {
    data_.x.push_back(entryX_);
    data_.y.push_back(entryY_);
  } else {
    data_.x[at] = entryX_;
    data_.y[at] = entryY_;
  }
  std::vector<std::size_t> order(data_.x.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort on x. While the points are copied out in that order, `selected_` follows the
  // added point. For example, x {1, 3} plus 2 appends at index 2, the order is {0, 2, 1}, and
  // `selected_` becomes 1.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return data_.x[a] < data_.x[b]; });
  std::vector<float> x, y;
  for (std::size_t i : order) {
    if (i == at) selected_ = static_cast<int>(x.size());
    x.push_back(data_.x[i]);
    y.push_back(data_.y[i]);
  }
  data_.x = std::move(x);
  data_.y = std::move(y);
  refresh();
  return true;
}

bool SplinePointEditor::deletePoint() {
  const std::size_t count = data_.x.size();
  // At least four points are kept. Delete is refused at four points, with no selection, or with a
  // selection past the end.
  if (count <= 4 || selected_ < 0 || static_cast<std::size_t>(selected_) >= count) return false;
  data_.x.erase(data_.x.begin() + selected_);
  data_.y.erase(data_.y.begin() + selected_);
  // The selection is cleared because its index would now name another point.
  selected_ = -1;
  refresh();
  return true;
}

void SplinePointEditor::chooseUnits(int xUnit, int yUnit) {
  xUnit_ = xUnit;
  yUnit_ = yUnit;
  // The units go into the data as well, so they are kept with the element.
  data_.ux = static_cast<std::int16_t>(xUnit);
  data_.uy = static_cast<std::int16_t>(yUnit);
  refresh();
}

void SplinePointEditor::refresh() {
  const std::size_t count = std::min(data_.x.size(), data_.y.size());
  list_->choices.clear();
  SplineTable table;
  for (std::size_t i = 0; i < count; ++i) {
    list_->choices.push_back(cformat("%10.3e %30.3f", shownX(i), shownY(i)));
    // The table is built in display units, so the chart draws what the list shows.
    table.push_back({shownX(i), shownY(i)});
  }
  list_->selected = selected_;
  xField_->show(*xField_);
  yField_->show(*yField_);

  auto drawn = std::make_shared<chart::Chart>();
  drawn->legend = false;
  drawn->x.title = axes_.xTitle;
  drawn->x.unit = unitLabel(axes_.x, xUnit_);
  chart::Plot& plot = drawn->addPlot();
  plot.y.title = axes_.yTitle;
  plot.y.unit = unitLabel(axes_.y, yUnit_);
  chart::Series marks;
  marks.label = "Data points";
  marks.kind = chart::SeriesKind::Points;
  marks.style.marker = chart::Marker::Circle;
  for (const SplineRow& row : table) {
    marks.x.push_back(row.x);
    marks.y.push_back(row.y);
  }
  plot.add(std::move(marks));
  // The curve is drawn only when `chartSpline` can fit one. It is sampled at `kCurveSteps` + 1
  // evenly spaced x values from the first point to the last, with `hint` carried from one call to
  // the next.
  if (const auto fitted = chartSpline(reporter_, table)) {
    chart::Series curve;
    curve.label = "Cubic spline";
    const double from = fitted->front().x;
    const double step = (fitted->back().x - from) / kCurveSteps;
    std::size_t hint = 0;
    for (int k = 0; k <= kCurveSteps; ++k) {
      const double x = from + k * step;
      curve.x.push_back(x);
      curve.y.push_back(evaluateSpline(*fitted, x, hint).y);
    }
    plot.add(std::move(curve));
  }
  chart_->chart = std::move(drawn);
}

void SplinePointEditor::update() {
  // Matches the guards of `addPoint` and `deletePoint`.
  add_->enabled = data_.x.size() < kSplinePoints;
  delete_->enabled = data_.x.size() > 4;
}

bool SplinePointEditor::accept() {
  const std::size_t count = std::min(data_.x.size(), data_.y.size());
  if (count < 4) {
    reporter_.showMessage(1, {"Minimum of 4 points required."});
    return false;
  }
  SplineTable table;
  // The fit and the check run on the display-unit values that the user sees.
  for (std::size_t i = 0; i < count; ++i) table.push_back({shownX(i), shownY(i)});
  if (!fitCubicSpline(reporter_, table)) return false;
  const SplineFindings findings = checkSpline(reporter_, "", table, SplineCheck::Flow);
  if (findings.any()) {
    // Each flagged segment is reported in a single notice; the points are not accepted.
    reporter_.showMessage(2, {unacceptableFitText(findings.flagged, findings.messages)});
    return false;
  }
  return true;
}

std::unique_ptr<AirflowElementSheet> makeSplineElementSheet(AirflowSheetContext& context,
                                                            AirflowElement& element) {
  const std::optional<SplineAxes> axes = splineAxes(element.type);
  // Returns null for types that are not splines and for elements whose type data is not
  // `SplineData`.
  if (!axes || !std::holds_alternative<SplineData>(element.typeData)) return nullptr;
  return std::make_unique<SplineElementSheet>(context, element, *axes);
}

}  // namespace mz
