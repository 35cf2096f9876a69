/*
 * Turns typed text into stored values and binds fields to them. The check functions parse a
 * field's text, either refuse it with a message through the reporter or store it, and return a
 * FieldCheck holding the result and the text the field shows next; after a refusal that is the
 * stored value's text. The binders install a field's show and edit handlers over a reference to
 * the stored value, which must outlive those handlers. Real and clock fields share one UnitField
 * or ClockEntry among their handlers through a shared_ptr.
 */
#include "sheets/ValueFields.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "foundation/Heap.h"
#include "foundation/Utils.h"
#include "sheets/ClockEntry.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {
namespace {

// Strips blanks and tabs only; an all-blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The message followed by the text in quotation marks. Built by appending: g++ 12 at -O3 takes
// a prepend to a temporary string for an overlapping copy (a false -Wrestrict).
std::string withQuoted(std::string_view message, std::string_view text) {
  std::string out;
  out.reserve(message.size() + text.size() + 2);
  out.append(message).append(1, '"').append(text).append(1, '"');
  return out;
}

// Sign and decimal digits, blanks around them ignored. Leading zeros do not count against the
// parser's digit limit, so that any text the length rule lets through is read by its value.
std::optional<std::int64_t> parseFieldInteger(std::string_view text) {
  // Example: "  -0042 " is trimmed to "-0042", the sign is set aside, the zeros are dropped, and
  // parseInteger receives "-42". "000" keeps its last digit and gives 0, and a sign with no digits
  // after it is refused.
  text = trimmed(text);
  std::string sign;
  if (text.starts_with('+') || text.starts_with('-')) {
    sign = text.front();
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const std::size_t significant = text.find_first_not_of('0');
  text = significant == std::string_view::npos ? text.substr(text.size() - 1)
                                               : text.substr(significant);
  return parseInteger(sign + std::string(text));
}

template <class Int>
FieldCheck checkInteger(ErrorReporter& reporter, std::string_view text, Int& stored, long lower,
                        long upper) {
  auto refuse = [&](std::string_view message) {
    reporter.showMessage(1, {message});
    return FieldCheck{FieldResult::Refused, formatInt(stored)};
  };
  // The length rule comes first, so an overlong text gets its own message before any parse.
  if (text.size() >= kFieldTextLimit) return refuse("There are too many digits in this number.");
  const std::optional<std::int64_t> value = parseFieldInteger(text);
  // The value must fit the stored type before the bounds are tried: for a 16-bit field "40000" is
  // not a valid number even without bounds.
  if (!value || *value < std::numeric_limits<Int>::min() ||
      *value > std::numeric_limits<Int>::max())
    return refuse(withQuoted("Not a valid number: ", text));
  // kNoIntBound leaves that side open. With lower 1, "0" is refused with "Value must not be less
  // than 1." and the stored value is untouched.
  if (lower != kNoIntBound && *value < lower)
    return refuse(cformat("Value must not be less than %ld.", lower));
  if (upper != kNoIntBound && *value > upper)
    return refuse(cformat("Value must not be greater than %ld.", upper));
  stored = static_cast<Int>(*value);
  return {FieldResult::Stored, formatInt(stored)};
}

// A clock part in two digits: "%d", below 10 "0%d".
std::string twoDigits(int part) {
  // Example: 5 gives "05" and 12 gives "12".
  return part < 10 ? cformat("0%d", part) : cformat("%d", part);
}

int partOf(TimePart part, long seconds) {
  switch (part) {
    case TimePart::Hours:
      return hoursOf(seconds);
    case TimePart::Minutes:
      return minutesOf(seconds);
    case TimePart::Seconds:
      // Seconds falls through to the return after the switch.
      break;
  }
  return secondsOf(seconds);
}

std::string dayText(int day) {
  // A day of 0 or less stands for no day and shows as an empty text.
  return day > 0 ? formatMonthDay(day) : std::string();
}

std::string rangeText(int first, int last) {
  return "Date not in range: " + formatMonthDay(first) + " to " + formatMonthDay(last);
}

// A day of the year as a date field takes it: the month-name form when the third character is
// a letter, else a number 1 to 365.
std::optional<int> parseFieldDate(std::string_view text) {
  // Example: "Jan01" has the letter 'n' third and goes to parseMonthNameDate, while "45" and "12"
  // are read as numbers; only 1 to kDaysPerYear pass.
  if (text.size() > 2 && std::isalpha(static_cast<unsigned char>(text[2])))
    return parseMonthNameDate(text);
  const std::optional<std::int64_t> day = parseFieldInteger(text);
  if (!day || *day < 1 || *day > kDaysPerYear) return std::nullopt;
  return static_cast<int>(*day);
}

}  // namespace

// ---- checks ----

FieldCheck checkShortField(ErrorReporter& reporter, std::string_view text, std::int16_t& stored,
                           long lower, long upper) {
  return checkInteger(reporter, text, stored, lower, upper);
}

FieldCheck checkIntField(ErrorReporter& reporter, std::string_view text, std::int32_t& stored,
                         long lower, long upper) {
  return checkInteger(reporter, text, stored, lower, upper);
}

FieldCheck checkRealField(UnitConverter& units, std::string_view text, float& stored, UnitType type,
                          int& unitIndex, FieldBounds bounds) {
  UnitField field(units, stored, type, unitIndex);
  const bool accepted = field.accept(text, bounds);
  unitIndex = field.unitIndex();
  return {accepted ? FieldResult::Stored : FieldResult::Refused, field.text()};
}

FieldCheck checkClockField(ErrorReporter& reporter, TimePart part, std::string_view text,
                           std::int32_t& seconds, long earliest, long latest) {
  // Only the edited part changes; the other two come from the stored time, so typing the hours
  // over 01:30:15 keeps the 30 minutes and 15 seconds.
  ClockParts parts = splitTime(seconds);
  int& edited = part == TimePart::Hours     ? parts.hours
                : part == TimePart::Minutes ? parts.minutes
                                            : parts.seconds;
  std::int16_t typed = static_cast<std::int16_t>(edited);
  FieldResult result =
      checkShortField(reporter, text, typed, 0, part == TimePart::Hours ? 24 : 59).result;
  if (result == FieldResult::Stored) {
    // The time is put together from its parts here; the parts are already numbers, and 24 hours
    // with minutes or seconds lies beyond the day, which no latest time may exceed.
    edited = typed;
    const long time = (parts.hours * 60L + parts.minutes) * 60L + parts.seconds;
    const long lastTime = std::min<long>(latest, kSecondsPerDay);
    if (time < earliest) {
      reporter.showMessage(1, {"Time too early; < ", formatTime(earliest)});
      result = FieldResult::Refused;
    } else if (time > lastTime) {
      reporter.showMessage(1, {"Time too late; > ", formatTime(lastTime)});
      result = FieldResult::Refused;
    } else {
      seconds = static_cast<std::int32_t>(time);
    }
  }
  // The returned text is the edited part of the stored time, so after a refusal the field shows
  // the old part again.
  return {result, twoDigits(partOf(part, seconds))};
}

FieldCheck checkDateField(ErrorReporter& reporter, std::string_view text, std::int16_t& day,
                          int first, int last) {
  auto refuse = [&](std::string_view message) {
    reporter.showMessage(1, {message});
    return FieldCheck{FieldResult::Refused, dayText(day)};
  };
  if (text.size() >= kFieldTextLimit) return refuse("There are too many characters in this date.");
  const std::string_view entered = trimmed(text);
  // An empty or blank entry is no refusal: the stored day stays and its text is shown again.
  if (entered.empty()) return {FieldResult::Unchanged, dayText(day)};
  // Every form that is no day of the year is refused as such, so that no out-of-year number can
  // reach the range check (a range over the turn of the year would take 0 or 400).
  const std::optional<int> typed = parseFieldDate(entered);
  // The message quotes the text as typed, blanks included.
  if (!typed) return refuse(withQuoted("Not a valid date: ", text));
  if (!inDateRange(*typed, first, last)) return refuse(rangeText(first, last));
  day = static_cast<std::int16_t>(*typed);
  return {FieldResult::Stored, dayText(day)};
}

PickerCheck checkDatePickers(ErrorReporter& reporter, int month, int dayInMonth, std::int16_t& day,
                             int first, int last) {
  // A month index of -1 from an empty month list becomes January. A day beyond the month's length
  // is reset to 1, so February with day 31 gives February 1.
  month = std::clamp(month, 1, 12);
  if (dayInMonth < 1 || dayInMonth > kMonths[static_cast<std::size_t>(month - 1)].days)
    dayInMonth = 1;
  const int chosen = dayOfYear(month, dayInMonth);
  FieldResult result = FieldResult::Stored;
  // Out of range, the stored day is kept and the pickers are set back to it.
  if (inDateRange(chosen, first, last)) {
    day = static_cast<std::int16_t>(chosen);
  } else {
    reporter.showMessage(1, {rangeText(first, last)});
    result = FieldResult::Refused;
  }
  // With no stored day both positions are 0, which the month-day binder turns into no selection.
  if (day <= 0) return {result, 0, 0};
  return {result, monthOfDay(day), dayOfMonth(day)};
}

bool inDateRange(int day, int first, int last) {
  if (day < 1 || day > kDaysPerYear) return false;
  // A range whose last day comes before its first runs over the turn of the year: with 300 to 60,
  // days 350 and 20 are in range and day 100 is not.
  if (last < first) return day >= first || day <= last;
  return first <= day && day <= last;
}

// ---- display ----

void showRealField(Field& field, UnitField& value) {
  // The UnitField supplies the text, the enabled state and the unit choices, which are copied into
  // the field.
  value.show();
  field.text = value.text();
  field.enabled = value.enabled();
  field.units.clear();
  for (std::string_view label : value.unitChoices()) field.units.emplace_back(label);
  field.unit = value.unitIndex();
  field.unitLabel = value.unitLabel();
}

void showInt(Field& field, long value) {
  field.text = formatInt(value);
  field.enabled = true;
}

void showTime(Field& field, long seconds) {
  field.text = formatTime(seconds);
  field.enabled = true;
}

void showDayOfYear(Field& field, int day) {
  field.text = dayText(day);
  field.enabled = true;
}

std::string showReal(double value, int digits) {
  // digits is the count of significant digits for %g: 1234.5 with 3 gives "1.23e+03".
  return cformat("%.*g", digits, value);
}

void markNotApplicable(Field& field, bool notApplicable) {
  // Clearing only re-enables the field; its text is not rewritten here.
  if (notApplicable) field.text = " N/A";
  field.enabled = !notApplicable;
}

void markNotApplicable3(Field& a, Field& b, Field& c, bool notApplicable) {
  for (Field* field : {&a, &b, &c}) {
    if (notApplicable) field->text = "--";
    field->enabled = !notApplicable;
  }
}

void markListNotApplicable(Field& list, Field& field, bool notApplicable) {
  if (notApplicable) {
    // The list loses its selection while the choice does not apply.
    list.selected = -1;
    field.text = "--";
  }
  list.enabled = field.enabled = !notApplicable;
}

// ---- binders ----

namespace {

template <class Int>
void bindInteger(Field& field, ErrorReporter& reporter, Int& stored, long lower, long upper) {
  field.kind = FieldKind::Integer;
  field.show = [&stored](Field& f) { showInt(f, stored); };
  field.onEdit = [&reporter, &stored, lower, upper](Field& f, std::string_view text) {
    FieldCheck check = checkInteger(reporter, text, stored, lower, upper);
    // A refusal puts the stored value's text back, so the view does not keep a refused text.
    f.text = std::move(check.text);
    return !check.refused();
  };
}

// What a real field's three handlers share: its unit binding and where the unit index is kept.
struct RealBinding {
  // The one UnitField that the field's show, edit and unit handlers all read and change.
  UnitField value;
  FieldBounds bounds;
  // Writes the unit index back to wherever the caller keeps it, in the caller's integer width.
  std::function<void(int)> keepUnit;

  // The unit shown is the unit kept: a unit that could not be used was replaced by SI.
  void showUnit(Field& field) {
    field.unit = value.unitIndex();
    field.unitLabel = value.unitLabel();
    keepUnit(value.unitIndex());
  }
};

void bindRealKept(Field& field, UnitConverter& units, float& stored, UnitType type, int unitIndex,
                  FieldBounds bounds, std::function<void(int)> keepUnit) {
  // The binding is shared, not copied, among the handlers, so the unit chosen through onUnit is
  // the one onEdit parses in.
  auto binding = std::make_shared<RealBinding>(
      RealBinding{UnitField(units, stored, type, unitIndex), bounds, std::move(keepUnit)});
  field.kind = FieldKind::Real;
  field.units.clear();
  for (std::string_view label : binding->value.unitChoices()) field.units.emplace_back(label);
  // showUnit runs once at binding, so the caller's unit index matches the UnitField's before any
  // handler runs.
  binding->showUnit(field);
  field.show = [binding](Field& f) {
    showRealField(f, binding->value);
    binding->showUnit(f);
  };
  field.onEdit = [binding](Field& f, std::string_view text) {
    const bool accepted = binding->value.accept(text, binding->bounds);
    f.text = binding->value.text();
    binding->showUnit(f);
    return accepted;
  };
  field.onUnit = [binding](Field& f, int index) {
    const bool changed = binding->value.changeUnit(index);
    // The text changes only when the unit did; the unit fields are written back either way.
    if (changed) f.text = binding->value.text();
    binding->showUnit(f);
    return changed;
  };
}

}  // namespace

void bindShort(Field& field, ErrorReporter& reporter, std::int16_t& stored, long lower,
               long upper) {
  bindInteger(field, reporter, stored, lower, upper);
}

void bindInt(Field& field, ErrorReporter& reporter, std::int32_t& stored, long lower, long upper) {
  bindInteger(field, reporter, stored, lower, upper);
}

void bindReal(Field& field, UnitConverter& units, float& stored, UnitType type,
              std::int16_t& unitIndex, FieldBounds bounds) {
  // The kept index is narrowed to 16 bits for this overload.
  bindRealKept(field, units, stored, type, unitIndex, bounds,
               [&unitIndex](int index) { unitIndex = static_cast<std::int16_t>(index); });
}

void bindReal(Field& field, UnitConverter& units, float& stored, UnitType type, int& unitIndex,
              FieldBounds bounds) {
  bindRealKept(field, units, stored, type, unitIndex, bounds,
               [&unitIndex](int index) { unitIndex = index; });
}

void bindPlainReal(Field& field, UnitConverter& units, float& stored, int& unitIndex,
                   FieldBounds bounds, std::string_view unitLabel) {
  bindReal(field, units, stored, UnitType::Dimensionless, unitIndex, bounds);
  // The previous show handler is captured by value and run first; then the unit selector is
  // emptied and the fixed label is put in its place.
  field.show = [show = field.show, label = std::string(unitLabel)](Field& f) {
    show(f);
    f.units.clear();
    f.unitLabel = label;
  };
}

void bindClock(Field& hours, Field& minutes, Field& seconds, ErrorReporter& reporter,
               std::int32_t& stored, long earliest, long latest) {
  auto entry = std::make_shared<ClockEntry>(reporter, stored, earliest, latest);
  const std::pair<Field*, TimePart> parts[] = {
      {&hours, TimePart::Hours}, {&minutes, TimePart::Minutes}, {&seconds, TimePart::Seconds}};
  for (auto [field, part] : parts) {
    field->kind = FieldKind::ClockPart;
    // The three parts share one group named after the hours field's id, so the sheet treats typing
    // across them as one value and runs onLeave when the focus leaves the group.
    field->group = "time " + hours.id;
    field->show = [entry, part](Field& f) {
      f.text = entry->partText(part);
      f.enabled = true;
    };
    field->onEdit = [entry, part](Field& f, std::string_view text) {
      FieldCheck check = entry->type(part, text);
      f.text = std::move(check.text);
      return !check.refused();
    };
    // Every part carries the same onLeave, since the sheet runs the first one it finds in the
    // group; after the check, all three parts show the entry's time again.
    field->onLeave = [entry, &hours, &minutes, &seconds](Field&) {
      const bool left = entry->leave() != FieldResult::Refused;
      hours.text = entry->partText(TimePart::Hours);
      minutes.text = entry->partText(TimePart::Minutes);
      seconds.text = entry->partText(TimePart::Seconds);
      return left;
    };
  }
}

void bindDate(Field& field, ErrorReporter& reporter, std::int16_t& day, int first, int last) {
  field.kind = FieldKind::Date;
  field.show = [&day](Field& f) { showDayOfYear(f, day); };
  field.onEdit = [&reporter, &day, first, last](Field& f, std::string_view text) {
    FieldCheck check = checkDateField(reporter, text, day, first, last);
    f.text = std::move(check.text);
    return !check.refused();
  };
}

void bindMonthDay(Field& month, Field& dayList, ErrorReporter& reporter, std::int16_t& day,
                  int first, int last) {
  month.kind = FieldKind::MonthPicker;
  month.choices.clear();
  for (const Month& m : kMonths) month.choices.emplace_back(m.name);
  dayList.kind = FieldKind::DayPicker;
  dayList.choices.clear();
  // The day list always holds 31 entries; a day beyond the chosen month is handled by
  // checkDatePickers.
  for (int d = 1; d <= 31; ++d) dayList.choices.push_back(std::to_string(d));

  month.show = [&day](Field& f) {
    // Selections are 0-based, while months and days are 1-based.
    f.selected = day > 0 ? monthOfDay(day) - 1 : -1;
    f.enabled = true;
  };
  dayList.show = [&day](Field& f) {
    f.selected = day > 0 ? dayOfMonth(day) - 1 : -1;
    f.enabled = true;
  };
  // Both lists show the stored day after a choice in either.
  auto chosen = [&reporter, &day, first, last, monthList = &month, days = &dayList](int monthIndex,
                                                                                    int dayIndex) {
    const PickerCheck check =
        checkDatePickers(reporter, monthIndex + 1, dayIndex + 1, day, first, last);
    monthList->selected = check.month - 1;
    days->selected = check.dayInMonth - 1;
    return check.result != FieldResult::Refused;
  };
  // Each list's choice is paired with the other list's current selection; a -1 there becomes month
  // 1 or day 1 after the 1-based shift.
  month.onChoose = [chosen, days = &dayList](Field&, int index) {
    return chosen(index, days->selected);
  };
  dayList.onChoose = [chosen, monthList = &month](Field&, int index) {
    return chosen(monthList->selected, index);
  };
}

void bindName(Field& field, std::string& stored) {
  // npos means no length limit: the text is stored whole and maxLength is 0.
  bindLine(field, stored, std::string::npos);
}

std::string fitLine(std::string_view text, std::size_t limit) {
  std::string line;
  // Line breaks become blanks, so a one-line field stores one line.
  for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  if (line.size() <= limit) return line;
  // A cut inside a character would leave bytes that are no text.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0U) == 0x80U) --cut;
  line.resize(cut);
  return line;
}

void bindLine(Field& field, std::string& stored, std::size_t limit) {
  field.kind = FieldKind::Text;
  field.maxLength = limit == std::string::npos ? 0 : limit;
  field.show = [&stored](Field& f) { f.text = stored; };
  field.onEdit = [&stored, limit](Field& f, std::string_view text) {
    // No text is refused: the stored text is the typed one fitted to the limit, and the field
    // shows what was stored, possibly cut.
    stored = limit == std::string::npos ? std::string(text) : fitLine(text, limit);
    f.text = stored;
    return true;
  };
}

}  // namespace mz
