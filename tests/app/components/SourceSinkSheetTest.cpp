// "Source/sink Properties" on a source/sink icon: the element that must be chosen, the refusals of
// OK in their order (the burst source's schedule, then the location box), the initial value of
// the two models that have one, and new elements and reactions through the registered dialogs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemSheetFixture.h"
#include "app/components/SourceSinkSheet.h"
#include "app/data/DataDialogs.h"
#include "elements/models/SpeciesUnits.h"
#include "elements/sheets/SourceSheet.h"
#include "elements/sheets/SpeciesSheet.h"

namespace mz {
namespace {

namespace sss = source_sink_sheet;
using test::chooseText;
using ::testing::ElementsAre;

// Adds the species CO2 in ppm, four source elements of different models on it and a week schedule,
// then places a source/sink icon at cell (7,7).
struct SourceSinkFixture : test::ItemSheetFixture {
  void SetUp() override {
    ItemSheetFixture::SetUp();
    Species co2 = newSpecies();
    co2.name = "CO2";
    co2.molwt = 44.0f;
    const auto labels = unitLabels(UnitType::ConcentrationGas);
    // The species' first unit is stored as the index of "ppm" among the gas concentration labels.
    co2.units[0] =
        static_cast<std::int16_t>(std::find(labels.begin(), labels.end(), "ppm") - labels.begin());
    refreshDisplayUnits(co2);
    project().species.addElement(co2);
    // The contaminant list must be set up before the source elements refer to the species.
    ASSERT_TRUE(project().setContaminants(session.reporter));
    for (auto [type, name] : {std::pair{SourceType::Brs, "burst"},
                              {SourceType::Bls, "layer"},
                              {SourceType::Dvr, "resusp"},
                              {SourceType::Ccf, "steady"}}) {
      SourceElement e = newSourceElement(type);
      e.name = name;
      e.species = ElementList<Species>::ref(project().species.first());
      project().sourceElements.addElement(e);
    }
    WeekSchedule week;
    week.name = "burstweek";
    week.utyp = 1;
    project().weekSchedules.addElement(week);
    pad().setCursor(7, 7);
    commands.dispatchCommand(cmd::kIconSourceSink);
    ASSERT_EQ(pad().current().sketch.at(7, 7), icon::kSourceSink);
  }
  // Looks up the record the cell refers to; this is null until an OK stores the source/sink.
  const SourceSink* placed() { return project().sourceSinks.at(pad().current().paths.at(7, 7)); }
};

TEST_F(SourceSinkFixture, OkRefusesInItsOrderAndStoresTheSourceInItsZone) {
  open({7, 7}, [this](Sheet& s) {
    EXPECT_EQ(s.caption(), "Source/sink Properties");
    // The refused page change reports the first of the messages checked after the sheet closes.
    EXPECT_FALSE(s.goToPage(1));  // no element yet
    EXPECT_TRUE(chooseText(s, sss::kElement, "burst"));
    EXPECT_EQ(s.field(sss::kEquation)->text, "S(t) = Mass");
    EXPECT_EQ(s.field(sss::kSpecies)->text, "CO2");
    EXPECT_TRUE(s.goToPage(1));
    EXPECT_TRUE(s.edit(sss::kMult, "2"));
    EXPECT_TRUE(s.edit(sss::kXmin, "2"));
    EXPECT_TRUE(s.edit(sss::kXmax, "1"));
    EXPECT_TRUE(s.edit(sss::kYmin, "3"));
    EXPECT_TRUE(s.edit(sss::kHmin, "1"));
    // The sheet now has a burst element, no schedule and an inverted X range, but only the missing
    // schedule is reported.
    EXPECT_FALSE(s.ok());  // burst without schedule, before the box
    EXPECT_TRUE(chooseText(s, sss::kSchedule, "burstweek"));
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.edit(sss::kXmax, "2"));  // equal is taken
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.edit(sss::kYmax, "3"));
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.edit(sss::kHmax, "1.5"));
    return s.ok();
  });
  // One message per refusal, in order: no element, then the burst schedule, then X, Y and H ranges
  // each once as they are fixed in turn.
  EXPECT_THAT(messages(),
              ElementsAre(std::string(kNameMustBeSelected), std::string(kBurstNeedsSchedule),
                          "Xmax must be greater than Xmin", "Ymax must be greater than Ymin",
                          "H Rel max must be greater than HRel min"));
  const SourceSink* css = placed();
  ASSERT_NE(css, nullptr);
  // The source/sink is stored in the zone of the cell it was placed in.
  EXPECT_EQ(project().zones.find(css->zone)->name, "Room");
  EXPECT_FLOAT_EQ(css->mult, 2.0f);
  EXPECT_FLOAT_EQ(css->Hmax, 1.5f);
  // OK gives one use each to the element and the schedule.
  EXPECT_EQ(project().sourceElements.find(css->element)->useCount, 1);
  EXPECT_EQ(project().weekSchedules.find(css->schedule)->useCount, 1);
}

// "bls" shows Cs in the species' own unit (ppm), "dvr" a surface loading from kg/m², any other
// model nothing.
TEST_F(SourceSinkFixture, ACfdIdOfAnotherSourceIsRefusedAndTheCfdPageKept) {
  // Another source/sink already holds the CFD id "plume".
  SourceSink other = project().newSourceSink();
  other.cfdId = "plume";
  project().addCss(other);
  open({7, 7}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, sss::kElement, "steady"));
    EXPECT_TRUE(s.goToPage(2));
    EXPECT_TRUE(s.edit(sss::kCfdId, "plume"));
    EXPECT_FALSE(s.goToPage(0));
    // Both the page change and OK are refused, each reporting the same message, so two identical
    // messages are expected.
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.edit(sss::kCfdId, "desk"));
    return s.ok();
  });
  EXPECT_THAT(messages(), ElementsAre("The CFD ID given is already used by another Source/sink.",
                                      "The CFD ID given is already used by another Source/sink."));
  EXPECT_EQ(placed()->cfdId, "desk");
}

TEST_F(SourceSinkFixture, TheInitialValueFollowsTheElementsModel) {
  open({7, 7}, [](Sheet& s) {
    EXPECT_TRUE(chooseText(s, sss::kElement, "layer"));
    EXPECT_TRUE(s.goToPage(1));
    const Field& initial = *s.field(sss::kInitial);
    EXPECT_TRUE(initial.enabled);
    // The layer model shows its initial value in the species' own unit, ppm.
    EXPECT_EQ(initial.unitLabel, "ppm");
    EXPECT_TRUE(s.edit(sss::kInitial, "400"));
    EXPECT_TRUE(chooseText(s, sss::kElement, "resusp"));
    EXPECT_EQ(s.field(sss::kInitial)->unitLabel, "kg/m²");
    EXPECT_TRUE(chooseText(s, sss::kElement, "steady"));
    EXPECT_FALSE(s.field(sss::kInitial)->enabled);
    // A model with no initial value disables the field, shows " N/A" and refuses edits.
    EXPECT_EQ(s.field(sss::kInitial)->text, " N/A");
    EXPECT_FALSE(s.edit(sss::kInitial, "1"));
    EXPECT_TRUE(chooseText(s, sss::kElement, "layer"));
    EXPECT_FALSE(s.edit(sss::kMult, "-1"));  // at least 0
    return s.ok();
  });
  ASSERT_NE(placed(), nullptr);
  // 400 ppm of CO2 by volume in kg/kg: 400e-6 * 44 kg/kmol over 24.05 m³/kmol of 1.2041 kg/m³ air.
  const double expected = 400e-6 * 44.0 / (24.05 * 1.2041);
  // The comparison allows a relative difference of 1e-5.
  EXPECT_NEAR(placed()->CC0, expected, expected * 1e-5);
}

TEST_F(SourceSinkFixture, NewElementAndReactionsRunThroughTheRegisteredDialogs) {
  open({7, 7}, [this](Sheet& s) {
    EXPECT_TRUE(s.field(sss::kNewElement)->enabled);
    EXPECT_FALSE(s.field(sss::kEditElement)->enabled);
    // Queued steps answer the dialogs the button opens in order: the model chooser first, then the
    // new element's sheet.
    host.steps.push_back([](Sheet& chooser) {
      return chooser.choose(source_sheet::kModels, SourceType::Drs) && chooser.ok();
    });
    host.steps.push_back([](Sheet& sheet) {
      return sheet.edit(source_sheet::kName, "made") && sheet.edit("Kd", "0.01") && sheet.ok();
    });
    EXPECT_TRUE(s.press(sss::kNewElement));
    // The new element's model is shown on the sheet, and Edit becomes available once an element
    // exists.
    EXPECT_EQ(s.field(sss::kModel)->text, "Deposition Rate");
    EXPECT_TRUE(s.field(sss::kEditElement)->enabled);
    return s.ok();
  });
  ASSERT_NE(placed(), nullptr);
  EXPECT_EQ(project().sourceElements.find(placed()->element)->name, "made");
  // The last model chosen in the chooser is remembered in the session's dialogs.
  EXPECT_EQ(session.dialogs.lastSourceModel, SourceType::Drs);

  // The kinetic reaction dialog is in the registry too.
  const DataDialogs d = boundDataDialogs(session, life);
  ASSERT_TRUE(d.newReaction && d.editReaction);
  host.steps.push_back(
      [](Sheet& r) { return r.edit("name", "decay") && r.press("add") && r.ok(); });
  // A queued step names the reaction, adds a row and confirms; the returned reference must resolve
  // to a stored reaction.
  const Ref<KineticReaction> made = d.newReaction(host);
  ASSERT_NE(project().reactions.find(made), nullptr);
  host.steps.push_back([](Sheet& r) { return r.edit("description", "CO2 to CO2") && r.ok(); });
  EXPECT_TRUE(d.editReaction(host, made));
  EXPECT_EQ(project().reactions.find(made)->description, "CO2 to CO2");
}

}  // namespace
}  // namespace mz
