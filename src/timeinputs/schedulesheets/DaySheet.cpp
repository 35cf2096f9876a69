// The day schedule's dialog and the charts of day and week schedules.

#include <algorithm>

#include "chart/Chart.h"
#include "foundation/Formats.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "timeinputs/Schedules.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "units/Units.h"

namespace mz {

namespace ds = day_sheet;

namespace {

// Day type 1 is at position 0. Types 8 to 12 have no day names and are shown as their numbers.
constexpr std::array<std::string_view, kDayTypes> kDayTypeNames{
    "Sunday",   "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
    "Saturday", "8",      "9",       "10",        "11",       "12"};

// A family number outside 1..kUnitTypeCount falls back to dimensionless, so an unknown utyp still
// converts and charts.
UnitType familyType(int family) {
  return family >= 1 && family <= kUnitTypeCount ? static_cast<UnitType>(family)
                                                 : UnitType::Dimensionless;
}

// Converts an SI value to the display unit and keeps only the converted value from the result.
double shown(UnitConverter& units, double si, UnitType type, int unit) {
  return units.convert(si, UnitDirection::ToDisplay, type, unit).value;
}

// The day's points as a series in the display unit: steps or straight lines by the shape.
chart::Series daySeries(UnitConverter& units, const DaySchedule& day, int unit) {
  chart::Series s;
  // Only bit 0 of shap chooses the drawing: 0 gives steps (rectangular) and 1 gives straight lines
  // (trapezoidal).
  s.kind = (day.shap & 1) == 0 ? chart::SeriesKind::Steps : chart::SeriesKind::Line;
  const UnitType type = familyType(day.utyp);
  // When times and values differ in length, the extra entries of the longer one are not drawn.
  const std::size_t n = std::min(day.times.size(), day.values.size());
  for (std::size_t i = 0; i < n; ++i) {
    s.x.push_back(day.times[i]);
    s.y.push_back(shown(units, day.values[i], type, unit));
  }
  return s;
}

chart::AxisSpec dayAxis() {
  chart::AxisSpec x;
  x.title = "Time of day";
  x.format = chart::TickFormat::TimeOfDay;
  x.min = 0.0;
  // One day is 86400 s. A 7200 s step puts a tick every two hours, 13 ticks from 00:00 to 24:00.
  x.max = 86400.0;
  x.step = 7200.0;
  return x;
}

chart::AxisSpec valueAxis(int family, int unit) {
  chart::AxisSpec y;
  const UnitType type = familyType(family);
  y.title = type == UnitType::Temperature ? "Temperature" : "Value";
  y.unit = std::string(unitLabel(type, unit));
  // Axes for every family except temperature reach down to zero. A temperature axis keeps only the
  // range of its values.
  y.includeZero = type != UnitType::Temperature;
  return y;
}

}  // namespace

std::string_view dayTypeName(int dayType) {
  // A day type outside 1..kDayTypes gives an empty name.
  return dayType >= 1 && dayType <= int(kDayTypes) ? kDayTypeNames[std::size_t(dayType - 1)]
                                                   : std::string_view();
}

DaySchedule newDaySchedule(int family, int unit) {
  DaySchedule d;
  d.utyp = static_cast<std::int16_t>(family);
  d.ucnv = static_cast<std::int16_t>(unit);
  // Every new day begins with its two end points, which deletePoint never removes.
  d.times = {0, kSecondsPerDay};
  d.values = {1.0f, 1.0f};
  return d;
}

std::shared_ptr<chart::Chart> dayScheduleChart(UnitConverter& units, const DaySchedule& day,
                                               int unit) {
  auto drawn = std::make_shared<chart::Chart>();
  drawn->legend = false;
  // An unnamed schedule is titled "Day Schedule".
  drawn->header = {day.name.empty() ? std::string("Day Schedule") : day.name};
  drawn->x = dayAxis();
  chart::Plot& plot = drawn->addPlot();
  plot.y = valueAxis(day.utyp, unit);
  plot.add(daySeries(units, day, unit));
  return drawn;
}

std::shared_ptr<chart::Chart> weekScheduleChart(UnitConverter& units,
                                                const ElementList<DaySchedule>& days,
                                                const WeekSchedule& week) {
  auto drawn = std::make_shared<chart::Chart>();
  drawn->header = {week.name};
  drawn->x = dayAxis();
  // Part 0 draws day types 1 to 7 (positions 0..6) and part 1 draws types 8 to 12 (positions
  // 7..kDayTypes-1). drawnDays restarts for each part, so one day schedule can be drawn in both
  // plots.
  for (std::size_t part = 0; part < 2; ++part) {
    chart::Plot& plot = drawn->addPlot();
    plot.y = valueAxis(week.utyp, week.ucnv);
    const std::size_t from = part == 0 ? 0 : 7, to = part == 0 ? 7 : kDayTypes;
    // Day types that share a day schedule share one line, whose label names them all.
    std::vector<const DaySchedule*> drawnDays;
    for (std::size_t k = from; k < to; ++k) {
      const DaySchedule* day = days.find(week.days[k]);
      // A single day type with no day schedule drops the whole chart.
      if (!day) return nullptr;
      // Day schedules are matched by address. Each entry in drawnDays is pushed together with one
      // series added to this plot, so a position in one is the same position in the other.
      // Example: Sunday and Saturday on schedule "wkend" give one line labelled "wkend: Sunday,
      // Saturday".
      const auto at = std::find(drawnDays.begin(), drawnDays.end(), day);
      if (at != drawnDays.end()) {
        plot.series[std::size_t(at - drawnDays.begin())].label.append(", ").append(
            kDayTypeNames[k]);
        continue;
      }
      drawnDays.push_back(day);
      chart::Series s = daySeries(units, *day, week.ucnv);
      s.label = std::string(day->name).append(": ").append(kDayTypeNames[k]);
      plot.add(std::move(s));
    }
  }
  return drawn;
}

// ---- Day Schedule ----

DayScheduleSheet::DayScheduleSheet(ErrorReporter& reporter, UnitConverter& units,
                                   ElementList<DaySchedule>& list, DaySchedule& schedule)
    : Sheet(reporter, "Day Schedule", "day_schedule"),
      units_(units),
      list_(list),
      target_(schedule),
      work_(schedule),
      unit_(schedule.ucnv) {
  // The editor starts on the first point, which matches the default selected_ of 0.
  if (!work_.times.empty()) {
    time_ = work_.times.front();
    value_ = work_.values.empty() ? 0.0f : work_.values.front();
  }
  Page& page = addPage("Day Schedule");
  bindName(addField(page, std::string(ds::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(page, std::string(ds::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLength);
  Field& shape = addField(page, std::string(ds::kShape), "Shape:", FieldKind::Radio);
  shape.choices = {"Rectangular", "Trapezoidal"};
  // The radio shows only bit 0 of shap.
  shape.show = [this](Field& f) { f.selected = work_.shap & 1; };
  shape.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    // Bit 1 is carried as it is.
    work_.shap = static_cast<std::int16_t>((work_.shap & ~1) | index);
    f.selected = index;
    return true;
  };
  Field& points = addField(page, std::string(ds::kPoints), "Points:", FieldKind::List);
  points.columns = true;
  points.show = [this](Field& f) {
    f.choices.clear();
    const UnitType type = valueType();
    for (std::size_t i = 0; i < work_.times.size() && i < work_.values.size(); ++i)
      f.choices.push_back(cformat("%s     %.2f", formatTime(work_.times[i]).c_str(),
                                  shown(units_, work_.values[i], type, unit_)));
    // The list is rebuilt from work_ in the current unit_ on every show, so a change of unit
    // relabels every row.
    f.selected = selected_;
  };
  points.onChoose = [this](Field&, int index) { return select(index); };
  Field& hours = addField(page, std::string(ds::kHours), "Time:", FieldKind::ClockPart);
  Field& minutes = addField(page, std::string(ds::kMinutes), ":", FieldKind::ClockPart);
  Field& seconds = addField(page, std::string(ds::kSeconds), ":", FieldKind::ClockPart);
  bindClock(hours, minutes, seconds, reporter, time_);
  Field& value = addField(page, std::string(ds::kValue), "Value:", FieldKind::Real);
  // The bounds are fixed when the dialog is built: 0..1 for dimensionless values, and no bounds
  // for other families.
  const FieldBounds bounds =
      valueType() == UnitType::Dimensionless ? FieldBounds{0.0, 1.0} : FieldBounds{};
  bindReal(value, units_, value_, valueType(), unit_, bounds);
  addButton(page, std::string(ds::kInsert), "<< Insert <<").onPress = [this](Field&) {
    return insertPoint();
  };
  addButton(page, std::string(ds::kDelete), "Delete").onPress = [this](Field&) {
    return deletePoint();
  };
  addField(page, std::string(ds::kChart), "", FieldKind::Chart);
}

UnitType DayScheduleSheet::valueType() const {
  return familyType(work_.utyp);
}

bool DayScheduleSheet::select(int index) {
  // The index must fall inside both times and values.
  if (index < 0 || std::size_t(index) >= std::min(work_.times.size(), work_.values.size()))
    return false;
  selected_ = index;
  time_ = work_.times[std::size_t(index)];
  value_ = work_.values[std::size_t(index)];
  // Refreshes the list and the time and value fields so they show the chosen point.
  for (std::string_view id : {ds::kPoints, ds::kHours, ds::kMinutes, ds::kSeconds, ds::kValue})
    if (Field* f = findField(id)) f->show(*f);
  return true;
}

bool DayScheduleSheet::insertPoint() {
  // The point at that exact time takes the value; otherwise a point goes between the two whose
  // times enclose it.
  const auto at = std::lower_bound(work_.times.begin(), work_.times.end(), time_);
  const auto i = std::size_t(at - work_.times.begin());
  if (at != work_.times.end() && *at == time_) {
    work_.values[i] = value_;
  } else {
    work_.times.insert(at, time_);
    work_.values.insert(work_.values.begin() + std::ptrdiff_t(i), value_);
  }
  select(int(i));
  return true;
}

bool DayScheduleSheet::deletePoint() {
  // The points at 00:00:00 and 24:00:00 always remain.
  if (selected_ <= 0 || std::size_t(selected_) + 1 >= work_.times.size()) return false;
  work_.times.erase(work_.times.begin() + selected_);
  work_.values.erase(work_.values.begin() + selected_);
  // selected_ is at least 1 here, so the previous point is always a valid position to select.
  select(selected_ - 1);
  return true;
}

void DayScheduleSheet::update() {
  work_.ucnv = static_cast<std::int16_t>(unit_);
  // Uses the same test as deletePoint, so Delete is enabled exactly when it would act.
  findField(ds::kDelete)->enabled =
      selected_ > 0 && std::size_t(selected_) + 1 < work_.times.size();
  // A change of unit shows every point again.
  Field* points = findField(ds::kPoints);
  points->show(*points);
  // The chart is rebuilt from the working copy, so it shows edits that OK has not yet written
  // back.
  findField(ds::kChart)->chart = dayScheduleChart(units_, work_, unit_);
}

bool DayScheduleSheet::commit() {
  // The name is checked against the list, allowing the schedule's own current name. On failure the
  // name field shows kRequiredEntry and the dialog stays open.
  if (!list_.checkNewName(reporter(), work_.name, target_.name)) {
    findField(ds::kName)->text = std::string(kRequiredEntry);
    return false;
  }
  // Everything in the target is replaced by the working copy except its record id and use count,
  // which are kept.
  const RecordId id = target_.id;
  const std::int32_t uses = target_.useCount;
  target_ = work_;
  target_.id = id;
  target_.useCount = uses;
  return true;
}

}  // namespace mz
