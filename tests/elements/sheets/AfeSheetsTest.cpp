// The sheets of the airflow element types 0 to 21: the fields each shows on a new element (SI
// and IP defaults), the coefficients OK derives from typed values (against closed forms of the
// derivation rules), the opening sizes, and elements made through a sheet surviving the project
// file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "AfeSheetsFixture.h"
#include "model/Project.h"
#include "prjfile/PrjFile.h"

namespace mz::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One row of the per-type table: the defaults a new element shows in each unit system, what to
// type, and the checks on the element after OK.
struct TypeCase {
  std::int16_t type;
  // Whether the sheet is expected to have an "icon" field.
  bool icon;
  std::vector<Shown> si;
  // Checked on a separate element built with ipDefaults, before the SI sheet is opened.
  std::vector<Shown> ip;
  // Performed in order on the SI sheet, and each act must succeed.
  std::vector<Act> acts;
  // Runs on the caller's element after OK, so it sees only what OK wrote.
  std::function<void(const AirflowElement&)> expect;
};

// A type may appear in several cases (0, 1, 5/6, 10). The main test requires every type from 0 to
// 21 to appear at least once.
std::vector<TypeCase> typeCases() {
  std::vector<TypeCase> cases;
  // Orifice: the default area with Cd 0.6 gives C = 0.0084853; a new area moves the diameter.
  cases.push_back(
      {0,
       true,
       {{"A", 0.01, "m²"}, {"D", 0.112838, "m"}, {"Cd", 0.6, ""}, {"n", 0.5, ""}, {"Re", 30, ""}},
       {{"A", 0.01 / kFt2, "ft²"}, {"D", 0.112838 / kFt, "ft"}},
       {},
       [](const AirflowElement& e) {
         const auto& d = as<OrificeData>(e);
         // 0.6 × 1.414213562 × 0.01 = 0.0084853.
         expectNear(d.C, 0.0084853, "C");
         expectNear(d.laminar, laminarOf(d.C, 0.5, 0.01, 0.112838, 30, FlowForm::DensityRoot),
                    "laminar");
       }});
  cases.push_back({0,
                   true,
                   {},
                   {},
                   {edit("A", "0.02"), edit("Cd", "0.7"), edit("n", "0.6"), edit("Re", "50")},
                   [](const AirflowElement& e) {
                     const auto& d = as<OrificeData>(e);
                     // Only A was typed, so D is derived: sqrt(4 × 0.02 / pi), about 0.1596 m.
                     const double D = std::sqrt(4 * 0.02 / kPi);
                     expectNear(d.D, D, "D");
                     // C = Cd sqrt2 A = 0.7 × 1.41421 × 0.02, about 0.019799.
                     expectNear(d.C, 0.7 * kSqrt2 * 0.02, "C");
                     expectNear(d.laminar, laminarOf(d.C, 0.6, 0.02, D, 50, FlowForm::DensityRoot),
                                "laminar");
                   }});
  // Leakage per item: 10 cm2 at 4 Pa, Cd 1, n 0.65 gives C = 0.0011487.
  cases.push_back({1,
                   true,
                   {{"kind", 0, ""},
                    {"item", 0, "cm²"},
                    {"length", 0, "cm²/m"},
                    {"area", 0, "cm²/m²"},
                    {"Cd", 0.6, ""},
                    {"dPr", 10, "Pa"},
                    {"n", 0.65, ""}},
                   {{"item", 0, "cm²"}, {"Cd", 0.6, ""}, {"dPr", 10, "Pa"}},
                   {edit("item", "10"), edit("dPr", "4"), edit("Cd", "1"), edit("n", "0.65")},
                   [](const AirflowElement& e) {
                     EXPECT_EQ(e.type, 1);
                     const auto& d = as<LeakageData>(e);
                     // C = Cd sqrt2 A dPr^(0.5 − n), with 10 cm² stored as 0.001 m²: 1 × 1.41421 ×
                     // 0.001 × 4^-0.15 ≈ 0.0011487.
                     expectNear(d.C, 0.0011487, "C");
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.65, 0.001, std::sqrt(0.001), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // Choosing per unit length makes the element a "plr_leak2".
  cases.push_back(
      {1, true, {}, {}, {choose("kind", 1), edit("length", "5")}, [](const AirflowElement& e) {
         EXPECT_EQ(e.type, 2);
         const auto& d = as<LeakageData>(e);
         expectNear(d.perLength, 5e-4, "per length");
         // The same law with the default Cd of 0.6 and dPr of 10: 10^-0.15 × 0.6 × sqrt2 × 5e-4,
         // since 5 cm²/m is 5e-4 m²/m.
         expectNear(d.C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 5e-4, "C");
       }});
  cases.push_back(
      {2, true, {{"kind", 1, ""}}, {}, {edit("length", "2")}, [](const AirflowElement& e) {
         // Opened directly, type 2 shows kind 1 and stays type 2 after OK.
         EXPECT_EQ(e.type, 2);
         expectNear(as<LeakageData>(e).C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 2e-4, "C");
       }});
  cases.push_back(
      {3, true, {{"kind", 2, ""}}, {}, {edit("area", "2")}, [](const AirflowElement& e) {
         // Type 3 uses the same law, with the amount per unit area: 2 cm²/m² is 2e-4.
         EXPECT_EQ(e.type, 3);
         expectNear(as<LeakageData>(e).C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 2e-4, "C");
       }});
  cases.push_back({4,
                   true,
                   {{"A", 0.01, "m²"}, {"Cf", 0.6, ""}},
                   {{"A", 0.01 / kFt2, "ft²"}, {"Cf", 0.6, ""}},
                   {edit("A", "0.05"), edit("Cf", "0.8")},
                   [](const AirflowElement& e) {
                     const auto& d = as<ConnectionData>(e);
                     // C = Cf sqrt2 A = 0.8 × 1.41421 × 0.05. The exponent n is fixed at 0.5
                     // rather than typed.
                     expectNear(d.C, 0.8 * kSqrt2 * 0.05, "C");
                     EXPECT_EQ(d.n, 0.5f);
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.5, 0.05, std::sqrt(0.05), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // Coefficients in volume and mass form: the laminar branch from the equivalent area.
  for (std::int16_t type : {5, 6}) {
    cases.push_back({type,
                     true,
                     {{"C", 0.01, ""}, {"n", 0.5, ""}},
                     {{"C", 0.01, ""}, {"n", 0.5, ""}},
                     {edit("C", "0.02"), edit("n", "0.6")},
                     [type](const AirflowElement& e) {
                       const auto& d = as<PowerLawData>(e);
                       // The area handed to laminarOf comes from the typed C, and its square root
                       // serves as the diameter.
                       const double A = 0.02 / 0.6 * std::sqrt(kRho / 2);
                       expectNear(d.laminar,
                                  laminarOf(0.02, 0.6, A, std::sqrt(A), 30,
                                            type == 5 ? FlowForm::Volume : FlowForm::Mass),
                                  "laminar");
                     }});
  }
  cases.push_back({7,
                   true,
                   {{"dP", 4, "Pa"}, {"F", 0.019, "kg/s"}, {"n", 0.5, ""}},
                   {{"dP", 4 / kInH2O, "in. H20"}, {"F", 0.019 * kScfm, "scfm"}},
                   {edit("dP", "10"), edit("F", "0.05"), edit("n", "0.6")},
                   [](const AirflowElement& e) {
                     const auto& d = as<TestPointData>(e);
                     // C = F / (dP^n rootRho) = 0.05 / (10^0.6 × 1.097315).
                     const double C = 0.05 / (std::pow(10.0, 0.6) * kRootRho);
                     const double A = C / (0.6 * kSqrt2);
                     expectNear(d.C, C, "C");
                     expectNear(d.laminar,
                                laminarOf(C, 0.6, A, std::sqrt(A), 30, FlowForm::DensityRoot),
                                "laminar");
                   }});
  cases.push_back(
      {8,
       true,
       {{"dP1", 4, "Pa"}, {"F1", 0.019, "kg/s"}, {"dP2", 10, "Pa"}, {"F2", 0.029, "kg/s"}},
       {{"dP1", 4 / kInH2O, "in. H20"},
        {"F1", 0.019 * kScfm, "scfm"},
        {"dP2", 10 / kInH2O, "in. H20"},
        {"F2", 0.029 * kScfm, "scfm"}},
       {edit("dP1", "2"), edit("F1", "0.01"), edit("dP2", "8"), edit("F2", "0.03")},
       [](const AirflowElement& e) {
         const auto& d = as<TwoTestPointData>(e);
         // n = ln(F2/F1) / ln(dP2/dP1); the points (2, 0.01) and (8, 0.03) give ln 3 / ln 4 ≈
         // 0.7925.
         const double n = std::log(3.0) / std::log(4.0);
         expectNear(d.n, n, "n");
         // C is fitted through the first point: F1 / (dP1^n rootRho).
         expectNear(d.C, 0.01 / (std::pow(2.0, n) * kRootRho), "C");
       }});
  // A crack 2 mm wide: n = 0.5 + 0.5 e^-1 = 0.68394.
  cases.push_back({9,
                   false,
                   {{"L", 2, "m"}, {"W", 2, "mm"}},
                   {{"L", 2 / kFt, "ft"}, {"W", 0.002 / kFt * 12, "in"}},
                   {edit("L", "3")},
                   [](const AirflowElement& e) {
                     const auto& d = as<CrackData>(e);
                     const double n = 0.68394;
                     expectNear(d.n, n, "n");
                     // The same law as the curve test, with the new length of 3 m instead of 2.
                     expectNear(d.C, std::pow(0.0092, n) * 3 * kRootRho * 0.0097, "C");
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, n, 0.006, 2 * 0.006 / 3.002, 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // Closed treads, no people, 3 m by 12.5 m2: Ae = 3.1125, C = 2.64104.
  cases.push_back({10,
                   true,
                   {{"H", 3, "m"}, {"A", 12.5, "m²"}, {"people", 0, ""}, {"treads", 0, ""}},
                   {{"H", 4 / kFt, "ft"}, {"A", 12.5 / kFt2, "ft²"}},
                   {},
                   [](const AirflowElement& e) {
                     const auto& d = as<StairwellData>(e);
                     // 0.6 × sqrt2 × 3.1125 = 2.64104.
                     expectNear(d.C, 2.64104, "C");
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.5, 3.1125, std::sqrt(3.1125), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  cases.push_back(
      {10, true, {}, {}, {edit("people", "1"), choose("treads", 1)}, [](const AirflowElement& e) {
         // The chosen treads index is stored as is.
         EXPECT_EQ(as<StairwellData>(e).treads, 1);
         // With one person and treads choice 1, the area is (1 − 0.14) × 0.089 × 3 × 12.5 ≈ 2.8703
         // m².
         expectNear(as<StairwellData>(e).C, 0.6 * kSqrt2 * (1 - 0.14) * 0.089 * 3 * 12.5, "C");
       }});
  // A shaft: friction at Reynolds numbers 4000 and 40000 over one level.
  cases.push_back({11,
                   true,
                   {{"H", 3, "m"}, {"A", 6, "m²"}, {"P", 10, "m"}, {"e", 0.1, "m"}},
                   {{"H", 4 / kFt, "ft"}, {"A", 6 / kFt2, "ft²"}, {"P", 10 / kFt, "ft"}},
                   {edit("A", "8"), edit("P", "12"), edit("e", "0.05")},
                   [](const AirflowElement& e) {
                     const auto& d = as<ShaftData>(e);
                     // The hydraulic diameter is 4A/P = 32/12 ≈ 2.667 m, so the relative roughness
                     // e/D is 0.01875.
                     const double A = 8, H = 3, D = 4 * A / 12, r = 0.05 / D;
                     // Each velocity comes from V = Re mu / (rho D) at Re 4000, and ten times that
                     // at Re 40000.
                     const double V1 = 4000 * kMu / (kRho * D), V2 = 10 * V1;
                     // The friction drop over height H uses the Colebrook factor: f H/D rho V²/2.
                     const double dP1 = colebrook(r, 4000) * H / D * kRho * V1 * V1 / 2;
                     const double dP2 = colebrook(r, 40000) * H / D * kRho * V2 * V2 / 2;
                     // The flows differ by a factor of 10, so n = ln 10 / ln(dP2/dP1).
                     const double n = std::log(10.0) / std::log(dP2 / dP1);
                     expectNear(d.n, n, "n");
                     // The mass flow at point 1 is V1 rho A; C passes the power law through (dP1,
                     // that flow).
                     expectNear(d.C, V1 * kRho * A / (std::pow(dP1, n) * kRootRho), "C");
                   }});
  for (std::int16_t type : {12, 13}) {
    cases.push_back(
        {type,
         false,
         {{"Cpos", 0.01, ""}, {"npos", 0.5, ""}, {"Cneg", 0.0001, ""}, {"nneg", 0.5, ""}},
         {{"Cpos", 0.01, ""}, {"Cneg", 0.0001, ""}},
         {edit("Cpos", "0.02"), edit("npos", "0.6"), edit("Cneg", "0.001"), edit("nneg", "0.7")},
         [type](const AirflowElement& e) {
           const auto& d = as<BackdraftData>(e);
           // The negative-direction values are stored exactly as typed.
           EXPECT_EQ(d.Cneg, 0.001f);
           EXPECT_EQ(d.nneg, 0.7f);
           const double A = 0.02 / 0.6 * std::sqrt(kRho / 2);
           const double Ft = 30 * kMu * A / std::sqrt(A);
           // Type 12 scales by rho, and type 13 does not. Only the positive side (Cpos 0.02, npos
           // 0.6) sets the laminar value.
           const double scale = type == 12 ? 0.02 * kRho : 0.02;
           const double dPt = std::pow(Ft / scale, 1 / 0.6);
           expectNear(d.laminar, Ft * kMu / (dPt * kRho), "laminar");
         }});
  }
  for (std::int16_t type : {14, 15}) {
    cases.push_back({type,
                     true,
                     {{"a", 0, ""}, {"b", 0, ""}},
                     {{"a", 0, ""}, {"b", 0, ""}},
                     {edit("a", "2"), edit("b", "3")},
                     [](const AirflowElement& e) {
                       // Both coefficients are stored as typed, with nothing derived.
                       EXPECT_EQ(as<QuadraticData>(e).a, 2.0f);
                       EXPECT_EQ(as<QuadraticData>(e).b, 3.0f);
                     }});
  }
  cases.push_back(
      {16,
       false,
       {{"L", 2, "m"}, {"W", 2, "mm"}, {"d", 5, "cm"}, {"bends", 2, ""}},
       {{"L", 2 / kFt, "ft"}, {"W", 0.002 / kFt * 12, "in"}, {"d", 0.05 / kFt * 12, "in"}},
       {edit("L", "1"), edit("W", "3"), edit("d", "10"), edit("bends", "3")},
       [](const AirflowElement& e) {
         const auto& d = as<QuadraticCrackData>(e);
         // The typed values converted to metres: W 3 mm, L 1 m, d 10 cm.
         const double W = 0.003, L = 1, depth = 0.1;
         // a = 12 mu d / (rho W³ L).
         expectNear(d.a, 12 * kMu * depth / (kRho * W * W * W * L), "a");
         // b = 4.5 / (2 rho W² L²), with W = 0.003 and L = 1.
         expectNear(d.b, 4.5 / (2 * kRho * W * W * L * L), "b");
       }});
  cases.push_back(
      {17,
       true,
       {{"dP1", 4, "Pa"}, {"F1", 0.019, "kg/s"}, {"dP2", 10, "Pa"}, {"F2", 0.029, "kg/s"}},
       {{"dP1", 4 / kInH2O, "in. H20"}, {"F2", 0.029 * kScfm, "scfm"}},
       {edit("dP1", "5"), edit("F1", "0.01"), edit("dP2", "20"), edit("F2", "0.03")},
       [](const AirflowElement& e) {
         const auto& d = as<QuadraticTestData>(e);
         // a F + b F^2 = dP through both points, by Cramer's rule.
         const double F1 = 0.01, F2 = 0.03, det = F1 * F2 * F2 - F2 * F1 * F1;
         // The determinant is F1F2² − F2F1² = 0.01 × 0.0009 − 0.03 × 0.0001 = 6e-6.
         expectNear(d.a, (5 * F2 * F2 - 20 * F1 * F1) / det, "a");
         expectNear(d.b, (F1 * 20 - F2 * 5) / det, "b");
       }});
  cases.push_back(
      {18,
       true,
       {{"dTmin", 0.01, "°C"}, {"h", 2, "m"}, {"w", 0.8, "m"}, {"Cd", 0.78, ""}, {"n", 0.5, ""}},
       {{"dTmin", 0.018, "°F"}, {"h", 2 / kFt, "ft"}, {"w", 0.8 / kFt, "ft"}},
       {edit("h", "2.5"), edit("w", "1"), edit("Cd", "0.6")},
       [](const AirflowElement& e) {
         const auto& d = as<DoorData>(e);
         // C = Cd sqrt2 h w, with h 2.5 and w 1.
         expectNear(d.C, 0.6 * kSqrt2 * 2.5, "C");
         // The hydraulic diameter is 2A/(h+w) = 5 / 3.5.
         expectNear(d.laminar, laminarOf(d.C, 0.5, 2.5, 5 / 3.5, 30, FlowForm::DensityRoot),
                    "laminar");
       }});
  cases.push_back({19,
                   true,
                   {{"h", 2, "m"}, {"w", 0.8, "m"}, {"Cd", 0.78, ""}, {"n", 0.5, ""}},
                   {{"h", 2 / kFt, "ft"}, {"w", 0.8 / kFt, "ft"}},
                   {edit("h", "3"), edit("w", "1.2")},
                   [](const AirflowElement& e) {
                     const auto& d = as<TwoOpeningData>(e);
                     // C uses half of the 3 × 1.2 opening, which is 1.8 m².
                     expectNear(d.C, 0.78 * kSqrt2 * 1.8, "C");
                     expectNear(d.dh, 2 * 3.0 / 9, "dh");
                     // The laminar check takes the half area of 1.8 and the diameter 2 × 1.8 / (3
                     // + 1.2) = 3.6 / 4.2.
                     expectNear(d.laminar,
                                laminarOf(d.C, 0.5, 1.8, 3.6 / 4.2, 30, FlowForm::DensityRoot),
                                "laminar");
                   }});
  cases.push_back({20,
                   false,
                   {{"flow", 1, "kg/s"}},
                   {{"flow", kScfm, "scfm"}},
                   {edit("flow", "0.5")},
                   [](const AirflowElement& e) { EXPECT_EQ(as<ConstantFlowData>(e).flow, 0.5f); }});
  cases.push_back(
      {21,
       false,
       {{"flow", 1, "m³/s"}},
       {{"flow", 2118.88, "cfm"}},
       {edit("flow", "0.25")},
       [](const AirflowElement& e) { EXPECT_EQ(as<ConstantFlowData>(e).flow, 0.25f); }});
  return cases;
}

TEST(AfeSheets, EveryTypeShowsItsDefaultsAndDerivesOnOk) {
  // One slot for each type from 0 to 21; every slot must be set by at least one case.
  std::vector<bool> covered(22, false);
  for (const TypeCase& c : typeCases()) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    covered[static_cast<std::size_t>(c.type)] = true;
    Harness h;
    // The IP defaults are checked on a separate element in the same harness.
    AirflowElement ip = newAirflowElement(c.type, ipDefaults());
    auto ipSheet = makeOneWaySheet(h.context, ip);
    ASSERT_TRUE(ipSheet);
    expectShown(*ipSheet, c.ip, "IP");

    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    ASSERT_TRUE(sheet);
    EXPECT_THAT(sheet->caption(), HasSubstr("Airflow Element: "));
    expectShown(*sheet, c.si, "SI");
    EXPECT_EQ(sheet->field("icon") != nullptr, c.icon);
    ASSERT_TRUE(sheet->field("curve"));
    EXPECT_EQ(sheet->field("curve")->kind, FieldKind::Chart);

    // EXPECT rather than ASSERT, so a failing act is reported by id and the case goes on to OK.
    for (const Act& a : c.acts) EXPECT_TRUE(perform(*sheet, a)) << a.id;
    EXPECT_TRUE(sheet->edit("name", "elem"));
    // Nothing reaches the caller's element before OK.
    EXPECT_EQ(element.name, "");
    // On failure, the messages raised so far are printed.
    ASSERT_TRUE(sheet->ok()) << testing::PrintToString(h.d.messages());
    // A successful OK raises no message at all.
    EXPECT_THAT(h.d.messages(), IsEmpty());
    EXPECT_EQ(element.name, "elem");
    c.expect(element);
  }
  for (std::size_t t = 0; t < covered.size(); ++t) EXPECT_TRUE(covered[t]) << "type " << t;
}

TEST(AfeSheets, OnlyTheTypesTheyServeGetASheet) {
  Harness h;
  // Types past 21, and negative types, get no sheet.
  for (std::int16_t type : {22, 23, 27, 28, -1}) {
    AirflowElement e = newAirflowElement(type, siDefaults());
    EXPECT_FALSE(makeOneWaySheet(h.context, e)) << type;
  }
  // An element whose data are of another model is not bound to the wrong fields.
  AirflowElement wrong = newAirflowElement(0, siDefaults());
  // A type 0 element carrying crack data is refused instead of being bound.
  wrong.typeData = CrackData{};
  EXPECT_FALSE(makeOneWaySheet(h.context, wrong));
}

TEST(AfeSheets, TheOpeningSizeSetsOneWayAndTwoWayIcons) {
  struct Case {
    std::int16_t type;
    int shown;
    std::uint8_t small, large;
  } cases[] = {{0, 0, 23, 25}, {10, 1, 23, 25}, {11, 1, 23, 25}, {18, 0, 24, 27}, {19, 0, 24, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    EXPECT_EQ(sheet->field("icon")->selected, c.shown);
    EXPECT_EQ(sheet->field("icon")->choices,
              (std::vector<std::string>{"Small opening", "Large opening"}));
    // Picks the option that was not shown.
    ASSERT_TRUE(sheet->choose("icon", 1 - c.shown));
    sheet->edit("name", "x");
    ASSERT_TRUE(sheet->ok());
    // Choosing large stores the case's large value, and choosing small stores its small value.
    EXPECT_EQ(element.icon, c.shown == 0 ? c.large : c.small);
  }
}

// ---- the project file ----

std::string writeText(Project& project) {
  Diagnostics d;
  std::string text;
  EXPECT_TRUE(writeProjectText(d.reporter, project, {}, text))
      << testing::PrintToString(d.messages());
  return text;
}

TEST(AfeSheets, ElementsMadeThroughTheSheetsSurviveTheProjectFile) {
  struct Made {
    std::int16_t type;
    std::vector<Act> acts;
  };
  // Each group is written into a project of its own, so one file holds several element types at
  // once.
  const std::vector<Made> groups[] = {
      {{0, {edit("A", "0.03"), edit("Re", "40")}},
       {1, {choose("kind", 2), edit("area", "1.5")}},
       {8, {edit("F2", "0.04")}},
       {11, {edit("A", "7")}}},
      {{13, {edit("Cneg", "0.002")}},
       {16, {edit("bends", "4")}},
       {17, {edit("F2", "0.035")}},
       {19, {edit("h", "2.2")}},
       {21, {edit("flow", "0.3")}}},
  };
  for (const auto& group : groups) {
    auto project = std::make_unique<Project>();
    project->addLevel(nullptr);
    for (std::size_t k = 0; k < group.size(); ++k) {
      Diagnostics d;
      UnitConverter units(d.reporter);
      // The context is bound to the project's own list, so name checks see the earlier elements of
      // the group.
      AirflowSheetContext context{d.reporter, units, project->airflowElements, {}, {}, {}};
      AirflowElement element = newAirflowElement(group[k].type, siDefaults());
      auto sheet = makeOneWaySheet(context, element);
      for (const Act& a : group[k].acts) ASSERT_TRUE(perform(*sheet, a));
      // The names e0, e1 and so on are distinct within a group.
      std::string name = "e";
      name.append(std::to_string(k));
      sheet->edit("name", name);
      ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
      // The element is added to the list after OK; the size check further down counts these
      // additions.
      project->airflowElements.addElement(element);
    }
    const std::string first = writeText(*project);
    Diagnostics d;
    auto again = std::make_unique<Project>();
    ProjectFileInfo info;
    // A return of 0 means the read succeeded.
    ASSERT_EQ(readProjectText(d.reporter, again, info, first), 0)
        << testing::PrintToString(d.messages());
    EXPECT_EQ(again->airflowElements.size(), group.size());
    // Rewriting the project read back must reproduce the first text exactly, so every stored value
    // survives the round trip.
    EXPECT_EQ(writeText(*again), first);
  }
}

}  // namespace
}  // namespace mz::test
