/*
 * Keeps the three parts of a time in parts_, apart from the stored seconds, so the parts can hold
 * a time that is not yet allowed. type checks one part and either stores the whole time when it is
 * in bounds, lets it wait, or refuses it; leave settles a waiting time. Each public method first
 * calls follow, and seen_ records the last stored value the entry knows about.
 */
#include "sheets/ClockEntry.h"

#include <algorithm>

#include "foundation/Heap.h"

namespace mz {
namespace {

// Seconds, like any value not listed, falls through to the seconds part.
int& partIn(ClockParts& parts, TimePart part) {
  switch (part) {
    case TimePart::Hours:
      return parts.hours;
    case TimePart::Minutes:
      return parts.minutes;
    case TimePart::Seconds:
      break;
  }
  return parts.seconds;
}

int partOfTime(TimePart part, long seconds) {
  ClockParts parts = splitTime(seconds);
  return partIn(parts, part);
}

std::string twoDigits(int part) {
  // One-digit parts get a leading zero: 7 shows as "07" and 24 as "24".
  return part < 10 ? cformat("0%d", part) : cformat("%d", part);
}

}  // namespace

ClockEntry::ClockEntry(ErrorReporter& reporter, std::int32_t& stored, long earliest, long latest)
    : reporter_(reporter),
      stored_(stored),
      earliest_(earliest),
      latest_(latest),
      seen_(stored),
      parts_(splitTime(stored)) {}

void ClockEntry::follow() {
  // A stored value other than seen_ was written from outside; keep then reloads the parts and
  // drops any parts that were waiting.
  if (stored_ != seen_) keep(stored_);
}

void ClockEntry::keep(std::int32_t time) {
  stored_ = seen_ = time;
  parts_ = splitTime(time);
  waiting_ = false;
}

long ClockEntry::whole() const {
  // For example, 24:00:00 gives (24 * 60 + 0) * 60 + 0 = 86400.
  return (parts_.hours * 60L + parts_.minutes) * 60L + parts_.seconds;
}

// 24 hours with minutes or seconds lies beyond the day, which no latest time may exceed.
long ClockEntry::lastTime() const {
  // A latest time of 90000 is capped at 86400.
  return std::min<long>(latest_, kSecondsPerDay);
}

bool ClockEntry::reachable(TimePart part, int value) const {
  // The scan tries every second from earliest, but not below 0, up to lastTime, which can be up to
  // 86401 seconds. With bounds 0 to 12:00:00, hours 13 is found at no second and is refused.
  for (long t = std::max(earliest_, 0L); t <= lastTime(); ++t)
    if (partOfTime(part, t) == value) return true;
  return false;
}

FieldResult ClockEntry::refuseWhole(long time) {
  if (time < earliest_)
    reporter_.showMessage(1, {"Time too early; < ", formatTime(earliest_)});
  else
    reporter_.showMessage(1, {"Time too late; > ", formatTime(lastTime())});
  return FieldResult::Refused;
}

FieldCheck ClockEntry::type(TimePart part, std::string_view text) {
  follow();
  int& edited = partIn(parts_, part);
  std::int16_t typed = static_cast<std::int16_t>(edited);
  // Hours accept 0 to 24 and minutes and seconds 0 to 59; a refused part shows its kept value.
  if (checkShortField(reporter_, text, typed, 0, part == TimePart::Hours ? 24 : 59).refused())
    return {FieldResult::Refused, twoDigits(edited)};
  edited = typed;
  const long time = whole();
  if (time >= earliest_ && time <= lastTime()) {
    keep(static_cast<std::int32_t>(time));
  } else if (reachable(part, typed)) {
    waiting_ = true;
  } else {
    // Only the part just typed goes back to the stored time's part before the notice.
    edited = partOfTime(part, stored_);
    refuseWhole(time);
    return {FieldResult::Refused, twoDigits(edited)};
  }
  return {FieldResult::Stored, twoDigits(edited)};
}

FieldResult ClockEntry::leave() {
  follow();
  if (!waiting_) return FieldResult::Unchanged;
  const long time = whole();
  if (time >= earliest_ && time <= lastTime()) {
    keep(static_cast<std::int32_t>(time));
    return FieldResult::Stored;
  }
  // Keeping the stored time resets all three parts and clears the waiting flag before the notice
  // is shown.
  keep(stored_);
  return refuseWhole(time);
}

bool ClockEntry::waiting() {
  follow();
  return waiting_;
}

std::string ClockEntry::partText(TimePart part) {
  follow();
  return twoDigits(partIn(parts_, part));
}

}  // namespace mz
