// The Species dialog: what a new species starts from, the concentration family and unit that
// follow the properties, the display factor against the ideal-gas closed form, the warning
// before a property change, the naming rules on OK, and flags refused by the contaminant list
// leaving the species as it was.

#include "elements/sheets/SpeciesSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/Project.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace ss = species_sheet;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1 kg/kg of a gas of molar mass M in ppm by volume: the air's density over the gas's, both
// ideal gases at 20 C and one atmosphere, times a million.
double ppmOfUnitMassFraction(double molarMass) {
  const double molarVolume = 8314.46 * 293.15 / 101325.0;  // m3/kmol
  return 1e6 * 1.2041 * molarVolume / molarMass;
}

int unitIndex(const Field& field, std::string_view label) {
  for (std::size_t i = 0; i < field.units.size(); ++i)
    if (field.units[i] == label) return static_cast<int>(i);
  return -1;
}

struct SpeciesHarness {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  Project project;
  SpeciesSheetContext context{d.reporter, units, project.species, [this](const Species& s) {
                                return project.contaminantRefusal({&s, 1});
                              }};

  Species& add(std::string name, std::int16_t s, std::int16_t t, float CCdef) {
    Species species = newSpecies();
    species.name = std::move(name);
    species.s = s;
    species.t = t;
    species.CCdef = CCdef;
    return project.species.addElement(species);
  }
};

TEST(SpeciesSheet, ANewSpeciesStartsSimulatedInKgPerKgWithDiffusionAndSpecificHeat) {
  const Species s = newSpecies();
  EXPECT_EQ(s.s, 1);
  EXPECT_EQ(s.t, 0);
  EXPECT_FLOAT_EQ(s.Dm, 2.0e-5f);
  EXPECT_FLOAT_EQ(s.Cp, 1000.0f);
  EXPECT_EQ(s.molwt + s.mdiam + s.edens + s.decay + s.CCdef, 0.0f);
  EXPECT_EQ(concentrationFamily(SpeciesUnitProperties{}), UnitType::ConcentrationMass);
  EXPECT_FLOAT_EQ(s.displayFactor, 1.0f);
  EXPECT_EQ(s.displayLabels[0], "kg/kg");

  SpeciesHarness h;
  Species fresh = newSpecies();
  SpeciesSheet sheet(h.context, fresh);
  sheet.showAll();
  EXPECT_EQ(sheet.field(ss::kName)->text, " <required>");
  // The prompt passed back untouched when the field loses the focus is still no name.
  ASSERT_TRUE(sheet.edit(ss::kName, " <required>"));
  EXPECT_FALSE(sheet.ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("Empty name not permitted"));
  EXPECT_EQ(sheet.field(ss::kMolwt)->unitLabel, "kg/kmol");
  EXPECT_EQ(sheet.field(ss::kDecay)->unitLabel, "1/s");
  for (std::string_view id : {ss::kGuideline, ss::kGuidelineText}) {
    EXPECT_EQ(sheet.field(id)->text, " N/A");
    EXPECT_FALSE(sheet.field(id)->enabled);
  }
}

TEST(SpeciesSheet, AGasOfMolecularWeight28InPpmShowsTheIdealGasFactor) {
  SpeciesHarness h;
  Species species = newSpecies();
  SpeciesSheet sheet(h.context, species);
  sheet.showAll();
  // Without a molecular weight there is no ppm to choose.
  EXPECT_EQ(unitIndex(*sheet.field(ss::kDefault), "ppm"), -1);
  ASSERT_TRUE(sheet.edit(ss::kName, "N2"));
  ASSERT_TRUE(sheet.edit(ss::kMolwt, "28"));
  const int ppm = unitIndex(*sheet.field(ss::kDefault), "ppm");
  ASSERT_GE(ppm, 0);
  ASSERT_TRUE(sheet.changeUnit(ss::kDefault, ppm));
  ASSERT_TRUE(sheet.edit(ss::kDefault, "400"));
  ASSERT_TRUE(sheet.ok());
  const double factor = ppmOfUnitMassFraction(28.0);
  EXPECT_NEAR(species.displayFactor, factor, factor * 5e-4);
  EXPECT_NEAR(species.CCdef, 400.0 / factor, 400.0 / factor * 5e-4);
  EXPECT_EQ(species.displayLabels[0], "ppm");
  EXPECT_FLOAT_EQ(species.molwt, 28.0f);
  // No warning: the molecular weight was 0 before.
  EXPECT_THAT(h.d.messages(), IsEmpty());
}

TEST(SpeciesSheet, ChangingAPropertyWarnsOnlyWhenItWasSetAndRemapsTheUnitIntoTheNewFamily) {
  struct Case {
    const char* what;
    std::string_view field;
    const char* text;
    bool warned;
    std::string_view unitAfter;  // the default concentration's unit afterwards
  } const cases[] = {
      {"molecular weight changed", ss::kMolwt, "32", true, "ppm"},
      {"molecular weight unchanged", ss::kMolwt, "28", false, "ppm"},
      {"molecular weight cleared: no ppm without it", ss::kMolwt, "0", true, "kg/kg"},
      {"diameter set from 0", ss::kDiameter, "1e-6", false, "ppm"},
      {"decay rate set: no warning for decay", ss::kDecay, "0.001", false, "ppm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpeciesHarness h;
    Species species = newSpecies();
    species.name = "N2";
    species.molwt = 28.0f;
    SpeciesSheet sheet(h.context, species);
    sheet.showAll();
    ASSERT_TRUE(sheet.changeUnit(ss::kDefault, unitIndex(*sheet.field(ss::kDefault), "ppm")));
    ASSERT_TRUE(sheet.edit(c.field, c.text));
    if (c.warned)
      EXPECT_THAT(h.d.messages(), ElementsAre(std::string(kSpeciesPropertyWarning)));
    else
      EXPECT_THAT(h.d.messages(), IsEmpty());
    const Field& conc = *sheet.field(ss::kDefault);
    EXPECT_EQ(conc.units.at(static_cast<std::size_t>(conc.unit)), c.unitAfter);
    EXPECT_EQ(conc.unitLabel, c.unitAfter);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(species.displayLabels[0], c.unitAfter);
  }
}

TEST(SpeciesSheet, NegativePropertiesAreRefusedAndLeaveTheValue) {
  SpeciesHarness h;
  Species species = newSpecies();
  SpeciesSheet sheet(h.context, species);
  sheet.showAll();
  for (std::string_view id : {ss::kMolwt, ss::kDiffusion, ss::kSpecificHeat, ss::kDiameter,
                              ss::kDensity, ss::kDecay, ss::kDefault}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(sheet.edit(id, "-1"));
  }
  EXPECT_FLOAT_EQ(sheet.work().Dm, 2.0e-5f);
  EXPECT_FLOAT_EQ(sheet.work().Cp, 1000.0f);
  EXPECT_EQ(sheet.work().molwt, 0.0f);
}

TEST(SpeciesSheet, OkAppliesEveryNamingRuleAsANotice) {
  struct Case {
    const char* name;
    const char* message;  // nullptr: accepted
  } const cases[] = {
      {"", "Empty name not permitted"},
      {"C O2", "Blanks not permitted in name"},
      {"CO,2", "Commas not permitted in name"},
      {"CO2!", "Exclamation points not permitted in name"},
      {"ABCDEFGHIJKLMNOP", "Name is longer than 15 characters"},
      {"CO", "May not use existing name"},
      {"ABCDEFGHIJKLMNO", nullptr},
      {"CO2", nullptr},  // its own name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeciesHarness h;
    h.add("CO", 0, 0, 0.0f);
    Species& co2 = h.add("CO2", 0, 0, 0.0f);
    SpeciesSheet sheet(h.context, co2);
    ASSERT_TRUE(sheet.edit(ss::kName, c.name));
    EXPECT_EQ(sheet.ok(), c.message == nullptr);
    if (c.message) {
      EXPECT_THAT(h.d.messages(), ElementsAre(c.message));
      EXPECT_EQ(sheet.focus(), std::string(ss::kName));
      EXPECT_EQ(co2.name, "CO2");
    } else {
      EXPECT_THAT(h.d.messages(), IsEmpty());
      EXPECT_EQ(co2.name, c.name);
    }
  }
}

// The flags were stored before the contaminant list was rebuilt; a refused list then left one
// more simulated species than contaminants, and every save failed on the count.
TEST(SpeciesSheet, FlagsTheContaminantListWouldRefuseAreNotStored) {
  struct Case {
    const char* what;
    bool nonTrace;
    const char* CCdef;
    const char* message;  // nullptr: accepted
  } const cases[] = {
      {"a single non-trace contaminant", true, "1",
       "More than one non-trace contaminants required."},
      {"a trace contaminant", false, "0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpeciesHarness h;
    Species& co2 = h.add("CO2", 0, 0, 0.0f);
    SpeciesSheet sheet(h.context, co2);
    ASSERT_TRUE(sheet.check(ss::kSimulated, true));
    ASSERT_TRUE(sheet.check(ss::kNonTrace, c.nonTrace));
    ASSERT_TRUE(sheet.edit(ss::kDefault, c.CCdef));
    EXPECT_EQ(sheet.ok(), c.message == nullptr);
    if (c.message) {
      EXPECT_THAT(h.d.messages(), ElementsAre(c.message));
      EXPECT_EQ(co2.s, 0);
      EXPECT_EQ(co2.t, 0);
      EXPECT_EQ(co2.CCdef, 0.0f);
    } else {
      EXPECT_EQ(co2.s, 1);
      EXPECT_TRUE(h.project.setContaminants(h.d.reporter));
    }
  }

  // Two non-trace species whose defaults do not sum to 1.
  SpeciesHarness h;
  h.add("N2", 1, 1, 0.79f);
  Species& o2 = h.add("O2", 1, 0, 0.0f);
  SpeciesSheet sheet(h.context, o2);
  ASSERT_TRUE(sheet.check(ss::kNonTrace, true));
  ASSERT_TRUE(sheet.edit(ss::kDefault, "0.1"));
  EXPECT_FALSE(sheet.ok());
  EXPECT_THAT(h.d.messages(),
              ElementsAre("Concentrations of non-trace contaminants should sum to 1"));
  EXPECT_EQ(o2.t, 0);
  ASSERT_TRUE(sheet.edit(ss::kDefault, "0.21"));
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(o2.t, 1);
  EXPECT_TRUE(h.project.setContaminants(h.d.reporter));
  EXPECT_EQ(h.project.nctm(), 2);
}

}  // namespace
}  // namespace mz
