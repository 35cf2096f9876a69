// The wind pressure profile's dialog and its chart.

#include "timeinputs/schedulesheets/WindProfileSheet.h"

#include <algorithm>

#include "chart/Chart.h"
#include "foundation/Formats.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace wsh = wind_sheet;

namespace {

// These are the three fits in radio order. The radio maps index k to kFits[k], and fit.show maps
// back through int(type) - 1.
constexpr WindFit kFits[] = {WindFit::Linear, WindFit::CubicSpline, WindFit::Trigonometric};

}  // namespace

// The number is the enum's integer value: a fit whose value is 2 gives "Curve Fit 2".
std::string fitLabel(WindFit fit) {
  std::string text("Curve Fit ");
  text.append(std::to_string(int(fit)));
  return text;
}

// There are five points at the quarter angles. The first and last coefficient are both 0.6, so the
// 0 and 360 ends agree.
WindProfile newWindProfile() {
  WindProfile w;
  const float az[] = {0.0f, 90.0f, 180.0f, 270.0f, 360.0f};
  const float cp[] = {0.6f, -0.5f, -0.3f, -0.5f, 0.6f};
  w.npts = 5;
  // Every azimuth slot is first set to 360, so the slots after the fifth hold 360 rather than a
  // stale value.
  w.azimuths.fill(360.0f);
  std::copy(std::begin(az), std::end(az), w.azimuths.begin());
  std::copy(std::begin(cp), std::end(cp), w.coefficients.begin());
  return w;
}

// A fit is offered when fitWind reports ok for the profile's points. Each fit is tried from
// scratch on each call, so the result follows the current points.
std::vector<WindFit> availableWindFits(ErrorReporter& reporter, const WindProfile& profile) {
  std::vector<WindFit> out;
  for (WindFit fit : kFits)
    if (fitWind(reporter, fit, profile.pointAzimuths(), profile.pointCoefficients()).ok())
      out.push_back(fit);
  return out;
}

// The x axis runs 0 to 360 with ticks every 45 degrees. Each available fit, or only the one
// matching `only`, is drawn from a copy given that fit's own coefficients, so the profile's stored
// fit is untouched. If `only` names a fit the points do not allow, only the data points are drawn.
std::shared_ptr<chart::Chart> windProfileChart(ErrorReporter& reporter, const WindProfile& profile,
                                               std::optional<WindFit> only) {
  auto drawn = std::make_shared<chart::Chart>();
  drawn->header = {profile.name.empty() ? std::string("Wind Pressure Profile") : profile.name};
  drawn->x.title = "Wind Angle";
  drawn->x.unit = "deg";
  drawn->x.min = 0.0;
  drawn->x.max = 360.0;
  drawn->x.step = 45.0;
  chart::Plot& plot = drawn->addPlot();
  plot.y.title = "Cp";
  plot.y.includeZero = true;
  for (WindFit fit : availableWindFits(reporter, profile)) {
    if (only && *only != fit) continue;
    WindProfile fitted = profile;
    fitted.type = fit;
    fitted.fit =
        fitWind(reporter, fit, profile.pointAzimuths(), profile.pointCoefficients()).coefficients;
    chart::Series s;
    s.label = fitLabel(fit);
    // This gives 361 samples, from degree 0 up to and including 360.
    for (int degree = 0; degree <= 360; ++degree) {
      s.x.push_back(degree);
      s.y.push_back(windCoefficient(fitted, degree));
    }
    plot.add(std::move(s));
  }
  chart::Series points;
  points.label = "Data";
  points.kind = chart::SeriesKind::Points;
  points.style.marker = chart::Marker::Circle;
  // The data points go in last as circle markers. pointCount limits them to the profile's used
  // points.
  for (std::size_t i = 0; i < profile.pointCount(); ++i) {
    points.x.push_back(profile.azimuths[i]);
    points.y.push_back(profile.coefficients[i]);
  }
  plot.add(std::move(points));
  return drawn;
}

// The points are edited in azimuths_ and coefficients_, apart from work_. setPoints copies them
// into work_ after each change and before update checks the fits again.
WindProfileSheet::WindProfileSheet(ErrorReporter& reporter, ElementList<WindProfile>& list,
                                   WindProfile& profile)
    : Sheet(reporter, "Wind Pressure Profile", "wind_profile"),
      list_(list),
      target_(profile),
      work_(profile),
      units_(reporter) {
  const auto az = profile.pointAzimuths(), cp = profile.pointCoefficients();
  azimuths_.assign(az.begin(), az.end());
  coefficients_.assign(cp.begin(), cp.end());
  // A profile made without its points starts from the two ends, 0 and 360.
  if (!windAzimuthsInOrder(azimuths_)) {
    // The first coefficient, or 0 when there is none, goes to both ends so that 0 and 360 agree.
    const float c = coefficients_.empty() ? 0.0f : coefficients_.front();
    azimuths_ = {0.0f, 360.0f};
    coefficients_ = {c, c};
  }
  coefficient_ = coefficients_.front();
  Page& page = addPage("Wind Pressure Profile");
  bindName(addField(page, std::string(wsh::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(page, std::string(wsh::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLength);
  Field& points = addField(page, std::string(wsh::kPoints), "Points:", FieldKind::List);
  points.columns = true;
  // The list is rebuilt on each show, one line per point with the azimuth to one decimal and Cp to
  // three. The highlighted row follows selected_.
  points.show = [this](Field& f) {
    f.choices.clear();
    for (std::size_t i = 0; i < azimuths_.size(); ++i)
      f.choices.push_back(
          cformat("%5.1f     %6.3f", double(azimuths_[i]), double(coefficients_[i])));
    f.selected = selected_;
  };
  points.onChoose = [this](Field&, int index) { return select(index); };
  // The azimuth is held to 0 to 360 degrees; Cp is given no bounds here.
  bindPlainReal(addField(page, std::string(wsh::kAzimuth), "Azimuth:", FieldKind::Real), units_,
                azimuth_, noUnit_, {0.0, 360.0}, "deg");
  bindPlainReal(addField(page, std::string(wsh::kCoefficient), "Cp:", FieldKind::Real), units_,
                coefficient_, noUnit_);
  addButton(page, std::string(wsh::kInsert), "<< Insert <<").onPress = [this](Field&) {
    return insertPoint();
  };
  addButton(page, std::string(wsh::kDelete), "Delete").onPress = [this](Field&) {
    return deletePoint();
  };
  Field& fit = addField(page, std::string(wsh::kFit), "Curve Fit:", FieldKind::Radio);
  for (WindFit f : kFits) fit.choices.push_back(fitLabel(f));
  // onChoose refuses any index that update() listed in unavailable, so a fit the points do not
  // allow cannot be picked.
  fit.show = [this](Field& f) { f.selected = int(work_.type) - 1; };
  fit.onChoose = [this](Field& f, int index) {
    if (index < 0 || index >= int(std::size(kFits))) return false;
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    work_.type = kFits[index];
    f.selected = index;
    return true;
  };
  Field& all = addField(page, std::string(wsh::kShowAll), "Show All", FieldKind::Check);
  all.show = [this](Field& f) { f.checked = showAll_; };
  all.onCheck = [this](Field& f, bool on) {
    showAll_ = on;
    f.checked = on;
    return true;
  };
  addField(page, std::string(wsh::kChart), "", FieldKind::Chart);
  // The starting points, reset to 0 and 360 if needed, reach work_ before the first update
  // computes the available fits.
  setPoints();
}

// Every change to the points passes through here, so work_ always matches the lists shown.
void WindProfileSheet::setPoints() {
  setWindPoints(reporter(), work_, azimuths_, coefficients_);
}

// An index outside the points is refused. Otherwise the point is loaded into the azimuth and Cp
// fields, and those two fields and the list are reshown.
bool WindProfileSheet::select(int index) {
  if (index < 0 || std::size_t(index) >= azimuths_.size()) return false;
  selected_ = index;
  azimuth_ = azimuths_[std::size_t(index)];
  coefficient_ = coefficients_[std::size_t(index)];
  for (std::string_view id : {wsh::kPoints, wsh::kAzimuth, wsh::kCoefficient})
    if (Field* f = findField(id)) f->show(*f);
  return true;
}

bool WindProfileSheet::insertPoint() {
  // 0 and 360 are one direction: either takes the coefficient of both.
  if (azimuth_ == 0.0f || azimuth_ == 360.0f) {
    // Both ends take the entered coefficient, and the end that was entered becomes selected: 0
    // selects the first row, 360 the last.
    coefficients_.front() = coefficients_.back() = coefficient_;
    setPoints();
    return select(azimuth_ == 0.0f ? 0 : int(azimuths_.size()) - 1);
  }
  // The azimuths are sorted and the entered one lies strictly between 0 and 360 here, so
  // lower_bound stops at or before the final 360. For example, with points 0, 90, 180, 270, 360,
  // entering 45 gives index 1 and is inserted before 90. Entering 90 finds the existing point and
  // only replaces its Cp.
  const auto at = std::lower_bound(azimuths_.begin(), azimuths_.end(), azimuth_);
  const auto i = std::size_t(at - azimuths_.begin());
  if (*at == azimuth_) {
    coefficients_[i] = coefficient_;
  } else {
    // size() - 1 counts the points below 360. A new point is refused once that count reaches
    // kWindPointsBelow360.
    if (azimuths_.size() - 1 >= kWindPointsBelow360) {
      reporter().showMessage(1, {kTooManyWindPoints});
      return false;
    }
    azimuths_.insert(at, azimuth_);
    coefficients_.insert(coefficients_.begin() + std::ptrdiff_t(i), coefficient_);
  }
  setPoints();
  return select(int(i));
}

bool WindProfileSheet::deletePoint() {
  // The points at 0 and 360 always remain.
  if (selected_ <= 0 || std::size_t(selected_) + 1 >= azimuths_.size()) return false;
  // The entries are erased from both lists at the same index. Since selected_ is at least 1, the
  // point before it, which becomes selected, is never out of range.
  azimuths_.erase(azimuths_.begin() + selected_);
  coefficients_.erase(coefficients_.begin() + selected_);
  setPoints();
  return select(selected_ - 1);
}

void WindProfileSheet::update() {
  // This is the same rule deletePoint applies: neither the first point nor the last can be
  // deleted.
  findField(wsh::kDelete)->enabled = selected_ > 0 && std::size_t(selected_) + 1 < azimuths_.size();
  // A fit the points no longer allow gives way to the linear one.
  const std::vector<WindFit> available = availableWindFits(reporter(), work_);
  Field* fit = findField(wsh::kFit);
  // unavailable is rebuilt from nothing on each update, as radio indices into kFits.
  fit->unavailable.clear();
  for (std::size_t k = 0; k < std::size(kFits); ++k)
    if (std::find(available.begin(), available.end(), kFits[k]) == available.end())
      fit->unavailable.push_back(int(k));
  if (std::find(available.begin(), available.end(), work_.type) == available.end())
    work_.type = WindFit::Linear;
  fit->selected = int(work_.type) - 1;
  // The chart is redrawn on every update from work_. With Show All on, it draws every available
  // fit; otherwise it draws only the chosen one.
  findField(wsh::kChart)->chart =
      windProfileChart(reporter(), work_, showAll_ ? std::nullopt : std::optional(work_.type));
}

// A refused name puts kRequiredEntry into the name field. Otherwise the points are written into
// work_ once more, and fitWindProfile fits them with the chosen type before the copy replaces the
// stored profile. The stored id and use count are kept.
bool WindProfileSheet::commit() {
  if (!list_.checkNewName(reporter(), work_.name, target_.name)) {
    findField(wsh::kName)->text = std::string(kRequiredEntry);
    return false;
  }
  setPoints();
  fitWindProfile(reporter(), work_);
  const RecordId id = target_.id;
  const std::int32_t uses = target_.useCount;
  target_ = work_;
  target_.id = id;
  target_.useCount = uses;
  return true;
}

}  // namespace mz
