// The week schedule's dialog and the chart shown on its own.

#include <algorithm>

#include "chart/Chart.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "units/Units.h"

namespace mz {

namespace ws = week_sheet;

namespace {

// Turns a zero-based day-type index into its field id, one higher: day 0 gives "day1", day 2 gives
// "day3".
std::string dayId(std::size_t day) {
  std::string id = "day";
  id.append(std::to_string(day + 1));
  return id;
}

}  // namespace

// The sheet has a single page holding one chart field, which takes the drawn chart. display() uses
// it to show a week schedule's chart on its own.
ChartSheet::ChartSheet(ErrorReporter& reporter, std::string caption,
                       std::shared_ptr<chart::Chart> drawn)
    : Sheet(reporter, std::move(caption), "schedule_chart") {
  Page& page = addPage("Chart");
  addField(page, "chart", "", FieldKind::Chart).chart = std::move(drawn);
}

// All editing happens on work_, a copy of the schedule. target_ is written only in commit(), after
// the name and day checks pass.
WeekScheduleSheet::WeekScheduleSheet(ErrorReporter& reporter, UnitConverter& units,
                                     ElementList<WeekSchedule>& list,
                                     ElementList<DaySchedule>& days, WeekSchedule& schedule)
    : Sheet(reporter, "Week Schedule", "week_schedule"),
      units_(units),
      list_(list),
      days_(days),
      target_(schedule),
      work_(schedule) {
  Page& page = addPage("Week Schedule");
  bindName(addField(page, std::string(ws::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(page, std::string(ws::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLength);
  // Several day types may be chosen at once for "<< Replace <<".
  for (std::size_t day = 0; day < kDayTypes; ++day) {
    // The check state is kept in chosenDays_, not in the field. show() therefore restores it and
    // rebuilds the label from the day schedule that work_ now assigns to that day type.
    Field& f = addField(page, dayId(day), dayLabel(day), FieldKind::Check);
    f.show = [this, day](Field& field) {
      field.checked = chosenDays_[day];
      field.label = dayLabel(day);
    };
    // Checking a box only marks the day type for the next replace. work_.days does not change
    // until "<< Replace <<" is pressed.
    f.onCheck = [this, day](Field& field, bool on) {
      chosenDays_[day] = on;
      field.checked = on;
      return true;
    };
  }
  Field& available =
      addField(page, std::string(ws::kAvailable), "Available Schedules:", FieldKind::List);
  // The list is rebuilt from days_ on each show, so day schedules added or edited through the
  // buttons below appear at once. Each entry carries its held unit type, along with work_.utyp and
  // the current choice.
  available.show = [this](Field& f) {
    std::vector<NamedEntry> entries;
    for (const DaySchedule& d : days_.all())
      entries.push_back({d.name, d.description, WeekSchedule::heldUnitType(d.utyp)});
    fillFamilyList(f, entries, work_.utyp, available_);
  };
  // An index outside the choices is refused. The chosen entry's text goes into available_, which
  // replaceDays, editDay and update look up through days_.findElement.
  available.onChoose = [this](Field& f, int index) {
    if (index < 0 || std::size_t(index) >= f.choices.size()) return false;
    f.selected = index;
    available_ = f.choices[std::size_t(index)];
    return true;
  };
  addButton(page, std::string(ws::kReplace), "<< Replace <<").onPress = [this](Field&) {
    return replaceDays();
  };
  addButton(page, std::string(ws::kEditDay), "Edit Day Schedule").onPress = [this](Field&) {
    return editDay();
  };
  addButton(page, std::string(ws::kNewDay), "New Day Schedule").onPress = [this](Field&) {
    return newDay();
  };
  addButton(page, std::string(ws::kLibrary), "Library...").onPress = [this](Field&) {
    // With no library_ callback set, the press fails; update() also disables the button and sets
    // its tooltip in that case.
    return library_ && library_();
  };
  addButton(page, std::string(ws::kDisplay), "Display Graphically").onPress = [this](Field&) {
    return display();
  };
}

// dayTypeName takes a one-based number, so index 0 asks for day type 1. The label is that name, a
// colon and two spaces, then the assigned schedule's name, or nothing after the spaces when the
// reference finds no schedule.
std::string WeekScheduleSheet::dayLabel(std::size_t day) const {
  std::string label(dayTypeName(int(day + 1)));
  label += ":  ";
  if (const DaySchedule* d = days_.find(work_.days[day])) label += d->name;
  return label;
}

// True only when each day type's reference resolves in days_. display() and commit() both refuse
// otherwise.
bool WeekScheduleSheet::allSet() const {
  return std::all_of(work_.days.begin(), work_.days.end(),
                     [this](Ref<DaySchedule> d) { return days_.find(d) != nullptr; });
}

// Refused when nothing is chosen or when the schedule's held unit type differs from the week's,
// the same test update() uses to enable the button. Returns false when no day type was checked,
// although the sheet is still reshown. Use counts are left alone here; commit() settles them.
bool WeekScheduleSheet::replaceDays() {
  const DaySchedule* day = days_.findElement(available_);
  if (!day || WeekSchedule::heldUnitType(day->utyp) != work_.utyp) return false;
  bool any = false;
  for (std::size_t k = 0; k < kDayTypes; ++k) {
    if (!chosenDays_[k]) continue;
    work_.days[k] = ElementList<DaySchedule>::ref(day);
    any = true;
  }
  showAll();
  return any;
}

// The chosen day schedule is edited as a copy in a nested sheet run by the same host. Only when
// that run returns true is the copy written back through replaceElement. available_ then follows
// the returned name, since the edit may have renamed the schedule.
bool WeekScheduleSheet::editDay() {
  DaySchedule* day = days_.findElement(available_);
  if (!day || !host()) return false;
  DaySchedule copy = *day;
  DayScheduleSheet sheet(reporter(), units_, days_, copy);
  sheet.setHost(host());
  if (!host()->run(sheet)) return false;
  available_ = days_.replaceElement(reporter(), *day, copy).name;
  showAll();
  return true;
}

// The new day schedule takes the week's unit type and conversion, so it passes the unit check in
// replaceDays. It is added to days_ only if the nested sheet returns true, and it then becomes the
// chosen entry.
bool WeekScheduleSheet::newDay() {
  if (!host()) return false;
  DaySchedule fresh = newDaySchedule(work_.utyp, work_.ucnv);
  DayScheduleSheet sheet(reporter(), units_, days_, fresh);
  sheet.setHost(host());
  if (!host()->run(sheet)) return false;
  available_ = days_.addElement(fresh).name;
  showAll();
  return true;
}

// The chart is drawn from the working copy, so it reflects unsaved replacements. Every day must be
// assigned first.
bool WeekScheduleSheet::display() {
  if (!allSet()) {
    reporter().showMessage(1, {kAllDaysBeforeDisplay});
    return false;
  }
  if (!host()) return false;
  std::string caption = "Week Schedule: ";
  caption += work_.name;
  ChartSheet sheet(reporter(), caption, weekScheduleChart(units_, days_, work_));
  sheet.setHost(host());
  // The result of the chart sheet's run is ignored; display() returns true either way.
  host()->run(sheet);
  return true;
}

// Replace needs a chosen schedule of the week's held unit type and at least one checked day. Edit
// needs the same chosen schedule plus a host, and New needs only a host.
void WeekScheduleSheet::update() {
  const DaySchedule* day = days_.findElement(available_);
  const bool chosen = day && WeekSchedule::heldUnitType(day->utyp) == work_.utyp;
  const bool anyDay = std::find(chosenDays_.begin(), chosenDays_.end(), true) != chosenDays_.end();
  findField(ws::kReplace)->enabled = chosen && anyDay;
  findField(ws::kEditDay)->enabled = chosen && host() != nullptr;
  findField(ws::kNewDay)->enabled = host() != nullptr;
  Field* library = findField(ws::kLibrary);
  library->enabled = static_cast<bool>(library_);
  library->tooltip = library_ ? std::string() : std::string("The library is not available yet");
}

// On a refused name the name field's text is set to kRequiredEntry, and nothing is stored.
bool WeekScheduleSheet::commit() {
  if (!list_.checkNewName(reporter(), work_.name, target_.name)) {
    findField(ws::kName)->text = std::string(kRequiredEntry);
    return false;
  }
  if (!allSet()) {
    reporter().showMessage(1, {kAllDaysMustBeSet});
    return false;
  }
  // The day schedules count the week schedules that use them.
  for (Ref<DaySchedule> before : target_.days)
    if (DaySchedule* d = days_.find(before); d && d->useCount > 0) --d->useCount;
  for (Ref<DaySchedule> after : work_.days) days_.use(after);
  // The id and use count belong to the stored record, not to the copy, so they are saved and put
  // back around the assignment.
  const RecordId id = target_.id;
  const std::int32_t uses = target_.useCount;
  target_ = work_;
  target_.id = id;
  target_.useCount = uses;
  return true;
}

}  // namespace mz
