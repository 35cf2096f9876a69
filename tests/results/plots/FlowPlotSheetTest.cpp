// The airflow "Chart Control" sheet: kinds without components disabled, each item added once
// and only with a record, the units from the program's defaults, the comment's length, the days
// within the simulated ones, and "Plot Data" handing the gathered plot over.

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "results/plotsheets/FlowPlotSheet.h"

namespace mz {
namespace {

TEST(AirflowPlotSheet, ItemsKindsUnitsCommentAndPlot) {
  test::Results r(1, 2);
  FlowPlotSheet sheet(r.d.reporter, r.b.project, r.reader, {.flowUnit = 8, .unitSystem = 1});
  sheet.showAll();
  EXPECT_EQ(sheet.caption(), "Chart Control:  Transient Airflow Results");
  const Field& kind = *sheet.field("kind");
  EXPECT_EQ(kind.selected, 0);
  EXPECT_EQ(kind.unavailable, (std::vector<int>{1, 2})) << "no ducts, no junctions";
  EXPECT_FALSE(sheet.choose("kind", 1));
  EXPECT_EQ(sheet.field("flowUnit")->selected, 8);
  EXPECT_EQ(sheet.field("pressureUnit")->selected, 1);
  EXPECT_EQ(sheet.field("element")->text, "crack");

  // Path 1, then path 3, then path 1 again.
  EXPECT_TRUE(sheet.press("add"));
  ASSERT_TRUE(sheet.edit("number", "3"));
  EXPECT_EQ(sheet.field("about")->text, "Implicit simple air handling system path.");
  EXPECT_TRUE(sheet.press("add"));
  ASSERT_TRUE(sheet.edit("number", "1"));
  EXPECT_FALSE(sheet.press("add"));
  EXPECT_FALSE(sheet.edit("number", "4"));
  EXPECT_EQ(r.d.messages(),
            (std::vector<std::string>{kAlreadyChosen, "Enter a number from 1 to 3."}));
  EXPECT_EQ(sheet.field("items")->choices,
            (std::vector<std::string>{"p   1: crack", "p   3: AHS"}));
  ASSERT_TRUE(sheet.choose("items", 0));
  EXPECT_TRUE(sheet.press("remove"));
  EXPECT_EQ(sheet.field("items")->choices, std::vector<std::string>{"p   3: AHS"});

  r.d.ui.clear();
  EXPECT_FALSE(sheet.edit("comment", std::string(127, 'x')));
  EXPECT_EQ(r.d.messages(), std::vector<std::string>{kCommentTooLong});
  EXPECT_TRUE(sheet.edit("comment", std::string(126, 'x')));
  EXPECT_FALSE(sheet.edit("to", "Jan03")) << "outside the simulated days";
  EXPECT_TRUE(sheet.edit("to", "Jan02"));
  EXPECT_FALSE(sheet.field("format")->enabled);

  std::vector<PlotData> shown;
  sheet.setPlotSink([&](const PlotData& d) { shown.push_back(d); });
  ASSERT_TRUE(sheet.press("plot"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x.size(), 49u);
  EXPECT_EQ(shown[0].header[2], std::string(126, 'x'));
  EXPECT_EQ(shown[0].yTitle, "Flow Rate [kg/h]");
  EXPECT_NEAR(shown[0].columns[0].y[0], 3600.0 * (test::flow0Of(3, 1, 0) + test::flow1Of(3, 1, 0)),
              1e-3);

  // Neither flows nor pressures: "Plot Data" is disabled.
  ASSERT_TRUE(sheet.check("flows", false));
  EXPECT_FALSE(sheet.field("plot")->enabled);
  EXPECT_FALSE(sheet.field("flowUnit")->enabled);
  EXPECT_TRUE(sheet.pressHelpButton());
  EXPECT_EQ(sheet.state(), SheetState::Accepted);
}

TEST(AirflowPlotSheet, TheNumberSpinsThroughTheItemsOfTheChosenKind) {
  test::Results r(1, 2);
  FlowPlotSheet sheet(r.d.reporter, r.b.project, r.reader, {.flowUnit = 8, .unitSystem = 1});
  sheet.showAll();
  const Field& number = *sheet.field("number");
  EXPECT_EQ(number.spinMin, 1);
  EXPECT_EQ(number.spinMax, 3) << "three paths";
  EXPECT_FALSE(sheet.spin("number", -1)) << "already at the first";
  // Up through the paths, each shown with its description, and no further than the last.
  ASSERT_TRUE(sheet.spin("number", 1));
  ASSERT_TRUE(sheet.spin("number", 1));
  EXPECT_EQ(number.text, "3");
  EXPECT_EQ(sheet.field("about")->text, "Implicit simple air handling system path.");
  EXPECT_FALSE(sheet.spin("number", 1));
  EXPECT_EQ(number.text, "3");
  ASSERT_TRUE(sheet.spin("number", -5)) << "a long step stops at the first";
  EXPECT_EQ(number.text, "1");
  EXPECT_EQ(sheet.field("element")->text, "crack");
  EXPECT_TRUE(r.d.messages().empty()) << "the spin control never offers a number to refuse";
}

}  // namespace
}  // namespace mz
