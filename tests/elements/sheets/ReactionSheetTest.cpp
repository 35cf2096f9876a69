// The kinetic reaction dialog: pairs kept in the order of their joined names and then their
// coefficients, Replace and Delete only with pairs to act on, and OK refusing an empty list or a
// name the rules refuse, leaving the reaction as it was.

#include "elements/sheets/ReactionSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "elements/sheets/SpeciesSheet.h"
#include "foundation/Formats.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace rs = reaction_sheet;
using ::testing::ElementsAre;

struct ReactionHarness {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks marks;
  ElementList<Species> species{"species", marks};
  ElementList<KineticReaction> reactions{"reactions", marks};
  KineticReaction reaction;

  ReactionHarness() {
    for (const char* name : {"A", "AB", "B"}) {
      Species s = newSpecies();
      s.name = name;
      species.addElement(s);
    }
  }
  // Reactant and product by their list rows (A 0, AB 1, B 2), then the coefficient and Add.
  static void add(ReactionSheet& sheet, int reactant, int product, const char* rate) {
    ASSERT_TRUE(sheet.choose(rs::kReactant, reactant));
    ASSERT_TRUE(sheet.choose(rs::kProduct, product));
    ASSERT_TRUE(sheet.edit(rs::kCoefficient, rate));
    ASSERT_TRUE(sheet.press(rs::kAdd));
  }
};

std::string row(const char* r, const char* p, double rate) {
  return cformat("%16s  %16s  %16.6g", r, p, rate);
}

TEST(ReactionSheet, PairsKeepTheOrderOfTheJoinedNamesThenOfTheCoefficients) {
  ReactionHarness h;
  ReactionSheet sheet(h.d.reporter, h.units, h.species, h.reactions, h.reaction);
  sheet.showAll();
  ReactionHarness::add(sheet, 1, 0, "1");     // "ABA"
  ReactionHarness::add(sheet, 0, 2, "2");     // "AB", after nothing smaller
  ReactionHarness::add(sheet, 0, 2, "-0.5");  // "AB" again: the smaller coefficient first
  ReactionHarness::add(sheet, 2, 0, "3");     // "BA"
  EXPECT_THAT(sheet.field(rs::kPairs)->choices, ElementsAre(row("A", "B", -0.5), row("A", "B", 2),
                                                            row("AB", "A", 1), row("B", "A", 3)));
  // The pair added last is the selection.
  EXPECT_EQ(sheet.field(rs::kPairs)->selected, 3);

  // Selecting a pair loads it; Replace takes it out and puts the edited one in its place.
  ASSERT_TRUE(sheet.choose(rs::kPairs, 2));
  EXPECT_EQ(sheet.field(rs::kReactant)->selected, 1);
  EXPECT_EQ(sheet.field(rs::kProduct)->selected, 0);
  ASSERT_TRUE(sheet.edit(rs::kCoefficient, "0.25"));
  ASSERT_TRUE(sheet.choose(rs::kReactant, 0));
  ASSERT_TRUE(sheet.choose(rs::kProduct, 2));
  ASSERT_TRUE(sheet.press(rs::kReplace));
  EXPECT_THAT(
      sheet.field(rs::kPairs)->choices,
      ElementsAre(row("A", "B", -0.5), row("A", "B", 0.25), row("A", "B", 2), row("B", "A", 3)));
  ASSERT_TRUE(sheet.choose(rs::kPairs, 0));
  ASSERT_TRUE(sheet.press(rs::kDelete));
  EXPECT_EQ(sheet.field(rs::kPairs)->choices.size(), 3u);
  ASSERT_TRUE(sheet.edit(rs::kName, "decay"));
  ASSERT_TRUE(sheet.ok());
  ASSERT_EQ(h.reaction.pairs.size(), 3u);
  EXPECT_FLOAT_EQ(h.reaction.pairs[0].rate, 0.25f);
  EXPECT_EQ(h.reaction.name, "decay");
  EXPECT_THAT(h.d.messages(), ::testing::IsEmpty());
}

TEST(ReactionSheet, OkRefusesAnEmptyListAndNamesTheRulesRefuse) {
  struct Case {
    const char* name;
    bool pair;
    const char* message;
  } const cases[] = {
      {"r1", false, "No reactions defined.\nEither Cancel or define reactions."},
      {"", true, "Empty name not permitted"},
      {"r 1", true, "Blanks not permitted in name"},
      {"used", true, "May not use existing name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReactionHarness h;
    KineticReaction used;
    used.name = "used";
    h.reactions.addElement(used);
    ReactionSheet sheet(h.d.reporter, h.units, h.species, h.reactions, h.reaction);
    sheet.showAll();
    EXPECT_FALSE(sheet.field(rs::kReplace)->enabled);
    EXPECT_FALSE(sheet.field(rs::kDelete)->enabled);
    if (c.pair) {
      ReactionHarness::add(sheet, 0, 2, "1");
      EXPECT_TRUE(sheet.field(rs::kReplace)->enabled);
      EXPECT_TRUE(sheet.field(rs::kDelete)->enabled);
    }
    ASSERT_TRUE(sheet.edit(rs::kName, c.name));
    EXPECT_FALSE(sheet.ok());
    EXPECT_THAT(h.d.messages(), ElementsAre(c.message));
    EXPECT_TRUE(h.reaction.pairs.empty());
    EXPECT_EQ(h.reaction.name, "");
  }
}

// A reaction opened for an edit has no pair selected, and Delete is enabled with pairs in the
// list: the pair not found was the end of the program, it is an error report now and the list
// stays as it was.
TEST(ReactionSheet, DeleteWithoutASelectedPairIsAnErrorAndChangesNothing) {
  ReactionHarness h;
  h.reaction.name = "r";
  h.reaction.pairs.push_back(
      {ElementList<Species>::ref(&h.species[0]), ElementList<Species>::ref(&h.species[2]), 1.0f});
  ReactionSheet sheet(h.d.reporter, h.units, h.species, h.reactions, h.reaction);
  sheet.showAll();
  ASSERT_TRUE(sheet.field(rs::kDelete)->enabled);
  EXPECT_FALSE(sheet.press(rs::kDelete));
  EXPECT_THAT(h.d.messages(), ElementsAre("Failed to delete kinetic reaction pair."));
  EXPECT_EQ(sheet.field(rs::kPairs)->choices.size(), 1u);
  EXPECT_EQ(sheet.state(), SheetState::Open);
  ASSERT_TRUE(sheet.choose(rs::kPairs, 0));
  ASSERT_TRUE(sheet.press(rs::kDelete));
  EXPECT_TRUE(sheet.field(rs::kPairs)->choices.empty());
  EXPECT_FALSE(sheet.field(rs::kDelete)->enabled);
}

}  // namespace
}  // namespace mz
