#pragma once
// The rules for numbers typed into dialog fields, the helpers that show values and mark fields
// as not applicable, and the binders that wire a sheet's Field to a value in its work copy.
//
// A field is edited as free text and checked when it loses the focus. A valid value is stored
// at once and shown again in its standard form; an invalid one is refused with a WARNING notice
// (not logged, not counted) and the field shows the stored value again. Texts are converted
// quietly: a refused field never adds to the reporter's error count.
//
// The checks are plain functions on a text and a stored value, so they serve fields that are
// not in a Sheet as well. A sheet writer normally uses the binders only:
//
//   Field& height = addField(page, "height", "Height:", FieldKind::Real);
//   bindReal(height, units, work_.height, UnitType::Length, work_.uHeight, {0.01, kNoBound});
//
// Every binder sets the field's kind, its show handler and its edit (or choice, or unit)
// handlers. The stored values it is given belong to the sheet's work copy and must live as
// long as the field; whatever else the handlers need lives in the handlers themselves. Binding a
// field again replaces its handlers, which is how a sheet changes a field's bounds.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Formats.h"
#include "units/UnitField.h"

namespace mz {

class ErrorReporter;
class UnitConverter;
struct Field;

// An integer bound equal to this marker is not checked (kNoBound is the real fields' marker).
inline constexpr long kNoIntBound = -999;
// A field text this long or longer is refused before any conversion.
inline constexpr std::size_t kFieldTextLimit = 20;

enum class FieldResult {
  Stored,     // the value was valid and is stored
  Unchanged,  // nothing to store (an empty date field); no notice
  Refused,    // a WARNING notice was shown; the stored value is unchanged
};

// The outcome of a check: what became of the value and the text the field shows afterwards.
struct FieldCheck {
  FieldResult result;
  std::string text;
  bool refused() const { return result == FieldResult::Refused; }
};

// ---- checks ----

// 16-bit and 32-bit integer fields: optional sign and decimal digits (blanks around them are
// ignored), within the kind's range and the bounds (inclusive; kNoIntBound for none). The text
// afterwards is the stored value in "%ld" form.
FieldCheck checkShortField(ErrorReporter& reporter, std::string_view text, std::int16_t& stored,
                           long lower = kNoIntBound, long upper = kNoIntBound);
FieldCheck checkIntField(ErrorReporter& reporter, std::string_view text, std::int32_t& stored,
                         long lower = kNoIntBound, long upper = kNoIntBound);

// A real field typed in unit unitIndex of the family and stored in SI units; bounds in SI.
// A unit that cannot be used (an index outside the family, a species property missing) is
// replaced by the SI unit, and unitIndex follows it.
FieldCheck checkRealField(UnitConverter& units, std::string_view text, float& stored, UnitType type,
                          int& unitIndex, FieldBounds bounds = {});

enum class TimePart { Hours = 1, Minutes = 2, Seconds = 3 };

// One part of a time of day (seconds after midnight) typed alone against the stored time (the
// command line's field check; a dialog's three fields are typed as one, see bindClock). The part
// is checked as a short field of 0 to 24 hours or 0 to 59 minutes or seconds; the new time must
// lie within earliest and latest, and never beyond 24:00:00. The text afterwards is the part of
// the stored time in two digits.
FieldCheck checkClockField(ErrorReporter& reporter, TimePart part, std::string_view text,
                           std::int32_t& seconds, long earliest = 0, long latest = kSecondsPerDay);

// A day of the year typed as Jan1, Jan01 (letters in any case) or a number 1 to 365, that must
// lie in the range first to last (inDateRange). An empty text leaves the day as it is. The text
// afterwards is the stored day in the Jan01 form, empty for no day (0).
FieldCheck checkDateField(ErrorReporter& reporter, std::string_view text, std::int16_t& day,
                          int first = 1, int last = kDaysPerYear);

// The month and day lists of a month/day pair, after a choice in either of them.
struct PickerCheck {
  FieldResult result;
  // What the lists show afterwards, from the stored day: month 1 to 12 and day of the month 1
  // to 31; both 0 when no day is stored.
  int month;
  int dayInMonth;
};
// month 1 to 12 and dayInMonth 1 to 31 as chosen; a day beyond the month's end is the month's
// first day. A day outside first..last is refused with the range in its notice.
PickerCheck checkDatePickers(ErrorReporter& reporter, int month, int dayInMonth, std::int16_t& day,
                             int first = 1, int last = kDaysPerYear);

// Whether a day of the year lies in first..last; when last lies before first the range runs over
// the turn of the year (Nov01 to Feb28). A day outside 1 to 365 is in no range.
bool inDateRange(int day, int first, int last);

// ---- display ----

// The field shows the UnitField's value in its unit ("%.*g", 6 digits), with its unit selector,
// and is enabled.
void showRealField(Field& field, UnitField& value);
// "%ld", enabled.
void showInt(Field& field, long value);
// HH:MM:SS, enabled.
void showTime(Field& field, long seconds);
// The Jan01 form, an empty field for a day of 0 or less; enabled.
void showDayOfYear(Field& field, int day);
// "%.*g" with the given number of significant digits.
std::string showReal(double value, int digits);
// Set: the text " N/A" and the field disabled. Clear: the field enabled.
void markNotApplicable(Field& field, bool notApplicable);
// Set: "--" in all three fields, all disabled. Clear: all enabled.
void markNotApplicable3(Field& a, Field& b, Field& c, bool notApplicable);
// Set: the list loses its selection, the field shows "--", both disabled. Clear: both enabled.
void markListNotApplicable(Field& list, Field& field, bool notApplicable);

// ---- binders ----

// An Integer field over a 16-bit or 32-bit value, with inclusive bounds (kNoIntBound: none).
void bindShort(Field& field, ErrorReporter& reporter, std::int16_t& stored,
               long lower = kNoIntBound, long upper = kNoIntBound);
void bindInt(Field& field, ErrorReporter& reporter, std::int32_t& stored, long lower = kNoIntBound,
             long upper = kNoIntBound);

// A Real field over an SI value, with its unit selector. The unit index lives in the work copy
// beside the value (records hold it as a 16-bit integer): a choice in the unit selector is
// written back to it, as is the SI unit that replaces a unit that cannot be used.
void bindReal(Field& field, UnitConverter& units, float& stored, UnitType type,
              std::int16_t& unitIndex, FieldBounds bounds = {});
void bindReal(Field& field, UnitConverter& units, float& stored, UnitType type, int& unitIndex,
              FieldBounds bounds = {});

// A Real field over a plain number (a multiplier, an angle in degrees): the dimensionless family
// without its unit selector; `unitLabel` is shown beside it ("deg").
void bindPlainReal(Field& field, UnitConverter& units, float& stored, int& unitIndex,
                   FieldBounds bounds = {}, std::string_view unitLabel = {});

// Three ClockPart fields (hours, minutes, seconds) over one time of day in seconds, typed as one
// group (ClockEntry): each part is checked as it is typed, the whole time when the group is left.
void bindClock(Field& hours, Field& minutes, Field& seconds, ErrorReporter& reporter,
               std::int32_t& stored, long earliest = 0, long latest = kSecondsPerDay);

// A Text field over an element's name, taken as typed (the name rules are checked on OK).
void bindName(Field& field, std::string& stored);
// A Text field over a one-line text of at most `limit` bytes (a description): line ends become
// blanks and a longer text is cut at the last whole UTF-8 character that fits.
void bindLine(Field& field, std::string& stored, std::size_t limit);
// That text as the field stores it.
std::string fitLine(std::string_view text, std::size_t limit);

// A Date field over a day of the year (0: no day yet).
void bindDate(Field& field, ErrorReporter& reporter, std::int16_t& day, int first = 1,
              int last = kDaysPerYear);

// A MonthPicker ("Jan" to "Dec") and a DayPicker ("1" to "31") over one day of the year; a
// day of 0 selects nothing in either list. Each list's handler reads the other's selection, so
// the two fields must belong to the same sheet.
void bindMonthDay(Field& month, Field& dayList, ErrorReporter& reporter, std::int16_t& day,
                  int first = 1, int last = kDaysPerYear);

}  // namespace mz
