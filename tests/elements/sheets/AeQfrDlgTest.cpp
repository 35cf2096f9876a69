// The fan element sheet and its fan data sheet: Insert, Replace and Delete with their enable
// rules, the re-sorting of points, units applied to every point, the fit against a known cubic
// and its free delivery, the chart against that cubic, and a project file round trip of
// elements made through the sheets.

#include "elements/sheets/AeQfrDlg.h"

#include <cmath>

#include "../../prjfile/PrjFixture.h"
#include "PointSheetFixture.h"
#include "chart/Chart.h"
#include "foundation/Formats.h"
#include "prjfile/PrjFile.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ---- the fan data sheet ----

struct FanFixture : SheetFixture {
  FanData fan;

  // Each call builds a fresh sheet over the fixture's own fan, so a test can fill fan.points first
  // and then open, and the sheet writes its result back into the same fan on OK.
  std::unique_ptr<FanDataSheet> open() {
    return std::make_unique<FanDataSheet>(d.reporter, units, fan, context.defaults);
  }
  // Types the values into the entry fields (in their shown units) and presses the button.
  static bool enter(Sheet& sheet, double flow, double pressure, std::string_view button) {
    // The values are printed with %g in the fields' shown units, so a test passing 360 while the
    // flow unit is kg/h means 0.1 kg/s once the sheet converts it.
    EXPECT_TRUE(sheet.edit("flow", cformat("%g", flow)));
    EXPECT_TRUE(sheet.edit("pressure", cformat("%g", pressure)));
    return sheet.press(button);
  }
  // Only flow and revised rise are collected, because the points list is ordered and compared on
  // those two values.
  static std::vector<std::pair<float, float>> flowsAndRevised(const FanDataSheet& sheet) {
    std::vector<std::pair<float, float>> out;
    for (const FanPoint& p : sheet.points()) out.emplace_back(p.F, p.dPr);
    return out;
  }
  // The order Insert, Replace, Delete matches the vectors of bools compared against this.
  static std::vector<bool> buttons(const Sheet& sheet) {
    return {sheet.field("insert")->enabled, sheet.field("replace")->enabled,
            sheet.field("delete")->enabled};
  }
  // Five points on the known curve.
  static std::vector<FanPoint> knownPoints() {
    // Each point stores the same rise as both pressure and revised pressure, with zero unit
    // indices, so the fit sees exact samples of knownFan.
    std::vector<FanPoint> points;
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      const float rise = static_cast<float>(knownFan(f));
      points.push_back({static_cast<float>(f), rise, rise, 0, 0, 0});
    }
    return points;
  }
};

TEST_F(FanFixture, InsertReplaceDeleteFollowTheirEnableRulesAndKeepThePointsSorted) {
  auto sheet = open();
  // A new, empty fan allows only Insert, since there is no row to replace or delete.
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(sheet->press("replace"));

  // Typing a pressure rise also fills the revised one.
  ASSERT_TRUE(sheet->edit("pressure", "90"));
  EXPECT_EQ(sheet->field("revised")->text, "90");

  // Inserted out of order, listed by increasing flow; equal flows keep their order.
  EXPECT_TRUE(enter(*sheet, 0.3, 50, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.1, 90, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.2, 70, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.2, 65, "insert"));
  // The two points at 0.2 kg/s stay in insertion order (70 before 65), which shows the sort is
  // stable on flow.
  EXPECT_THAT(flowsAndRevised(*sheet), ElementsAre(std::pair{0.1f, 90.0f}, std::pair{0.2f, 70.0f},
                                                   std::pair{0.2f, 65.0f}, std::pair{0.3f, 50.0f}));
  // The row text is fixed-width: flow, pressure and revised pressure, each with three decimals.
  EXPECT_EQ(sheet->field("points")->choices[0],
            "     0.100               90.000               90.000");
  // With four points Replace is enabled but Delete is not, because deletion needs more than four
  // points.
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(sheet->press("delete"));

  // A revised pressure rise of its own survives until the point is entered.
  ASSERT_TRUE(sheet->edit("flow", "0.4"));
  ASSERT_TRUE(sheet->edit("pressure", "40"));
  ASSERT_TRUE(sheet->edit("revised", "38"));
  ASSERT_TRUE(sheet->press("insert"));
  // The point keeps the typed pressure of 40 and the separately typed revised value of 38, so
  // editing pressure did not overwrite the revised field after it was set.
  EXPECT_EQ(sheet->points().back().dP, 40.0f);
  EXPECT_EQ(sheet->points().back().dPr, 38.0f);
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, true, true}));

  // Selecting a row loads it; a replaced point moves to its place by flow and stays selected.
  ASSERT_TRUE(sheet->choose("points", 0));
  EXPECT_EQ(sheet->field("flow")->text, "0.1");
  EXPECT_EQ(sheet->field("revised")->text, "90");
  // Row 0 at 0.1 kg/s becomes 0.35 kg/s and sorts in after 0.3, which is why the selection ends at
  // index 3.
  EXPECT_TRUE(enter(*sheet, 0.35, 45, "replace"));
  EXPECT_THAT(flowsAndRevised(*sheet),
              ElementsAre(std::pair{0.2f, 70.0f}, std::pair{0.2f, 65.0f}, std::pair{0.3f, 50.0f},
                          std::pair{0.35f, 45.0f}, std::pair{0.4f, 38.0f}));
  EXPECT_EQ(sheet->field("points")->selected, 3);

  // Replaced by nothing: the point is no longer present and is dropped.
  EXPECT_TRUE(enter(*sheet, 0, 0, "replace"));
  EXPECT_EQ(sheet->points().size(), 4u);
  EXPECT_EQ(sheet->field("points")->selected, -1);
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, true, false}));

  // Delete while more than four; the ten-point limit stops Insert.
  EXPECT_TRUE(enter(*sheet, 0.5, 30, "insert"));
  ASSERT_TRUE(sheet->choose("points", 1));
  EXPECT_TRUE(sheet->press("delete"));
  EXPECT_THAT(flowsAndRevised(*sheet), ElementsAre(std::pair{0.2f, 70.0f}, std::pair{0.3f, 50.0f},
                                                   std::pair{0.4f, 38.0f}, std::pair{0.5f, 30.0f}));
  // Four points plus six inserts at flows 0.6 to 1.1 reach kFanPoints, so these six all succeed
  // and the next one must not.
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(enter(*sheet, 0.6 + 0.1 * k, 20 - k, "insert"));
  EXPECT_EQ(sheet->points().size(), kFanPoints);
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{false, true, true}));
  // The refused insert changes nothing and, by the notices check below, raises no message.
  EXPECT_FALSE(enter(*sheet, 2.0, 1, "insert"));
  EXPECT_EQ(sheet->points().size(), kFanPoints);
  EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(FanFixture, UnitChoicesApplyToEveryPointAndNewFansStartInTheDefaultUnits) {
  context.defaults.ip = true;
  context.defaults.massFlowUnit = kKgPerHour;
  auto sheet = open();
  EXPECT_EQ(sheet->field("flow")->unit, kKgPerHour);
  EXPECT_EQ(sheet->field("pressure")->unit, kInH2O);
  // 360 kg/h is 0.1 kg/s; 2 in. H20 is 497.68 Pa.
  EXPECT_TRUE(enter(*sheet, 360, 2, "insert"));
  EXPECT_TRUE(enter(*sheet, 720, 1, "insert"));
  ASSERT_EQ(sheet->points().size(), 2u);
  EXPECT_FLOAT_EQ(sheet->points()[0].F, 0.1f);
  EXPECT_FLOAT_EQ(sheet->points()[0].dPr, 497.68f);
  for (const FanPoint& p : sheet->points()) {
    EXPECT_EQ(p.uF, kKgPerHour);
    EXPECT_EQ(p.udP, kInH2O);
    EXPECT_EQ(p.udPr, kInH2O);
  }
  EXPECT_EQ(sheet->field("points")->choices[1],
            "   720.000                1.000                1.000");

  // Changing flow and revised to unit 0 also resets pressure (line below) and every stored point's
  // unit, so the units apply to the whole fan and not to one point.
  ASSERT_TRUE(sheet->changeUnit("flow", 0));
  ASSERT_TRUE(sheet->changeUnit("revised", 0));
  for (const FanPoint& p : sheet->points()) {
    EXPECT_EQ(p.uF, 0);
    EXPECT_EQ(p.udP, 0);
    EXPECT_EQ(p.udPr, 0);
  }
  EXPECT_EQ(sheet->field("pressure")->unit, 0);
  // The second point, entered as 720 kg/h and 1 in. H2O, now shows as 0.2 kg/s and 248.84 Pa.
  EXPECT_EQ(sheet->field("points")->choices[1],
            "     0.200              248.840              248.840");
  const chart::Chart& shown = *sheet->field("chart")->chart;
  EXPECT_EQ(chart::axisTitle(shown.x), "Flow Rate [kg/s]");
  EXPECT_EQ(chart::axisTitle(shown.plots[0].y), "Pressure Rise [Pa]");
}

TEST_F(FanFixture, OkFitsTheKnownCubicAndWritesTheCurveIntoTheFan) {
  fan.points = knownPoints();
  auto sheet = open();
  ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
  EXPECT_NEAR(fan.c[0], kC0, 1e-2);
  EXPECT_NEAR(fan.c[1], kC1, 1e-2);
  EXPECT_NEAR(fan.c[2], kC2, 1e-2);
  EXPECT_NEAR(fan.c[3], kC3, 1e-2);
  // The shutoff pressure is taken as the fitted constant term, the rise at zero flow.
  EXPECT_EQ(fan.shutoff, fan.c[0]);
  // Newton stops within 0.001 of a step; the root of the known cubic is closer still.
  EXPECT_NEAR(fan.freeFlow, kKnownFreeDelivery, 1e-3);
  EXPECT_EQ(fan.points.size(), 5u);
}

// A refused OK must leave the fan's coefficients and points as they were and keep the sheet open.
TEST_F(FanFixture, OkRefusesTooFewPointsAndCurvesWithTurningPoints) {
  struct Case {
    std::vector<double> flows;
    std::function<double(double)> rise;
    std::string message;
  };
  const Case cases[] = {
      {{0.2, 0.4, 0.6}, knownFan, "Valid fan data and curve fit are required."},
      // Rising to 200 Pa at 1 kg/s, then falling.
      {{0.5, 1.0, 1.5, 2.0},
       [](double f) { return 100 + 200 * f - 100 * f * f; },
       "The fitted curve includes points of contraflecture. Either modify the fan curve or "
       "CANCEL."},
  };
  for (const Case& c : cases) {
    // Clearing the UI log keeps each case's single ERROR notice from being mixed with those of the
    // case before.
    d.ui.clear();
    fan = FanData{};
    for (double f : c.flows) {
      const float rise = static_cast<float>(c.rise(f));
      fan.points.push_back({static_cast<float>(f), rise, rise, 0, 0, 0});
    }
    const FanData before = fan;
    auto sheet = open();
    EXPECT_FALSE(sheet->ok());
    EXPECT_EQ(sheet->state(), SheetState::Open);
    EXPECT_THAT(notices(), ElementsAre(std::pair{std::string("ERROR"), c.message}));
    EXPECT_EQ(fan.c, before.c);
    EXPECT_EQ(fan.points.size(), before.points.size());
  }
}

TEST_F(FanFixture, ChartShowsThePointsAndTheFittedCubicOverTheWidenedRange) {
  fan.points = knownPoints();
  for (FanPoint& p : fan.points) {
    p.uF = kKgPerHour;
    p.udP = p.udPr = kInH2O;
  }
  auto sheet = open();
  const chart::Chart& shown = *sheet->field("chart")->chart;
  EXPECT_EQ(chart::axisTitle(shown.x), "Flow Rate [kg/h]");
  EXPECT_EQ(chart::axisTitle(shown.plots[0].y), "Pressure Rise [in. H20]");
  ASSERT_EQ(shown.plots[0].series.size(), 2u);
  const chart::Series& marks = shown.plots[0].series[0];
  EXPECT_EQ(marks.kind, chart::SeriesKind::Points);
  ASSERT_EQ(marks.x.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Marks are shown in the points' own units: flow times 3600 for kg/h and rise divided by
    // 248.84 for in. H2O.
    EXPECT_NEAR(marks.x[i], fan.points[i].F * 3600.0, 1e-3);
    EXPECT_NEAR(marks.y[i], fan.points[i].dPr / 248.84, 1e-4);
  }
  // Flows 0.2 to 1.0 kg/s widened by 0.1 on each side, in 500 equal steps, on the known cubic.
  const chart::Series& curve = shown.plots[0].series[1];
  ASSERT_EQ(curve.x.size(), 501u);
  for (std::size_t k = 0; k < curve.x.size(); ++k) {
    // For example k = 250 gives f = 0.6 kg/s, drawn at x = 2160 kg/h; k runs over 501 samples from
    // 0.1 to 1.1.
    const double f = 0.1 + 1.0 * double(k) / 500.0;
    EXPECT_NEAR(curve.x[k], f * 3600.0, 1e-2);
    EXPECT_NEAR(curve.y[k], knownFan(f) / 248.84, 1e-4);
  }

  // The chart follows the points: a new one replaces it.
  ASSERT_TRUE(enter(*sheet, 4320, 0.4, "insert"));
  EXPECT_NE(sheet->field("chart")->chart.get(), &shown);
  EXPECT_EQ(sheet->field("chart")->chart->plots[0].series[0].x.size(), 6u);
}

// ---- the fan element sheet ----

TEST_F(SheetFixture, FanElementEditsItsPointsThroughTheNestedSheetAndDerivesOnOk) {
  AirflowElement element = fanElement();
  auto sheet = makeFanElementSheet(context, element);
  sheet->setHost(&host);
  // An element with no fan points cannot be fitted, so OK fails with the same message the data
  // sheet gives.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d.messages(), ElementsAre("Valid fan data and curve fit are required."));

  // Cancelled: nothing changes.
  EXPECT_FALSE(sheet->press("fanData"));
  EXPECT_THAT(host.captions, ElementsAre("Fan Performance Data"));
  EXPECT_THAT(std::get<FanData>(sheet->work().typeData).points, IsEmpty());

  host.script = [](Sheet& nested) {
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      EXPECT_TRUE(nested.edit("flow", cformat("%g", f)));
      // %.9g keeps enough digits that the float stored for each rise matches knownFan closely
      // enough for the 1e-2 coefficient checks.
      EXPECT_TRUE(nested.edit("pressure", cformat("%.9g", knownFan(f))));
      EXPECT_TRUE(nested.press("insert"));
    }
    return nested.ok();
  };
  const auto* before = sheet->field("chart")->chart.get();
  ASSERT_TRUE(sheet->press("fanData"));
  const FanData& work = std::get<FanData>(sheet->work().typeData);
  EXPECT_EQ(work.points.size(), 5u);
  // After the nested sheet's OK the element sheet shows the derived shutoff, free delivery and
  // coefficients without its own OK.
  EXPECT_NEAR(std::stod(sheet->field("shutoff")->text), kC0, 1e-2);
  EXPECT_EQ(sheet->field("shutoff")->unitLabel, "Pa");
  EXPECT_NEAR(std::stod(sheet->field("freeFlow")->text), kKnownFreeDelivery, 1e-3);
  EXPECT_NEAR(std::stod(sheet->field("c3")->text), kC3, 1e-2);
  EXPECT_NE(sheet->field("chart")->chart.get(), before);
  EXPECT_EQ(sheet->field("chart")->chart->plots[0].series.size(), 2u);

  // The element's own fields keep their bounds.
  EXPECT_FALSE(sheet->edit("cutoff", "0.96"));
  EXPECT_TRUE(sheet->edit("cutoff", "0.2"));
  EXPECT_FALSE(sheet->edit("area", "0.00009"));
  d.ui.clear();
  // Only the element sheet's OK writes the work copy into element, including the derived C.
  ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
  const FanData& stored = std::get<FanData>(element.typeData);
  EXPECT_EQ(stored.points.size(), 5u);
  EXPECT_FLOAT_EQ(stored.cutoff, 0.2f);
  EXPECT_NEAR(stored.c[1], kC1, 1e-2);
  EXPECT_GT(stored.C, 0.0f);
}

// ---- the project file ----

TEST_F(SheetFixture, ElementsMadeThroughTheSheetsAreWrittenReadAndWrittenAgainAlike) {
  auto project = test::smallProject();
  AirflowElement fan = fanElement();
  auto fanSheet = makeFanElementSheet(context, fan);
  fanSheet->setHost(&host);
  host.script = [](Sheet& nested) {
    // With the flow unit set to kg/h each flow is typed times 3600, so the stored points carry
    // kKgPerHour and must survive the file round trip.
    nested.changeUnit("flow", kKgPerHour);
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      nested.edit("flow", cformat("%g", f * 3600.0));
      nested.edit("pressure", cformat("%.9g", knownFan(f)));
      nested.press("insert");
    }
    return nested.ok();
  };
  ASSERT_TRUE(fanSheet->press("fanData"));
  ASSERT_TRUE(fanSheet->ok()) << testing::PrintToString(d.messages());

  AirflowElement spline = splineElement(24, {}, {});
  spline.name = "curve";
  auto splineSheet = makeSplineElementSheet(context, spline);
  for (auto [x, y] : {std::pair{"1", "0.01"}, {"4", "0.02"}, {"9", "0.03"}, {"16", "0.04"}}) {
    splineSheet->edit("x", x);
    splineSheet->edit("y", y);
    splineSheet->press("add");
  }
  // The y unit is switched after the points are added, so the conversion is applied to points
  // already listed.
  ASSERT_TRUE(splineSheet->changeUnit("y", 1));
  ASSERT_TRUE(splineSheet->ok()) << testing::PrintToString(d.messages());

  project->airflowElements.addElement(fan);
  project->airflowElements.addElement(spline);
  const std::string first = test::projectText(*project);
  EXPECT_THAT(first, HasSubstr("fan_fan"));
  EXPECT_THAT(first, HasSubstr("csf_qsp"));
  EXPECT_THAT(first, HasSubstr(" 4 0 1\n"));
  std::unique_ptr<Project> again = std::make_unique<Project>();
  ProjectFileInfo info;
  test::Diagnostics readDiagnostics;
  // Zero from readProjectText means the text was read without errors; writing the read project
  // with the same info must then reproduce the first text exactly.
  ASSERT_EQ(readProjectText(readDiagnostics.reporter, again, info, first), 0)
      << testing::PrintToString(readDiagnostics.messages());
  EXPECT_EQ(test::projectText(*again, info), first);
  const AirflowElement* read = again->airflowElements.findElement("fan");
  ASSERT_NE(read, nullptr);
  const FanData& readFan = std::get<FanData>(read->typeData);
  ASSERT_EQ(readFan.points.size(), 5u);
  EXPECT_EQ(readFan.points[0].uF, kKgPerHour);
}

}  // namespace
}  // namespace mz::test
