// The fan and cubic spline element sheets: the point editors' buttons and enable rules, the
// re-sorting of points, units applied to every point, the fan fit against a known cubic, the
// spline OK messages, the charts against closed-form curves, and a project file round trip of
// elements made through the sheets.

#include "elements/AeQfrDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../prjfile/PrjFixture.h"
#include "elements/Linear.h"
#include "elements/SplineEditor.h"
#include "elements/Units.h"
#include "foundation/Formats.h"
#include "prjfile/PrjFile.h"
#include "results/Chart.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kKgPerHour = 8;  // Mass Flow Rate: kg/h, 3600 per kg/s
constexpr int kInH2O = 1;      // Pressure Difference: in. H20, 248.84 Pa each

// A falling fan curve without turning points (c2^2 - 3 c1 c3 = 10000 - 30000 < 0).
constexpr double kC0 = 500.0, kC1 = -200.0, kC2 = -100.0, kC3 = -50.0;
// Horner form of c0 + c1 f + c2 f² + c3 f³. At f = 0.2 it gives 500 - 40 - 4 - 0.4 = 455.6 Pa, and
// at f = 1 it gives 150.
double knownFan(double f) {
  return kC0 + f * (kC1 + f * (kC2 + f * kC3));
}
// Where knownFan is 0, by bisection in double precision.
constexpr double kKnownFreeDelivery = 1.2442784991971385;

// Plays the part of the window that runs a nested sheet. Each run records the caption and then
// follows the script or cancels, so a press that opens a sheet returns false when no script is
// set.
struct ScriptedHost : SheetHost {
  std::function<bool(Sheet&)> script;
  std::vector<std::string> captions;
  bool run(Sheet& sheet) override {
    captions.push_back(sheet.caption());
    if (script) return script(sheet);
    sheet.cancel();
    return false;
  }
};

// Shared by the sheet tests: the diagnostics collect messages and UI events, and the element list
// is what element names are checked against.
struct SheetFixture : ::testing::Test {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks changes;
  ElementList<AirflowElement> elements{"flow elements", changes};
  AirflowSheetContext context{d.reporter, units, elements, {}, {}, {}};
  ScriptedHost host;

  // The notices shown, with their captions.
  std::vector<std::pair<std::string, std::string>> notices() const {
    // Pairs each message text with the caption of the Message event at the same index, so it
    // relies on one such event per text, in the same order.
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<std::string> texts = d.messages();
    const std::vector<UiEvent> events = d.ui.eventsOf(UiEvent::Kind::Message);
    for (std::size_t i = 0; i < texts.size(); ++i) out.emplace_back(events[i].caption, texts[i]);
    return out;
  }
};

// ---- the fan data sheet ----

struct FanFixture : SheetFixture {
  FanData fan;

  std::unique_ptr<FanDataSheet> open() {
    // Makes a new sheet over `fan` that reads context.defaults when it is made, so tests set the
    // defaults before calling.
    return std::make_unique<FanDataSheet>(d.reporter, units, fan, context.defaults);
  }
  // Types the values into the entry fields (in their shown units) and presses the button.
  static bool enter(Sheet& sheet, double flow, double pressure, std::string_view button) {
    // %g writes the shortest form, so 0.35 is typed as 0.35; EXPECT lets the test go on if a field
    // refuses.
    EXPECT_TRUE(sheet.edit("flow", cformat("%g", flow)));
    EXPECT_TRUE(sheet.edit("pressure", cformat("%g", pressure)));
    return sheet.press(button);
  }
  static std::vector<std::pair<float, float>> flowsAndRevised(const FanDataSheet& sheet) {
    std::vector<std::pair<float, float>> out;
    // Only the flow and the revised rise, the pair that decides list order and the row shown.
    for (const FanPoint& p : sheet.points()) out.emplace_back(p.F, p.dPr);
    return out;
  }
  static std::vector<bool> buttons(const Sheet& sheet) {
    // In the order Insert, Replace, Delete.
    return {sheet.field("insert")->enabled, sheet.field("replace")->enabled,
            sheet.field("delete")->enabled};
  }
  // Five points on the known curve.
  static std::vector<FanPoint> knownPoints() {
    std::vector<FanPoint> points;
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      const float rise = static_cast<float>(knownFan(f));
      // The same rise fills both pressure values, so the raw and revised values agree.
      points.push_back({static_cast<float>(f), rise, rise, 0, 0, 0});
    }
    return points;
  }
};

TEST_F(FanFixture, InsertReplaceDeleteFollowTheirEnableRulesAndKeepThePointsSorted) {
  auto sheet = open();
  // With no points only Insert is on: Replace needs a point, and Delete needs more than four.
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(sheet->press("replace"));

  // Typing a pressure rise also fills the revised one.
  ASSERT_TRUE(sheet->edit("pressure", "90"));
  // The revised field mirrors each typed pressure until it is edited on its own.
  EXPECT_EQ(sheet->field("revised")->text, "90");

  // Inserted out of order, listed by increasing flow; equal flows keep their order.
  EXPECT_TRUE(enter(*sheet, 0.3, 50, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.1, 90, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.2, 70, "insert"));
  EXPECT_TRUE(enter(*sheet, 0.2, 65, "insert"));
  // The point 0.2/70 was entered before 0.2/65 and stays ahead of it, since sorting goes by flow
  // alone.
  EXPECT_THAT(flowsAndRevised(*sheet), ElementsAre(std::pair{0.1f, 90.0f}, std::pair{0.2f, 70.0f},
                                                   std::pair{0.2f, 65.0f}, std::pair{0.3f, 50.0f}));
  // Each row prints the flow and both pressures with three decimals in fixed columns.
  EXPECT_EQ(sheet->field("points")->choices[0],
            "     0.100               90.000               90.000");
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(sheet->press("delete"));

  // A revised pressure rise of its own survives until the point is entered.
  ASSERT_TRUE(sheet->edit("flow", "0.4"));
  ASSERT_TRUE(sheet->edit("pressure", "40"));
  ASSERT_TRUE(sheet->edit("revised", "38"));
  ASSERT_TRUE(sheet->press("insert"));
  // dP keeps the typed 40, while dPr keeps 38.
  EXPECT_EQ(sheet->points().back().dP, 40.0f);
  EXPECT_EQ(sheet->points().back().dPr, 38.0f);
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{true, true, true}));

  // Selecting a row loads it; a replaced point moves to its place by flow and stays selected.
  ASSERT_TRUE(sheet->choose("points", 0));
  EXPECT_EQ(sheet->field("flow")->text, "0.1");
  EXPECT_EQ(sheet->field("revised")->text, "90");
  // Row 0 at 0.1 becomes 0.35, which sorts between 0.3 and 0.4 at index 3.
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
  // Six points from 0.6 to 1.1, with rises from 20 down to 15, take the list from four to the
  // limit of ten.
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(enter(*sheet, 0.6 + 0.1 * k, 20 - k, "insert"));
  EXPECT_EQ(sheet->points().size(), kFanPoints);
  EXPECT_EQ(buttons(*sheet), (std::vector<bool>{false, true, true}));
  // At the limit Insert is refused quietly: no point is added and no notice is shown.
  EXPECT_FALSE(enter(*sheet, 2.0, 1, "insert"));
  EXPECT_EQ(sheet->points().size(), kFanPoints);
  EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(FanFixture, UnitChoicesApplyToEveryPointAndNewFansStartInTheDefaultUnits) {
  // ip together with kg/h makes the fields start in kg/h and in. H2O.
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
  // Each point keeps the unit codes it was entered in, for all three values.
  for (const FanPoint& p : sheet->points()) {
    EXPECT_EQ(p.uF, kKgPerHour);
    EXPECT_EQ(p.udP, kInH2O);
    EXPECT_EQ(p.udPr, kInH2O);
  }
  // The list shows values in the current units, so 720 kg/h prints as 720.000.
  EXPECT_EQ(sheet->field("points")->choices[1],
            "   720.000                1.000                1.000");

  ASSERT_TRUE(sheet->changeUnit("flow", 0));
  // Changing the revised unit also changes the pressure field and every point's pressure units, as
  // the checks below show.
  ASSERT_TRUE(sheet->changeUnit("revised", 0));
  for (const FanPoint& p : sheet->points()) {
    EXPECT_EQ(p.uF, 0);
    EXPECT_EQ(p.udP, 0);
    EXPECT_EQ(p.udPr, 0);
  }
  EXPECT_EQ(sheet->field("pressure")->unit, 0);
  // Now in unit 0: 720 kg/h is 0.2 kg/s and 1 in. H2O is 248.84 Pa.
  EXPECT_EQ(sheet->field("points")->choices[1],
            "     0.200              248.840              248.840");
  const chart::Chart& shown = *sheet->field("chart")->chart;
  EXPECT_EQ(chart::axisTitle(shown.x), "Flow Rate [kg/s]");
  // The axis titles follow the units chosen.
  EXPECT_EQ(chart::axisTitle(shown.plots[0].y), "Pressure Rise [Pa]");
}

TEST_F(FanFixture, OkFitsTheKnownCubicAndWritesTheCurveIntoTheFan) {
  fan.points = knownPoints();
  auto sheet = open();
  // ok fits a cubic to the five points and writes it into `fan`; the messages are printed if it
  // fails.
  ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
  EXPECT_NEAR(fan.c[0], kC0, 1e-2);
  EXPECT_NEAR(fan.c[1], kC1, 1e-2);
  EXPECT_NEAR(fan.c[2], kC2, 1e-2);
  EXPECT_NEAR(fan.c[3], kC3, 1e-2);
  // Shutoff is the rise at zero flow, which is exactly c[0].
  EXPECT_EQ(fan.shutoff, fan.c[0]);
  // Newton stops within 0.001 of a step; the root of the known cubic is closer still.
  EXPECT_NEAR(fan.freeFlow, kKnownFreeDelivery, 1e-3);
  // Fitting leaves the points as they were entered.
  EXPECT_EQ(fan.points.size(), 5u);
}

TEST_F(FanFixture, OkRefusesTooFewPointsAndCurvesWithTurningPoints) {
  struct Case {
    std::vector<double> flows;
    std::function<double(double)> rise;
    std::string message;
  };
  // Three points fall short of the minimum. The parabola 100 + 200 f - 100 f² has slope 200 - 200
  // f, which is zero at f = 1, so its fit has a turning point.
  const Case cases[] = {
      {{0.2, 0.4, 0.6}, knownFan, "Valid fan data and curve fit are required."},
      // Rising to 200 Pa at 1 kg/s, then falling.
      {{0.5, 1.0, 1.5, 2.0},
       [](double f) { return 100 + 200 * f - 100 * f * f; },
       "The fitted curve includes points of contraflecture. Either modify the fan curve or "
       "CANCEL."},
  };
  for (const Case& c : cases) {
    // Clearing the UI log and resetting the fan keep each case's notices and data apart.
    d.ui.clear();
    fan = FanData{};
    for (double f : c.flows) {
      const float rise = static_cast<float>(c.rise(f));
      fan.points.push_back({static_cast<float>(f), rise, rise, 0, 0, 0});
    }
    const FanData before = fan;
    auto sheet = open();
    EXPECT_FALSE(sheet->ok());
    // A refused ok leaves the sheet open and the fan's coefficients as they were.
    EXPECT_EQ(sheet->state(), SheetState::Open);
    EXPECT_THAT(notices(), ElementsAre(std::pair{std::string("ERROR"), c.message}));
    EXPECT_EQ(fan.c, before.c);
    EXPECT_EQ(fan.points.size(), before.points.size());
  }
}

TEST_F(FanFixture, ChartShowsThePointsAndTheFittedCubicOverTheWidenedRange) {
  fan.points = knownPoints();
  // Stored values stay in SI; only the shown units change, to kg/h and in. H2O.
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
    // Markers are the points converted to the shown units: F × 3600 and dPr / 248.84.
    EXPECT_NEAR(marks.x[i], fan.points[i].F * 3600.0, 1e-3);
    EXPECT_NEAR(marks.y[i], fan.points[i].dPr / 248.84, 1e-4);
  }
  // Flows 0.2 to 1.0 kg/s widened by 0.1 on each side, in 500 equal steps, on the known cubic.
  const chart::Series& curve = shown.plots[0].series[1];
  ASSERT_EQ(curve.x.size(), 501u);
  for (std::size_t k = 0; k < curve.x.size(); ++k) {
    // Sample k of 501 lies at 0.1 + k / 500 kg/s, because the range 0.2 to 1.0 widens to 0.1 to
    // 1.1; k = 250 lies at 0.6.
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

AirflowElement fanElement() {
  // Type 22 holds FanData, and makeSplineElementSheet refuses it.
  AirflowElement e = newAirflowElement(22, {});
  e.name = "fan";
  return e;
}

TEST_F(SheetFixture, FanElementEditsItsPointsThroughTheNestedSheetAndDerivesOnOk) {
  AirflowElement element = fanElement();
  auto sheet = makeFanElementSheet(context, element);
  sheet->setHost(&host);
  // An empty fan cannot be accepted, because the fit needs valid data.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d.messages(), ElementsAre("Valid fan data and curve fit are required."));

  // Cancelled: nothing changes.
  EXPECT_FALSE(sheet->press("fanData"));
  EXPECT_THAT(host.captions, ElementsAre("Fan Performance Data"));
  EXPECT_THAT(std::get<FanData>(sheet->work().typeData).points, IsEmpty());

  // The script types the five known points, using %.9g to keep enough digits for the fit, and
  // returns what the nested ok returns.
  host.script = [](Sheet& nested) {
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      EXPECT_TRUE(nested.edit("flow", cformat("%g", f)));
      EXPECT_TRUE(nested.edit("pressure", cformat("%.9g", knownFan(f))));
      EXPECT_TRUE(nested.press("insert"));
    }
    return nested.ok();
  };
  const auto* before = sheet->field("chart")->chart.get();
  // On success the points come back into the work copy, and the derived shutoff, free flow,
  // coefficients and chart are shown.
  ASSERT_TRUE(sheet->press("fanData"));
  const FanData& work = std::get<FanData>(sheet->work().typeData);
  EXPECT_EQ(work.points.size(), 5u);
  EXPECT_NEAR(std::stod(sheet->field("shutoff")->text), kC0, 1e-2);
  EXPECT_EQ(sheet->field("shutoff")->unitLabel, "Pa");
  EXPECT_NEAR(std::stod(sheet->field("freeFlow")->text), kKnownFreeDelivery, 1e-3);
  EXPECT_NEAR(std::stod(sheet->field("c3")->text), kC3, 1e-2);
  EXPECT_NE(sheet->field("chart")->chart.get(), before);
  EXPECT_EQ(sheet->field("chart")->chart->plots[0].series.size(), 2u);

  // The element's own fields keep their bounds.
  EXPECT_FALSE(sheet->edit("cutoff", "0.96"));
  EXPECT_TRUE(sheet->edit("cutoff", "0.2"));
  // Too small an area is refused as well.
  EXPECT_FALSE(sheet->edit("area", "0.00009"));
  // Clearing the log first lets a failing ok print only its own messages.
  d.ui.clear();
  ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
  // After ok the element holds the points, the edited cutoff and the fitted curve.
  const FanData& stored = std::get<FanData>(element.typeData);
  EXPECT_EQ(stored.points.size(), 5u);
  EXPECT_FLOAT_EQ(stored.cutoff, 0.2f);
  EXPECT_NEAR(stored.c[1], kC1, 1e-2);
  // C is derived on ok and comes out positive here.
  EXPECT_GT(stored.C, 0.0f);
}

// ---- the spline editor ----

AirflowElement splineElement(std::int16_t type, std::vector<float> x, std::vector<float> y) {
  AirflowElement e = newAirflowElement(type, {});
  e.name = "spline";
  auto& data = std::get<SplineData>(e.typeData);
  data.x = std::move(x);
  data.y = std::move(y);
  return e;
}

TEST_F(SheetFixture, SplineSheetsNameTheirAxesAndStartInTheDefaultUnits) {
  context.defaults.ip = true;
  context.defaults.massFlowUnit = kKgPerHour;
  struct Case {
    std::int16_t type;
    std::string caption, xTitle, yTitle;
    int ux, uy;
  };
  // Types 23 to 26 pick the four curve forms. The caption names y before x; the x field takes the
  // first title and y the second.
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
    // With ip and kg/h defaults, a mass flow axis starts in kg/h and the others in unit 1.
    EXPECT_EQ(sheet->field("x")->unit, c.ux) << c.type;
    EXPECT_EQ(sheet->field("y")->unit, c.uy) << c.type;
    EXPECT_EQ(sheet->field("x")->label, c.xTitle + ":");
  }
  AirflowElement fan = fanElement();
  // A fan element gets no spline sheet.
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
  // `data` refers to the work copy, so each Add shows in it at once.
  const auto& data = std::get<SplineData>(sheet->work().typeData);
  EXPECT_TRUE(add("30", "0.3"));
  EXPECT_TRUE(add("10", "0.1"));
  EXPECT_TRUE(add("20", "0.2"));
  // Within the relative tolerance of 20: the point at 20 is replaced.
  EXPECT_TRUE(add("20.00001", "0.25"));
  // The replaced point also takes the new x, 20.00001.
  EXPECT_THAT(data.x, ElementsAre(10.0f, 20.00001f, 30.0f));
  EXPECT_THAT(data.y, ElementsAre(0.1f, 0.25f, 0.3f));
  EXPECT_EQ(sheet->field("points")->selected, 1);
  // x is listed in scientific form and y with three decimals.
  EXPECT_EQ(sheet->field("points")->choices[0], " 1.000e+01                          0.100");
  // 20.1 lies outside the tolerance, so it becomes a fourth point.
  EXPECT_TRUE(add("20.1", "0.26"));
  EXPECT_EQ(data.x.size(), 4u);
  // As in the fan editor, Delete needs more than four points.
  EXPECT_FALSE(sheet->field("delete")->enabled);
  EXPECT_TRUE(add("40", "0.4"));
  EXPECT_TRUE(sheet->field("delete")->enabled);
  ASSERT_TRUE(sheet->choose("points", 3));
  EXPECT_EQ(sheet->field("x")->text, "30");
  EXPECT_TRUE(sheet->press("delete"));
  EXPECT_THAT(data.x, ElementsAre(10.0f, 20.00001f, 20.1f, 40.0f));
  // Back at four points, Delete is refused.
  EXPECT_FALSE(sheet->press("delete"));

  // A unit choice applies to all points; the list shows them in it.
  ASSERT_TRUE(sheet->changeUnit("y", kKgPerHour));
  EXPECT_EQ(data.uy, kKgPerHour);
  // The first row's y of 0.1 kg/s now shows as 360.000 kg/h.
  EXPECT_EQ(sheet->field("points")->choices[0], " 1.000e+01                        360.000");

  // At 256 points Add is off, even for an x already present.
  std::vector<float> x(kSplinePoints), y(kSplinePoints);
  // A full list of 256 points at x = 1 to 256.
  for (std::size_t i = 0; i < kSplinePoints; ++i) x[i] = y[i] = float(i + 1);
  AirflowElement full = splineElement(23, x, y);
  auto fullSheet = makeSplineElementSheet(context, full);
  EXPECT_FALSE(fullSheet->field("add")->enabled);
  EXPECT_TRUE(fullSheet->edit("x", "1"));
  // Even an x that would replace a point is refused at the limit.
  EXPECT_FALSE(fullSheet->press("add"));
  EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(SheetFixture, SplineOkRefusesWithItsMessagesAndKeepsThePoints) {
  // The falling case's text: a header and one line per segment.
  const std::string falling4 =
      "Unacceptable curve fit.\n  seg   0: y' <= 0\n  seg   1: y' <= 0\n  seg   2: y' <= 0";
  struct Case {
    std::vector<float> x, y;
    std::string caption, message;
  };
  // Too few points gives a warning; the other cases give errors.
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
    // A copy kept to show that a refused ok leaves the element's points alone.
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
  // x from 0 to 19 with y falling from 20 to 1 gives 19 segments, all flagged.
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
  // The last line shown is segment 11, the twelfth.
  EXPECT_TRUE(text.ends_with("\n  seg  11: y' <= 0")) << text;

  // At the limit exactly: 23 + 12 + 221 = 256 fits, one character more does not.
  const std::vector<bool> flagged = {true, false, true};
  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  // Each line adds a 12-character prefix plus its text. With 221 m's, segment 0 reaches 256 and
  // fits, and segment 2's 18 more characters are left out. With 222 m's, only the 23-character
  // header remains.
  for (const Case c : {Case{221, 256}, Case{222, 23}}) {
    const std::string shown =
        unacceptableFitText(flagged, {std::string(c.length, 'm'), "", "y' = 0"});
    EXPECT_EQ(shown.size(), c.expected) << c.length;
  }
  // A line that does not fit ends the list, although a later shorter one would fit.
  EXPECT_EQ(unacceptableFitText(flagged, {std::string(222, 'm'), "", "y' = 0"}),
            "Unacceptable curve fit.");
}

// With only three points the points fail first, so the taken name is not reported yet.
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
  // After the fourth point the points pass, and the duplicate name is reported.
  EXPECT_THAT(d.messages(), ElementsAre("May not use existing name"));
  ASSERT_TRUE(sheet->edit("name", "curve"));
  // Icon choice 1 stores icon code 25.
  ASSERT_TRUE(sheet->choose("icon", 1));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.name, "curve");
  EXPECT_EQ(element.icon, 25);
  // The points come out as entered, with (3, 4) appended.
  EXPECT_THAT(std::get<SplineData>(element.typeData).x, ElementsAre(0.0f, 1.0f, 2.0f, 3.0f));
  EXPECT_THAT(std::get<SplineData>(element.typeData).y, ElementsAre(0.0f, 1.0f, 2.0f, 4.0f));
}

TEST_F(SheetFixture, SplineChartDrawsThePointsAndTheHermiteCurveThroughThem) {
  // The inner segment from (1,1) to (2,3) with end slopes 1 is 1 + t + 3t^2 - 2t^3; the outer
  // segments are the chords of slope 1.
  auto expected = [](double x) {
    // Below x = 1 and above x = 2 the curve follows chords of slope 1. In between, t = 0.5 gives 1
    // + 0.5 + 0.75 - 0.25 = 2.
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
  // Markers show x in kg/h and y as stored, in Pa.
  EXPECT_THAT(shown.plots[0].series[0].x, ElementsAre(0.0, 3600.0, 7200.0, 10800.0));
  EXPECT_THAT(shown.plots[0].series[0].y, ElementsAre(0.0, 1.0, 3.0, 4.0));
  const chart::Series& curve = shown.plots[0].series[1];
  ASSERT_EQ(curve.x.size(), 501u);
  for (std::size_t k = 0; k < curve.x.size(); ++k) {
    // Samples span the data from 0 to 3 in 500 steps, without widening.
    const double x = 3.0 * double(k) / 500.0;
    EXPECT_NEAR(curve.x[k], x * 3600.0, 1e-6);
    EXPECT_NEAR(curve.y[k], expected(x), 1e-9) << x;
  }
  // The curve rises everywhere, so ok accepts it.
  EXPECT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
}

// A duct spline's sheet owns its name and description; the editor only adds its fields.
class DuctSplineSheet : public Sheet {
 public:
  // splineAxes(39) supplies the axes, and the editor is built on this sheet's Element page, so the
  // sheet keeps its own name fields.
  DuctSplineSheet(ErrorReporter& reporter, UnitConverter& units, SplineData& data)
      : Sheet(reporter, "Duct", "dct"),
        editor_(reporter, units, addPage("Element"), data, *splineAxes(39), {}) {}

 protected:
  // ok succeeds only if the editor accepts the points.
  bool commit() override { return editor_.accept(); }
  // Refreshing the sheet refreshes the editor's fields.
  void update() override { editor_.update(); }

 private:
  SplinePointEditor editor_;
};

TEST_F(SheetFixture, DuctSheetsReuseTheSplineEditorOverTheirOwnPoints) {
  SplineData data;
  data.x = {0.1f, 0.2f, 0.3f};
  data.y = {10.0f, 5.0f, 20.0f};
  // The editor works on `data` itself, so each addition shows there at once.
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
  // Row 1 at x = 0.2 takes y = 15, and adding an equal x replaces that point. The values become
  // 10, 15, 20, 30, which rise throughout.
  EXPECT_TRUE(sheet.edit("y", "15"));
  EXPECT_TRUE(sheet.press("add"));
  EXPECT_TRUE(sheet.ok()) << testing::PrintToString(d.messages());
}

// ---- the project file ----

TEST_F(SheetFixture, ElementsMadeThroughTheSheetsAreWrittenReadAndWrittenAgainAlike) {
  // The fan is made through its sheet in kg/h and the spline through its own, and then both go
  // into a small project.
  auto project = test::smallProject();
  AirflowElement fan = fanElement();
  auto fanSheet = makeFanElementSheet(context, fan);
  fanSheet->setHost(&host);
  host.script = [](Sheet& nested) {
    nested.changeUnit("flow", kKgPerHour);
    for (double f : {0.2, 0.4, 0.6, 0.8, 1.0}) {
      // Flows are typed in kg/h, 3600 times the SI value.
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
  // A y unit chosen on the sheet is stored with the spline.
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
  // The read must return 0; otherwise its messages are printed.
  ASSERT_EQ(readProjectText(readDiagnostics.reporter, again, info, first), 0)
      << testing::PrintToString(readDiagnostics.messages());
  // Writing the read project again, with its file info, must give the same text.
  EXPECT_EQ(test::projectText(*again, info), first);
  const AirflowElement* read = again->airflowElements.findElement("fan");
  ASSERT_NE(read, nullptr);
  const FanData& readFan = std::get<FanData>(read->typeData);
  ASSERT_EQ(readFan.points.size(), 5u);
  // Points keep the unit they were entered in through the file.
  EXPECT_EQ(readFan.points[0].uF, kKgPerHour);
}

}  // namespace
}  // namespace mz
