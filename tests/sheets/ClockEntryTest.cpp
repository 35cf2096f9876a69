// A time typed into its three parts: each part is checked as it is typed, the whole time when the
// three are left, so that a valid time can be typed in any order of its parts.

#include "sheets/ClockEntry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "sheets/Sheet.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

constexpr long hms(long h, long m, long s) {
  return (h * 60 + m) * 60 + s;
}

// A time between bounds, a note typed beside it and a button that counts its presses.
class ClockSheet final : public Sheet {
 public:
  ClockSheet(ErrorReporter& reporter, long time, long earliest, long latest)
      : Sheet(reporter, "Clock", "clock"), time_(static_cast<std::int32_t>(time)) {
    Page& page = addPage("General");
    Field& h = addField(page, "h", "Time:", FieldKind::ClockPart);
    Field& m = addField(page, "m", ":", FieldKind::ClockPart);
    Field& s = addField(page, "s", ":", FieldKind::ClockPart);
    bindClock(h, m, s, reporter, time_, earliest, latest);
    Field& note = addField(page, "note", "Note:", FieldKind::Text);
    note.onEdit = [](Field& f, std::string_view text) {
      f.text = text;
      return true;
    };
    Field& go = addButton(page, "go", "Go");
    go.onPress = [this](Field&) {
      ++presses;
      return true;
    };
    showAll();
  }
  std::int32_t time() const { return time_; }
  std::string shown() const {
    return field("h")->text + ":" + field("m")->text + ":" + field("s")->text;
  }
  int presses = 0;

 private:
  bool commit() override { return true; }
  std::int32_t time_;
};

struct Typing {
  const char* id;
  const char* text;
};

struct OrderCase {
  const char* name;
  long start, earliest, latest;
  std::vector<Typing> typed;  // then the three parts are left
  bool accepted;              // the time as a whole, when left
  long after;
  std::string_view shown;
  Strings notices;
};

TEST(ClockEntry, TakesAValidTimeTypedInAnyOrderOfItsParts) {
  const long day = kSecondsPerDay, noon = hms(12, 0, 0);
  const std::string late = "Time too late; > 24:00:00";
  const OrderCase cases[] = {
      {"hours then minutes to the day's end",
       hms(22, 30, 0),
       0,
       day,
       {{"h", "24"}, {"m", "00"}},
       true,
       day,
       "24:00:00",
       {}},
      {"minutes then hours",
       hms(22, 30, 0),
       0,
       day,
       {{"m", "0"}, {"h", "24"}},
       true,
       day,
       "24:00:00",
       {}},
      {"all three, seconds before minutes",
       hms(23, 59, 30),
       0,
       day,
       {{"h", "24"}, {"s", "00"}, {"m", "00"}},
       true,
       day,
       "24:00:00",
       {}},
      {"up to a latest time",
       hms(8, 30, 0),
       0,
       noon,
       {{"h", "12"}, {"m", "0"}},
       true,
       noon,
       "12:00:00",
       {}},
      {"down to an earliest time",
       hms(7, 10, 0),
       hms(6, 30, 0),
       day,
       {{"h", "6"}, {"m", "45"}},
       true,
       hms(6, 45, 0),
       "06:45:00",
       {}},
      {"a part typed again",
       hms(22, 30, 0),
       0,
       day,
       {{"h", "24"}, {"h", "23"}},
       true,
       hms(23, 30, 0),
       "23:30:00",
       {}},
      // What is still outside the bounds when the time is left is refused as a whole.
      {"24 hours left with minutes",
       hms(22, 30, 0),
       0,
       day,
       {{"h", "24"}},
       false,
       hms(22, 30, 0),
       "22:30:00",
       {late}},
      {"beyond the day after every part",
       hms(22, 30, 0),
       0,
       day,
       {{"h", "24"}, {"m", "15"}},
       false,
       hms(22, 30, 0),
       "22:30:00",
       {late}},
      {"before the earliest",
       hms(7, 10, 0),
       hms(6, 30, 0),
       day,
       {{"h", "6"}},
       false,
       hms(7, 10, 0),
       "07:10:00",
       {"Time too early; < 06:30:00"}},
      {"past a latest time",
       hms(8, 30, 0),
       0,
       noon,
       {{"h", "12"}},
       false,
       hms(8, 30, 0),
       "08:30:00",
       {"Time too late; > 12:00:00"}},
      // A part that no time within the bounds has is refused at once; so is a part that is no
      // hour, minute or second, whatever the other parts say.
      {"hours past the latest",
       hms(8, 30, 0),
       0,
       noon,
       {{"h", "13"}},
       true,
       hms(8, 30, 0),
       "08:30:00",
       {"Time too late; > 12:00:00"}},
      {"minutes outside a short window",
       hms(10, 10, 0),
       hms(10, 0, 0),
       hms(10, 20, 0),
       {{"m", "30"}},
       true,
       hms(10, 10, 0),
       "10:10:00",
       {"Time too late; > 10:20:00"}},
      {"hours before the earliest",
       hms(8, 0, 0),
       hms(6, 0, 0),
       day,
       {{"h", "5"}},
       true,
       hms(8, 0, 0),
       "08:00:00",
       {"Time too early; < 06:00:00"}},
      {"not a minute",
       hms(22, 30, 0),
       0,
       day,
       {{"h", "24"}, {"m", "60"}},
       false,
       hms(22, 30, 0),
       "22:30:00",
       {"Value must not be greater than 59.", late}},
      {"not a number",
       hms(8, 30, 0),
       0,
       day,
       {{"s", "x"}},
       true,
       hms(8, 30, 0),
       "08:30:00",
       {"Not a valid number: \"x\""}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Diagnostics d;
    ClockSheet sheet(d.reporter, c.start, c.earliest, c.latest);
    for (const Typing& t : c.typed) sheet.edit(t.id, t.text);
    EXPECT_EQ(sheet.leave("s"), c.accepted);
    EXPECT_EQ(sheet.time(), c.after);
    EXPECT_EQ(sheet.shown(), c.shown);
    EXPECT_EQ(d.messages(), c.notices);
    EXPECT_EQ(d.reporter.errorCount(), 0);
  }
}

TEST(ClockEntry, PartsWaitingForTheOthersAreShownAsTypedAndStoredOnlyWhenWhole) {
  Diagnostics d;
  ClockSheet sheet(d.reporter, hms(22, 30, 0), 0, kSecondsPerDay);
  EXPECT_TRUE(sheet.edit("h", "24"));
  EXPECT_EQ(sheet.shown(), "24:30:00");
  EXPECT_EQ(sheet.time(), hms(22, 30, 0));
  EXPECT_TRUE(d.messages().empty());
  // Moving between the parts is no leaving of the time.
  EXPECT_TRUE(sheet.edit("s", "00"));
  EXPECT_TRUE(sheet.edit("m", "00"));
  EXPECT_EQ(sheet.time(), kSecondsPerDay);
  EXPECT_TRUE(sheet.ok());
  EXPECT_TRUE(d.messages().empty());
}

TEST(ClockEntry, AnythingDoneOutsideTheTimeChecksItFirstAndStopsOnARefusal) {
  using Act = std::function<bool(ClockSheet&)>;
  const std::pair<const char*, Act> acts[] = {
      {"a button", [](ClockSheet& s) { return s.press("go"); }},
      {"another field", [](ClockSheet& s) { return s.edit("note", "x"); }},
      {"OK", [](ClockSheet& s) { return s.ok(); }},
  };
  for (const auto& [name, act] : acts) {
    SCOPED_TRACE(name);
    Diagnostics d;
    ClockSheet sheet(d.reporter, hms(22, 30, 0), 0, kSecondsPerDay);
    sheet.edit("h", "24");
    EXPECT_FALSE(act(sheet));
    EXPECT_EQ(sheet.presses, 0);
    EXPECT_EQ(sheet.state(), SheetState::Open);
    EXPECT_EQ(sheet.shown(), "22:30:00");
    EXPECT_THAT(d.messages(), ElementsAre("Time too late; > 24:00:00"));
    // Once refused, the time is whole again and the action goes through.
    EXPECT_TRUE(act(sheet));
    EXPECT_EQ(d.messages().size(), 1u);
  }
}

TEST(ClockEntry, ATimeStoredElsewhereReplacesPartsStillWaiting) {
  // A sheet loads a time of its own (a point chosen from a list) while parts wait.
  Diagnostics d;
  std::int32_t stored = hms(22, 30, 0);
  ClockEntry entry(d.reporter, stored);
  EXPECT_EQ(entry.type(TimePart::Hours, "24").result, FieldResult::Stored);
  EXPECT_TRUE(entry.waiting());
  EXPECT_EQ(entry.partText(TimePart::Hours), "24");
  stored = hms(6, 0, 0);
  EXPECT_FALSE(entry.waiting());
  EXPECT_EQ(entry.partText(TimePart::Hours), "06");
  EXPECT_EQ(entry.partText(TimePart::Minutes), "00");
  EXPECT_EQ(entry.leave(), FieldResult::Unchanged);
  EXPECT_EQ(stored, hms(6, 0, 0));
  EXPECT_TRUE(d.messages().empty());
}

}  // namespace
}  // namespace mz
