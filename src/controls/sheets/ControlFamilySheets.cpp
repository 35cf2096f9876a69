#include "controls/sheets/ControlFamilySheets.h"

#include <algorithm>

#include "controls/ControlTypes.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace cs = control_sheet;

namespace {

constexpr const char* kNoneEntry = " <none>";

// A choice of " <none>" and the list's elements by name, over a reference of the work copy.
template <class T, class Accept>
void bindElementChoice(Field& field, const ElementList<T>* list, Ref<T>& stored, Accept accept) {
  field.kind = FieldKind::Choice;
  field.choices = {kNoneEntry};
  std::vector<Ref<T>> refs{Ref<T>{}};
  if (list)
    for (const T& e : list->all()) {
      field.choices.push_back(e.name);
      refs.push_back(Ref<T>{e.id});
    }
  field.show = [&stored, refs](Field& f) {
    auto it = std::find(refs.begin(), refs.end(), stored);
    f.selected = it == refs.end() ? 0 : static_cast<int>(it - refs.begin());
  };
  field.onChoose = [&stored, refs, list, accept](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(refs.size())) return false;
    const Ref<T> chosen = refs[static_cast<std::size_t>(index)];
    if (chosen && list && !accept(*list->find(chosen))) return false;
    stored = chosen;
    f.selected = index;
    return true;
  };
}

// What a scheduled delay's day schedule must be: trapezoidal, from `first` to `last`.
bool delayShape(const DaySchedule& day, float first, float last) {
  // Bit 0 of shap marks the trapezoidal shape. The first and last values must equal the bounds
  // exactly, so a day schedule that starts at 0.001 fails.
  return (day.shap & 1) != 0 && !day.values.empty() && day.values.front() == first &&
         day.values.back() == last;
}

}  // namespace

NumbersNodeSheet::NumbersNodeSheet(ErrorReporter& reporter, UnitConverter& units,
                                   ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  // Each call takes the next unit slot, so the order of real fields fixes which slot each field
  // uses.
  auto real = [&](const char* id, const char* label, float& value, FieldBounds bounds,
                  std::string_view unit = {}) {
    bindPlainReal(addField(page(), id, label, FieldKind::Real), this->units(), value, unitSlot(),
                  bounds, unit);
  };
  using namespace ControlType;
  // Families with other data, such as multiple-input nodes or types without data, get no fields
  // beyond the common ones.
  if (auto* v = std::get_if<ValueSignal>(&work_.data)) {
    if (work_.type == LowerBand || work_.type == UpperBand)
      real(cs::kValue, "Band width:", v->value, {0.0, kNoBound});
    else if (work_.type == Proportional)
      real(cs::kValue, "Kp:", v->value, {});
    else
      real(cs::kValue, "Value:", v->value, {});
  } else if (auto* m = std::get_if<ModifierData>(&work_.data)) {
    real(cs::kOffset, "Offset:", m->offset, {});
    // The lower bound of 1e-16 keeps the gain positive and nonzero.
    real(cs::kGain, "Gain:", m->gain, {1e-16, kNoBound});
  } else if (auto* h = std::get_if<HysteresisData>(&work_.data)) {
    real(cs::kSlack, "Slack:", h->slack, {0.0001, 0.5});
  } else if (auto* r = std::get_if<RunningAverageData>(&work_.data)) {
    Field& span = addField(page(), cs::kSpan, "Time span:", FieldKind::Integer);
    // The span runs from 10 seconds to one day, shown in seconds.
    bindInt(span, this->reporter(), r->span, 10, kSecondsPerDay);
    span.unitLabel.push_back('s');
  } else if (auto* pi = std::get_if<PiControllerData>(&work_.data)) {
    real(cs::kKp, "Kp:", pi->Kp, {});
    real(cs::kKi, "Ki:", pi->Ki, {});
  }
}

ScheduleNodeSheet::ScheduleNodeSheet(ErrorReporter& reporter, UnitConverter& units,
                                     ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  auto& data = std::get<ScheduleSignal>(work_.data);
  const Project* project = this->context().project;
  // Any week schedule is accepted; checkData only requires that one is chosen.
  bindElementChoice(addField(page(), cs::kSchedule, "Week schedule:", FieldKind::Choice),
                    project ? &project->weekSchedules : nullptr, data.schedule,
                    [](const WeekSchedule&) { return true; });
}

bool ScheduleNodeSheet::checkData() {
  if (std::get<ScheduleSignal>(work_.data).schedule) return true;
  reporter().showMessage(1, {cs::kNoSchedule});
  return false;
}

ValueFileNodeSheet::ValueFileNodeSheet(ErrorReporter& reporter, UnitConverter& units,
                                       ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  auto& data = std::get<ValueFileSignal>(work_.data);
  Field& name = addField(page(), cs::kValueName, "Value name:", FieldKind::Choice);
  const ValueFileData* values = file();
  // Without a values file the list stays empty and the field is disabled by show.
  if (values) name.choices = values->names;
  name.show = [&data, values](Field& f) {
    f.enabled = values != nullptr;
    auto it = std::find(f.choices.begin(), f.choices.end(), data.name);
    // A stored name that is not in the file shows no selection (-1) but is kept until another name
    // is chosen.
    f.selected = it == f.choices.end() ? -1 : static_cast<int>(it - f.choices.begin());
  };
  name.onChoose = [&data](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(f.choices.size())) return false;
    // The chosen name is cut to the stored length before it is kept.
    data.name = fitLine(f.choices[static_cast<std::size_t>(index)], kValueNameLength);
    f.selected = index;
    return true;
  };
}

const ValueFileData* ValueFileNodeSheet::file() const {
  const Project* project = context().project;
  if (!project) return nullptr;
  const DataFiles& files = project->settings.files;
  // Cvf reads the continuous values file; any other type reads the discrete one.
  const bool continuous = work_.type == ControlType::Cvf;
  const std::string& path = continuous ? files.continuousValues : files.discreteValues;
  // No data is used when the path is empty or names no file, even if data was loaded earlier.
  if (path.empty() || path == kNoFile) return nullptr;
  return continuous ? &files.continuousData : &files.discreteData;
}

bool ValueFileNodeSheet::checkData() {
  if (file()) return true;
  if (work_.type == ControlType::Cvf)
    reporter().showMessage(1, {cs::kNoCvf, cs::kNoCvfHint});
  else
    reporter().showMessage(1, {cs::kNoDvf, cs::kNoDvfHint});
  return false;
}

ScheduledDelaySheet::ScheduledDelaySheet(ErrorReporter& reporter, UnitConverter& units,
                                         ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  auto& data = std::get<ScheduledDelayData>(work_.data);
  const Project* project = this->context().project;
  const ElementList<DaySchedule>* days = project ? &project->daySchedules : nullptr;
  ErrorReporter& notices = this->reporter();
  bindElementChoice(addField(page(), cs::kIncreasing, "Increasing signal:", FieldKind::Choice),
                    days, data.increasing, [&notices](const DaySchedule& day) {
                      if (delayShape(day, 0.0f, 1.0f)) return true;
                      notices.showMessage(1, {cs::kNotTrapezoidal, cs::kRising});
                      return false;
                    });
  bindElementChoice(addField(page(), cs::kDecreasing, "Decreasing signal:", FieldKind::Choice),
                    days, data.decreasing, [&notices](const DaySchedule& day) {
                      if (delayShape(day, 1.0f, 0.0f)) return true;
                      notices.showMessage(1, {cs::kNotTrapezoidal, cs::kFalling});
                      return false;
                    });
}

bool ScheduledDelaySheet::checkData() {
  const auto& data = std::get<ScheduledDelayData>(work_.data);
  if (data.increasing && data.decreasing) return true;
  reporter().showMessage(1, {cs::kNoDelaySchedules});
  return false;
}

ExponentialDelaySheet::ExponentialDelaySheet(ErrorReporter& reporter, UnitConverter& units,
                                             ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  auto& data = std::get<ExponentialDelayData>(work_.data);
  // Each time constant can be set up to 4 hours (14400 s).
  constexpr long kLongest = 4 * 3600;
  auto clock = [&](const std::string& id, const char* label, std::int32_t& stored) {
    // Field ids are the prefix plus the part, for example "increasingHours", "increasingMinutes"
    // and "increasingSeconds".
    auto part = [&id](const char* name) {
      std::string text = id;
      text.append(name);
      return text;
    };
    Field& h = addField(page(), part("Hours"), label, FieldKind::ClockPart);
    Field& m = addField(page(), part("Minutes"), "", FieldKind::ClockPart);
    Field& s = addField(page(), part("Seconds"), "", FieldKind::ClockPart);
    bindClock(h, m, s, this->reporter(), stored, 0, kLongest);
  };
  clock(cs::kIncreasing, "Increasing time constant:", data.increasing);
  clock(cs::kDecreasing, "Decreasing time constant:", data.decreasing);
}

bool ExponentialDelaySheet::checkData() {
  const auto& data = std::get<ExponentialDelayData>(work_.data);
  // The clock fields allow 0, so this check is what requires both constants to be strictly
  // positive.
  if (data.increasing > 0 && data.decreasing > 0) return true;
  reporter().showMessage(1, {cs::kBothTimeConstants});
  return false;
}

PolynomialSheet::PolynomialSheet(ErrorReporter& reporter, UnitConverter& units,
                                 ControlSheetContext context, ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  const auto& data = std::get<PolynomialData>(work_.data);
  // Coefficients that are not in the node's data start at 1. Extra stored coefficients beyond the
  // array are dropped.
  coefficients_.fill(1.0f);
  std::copy_n(data.coefficients.begin(), std::min(data.coefficients.size(), coefficients_.size()),
              coefficients_.begin());
  // The order is one less than the number of coefficients, limited to
  // 1..kPolynomialCoefficients-1. For example, 3 stored coefficients give order 2, and an empty
  // list gives order 1.
  order_ = std::clamp(static_cast<int>(data.coefficients.size()) - 1, 1,
                      static_cast<int>(kPolynomialCoefficients) - 1);
  Field& order = addField(page(), cs::kOrder, "Order:", FieldKind::Choice);
  for (int k = 1; k < static_cast<int>(kPolynomialCoefficients); ++k)
    order.choices.push_back(formatInt(k));
  order.show = [this](Field& f) { f.selected = order_ - 1; };
  order.onChoose = [this](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(f.choices.size())) return false;
    // Choice index i stands for order i + 1.
    const int chosen = index + 1;
    // Coefficients the order takes anew start at 1.
    for (int k = order_ + 1; k <= chosen; ++k) coefficients_[static_cast<std::size_t>(k)] = 1.0f;
    order_ = chosen;
    f.selected = index;
    return true;
  };
  // A field is made for every coefficient, and update hides those above the order. Each field
  // takes its own unit slot.
  for (std::size_t k = 0; k < coefficients_.size(); ++k) {
    std::string id = "a";
    id += formatInt(static_cast<long>(k));
    std::string label = id;
    label.push_back(':');
    Field& a = addField(page(), id, label, FieldKind::Real);
    bindPlainReal(a, this->units(), coefficients_[k], unitSlot());
  }
}

void PolynomialSheet::update() {
  for (std::size_t k = 0; k < coefficients_.size(); ++k) {
    std::string id = "a";
    id += formatInt(static_cast<long>(k));
    // a0 through a(order) are visible. With order 2, a0, a1 and a2 show.
    if (Field* a = findField(id)) a->visible = static_cast<int>(k) <= order_;
  }
}

bool PolynomialSheet::checkData() {
  auto& data = std::get<PolynomialData>(work_.data);
  // Writes order_ + 1 coefficients into work_ (3 for order 2), so hidden values above the order
  // are not saved.
  data.coefficients.assign(coefficients_.begin(),
                           coefficients_.begin() + static_cast<std::ptrdiff_t>(order_) + 1);
  return true;
}

}  // namespace mz
