// The source/sink element dialogs: the chooser, each model's fields with their bounds and
// equation, the "plm" coefficient derived from the emission factor, the "cut" unit that follows
// a change of species, and the super element's sub-element list and its refusals.

#include "elements/sheets/SourceSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "elements/models/SpeciesUnits.h"
#include "elements/sheets/SpeciesSheet.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace ss = source_sheet;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct SourceHarness {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks marks;
  ElementList<Species> species{"species", marks};
  ElementList<SourceElement> elements{"source/sink elements", marks};
  SourceSheetContext context{d.reporter, units, species, elements, {}, {}};

  SourceHarness() {
    Species dust = newSpecies();  // no molecular weight: concentration family 29
    dust.name = "dust";
    species.addElement(dust);
    Species gas = newSpecies();
    gas.name = "gas";
    gas.molwt = 28.0f;  // family 27
    species.addElement(gas);
  }
  // An element of the type on the first species, in the list.
  const SourceElement& add(std::int16_t type, const char* name) {
    SourceElement e = newSourceElement(type);
    e.name = name;
    e.species = ElementList<Species>::ref(species.first());
    return elements.addElement(e);
  }
  // The element's sheet; an element without a species gets the first.
  std::unique_ptr<Sheet> open(SourceElement& e) {
    if (!e.species && e.type != SourceType::Sup)
      e.species = ElementList<Species>::ref(species.first());
    std::unique_ptr<Sheet> sheet = makeSourceElementSheet(context, e);
    if (sheet) sheet->showAll();
    return sheet;
  }
};

struct ModelCase {
  std::int16_t type;
  std::string_view equation;
  std::vector<std::string_view> fields;
  // A field with a text just below its lower bound and one at the bound (in the field's unit).
  std::string_view bounded;
  std::string_view below;
  std::string_view atBound;
};

TEST(SourceSheet, EachModelShowsItsEquationAndFieldsAndKeepsItsLowerBound) {
  const std::vector<ModelCase> cases = {
      {SourceType::Ccf, "S(t) = G - D*C(t)", {"G", "D"}, "D", "-1e-6", "0"},
      {SourceType::Prs, "S(t) = G(dP)^n", {"G", "n"}, "n", "-0.5", "0"},
      {SourceType::Cut, "S(t) = G(1 - C(t)/Ccut)", {"G", "Ccut"}, "Ccut", "-1", "0"},
      {SourceType::Eds, "S(t) = Go * exp(-kt)", {"Go", "k"}, "k", "-1", "0"},
      {SourceType::Bls, "S(t) = h*d*A(Ci - Cs/k)", {"h", "d", "k", "mass"}, "mass", "-1", "0"},
      {SourceType::Brs, "S(t) = Mass", {"mass"}, "mass", "-0.001", "0"},
      {SourceType::Dvs, "R(t) = Vd*As*Density*C(t)", {"Vd", "As"}, "Vd", "-1", "0"},
      {SourceType::Drs, "R(t) = Kd*Vz*Density*C(t)", {"Kd"}, "Kd", "-1", "0"},
      {SourceType::Dvr,
       "R(t) = Vd*Ad*Density*C(t), S(t) = r*Ar*L(t)",
       {"Vd", "r", "Ad", "Ar"},
       "Ad",
       "1e-7",
       "1.2e-7"},
      // The model time in hours: 1 s is 0.000277778 h.
      {SourceType::Plm, "E = a*tp^-b", {"tp", "b", "Ep", "a"}, "tp", "0.00025", "0.000277778"},
      {SourceType::Pkm,
       "E = a * exp(-0.5*((1/b)*ln(t/tp))^2)",
       {"a", "b", "tp"},
       "b",
       "9e-8",
       "1e-7"},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.type);
    SourceHarness h;
    SourceElement e = newSourceElement(c.type);
    std::unique_ptr<Sheet> sheet = h.open(e);
    ASSERT_NE(sheet, nullptr);
    if (c.bounded != "tp") {
      ASSERT_EQ(sheet->field(c.bounded)->unit, 0);  // SI: the text is stored
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field(ss::kEquation)->text, c.equation);
    EXPECT_EQ(sheet->field(ss::kModel)->text, sourceModelName(c.type));
    for (std::string_view id : c.fields) EXPECT_NE(sheet->field(id), nullptr) << id;
    EXPECT_FALSE(sheet->edit(c.bounded, c.below));
    EXPECT_TRUE(sheet->edit(c.bounded, c.atBound));
  }
}

TEST(SourceSheet, TypesNoDialogMakesHaveNoSheet) {
  SourceHarness h;
  for (std::int16_t type : {SourceType::Sxd, SourceType::Dxd, std::int16_t{14}}) {
    SourceElement e = newSourceElement(type);
    EXPECT_EQ(makeSourceElementSheet(h.context, e), nullptr) << type;
  }
  // Type data of another model: no sheet either.
  SourceElement e = newSourceElement(SourceType::Ccf);
  e.type = SourceType::Bls;
  EXPECT_EQ(makeSourceElementSheet(h.context, e), nullptr);
}

// Ep = a (tp/3600)^-b with tp in hours: 10 mg/h at 2 h with b 0.5 is a = 10 * 2^0.5 mg/h.
TEST(SourceSheet, PowerLawStoresTheCoefficientOfTheEmissionFactor) {
  SourceHarness h;
  SourceElement e = newSourceElement(SourceType::Plm);
  std::unique_ptr<Sheet> sheet = h.open(e);
  ASSERT_TRUE(sheet->changeUnit("Ep", 29));  // mg/h
  ASSERT_EQ(sheet->field("Ep")->unitLabel, "mg/h");
  ASSERT_TRUE(sheet->changeUnit("tp", 2));  // h
  ASSERT_TRUE(sheet->edit("tp", "2"));
  ASSERT_TRUE(sheet->edit("b", "0.5"));
  ASSERT_TRUE(sheet->edit("Ep", "10"));
  EXPECT_EQ(sheet->field(ss::kCoefficient)->text, "14.1421");
  EXPECT_EQ(sheet->field(ss::kCoefficient)->unitLabel, "mg/h");
  ASSERT_TRUE(sheet->edit("b", "1"));
  EXPECT_EQ(sheet->field(ss::kCoefficient)->text, "20");
  ASSERT_TRUE(sheet->edit("b", "0.5"));
  ASSERT_TRUE(sheet->edit(ss::kName, "paint"));
  ASSERT_TRUE(sheet->ok());
  const auto& m = std::get<EmissionModel>(e.typeData);
  EXPECT_NEAR(m.a, 10.0 * std::sqrt(2.0) / 3.6e9, 1e-15);  // 3.92837e-9 kg/s
  EXPECT_FLOAT_EQ(m.tp, 7200.0f);
  EXPECT_EQ(m.u1, 29);
  EXPECT_EQ(m.u2, 2);
}

// A model time of one second in hours raised to a large exponent leaves single precision (a
// coefficient of 0 that ends the emission); far beyond an hour it overflows. Each change is
// refused and nothing out of range is stored.
TEST(SourceSheet, PowerLawRefusesValuesWhoseCoefficientLeavesTheRange) {
  SourceHarness h;
  SourceElement e = newSourceElement(SourceType::Plm);
  std::unique_ptr<Sheet> sheet = h.open(e);
  const std::string before = sheet->field(ss::kCoefficient)->text;
  EXPECT_FALSE(sheet->edit("b", "20"));
  EXPECT_EQ(sheet->field("b")->text, "1");
  EXPECT_EQ(sheet->field(ss::kCoefficient)->text, before);
  ASSERT_TRUE(sheet->edit("tp", "1e6"));  // hours
  EXPECT_FALSE(sheet->edit("b", "8"));
  ASSERT_TRUE(sheet->edit("tp", "1"));
  EXPECT_THAT(h.d.messages(),
              ElementsAre(std::string(kPowerLawOutOfRange), std::string(kPowerLawOutOfRange)));
  ASSERT_TRUE(sheet->edit(ss::kName, "p"));
  ASSERT_TRUE(sheet->ok());
  const auto& m = std::get<EmissionModel>(e.typeData);
  EXPECT_TRUE(std::isfinite(m.a));
  EXPECT_FLOAT_EQ(m.b, 1.0f);
  EXPECT_FALSE(powerLawCoefficient(1.0, 1e6, 1.0).has_value());
  EXPECT_FALSE(powerLawEmission(1e30, 40.0, 1.0).has_value());
}

// g/m³ is unit 5 of the family without molecular weight and unit 7 of the gas family.
TEST(SourceSheet, CutoffUnitFollowsTheSpeciesIntoItsConcentrationFamily) {
  SourceHarness h;
  SourceElement e = newSourceElement(SourceType::Cut);
  e.species = ElementList<Species>::ref(h.species.findElement("dust"));
  std::unique_ptr<Sheet> sheet = h.open(e);
  ASSERT_TRUE(sheet->changeUnit("Ccut", 5));
  ASSERT_EQ(sheet->field("Ccut")->unitLabel, "g/m³");
  ASSERT_TRUE(sheet->edit("Ccut", "2"));
  // With a species set no " <required>" entry comes first: dust 0, gas 1.
  ASSERT_EQ(sheet->field(ss::kSpecies)->choices.at(1), "gas");
  ASSERT_TRUE(sheet->choose(ss::kSpecies, 1));
  EXPECT_EQ(sheet->field("Ccut")->unit, 7);
  EXPECT_EQ(sheet->field("Ccut")->unitLabel, "g/m³");
  EXPECT_EQ(sheet->field("Ccut")->text, "2");
  EXPECT_NEAR(std::get<TwoValueSource>(sheet->field("Ccut") ? e.typeData : e.typeData).v2, 0.0f,
              0.0f);  // the caller's element is untouched before OK
  ASSERT_TRUE(sheet->edit(ss::kName, "cutter"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(e.species, ElementList<Species>::ref(h.species.findElement("gas")));
}

TEST(SourceSheet, OkRefusesAnExistingNameAndAnElementWithoutSpecies) {
  SourceHarness h;
  h.add(SourceType::Brs, "burst");
  SourceElement e = newSourceElement(SourceType::Ccf);
  std::unique_ptr<Sheet> sheet = makeSourceElementSheet(h.context, e);
  sheet->showAll();
  EXPECT_EQ(sheet->field(ss::kSpecies)->choices.front(), " <required>");
  ASSERT_TRUE(sheet->edit(ss::kName, "burst"));
  EXPECT_FALSE(sheet->ok());
  ASSERT_TRUE(sheet->edit(ss::kName, "steady"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(),
              ElementsAre("May not use existing name", std::string(kSourceNeedsSpecies)));
  EXPECT_TRUE(e.name.empty());
  ASSERT_TRUE(sheet->choose(ss::kSpecies, 1));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(e.name, "steady");
  EXPECT_EQ(e.species, ElementList<Species>::ref(h.species.findElement("dust")));
}

TEST(SourceModelChooser, PreselectsTheLastModelAndOffersTheSuperOneOnlyOutsideASuperElement) {
  test::Diagnostics d;
  SourceModelChooser last(d.reporter, SourceType::Plm, true);
  last.showAll();
  EXPECT_EQ(last.field(ss::kModels)->selected, SourceType::Plm);
  EXPECT_EQ(last.field(ss::kModels)->choices.size(), 12u);
  EXPECT_EQ(last.field(ss::kModels)->choices[9], "Super Source/Sink");
  ASSERT_TRUE(last.choose(ss::kModels, SourceType::Sup));
  EXPECT_EQ(last.chosenType(), SourceType::Sup);

  SourceModelChooser inner(d.reporter, SourceType::Sup, false);
  inner.showAll();
  EXPECT_EQ(inner.chosenType(), SourceType::Ccf);
  EXPECT_THAT(inner.field(ss::kModels)->unavailable, ElementsAre(SourceType::Sup));
  EXPECT_FALSE(inner.choose(ss::kModels, SourceType::Sup));
  EXPECT_FALSE(inner.choose(ss::kModels, 12));  // "sxd" is never made
  EXPECT_EQ(inner.chosenType(), SourceType::Ccf);
}

// Sub-elements are named by their type code: the resuspension sink has a name of its own, and
// the two NRC models keep theirs.
TEST(SuperSourceSheet, HoldsEachElementOnceNamesItsModelAndNeedsTwo) {
  SourceHarness h;
  h.add(SourceType::Dvr, "a-dvr");
  h.add(SourceType::Pkm, "b-peak");
  h.add(SourceType::Plm, "c-law");
  SourceElement other = newSourceElement(SourceType::Sup);
  other.name = "d-super";
  h.elements.addElement(other);
  SourceElement e = newSourceElement(SourceType::Sup);
  std::unique_ptr<Sheet> sheet = h.open(e);
  EXPECT_THAT(sheet->field(ss::kAvailable)->choices, ElementsAre("a-dvr", "b-peak", "c-law"));
  EXPECT_EQ(sheet->field(ss::kSpecies), nullptr);
  EXPECT_FALSE(sheet->field(ss::kEditElement)->enabled);  // no dialogs bound
  ASSERT_TRUE(sheet->press(ss::kAdd));
  ASSERT_TRUE(sheet->press(ss::kAdd));  // already held: nothing happens
  ASSERT_TRUE(sheet->edit(ss::kName, "mix"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre(std::string(kSuperSourceTooFew)));
  for (int row : {1, 2}) {
    ASSERT_TRUE(sheet->choose(ss::kAvailable, row));
    ASSERT_TRUE(sheet->press(ss::kAdd));
  }
  const auto& rows = sheet->field(ss::kSubElements)->choices;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_THAT(rows[0], HasSubstr("Deposition w/ Resuspension"));
  EXPECT_THAT(rows[1], HasSubstr("NRC Peak"));
  EXPECT_THAT(rows[2], HasSubstr("NRC Power Law"));
  EXPECT_THAT(rows[0], HasSubstr("dust"));
  ASSERT_TRUE(sheet->choose(ss::kSubElements, 1));
  ASSERT_TRUE(sheet->press(ss::kRemove));
  EXPECT_FALSE(sheet->field(ss::kRemove)->enabled);
  ASSERT_TRUE(sheet->ok());
  const auto& subs = std::get<SuperSource>(e.typeData).subElements;
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(h.elements.find(subs[0])->name, "a-dvr");
  EXPECT_EQ(h.elements.find(subs[1])->name, "c-law");
  EXPECT_FALSE(e.species);
}

}  // namespace
}  // namespace mz
