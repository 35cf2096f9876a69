// The contaminant and exposure "Chart Control" sheets: the zones by level and the occupants by
// number, each added once, "Moisture Units" only for water vapour, each contaminant keeping its
// own unit, the days within the simulated ones (over the year's end too), and "Plot Data"
// handing over the plot of the sheet's choices.

#include <gtest/gtest.h>

#include "CtmFixture.h"
#include "results/plotsheets/CtmPlotSheet.h"
#include "results/plotsheets/ExpPlotSheet.h"
#include "results/plotsheets/PrintGraph.h"

namespace mz {
namespace {

TEST(ContaminantPlotSheet, ZonesContaminantUnitsMoistureAndPlot) {
  // Day 365 to day 1: the results run from Dec31 into Jan01, two days of hourly steps.
  test::ZoneResults r(365, 1);
  CtmPlotSheet sheet(r.d.reporter, r.b.project, r.reader);
  sheet.showAll();
  EXPECT_EQ(sheet.caption(), "Chart Control:  Transient Contaminant Results");
  EXPECT_EQ(sheet.helpButtonLabel(), "Done");
  // Zones are listed by level, so hall and shop on G come before the attic upstairs, with numbers
  // and level names right-aligned.
  EXPECT_EQ(
      sheet.field("zones")->choices,
      (std::vector<std::string>{"   1:     G\\ hall", "   3:     G\\ shop", "   2: Upper\\attic"}));
  // Choice 2 is zone 2, the third by level. Adding it and then zone 1 succeeds. Adding zone 2
  // again, and then zone 9, which has no record, each fail with one notice, in that order.
  ASSERT_TRUE(sheet.choose("zones", 2));
  EXPECT_TRUE(sheet.press("add"));
  EXPECT_TRUE(sheet.addZone(1));
  EXPECT_FALSE(sheet.press("add"));
  EXPECT_FALSE(sheet.addZone(9));
  EXPECT_EQ(r.d.messages(), (std::vector<std::string>{kAlreadyChosen, kNoRecordToPlot}));
  // Items keep the order they were added in, not the level order.
  EXPECT_EQ(sheet.field("items")->choices,
            (std::vector<std::string>{"   2: Upper\\attic", "   1:     G\\ hall"}));

  // CO2 first: no moisture units; its unit kept while H2O is chosen.
  EXPECT_EQ(sheet.field("contaminant")->choices, (std::vector<std::string>{"CO2", "H2O"}));
  // Moisture units apply only to water vapour, so they are disabled while CO2, contaminant 0, is
  // selected.
  EXPECT_FALSE(sheet.field("moisture")->enabled);
  // Unit 3 is set for CO2. H2O then shows its own unit 0, and going back to CO2 restores 3.
  ASSERT_TRUE(sheet.choose("unit", 3));
  ASSERT_TRUE(sheet.choose("contaminant", 1));
  EXPECT_TRUE(sheet.field("moisture")->enabled);
  EXPECT_EQ(sheet.field("unit")->selected, 0);
  // Moisture choice 2 is relative humidity, a percentage, so the unit list is disabled.
  ASSERT_TRUE(sheet.choose("moisture", 2));
  EXPECT_FALSE(sheet.field("unit")->enabled) << "%RH has no unit";
  EXPECT_EQ(sheet.request().moisture, Moisture::RelativeHumidity);
  // Back on CO2, the request reports a mass fraction although %RH was chosen for water vapour.
  ASSERT_TRUE(sheet.choose("contaminant", 0));
  EXPECT_EQ(sheet.field("unit")->selected, 3);
  EXPECT_EQ(sheet.request().moisture, Moisture::MassFraction);
  EXPECT_FALSE(sheet.field("format")->enabled);
  EXPECT_FALSE(sheet.field("print")->enabled) << "nobody prints yet";

  // The period runs Dec31 to Jan01.
  r.d.ui.clear();
  // The available period spans the year's end. The start defaults to the first simulated day, and
  // Jan02 lies past the last one.
  EXPECT_EQ(sheet.field("available")->text, "Dec31 to Jan01");
  EXPECT_EQ(sheet.field("from")->text, "Dec31");
  EXPECT_FALSE(sheet.edit("to", "Jan02"));
  EXPECT_EQ(r.d.messages(), std::vector<std::string>{kDaysOutside});
  EXPECT_TRUE(sheet.edit("to", "Jan01"));
  // The comment takes at most 126 characters.
  EXPECT_FALSE(sheet.edit("comment", std::string(127, 'c')));
  EXPECT_TRUE(sheet.edit("comment", std::string(126, 'c')));

  // The sink collects each plot handed over: 49 hourly points (24 on Dec31 and 25 on Jan01, up to
  // its 24:00), one column per chosen zone, and the comment as the third header line.
  std::vector<PlotData> shown;
  sheet.setPlotSink([&](const PlotData& d) { shown.push_back(d); });
  ASSERT_TRUE(sheet.press("plot"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x.size(), 49u);
  EXPECT_EQ(shown[0].columns.size(), 2u);
  EXPECT_EQ(shown[0].header[2], std::string(126, 'c'));
  // Plot Data again after a removal rebuilds the data.
  ASSERT_TRUE(sheet.choose("items", 0));
  ASSERT_TRUE(sheet.press("remove"));
  ASSERT_TRUE(sheet.press("plot"));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].columns.size(), 1u);
  // The help button, labelled Done, accepts the sheet.
  EXPECT_TRUE(sheet.pressHelpButton());
  EXPECT_EQ(sheet.state(), SheetState::Accepted);
}

TEST(ExposurePlotSheet, OccupantsContaminantAndPlot) {
  // One simulated day, Jan01.
  test::ZoneResults r(1, 1);
  ExpPlotSheet sheet(r.d.reporter, r.b.project, r.reader);
  sheet.showAll();
  EXPECT_EQ(sheet.caption(), "Chart Control:  Transient Exposure Results");
  // The number starts at occupant 1 and shows its description. Number 3 is refused because there
  // are only two occupants.
  EXPECT_EQ(sheet.field("description")->text, "clerk");
  ASSERT_TRUE(sheet.edit("number", "2"));
  EXPECT_EQ(sheet.field("description")->text, "keeper");
  EXPECT_FALSE(sheet.edit("number", "3"));
  // Occupant 2 is added and refused a second time, and occupant 1 is then added by number.
  EXPECT_TRUE(sheet.press("add"));
  EXPECT_FALSE(sheet.press("add"));
  EXPECT_TRUE(sheet.addOccupant(1));
  EXPECT_EQ(r.d.messages(),
            (std::vector<std::string>{"Enter a number from 1 to 2.", kAlreadyChosen}));
  EXPECT_EQ(sheet.field("items")->choices, (std::vector<std::string>{"   2", "   1"}));
  EXPECT_EQ(sheet.field("contaminant")->label, "Contaminant to Plot");
  // Contaminant 1 is water vapour, plotted by default as a mass fraction in kg/kg.
  ASSERT_TRUE(sheet.choose("contaminant", 1));
  std::vector<PlotData> shown;
  sheet.setPlotSink([&](const PlotData& d) { shown.push_back(d); });
  ASSERT_TRUE(sheet.press("plot"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].yTitle, "H2O concentration [kg/kg]");
  // The keeper is in zone 3 all day. Point 3 (03:00) is the mean over 02:00 to 03:00, which for a
  // linear concentration is the value at 02:30.
  EXPECT_NEAR(shown[0].columns[0].y[3], test::concOf(3, 1, 1, test::hm(2, 30)), 1e-7);
}

TEST(PrintGraphSheet, FormatsScalingsClipboardAndSaveAs) {
  test::Diagnostics d;
  // Starting with scaling to height selects the third scaling choice.
  PrintGraphSheet sheet(d.reporter, chart::PrintScaling::ToHeight);
  sheet.showAll();
  EXPECT_EQ(sheet.caption(), "Print Graph");
  EXPECT_EQ(sheet.field("format")->choices.size(), 3u);
  EXPECT_EQ(
      sheet.field("scaling")->choices,
      (std::vector<std::string>{"No scaling", "Scale to width", "Scale to height",
                                "Scale to fit (maintain aspect)", "Scale to fit (ignore aspect)"}));
  EXPECT_EQ(sheet.field("scaling")->selected, 2);
  // Without a save sink, save is disabled. The sink set next records each format and reports
  // success.
  EXPECT_FALSE(sheet.field("save")->enabled) << "nobody saves";
  std::vector<GraphFormat> saved;
  sheet.setSaveSink([&](GraphFormat f) { return saved.push_back(f), true; });
  // Format 1 is SVG and scaling 4 ignores the aspect; pressing save hands the format to the sink.
  ASSERT_TRUE(sheet.choose("format", 1));
  ASSERT_TRUE(sheet.choose("scaling", 4));
  EXPECT_TRUE(sheet.press("save"));
  EXPECT_EQ(saved, std::vector<GraphFormat>{GraphFormat::Svg});
  // Checking the clipboard disables the scaling list, yet the scaling chosen before is still
  // reported along with the format.
  ASSERT_TRUE(sheet.check("clipboard", true));
  EXPECT_FALSE(sheet.field("scaling")->enabled);
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(sheet.scaling(), chart::PrintScaling::FitIgnoreAspect);
  EXPECT_TRUE(sheet.toClipboard());
  EXPECT_EQ(sheet.format(), GraphFormat::Svg);
}

}  // namespace
}  // namespace mz
