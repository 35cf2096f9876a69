// mulzon field: one dialog value field, checked as a dialog checks it when the field loses the
// focus, on a stored value given on the command line.

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include "Command.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "foundation/Utils.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz::cli {

namespace {

// Only values in the 32-bit signed range are kept, so the result always fits an int32 even where
// long is wider; "3000000000" gives nullopt.
std::optional<long> wholeNumber(std::string_view text) {
  const std::optional<std::int64_t> value = parseInteger(text);
  if (!value || *value < -2147483648LL || *value > 2147483647LL) return std::nullopt;
  return static_cast<long>(*value);
}

// A time as H:MM:SS or seconds; times beyond the day are allowed so that bounds past it can be
// tried.
std::optional<long> timeValue(std::string_view text) {
  // The H:MM:SS form is tried first, then plain seconds, and negative seconds are refused. The
  // upper limit is left to the caller, time().
  if (const std::optional<std::int32_t> clock = parseClockTime(text)) return *clock;
  const std::optional<long> seconds = wholeNumber(text);
  if (!seconds || *seconds < 0) return std::nullopt;
  return seconds;
}

// A day of the year as Jan01 or a number; 0 only where noDay allows it.
std::optional<int> dayValue(std::string_view text, bool noDay) {
  // The month-name form is tried first. A number is accepted from 1 (or 0 with noDay) up to
  // kDaysPerYear, so "0" is a valid stored day but not a valid first or last day.
  if (const std::optional<int> named = parseMonthNameDate(text)) return *named;
  const std::optional<long> day = wholeNumber(text);
  if (!day || *day < (noDay ? 0 : 1) || *day > kDaysPerYear) return std::nullopt;
  return static_cast<int>(*day);
}

// define registers the options and a callback. After parsing, the callback's prepare turns the
// text options into storedInt_, storedReal_ and the bounds, throwing on bad input. run then reads
// only those converted members and calls the one check function for the kind.
class FieldCommand final : public Command {
 public:
  std::string_view name() const override { return "field"; }
  std::string_view summary() const override {
    return "check TEXT as a dialog field of KIND (short, int, real, clock, date, monthday) "
           "checks it on a stored value; prints \"text=<what the field shows> stored=<value>\", "
           "exit status 1 when the field refused it";
  }

  void define(CLI::App& sub) override {
    sub.add_option("KIND", kind_, "short, int, real, clock, date or monthday")
        ->required()
        ->check(CLI::IsMember({"short", "int", "real", "clock", "date", "monthday"}));
    sub.add_option("TEXT", text_,
                   "the text left in the field; for monthday the lists' choice as M/D")
        ->required();
    sub.add_option("--stored", stored_,
                   "the stored value: an integer, an SI real, a time (H:MM:SS or seconds) or a "
                   "day (Jan01 or 1 to 365; 0 for none)");
    sub.add_option("--lower", lower_, "lower bound (SI for real); -999 for none");
    sub.add_option("--upper", upper_, "upper bound (SI for real); -999 for none");
    sub.add_option("--family", family_, "real: the unit family, 1 to 30");
    sub.add_option("--unit", unit_, "real: the unit index the field is shown in");
    sub.add_option("--part", part_, "clock: 1 hours, 2 minutes, 3 seconds")
        ->check(CLI::Range(1, 3));
    sub.add_option("--earliest", earliestText_, "clock: the earliest time");
    sub.add_option("--latest", latestText_, "clock: the latest time");
    sub.add_option("--first", firstText_, "date, monthday: the first allowed day");
    sub.add_option("--last", lastText_, "date, monthday: the last allowed day");
    // The App is kept so that prepare can count which options were actually given on the command
    // line.
    sub_ = &sub;
    // The callback runs while the command line is parsed, so a bad value is reported as a parse
    // error before run is ever called.
    sub.callback([this] { prepare(); });
  }

  ExitStatus run(Session& session) override {
    ErrorReporter& reporter = session.reporter;
    bool refused = false;
    std::string shown, stored;
    if (kind_ == "short") {
      // prepare has already limited storedInt_ to the short range, and for date and monthday to at
      // most kDaysPerYear, so the int16 casts keep the value.
      std::int16_t value = static_cast<std::int16_t>(storedInt_);
      const FieldCheck check = checkShortField(reporter, text_, value, intLower_, intUpper_);
      refused = check.refused();
      shown = check.text;
      stored = formatInt(value);
    } else if (kind_ == "int") {
      std::int32_t value = static_cast<std::int32_t>(storedInt_);
      const FieldCheck check = checkIntField(reporter, text_, value, intLower_, intUpper_);
      refused = check.refused();
      shown = check.text;
      stored = formatInt(value);
    } else if (kind_ == "real") {
      UnitConverter units(reporter);
      float value = storedReal_;
      // prepare refused any family_ without a unit type, so dereferencing unitTypeFromCode here
      // always finds a value.
      const FieldCheck check =
          checkRealField(units, text_, value, *unitTypeFromCode(family_), unit_, {lower_, upper_});
      refused = check.refused();
      shown = check.text;
      // %g prints up to six significant digits of the value the check left in the field.
      stored = cformat("%g", static_cast<double>(value));
    } else if (kind_ == "clock") {
      std::int32_t value = static_cast<std::int32_t>(storedInt_);
      const FieldCheck check =
          checkClockField(reporter, static_cast<TimePart>(part_), text_, value, earliest_, latest_);
      refused = check.refused();
      shown = check.text;
      stored = formatInt(value);
    } else if (kind_ == "date") {
      std::int16_t value = static_cast<std::int16_t>(storedInt_);
      const FieldCheck check = checkDateField(reporter, text_, value, first_, last_);
      refused = check.refused();
      shown = check.text;
      stored = formatInt(value);
    } else {
      std::int16_t value = static_cast<std::int16_t>(storedInt_);
      const PickerCheck check =
          checkDatePickers(reporter, chosenMonth_, chosenDay_, value, first_, last_);
      // Only FieldResult::Refused counts as a refusal; every other result exits with Success.
      refused = check.result == FieldResult::Refused;
      // The two lists: the month's name and the day's number; nothing chosen without a day.
      if (check.month > 0)
        shown =
            cformat("%s %d", std::string(kMonths[check.month - 1].name).c_str(), check.dayInMonth);
      stored = formatInt(value);
    }
    std::cout << "text=" << shown << " stored=" << stored << '\n';
    return refused ? ExitStatus::Failure : ExitStatus::Success;
  }

 private:
  [[noreturn]] static void bad(const std::string& option, const std::string& why) {
    throw CLI::ValidationError(option, why);
  }

  // Reads the options the kind uses and refuses the others, while the command line is parsed.
  void prepare() {
    // Lists, for each kind, the options that kind reads; any other option given with it is a usage
    // error.
    static const std::map<std::string, std::vector<std::string>> uses = {
        {"short", {"--stored", "--lower", "--upper"}},
        {"int", {"--stored", "--lower", "--upper"}},
        {"real", {"--stored", "--lower", "--upper", "--family", "--unit"}},
        {"clock", {"--stored", "--part", "--earliest", "--latest"}},
        {"date", {"--stored", "--first", "--last"}},
        {"monthday", {"--stored", "--first", "--last"}},
    };
    // KIND has already passed its IsMember check, so at() always finds it.
    const std::vector<std::string>& used = uses.at(kind_);
    // Only options actually given are refused, so the default values of unused options never
    // trigger an error.
    for (const char* option : {"--stored", "--lower", "--upper", "--family", "--unit", "--part",
                               "--earliest", "--latest", "--first", "--last"})
      if (sub_->count(option) > 0 && std::find(used.begin(), used.end(), option) == used.end())
        bad(option, "not an option of a " + kind_ + " field");

    if (kind_ == "short" || kind_ == "int") {
      const bool isShort = kind_ == "short";
      const std::optional<long> value = wholeNumber(stored_);
      // stored_ defaults to "0". The short range is -32768 to 32767, while int values only need to
      // pass wholeNumber's 32-bit range.
      if (!value || (isShort && (*value < -32768 || *value > 32767)))
        bad("--stored", stored_ + " is no stored value of a " + kind_ + " field");
      storedInt_ = *value;
      // The bounds are read as doubles so that real fields can share them; integer kinds require
      // whole numbers.
      intLower_ = integerBound("--lower", lower_);
      intUpper_ = integerBound("--upper", upper_);
    } else if (kind_ == "real") {
      const std::optional<double> value = parseReal(stored_);
      if (!value) bad("--stored", stored_ + " is no number");
      storedReal_ = static_cast<float>(*value);
      const std::optional<UnitType> type = unitTypeFromCode(family_);
      if (!type) bad("--family", "no unit family " + std::to_string(family_));
      if (!isValidUnit(*type, unit_))
        bad("--unit", "no unit " + std::to_string(unit_) + " in family " + std::to_string(family_));
    } else if (kind_ == "clock") {
      // part_ defaults to 0, which is outside the Range, so a clock field must be given --part
      // explicitly.
      if (sub_->count("--part") == 0) bad("--part", "a clock field needs its part");
      // The stored value and the earliest time may be at most kSecondsPerDay, but the latest time
      // may be any value up to the int32 maximum.
      storedInt_ = time("--stored", stored_, kSecondsPerDay);
      earliest_ = time("--earliest", earliestText_, kSecondsPerDay);
      latest_ = time("--latest", latestText_, 2147483647L);
    } else {
      // noDay is true here, so the stored day may be 0, but --first and --last must be 1 to
      // kDaysPerYear.
      const std::optional<int> day = dayValue(stored_, true);
      if (!day) bad("--stored", stored_ + " is no day of the year");
      storedInt_ = *day;
      first_ = date("--first", firstText_);
      last_ = date("--last", lastText_);
      if (kind_ == "monthday") {
        // TEXT is M/D. Without a slash, substr(0, npos) takes the whole text and the day is
        // missing, so "2" is refused. "2/30" passes here, since D only has to be 1 to 31, and is
        // left to checkDatePickers.
        const std::size_t slash = text_.find('/');
        const std::optional<long> month = wholeNumber(text_.substr(0, slash));
        const std::optional<long> dayInMonth =
            slash == std::string::npos ? std::nullopt : wholeNumber(text_.substr(slash + 1));
        if (!month || !dayInMonth || *month < 1 || *month > 12 || *dayInMonth < 1 ||
            *dayInMonth > 31)
          bad("TEXT", "a month/day choice is M/D with M 1 to 12 and D 1 to 31");
        chosenMonth_ = static_cast<int>(*month);
        chosenDay_ = static_cast<int>(*dayInMonth);
      }
    }
  }

  // Round-trips the bound through long to test that it is whole: 2.5 becomes 2, and 2.0 does not
  // equal 2.5, so it is refused.
  long integerBound(const std::string& option, double bound) {
    if (bound != static_cast<double>(static_cast<long>(bound)))
      bad(option, "an integer field's bound is a whole number");
    return static_cast<long>(bound);
  }

  // most is an inclusive upper limit; a missing or negative time is refused with the same message.
  long time(const std::string& option, const std::string& text, long most) {
    const std::optional<long> value = timeValue(text);
    if (!value || *value > most) bad(option, text + " is no time of day");
    return *value;
  }

  int date(const std::string& option, const std::string& text) {
    const std::optional<int> day = dayValue(text, false);
    if (!day) bad(option, text + " is no day of the year");
    return *day;
  }

  CLI::App* sub_ = nullptr;
  std::string kind_;
  std::string text_;
  // These defaults are text that prepare parses like given values; "86400" as the latest time
  // passes because time() allows up to kSecondsPerDay.
  std::string stored_ = "0";
  double lower_ = kNoBound;
  double upper_ = kNoBound;
  int family_ = 1;
  int unit_ = 0;
  int part_ = 0;
  std::string earliestText_ = "0";
  std::string latestText_ = "86400";
  std::string firstText_ = "1";
  std::string lastText_ = "365";

  // The converted values are filled in by prepare and read by run; the defaults only apply to
  // options the kind does not use.
  long storedInt_ = 0;
  float storedReal_ = 0;
  long intLower_ = kNoIntBound;
  long intUpper_ = kNoIntBound;
  long earliest_ = 0;
  long latest_ = kSecondsPerDay;
  int first_ = 1;
  int last_ = kDaysPerYear;
  int chosenMonth_ = 1;
  int chosenDay_ = 1;
};

}  // namespace

std::unique_ptr<Command> makeFieldCommand() {
  return std::make_unique<FieldCommand>();
}

}  // namespace mz::cli
