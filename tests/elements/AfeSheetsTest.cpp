// The sheets of the airflow element types 0 to 21: the fields each shows on a new element (SI
// and IP defaults), the coefficients OK derives from typed values (against closed forms of the
// derivation rules), the field bounds, the linked orifice fields, the leakage kinds, the
// refusals of OK, the readouts and the flow curve, and elements made through a sheet surviving
// the project file.

#include "elements/AfeTypeSheets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "elements/FlowPhysics.h"
#include "elements/Units.h"
#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "results/Chart.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Air density in kg/m³ as the tests use it: flow in volume form is multiplied by it and mass flows
// in scfm are divided by it.
constexpr double kRho = 1.2041;
// The viscosity in the Reynolds-number relations below: a mass flow at Reynolds number Re through
// area A and diameter D is Re·kMu·A/D.
constexpr double kMu = 1.81625e-5;
// The square root of kRho (1.097315² ≈ 1.2041), used where the flow law is F = C·√ρ·dPⁿ.
constexpr double kRootRho = 1.097315;
constexpr double kSqrt2 = 1.414213562;
constexpr double kPi = 3.1415927;
// Metres per foot; kFt2 is its square, so an area in m² divided by kFt2 is in ft².
constexpr double kFt = 0.3048;
constexpr double kFt2 = 0.09290304;
// Pascals per inch of water: a pressure in Pa divided by it is the value shown in "in. H20".
constexpr double kInH2O = 248.84;
constexpr double kScfm = 2118.88 / kRho;  // scfm per kg/s

// The laminar coefficient whose laminar flow meets the power law where the Reynolds number in
// the opening reaches Re.
double laminarOf(double C, double n, double A, double D, double Re, FlowForm form) {
  // Ft is the mass flow at which the opening reaches Reynolds number Re.
  const double Ft = Re * kMu * A / D;
  // The power law is F = scale·dPⁿ, and scale depends on the flow form. Volume form multiplies C
  // by ρ, mass form uses C as it is, and the density-root form multiplies by √ρ.
  const double scale = form == FlowForm::Volume ? C * kRho
                       : form == FlowForm::Mass ? C
                                                : C * kRootRho;
  // dPt is the pressure at which the power law carries Ft. The floor of 1e-10 keeps the division
  // below from reaching zero when Ft/scale underflows.
  const double dPt = std::max(std::pow(Ft / scale, 1.0 / n), 1e-10);
  // A laminar coefficient L gives F = L·ρ·dP/μ, so this L makes the laminar line pass through
  // (dPt, Ft), where it meets the power law.
  return Ft * kMu / (dPt * kRho);
}

// Colebrook's friction factor by plain fixed-point iteration.
double colebrook(double r, double Re) {
  // x stands for 1/√f. 200 rounds from x = 5 settle it for the relative roughness and Reynolds
  // numbers the shaft case uses, and f = 1/x² is returned.
  double x = 5.0;
  for (int i = 0; i < 200; ++i) x = -2.0 * std::log10(r / 3.7 + 2.51 * x / Re);
  return 1.0 / (x * x);
}

void expectNear(double actual, double expected, const char* what) {
  // The tolerance is relative (2 parts in 100000) so large and small coefficients are checked
  // alike. The added 1e-12 lets an expected value of exactly 0 pass when the actual value is 0.
  EXPECT_NEAR(actual, expected, 2e-5 * std::abs(expected) + 1e-12) << what;
}

// ---- fixture ----

struct Harness {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks marks;
  ElementList<AirflowElement> list{"AfeLst", marks};
  AirflowSheetContext context{d.reporter, units, list, {}, {}, {}};
};

NewElementDefaults siDefaults() {
  // Value-initialised defaults give the SI units every "si" expectation below is written in.
  return {};
}

NewElementDefaults ipDefaults() {
  NewElementDefaults d;
  d.ip = true;
  d.massFlowUnit = 1;  // scfm
  // The level height feeds the height defaults: the shaft and stairwell show H as 4 m in ft under
  // these defaults, against 3 m under SI.
  d.levelHeight = 4.0f;
  return d;
}

double number(const Field& f) {
  // std::stod throws on text that is not a number, such as the "--" readout, so only numeric
  // fields may be read this way.
  return std::stod(f.text);
}

const Field& fieldOf(const Sheet& sheet, std::string_view id) {
  const Field* f = sheet.field(id);
  // Throwing rather than returning null makes a missing field fail the current case with its id,
  // instead of dereferencing null.
  if (!f) throw std::runtime_error("no field " + std::string(id));
  return *f;
}

// A field as a new element shows it: a number with its unit, a radio's choice or an integer.
struct Shown {
  std::string id;
  double value;
  std::string unit;
};

// Each field gets a trace of system and id, so a failure names which default of which unit system
// is off.
void expectShown(const Sheet& sheet, const std::vector<Shown>& shown, const char* system) {
  for (const Shown& s : shown) {
    SCOPED_TRACE(std::string(system) + " " + s.id);
    const Field& f = fieldOf(sheet, s.id);
    // A radio is compared by its selected index, and anything else by its number and unit label.
    if (f.kind == FieldKind::Radio) {
      EXPECT_EQ(f.selected, static_cast<int>(s.value));
    } else {
      expectNear(number(f), s.value, s.id.c_str());
      EXPECT_EQ(f.unitLabel, s.unit);
    }
  }
}

// What the user does in a sheet.
struct Act {
  // Edit uses text; Unit and Choose use index, as the unit choice or the radio choice.
  enum Kind { Edit, Unit, Choose } kind;
  std::string id;
  std::string text;
  int index = 0;
};
Act edit(std::string id, std::string text) {
  return {Act::Edit, std::move(id), std::move(text)};
}
Act choose(std::string id, int index) {
  return {Act::Choose, std::move(id), {}, index};
}

// Returns what the sheet returns, so a refused edit, unit change or choice shows up as false at
// the caller.
bool perform(Sheet& sheet, const Act& a) {
  switch (a.kind) {
    case Act::Edit:
      return sheet.edit(a.id, a.text);
    case Act::Unit:
      return sheet.changeUnit(a.id, a.index);
    case Act::Choose:
      return sheet.choose(a.id, a.index);
  }
  // Reached only for a kind value outside the three enumerators.
  return false;
}

// One type's scenario. icon says whether the sheet has an "icon" field, si and ip list defaults to
// check, acts are applied in order, and expect checks the caller's element after OK.
struct TypeCase {
  std::int16_t type;
  bool icon;
  std::vector<Shown> si;
  std::vector<Shown> ip;
  std::vector<Act> acts;
  std::function<void(const AirflowElement&)> expect;
};

template <class T>
const T& as(const AirflowElement& e) {
  // std::get throws std::bad_variant_access when the element holds another data alternative, so a
  // wrong model fails the case instead of reading the wrong fields.
  return std::get<T>(e.typeData);
}

// At least one case for each type 0 to 21. The main test checks this coverage, so a new type needs
// a case here.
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
         // 0.6·√2·0.01 = 0.0084853. The default diameter is √(4·0.01/π) = 0.112838 m, and the
         // laminar coefficient is taken at the default Re of 30.
         const auto& d = as<OrificeData>(e);
         expectNear(d.C, 0.0084853, "C");
         expectNear(d.laminar, laminarOf(d.C, 0.5, 0.01, 0.112838, 30, FlowForm::DensityRoot),
                    "laminar");
       }});
  // New area 0.02 m² gives D = √(0.08/π) = 0.159577 m and C = 0.7·√2·0.02 = 0.019799. The laminar
  // join uses the new n and Re.
  cases.push_back({0,
                   true,
                   {},
                   {},
                   {edit("A", "0.02"), edit("Cd", "0.7"), edit("n", "0.6"), edit("Re", "50")},
                   [](const AirflowElement& e) {
                     const auto& d = as<OrificeData>(e);
                     // The diameter is recomputed from the typed area, not typed itself, so it
                     // checks the area-to-diameter link on OK.
                     const double D = std::sqrt(4 * 0.02 / kPi);
                     expectNear(d.D, D, "D");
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
                     // The closed form here is C = Cd·√2·area·dPr^(0.5−n). 10 cm² is 0.001 m², and
                     // 0.001·√2·4^(−0.15) = 0.0011487. The laminar join uses the square root of
                     // the area as the diameter.
                     const auto& d = as<LeakageData>(e);
                     expectNear(d.C, 0.0011487, "C");
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.65, 0.001, std::sqrt(0.001), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // Choosing per unit length makes the element a "plr_leak2".
  cases.push_back(
      {1, true, {}, {}, {choose("kind", 1), edit("length", "5")}, [](const AirflowElement& e) {
         // 5 cm²/m is stored as 5e-4 m²/m. 10^−0.15 is dPr^(0.5−n) at the defaults dPr 10 and n
         // 0.65, so C = 0.70795·0.84853·5e-4 ≈ 3.0036e-4.
         EXPECT_EQ(e.type, 2);
         const auto& d = as<LeakageData>(e);
         expectNear(d.perLength, 5e-4, "per length");
         expectNear(d.C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 5e-4, "C");
       }});
  // A new type-2 element opens with the per-unit-length kind selected, and 2 cm²/m gives the same
  // factor times 2e-4.
  cases.push_back(
      {2, true, {{"kind", 1, ""}}, {}, {edit("length", "2")}, [](const AirflowElement& e) {
         EXPECT_EQ(e.type, 2);
         expectNear(as<LeakageData>(e).C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 2e-4, "C");
       }});
  // Type 3 opens on the per-unit-area kind, and 2 cm²/m² is 2e-4 m²/m².
  cases.push_back(
      {3, true, {{"kind", 2, ""}}, {}, {edit("area", "2")}, [](const AirflowElement& e) {
         EXPECT_EQ(e.type, 3);
         expectNear(as<LeakageData>(e).C, std::pow(10.0, -0.15) * 0.6 * kSqrt2 * 2e-4, "C");
       }});
  cases.push_back({4,
                   true,
                   {{"A", 0.01, "m²"}, {"Cf", 0.6, ""}},
                   {{"A", 0.01 / kFt2, "ft²"}, {"Cf", 0.6, ""}},
                   {edit("A", "0.05"), edit("Cf", "0.8")},
                   [](const AirflowElement& e) {
                     // C = 0.8·√2·0.05 = 0.056569. The exponent stays exactly 0.5 whatever was
                     // typed, hence the exact float compare.
                     const auto& d = as<ConnectionData>(e);
                     expectNear(d.C, 0.8 * kSqrt2 * 0.05, "C");
                     EXPECT_EQ(d.n, 0.5f);
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.5, 0.05, std::sqrt(0.05), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // Coefficients in volume and mass form: the laminar branch from the equivalent area.
  for (std::int16_t type : {5, 6}) {
    // Types 5 and 6 share the same fields and defaults. They differ only in the flow form the
    // laminar branch is joined in.
    cases.push_back({type,
                     true,
                     {{"C", 0.01, ""}, {"n", 0.5, ""}},
                     {{"C", 0.01, ""}, {"n", 0.5, ""}},
                     {edit("C", "0.02"), edit("n", "0.6")},
                     [type](const AirflowElement& e) {
                       const auto& d = as<PowerLawData>(e);
                       // The equivalent area 0.02/0.6·√(ρ/2) = 0.025864 m², whose square root
                       // serves as the diameter in the laminar join.
                       const double A = 0.02 / 0.6 * std::sqrt(kRho / 2);
                       expectNear(d.laminar,
                                  laminarOf(0.02, 0.6, A, std::sqrt(A), 30,
                                            type == 5 ? FlowForm::Volume : FlowForm::Mass),
                                  "laminar");
                     }});
  }
  // Defaults are 4 Pa and 0.019 kg/s. In IP the pressure is shown in "in. H20" and the flow in
  // scfm.
  cases.push_back({7,
                   true,
                   {{"dP", 4, "Pa"}, {"F", 0.019, "kg/s"}, {"n", 0.5, ""}},
                   {{"dP", 4 / kInH2O, "in. H20"}, {"F", 0.019 * kScfm, "scfm"}},
                   {edit("dP", "10"), edit("F", "0.05"), edit("n", "0.6")},
                   [](const AirflowElement& e) {
                     const auto& d = as<TestPointData>(e);
                     // The power law through the single test point: C = 0.05/(10^0.6·√ρ) =
                     // 0.05/(3.98107·1.097315) ≈ 0.011446. The area for the laminar join is
                     // C/(0.6·√2).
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
         // Both points fix the exponent: n = ln(F2/F1)/ln(dP2/dP1) = ln(0.03/0.01)/ln(8/2) =
         // ln3/ln4 ≈ 0.79248. C then follows from the first point.
         const double n = std::log(3.0) / std::log(4.0);
         expectNear(d.n, n, "n");
         expectNear(d.C, 0.01 / (std::pow(2.0, n) * kRootRho), "C");
       }});
  // A crack 2 mm wide: n = 0.5 + 0.5 e^-1 = 0.68394.
  cases.push_back({9,
                   false,
                   {{"L", 2, "m"}, {"W", 2, "mm"}},
                   {{"L", 2 / kFt, "ft"}, {"W", 0.002 / kFt * 12, "in"}},
                   {edit("L", "3")},
                   [](const AirflowElement& e) {
                     // Length 3 m and the default width of 2 mm give an opening of 3·0.002 = 0.006
                     // m². 2·0.006/3.002 is twice the area over length plus width. The exponent
                     // does not depend on the typed length.
                     const auto& d = as<CrackData>(e);
                     const double n = 0.68394;
                     expectNear(d.n, n, "n");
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
                     // 3.1125 is 0.083·3·12.5, and C = 0.6·√2·3.1125 = 2.64104 with the default
                     // height and area.
                     const auto& d = as<StairwellData>(e);
                     expectNear(d.C, 2.64104, "C");
                     expectNear(
                         d.laminar,
                         laminarOf(d.C, 0.5, 3.1125, std::sqrt(3.1125), 30, FlowForm::DensityRoot),
                         "laminar");
                   }});
  // One person and treads choice 1 change the product to (1 − 0.14)·0.089·3·12.5 before the same
  // 0.6·√2 factor.
  cases.push_back(
      {10, true, {}, {}, {edit("people", "1"), choose("treads", 1)}, [](const AirflowElement& e) {
         EXPECT_EQ(as<StairwellData>(e).treads, 1);
         expectNear(as<StairwellData>(e).C, 0.6 * kSqrt2 * (1 - 0.14) * 0.089 * 3 * 12.5, "C");
       }});
  // A shaft: friction at Reynolds numbers 4000 and 40000 over one level.
  cases.push_back({11,
                   true,
                   {{"H", 3, "m"}, {"A", 6, "m²"}, {"P", 10, "m"}, {"e", 0.1, "m"}},
                   {{"H", 4 / kFt, "ft"}, {"A", 6 / kFt2, "ft²"}, {"P", 10 / kFt, "ft"}},
                   {edit("A", "8"), edit("P", "12"), edit("e", "0.05")},
                   [](const AirflowElement& e) {
                     // Hydraulic diameter D = 4A/P = 32/12 ≈ 2.667 m and relative roughness e/D =
                     // 0.01875. The flows at Re 4000 and 40000 differ tenfold, and the
                     // Darcy–Weisbach pressure drops over the height H give n = ln 10/ln(dP2/dP1).
                     const auto& d = as<ShaftData>(e);
                     const double A = 8, H = 3, D = 4 * A / 12, r = 0.05 / D;
                     const double V1 = 4000 * kMu / (kRho * D), V2 = 10 * V1;
                     const double dP1 = colebrook(r, 4000) * H / D * kRho * V1 * V1 / 2;
                     const double dP2 = colebrook(r, 40000) * H / D * kRho * V2 * V2 / 2;
                     const double n = std::log(10.0) / std::log(dP2 / dP1);
                     expectNear(d.n, n, "n");
                     // C comes from the first point: the mass flow V1·ρ·A divided by dP1ⁿ·√ρ.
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
           // The negative side is stored as typed. The laminar join is built from the positive
           // side only, with density scaling for type 12 and none for type 13.
           const auto& d = as<BackdraftData>(e);
           EXPECT_EQ(d.Cneg, 0.001f);
           EXPECT_EQ(d.nneg, 0.7f);
           const double A = 0.02 / 0.6 * std::sqrt(kRho / 2);
           const double Ft = 30 * kMu * A / std::sqrt(A);
           const double scale = type == 12 ? 0.02 * kRho : 0.02;
           // Unlike laminarOf, there is no floor on dPt here. The defaults keep Ft/scale well away
           // from zero.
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
                       // The typed a and b are stored as floats, so exact compares with 2.0f and
                       // 3.0f hold.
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
         // Width 3 mm is 0.003 m and depth 10 cm is 0.1 m. a is the viscous term 12μd/(ρW³L), and
         // b is 4.5/(2ρW²L²) for these inputs.
         const double W = 0.003, L = 1, depth = 0.1;
         expectNear(d.a, 12 * kMu * depth / (kRho * W * W * W * L), "a");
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
         // The area is h·w = 2.5·1 = 2.5 m², so C = 0.6·√2·2.5. The laminar diameter 5/3.5 is
         // 2hw/(h+w).
         const auto& d = as<DoorData>(e);
         expectNear(d.C, 0.6 * kSqrt2 * 2.5, "C");
         expectNear(d.laminar, laminarOf(d.C, 0.5, 2.5, 5 / 3.5, 30, FlowForm::DensityRoot),
                    "laminar");
       }});
  cases.push_back({19,
                   true,
                   {{"h", 2, "m"}, {"w", 0.8, "m"}, {"Cd", 0.78, ""}, {"n", 0.5, ""}},
                   {{"h", 2 / kFt, "ft"}, {"w", 0.8 / kFt, "ft"}},
                   {edit("h", "3"), edit("w", "1.2")},
                   [](const AirflowElement& e) {
                     // h = 3 and w = 1.2 give h·w = 3.6, and C uses half of it, 1.8. The laminar
                     // diameter 3.6/4.2 is 2·1.8/(h+w).
                     const auto& d = as<TwoOpeningData>(e);
                     expectNear(d.C, 0.78 * kSqrt2 * 1.8, "C");
                     expectNear(d.dh, 2 * 3.0 / 9, "dh");
                     expectNear(d.laminar,
                                laminarOf(d.C, 0.5, 1.8, 3.6 / 4.2, 30, FlowForm::DensityRoot),
                                "laminar");
                   }});
  // A constant mass flow of 1 kg/s shows as kScfm (about 1759.7) scfm under IP defaults.
  cases.push_back({20,
                   false,
                   {{"flow", 1, "kg/s"}},
                   {{"flow", kScfm, "scfm"}},
                   {edit("flow", "0.5")},
                   [](const AirflowElement& e) { EXPECT_EQ(as<ConstantFlowData>(e).flow, 0.5f); }});
  // A constant volume flow of 1 m³/s shows as 2118.88 cfm under IP defaults.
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
  // One flag per type 0 to 21. The final loop fails for any type no case marked.
  std::vector<bool> covered(22, false);
  for (const TypeCase& c : typeCases()) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    covered[static_cast<std::size_t>(c.type)] = true;
    Harness h;
    // The IP element is only opened to check its shown defaults; only the SI one is edited and
    // committed.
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

    // Every act must be accepted; a refusal prints the field id.
    for (const Act& a : c.acts) EXPECT_TRUE(perform(*sheet, a)) << a.id;
    EXPECT_TRUE(sheet->edit("name", "elem"));
    // Nothing reaches the caller's element before OK.
    EXPECT_EQ(element.name, "");
    // A refusal prints the collected messages, and a successful OK must also leave no message at
    // all.
    ASSERT_TRUE(sheet->ok()) << testing::PrintToString(h.d.messages());
    EXPECT_THAT(h.d.messages(), IsEmpty());
    // The sheet edits a working copy: the name and derived values reach the caller's element only
    // at OK.
    EXPECT_EQ(element.name, "elem");
    c.expect(element);
  }
  for (std::size_t t = 0; t < covered.size(); ++t) EXPECT_TRUE(covered[t]) << "type " << t;
}

TEST(AfeSheets, OnlyTheTypesTheyServeGetASheet) {
  Harness h;
  // 22 and 23 sit just past the covered range, 27 and 28 further out, and −1 below it; none gets a
  // sheet.
  for (std::int16_t type : {22, 23, 27, 28, -1}) {
    AirflowElement e = newAirflowElement(type, siDefaults());
    EXPECT_FALSE(makeOneWaySheet(h.context, e)) << type;
  }
  // An element whose data are of another model is not bound to the wrong fields.
  AirflowElement wrong = newAirflowElement(0, siDefaults());
  // The type number still says orifice, but the data hold a crack, so no sheet is built.
  wrong.typeData = CrackData{};
  EXPECT_FALSE(makeOneWaySheet(h.context, wrong));
}

TEST(AfeSheets, TheOpeningSizeSetsOneWayAndTwoWayIcons) {
  // shown is the icon choice a new element opens with. small and large are the icon numbers stored
  // for each choice; types 18 and 19 use a different pair.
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
    // Switching to the other choice shows which number OK stores: switching from small (0) must
    // store large, and from large (1) small.
    ASSERT_TRUE(sheet->choose("icon", 1 - c.shown));
    sheet->edit("name", "x");
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(element.icon, c.shown == 0 ? c.large : c.small);
  }
}

// ---- bounds ----

struct BoundCase {
  std::int16_t type;
  // Acts applied before the refused edit, so that bounds depending on other fields, such as the
  // shaft's area, can be moved first.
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
  // A fresh harness per case, so the single warning counted below belongs to this refusal alone.
  for (const BoundCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " " + c.id + " " + c.text);
    Harness h;
    AirflowElement element = newAirflowElement(c.type, siDefaults());
    auto sheet = makeOneWaySheet(h.context, element);
    for (const Act& a : c.before) ASSERT_TRUE(perform(*sheet, a));
    // Read before the refusal so that the field can be shown to keep its old value afterwards.
    const double before = number(*sheet->field(c.id));
    EXPECT_FALSE(sheet->edit(c.id, c.text));
    const auto events = h.d.ui.eventsOf(UiEvent::Kind::Message);
    // Exactly one message event with the caption "WARNING"; its text must contain the bound with
    // its unit.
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
  // At the default area of 6 m², P must be at least 3.11879 m and e at most 1.22474 m, so both are
  // refused.
  EXPECT_FALSE(sheet->edit("P", "3"));
  EXPECT_FALSE(sheet->edit("e", "1.4"));
  // With A = 9: 4·3/π = 3.8197 and 0.5·3 = 1.5, so P 3 is still refused but 4 and e 1.4 pass.
  ASSERT_TRUE(sheet->edit("A", "9"));  // P >= 3.8197, e <= 1.5
  EXPECT_FALSE(sheet->edit("P", "3"));
  EXPECT_TRUE(sheet->edit("P", "4"));
  EXPECT_TRUE(sheet->edit("e", "1.4"));
  // With A = 1: 4/π = 1.2732 and 0.5, so P 1.3 passes and e 0.6 is refused.
  ASSERT_TRUE(sheet->edit("A", "1"));  // P >= 1.2732, e <= 0.5
  EXPECT_TRUE(sheet->edit("P", "1.3"));
  EXPECT_FALSE(sheet->edit("e", "0.6"));
  // The unit choice survives the new bounds.
  ASSERT_TRUE(sheet->changeUnit("P", 2));
  // P is 1.3 m, shown as 130 in unit 2. The new area keeps that unit and leaves the shown value at
  // 130.
  ASSERT_TRUE(sheet->edit("A", "2"));
  EXPECT_EQ(sheet->field("P")->unit, 2);
  EXPECT_EQ(number(*sheet->field("P")), 130.0);
  // Four refusals above give four messages: P 3 twice, e 1.4 once and e 0.6 once.
  EXPECT_EQ(h.d.messages().size(), 4u);
}

// ---- the orifice's linked fields ----

TEST(AfeSheets, OrificeAreaAndDiameterFollowEachOtherInValueAndUnit) {
  Harness h;
  AirflowElement element = newAirflowElement(0, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  // D = √(4·0.02/π) = 0.15958 m. Typing D 0.2 then sets A = π/4·0.04 = 0.0314159 m².
  ASSERT_TRUE(sheet->edit("A", "0.02"));
  expectNear(number(*sheet->field("D")), std::sqrt(0.08 / kPi), "D from A");
  ASSERT_TRUE(sheet->edit("D", "0.2"));
  expectNear(number(*sheet->field("A")), 0.785398175 * 0.04, "A from D");
  // A unit on one is the unit on the other (cm2 and cm).
  ASSERT_TRUE(sheet->changeUnit("A", 2));
  EXPECT_EQ(sheet->field("D")->unit, 2);
  EXPECT_EQ(sheet->field("D")->unitLabel, "cm");
  expectNear(number(*sheet->field("D")), 20, "D in cm");
  expectNear(number(*sheet->field("A")), 314.159, "A in cm2");
  // Typed in the shared unit, the other follows in it.
  ASSERT_TRUE(sheet->edit("D", "10"));
  expectNear(number(*sheet->field("A")), 78.5398, "A in cm2 from D in cm");
  ASSERT_TRUE(sheet->changeUnit("D", 1));
  EXPECT_EQ(sheet->field("A")->unit, 1);
  EXPECT_EQ(sheet->field("A")->unitLabel, "ft²");
  // A refused diameter leaves both as they were.
  const std::string area = sheet->field("A")->text;
  // A zero diameter is below the bound, so the area keeps the exact text it had.
  EXPECT_FALSE(sheet->edit("D", "0"));
  EXPECT_EQ(sheet->field("A")->text, area);
  sheet->edit("name", "o");
  ASSERT_TRUE(sheet->ok());
  // Both unit choices are stored as 1 (feet). D and A are stored in metres: 10 cm is 0.1 m and the
  // area π/4·0.01 m².
  const auto& d = as<OrificeData>(element);
  EXPECT_EQ(d.uA, 1);
  EXPECT_EQ(d.uD, 1);
  expectNear(d.D, 0.1, "D");
  expectNear(d.A, 0.785398175 * 0.01, "A");
  expectNear(d.C, 0.6 * kSqrt2 * 0.785398175 * 0.01, "C");
}

// ---- leakage kinds ----

TEST(AfeSheets, TheLeakageKindSwitchesTheTypeAndTheEnabledArea) {
  Harness h;
  AirflowElement element = newAirflowElement(1, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  // The enabled flags of the three leakage-amount fields, in kind order: item, length, area.
  auto enabled = [&] {
    return std::vector<bool>{sheet->field("item")->enabled, sheet->field("length")->enabled,
                             sheet->field("area")->enabled};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(sheet->field("kind")->choices,
            (std::vector<std::string>{"Per item", "Per unit length", "Per unit area"}));
  ASSERT_TRUE(sheet->edit("item", "10"));
  // Choosing per unit area switches the working element to type 3 and zeroes the per-item amount,
  // both in the data and in the field.
  ASSERT_TRUE(sheet->choose("kind", 2));
  EXPECT_EQ(sheet->work().type, 3);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(as<LeakageData>(sheet->work()).perItem, 0.0f);
  EXPECT_EQ(number(*sheet->field("item")), 0.0);
  // A disabled area takes no typing.
  EXPECT_FALSE(sheet->edit("item", "5"));
  ASSERT_TRUE(sheet->edit("area", "3"));
  // Back to per unit length: type 2, and the area just typed is zeroed. With no length yet, the C
  // readout shows "--".
  ASSERT_TRUE(sheet->choose("kind", 1));
  EXPECT_EQ(sheet->work().type, 2);
  EXPECT_EQ(as<LeakageData>(sheet->work()).perArea, 0.0f);
  EXPECT_EQ(sheet->field("C")->text, "--");
  // OK with no area is refused and changes nothing.
  sheet->edit("name", "leak");
  // The refusal is an "ERROR" message. The sheet stays open and the caller's element keeps type 1
  // and an empty name.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("Leakage area must be greater than 0."));
  EXPECT_EQ(h.d.ui.events().back().caption, "ERROR");
  EXPECT_EQ(sheet->state(), SheetState::Open);
  EXPECT_EQ(element.type, 1);
  EXPECT_EQ(element.name, "");
  // A length typed after the refusal lets the same sheet commit: type 2 and 4 cm²/m stored as
  // 4e-4.
  ASSERT_TRUE(sheet->edit("length", "4"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.type, 2);
  expectNear(as<LeakageData>(element).perLength, 4e-4, "per length");
}

TEST(AfeSheets, TheFirstLeakageInIpStartsFromItsOwnDefaults) {
  // The flag is shared through a pointer: the first leakage element made under IP defaults clears
  // it, and later ones get the ordinary defaults.
  bool pending = true;
  NewElementDefaults ip = ipDefaults();
  ip.firstIpLeakagePending = &pending;
  // Other types leave the exception for the first leakage element.
  newAirflowElement(0, ip);
  EXPECT_TRUE(pending);
  // The first leakage takes Cd 1, dPr 4 and unit choice 1 for all four units.
  AirflowElement first = newAirflowElement(2, ip);
  EXPECT_FALSE(pending);
  // The flag is now clear, so this one gets Cd 0.6, dPr 10 and units 2, 2, 2, 0.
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
  // Under SI defaults the flag is neither read as an exception nor cleared.
  EXPECT_EQ(as<LeakageData>(newAirflowElement(1, si)).Cd, 0.6f);
  EXPECT_TRUE(siPending);

  Harness h;
  // A type-2 element opens on the per-unit-length kind. 4 Pa is shown as 4/248.84 ≈ 0.016074 in.
  // H20, and the length in in²/ft.
  auto sheet = makeOneWaySheet(h.context, first);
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
  // The sheets' context refers to this list, so the name of the element added here counts as
  // taken.
  AirflowElement& listed = h.list.addElement(taken);

  AirflowElement element = newAirflowElement(9, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  sheet->edit("name", "door1");
  // On a refused OK neither the name nor the derived C reaches the caller's element; C stays at
  // its default of 0.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("May not use existing name"));
  EXPECT_EQ(sheet->state(), SheetState::Open);
  EXPECT_EQ(element.name, "");
  EXPECT_EQ(as<CrackData>(element).C, 0.0f);
  sheet->edit("name", "crack1");
  EXPECT_TRUE(sheet->ok());

  // An element keeps its own name; Cancel leaves it as it was.
  h.d.ui.clear();
  // Messages were cleared above, so the counts below start from zero. A listed element opened
  // again may keep its own name.
  auto again = makeOneWaySheet(h.context, listed);
  again->edit("Cd", "0.9");
  EXPECT_TRUE(again->ok());
  EXPECT_THAT(h.d.messages(), IsEmpty());
  // C is derived again from the new Cd: 0.9·√2·0.01.
  expectNear(as<OrificeData>(listed).C, 0.9 * kSqrt2 * 0.01, "C");
  auto cancelled = makeOneWaySheet(h.context, listed);
  cancelled->edit("Cd", "0.5");
  // Cancel discards the working copy, so the listed element keeps Cd 0.9.
  cancelled->cancel();
  EXPECT_EQ(as<OrificeData>(listed).Cd, 0.9f);

  // Too long a name is refused by the name rules.
  AirflowElement other = newAirflowElement(20, siDefaults());
  auto longName = makeOneWaySheet(h.context, other);
  // The 16-character name is refused by OK with exactly one message.
  longName->edit("name", "sixteen_chars_xx");
  EXPECT_FALSE(longName->ok());
  EXPECT_EQ(h.d.messages().size(), 1u);
}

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
    // Defaults are 4 Pa and 0.019 kg/s at the first point, so typing these into the second point
    // makes the two points equal.
    for (const Act& a : c.acts) ASSERT_TRUE(perform(*sheet, a));
    // Typing shows no notice: the readouts show there is nothing to derive.
    EXPECT_THAT(h.d.messages(), IsEmpty());
    // Type 17 reads out "a", type 8 reads out "C". Either way "--" stands for a value that cannot
    // be derived.
    EXPECT_EQ(sheet->field(c.type == 17 ? "a" : "C")->text, "--");
    sheet->edit("name", "t");
    EXPECT_FALSE(sheet->ok());
    EXPECT_THAT(h.d.messages(), ElementsAre(c.notice));
    EXPECT_EQ(h.d.ui.events().back().caption, "ERROR");
    EXPECT_EQ(sheet->state(), SheetState::Open);
    EXPECT_EQ(element.name, "");
  }
}

TEST(AfeSheets, QuadraticCoefficientsMayNotBothBeZero) {
  Harness h;
  AirflowElement element = newAirflowElement(14, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  sheet->edit("name", "q");
  // The new quadratic element opens with a = b = 0, which OK refuses.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(h.d.messages(), ElementsAre("The coefficients a and b may not both be 0."));
  // One of them is enough: a linear or a purely quadratic relation.
  ASSERT_TRUE(sheet->edit("b", "2"));
  // b alone is accepted, and a is stored as 0.
  EXPECT_TRUE(sheet->ok());
  EXPECT_EQ(as<QuadraticData>(element).a, 0.0f);
}

// ---- readouts and the curve ----

const chart::Series* curveSeries(const Sheet& sheet) {
  // Null when no chart exists, or when it has no plot or no series. Callers treat a null as "no
  // curve drawn".
  const auto& chart = sheet.field("curve")->chart;
  if (!chart || chart->plots.empty() || chart->plots[0].series.empty()) return nullptr;
  return &chart->plots[0].series[0];
}

TEST(AfeSheets, ReadoutsAndCurveFollowTheTypedValues) {
  Harness h;
  AirflowElement element = newAirflowElement(0, siDefaults());
  auto sheet = makeOneWaySheet(h.context, element);
  expectNear(number(*sheet->field("C")), 0.0084853, "C");
  const auto& chart = sheet->field("curve")->chart;
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->x.title, "Pressure Difference");
  EXPECT_EQ(chart->x.unit, "Pa");
  EXPECT_EQ(chart->plots[0].y.title, "Mass Flow Rate");
  EXPECT_EQ(chart->plots[0].y.unit, "kg/s");
  const chart::Series* s = curveSeries(*sheet);
  ASSERT_TRUE(s);
  // 201 points from −50 to 50 Pa are a 0.5 Pa step, so index 100 is exactly 0 Pa.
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
  EXPECT_NE(sheet->field("curve")->chart.get(), shown);
  expectNear(number(*sheet->field("C")), 0.3 * kSqrt2 * 0.01, "C after Cd");
  // Halving Cd from 0.6 to 0.3 halves C and so halves the flow at 50 Pa.
  expectNear(curveSeries(*sheet)->y.back(), F50 / 2, "F(50) after Cd");
  EXPECT_THAT(h.d.messages(), IsEmpty());
  // The element itself is untouched until OK.
  EXPECT_EQ(as<OrificeData>(element).Cd, 0.6f);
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
    expectNear(s->y.back(), c.at50, "F(50)");
    expectNear(s->y.front(), c.atMinus50, "F(-50)");
  }
  // Coefficients that give no flow draw no curve.
  Harness h;
  // Type 14 opens with a = b = 0, so a chart exists but holds no series.
  AirflowElement q = newAirflowElement(14, siDefaults());
  auto sheet = makeOneWaySheet(h.context, q);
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
  const double n = 0.68394;
  // C of the default crack: length 2 m instead of the 3 m used in the type table.
  const double C = std::pow(0.0092, n) * 2 * kRootRho * 0.0097;
  // Index i is at −50 + 0.5·i Pa: −50, −30, 25 and 50. The sign of dP sets the sign of the flow.
  for (std::size_t i : {0u, 40u, 150u, 200u}) {
    const double dP = s->x[i];
    expectNear(s->y[i], (dP < 0 ? -1 : 1) * C * kRootRho * std::pow(std::abs(dP), n), "F");
  }
}

// ---- the project file ----

std::string writeText(Project& project) {
  test::Diagnostics d;
  std::string text;
  // EXPECT rather than ASSERT because this helper returns a value; a failure prints the writer's
  // messages and returns whatever text was produced.
  EXPECT_TRUE(writeProjectText(d.reporter, project, {}, text))
      << testing::PrintToString(d.messages());
  return text;
}

TEST(AfeSheets, ElementsMadeThroughTheSheetsSurviveTheProjectFile) {
  struct Made {
    std::int16_t type;
    std::vector<Act> acts;
  };
  // Two projects, each holding several types made through sheets. The groups are written, read and
  // written again separately.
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
    // Each project gets one level before its elements are added.
    project->addLevel(nullptr);
    for (std::size_t k = 0; k < group.size(); ++k) {
      test::Diagnostics d;
      UnitConverter units(d.reporter);
      // The context refers to the project's own list, so each name is checked against the elements
      // already added to the project.
      AirflowSheetContext context{d.reporter, units, project->airflowElements, {}, {}, {}};
      AirflowElement element = newAirflowElement(group[k].type, siDefaults());
      auto sheet = makeOneWaySheet(context, element);
      for (const Act& a : group[k].acts) ASSERT_TRUE(perform(*sheet, a));
      // Names e0, e1 and so on stay distinct within a group, so no OK is refused for a taken name.
      sheet->edit("name", "e" + std::to_string(k));
      ASSERT_TRUE(sheet->ok()) << testing::PrintToString(d.messages());
      // OK writes only to element; adding it to the project is a separate step.
      project->airflowElements.addElement(element);
    }
    const std::string first = writeText(*project);
    test::Diagnostics d;
    auto again = std::make_unique<Project>();
    ProjectFileInfo info;
    // A result of 0 means the text was read without error.
    ASSERT_EQ(readProjectText(d.reporter, again, info, first), 0)
        << testing::PrintToString(d.messages());
    EXPECT_EQ(again->airflowElements.size(), group.size());
    // Writing the read project again must give the same text, so every field written survives
    // reading.
    EXPECT_EQ(writeText(*again), first);
  }
}

}  // namespace
}  // namespace mz
