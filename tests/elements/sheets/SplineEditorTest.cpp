// The cubic spline element sheets and the spline point editor they share with the duct splines:
// Add replacing an equal x, sorting and the enable rules, units, the OK messages with their
// 256-character limit, and the chart against the closed-form spline through four points.

#include "elements/sheets/SplineEditor.h"

#include <cmath>

#include "PointSheetFixture.h"
#include "chart/Chart.h"
#include "elements/sheets/AeQfrDlg.h"
#include "foundation/Formats.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ---- the spline editor ----

TEST_F(SheetFixture, SplineSheetsNameTheirAxesAndStartInTheDefaultUnits) {
  context.defaults.ip = true;
  context.defaults.massFlowUnit = kKgPerHour;
  struct Case {
    std::int16_t type;
    std::string caption, xTitle, yTitle;
    int ux, uy;
  };
  const Case cases[] = {
      {23, "Cubic Spline Data - F vs P", "Pressure", "Mass Flow Rate", 1, kKgPerHour},
      {24, "Cubic Spline Data - Q vs P", "Pressure", "Volume Flow Rate", 1, 1},
      {25, "Cubic Spline Data - P vs F", "Mass Flow Rate", "Pressure", kKgPerHour, 1},
      {26, "Cubic Spline Data - P vs Q", "Volume Flow Rate", "Pressure", 1, 1},
  };
  for (const Case& c : cases) {
    AirflowElement element = splineElement(c.type, {}, {});
    auto sheet = makeSplineElementSheet(context, element);
    ASSERT_TRUE(sheet) << c.type;
    EXPECT_EQ(sheet->caption(), c.caption);
    const chart::Chart& shown = *sheet->field("chart")->chart;
    EXPECT_EQ(shown.x.title, c.xTitle);
    EXPECT_EQ(shown.plots[0].y.title, c.yTitle);
    EXPECT_EQ(sheet->field("x")->unit, c.ux) << c.type;
    EXPECT_EQ(sheet->field("y")->unit, c.uy) << c.type;
    EXPECT_EQ(sheet->field("x")->label, c.xTitle + ":");
  }
  AirflowElement fan = fanElement();
  EXPECT_EQ(makeSplineElementSheet(context, fan), nullptr);
}

TEST_F(SheetFixture, SplineAddReplacesAnEqualXSortsAndFollowsTheEnableRules) {
  AirflowElement element = splineElement(23, {}, {});
  auto sheet = makeSplineElementSheet(context, element);
  auto add = [&](const char* x, const char* y) {
    EXPECT_TRUE(sheet->edit("x", x));
    EXPECT_TRUE(sheet->edit("y", y));
    return sheet->press("add");
  };
  const auto& data = std::get<SplineData>(sheet->work().typeData);
  EXPECT_TRUE(add("30", "0.3"));
  EXPECT_TRUE(add("10", "0.1"));
  EXPECT_TRUE(add("20", "0.2"));
  // Within the relative tolerance of 20: the point at 20 is replaced.
  EXPECT_TRUE(add("20.00001", "0.25"));
  EXPECT_THAT(data.x, ElementsAre(10.0f, 20.00001f, 30.0f));
  EXPECT_THAT(data.y, ElementsAre(0.1f, 0.25f, 0.3f));
  EXPECT_EQ(sheet->field("points")->selected, 1);
  EXPECT_EQ(sheet->field("points")->choices[0], " 1.000e+01                          0.100");
  EXPECT_TRUE(add("20.1", "0.26"));
  EXPECT_EQ(data.x.size(), 4u);
  EXPECT_FALSE(sheet->field("delete")->enabled);
  EXPECT_TRUE(add("40", "0.4"));
  EXPECT_TRUE(sheet->field("delete")->enabled);
  ASSERT_TRUE(sheet->choose("points", 3));
  EXPECT_EQ(sheet->field("x")->text, "30");
  EXPECT_TRUE(sheet->press("delete"));
  EXPECT_THAT(data.x, ElementsAre(10.0f, 20.00001f, 20.1f, 40.0f));
  EXPECT_FALSE(sheet->press("delete"));

  // A unit choice applies to all points; the list shows them in it.
  ASSERT_TRUE(sheet->changeUnit("y", kKgPerHour));
  EXPECT_EQ(data.uy, kKgPerHour);
  EXPECT_EQ(sheet->field("points")->choices[0], " 1.000e+01                        360.000");

  // At 256 points Add is off, even for an x already present.
  std::vector<float> x(kSplinePoints), y(kSplinePoints);
  for (std::size_t i = 0; i < kSplinePoints; ++i) x[i] = y[i] = float(i + 1);
  AirflowElement full = splineElement(23, x, y);
  auto fullSheet = makeSplineElementSheet(context, full);
  EXPECT_FALSE(fullSheet->field("add")->enabled);
  EXPECT_TRUE(fullSheet->edit("x", "1"));
  EXPECT_FALSE(fullSheet->press("add"));
  EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(SheetFixture, SplineOkRefusesWithItsMessagesAndKeepsThePoints) {
  const std::string falling4 =
      "Unacceptable curve fit.\n  seg   0: y' <= 0\n  seg   1: y' <= 0\n  seg   2: y' <= 0";
  struct Case {
    std::vector<float> x, y;
    std::string caption, message;
  };
  const Case cases[] = {
      {{0, 1, 2}, {0, 1, 2}, "WARNING", "Minimum of 4 points required."},
      {{0, 1, 1, 2}, {0, 1, 2, 3}, "ERROR", "Multiple data points  at x =    1"},
      {{0, 2, 1, 3}, {0, 1, 2, 3}, "ERROR", "Data points out of order at x =    1"},
      // A straight falling line: every segment has a negative slope.
      {{0, 1, 2, 3}, {3, 2, 1, 0}, "ERROR", falling4},
      // Flat: no slope anywhere.
      {{0, 1, 2, 3},
       {1, 1, 1, 1},
       "ERROR",
       "Unacceptable curve fit.\n  seg   0: y' = 0\n  seg   1: y' = 0\n  seg   2: y' = 0"},
  };
  for (const Case& c : cases) {
    d.ui.clear();
    AirflowElement element = splineElement(23, c.x, c.y);
    const AirflowElement before = element;
    auto sheet = makeSplineElementSheet(context, element);
    EXPECT_FALSE(sheet->ok());
    EXPECT_EQ(sheet->state(), SheetState::Open);
    EXPECT_THAT(notices(), ElementsAre(std::pair{c.caption, c.message}));
    EXPECT_EQ(std::get<SplineData>(element.typeData).x, std::get<SplineData>(before.typeData).x);
  }
}

TEST_F(SheetFixture, SplineOkListsFlaggedSegmentsOnlyWithin256Characters) {
  // 20 falling points flag 19 segments: the header (23) and twelve lines of 19 make 251; a
  // thirteenth would pass 256.
  std::vector<float> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(float(i));
    y.push_back(float(20 - i));
  }
  AirflowElement element = splineElement(23, x, y);
  auto sheet = makeSplineElementSheet(context, element);
  EXPECT_FALSE(sheet->ok());
  ASSERT_EQ(d.messages().size(), 1u);
  const std::string text = d.messages()[0];
  EXPECT_EQ(text.size(), 251u);
  EXPECT_TRUE(text.ends_with("\n  seg  11: y' <= 0")) << text;

  // At the limit exactly: 23 + 12 + 221 = 256 fits, one character more does not.
  const std::vector<bool> flagged = {true, false, true};
  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  for (const Case c : {Case{221, 256}, Case{222, 23}}) {
    const std::string shown =
        unacceptableFitText(flagged, {std::string(c.length, 'm'), "", "y' = 0"});
    EXPECT_EQ(shown.size(), c.expected) << c.length;
  }
  // A line that does not fit ends the list, although a later shorter one would fit.
  EXPECT_EQ(unacceptableFitText(flagged, {std::string(222, 'm'), "", "y' = 0"}),
            "Unacceptable curve fit.");
}

TEST_F(SheetFixture, SplineOkChecksThePointsBeforeTheNameAndStoresOnlyThePoints) {
  AirflowElement other = splineElement(23, {}, {});
  other.name = "taken";
  elements.addElement(other);
  AirflowElement element = splineElement(24, {0, 1, 2}, {0, 1, 2});
  auto sheet = makeSplineElementSheet(context, element);
  ASSERT_TRUE(sheet->edit("name", "taken"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d.messages(), ElementsAre("Minimum of 4 points required."));
  ASSERT_TRUE(sheet->edit("x", "3"));
  ASSERT_TRUE(sheet->edit("y", "4"));
  ASSERT_TRUE(sheet->press("add"));
  d.ui.clear();
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d.messages(), ElementsAre("May not use existing name"));
  ASSERT_TRUE(sheet->edit("name", "curve"));
  ASSERT_TRUE(sheet->choose("icon", 1));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.name, "curve");
  EXPECT_EQ(element.icon, 25);
  EXPECT_THAT(std::get<SplineData>(element.typeData).x, ElementsAre(0.0f, 1.0f, 2.0f, 3.0f));
  EXPECT_THAT(std::get<SplineData>(element.typeData).y, ElementsAre(0.0f, 1.0f, 2.0f, 4.0f));
}

TEST_F(SheetFixture, SplineChartDrawsThePointsAndTheHermiteCurveThroughThem) {
  // The inner segment from (1,1) to (2,3) with end slopes 1 is 1 + t + 3t^2 - 2t^3; the outer
  // segments are the chords of slope 1.
  auto expected = [](double x) {
    if (x <= 1.0) return x;
    if (x >= 2.0) return 3.0 + (x - 2.0);
    const double t = x - 1.0;
    return 1.0 + t + 3.0 * t * t - 2.0 * t * t * t;
  };
  AirflowElement element = splineElement(25, {0, 1, 2, 3}, {0, 1, 3, 4});
  auto& data = std::get<SplineData>(element.typeData);
  data.ux = kKgPerHour;  // x shown in kg/h: 3600 times the stored values
  auto sheet = makeSplineElementSheet(context, element);
  const chart::Chart& shown = *sheet->field("chart")->chart;
  EXPECT_EQ(chart::axisTitle(shown.x), "Mass Flow Rate [kg/h]");
  EXPECT_EQ(chart::axisTitle(shown.plots[0].y), "Pressure [Pa]");
  ASSERT_EQ(shown.plots[0].series.size(), 2u);
  EXPECT_THAT(shown.plots[0].series[0].x, ElementsAre(0.0, 3600.0, 7200.0, 10800.0));
  EXPECT_THAT(shown.plots[0].series[0].y, ElementsAre(0.0, 1.0, 3.0, 4.0));
  const chart::Series& curve = shown.plots[0].series[1];
  ASSERT_EQ(curve.x.size(), 501u);
  for (std::size_t k = 0; k < curve.x.size(); ++k) {
    const double x = 3.0 * double(k) / 500.0;
    EXPECT_NEAR(curve.x[k], x * 3600.0, 1e-6);
    EXPECT_NEAR(curve.y[k], expected(x), 1e-9) << x;
  }
  EXPECT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
}

// A duct spline's sheet owns its name and description; the editor only adds its fields.
class DuctSplineSheet : public Sheet {
 public:
  DuctSplineSheet(ErrorReporter& reporter, UnitConverter& units, SplineData& data)
      : Sheet(reporter, "Duct", "dct"),
        editor_(reporter, units, addPage("Element"), data, *splineAxes(39), {}) {}

 protected:
  bool commit() override { return editor_.accept(); }
  void update() override { editor_.update(); }

 private:
  SplinePointEditor editor_;
};

TEST_F(SheetFixture, DuctSheetsReuseTheSplineEditorOverTheirOwnPoints) {
  SplineData data;
  data.x = {0.1f, 0.2f, 0.3f};
  data.y = {10.0f, 5.0f, 20.0f};
  DuctSplineSheet sheet(d.reporter, units, data);
  // "P vs F": mass flow against pressure.
  EXPECT_EQ(sheet.field("x")->label, "Mass Flow Rate:");
  EXPECT_EQ(sheet.field("y")->label, "Pressure:");
  EXPECT_TRUE(sheet.edit("x", "0.4"));
  EXPECT_TRUE(sheet.edit("y", "30"));
  EXPECT_TRUE(sheet.press("add"));
  EXPECT_THAT(data.x, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
  // Falling from 10 to 5 Pa: the first segment fails the flow-curve check.
  EXPECT_FALSE(sheet.ok());
  EXPECT_THAT(d.messages(), ElementsAre(HasSubstr("\n  seg   0: y' <= 0")));
  ASSERT_TRUE(sheet.choose("points", 1));
  EXPECT_TRUE(sheet.edit("y", "15"));
  EXPECT_TRUE(sheet.press("add"));
  EXPECT_TRUE(sheet.ok()) << testing::PrintToString(d.messages());
}

}  // namespace
}  // namespace mz::test
