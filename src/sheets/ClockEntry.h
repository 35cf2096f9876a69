#pragma once
// A time of day typed into its three parts (hours, minutes, seconds). Each part is checked on its
// own as it is typed; the time they make together is checked when the focus leaves the three.
// So a valid time can be typed in any order of its parts: after 22:30, hours 24 and then
// minutes 00 give 24:00, though 24:30 on the way lies beyond the day.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Formats.h"
#include "sheets/ValueFields.h"

namespace mz {

class ErrorReporter;

class ClockEntry {
 public:
  // stored is the time in seconds after midnight; it must outlive the entry.
  ClockEntry(ErrorReporter& reporter, std::int32_t& stored, long earliest = 0,
             long latest = kSecondsPerDay);

  // A part as typed. The part itself is a short field of 0 to 24 hours or 0 to 59 minutes or
  // seconds. Then: a time within the bounds is stored at once; a part that no time within the
  // bounds has is refused with the bounds' notice ("Time too late; > 12:00:00" for hours 13)
  // and shows the stored time's part; any other part is kept as typed until the time is left.
  FieldCheck type(TimePart part, std::string_view text);
  // The focus left the three parts: a time still waiting is checked as a whole; outside the
  // bounds it is refused with its notice and the parts show the stored time again.
  FieldResult leave();

  // Whether parts typed so far make a time not yet stored.
  bool waiting();
  // A part in two digits: as typed while the time waits, else the stored time's.
  std::string partText(TimePart part);

 private:
  // The parts follow the stored time when it was changed elsewhere (a sheet loaded a new one).
  void follow();
  void keep(std::int32_t time);
  long whole() const;
  long lastTime() const;
  bool reachable(TimePart part, int value) const;
  FieldResult refuseWhole(long time);

  ErrorReporter& reporter_;
  std::int32_t& stored_;
  long earliest_;
  long latest_;
  std::int32_t seen_;
  ClockParts parts_;
  bool waiting_ = false;
};

}  // namespace mz
