/*
 * Lets the user pick a date and a clock time inside the results period, starting at its first
 * output time; the caller reads day() and time() afterwards. The month and day pickers bind to
 * day_ and the three clock parts to time_. update then clamps time_ to the chosen day's part of
 * the period.
 */
#include "app/modes/GoToDateTime.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

std::string dateTimeText(int day, std::int32_t time) {
  std::string text = formatMonthDay(day);
  text += ' ';
  text += formatTime(time);
  return text;
}

}  // namespace

GoToDateTimeSheet::GoToDateTimeSheet(ErrorReporter& reporter, const SimHeader& period)
    : Sheet(reporter, "Go To Date/Time", "GoToDateTime"),
      h_(period),
      day_(std::int16_t(period.day0)),
      time_(period.time0) {
  Page& page = addPage("Results are available");
  Field& from = addField(page, "from", "From", FieldKind::ReadOnly);
  from.text = dateTimeText(h_.day0, h_.time0);
  // The text is captured once, so every re-show restores the same fixed stamp.
  from.show = [text = from.text](Field& f) { f.text = text; };
  Field& to = addField(page, "to", "To", FieldKind::ReadOnly);
  to.text = dateTimeText(h_.day1, h_.time1);
  to.show = [text = to.text](Field& f) { f.text = text; };
  Field& month = addField(page, "month", "Go To", FieldKind::MonthPicker);
  Field& day = addField(page, "day", "", FieldKind::DayPicker);
  bindMonthDay(month, day, reporter, day_, h_.day0, h_.day1);
  clock_[0] = &addField(page, "hour", "Time", FieldKind::ClockPart);
  clock_[1] = &addField(page, "minute", ":", FieldKind::ClockPart);
  clock_[2] = &addField(page, "second", ":", FieldKind::ClockPart);
  bindClock(*clock_[0], *clock_[1], *clock_[2], reporter, time_);
}

void GoToDateTimeSheet::update() {
  // Only the first and last days are partial: if time0 is 3600 on day0, a time of 0 on that day
  // becomes 3600, while days in between allow 0 to kSecondsPerDay.
  const std::int32_t earliest = day_ == h_.day0 ? h_.time0 : 0;
  const std::int32_t latest = day_ == h_.day1 ? h_.time1 : kSecondsPerDay;
  // max keeps the upper bound from falling below the lower, as std::clamp requires, when day0
  // equals day1 and time1 is before time0.
  const std::int32_t held = std::clamp(time_, earliest, std::max(earliest, latest));
  if (held == time_) return;
  time_ = held;
  // The clock fields are re-shown only when the time moved, so that they display the clamped
  // value.
  for (Field* f : clock_) f->show(*f);
}

}  // namespace mz
