// The shared pick lists: which entries a list holds, in which order, what is selected, and the
// controls that go with them.

#include "sheets/PickLists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sheets/Sheet.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

const std::string_view kNames[] = {"alpha", "beta", "gamma"};

TEST(NameChoice, MarkerFirstThenTheNamesWithTheCurrentSelected) {
  struct Case {
    std::string_view current;
    bool mayBeEmpty;
    Strings choices;
    int selected;
  } const cases[] = {
      {"beta", true, {" <none>", "alpha", "beta", "gamma"}, 2},
      {"", true, {" <none>", "alpha", "beta", "gamma"}, 0},
      {"gone", true, {" <none>", "alpha", "beta", "gamma"}, 0},
      {" <required>", false, {" <required>", "alpha", "beta", "gamma"}, 0},
      {"gamma", false, {"alpha", "beta", "gamma"}, 2},
      {"gone", false, {"alpha", "beta", "gamma"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.mayBeEmpty ? " may be empty" : " required"));
    Field field;
    EXPECT_EQ(fillNameChoice(field, kNames, c.current, c.mayBeEmpty), 3);
    EXPECT_EQ(field.choices, c.choices);
    EXPECT_EQ(field.selected, c.selected);
  }
}

TEST(NameChoice, AnEmptyListHoldsOnlyItsMarker) {
  Field field;
  EXPECT_EQ(fillNameChoice(field, {}, "", true), 0);
  EXPECT_THAT(field.choices, ElementsAre(" <none>"));
  EXPECT_EQ(field.selected, 0);
  EXPECT_EQ(chosenName(field), "");
  EXPECT_EQ(fillNameChoice(field, {}, "", false), 0);
  EXPECT_TRUE(field.choices.empty());
  EXPECT_EQ(field.selected, -1);
  EXPECT_EQ(chosenName(field), "");
}

TEST(NameChoice, ChosenNameSkipsMarkers) {
  Field field;
  fillNameChoice(field, kNames, " <required>", false);
  EXPECT_EQ(chosenName(field), "");
  field.selected = 2;
  EXPECT_EQ(chosenName(field), "beta");
}

const NamedEntry kSchedules[] = {
    {"heat", "heating set points", 5},
    {"occ", "occupancy", 1},
    {"cool", "", 5},
    {"fan", "fan on", 1},
};

TEST(SchedulePicker, ListsOneFamilyAndEnablesEditOnlyForAChosenSchedule) {
  struct Case {
    int family;
    std::string_view current;
    Strings choices;
    int selected;
    std::string_view description;
    bool chosen;
  } const cases[] = {
      {1, "fan", {" <none>", "occ", "fan"}, 2, "fan on", true},
      {1, "", {" <none>", "occ", "fan"}, 0, "", false},
      // A schedule of another family is not offered, even when it is the current one.
      {1, "heat", {" <none>", "occ", "fan"}, 0, "", false},
      {5, "heat", {" <none>", "heat", "cool"}, 1, "heating set points", true},
      {5, "cool", {" <none>", "heat", "cool"}, 2, "", true},
      {9, "", {" <none>"}, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + " " + std::string(c.current));
    Field list, description, edit;
    description.text = "stale";
    edit.enabled = !c.chosen;
    const SchedulePick pick =
        fillSchedulePicker(list, kSchedules, c.family, c.current, &description, &edit);
    EXPECT_EQ(list.choices, c.choices);
    EXPECT_EQ(list.selected, c.selected);
    EXPECT_EQ(pick.count, static_cast<int>(c.choices.size()) - 1);
    EXPECT_EQ(pick.description, c.description);
    EXPECT_EQ(description.text, c.description);
    EXPECT_EQ(pick.scheduleChosen, c.chosen);
    EXPECT_EQ(edit.enabled, c.chosen);
  }
}

TEST(ListBoxes, SelectTheCurrentEntryAndNotifyWhenAsked) {
  Field list;
  std::vector<int> notified;
  list.onChoose = [&notified](Field&, int index) {
    notified.push_back(index);
    return true;
  };
  EXPECT_EQ(fillNameList(list, kNames, "gamma"), 3);
  EXPECT_THAT(list.choices, ElementsAreArray(kNames));
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(fillNameList(list, kNames, "none of them", true), 3);
  EXPECT_EQ(list.selected, -1);
  EXPECT_TRUE(notified.empty());

  EXPECT_EQ(fillFamilyList(list, kSchedules, 5, "cool", true), 2);
  EXPECT_THAT(list.choices, ElementsAre("heat", "cool"));
  EXPECT_EQ(list.selected, 1);
  EXPECT_THAT(notified, ElementsAre(1));
  EXPECT_EQ(fillFamilyList(list, kSchedules, 7, "cool"), 0);
  EXPECT_TRUE(list.choices.empty());
  EXPECT_EQ(list.selected, -1);
}

TEST(SpeciesPicker, OffersTheSpeciesOrSaysThereAreNone) {
  const NamedEntry species[] = {{"CO2", "carbon dioxide"}, {"SF6", "tracer gas"}};
  struct Case {
    std::string_view current;
    bool mayBeEmpty;
    Strings choices;
    int selected;
    std::string_view description;
  } const cases[] = {
      {"SF6", true, {" <none>", "CO2", "SF6"}, 2, "tracer gas"},
      {"", true, {" <none>", "CO2", "SF6"}, 0, ""},
      {"", false, {" <required>", "CO2", "SF6"}, 0, ""},
      {"CO2", false, {"CO2", "SF6"}, 0, "carbon dioxide"},
      {"SF6", false, {"CO2", "SF6"}, 1, "tracer gas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.mayBeEmpty ? " may be empty" : " required"));
    Field list, description;
    list.enabled = description.enabled = false;
    EXPECT_TRUE(fillSpeciesPicker(list, species, c.current, c.mayBeEmpty, &description));
    EXPECT_EQ(list.choices, c.choices);
    EXPECT_EQ(list.selected, c.selected);
    EXPECT_EQ(description.text, c.description);
    EXPECT_TRUE(list.enabled && description.enabled);
  }

  Field list, description;
  description.text = "stale";
  EXPECT_FALSE(fillSpeciesPicker(list, {}, "", true, &description));
  EXPECT_THAT(list.choices, ElementsAre("No Species defined"));
  EXPECT_FALSE(list.enabled);
  EXPECT_FALSE(description.enabled);
  EXPECT_EQ(description.text, "");
}

TEST(ContaminantList, MarksNonTraceSpeciesAndSelectsTheFirst) {
  const ContaminantEntry contaminants[] = {{"CO2", true}, {"H2O", false}};
  Field list;
  EXPECT_EQ(fillContaminantList(list, contaminants), 2);
  EXPECT_THAT(list.choices, ElementsAre("CO2", "H2O <non-trace>"));
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(fillContaminantList(list, {}), 0);
  EXPECT_THAT(list.choices, ElementsAre("No contaminants"));
  EXPECT_EQ(list.selected, 0);
}

}  // namespace
}  // namespace mz
