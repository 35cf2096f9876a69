// The rules of typed dialog values: what each kind accepts, the notice of every refusal, what
// the field shows afterwards, and the binders that wire them into a sheet's work copy.

#include "sheets/ValueFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "sheets/Sheet.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

constexpr FieldResult kStored = FieldResult::Stored;
constexpr FieldResult kRefused = FieldResult::Refused;
constexpr FieldResult kUnchanged = FieldResult::Unchanged;

// The notices shown: none for an accepted value, exactly one WARNING for a refusal. Nothing a
// field refuses is counted as an error.
void expectNotice(const Diagnostics& d, std::string_view message) {
  // An empty message means the value was accepted, so no notice may appear. The streamed text runs
  // only when the expectation fails, which is when the list is not empty, so front() then names
  // the stray notice.
  if (message.empty()) {
    EXPECT_TRUE(d.ui.events().empty()) << d.ui.events().front().text;
  } else {
    // ASSERT leaves the helper on any count other than one, so the index below never reads past
    // the list.
    ASSERT_EQ(d.ui.events().size(), 1u);
    EXPECT_EQ(d.ui.events()[0].caption, "WARNING");
    EXPECT_THAT(d.messages(), ElementsAre(std::string(message)));
  }
  // Both branches end here: a refusal is only a warning, so the reporter's error count must stay
  // at zero in every case.
  EXPECT_EQ(d.reporter.errorCount(), 0);
}

// One row of the integer table. isShort picks checkShortField with an int16 target, otherwise
// checkIntField with an int32 target. shown is the text the field displays afterwards, which is
// the new value when stored and the untouched 5 when refused.
struct IntegerCase {
  bool isShort;
  long lower, upper;
  std::string_view text;
  FieldResult result;
  long storedAfter;  // the field starts at 5
  std::string_view shown;
  std::string_view message;
};

TEST(IntegerField, AcceptsSignedDigitsWithinItsRangeAndBounds) {
  // kNoIntBound leaves a side limited only by the target type. So a short field reports 32768 as
  // "Not a valid number", not as a range error, while an int field takes -2147483648. The length
  // rows show that 19 characters, sign and zeros included, are parsed by value, and 20 are refused
  // even when they spell 1.
  constexpr long none = kNoIntBound;
  const IntegerCase cases[] = {
      // Bounds 1 to 10: the bounds themselves are accepted, one beyond is refused.
      {true, 1, 10, "0", kRefused, 5, "5", "Value must not be less than 1."},
      {true, 1, 10, "11", kRefused, 5, "5", "Value must not be greater than 10."},
      {true, 1, 10, "1", kStored, 1, "1", ""},
      {true, 1, 10, "10", kStored, 10, "10", ""},
      // The marker leaves a side unbounded, down to the kind's range.
      {true, none, 10, "-32768", kStored, -32768, "-32768", ""},
      {true, none, none, "32767", kStored, 32767, "32767", ""},
      {true, none, none, "32768", kRefused, 5, "5", "Not a valid number: \"32768\""},
      {true, none, none, "-40000", kRefused, 5, "5", "Not a valid number: \"-40000\""},
      {false, none, none, "-2147483648", kStored, -2147483648L, "-2147483648", ""},
      {false, none, none, "2147483648", kRefused, 5, "5", "Not a valid number: \"2147483648\""},
      {false, 0, 100000, "100000", kStored, 100000, "100000", ""},
      {false, 0, 100000, "100001", kRefused, 5, "5", "Value must not be greater than 100000."},
      // Forms: a sign and blanks around the digits are fine, nothing else is.
      {true, none, none, " +7 ", kStored, 7, "7", ""},
      {true, none, none, "12a", kRefused, 5, "5", "Not a valid number: \"12a\""},
      {true, none, none, "1.5", kRefused, 5, "5", "Not a valid number: \"1.5\""},
      {true, none, none, "1 2", kRefused, 5, "5", "Not a valid number: \"1 2\""},
      {true, none, none, "--3", kRefused, 5, "5", "Not a valid number: \"--3\""},
      {true, none, none, "", kRefused, 5, "5", "Not a valid number: \"\""},
      // Length: 19 characters are read by their value, 20 are refused before any conversion.
      {true, none, none, "-000000000000000012", kStored, -12, "-12", ""},
      {false, none, none, "12345678901234567890", kRefused, 5, "5",
       "There are too many digits in this number."},
      {true, none, none, "00000000000000000001", kRefused, 5, "5",
       "There are too many digits in this number."},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(std::string(c.isShort ? "short " : "int ") + std::string(c.text));
    // Fresh diagnostics for each case keep one row's notices out of the next row's count.
    Diagnostics d;
    FieldCheck check{};
    // Both target widths are widened into one long, so a single comparison covers both kinds.
    long stored = 0;
    if (c.isShort) {
      std::int16_t value = 5;
      check = checkShortField(d.reporter, c.text, value, c.lower, c.upper);
      stored = value;
    } else {
      std::int32_t value = 5;
      check = checkIntField(d.reporter, c.text, value, c.lower, c.upper);
      stored = value;
    }
    EXPECT_EQ(check.result, c.result);
    // refused() must agree with a result of Refused in both directions: true for refusals, false
    // for Stored.
    EXPECT_EQ(check.refused(), c.result == kRefused);
    EXPECT_EQ(stored, c.storedAfter);
    EXPECT_EQ(check.text, c.shown);
    expectNotice(d, c.message);
  }
}

TEST(RealField, ChecksInTheDisplayUnitAndStoresSi) {
  // Unit 1 displays feet and 0 metres, while bounds and storage stay in SI. The 0.01 m lower bound
  // is translated for the message as 0.0328084 ft. A typed "2" in feet is stored as 2 × 0.3048 =
  // 0.6096 m. A refusal re-shows the old 1 m in the field's unit, which is 3.28084 ft.
  struct Case {
    int unit;
    FieldBounds bounds;
    std::string_view text;
    FieldResult result;
    float storedAfter;  // starts at 1 m
    std::string_view shown;
    std::string_view message;
  } const cases[] = {
      {1,
       {0.01, kNoBound},
       "0",
       kRefused,
       1.0f,
       "3.28084",
       "Value must not be less than 0.0328084 ft"},
      {1, {0.01, kNoBound}, "2", kStored, 0.6096f, "2", ""},
      {0, {kNoBound, 5}, "5", kStored, 5.0f, "5", ""},
      {0, {kNoBound, 5}, "5.5", kRefused, 1.0f, "1", "Value must not be greater than 5 m"},
      {0, {}, "12a", kRefused, 1.0f, "1", "Not a valid number: \"12a\""},
      {0, {}, "1234567890123456789", kStored, 1234567890123456789.0f, "1.23457e+18", ""},
      {0,
       {},
       "12345678901234567890",
       kRefused,
       1.0f,
       "1",
       "There are too many digits in this number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Diagnostics d;
    UnitConverter units(d.reporter);
    float stored = 1.0f;
    // The unit is a mutable copy because checkRealField may reset it, as the next test shows. Here
    // every index is valid, so it must come back unchanged.
    int unit = c.unit;
    const FieldCheck check =
        checkRealField(units, c.text, stored, UnitType::Length, unit, c.bounds);
    EXPECT_EQ(check.result, c.result);
    // A float comparison with a tolerance absorbs the rounding of the feet conversion and of the
    // 19-digit number. That number displays at six significant digits as 1.23457e+18.
    EXPECT_FLOAT_EQ(stored, c.storedAfter);
    EXPECT_EQ(check.text, c.shown);
    EXPECT_EQ(unit, c.unit);
    expectNotice(d, c.message);
  }
}

// Index 99 is not in the length family. The unit is reset to 0 and the converter complains, yet
// the value is still taken: "2" is stored as 2 with no conversion.
TEST(RealField, AnIndexOutsideTheFamilyFallsBackToSi) {
  Diagnostics d;
  UnitConverter units(d.reporter);
  float stored = 1.0f;
  int unit = 99;
  const FieldCheck check = checkRealField(units, "2", stored, UnitType::Length, unit, {});
  EXPECT_EQ(check.result, kStored);
  EXPECT_EQ(stored, 2.0f);
  EXPECT_EQ(unit, 0);
  EXPECT_THAT(d.messages(), ElementsAre("Invalid units conversion: type 2 : 99"));
}

// Seconds since midnight, computed in long, e.g. hms(8, 30, 0) = (8·60 + 30)·60 = 30600.
constexpr long hms(int h, int m, int s) {
  return (h * 60L + m) * 60L + s;
}

// stored is the time in seconds before the edit, and earliest and latest bound it. part says which
// two-digit part the text replaces, and the remaining parts are kept from stored. shown is that
// part's text afterwards, taken from the old time on a refusal.
struct ClockCase {
  TimePart part;
  long stored, earliest, latest;
  std::string_view text;
  FieldResult result;
  long storedAfter;
  std::string_view shown;
  std::string_view message;
};

TEST(ClockField, ComputesTheTimeFromItsPartsWithinTheDay) {
  using enum TimePart;
  // kSecondsPerDay is the end of the day, shown as 24:00:00 in the display test below.
  const long noon = hms(12, 0, 0), day = kSecondsPerDay;
  // The whole time is what gets checked, not the part alone. Hour 12 over 08:30 makes 12:30, past
  // noon, so it is refused. Over 08:00 it makes exactly noon, which is accepted. A minute over
  // 24:00 gives 24:30, which passes the end of the day. The Seconds -1 row shows "00" because the
  // old seconds were zero.
  const ClockCase cases[] = {
      {Hours, hms(8, 30, 0), 0, noon, "13", kRefused, hms(8, 30, 0), "08",
       "Time too late; > 12:00:00"},
      {Hours, hms(8, 0, 0), 0, noon, "12", kStored, noon, "12", ""},
      {Hours, hms(8, 30, 0), 0, noon, "12", kRefused, hms(8, 30, 0), "08",
       "Time too late; > 12:00:00"},
      {Hours, hms(8, 0, 0), hms(6, 0, 0), day, "5", kRefused, hms(8, 0, 0), "08",
       "Time too early; < 06:00:00"},
      {Hours, hms(8, 0, 0), hms(6, 0, 0), day, "6", kStored, hms(6, 0, 0), "06", ""},
      // 24 hours is the end of the day, and no part may reach beyond it, whatever the latest.
      {Hours, 0, 0, day, "24", kStored, day, "24", ""},
      {Hours, hms(0, 30, 0), 0, day, "24", kRefused, hms(0, 30, 0), "00",
       "Time too late; > 24:00:00"},
      {Hours, hms(0, 0, 1), 0, 100000, "24", kRefused, 1, "00", "Time too late; > 24:00:00"},
      {Minutes, day, 0, day, "30", kRefused, day, "00", "Time too late; > 24:00:00"},
      // The part itself is a short field of 0 to 24 or 0 to 59.
      {Hours, hms(8, 0, 0), 0, day, "25", kRefused, hms(8, 0, 0), "08",
       "Value must not be greater than 24."},
      {Minutes, hms(8, 30, 0), 0, day, "60", kRefused, hms(8, 30, 0), "30",
       "Value must not be greater than 59."},
      {Minutes, hms(8, 30, 0), 0, day, "59", kStored, hms(8, 59, 0), "59", ""},
      {Seconds, hms(8, 30, 0), 0, day, "-1", kRefused, hms(8, 30, 0), "00",
       "Value must not be less than 0."},
      {Seconds, hms(8, 30, 0), 0, day, "5", kStored, hms(8, 30, 5), "05", ""},
      {Minutes, hms(8, 30, 0), 0, day, "x", kRefused, hms(8, 30, 0), "30",
       "Not a valid number: \"x\""},
  };
  for (const ClockCase& c : cases) {
    // The part is printed as its enum number, to tell the trace rows apart.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.part)) + " " + std::string(c.text));
    Diagnostics d;
    // The time is held as int32, like the record's start field in the sheet test below.
    std::int32_t seconds = static_cast<std::int32_t>(c.stored);
    const FieldCheck check =
        checkClockField(d.reporter, c.part, c.text, seconds, c.earliest, c.latest);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(seconds, c.storedAfter);
    EXPECT_EQ(check.text, c.shown);
    expectNotice(d, c.message);
  }
}

// Days of a non-leap year counted from Jan01 = 1. Feb28 is 31 + 28 = 59, and Nov01 follows the 304
// days through October.
constexpr int kNov01 = 305, kFeb28 = 59;

struct DateCase {
  int first, last;
  std::string_view text;
  FieldResult result;
  int storedAfter;  // the field starts at Jan10
  std::string_view shown;
  std::string_view message;
};

TEST(DateField, AcceptsDaysOfTheYearInItsRange) {
  // This message is shared by every refusal in the winter range, so the range shows its ends as
  // dates, not as numbers.
  const std::string_view overWinter = "Date not in range: Nov01 to Feb28";
  // Month names ignore case ("feb1"), and a bare number is a day of the year (365 is Dec31). Blank
  // text leaves the day as it is with no notice, and a refusal re-shows Jan10. The longer padded
  // Jan01 is refused by its length before any parsing. Dec15 is 334 + 15 = 349, and 60 to 120
  // reads as Mar01 to Apr30.
  const DateCase cases[] = {
      {1, 365, "Jan01", kStored, 1, "Jan01", ""},
      {1, 365, "feb1", kStored, 32, "Feb01", ""},
      {1, 365, " 365 ", kStored, 365, "Dec31", ""},
      {1, 365, "Jan01              ", kStored, 1, "Jan01", ""},
      {1, 365, "", kUnchanged, 10, "Jan10", ""},
      {1, 365, "  ", kUnchanged, 10, "Jan10", ""},
      {1, 365, "Jan01               ", kRefused, 10, "Jan10",
       "There are too many characters in this date."},
      // Every text that is no day of the year is refused as such.
      {1, 365, "Feb29", kRefused, 10, "Jan10", "Not a valid date: \"Feb29\""},
      {1, 365, "Jan32", kRefused, 10, "Jan10", "Not a valid date: \"Jan32\""},
      {1, 365, "Foo1", kRefused, 10, "Jan10", "Not a valid date: \"Foo1\""},
      {1, 365, "0", kRefused, 10, "Jan10", "Not a valid date: \"0\""},
      {1, 365, "366", kRefused, 10, "Jan10", "Not a valid date: \"366\""},
      {1, 365, "12a", kRefused, 10, "Jan10", "Not a valid date: \"12a\""},
      // A range over the turn of the year, its ends included.
      {kNov01, kFeb28, "Dec15", kStored, 349, "Dec15", ""},
      {kNov01, kFeb28, "Nov01", kStored, kNov01, "Nov01", ""},
      {kNov01, kFeb28, "Feb28", kStored, kFeb28, "Feb28", ""},
      {kNov01, kFeb28, "Mar01", kRefused, 10, "Jan10", overWinter},
      {kNov01, kFeb28, "Oct31", kRefused, 10, "Jan10", overWinter},
      {kNov01, kFeb28, "0", kRefused, 10, "Jan10", "Not a valid date: \"0\""},
      {kNov01, kFeb28, "400", kRefused, 10, "Jan10", "Not a valid date: \"400\""},
      {60, 120, "Jan10", kRefused, 10, "Jan10", "Date not in range: Mar01 to Apr30"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    Diagnostics d;
    // The day starts at 10, which is Jan10, in the int16 width that the record's day fields use.
    std::int16_t day = 10;
    const FieldCheck check = checkDateField(d.reporter, c.text, day, c.first, c.last);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(day, c.storedAfter);
    EXPECT_EQ(check.text, c.shown);
    expectNotice(d, c.message);
  }
}

// Day 0 is no day yet. The field stays empty both for blank text and for the refused "x", and the
// stored 0 is kept.
TEST(DateField, NoDayYetShowsAnEmptyField) {
  Diagnostics d;
  std::int16_t day = 0;
  EXPECT_EQ(checkDateField(d.reporter, "", day).text, "");
  EXPECT_EQ(checkDateField(d.reporter, "x", day).text, "");
  EXPECT_EQ(day, 0);
}

// With first ≤ last the range is inclusive. With first > last it wraps, so Nov01 to Feb28 holds
// 305 to 365 and 1 to 59. A value outside 1 to 365 is never in range, even inside bounds as wide
// as -999 to 365.
TEST(DateRange, WrapsOverTheTurnOfTheYearAndHoldsOnlyDaysOfTheYear) {
  struct Case {
    int day, first, last;
    bool in;
  } const cases[] = {
      {1, 1, 365, true},
      {365, 1, 365, true},
      {50, 50, 100, true},
      {100, 50, 100, true},
      {49, 50, 100, false},
      {101, 50, 100, false},
      {7, 7, 7, true},
      {kNov01, kNov01, kFeb28, true},
      {kFeb28, kNov01, kFeb28, true},
      {1, kNov01, kFeb28, true},
      {365, kNov01, kFeb28, true},
      {60, kNov01, kFeb28, false},
      {304, kNov01, kFeb28, false},
      {0, kNov01, kFeb28, false},
      {400, kNov01, kFeb28, false},
      {0, -999, 365, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inDateRange(c.day, c.first, c.last), c.in)
        << c.day << " in " << c.first << ".." << c.last;
}

// Month is 1 to 12 with a day of the month. Mar15 is 59 + 15 = 74. Apr31 becomes Apr01 = 31 + 28 +
// 31 + 1 = 91. On a refusal the stored day is kept and the pickers are set back to it: 349 gives
// 12/15, and a stored 0 gives 0/0.
TEST(DatePickers, StoreTheChosenDayOrSetTheListsBack) {
  struct Case {
    int first, last, stored, month, dayInMonth;
    FieldResult result;
    int storedAfter, shownMonth, shownDay;
    std::string_view message;
  } const cases[] = {
      {1, 365, 10, 3, 15, kStored, 74, 3, 15, ""},
      {1, 365, 10, 12, 31, kStored, 365, 12, 31, ""},
      // A day beyond the month's end is the month's first day.
      {1, 365, 10, 2, 30, kStored, 32, 2, 1, ""},
      {1, 365, 10, 4, 31, kStored, 91, 4, 1, ""},
      {kNov01, kFeb28, 349, 2, 28, kStored, kFeb28, 2, 28, ""},
      {kNov01, kFeb28, 349, 6, 1, kRefused, 349, 12, 15, "Date not in range: Nov01 to Feb28"},
      // Feb 30 is Feb01, which the range holds.
      {kNov01, kFeb28, 349, 2, 30, kStored, 32, 2, 1, ""},
      {60, 90, 0, 4, 1, kRefused, 0, 0, 0, "Date not in range: Mar01 to Mar31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.dayInMonth));
    Diagnostics d;
    std::int16_t day = static_cast<std::int16_t>(c.stored);
    const PickerCheck check =
        checkDatePickers(d.reporter, c.month, c.dayInMonth, day, c.first, c.last);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(day, c.storedAfter);
    EXPECT_EQ(check.month, c.shownMonth);
    EXPECT_EQ(check.dayInMonth, c.shownDay);
    expectNotice(d, c.message);
  }
}

TEST(ValueDisplay, ShowsStandardFormsAndEnables) {
  Field f;
  // Each show function is called on a field that was disabled first, so the check proves that
  // showing enables it.
  auto shown = [&f](auto show) {
    f.enabled = false;
    show();
    EXPECT_TRUE(f.enabled);
    return f.text;
  };
  EXPECT_EQ(shown([&] { showInt(f, -42); }), "-42");
  // 3661 seconds is 1 h 1 min 1 s. Each part is padded to two digits.
  EXPECT_EQ(shown([&] { showTime(f, 3661); }), "01:01:01");
  EXPECT_EQ(shown([&] { showTime(f, kSecondsPerDay); }), "24:00:00");
  EXPECT_EQ(shown([&] { showDayOfYear(f, 32); }), "Feb01");
  EXPECT_EQ(shown([&] { showDayOfYear(f, 0); }), "");

  Diagnostics d;
  UnitConverter units(d.reporter);
  float stored = 1.0f;
  // The stored value is 1 m, displayed in unit 1 (ft). The field also gets the unit's label, its
  // index and the list of the length family's seven units.
  UnitField value(units, stored, UnitType::Length, 1);
  EXPECT_EQ(shown([&] { showRealField(f, value); }), "3.28084");
  EXPECT_EQ(f.unitLabel, "ft");
  EXPECT_EQ(f.unit, 1);
  EXPECT_EQ(f.units.size(), 7u);

  // The second argument counts significant digits. 1/3 gives 0.333, 1234567 switches to exponent
  // form, and 2.5 drops the trailing zeros.
  EXPECT_EQ(showReal(1.0 / 3, 3), "0.333");
  EXPECT_EQ(showReal(1234567, 3), "1.23e+06");
  EXPECT_EQ(showReal(2.5, 6), "2.5");
}

TEST(ValueDisplay, NotApplicableMarksDisableAndClearingEnables) {
  Field a, b, c, list;
  a.text = b.text = c.text = "7";
  list.choices = {"x", "y"};
  list.selected = 1;

  // A single field shows " N/A" with a leading blank. Clearing the mark re-enables the field; its
  // text is not checked here.
  markNotApplicable(a, true);
  EXPECT_EQ(a.text, " N/A");
  EXPECT_FALSE(a.enabled);
  markNotApplicable(a, false);
  EXPECT_TRUE(a.enabled);

  // The three-field form, as used for clock parts, writes "--" into each field instead.
  markNotApplicable3(a, b, c, true);
  for (const Field* f : {&a, &b, &c}) {
    EXPECT_EQ(f->text, "--");
    EXPECT_FALSE(f->enabled);
  }
  markNotApplicable3(a, b, c, false);
  EXPECT_TRUE(a.enabled && b.enabled && c.enabled);

  // The list loses its selection (-1), and its companion field shows "--".
  markListNotApplicable(list, b, true);
  EXPECT_EQ(list.selected, -1);
  EXPECT_EQ(b.text, "--");
  EXPECT_FALSE(list.enabled || b.enabled);
  markListNotApplicable(list, b, false);
  EXPECT_TRUE(list.enabled && b.enabled);
}

// A record with one value of every bound kind, and a sheet that edits it.
struct Values {
  std::int16_t count = 5;
  std::int32_t volume = 100000;
  float height = 1.0f;
  // Unit index 1 is feet, so the sheet first shows the 1 m height as 3.28084.
  std::int16_t heightUnit = 1;
  // 08:00:00 in seconds, which the three clock parts show as 08, 00 and 00.
  std::int32_t start = 8 * 3600;
  std::int16_t firstDay = 10;
  // In the month and day pickers Feb28 is month index 1 and day index 27, both counted from zero.
  std::int16_t lastDay = kFeb28;
};

class ValuesSheet final : public Sheet {
 public:
  ValuesSheet(ErrorReporter& reporter, UnitConverter& units, Values& values)
      : Sheet(reporter, "Values", "values"), values_(values), work_(values) {
    Page& page = addPage("General");
    // Every field is added as Text with the label id + ":". The binder then sets the real kind, as
    // the test checks.
    auto add = [&](std::string id, FieldKind kind) -> Field& {
      return addField(page, id, id + ":", kind);
    };
    bindShort(add("count", FieldKind::Text), reporter, work_.count, 1, 10);
    // Only a lower bound, 0, is given, so -1 is refused and 2000000 is accepted.
    bindInt(add("volume", FieldKind::Text), reporter, work_.volume, 0);
    bindRealField(add("height", FieldKind::Text), units);
    bindClock(add("h", FieldKind::Text), add("m", FieldKind::Text), add("s", FieldKind::Text),
              reporter, work_.start, 0, 12 * 3600);
    bindDate(add("first", FieldKind::Text), reporter, work_.firstDay);
    bindMonthDay(add("month", FieldKind::Text), add("day", FieldKind::Text), reporter,
                 work_.lastDay, kNov01, kFeb28);
    // showAll fills every field from work_ once the binders are in place, which is where the
    // initial texts checked below come from.
    showAll();
  }

 private:
  // The bounds are a temporary here: what the handlers need must outlive this call.
  void bindRealField(Field& field, UnitConverter& units) {
    const FieldBounds bounds{0.01, kNoBound};
    bindReal(field, units, work_.height, UnitType::Length, work_.heightUnit, bounds);
  }
  // commit copies all of work_ into the record at once and always accepts.
  bool commit() override {
    values_ = work_;
    return true;
  }

  Values& values_;
  Values work_;
};

// A fresh sheet over a default Values record, sharing one reporter so that every refusal notice
// can be checked at the end.
TEST(ValueBinders, FieldsShowEditAndRefuseTheWorkCopysValues) {
  Diagnostics d;
  UnitConverter units(d.reporter);
  Values values;
  ValuesSheet sheet(d.reporter, units, values);
  auto text = [&](std::string_view id) { return sheet.field(id)->text; };
  auto selected = [&](std::string_view id) { return sheet.field(id)->selected; };

  EXPECT_EQ(sheet.field("count")->kind, FieldKind::Integer);
  EXPECT_EQ(sheet.field("height")->kind, FieldKind::Real);
  EXPECT_EQ(sheet.field("m")->kind, FieldKind::ClockPart);
  EXPECT_EQ(sheet.field("first")->kind, FieldKind::Date);
  EXPECT_EQ(sheet.field("month")->kind, FieldKind::MonthPicker);
  EXPECT_EQ(sheet.field("day")->kind, FieldKind::DayPicker);
  EXPECT_EQ(text("count"), "5");
  EXPECT_EQ(text("volume"), "100000");
  EXPECT_EQ(text("height"), "3.28084");
  EXPECT_EQ(sheet.field("height")->unitLabel, "ft");
  EXPECT_EQ(sheet.field("height")->units.size(), 7u);
  EXPECT_EQ(text("h") + text("m") + text("s"), "080000");
  EXPECT_EQ(text("first"), "Jan10");
  EXPECT_EQ(sheet.field("month")->choices.size(), 12u);
  EXPECT_EQ(sheet.field("day")->choices.size(), 31u);
  // Feb28 as zero-based indices: month 1, day 27.
  EXPECT_EQ(selected("month"), 1);
  EXPECT_EQ(selected("day"), 27);

  // edit returns false on a refusal, and the field goes back to the value still held in work_.
  EXPECT_FALSE(sheet.edit("count", "11"));
  EXPECT_EQ(text("count"), "5");
  EXPECT_TRUE(sheet.edit("count", "10"));
  EXPECT_FALSE(sheet.edit("volume", "-1"));
  EXPECT_TRUE(sheet.edit("volume", "2000000"));
  EXPECT_FALSE(sheet.edit("height", "0"));
  EXPECT_TRUE(sheet.edit("height", "2"));
  // Changing the unit re-shows the stored 0.6096 m in metres, without converting the stored value
  // again.
  EXPECT_TRUE(sheet.changeUnit("height", 0));
  EXPECT_EQ(text("height"), "0.6096");
  EXPECT_EQ(sheet.field("height")->unitLabel, "m");
  EXPECT_EQ(sheet.field("height")->unit, 0);
  EXPECT_FALSE(sheet.edit("h", "13"));
  // 45 minutes over 08:00 gives 08:45, which is before noon, so it is stored.
  EXPECT_TRUE(sheet.edit("m", "45"));
  EXPECT_EQ(text("m"), "45");
  EXPECT_FALSE(sheet.edit("first", "Feb29"));
  EXPECT_TRUE(sheet.edit("first", "mar1"));
  EXPECT_EQ(text("first"), "Mar01");
  // Jan28 is in range; Jan31 from the day list too; Jun31 is Jun01, outside it.
  EXPECT_TRUE(sheet.choose("month", 0));
  // Day index 30 in January is Jan31, inside the winter range.
  EXPECT_TRUE(sheet.choose("day", 30));
  // Index 5 is June, and Jun31 becomes Jun01, outside the range. The pickers are set back to
  // Jan31, which are indices 0 and 30.
  EXPECT_FALSE(sheet.choose("month", 5));
  EXPECT_EQ(selected("month"), 0);
  EXPECT_EQ(selected("day"), 30);
  // One warning for each of the six refusals, in the order of the edits above.
  EXPECT_THAT(d.messages(),
              ElementsAre("Value must not be greater than 10.", "Value must not be less than 0.",
                          "Value must not be less than 0.0328084 ft", "Time too late; > 12:00:00",
                          "Not a valid date: \"Feb29\"", "Date not in range: Nov01 to Feb28"));
  EXPECT_EQ(d.reporter.errorCount(), 0);

  // Nothing reaches the record before OK.
  EXPECT_EQ(values.count, 5);
  ASSERT_TRUE(sheet.ok());
  EXPECT_EQ(values.count, 10);
  EXPECT_EQ(values.volume, 2000000);
  EXPECT_FLOAT_EQ(values.height, 0.6096f);
  EXPECT_EQ(values.heightUnit, 0);
  EXPECT_EQ(values.start, 8 * 3600 + 45 * 60);
  EXPECT_EQ(values.firstDay, 60);
  // The last day picked, Jan31, is day 31.
  EXPECT_EQ(values.lastDay, 31);
}

// A description field holds what the file's field holds: one line, cut at a whole UTF-8
// character within the limit, so that no letter is split into bytes that are no text.
TEST(ValueBinders, ALineFieldStoresOneLineOfWholeCharactersWithinItsLimit) {
  const std::string e = "\xc3\xa9";         // two bytes
  const std::string euro = "\xe2\x82\xac";  // three bytes
  // Each line break becomes one blank, so "\r\n" leaves two. A character that does not fit whole
  // is dropped whole. "ab" plus a two-byte character in 3 bytes keeps "ab". Two three-byte
  // characters in 5 bytes keep one.
  const struct {
    std::string typed;
    std::size_t limit;
    std::string stored;
  } cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"one\ntwo\r\nthree", 20, "one two  three"},
      {"a" + e, 3, "a" + e},
      {"ab" + e, 3, "ab"},
      {euro + euro, 5, euro},
      {euro + euro, 6, euro + euro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The target starts as "old", so the store is visible.
    std::string stored = "old";
    Field field;
    bindLine(field, stored, c.limit);
    EXPECT_EQ(field.maxLength, c.limit);
    // onEdit both stores the cut line and puts it back as the field's text.
    ASSERT_TRUE(field.onEdit(field, c.typed));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(field.text, c.stored);
  }
  // A name is taken as typed, its rules checked on OK.
  std::string name;
  Field nameField;
  bindName(nameField, name);
  // A name field has no length limit (0), and a newline is kept as typed.
  EXPECT_EQ(nameField.maxLength, 0u);
  ASSERT_TRUE(nameField.onEdit(nameField, "a\nb"));
  EXPECT_EQ(name, "a\nb");
}

TEST(ValueBinders, ARealFieldKeepsTheUnitItShows) {
  Diagnostics d;
  UnitConverter units(d.reporter);
  float stored = 1.0f;
  std::int16_t unit = 99;
  Field field;
  // The out-of-family index is reset to 0 as soon as the field is bound, before any show.
  bindReal(field, units, stored, UnitType::Length, unit);
  EXPECT_EQ(unit, 0);
  field.show(field);
  EXPECT_EQ(field.text, "1");
  EXPECT_EQ(field.unitLabel, "m");

  // A species unit without the species property it needs cannot be chosen: the unit stays.
  std::int16_t massUnit = 0;
  Field mass;
  bindReal(mass, units, stored, UnitType::Mass, massUnit);
  mass.show(mass);
  EXPECT_FALSE(mass.onUnit(mass, 3));
  EXPECT_EQ(mass.unit, 0);
  EXPECT_EQ(massUnit, 0);
  EXPECT_EQ(mass.text, "1");
  // Index 2 is accepted: the index is written back, and the same stored 1 displays as 1000.
  EXPECT_TRUE(mass.onUnit(mass, 2));
  EXPECT_EQ(massUnit, 2);
  EXPECT_EQ(mass.text, "1000");
}

}  // namespace
}  // namespace mz
