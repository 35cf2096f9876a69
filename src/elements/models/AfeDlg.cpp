/*
 * Turns the data of each airflow element model into the coefficients the flow calculation uses (C,
 * n, the laminar coefficient and model-specific values) and writes them back into the element's
 * data. deriveAirflowElement picks a derive function by element type and by the data alternative
 * it expects. Most derive functions compute in double and check with storable that every value
 * stays finite and positive in single precision before writing any of them, so a refused
 * derivation leaves the data as it was. Refusals show a notice through the reporter and return
 * false with its text. Helpers keep an orifice's area and diameter in step and keep a leakage
 * element to one area kind.
 */
#include "elements/models/AfeDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "foundation/Heap.h"
#include "model/DataElements.h"
#include "physics/FlowPhysics.h"
#include "physics/Linear.h"

namespace mz {

namespace {

constexpr double kSqrt2 = 1.414213562;
constexpr double kOrificeCd = 0.8485281372;             // 0.6 sqrt(2)
constexpr double kEquivalentArea = 0.7759188778024178;  // sqrt(rho / 2)

constexpr const char* kPressuresDiffer = "The pressures must be different";
constexpr const char* kFlowsDiffer = "The flows must be different";
constexpr const char* kFanRequired = "Valid fan data and curve fit are required.";
constexpr const char* kContraflecture =
    "The fitted curve includes points of contraflecture. Either modify the fan curve or CANCEL.";
constexpr const char* kNoFreeDelivery =
    "The fitted fan curve has no free-delivery flow (no flow at which the pressure rise is zero). "
    "Either modify the fan curve or CANCEL.";

// Shows the text as a notice, then hands the same text back with the false result.
DeriveResult refuse(ErrorReporter& reporter, std::string text) {
  reporter.showMessage(2, {text});
  return {false, std::move(text)};
}

DeriveResult underivable(ErrorReporter& reporter, std::string_view name) {
  std::string text = "The coefficients of element ";
  text += name;
  text += " cannot be derived from its data.";
  return refuse(reporter, std::move(text));
}

// Every value finite and above zero once stored in single precision.
bool storable(std::initializer_list<double> values) {
  for (double v : values) {
    const float f = static_cast<float>(v);
    if (!std::isfinite(f) || !(f > 0.0f)) return false;
  }
  return true;
}

// A value as a project file keeps it: single precision written with "%g" and read back.
float asWritten(double value) {
  // "%g" keeps six significant digits, so 0.123456789 comes back as 0.123457.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<float>(value)));
  return std::strtof(text, nullptr);
}

}  // namespace

// Keeps area and diameter consistent: the diameter is recomputed from the area and uD is set from
// uA. setOrificeDiameter does the reverse.
void setOrificeArea(OrificeData& data, float area) {
  data.A = area;
  data.D = static_cast<float>(std::sqrt(4.0 * area / 3.1415927));
  data.uD = data.uA;
}

void setOrificeDiameter(OrificeData& data, float diameter) {
  data.D = diameter;
  data.A = static_cast<float>(0.785398175 * double(diameter) * diameter);
  data.uA = data.uD;
}

// Any kind outside 1 to 3 changes nothing. Otherwise the two areas not chosen are zeroed, so only
// the chosen one stays set.
void chooseLeakageKind(LeakageData& data, std::int16_t& type, std::int16_t kind) {
  if (kind < 1 || kind > 3) return;
  type = kind;
  if (kind != 1) data.perItem = 0.0f;
  if (kind != 2) data.perLength = 0.0f;
  if (kind != 3) data.perArea = 0.0f;
}

DeriveResult deriveOrifice(ErrorReporter& reporter, std::string_view name, OrificeData& data) {
  const double C = data.Cd * kSqrt2 * data.A;
  // Reading a project recomputes the diameter and the laminar coefficient from the values as
  // the file holds them ("%g"); deriving from the same values keeps a saved project the same
  // when it is read and saved again.
  const double D = orificeDiameter(asWritten(data.A));
  const double laminar = laminarCoefficient(asWritten(C), asWritten(data.n), asWritten(data.A), D,
                                            asWritten(data.Re), FlowForm::DensityRoot);
  // n and A are checked as well, though only C, D and laminar are written.
  if (!storable({C, laminar, data.n, data.A, D})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.D = static_cast<float>(D);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveLeakage(ErrorReporter& reporter, std::string_view name, LeakageData& data,
                           std::int16_t& type) {
  const float areas[3] = {data.perItem, data.perLength, data.perArea};
  // The stored type wins if its own area is positive; otherwise the first positive area in the
  // order item, length, area is used. For example, type 2 with perLength 0 and perArea 0.5 gives
  // kind 3, and chooseLeakageKind then sets type to 3 and zeroes the other areas.
  int kind = type >= 1 && type <= 3 && areas[type - 1] > 0.0f ? type : 0;
  for (int k = 1; k <= 3 && kind == 0; ++k)
    if (areas[k - 1] > 0.0f) kind = k;
  if (kind == 0) return refuse(reporter, "Leakage area must be greater than 0.");
  const double A = areas[kind - 1];
  // C scales Cd·√2·A by dPr^(0.5−n), so with n = 0.5 the reference pressure drops out, since dPr^0
  // = 1.
  const double C = std::pow(double(data.dPr), 0.5 - data.n) * data.Cd * kSqrt2 * A;
  const double laminar =
      laminarCoefficient(C, data.n, A, std::sqrt(A), 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar, data.n})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  chooseLeakageKind(data, type, static_cast<std::int16_t>(kind));
  return {};
}

DeriveResult deriveConnection(ErrorReporter& reporter, std::string_view name,
                              ConnectionData& data) {
  // The exponent is fixed at 0.5 and stored with the coefficients.
  const double C = data.Cf * kSqrt2 * data.A;
  const double laminar =
      laminarCoefficient(C, 0.5, data.A, std::sqrt(double(data.A)), 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.n = 0.5f;
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult derivePowerLaw(ErrorReporter& reporter, std::string_view name, PowerLawData& data,
                            FlowForm form) {
  // A is an area backed out of C and used only for the laminar coefficient; C and n themselves are
  // kept as entered.
  const double A = data.C / 0.6 * kEquivalentArea;
  const double laminar = laminarCoefficient(data.C, data.n, A, std::sqrt(A), 30.0, form);
  if (!storable({data.C, data.n, laminar})) return underivable(reporter, name);
  data.laminar = static_cast<float>(laminar);
  return {};
}

namespace {

// The density-root coefficient through one test point, and its laminar coefficient.
bool throughTestPoint(double dP, double F, double n, double& C, double& laminar) {
  // Solves F = C·dP^n·kRootAirDensity for C through the given point.
  C = F / (std::pow(dP, n) * kRootAirDensity);
  const double A = C / kOrificeCd;
  laminar = laminarCoefficient(C, n, A, std::sqrt(A), 30.0, FlowForm::DensityRoot);
  return storable({C, laminar, n, dP, F});
}

}  // namespace

DeriveResult deriveTestPoint(ErrorReporter& reporter, std::string_view name, TestPointData& data) {
  double C = 0.0, laminar = 0.0;
  if (!throughTestPoint(data.dP, data.F, data.n, C, laminar)) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveTwoTestPoints(ErrorReporter& reporter, std::string_view name,
                                 TwoTestPointData& data) {
  // Equal pressures would divide by ln 1 = 0; equal flows give n = 0, a flow that ignores the
  // pressure difference.
  if (data.dP1 == data.dP2) return refuse(reporter, kPressuresDiffer);
  if (data.F1 == data.F2) return refuse(reporter, kFlowsDiffer);
  // For example, dP1 = 1, dP2 = 4, F1 = 1 and F2 = 2 give n = ln 2 / ln 4 = 0.5, and C then comes
  // from the first point.
  const double n = std::log(double(data.F2) / data.F1) / std::log(double(data.dP2) / data.dP1);
  // A non-finite n, such as one from a zero or negative value inside a logarithm, passes this test
  // and is refused by storable instead.
  if (std::isfinite(n) && n <= 0.0)
    return refuse(reporter, "The flow must rise with the pressure difference.");
  double C = 0.0, laminar = 0.0;
  if (!throughTestPoint(data.dP1, data.F1, n, C, laminar)) return underivable(reporter, name);
  data.n = static_cast<float>(n);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveCrack(ErrorReporter& reporter, std::string_view name, CrackData& data) {
  const double W = data.W, L = data.L;
  // n falls from 1 at W = 0 towards 0.5 as the width grows; W = 0.001 gives 0.5 + 0.5·e^-0.5 ≈
  // 0.803.
  const double n = 0.5 + 0.5 * std::exp(-500.0 * W);
  const double C = std::pow(0.0092, n) * L * kRootAirDensity * 0.0097;
  // The area passed is W·L and the diameter 2WL/(W+L).
  const double laminar =
      laminarCoefficient(C, n, W * L, 2.0 * W * L / (W + L), 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar, W, L})) return underivable(reporter, name);
  data.n = static_cast<float>(n);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

double stairwellArea(const StairwellData& data) {
  // treads == 1 selects one pair of factors and any other value the other. For example, 4 people
  // give s = 2, so the factor is 1 − 0.28 = 0.72 for treads 1 and 1 − 0.48 = 0.52 otherwise. Once
  // the factor reaches zero or below, C is not positive and storable refuses it.
  const double s = std::sqrt(double(data.people));
  return data.treads == 1 ? (1.0 - 0.14 * s) * 0.089 * data.H * data.A
                          : (1.0 - 0.24 * s) * 0.083 * data.H * data.A;
}

DeriveResult deriveStairwell(ErrorReporter& reporter, std::string_view name, StairwellData& data) {
  const double Ae = stairwellArea(data);
  const double C = kOrificeCd * Ae;
  const double laminar =
      laminarCoefficient(C, data.n, Ae, std::sqrt(Ae), 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar, data.n})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveShaft(ErrorReporter& reporter, std::string_view name, ShaftData& data) {
  // Two points of Darcy friction over one level height, at Reynolds numbers 4000 and 40000,
  // fix the power law.
  const double rho = kAirDensity, A = data.A, H = data.H;
  // D = 4A/P, and r = e/D is passed with each Reynolds number to the friction factor.
  const double D = 4.0 * A / data.P;
  const double r = data.e / D;
  const double V1 = 0.07265 / (rho * D);
  const double F1 = V1 * rho * A;
  const double f1 = darcyFrictionFactor(r, 4000.0, 0.0);
  const double dP1 = f1 * (H / D) * rho * V1 * V1 / 2.0;
  // Ten times the velocity at the same D and density gives ten times the Reynolds number, matching
  // the 4000 and 40000 used.
  const double V2 = 10.0 * V1;
  const double F2 = V2 * rho * A;
  const double f2 = darcyFrictionFactor(r, 40000.0, f1);
  const double dP2 = f2 * (H / D) * rho * V2 * V2 / 2.0;
  // Since F2 = 10·F1, n = ln 10 / ln(dP2/dP1); equal friction factors would give dP2 = 100·dP1 and
  // n = 0.5.
  const double n = std::log(F2 / F1) / std::log(dP2 / dP1);
  const double C = F1 / (std::pow(dP1, n) * kRootAirDensity);
  const double laminar = laminarCoefficient(C, n, A, D, 1000.0, FlowForm::DensityRoot);
  if (!storable({n, C, laminar, H})) return underivable(reporter, name);
  data.n = static_cast<float>(n);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveBackdraft(ErrorReporter& reporter, std::string_view name, BackdraftData& data,
                             FlowForm form) {
  const double A = data.Cpos / 0.6 * kEquivalentArea;
  // Ft comes from the equivalent area; for the volume form the divisor multiplies Cpos by
  // kAirDensity, while the mass form uses Cpos alone.
  const double Ft = A * 0.000544875 / std::sqrt(A);
  const double divisor = form == FlowForm::Volume ? data.Cpos * kAirDensity : double(data.Cpos);
  double dPt = std::pow(Ft / divisor, 1.0 / data.npos);
  // The floor also catches NaN, since !(NaN >= 1e-10) is true, and keeps the division below from
  // meeting zero.
  if (!(dPt >= 1e-10)) dPt = 1e-10;
  const double laminar = Ft * kAirViscosity / (dPt * kAirDensity);
  // Cneg and nneg are only checked here; the laminar term comes from the positive coefficients.
  if (!storable({data.Cpos, data.npos, data.Cneg, data.nneg, laminar}))
    return underivable(reporter, name);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveQuadraticCrack(ErrorReporter& reporter, std::string_view name,
                                  QuadraticCrackData& data) {
  const double rho = kAirDensity, W = data.W, L = data.L;
  // a grows with d and b with bends; a falls as W³ and b as W² as the width grows.
  const double a = 0.00021795 * data.d / (rho * W * W * W * L);
  const double b = (data.bends + 1.5) / (2.0 * rho * W * W * L * L);
  if (!storable({a, b})) return underivable(reporter, name);
  data.a = static_cast<float>(a);
  data.b = static_cast<float>(b);
  return {};
}

DeriveResult deriveQuadraticTest(ErrorReporter& reporter, std::string_view name,
                                 QuadraticTestData& data) {
  if (data.dP1 == data.dP2) return refuse(reporter, kPressuresDiffer);
  if (data.F1 == data.F2) return refuse(reporter, kFlowsDiffer);
  // The rows are [F, F², dP], so the solve gives dP = a·F + b·F². For example, F1 = 1, dP1 = 3 and
  // F2 = 2, dP2 = 10 give a = 1 and b = 2.
  AugmentedMatrix m(2);
  const double F1 = data.F1, F2 = data.F2;
  m.at(0, 0) = F1;
  m.at(0, 1) = F1 * F1;
  m.at(0, 2) = data.dP1;
  m.at(1, 0) = F2;
  m.at(1, 1) = F2 * F2;
  m.at(1, 2) = data.dP2;
  if (!solveLinearSystem(reporter, m)) return underivable(reporter, name);
  const float a = static_cast<float>(m.solution(0)), b = static_cast<float>(m.solution(1));
  // Either coefficient may come out negative from two points; only non-finite ones are refused.
  if (!std::isfinite(a) || !std::isfinite(b)) return underivable(reporter, name);
  data.a = a;
  data.b = b;
  return {};
}

DeriveResult deriveDoor(ErrorReporter& reporter, std::string_view name, DoorData& data) {
  // Width and height give the area and the diameter 2A/(w+h).
  const double A = double(data.w) * data.h;
  const double C = data.Cd * kSqrt2 * A;
  const double D = 2.0 * A / (double(data.w) + data.h);
  const double laminar = laminarCoefficient(C, data.n, A, D, 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar, data.n})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  return {};
}

DeriveResult deriveTwoOpening(ErrorReporter& reporter, std::string_view name,
                              TwoOpeningData& data) {
  const double A = 0.5 * data.h * data.w;  // each half
  const double C = data.Cd * kSqrt2 * A;
  const double D = 2.0 * A / (double(data.w) + data.h);
  const double laminar = laminarCoefficient(C, data.n, A, D, 30.0, FlowForm::DensityRoot);
  if (!storable({C, laminar, data.n})) return underivable(reporter, name);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  data.dh = static_cast<float>(2.0 * data.h / 9.0);
  return {};
}

DeriveResult deriveFan(ErrorReporter& reporter, std::string_view name, FanData& data) {
  if (data.points.size() < 4) return refuse(reporter, kFanRequired);
  std::vector<double> flow, rise;
  for (const FanPoint& p : data.points) {
    flow.push_back(p.F);
    rise.push_back(p.dPr);
  }
  const FanFitResult result = fitFanCurve(reporter, flow, rise);
  if (!result.fit) {
    // The fit has shown its own notice for these two.
    if (result.failure == FanFitFailure::TurningPoints) return {false, kContraflecture};
    if (result.failure == FanFitFailure::NoFreeDelivery) return {false, kNoFreeDelivery};
    return refuse(reporter, kFanRequired);
  }
  // The fan-off orifice: Re 100 in a square opening of area Ao; Ft is here a volume flow.
  const double Ao = data.Ao;
  const double C = Ao * kOrificeCd;
  // Dividing by kAirDensity makes Ft a volume flow; dPt inverts Ft = C·√dPt / kRootAirDensity.
  const double Ft = Ao * 0.00181625 / (std::sqrt(Ao) * kAirDensity);
  double dPt = std::pow(Ft * kRootAirDensity / C, 2.0);
  // As in deriveBackdraft, the floor catches zero and NaN before the division below.
  if (!(dPt >= 1e-10)) dPt = 1e-10;
  const double laminar = Ft * kAirViscosity / dPt;
  const FanCurveFit& fit = *result.fit;
  if (!storable({C, laminar, fit.freeDelivery})) return underivable(reporter, name);
  for (double c : fit.coefficients)
    if (!std::isfinite(static_cast<float>(c))) return underivable(reporter, name);
  // Every coefficient is checked against float range first, and only then are the first four
  // stored in c.
  for (std::size_t i = 0; i < 4; ++i) data.c[i] = static_cast<float>(fit.coefficients[i]);
  data.freeFlow = static_cast<float>(fit.freeDelivery);
  data.shutoff = static_cast<float>(fit.shutOff);
  data.C = static_cast<float>(C);
  data.laminar = static_cast<float>(laminar);
  data.rhoref = static_cast<float>(kAirDensity);
  return {};
}

DeriveResult checkSuperElement(ErrorReporter& reporter, const SuperAirflowData& data) {
  // Fewer than two sub elements are refused; nothing is derived for a super element.
  if (data.subElements.size() < 2)
    return refuse(reporter, "A super air flow element requires at least 2 sub elements.");
  return {};
}

DeriveResult deriveAirflowElement(ErrorReporter& reporter, AirflowElement& element) {
  const std::string_view name = element.name;
  AirflowData& d = element.typeData;
  // with refuses as underivable when the data holds another model's alternative, so a type and
  // data mismatch never reaches a derive function.
  auto with = [&](auto* data, auto derive) -> DeriveResult {
    if (!data) return underivable(reporter, name);
    return derive(*data);
  };
  switch (element.type) {
    case 0:
      return with(std::get_if<OrificeData>(&d),
                  [&](OrificeData& x) { return deriveOrifice(reporter, name, x); });
    case 1:
    case 2:
    case 3:
      // Types 1 to 3 share leakage data; element.type is passed by reference, so the kind chosen
      // in deriveLeakage becomes the element's type.
      return with(std::get_if<LeakageData>(&d),
                  [&](LeakageData& x) { return deriveLeakage(reporter, name, x, element.type); });
    case 4:
      return with(std::get_if<ConnectionData>(&d),
                  [&](ConnectionData& x) { return deriveConnection(reporter, name, x); });
    // Type 5 is the volume form and 6 the mass form of the same law; types 12 and 13 split the
    // same way for backdraft.
    case 5:
    case 6:
      return with(std::get_if<PowerLawData>(&d), [&](PowerLawData& x) {
        return derivePowerLaw(reporter, name, x,
                              element.type == 5 ? FlowForm::Volume : FlowForm::Mass);
      });
    case 7:
      return with(std::get_if<TestPointData>(&d),
                  [&](TestPointData& x) { return deriveTestPoint(reporter, name, x); });
    case 8:
      return with(std::get_if<TwoTestPointData>(&d),
                  [&](TwoTestPointData& x) { return deriveTwoTestPoints(reporter, name, x); });
    case 9:
      return with(std::get_if<CrackData>(&d),
                  [&](CrackData& x) { return deriveCrack(reporter, name, x); });
    case 10:
      return with(std::get_if<StairwellData>(&d),
                  [&](StairwellData& x) { return deriveStairwell(reporter, name, x); });
    case 11:
      return with(std::get_if<ShaftData>(&d),
                  [&](ShaftData& x) { return deriveShaft(reporter, name, x); });
    case 12:
    case 13:
      return with(std::get_if<BackdraftData>(&d), [&](BackdraftData& x) {
        return deriveBackdraft(reporter, name, x,
                               element.type == 12 ? FlowForm::Volume : FlowForm::Mass);
      });
    case 16:
      return with(std::get_if<QuadraticCrackData>(&d),
                  [&](QuadraticCrackData& x) { return deriveQuadraticCrack(reporter, name, x); });
    case 17:
      return with(std::get_if<QuadraticTestData>(&d),
                  [&](QuadraticTestData& x) { return deriveQuadraticTest(reporter, name, x); });
    case 18:
      return with(std::get_if<DoorData>(&d),
                  [&](DoorData& x) { return deriveDoor(reporter, name, x); });
    case 19:
      return with(std::get_if<TwoOpeningData>(&d),
                  [&](TwoOpeningData& x) { return deriveTwoOpening(reporter, name, x); });
    case 22:
      return with(std::get_if<FanData>(&d),
                  [&](FanData& x) { return deriveFan(reporter, name, x); });
    case 27:
      return with(std::get_if<SuperAirflowData>(&d),
                  [&](SuperAirflowData& x) { return checkSuperElement(reporter, x); });
    default:
      return {};  // quadratic coefficients, constant flows and splines are used as stored
  }
}

}  // namespace mz
