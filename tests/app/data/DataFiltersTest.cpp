// Data > Filters played as `mulzon edit` scripts: an element of every filter model made through
// the chooser and its sheets saves and reads back byte for byte, Delete is refused while a super
// element or a filter uses the element, and the path sheet's filter button opens "Filter
// Properties" through the program's data dialogs.

#include "app/data/DataFilters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/components/ItemSheets.h"
#include "app/session/Session.h"
#include "elements/sheets/FilterPropertiesSheet.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using FiltersFixture = test::ScriptedProject;

// Two gases and the four models: constant, particle (sizes in µm), gaseous and a super filter of
// the first two with the particle filter twice.
constexpr std::string_view kFiltersScript =
    "command 4073\n"
    "press new\nset name CO2\nset molwt 44\nok\n"
    "press new\nset name O3\nset molwt 48\nok\n"
    "ok\n"
    "command 4056\n"
    "press new\nchoose model 0\nok\n"
    "set name cef1\nset area 2\nset depth 0.05\nset density 40\nset description \"half of CO2\"\n"
    "press editData\nchoose species CO2\nset efficiency 0.5\npress add\nok\n"
    "ok\n"
    "press new\nchoose model 1\nok\n"
    "set name pf1\npress editData\nunit size 6\n"
    "set size 0.1\nset efficiency 0.2\npress add\nset size 1\nset efficiency 0.2\npress add\n"
    "set size 10\nset efficiency 0.9\npress add\nset size 100\nset efficiency 0.9\npress add\n"
    "ok\nok\n"
    "press new\nchoose model 2\nok\n"
    "set name gf1\npress editData\nchoose species O3\nset breakthrough 0.1\n"
    "set loading 0\nset efficiency 0.9\npress add\nset loading 0.1\nset efficiency 0.9\npress add\n"
    "set loading 0.2\nset efficiency 0.5\npress add\nset loading 0.3\nset efficiency 0.5\n"
    "press add\nok\nok\n"
    "press new\nchoose model 3\nok\n"
    "set name sf1\nchoose available pf1\npress add\npress add\nchoose available cef1\npress add\n"
    "ok\n"
    "ok\n";

TEST_F(FiltersFixture, AnElementOfEveryModelSavesAndReadsBackByteForByte) {
  ASSERT_TRUE(play(kFiltersScript)) << failure << "\n" << messages.str();
  const auto& list = life.project().filterElements;
  ASSERT_EQ(list.size(), 4u);
  std::vector<FilterType> types;
  for (const FilterElement& e : list.all()) types.push_back(e.type);
  EXPECT_THAT(types,
              ElementsAre(FilterType::Cef, FilterType::Gf0, FilterType::Pf0, FilterType::Spf));
  const std::string text = roundTrip();
  EXPECT_THAT(text, HasSubstr("half of CO2"));
  auto& read = life.project().filterElements;
  ASSERT_EQ(read.size(), 4u);
  const FilterElement* pf1 = read.findElement("pf1");
  ASSERT_TRUE(pf1);
  const auto& pf0 = std::get<ParticleFilterData>(pf1->typeData);
  EXPECT_EQ(pf0.sizeUnit, 6);
  ASSERT_EQ(pf0.points.size(), 4u);
  EXPECT_FLOAT_EQ(pf0.points[2].x, 1e-5f);
  const FilterElement* cef1 = read.findElement("cef1");
  EXPECT_NEAR(filterMass(*cef1), 4.0, 1e-6);
  const auto& spf = std::get<SuperFilterData>(read.findElement("sf1")->typeData);
  ASSERT_EQ(spf.subElements.size(), 3u);
  EXPECT_EQ(read.find(spf.subElements[1])->name, "pf1");
  EXPECT_EQ(read.find(spf.subElements[2])->name, "cef1");
}

TEST_F(FiltersFixture, DeleteIsRefusedWhileASuperElementOrAFilterUsesTheElement) {
  ASSERT_TRUE(play(kFiltersScript)) << failure;
  // Rows: cef1 0, gf1 1, pf1 2, sf1 3.
  ASSERT_TRUE(play("command 4056\nchoose elements cef1\npress delete\nok\n")) << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("Filter element cef1 is used by super filter element sf1 and cannot be "
                        "deleted."));
  Project& project = life.project();
  Filter filter;
  filter.element = ElementList<FilterElement>::ref(project.filterElements.findElement("gf1"));
  filter.subElements.resize(1);
  project.addFilter(filter);
  ASSERT_TRUE(play("command 4056\nchoose elements gf1\npress delete\nok\n")) << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("Filter element gf1 is used by filter 1 and cannot be deleted."));
  EXPECT_EQ(project.filterElements.size(), 4u);
}

// Plays one step per sheet; a sheet without a step is cancelled.
struct StepHost final : SheetHost {
  std::vector<std::function<bool(Sheet&)>> steps;
  std::size_t next = 0;
  bool run(Sheet& sheet) override {
    sheet.showAll();
    if (next >= steps.size()) {
      sheet.cancel();
      return false;
    }
    return steps[next++](sheet);
  }
};

TEST_F(FiltersFixture, TheFilterDialogsAreBoundAndMakeTheirElementFromFilterProperties) {
  ASSERT_TRUE(play(kFiltersScript)) << failure;
  StepHost host;
  host.setDataDialogs(std::make_shared<const DataDialogs>(boundDataDialogs(session, life)));
  const DataDialogs& d = *host.dataDialogs();
  ASSERT_TRUE(d.newFilter && d.editFilter);
  // "New Element" in "Filter Properties": the chooser, then the element's sheet with its data.
  host.steps = {
      [](Sheet& s) { return s.press(filter_properties::kNewElement) && s.ok(); },
      [](Sheet& chooser) { return chooser.choose("model", 3) && chooser.ok(); },
      [](Sheet& super) {
        return super.edit("name", "sf2") && super.choose("available", 0) && super.press("add") &&
               super.choose("available", 1) && super.press("add") && super.ok();
      },
  };
  Filter filter;
  ASSERT_TRUE(d.newFilter(host, filter));
  const FilterElement* sf2 = life.project().filterElements.findElement("sf2");
  ASSERT_TRUE(sf2);
  EXPECT_EQ(filter.element, ElementList<FilterElement>::ref(sf2));
  EXPECT_EQ(filter.subCount(), 2);
  // Cancel leaves the filter as it was.
  host.steps = {[](Sheet& s) { return s.choose(filter_properties::kElement, 0) && false; }};
  host.next = 0;
  EXPECT_FALSE(d.editFilter(host, filter));
  EXPECT_EQ(filter.element, ElementList<FilterElement>::ref(sf2));
}

// The super filter (pf1, cef1, pf1) put on the office's interior path (number 3, row 3 column 7)
// with a loading for its second stage, then the first stage's loading edited: the edit waits for
// the path's OK. The filter counts as one use of its element, also once read back.
TEST_F(FiltersFixture, AFilterOnAPathSavesAndReadsBackAndItsEditWaitsForThePathsOk) {
  open("office.prj");
  ASSERT_TRUE(play(kFiltersScript)) << failure;
  ASSERT_TRUE(
      play("dblclick 3 7\npage 1\npress newFilter\nchoose element sf1\nchoose loadings 1\n"
           "set loading 0.3\npress replace\nok\nok\n"))
      << failure << "\n"
      << messages.str();
  auto loadings = [this] {
    const Project& project = life.project();
    const Filter* filter = project.filters.find(project.paths.at(3)->filter);
    EXPECT_NE(filter, nullptr);
    std::vector<float> values;
    if (!filter) return values;
    EXPECT_EQ(project.filterElements.find(filter->element)->name, "sf1");
    for (const FilterSubElement& sub : filter->subElements) values.push_back(sub.relativeLoading);
    return values;
  };
  roundTrip();
  EXPECT_THAT(loadings(), ElementsAre(0.0f, 0.3f, 0.0f));
  EXPECT_EQ(life.project().filterElements.findElement("sf1")->useCount, 1);
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    std::string script =
        "dblclick 3 7\npage 1\npress newFilter\nchoose loadings 0\nset loading 0.5\n"
        "press replace\nok\n";
    script.append(confirm ? "ok\n" : "cancel\n");
    ASSERT_TRUE(play(script)) << failure;
    EXPECT_THAT(loadings(), ElementsAre(confirm ? 0.5f : 0.0f, 0.3f, 0.0f));
  }
  EXPECT_EQ(life.project().filterElements.findElement("sf1")->useCount, 1);
}

TEST_F(FiltersFixture, TheDataCommandNeedsASheetHost) {
  EXPECT_FALSE(commands.commandState(cmd::kFilters).enabled);
  ScriptRunner runner(commands, &ui, "", out);
  EXPECT_TRUE(commands.commandState(cmd::kFilters).enabled);
}

}  // namespace
}  // namespace mz
