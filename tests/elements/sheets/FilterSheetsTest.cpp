// The filter element sheets: the model chooser's rules, "Filter Element" with its live mass and
// shared length unit and the OK that needs data and a name the list takes, "Super Filter
// Element" with its order of sub-elements, and "Filter Properties" with one loading per
// sub-element and nothing changed by Cancel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FilterSheetFixture.h"
#include "elements/sheets/FilterPropertiesSheet.h"

namespace mz {
namespace {

namespace fs = filter_sheet;
namespace fp = filter_properties;
using test::FilterFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(FilterModelChooser, OffersOnlyWhatTheProjectCanUse) {
  struct Case {
    FilterModelRules rules;
    FilterType last;
    std::vector<int> unavailable;
    int chosen;
  } const cases[] = {
      {{true, true, true}, FilterType::Gf0, {}, 2},
      {{true, true, false}, FilterType::Spf, {3}, 0},
      {{true, false, true}, FilterType::Gf0, {2}, 0},
      // Without contaminants: only the particle model and, with elements, the super element.
      {{false, false, true}, FilterType::Cef, {0, 2}, 1},
      {{false, true, false}, FilterType::Spf, {0, 2, 3}, 1},
  };
  test::Diagnostics d;
  for (const Case& c : cases) {
    FilterModelChooser chooser(d.reporter, c.last, c.rules);
    chooser.showAll();
    const Field& model = *chooser.field(fs::kModel);
    EXPECT_THAT(model.choices,
                ElementsAre("Constant Efficiency Filtration", "Simple Particle Filtration",
                            "Simple Gaseous Filtration", "Super Element"));
    EXPECT_EQ(model.unavailable, c.unavailable);
    EXPECT_EQ(model.selected, c.chosen);
    for (int off : c.unavailable) EXPECT_FALSE(chooser.choose(fs::kModel, off)) << off;
    EXPECT_EQ(static_cast<int>(chooser.chosenType()), c.chosen);
  }
}

TEST_F(FilterFixture, TheChooserRulesFollowTheProjectsContaminantsAndElements) {
  FilterModelRules rules = filterModelRules(project);
  EXPECT_TRUE(rules.contaminants && rules.gaseous);
  EXPECT_FALSE(rules.elements);
  addElement("p", FilterType::Pf0, ParticleFilterData{});
  EXPECT_TRUE(filterModelRules(project).elements);
  EXPECT_FALSE(filterModelRules(project, false).elements);
  // Only the particles simulated: no gaseous contaminant.
  for (const char* gas : {"CO2", "O3"}) project.species.findElement(gas)->s = 0;
  ASSERT_TRUE(project.setContaminants(d.reporter));
  rules = filterModelRules(project);
  EXPECT_TRUE(rules.contaminants);
  EXPECT_FALSE(rules.gaseous);
}

TEST_F(FilterFixture, TheMassFollowsAreaDepthDensityAndTheirUnits) {
  FilterElement element = newFilterElement(FilterType::Cef);
  auto sheet = makeFilterElementSheet(context, element);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->caption(), "Filter Element: Constant Efficiency");
  sheet->showAll();
  ASSERT_TRUE(sheet->edit(fs::kArea, "2"));
  ASSERT_TRUE(sheet->edit(fs::kDepth, "0.05"));
  ASSERT_TRUE(sheet->edit(fs::kDensity, "40"));
  EXPECT_EQ(sheet->field(fs::kMass)->text, "     4");
  EXPECT_EQ(sheet->field(fs::kMass)->unitLabel, "kg");
  // Density in g/cm³ shows the mass in g; the value stays 40 kg/m³.
  ASSERT_TRUE(sheet->changeUnit(fs::kDensity, 2));
  EXPECT_EQ(sheet->field(fs::kMass)->text, "  4000");
  EXPECT_EQ(sheet->field(fs::kMass)->unitLabel, "g");
  // The area's unit is the depth's: ft² makes the depth show in ft.
  ASSERT_TRUE(sheet->changeUnit(fs::kArea, 1));
  EXPECT_EQ(sheet->field(fs::kDepth)->unit, 1);
  EXPECT_EQ(sheet->field(fs::kDepth)->text, "0.164042");
  // Bounds: the least area, depth and density.
  struct Bound {
    std::string_view id;
    const char* refused;
  } const bounds[] = {{fs::kArea, "0"}, {fs::kDepth, "-1"}, {fs::kDensity, "0.000001"}};
  for (const Bound& b : bounds) EXPECT_FALSE(sheet->edit(b.id, b.refused)) << b.id;
  EXPECT_DOUBLE_EQ(filterMass(element), 0.0 + double(element.density) * element.area *
                                                  element.depth);  // untouched before OK
}

TEST_F(FilterFixture, OkNeedsDataAndANameTheListTakes) {
  addElement("taken", FilterType::Pf0, ParticleFilterData{});
  FilterElement element = newFilterElement(FilterType::Cef);
  auto sheet = makeFilterElementSheet(context, element);
  sheet->setHost(&host);
  sheet->showAll();
  ASSERT_TRUE(sheet->edit(fs::kName, "taken"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("May not use existing name"));
  // The refused name gives way to the old one (none yet).
  EXPECT_EQ(sheet->field(fs::kName)->text, "");
  ASSERT_TRUE(sheet->edit(fs::kName, "cef1"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("Filter element must have data defined."));
  // "Edit Element Data": a species and its efficiency; the data sheet's OK gives them to the
  // element's copy, whose own OK gives them to the element.
  host.steps.push_back([](Sheet& data) {
    return data.choose("species", 0) && data.edit("efficiency", "0.4") && data.press("add") &&
           data.ok();
  });
  ASSERT_TRUE(sheet->press(fs::kEditData));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(element.typeData));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.name, "cef1");
  const auto& cef = std::get<ConstantEfficiencyData>(element.typeData);
  ASSERT_EQ(cef.species.size(), 1u);
  EXPECT_EQ(cef.species[0].species, species("CO2"));
  EXPECT_FLOAT_EQ(cef.species[0].efficiency, 0.4f);
}

TEST_F(FilterFixture, ASuperFilterKeepsItsSubElementsInTheOrderGiven) {
  const Ref<FilterElement> p = addElement("p", FilterType::Pf0, ParticleFilterData{});
  const Ref<FilterElement> c = addElement("c", FilterType::Cef, ConstantEfficiencyData{});
  addElement("s", FilterType::Spf, SuperFilterData{{p, c}});
  FilterElement element = newFilterElement(FilterType::Spf);
  auto sheet = makeFilterElementSheet(context, element);
  ASSERT_EQ(sheet->caption(), "Super Filter Element");
  sheet->showAll();
  // Super elements are not offered; the list is in name order.
  EXPECT_THAT(sheet->field(fs::kAvailable)->choices, ElementsAre("c", "p"));
  ASSERT_TRUE(sheet->edit(fs::kName, "twice"));
  ASSERT_TRUE(sheet->choose(fs::kAvailable, 1));
  EXPECT_EQ(sheet->field(fs::kAvailableType)->text, "Simple Particle");
  ASSERT_TRUE(sheet->press(fs::kAdd));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("A super filter element requires at least 2 sub elements."));
  ASSERT_TRUE(sheet->press(fs::kAdd));  // the same element again: two sub-elements
  ASSERT_TRUE(sheet->choose(fs::kAvailable, 0));
  ASSERT_TRUE(sheet->press(fs::kAdd));
  const std::string pRow = "               p  Simple Particle";
  const std::string cRow = "               c  Constant Efficiency";
  EXPECT_THAT(sheet->field(fs::kSubElements)->choices, ElementsAre(pRow, pRow, cRow));
  // The last one added is selected: it can move up, not down.
  EXPECT_TRUE(sheet->field(fs::kMoveUp)->enabled);
  EXPECT_FALSE(sheet->field(fs::kMoveDown)->enabled);
  EXPECT_FALSE(sheet->press(fs::kMoveDown));
  ASSERT_TRUE(sheet->press(fs::kMoveUp));
  ASSERT_TRUE(sheet->press(fs::kMoveUp));
  EXPECT_FALSE(sheet->field(fs::kMoveUp)->enabled);
  EXPECT_THAT(sheet->field(fs::kSubElements)->choices, ElementsAre(cRow, pRow, pRow));
  ASSERT_TRUE(sheet->choose(fs::kSubElements, 1));
  ASSERT_TRUE(sheet->press(fs::kDelete));
  EXPECT_FALSE(sheet->field(fs::kDelete)->enabled);
  // Without a host the element dialogs are off.
  EXPECT_FALSE(sheet->field(fs::kEditElement)->enabled);
  EXPECT_FALSE(sheet->field(fs::kNewElement)->enabled);
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(std::get<SuperFilterData>(element.typeData).subElements,
            (std::vector<Ref<FilterElement>>{c, p}));
}

TEST_F(FilterFixture, FilterPropertiesKeepOneLoadingPerSubElementAndCancelChangesNothing) {
  const Ref<FilterElement> p = addElement("p", FilterType::Pf0, ParticleFilterData{});
  const Ref<FilterElement> c = addElement("c", FilterType::Cef, ConstantEfficiencyData{});
  addElement("s", FilterType::Spf, SuperFilterData{{p, c, p}});
  FilterPropertiesContext props{d.reporter, units, project, {}, {}, {}, "no library"};
  Filter filter;
  {
    FilterPropertiesSheet sheet(props, filter);
    sheet.showAll();
    EXPECT_EQ(sheet.field(fp::kNumber)->text, "new");
    EXPECT_FALSE(sheet.ok());
    EXPECT_THAT(notices(), ElementsAre(HasSubstr("A Name must be selected.")));
    // " <required>", then the elements by name: c, p, s.
    ASSERT_TRUE(sheet.choose(fp::kElement, 3));
    EXPECT_EQ(sheet.field(fp::kType)->text, "Super Element");
    EXPECT_THAT(sheet.field(fp::kLoadings)->choices,
                ElementsAre("               p  0", "               c  0", "               p  0"));
    ASSERT_TRUE(sheet.choose(fp::kLoadings, 1));
    EXPECT_FALSE(sheet.edit(fp::kLoading, "1.5"));
    ASSERT_TRUE(sheet.edit(fp::kLoading, "0.25"));
    ASSERT_TRUE(sheet.press(fp::kReplace));
    EXPECT_EQ(sheet.field(fp::kLoadings)->choices[1], "               c  0.25");
    EXPECT_FALSE(sheet.field(fp::kLibrary)->enabled);
    EXPECT_EQ(sheet.field(fp::kLibrary)->tooltip, "no library");
    ASSERT_TRUE(sheet.ok());
  }
  ASSERT_EQ(filter.subCount(), 3);
  EXPECT_FLOAT_EQ(filter.subElements[1].relativeLoading, 0.25f);
  EXPECT_EQ(filter.subElements[2].element, p);
  // Another element starts again from one entry at 0; Cancel keeps the filter as it was.
  const Filter before = filter;
  {
    FilterPropertiesSheet sheet(props, filter);
    sheet.showAll();
    ASSERT_TRUE(sheet.choose(fp::kElement, 0));  // c: the elements alone, one is linked
    EXPECT_THAT(sheet.field(fp::kLoadings)->choices, ElementsAre("               c  0"));
    sheet.cancel();
  }
  EXPECT_EQ(filter.element, before.element);
  EXPECT_EQ(filter.subCount(), 3);
}

}  // namespace
}  // namespace mz
