// The rules of the airflow element sheets while they are open: the field bounds (the shaft's
// following its area), the linked orifice fields, the leakage kinds, the first IP leakage
// element, the refusals of OK, and the readouts and flow curve that follow the typed values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AfeSheetsFixture.h"
#include "chart/Chart.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ---- bounds ----

struct BoundCase {
  std::int16_t type;
  std::vector<Act> before;  // accepted first
  std::string id;
  std::string text;
  std::string notice;
};

TEST(AfeSheets, ValuesOutsideTheBoundsAreRefusedWithAWarning) {
  const BoundCase cases[] = {
      {0, {}, "A", "1e-7", "Value must not be less than 1e-06 m^2"},
      {0, {}, "D", "0.000001", "Value must not be less than 1e-05 m"},
      {0, {}, "Cd", "1.01", "Value must not be greater than 1"},
      {0, {}, "n", "0.4", "Value must not be less than 0.5"},
      {0, {}, "Re", "0.5", "Value must not be less than 1"},
      {1, {}, "Cd", "0.5", "Value must not be less than 0.6"},
      {1, {}, "dPr", "0.5", "Value must not be less than 1 Pa"},
      {1, {}, "item", "-1", "Value must not be less than 0 cm^2"},
      {4, {}, "A", "1e-9", "Value must not be less than 1e-08 m^2"},
      {4, {}, "Cf", "0.05", "Value must not be less than 0.1"},
      {5, {}, "C", "1e-6", "Value must not be less than 1e-05"},
      {6, {}, "n", "1.1", "Value must not be greater than 1"},
      {7, {}, "dP", "0.00001", "Value must not be less than 0.0001 Pa"},
      {8, {}, "F2", "0.000001", "Value must not be less than 1e-05 kg/s"},
      {9, {}, "W", "0.001", "Value must not be less than 0.01 mm"},
      {10, {}, "people", "3.5", "Value must not be greater than 3"},
      {10, {}, "H", "0.001", "Value must not be less than 0.01 m"},
      {11, {}, "A", "0.001", "Value must not be less than 0.01 m^2"},
      // 4 sqrt(6) / pi = 3.11879; 0.5 sqrt(6) = 1.22474.
      {11, {}, "P", "3", "Value must not be less than 3.11879 m"},
      {11, {}, "e", "1.3", "Value must not be greater than 1.22474 m"},
      {11, {}, "e", "-0.1", "Value must not be less than 0 m"},
      // The bounds follow the area: 4 sqrt(4) / pi and 0.5 sqrt(4).
      {11, {edit("A", "4")}, "P", "2.5", "Value must not be less than 2.54648 m"},
      {11, {edit("A", "4")}, "e", "1.1", "Value must not be greater than 1 m"},
      {12, {}, "Cneg", "1e-11", "Value must not be less than 1e-10"},
      {13, {}, "npos", "1.6", "Value must not be greater than 1.5"},
      {13, {}, "nneg", "0.0005", "Value must not be less than 0.001"},
      {14, {}, "a", "0.000001", "Value must not be less than 1e-05"},
      {16, {}, "d", "0.0001", "Value must not be less than 0.001 cm"},
      {16, {}, "bends", "-1", "Value must not be less than 0."},
      {17, {}, "F1", "-0.1", "Value must not be less than 0 kg/s"},
      {18, {}, "dTmin", "0.0001", "Value must not be less than 0.001"},
      {18, {}, "Cd", "1.2", "Value must not be greater than 1"},
      {19, {}, "w", "0", "Value must not be less than 0.001 m"},
      {20, {}, "flow", "0.00001", "Value must not be less than 0.0001 kg/s"},
      {21, {}, "flow", "0", "Value must not be less than 0.0001 m^3/s"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.id << " " << c.text);
    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    for (const Act& a : c.before) ASSERT_TRUE(perform(*sheet, a));
    const double before = number(*sheet->field(c.id));
    EXPECT_FALSE(sheet->edit(c.id, c.text));
    const auto events = h.d.ui.eventsOf(UiEvent::Kind::Message);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].caption, "WARNING");
    EXPECT_THAT(h.d.messages()[0], HasSubstr(c.notice));
    EXPECT_EQ(number(*sheet->field(c.id)), before);
  }
}

TEST(AfeSheets, TheShaftAcceptsWhatItsNewAreaAllows) {
  Harness h;
  AirflowElement element = newAirflowElement(11, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  // The default area of 6 m² puts P's lower bound at 4 sqrt(6) / pi = 3.11879 and e's upper bound
  // at 0.5 sqrt(6) = 1.22474, so both of these values are refused.
  EXPECT_FALSE(sheet->edit("P", "3"));
  EXPECT_FALSE(sheet->edit("e", "1.4"));
  ASSERT_TRUE(sheet->edit("A", "9"));  // P >= 3.8197, e <= 1.5
  // After A = 9, a P of 3 is still below the new bound of 3.8197, while the e of 1.4 refused above
  // now fits under 1.5.
  EXPECT_FALSE(sheet->edit("P", "3"));
  EXPECT_TRUE(sheet->edit("P", "4"));
  EXPECT_TRUE(sheet->edit("e", "1.4"));
  ASSERT_TRUE(sheet->edit("A", "1"));  // P >= 1.2732, e <= 0.5
  // Shrinking the area lowers both bounds, so 1.3 now passes for P, but 0.6 exceeds e's new
  // ceiling of 0.5.
  EXPECT_TRUE(sheet->edit("P", "1.3"));
  EXPECT_FALSE(sheet->edit("e", "0.6"));
  // The unit choice survives the new bounds.
  ASSERT_TRUE(sheet->changeUnit("P", 2));
  ASSERT_TRUE(sheet->edit("A", "2"));
  EXPECT_EQ(sheet->field("P")->unit, 2);
  // The 1.3 typed earlier in metres reads as 130 in unit 2, so the value was kept and only its
  // display scale changed.
  EXPECT_EQ(number(*sheet->field("P")), 130.0);
  // There were four refusals above (P 3 twice, e 1.4 and e 0.6), and each gave one message.
  EXPECT_EQ(h.d.messages().size(), 4u);
}

// ---- the orifice's linked fields ----

TEST(AfeSheets, OrificeAreaAndDiameterFollowEachOtherInValueAndUnit) {
  Harness h;
  AirflowElement element = newAirflowElement(0, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  ASSERT_TRUE(sheet->edit("A", "0.02"));
  // D = sqrt(4A / pi), so an area of 0.02 gives sqrt(0.08 / pi), about 0.1596 m.
  expectNear(number(*sheet->field("D")), std::sqrt(0.08 / kPi), "D from A");
  ASSERT_TRUE(sheet->edit("D", "0.2"));
  // A = pi/4 D², so a diameter of 0.2 gives 0.785398 × 0.04, about 0.0314 m².
  expectNear(number(*sheet->field("A")), 0.785398175 * 0.04, "A from D");
  // A unit on one is the unit on the other (cm2 and cm).
  ASSERT_TRUE(sheet->changeUnit("A", 2));
  EXPECT_EQ(sheet->field("D")->unit, 2);
  EXPECT_EQ(sheet->field("D")->unitLabel, "cm");
  // In the shared unit, 0.2 m reads as 20 cm and 0.0314159 m² reads as 314.159 cm².
  expectNear(number(*sheet->field("D")), 20, "D in cm");
  expectNear(number(*sheet->field("A")), 314.159, "A in cm2");
  // Typed in the shared unit, the other follows in it.
  ASSERT_TRUE(sheet->edit("D", "10"));
  // A diameter of 10 cm gives 0.785398 × 100 = 78.5398 cm².
  expectNear(number(*sheet->field("A")), 78.5398, "A in cm2 from D in cm");
  // Moving D back to unit 1 drags A along with it, so A is now labelled ft².
  ASSERT_TRUE(sheet->changeUnit("D", 1));
  EXPECT_EQ(sheet->field("A")->unit, 1);
  EXPECT_EQ(sheet->field("A")->unitLabel, "ft²");
  // A refused diameter leaves both as they were.
  const std::string area = sheet->field("A")->text;
  // Zero is below D's lower bound, so the edit is refused, and A's text must not change.
  EXPECT_FALSE(sheet->edit("D", "0"));
  EXPECT_EQ(sheet->field("A")->text, area);
  // OK needs a name; the result of this edit is not checked.
  sheet->edit("name", "o");
  ASSERT_TRUE(sheet->ok());
  // After OK the element holds both unit indices, and its values are in SI: the 10 cm typed for D
  // is stored as 0.1 m.
  const auto& d = as<OrificeData>(element);
  EXPECT_EQ(d.uA, 1);
  EXPECT_EQ(d.uD, 1);
  expectNear(d.D, 0.1, "D");
  expectNear(d.A, 0.785398175 * 0.01, "A");
  // C = Cd sqrt2 A, using the default Cd of 0.6 and the stored area of 0.00785398 m².
  expectNear(d.C, 0.6 * kSqrt2 * 0.785398175 * 0.01, "C");
}

// ---- leakage kinds ----

TEST(AfeSheets, TheLeakageKindSwitchesTheTypeAndTheEnabledArea) {
  Harness h;
  AirflowElement element = newAirflowElement(1, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  // Records which of the three amount fields accept typing right now.
  auto enabled = [&] {
    return std::vector<bool>{sheet->field("item")->enabled, sheet->field("length")->enabled,
                             sheet->field("area")->enabled};
  };
  // A new type 1 element counts leakage per item, so only the item field is open.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(sheet->field("kind")->choices,
            (std::vector<std::string>{"Per item", "Per unit length", "Per unit area"}));
  ASSERT_TRUE(sheet->edit("item", "10"));
  // Choosing index 2 (per unit area) switches the working copy to type 3 and clears the per-item
  // amount typed just before.
  ASSERT_TRUE(sheet->choose("kind", 2));
  EXPECT_EQ(sheet->work().type, 3);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(as<LeakageData>(sheet->work()).perItem, 0.0f);
  EXPECT_EQ(number(*sheet->field("item")), 0.0);
  // A disabled area takes no typing.
  EXPECT_FALSE(sheet->edit("item", "5"));
  ASSERT_TRUE(sheet->edit("area", "3"));
  // Moving to per unit length makes the type 2, and the area typed at the line above is cleared in
  // turn.
  ASSERT_TRUE(sheet->choose("kind", 1));
  EXPECT_EQ(sheet->work().type, 2);
  EXPECT_EQ(as<LeakageData>(sheet->work()).perArea, 0.0f);
  // The length is still 0, so the coefficient readout shows "--" instead of a number.
  EXPECT_EQ(sheet->field("C")->text, "--");
  // OK with no area is refused and changes nothing.
  sheet->edit("name", "leak");
  // A zero amount for the chosen kind is refused with an ERROR. The sheet stays open, and the
  // element keeps type 1 and its empty name.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("Leakage area must be greater than 0."));
  EXPECT_EQ(h.d.ui.events().back().caption, "ERROR");
  EXPECT_EQ(sheet->state(), SheetState::Open);
  EXPECT_EQ(element.type, 1);
  EXPECT_EQ(element.name, "");
  ASSERT_TRUE(sheet->edit("length", "4"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.type, 2);
  // 4 cm²/m is stored as 4e-4 m²/m. The switch to type 2 reaches the element only on this OK.
  expectNear(as<LeakageData>(element).perLength, 4e-4, "per length");
}

TEST(AfeSheets, TheFirstLeakageInIpStartsFromItsOwnDefaults) {
  bool pending = true;
  NewElementDefaults ip = ipDefaults();
  // The flag is passed by pointer, so newAirflowElement can clear the caller's variable.
  ip.firstIpLeakagePending = &pending;
  // Other types leave the exception for the first leakage element.
  newAirflowElement(0, ip);
  EXPECT_TRUE(pending);
  // Type 2 is the first leakage element made under IP, so it takes the exception and clears the
  // flag.
  AirflowElement first = newAirflowElement(2, ip);
  EXPECT_FALSE(pending);
  // The flag is now false, so this type 1 element gets the ordinary leakage defaults checked
  // below.
  AirflowElement second = newAirflowElement(1, ip);
  const auto& a = as<LeakageData>(first);
  EXPECT_EQ(a.Cd, 1.0f);
  EXPECT_EQ(a.dPr, 4.0f);
  EXPECT_EQ((std::vector<int>{a.uItem, a.uLength, a.uArea, a.udPr}),
            (std::vector<int>{1, 1, 1, 1}));
  const auto& b = as<LeakageData>(second);
  EXPECT_EQ(b.Cd, 0.6f);
  EXPECT_EQ(b.dPr, 10.0f);
  EXPECT_EQ((std::vector<int>{b.uItem, b.uLength, b.uArea, b.udPr}),
            (std::vector<int>{2, 2, 2, 0}));
  // SI defaults never take the exception.
  bool siPending = true;
  NewElementDefaults si = siDefaults();
  si.firstIpLeakagePending = &siPending;
  EXPECT_EQ(as<LeakageData>(newAirflowElement(1, si)).Cd, 0.6f);
  // Under SI defaults the flag stays set, even though a leakage element was made.
  EXPECT_TRUE(siPending);

  Harness h;
  auto sheet = makeOneWaySheet(h.context, first);
  // The element is type 2, so its kind radio shows 1. The stored dPr of 4 Pa is shown in unit 1 as
  // 4 / 248.84 in. H20.
  expectShown(*sheet,
              {{"kind", 1, ""},
               {"Cd", 1, ""},
               {"dPr", 4 / kInH2O, "in. H20"},
               {"length", 0, "in²/ft"},
               {"n", 0.65, ""}},
              "first IP");
}

// ---- refusals of OK ----

TEST(AfeSheets, NamesMustBeNewToTheList) {
  Harness h;
  AirflowElement taken = newAirflowElement(0, siDefaults());
  taken.name = "door1";
  // The list holds its own copy, and the returned reference is the one reopened further down.
  AirflowElement& listed = h.list.addElement(taken);

  AirflowElement element = newAirflowElement(9, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  sheet->edit("name", "door1");
  // The duplicate name is refused before anything is written, so the crack's C is still 0
  // afterwards.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("May not use existing name"));
  EXPECT_EQ(sheet->state(), SheetState::Open);
  EXPECT_EQ(element.name, "");
  EXPECT_EQ(as<CrackData>(element).C, 0.0f);
  sheet->edit("name", "crack1");
  EXPECT_TRUE(sheet->ok());

  // An element keeps its own name; Cancel leaves it as it was.
  h.d.ui.clear();
  // When a listed element is reopened, its own name "door1" does not count as a clash.
  auto again = makeOneWaySheet(h.context, listed);
  again->edit("Cd", "0.9");
  EXPECT_TRUE(again->ok());
  EXPECT_THAT(h.d.messages(), IsEmpty());
  // C = 0.9 × sqrt2 × 0.01, using the default area of 0.01.
  expectNear(as<OrificeData>(listed).C, 0.9 * kSqrt2 * 0.01, "C");
  auto cancelled = makeOneWaySheet(h.context, listed);
  cancelled->edit("Cd", "0.5");
  cancelled->cancel();
  // Cancel leaves Cd at the 0.9 stored by the previous OK, not at the 0.5 typed here.
  EXPECT_EQ(as<OrificeData>(listed).Cd, 0.9f);

  // Too long a name is refused by the name rules.
  AirflowElement other = newAirflowElement(20, siDefaults());
  auto longName = makeOneWaySheet(h.context, other);
  // This name has sixteen characters.
  longName->edit("name", "sixteen_chars_xx");
  EXPECT_FALSE(longName->ok());
  // The only message since the clear is this refusal.
  EXPECT_EQ(h.d.messages().size(), 1u);
}

// The defaults are dP1 4, F1 0.019, dP2 10 and F2 0.029. Setting dP2 to 4 makes the pressures
// equal, and setting F2 to 0.019 makes the flows equal; when both pairs are equal, only the
// pressure notice is given.
TEST(AfeSheets, EqualTestPointsAreRefusedPressuresFirst) {
  struct Case {
    std::int16_t type;
    std::vector<Act> acts;
    std::string notice;
  } cases[] = {
      {17, {edit("dP2", "4"), edit("F2", "0.019")}, "The pressures must be different"},
      {17, {edit("dP2", "4")}, "The pressures must be different"},
      {17, {edit("F2", "0.019")}, "The flows must be different"},
      {8, {edit("dP2", "4"), edit("F2", "0.019")}, "The pressures must be different"},
      {8, {edit("F2", "0.019")}, "The flows must be different"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    for (const Act& a : c.acts) ASSERT_TRUE(perform(*sheet, a));
    // Typing shows no notice: the readouts show there is nothing to derive.
    EXPECT_THAT(h.d.messages(), IsEmpty());
    // Type 17 shows its coefficient a and type 8 shows its C; with an equal pair, both read "--".
    EXPECT_EQ(sheet->field(c.type == 17 ? "a" : "C")->text, "--");
    sheet->edit("name", "t");
    EXPECT_FALSE(sheet->ok());
    EXPECT_THAT(h.d.messages(), ElementsAre(c.notice));
    EXPECT_EQ(h.d.ui.events().back().caption, "ERROR");
    EXPECT_EQ(sheet->state(), SheetState::Open);
    EXPECT_EQ(element.name, "");
  }
}

// Type 14 starts with both a and b at 0, so OK is refused at once.
TEST(AfeSheets, QuadraticCoefficientsMayNotBothBeZero) {
  Harness h;
  AirflowElement element = newAirflowElement(14, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  sheet->edit("name", "q");
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("The coefficients a and b may not both be 0."));
  // One of them is enough: a linear or a purely quadratic relation.
  ASSERT_TRUE(sheet->edit("b", "2"));
  EXPECT_TRUE(sheet->ok());
  // The untouched coefficient a stays 0 through the OK.
  EXPECT_EQ(as<QuadraticData>(element).a, 0.0f);
}

// ---- readouts and the curve ----

const chart::Series* curveSeries(const Sheet& sheet) {
  const auto& chart = sheet.field("curve")->chart;
  if (!chart || chart->plots.empty() || chart->plots[0].series.empty()) return nullptr;
  return &chart->plots[0].series[0];
}

TEST(AfeSheets, ReadoutsAndCurveFollowTheTypedValues) {
  Harness h;
  AirflowElement element = newAirflowElement(0, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  // The defaults give C = 0.6 × 1.414213562 × 0.01 = 0.0084853.
  expectNear(number(*sheet->field("C")), 0.0084853, "C");
  const auto& chart = sheet->field("curve")->chart;
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->x.title, "Pressure Difference");
  EXPECT_EQ(chart->x.unit, "Pa");
  EXPECT_EQ(chart->plots[0].y.title, "Mass Flow Rate");
  EXPECT_EQ(chart->plots[0].y.unit, "kg/s");
  const chart::Series* s = curveSeries(*sheet);
  ASSERT_TRUE(s);
  // 201 points from -50 to 50 Pa lie 0.5 Pa apart, which puts index 100 exactly at 0 Pa.
  ASSERT_EQ(s->x.size(), 201u);
  ASSERT_EQ(s->y.size(), 201u);
  EXPECT_EQ(s->x.front(), -50.0);
  EXPECT_EQ(s->x.back(), 50.0);
  // Turbulent at 50 Pa: F = C sqrt(rho) dP^n, the same both ways; nothing at 0.
  const double F50 = 0.6 * kSqrt2 * 0.01 * kRootRho * std::sqrt(50.0);
  expectNear(s->y.back(), F50, "F(50)");
  expectNear(s->y.front(), -F50, "F(-50)");
  EXPECT_EQ(s->y[100], 0.0);

  // A unit choice changes no value: the same chart stays.
  const auto* shown = chart.get();
  ASSERT_TRUE(sheet->changeUnit("A", 2));
  EXPECT_EQ(sheet->field("curve")->chart.get(), shown);
  ASSERT_TRUE(sheet->edit("Cd", "0.3"));
  // Editing a value builds a new chart object.
  EXPECT_NE(sheet->field("curve")->chart.get(), shown);
  expectNear(number(*sheet->field("C")), 0.3 * kSqrt2 * 0.01, "C after Cd");
  // Halving Cd from 0.6 to 0.3 halves C, and with it the flow at 50 Pa.
  expectNear(curveSeries(*sheet)->y.back(), F50 / 2, "F(50) after Cd");
  EXPECT_THAT(h.d.messages(), IsEmpty());
  // The element itself is untouched until OK.
  EXPECT_EQ(as<OrificeData>(element).Cd, 0.6f);
}

// After a refused entry and a valid one, the readouts are those of the valid value, as when it
// had been typed alone.
TEST(AfeSheets, ReadoutsFollowTheLastAcceptedValue) {
  const struct {
    std::int16_t type;
    std::string id, refused, accepted;
  } cases[] = {
      {0, "Cd", "1.01", "0.3"}, {0, "A", "1e-7", "0.02"},   {0, "D", "0.000001", "0.3"},
      {4, "Cf", "0.05", "0.5"}, {7, "dP", "0.00001", "10"}, {9, "W", "0.001", "5"},
      {10, "H", "0.001", "6"},  {11, "A", "0.001", "4"},    {16, "d", "0.0001", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.id);
    // Lists every read-only field on the first page as "id=text", in page order, so two sheets can
    // be compared whole.
    const auto readouts = [](const Sheet& sheet) {
      std::vector<std::string> shown;
      for (const auto& f : sheet.page(0).fields)
        if (f->kind == FieldKind::ReadOnly) shown.push_back(f->id + "=" + f->text);
      return shown;
    };
    // A separate harness with only the accepted value typed gives the reference readouts.
    Harness alone;
    AirflowElement first = newAirflowElement(c.type, siDefaults());
    auto expected = makeOneWaySheet(alone.context, first);
    ASSERT_TRUE(expected->edit(c.id, c.accepted));

    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    const std::vector<std::string> before = readouts(*sheet);
    EXPECT_FALSE(sheet->edit(c.id, c.refused));
    // A refused entry must leave every readout as it was.
    EXPECT_EQ(readouts(*sheet), before);
    ASSERT_TRUE(sheet->edit(c.id, c.accepted));
    EXPECT_EQ(readouts(*sheet), readouts(*expected));
    // If the accepted value left the readouts unchanged, the comparison with the reference would
    // prove nothing; this rules that out.
    EXPECT_NE(readouts(*sheet), before);
  }
}

TEST(AfeSheets, CurvesOfTheOtherModels) {
  struct Case {
    std::int16_t type;
    std::vector<Act> acts;
    double at50, atMinus50;
  } cases[] = {
      // Two openings together carry twice one half's flow.
      {19,
       {},
       2 * 0.78 * kSqrt2 * 0.8 * kRootRho * std::sqrt(50.0),
       -2 * 0.78 * kSqrt2 * 0.8 * kRootRho * std::sqrt(50.0)},
      {18,
       {},
       0.78 * kSqrt2 * 1.6 * kRootRho * std::sqrt(50.0),
       -0.78 * kSqrt2 * 1.6 * kRootRho * std::sqrt(50.0)},
      // Each damper side has its own law; the volume form scales with density.
      {12, {}, 0.01 * kRho * std::sqrt(50.0), -0.0001 * kRho * std::sqrt(50.0)},
      {13, {}, 0.01 * std::sqrt(50.0), -0.0001 * std::sqrt(50.0)},
      {20, {}, 1.0, 1.0},
      {21, {}, kRho, kRho},
      // dP = b F^2 in mass form: F = sqrt(dP / b).
      {15, {edit("b", "2")}, 5.0, -5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    for (const Act& a : c.acts) ASSERT_TRUE(perform(*sheet, a));
    const chart::Series* s = curveSeries(*sheet);
    ASSERT_TRUE(s);
    // The last point is at x = 50 and the first at x = -50.
    expectNear(s->y.back(), c.at50, "F(50)");
    expectNear(s->y.front(), c.atMinus50, "F(-50)");
  }
  // Coefficients that give no flow draw no curve.
  Harness h;
  AirflowElement q = newAirflowElement(14, siDefaults());
  auto sheet = makeOneWaySheet(h.context, q);
  // Type 14 defaults to a = b = 0: the chart exists but holds no series.
  EXPECT_FALSE(curveSeries(*sheet));
  EXPECT_TRUE(sheet->field("curve")->chart);
}

TEST(AfeSheets, TheCurveIsTheFlowOfTheDerivedCoefficients) {
  // The slope of the plotted curve matches the model's derivative: a crack through its
  // laminar and turbulent ranges.
  Harness h;
  AirflowElement element = newAirflowElement(9, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  const chart::Series* s = curveSeries(*sheet);
  ASSERT_TRUE(s);
  // This n belongs to the default 2 mm crack, the same value as the crack case in AfeSheetsTest.
  const double n = 0.68394;
  // The factor 2 is the default crack length of 2 m.
  const double C = std::pow(0.0092, n) * 2 * kRootRho * 0.0097;
  // On the 0.5 Pa grid, indices 0, 40, 150 and 200 fall at -50, -30, 25 and 50 Pa.
  for (std::size_t i : {0u, 40u, 150u, 200u}) {
    const double dP = s->x[i];
    // The flow takes the sign of dP, so the same law holds in both directions.
    expectNear(s->y[i], (dP < 0 ? -1 : 1) * C * kRootRho * std::pow(std::abs(dP), n), "F");
  }
}

}  // namespace
}  // namespace mz::test
