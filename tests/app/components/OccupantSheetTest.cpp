// The occupant sheet on an exposure icon: the body weight's bound, the inhalation schedule that
// needs an inhalation rate, the occupant's week that must be complete, and the generation list.

#include <gtest/gtest.h>

#include "ItemSheetFixture.h"
#include "app/components/OccupantSheet.h"

namespace mz {
namespace {

using test::chooseText;

// Builds on the item-sheet fixture: the helpers seed species and the "office" occupancy schedule,
// put an exposure icon at (7, 7), and queue answers in host.steps, which the sheets opened by a
// double click take in queue order.
struct OccupantFixture : test::ItemSheetFixture {
  // A species, simulated when `simulated` (occupants are placed in projects with contaminants).
  void addSpecies(const char* name, float molwt, bool simulated) {
    Species species;
    species.name = name;
    species.molwt = molwt;
    // The flag s is 1 for a simulated species and 0 otherwise; only then is setContaminants run,
    // so unsimulated species such as "dust" are added but never pass through it.
    species.s = simulated ? 1 : 0;
    project().species.addElement(species);
    if (simulated) {
      ASSERT_TRUE(project().setContaminants(session.reporter));
    }
  }
  void addOffice() {
    // "office" is added unused; every day type of an occupant's week later chosen on it adds a
    // use, so one full week leaves its useCount at 12.
    OccupancySchedule office;
    office.name = "office";
    project().occupancySchedules.addElement(office);
  }
  void placeOccupant() {
    // The exposure icon is drawn but stays undefined: its path number at (7, 7) is 0 until the
    // occupant sheet's OK stores a record.
    pad().setCursor(7, 7);
    commands.dispatchCommand(cmd::kIconExposure);
    ASSERT_EQ(pad().current().sketch.at(7, 7), icon::kExposure);
  }
  // Queues the occupancy week sheet, every day type on "office", behind the sheet running now.
  void answerWeekWithOffice() {
    host.steps.push_back([](Sheet& week) {
      // Day types run 1 to 12, one field "dayN" each; the week's OK is refused unless all of them
      // are set, which is why every loop here fills the whole range.
      for (int day = 1; day <= 12; ++day)
        EXPECT_TRUE(chooseText(week, std::string("day").append(std::to_string(day)), "office"));
      return week.ok();
    });
  }
};

TEST_F(OccupantFixture, AnOccupantNeedsItsWholeWeekAndAnInhalationRateForItsSchedule) {
  addSpecies("CO2", 44.0f, true);
  addOffice();
  WeekSchedule breathing;
  breathing.name = "breathing";
  project().weekSchedules.addElement(breathing);
  placeOccupant();

  host.steps.push_back([this](Sheet& s) {
    // 0.5 is below the 1 kg bound, so the edit is refused and posts the first of the two notices
    // counted later.
    EXPECT_FALSE(s.edit("bodyWeight", "0.5"));
    EXPECT_TRUE(s.edit("bodyWeight", "70"));
    // With no inhalation rate the schedule choice stays disabled; it opens once a rate above zero
    // is entered.
    EXPECT_FALSE(s.field("inhalationSchedule")->enabled);
    EXPECT_TRUE(s.edit("inhalation", "0.0001"));
    EXPECT_TRUE(chooseText(s, "inhalationSchedule", "breathing"));
    // Back to zero, the chosen schedule is cleared to index 0 and the field disabled again, so a
    // schedule use cannot be kept without a rate.
    EXPECT_TRUE(s.edit("inhalation", "0"));  // no rate: the schedule goes
    EXPECT_FALSE(s.field("inhalationSchedule")->enabled);
    EXPECT_EQ(s.field("inhalationSchedule")->selected, 0);
    EXPECT_TRUE(s.edit("inhalation", "0.0002"));
    EXPECT_TRUE(chooseText(s, "inhalationSchedule", "breathing"));
    // OK is refused here because the week is unset, giving the second notice; the week's step must
    // be queued before "occupancy" is pressed so the week sheet finds it.
    EXPECT_FALSE(s.ok());  // the week is not set
    answerWeekWithOffice();
    EXPECT_TRUE(s.press("occupancy"));
    EXPECT_TRUE(s.goToPage(1));
    EXPECT_TRUE(chooseText(s, "species", "CO2"));
    EXPECT_TRUE(s.edit("rate", "2e-6"));
    // Two entries, 2e-6 then 3e-6; deleting entry 0 leaves only the 3e-6 one, as checked below.
    EXPECT_TRUE(s.press("add"));
    EXPECT_TRUE(s.edit("rate", "3e-6"));
    EXPECT_TRUE(s.press("add"));
    EXPECT_TRUE(s.choose("entries", 0));
    EXPECT_TRUE(s.press("delete"));
    EXPECT_TRUE(s.edit("multiplier", "2"));
    return s.ok();
  });
  commands.doubleClick({7, 7});
  // The refused weight, then the week.
  const std::vector<UiEvent> notices = ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[1].text.find("You must define the occupancy schedule."), std::string::npos);
  // The exposure's number is read from the paths layer of its cell; the first occupant takes
  // number 1.
  const int number = pad().current().paths.at(7, 7);
  ASSERT_EQ(number, 1);
  const Exposure& e = *project().exposures.at(number);
  EXPECT_FLOAT_EQ(e.bodyWeight, 70.0f);
  EXPECT_FLOAT_EQ(e.peakInhalation, 0.0002f);
  ASSERT_EQ(e.generations.size(), 1u);
  EXPECT_FLOAT_EQ(e.generations[0].rate, 3e-6f);
  EXPECT_FLOAT_EQ(e.multiplier, 2.0f);
  // Twelve day types on "office" and one inhalation schedule give these counts.
  EXPECT_EQ(project().occupancySchedules.findElement("office")->useCount, 12);
  EXPECT_EQ(project().weekSchedules.findElement("breathing")->useCount, 1);
}

TEST_F(OccupantFixture, ANewOccupantConfirmedUntouchedIsOneAdult) {
  addSpecies("CO2", 44.0f, true);
  addOffice();
  placeOccupant();
  host.steps.push_back([this](Sheet& s) {
    answerWeekWithOffice();
    EXPECT_TRUE(s.press("occupancy"));
    return s.ok();
  });
  commands.doubleClick({7, 7});
  const int number = pad().current().paths.at(7, 7);
  ASSERT_EQ(number, 1);
  const Exposure& e = *project().exposures.at(number);
  // An untouched sheet stores the default weight and a multiplier of 1.
  EXPECT_FLOAT_EQ(e.bodyWeight, kNewOccupantBodyWeight);  // the field takes 1 kg and more
  EXPECT_FLOAT_EQ(e.multiplier, 1.0f);
}

TEST_F(OccupantFixture, CancelAddsNoOccupantAndTheIconStaysUndefined) {
  addSpecies("CO2", 0.0f, false);
  placeOccupant();
  // The step cancels and returns false, so nothing is stored and the icon keeps number 0.
  host.steps.push_back([](Sheet& s) {
    EXPECT_TRUE(s.edit("bodyWeight", "80"));
    s.cancel();
    return false;
  });
  commands.doubleClick({7, 7});
  EXPECT_EQ(project().exposures.count(), 0);
  EXPECT_EQ(pad().current().paths.at(7, 7), 0);
}

TEST_F(OccupantFixture, GenerationRatesAreInTheSourceStrengthUnitsTheirSpeciesAllow) {
  addSpecies("CO2", 44.0f, false);
  addSpecies("dust", 0.0f, false);  // no molar mass: no gas volumes
  addOffice();
  placeOccupant();
  // Unit indices as the rate field takes them through changeUnit.
  constexpr int kLitresPerSecond = 9;
  constexpr int kMilligramsPerHour = 29;
  host.steps.push_back([this](Sheet& s) {
    answerWeekWithOffice();
    EXPECT_TRUE(s.press("occupancy"));
    EXPECT_TRUE(s.goToPage(1));
    EXPECT_TRUE(chooseText(s, "species", "CO2"));
    EXPECT_TRUE(s.changeUnit("rate", kLitresPerSecond));
    EXPECT_TRUE(s.edit("rate", "0.001"));
    EXPECT_TRUE(s.press("add"));
    EXPECT_TRUE(chooseText(s, "species", "dust"));
    // A volume unit needs a molar mass; with 0 for dust the change is refused, while a mass unit
    // is accepted.
    EXPECT_FALSE(s.changeUnit("rate", kLitresPerSecond));  // dust has no gas volume
    EXPECT_TRUE(s.changeUnit("rate", kMilligramsPerHour));
    EXPECT_TRUE(s.edit("rate", "7200"));
    EXPECT_TRUE(s.press("add"));
    const Field& entries = *s.field("entries");
    EXPECT_NE(entries.choices.at(0).find(" L/s"), std::string::npos) << entries.choices[0];
    EXPECT_NE(entries.choices.at(1).find("7200 mg/h"), std::string::npos) << entries.choices[1];
    return s.ok();
  });
  commands.doubleClick({7, 7});
  const Exposure* stored = project().exposures.at(pad().current().paths.at(7, 7));
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->generations.size(), 2u);
  // A litre of a gas of molar mass M weighs M / (1000 Vm) kg.
  EXPECT_NEAR(stored->generations[0].rate, 0.001 * 44.0 / (1e3 * 24.05), 1e-11);
  EXPECT_EQ(stored->generations[0].unit, kLitresPerSecond);
  EXPECT_NEAR(stored->generations[1].rate, 7200.0 / (1e6 * 3600.0), 1e-12);
  EXPECT_EQ(stored->generations[1].unit, kMilligramsPerHour);
}

TEST_F(OccupantFixture, ScheduleUsesMoveOnOkOnlyAndCancelLeavesEveryCount) {
  addSpecies("CO2", 0.0f, false);
  for (const char* name : {"morning", "evening", "breathing"}) {
    WeekSchedule w;
    w.name = name;
    project().weekSchedules.addElement(w);
  }
  addOffice();
  placeOccupant();
  // Counts in the order morning, evening, breathing, then the "office" occupancy schedule.
  auto uses = [this] {
    std::vector<int> counts;
    for (const char* name : {"morning", "evening", "breathing"})
      counts.push_back(project().weekSchedules.findElement(name)->useCount);
    counts.push_back(project().occupancySchedules.findElement("office")->useCount);
    return counts;
  };
  // A new occupant: two entries on "morning", inhalation on "breathing", its week on "office".
  host.steps.push_back([this](Sheet& s) {
    answerWeekWithOffice();
    EXPECT_TRUE(s.press("occupancy"));
    EXPECT_TRUE(s.edit("inhalation", "0.0001"));
    EXPECT_TRUE(chooseText(s, "inhalationSchedule", "breathing"));
    EXPECT_TRUE(s.goToPage(1));
    EXPECT_TRUE(chooseText(s, "generationSchedule", "morning"));
    EXPECT_TRUE(s.press("add"));
    EXPECT_TRUE(s.press("add"));
    return s.ok();
  });
  commands.doubleClick({7, 7});
  // Two entries on "morning", one inhalation use of "breathing", and twelve day types on "office".
  EXPECT_EQ(uses(), (std::vector<int>{2, 0, 1, 12}));
  // One entry moved to "evening" and the inhalation schedule dropped: nothing moves on Cancel,
  // everything on OK.
  auto change = [](bool confirm) {
    return [confirm](Sheet& s) {
      EXPECT_TRUE(s.edit("inhalation", "0"));
      EXPECT_TRUE(s.goToPage(1));
      // Entry 1 is the second "morning" entry; replacing it moves that one use to "evening".
      EXPECT_TRUE(s.choose("entries", 1));
      EXPECT_TRUE(chooseText(s, "generationSchedule", "evening"));
      EXPECT_TRUE(s.press("replace"));
      if (confirm) return s.ok();
      s.cancel();
      return false;
    };
  };
  host.steps.push_back(change(false));
  commands.doubleClick({7, 7});
  // After Cancel every count is as before, though the sheet had shown the changes.
  EXPECT_EQ(uses(), (std::vector<int>{2, 0, 1, 12}));
  host.steps.push_back(change(true));
  commands.doubleClick({7, 7});
  // Worked: morning 2 to 1, evening 0 to 1, breathing 1 to 0 as the zero rate drops the schedule;
  // office keeps 12.
  EXPECT_EQ(uses(), (std::vector<int>{1, 1, 0, 12}));
}

// The occupant's week opens the occupancy schedule dialogs: Edit on the schedule of the day type
// chosen last, New making one that the day type then takes.
TEST_F(OccupantFixture, TheWeekEditsAndMakesOccupancySchedulesForADayType) {
  addSpecies("CO2", 44.0f, true);
  addOffice();
  project().occupancySchedules.findElement("office")->points = {{0, {}, 0, 0, 0},
                                                                {86400, {}, 0, 0, 0}};
  placeOccupant();
  // Four sheets are queued in the order they open: the occupant, its week, the edit of "office",
  // then the new schedule.
  host.steps.push_back([this](Sheet& s) {
    EXPECT_TRUE(s.press("occupancy"));
    return s.ok();
  });
  host.steps.push_back([](Sheet& week) {
    EXPECT_EQ(week.field("dayType")->text, "Sunday");
    // The day type shown starts at Sunday (day1), which has no schedule yet, so only New is
    // enabled.
    EXPECT_FALSE(week.field("editSchedule")->enabled);  // Sunday has no schedule yet
    EXPECT_TRUE(week.field("newSchedule")->enabled);
    for (int day = 1; day <= 12; ++day)
      EXPECT_TRUE(chooseText(week, std::string("day").append(std::to_string(day)), "office"));
    // Choosing day3 again makes it the day type chosen last, so the shown day turns to Tuesday and
    // Edit opens "office".
    EXPECT_TRUE(chooseText(week, "day3", "office"));
    EXPECT_EQ(week.field("dayType")->text, "Tuesday");
    EXPECT_TRUE(week.press("editSchedule"));
    EXPECT_TRUE(week.press("newSchedule"));
    const Field& day3 = *week.field("day3");
    // The schedule made by New is taken by the day type shown, day3, in place of "office".
    EXPECT_EQ(day3.choices.at(std::size_t(day3.selected)), "night");
    return week.ok();
  });
  host.steps.push_back([](Sheet& office) {
    EXPECT_EQ(office.field("name")->text, "office");
    EXPECT_TRUE(office.edit("description", "weekdays at the desk"));
    return office.ok();
  });
  host.steps.push_back([](Sheet& night) {
    EXPECT_TRUE(night.edit("name", "night"));
    return night.ok();
  });
  const int runs = host.runs;
  commands.doubleClick({7, 7});
  // Each of the four queued steps ran exactly once.
  EXPECT_EQ(host.runs - runs, 4);
  ASSERT_EQ(project().exposures.count(), 1);
  EXPECT_EQ(project().occupancySchedules.findElement("office")->description,
            "weekdays at the desk");
  const OccupancySchedule* night = project().occupancySchedules.findElement("night");
  ASSERT_NE(night, nullptr);
  const Exposure& e = *project().exposures.at(1);
  // Index 2 holds day3, which now refers to "night"; index 1 (day2) keeps "office".
  EXPECT_EQ(e.occupancy[2], ElementList<OccupancySchedule>::ref(night));
  EXPECT_EQ(e.occupancy[1], ElementList<OccupancySchedule>::ref(
                                project().occupancySchedules.findElement("office")));
}

}  // namespace
}  // namespace mz
