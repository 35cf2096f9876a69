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

// Three names in order, shared by the name-list tests.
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

// With no names, the optional list keeps its marker with 0 selected, while the required list is
// left empty with -1 selected; chosenName gives an empty name either way.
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

// The marker at index 0 yields an empty name; index 2, past the marker, is beta.
TEST(NameChoice, ChosenNameSkipsMarkers) {
  Field field;
  fillNameChoice(field, kNames, " <required>", false);
  EXPECT_EQ(chosenName(field), "");
  field.selected = 2;
  EXPECT_EQ(chosenName(field), "beta");
}

// Each entry has a name, a description and a family number; cool has an empty description.
const NamedEntry kSchedules[] = {
    {"heat", "heating set points", 5},
    {"occ", "occupancy", 1},
    {"cool", "", 5},
    {"fan", "fan on", 1},
};

// Only the family's schedules follow the marker, and count leaves the marker out; the description
// field and the edit button follow whether a listed schedule is selected.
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
    // The field is set beforehand so each case shows it overwritten, even by an empty description.
    description.text = "stale";
    // The edit button starts opposite to the expected state, so the call must set it.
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

// A small list of named elements with links by name, as a sheet's work copy holds them.
struct PickFixture {
  // alpha and gamma are in family 1, and beta is in family 2.
  std::vector<NamedEntry> elements{
      {"alpha", "first", 1}, {"beta", "second", 2}, {"gamma", "third", 1}};
  std::string linked;
  int changes = 0;
  ElementPick pick(bool mayBeEmpty) {
    ElementPick p;
    p.mayBeEmpty = mayBeEmpty;
    p.entries = [this] { return elements; };
    p.linked = [this] { return std::string_view(linked); };
    p.link = [this](std::string_view name) {
      // An empty name unlinks; any name outside the three is refused and leaves the link
      // unchanged.
      if (!name.empty() && name != "alpha" && name != "beta" && name != "gamma") return false;
      linked = std::string(name);
      return true;
    };
    p.changed = [this] { ++changes; };
    return p;
  }
};

TEST(ElementPick, AChoiceLinksTheNamedElementAndARequiredLinkRefusesTheMarker) {
  struct Case {
    bool mayBeEmpty;
    std::string before;
    std::string entry;  // chosen
    bool taken;
    std::string after;
    std::string description;  // shown after the choice
  } const cases[] = {
      {true, "beta", "gamma", true, "gamma", "third"},
      {true, "beta", " <none>", true, "", ""},
      {false, "", " <required>", false, "", ""},
      {false, "", "alpha", true, "alpha", "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    PickFixture fixture;
    fixture.linked = c.before;
    Field choice;
    Field description;
    ElementPick pick = fixture.pick(c.mayBeEmpty);
    // Besides counting, each change shows the choice field again, so the description follows the
    // new link.
    pick.changed = [&] {
      ++fixture.changes;
      choice.show(choice);
    };
    // No buttons are bound here, only the description field.
    bindElementPick(choice, std::move(pick), {}, &description);
    choice.show(choice);
    int index = -1;
    // The entry to choose is looked up among the filled choices to find its index.
    for (std::size_t i = 0; i < choice.choices.size(); ++i)
      if (choice.choices[i] == c.entry) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    EXPECT_EQ(choice.onChoose(choice, index), c.taken);
    EXPECT_EQ(fixture.linked, c.after);
    EXPECT_EQ(fixture.changes, c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_EQ(description.text, c.description);
    }
  }
}

TEST(ElementPick, AFamilyPickListsThatFamilyAndTheButtonsRunTheirDialogs) {
  PickFixture fixture;
  ElementPick pick = fixture.pick(true);
  // Family 1 leaves beta out, so alpha sits at index 1, just after the marker.
  pick.family = 1;
  std::vector<std::string> opened;
  // Returning false from the dialog counts no change.
  pick.edit = [&] {
    opened.push_back(std::string("edit ").append(fixture.linked));
    return false;  // cancelled: nothing to show again
  };
  // make links gamma and returns true, so changed runs once.
  pick.make = [&] {
    opened.emplace_back("new");
    fixture.linked = "gamma";
    return true;
  };
  Field choice, edit, make, library;
  // The buttons bind in the order edit, make, library; library has no dialog set.
  bindElementPick(choice, std::move(pick), {&edit, &make, &library});
  fixture.linked = "alpha";
  choice.show(choice);
  EXPECT_THAT(choice.choices, ElementsAre(" <none>", "alpha", "gamma"));
  EXPECT_EQ(choice.selected, 1);
  EXPECT_FALSE(edit.onPress(edit));
  EXPECT_EQ(fixture.changes, 0);
  EXPECT_TRUE(make.onPress(make));
  EXPECT_EQ(fixture.changes, 1);
  EXPECT_EQ(fixture.linked, "gamma");
  // A button without a dialog does nothing.
  EXPECT_FALSE(library.onPress(library));
  EXPECT_THAT(opened, ElementsAre("edit alpha", "new"));
}

TEST(ListBoxes, SelectTheCurrentEntryAndNotifyWhenAsked) {
  Field list;
  std::vector<int> notified;
  list.onChoose = [&notified](Field&, int index) {
    notified.push_back(index);
    return true;
  };
  // There is no marker here, only the names as given, and an unknown name selects -1; the true
  // flag asks for onChoose, but with nothing selected no call is made.
  EXPECT_EQ(fillNameList(list, kNames, "gamma"), 3);
  EXPECT_THAT(list.choices, ElementsAreArray(kNames));
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(fillNameList(list, kNames, "none of them", true), 3);
  EXPECT_EQ(list.selected, -1);
  EXPECT_TRUE(notified.empty());

  // Family 5 holds heat and cool; with the flag set, onChoose receives the selected index, 1.
  EXPECT_EQ(fillFamilyList(list, kSchedules, 5, "cool", true), 2);
  EXPECT_THAT(list.choices, ElementsAre("heat", "cool"));
  EXPECT_EQ(list.selected, 1);
  EXPECT_THAT(notified, ElementsAre(1));
  // A family with no entries leaves the list empty with -1 selected.
  EXPECT_EQ(fillFamilyList(list, kSchedules, 7, "cool"), 0);
  EXPECT_TRUE(list.choices.empty());
  EXPECT_EQ(list.selected, -1);
}

TEST(SpeciesPicker, OffersTheSpeciesOrSaysThereAreNone) {
  // These species entries carry no family.
  const NamedEntry species[] = {{"CO2", "carbon dioxide"}, {"SF6", "tracer gas"}};
  // A required list with an empty current value gets " <required>"; with a matching current value,
  // it lists the species alone.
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
    // Both fields start disabled, to show that a filled picker enables them.
    list.enabled = description.enabled = false;
    EXPECT_TRUE(fillSpeciesPicker(list, species, c.current, c.mayBeEmpty, &description));
    EXPECT_EQ(list.choices, c.choices);
    EXPECT_EQ(list.selected, c.selected);
    EXPECT_EQ(description.text, c.description);
    EXPECT_TRUE(list.enabled && description.enabled);
  }

  // With no species, the list shows one line of text, both fields are disabled, the stale
  // description is cleared and the call returns false.
  Field list, description;
  description.text = "stale";
  EXPECT_FALSE(fillSpeciesPicker(list, {}, "", true, &description));
  EXPECT_THAT(list.choices, ElementsAre("No Species defined"));
  EXPECT_FALSE(list.enabled);
  EXPECT_FALSE(description.enabled);
  EXPECT_EQ(description.text, "");
}

TEST(ContaminantList, MarksNonTraceSpeciesAndSelectsTheFirst) {
  // The bool marks trace species; each of the others gets " <non-trace>" appended.
  const ContaminantEntry contaminants[] = {{"CO2", true}, {"H2O", false}};
  Field list;
  EXPECT_EQ(fillContaminantList(list, contaminants), 2);
  EXPECT_THAT(list.choices, ElementsAre("CO2", "H2O <non-trace>"));
  EXPECT_EQ(list.selected, 0);
  // An empty list still shows one line with 0 selected, although the count returned is 0.
  EXPECT_EQ(fillContaminantList(list, {}), 0);
  EXPECT_THAT(list.choices, ElementsAre("No contaminants"));
  EXPECT_EQ(list.selected, 0);
}

}  // namespace
}  // namespace mz
