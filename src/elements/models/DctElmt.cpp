/*
 * Turns a duct element's cross-section dimensions into the perimeter, area and hydraulic diameter
 * it keeps, and converts leakage between a stored rate at a pressure and a class. It passes the
 * element's model data to the shared airflow derivations. The duct orifice uses the airflow
 * orifice derivation on a converted copy, and only its results are copied back. A duct segment
 * reads its element's shape and model to get volume, areas, leakage and the laminar coefficient,
 * and the summary formats these into eight labelled rows in the chosen units.
 */
#include "elements/models/DctElmt.h"

#include <cmath>
#include <limits>

#include "elements/models/flow/DuctFlow.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Ducts.h"
#include "physics/FlowPhysics.h"
#include "units/Units.h"

namespace mz {

namespace {

// The class is the rate times this factor over the pressure raised to 0.65, so in SI a rate of 1
// L/s/m2 at 1 Pa gives class 1000.
constexpr double kSiClassFactor = 1000.0;
constexpr double kIpClassFactor = 710.37;
// One inch of water in pascals, the pressure at which an IP class is entered.
constexpr double kIpPressureFactor = 248.84;
constexpr double kLeakageExponent = 0.65;
// The duct type code whose segments use the orifice's own area as their flow area instead of the
// duct's.
constexpr std::int16_t kOrificeType = 29;

double classFactor(bool ip) {
  return ip ? kIpClassFactor : kSiClassFactor;
}

}  // namespace

// The duct orifice keeps no Reynolds number: its laminar branch starts at 30.
OrificeData asOrifice(const DuctOrificeData& d) {
  OrificeData o;
  o.laminar = d.laminar;
  o.C = d.C;
  o.n = d.n;
  o.A = d.A;
  o.D = d.D;
  o.Cd = d.Cd;
  o.Re = 30.0f;
  o.uA = d.uA;
  o.uD = d.uD;
  return o;
}

// Copies back only the size fields, so C, n, Cd and the laminar coefficient of the duct orifice
// stay as they were.
void takeOrificeSize(DuctOrificeData& d, const OrificeData& o) {
  d.A = o.A;
  d.D = o.D;
  d.uA = o.uA;
  d.uD = o.uD;
}

bool validDuctShape(const DuctShape& shape) {
  // Equal minor and major dimensions pass, which makes the oval a circle.
  return shape.shape != static_cast<std::int16_t>(DuctShapeKind::Oval) ||
         !(shape.minor > shape.major);
}

bool updateDuctShape(DuctShape& s) {
  const double pi = kDuctPi;
  switch (static_cast<DuctShapeKind>(s.shape)) {
    case DuctShapeKind::Circle: {
      // Circle: D = 0.2 gives P = 0.628 and A = D*P/4 = 0.0314.
      const double P = pi * s.D;
      s.P = static_cast<float>(P);
      s.A = static_cast<float>(s.D * P / 4.0);
      return true;
    }
    case DuctShapeKind::Rectangle: {
      const double W = s.major, H = s.minor;
      const double A = W * H;
      s.A = static_cast<float>(A);
      // Rectangle: W = 0.4 and H = 0.2 give A = 0.08, D = 1.3 * 0.08^0.625 / 0.6^0.25, about
      // 0.305, and P = 1.2.
      s.D = static_cast<float>(1.3 * std::pow(A, 0.625) / std::pow(W + H, 0.25));
      s.P = static_cast<float>(2.0 * (W + H));
      return true;
    }
    case DuctShapeKind::Oval: {
      if (!validDuctShape(s)) return false;
      const double a = s.minor, b = s.major;
      // The oval is a circle of diameter a plus an (b - a) by a rectangle, and 0.785398175 is
      // pi/4. With a = 0.1 and b = 0.3, P is 0.714 and A is 0.0279.
      const double P = pi * a + 2.0 * (b - a);
      const double A = 0.785398175 * a * a + (b - a) * a;
      s.P = static_cast<float>(P);
      s.A = static_cast<float>(A);
      s.D = static_cast<float>(1.55 * std::pow(A, 0.625) / std::pow(P, 0.25));
      return true;
    }
    case DuctShapeKind::Other:
      // Other keeps the entered A and P and derives only D = 4A/P. A zero P makes D non-finite,
      // and deriveDuctElementFromDimensions then discards the result.
      s.D = static_cast<float>(4.0 * double(s.A) / double(s.P));
      return true;
  }
  // Reached only for a shape code outside the four kinds.
  return false;
}

bool leakageInIp(const DuctShape& shape) {
  return shape.units[duct_unit::kRate] == 1;
}

void chooseLeakageUnits(DuctShape& shape, bool ip) {
  // The rate and pressure unit indices are set together, so a class is always read in one system.
  const std::int16_t unit = ip ? 1 : 0;
  shape.units[duct_unit::kRate] = unit;
  shape.units[duct_unit::kPressure] = unit;
}

double leakagePressureFactor(bool ip) {
  return ip ? kIpPressureFactor : 1.0;
}

double leakageClass(const DuctShape& shape) {
  // A non-positive or NaN pressure gives class 0 instead of a division by zero.
  if (!(shape.leakagePressure > 0.0f)) return 0.0;
  return shape.leakageRate * classFactor(leakageInIp(shape)) /
         std::pow(double(shape.leakagePressure), kLeakageExponent);
}

void setLeakageClass(DuctShape& shape, double leakageClass) {
  const bool ip = leakageInIp(shape);
  const double dp = leakagePressureFactor(ip);
  // Example: IP class 10 sets the pressure to 248.84 Pa and the rate to 248.84^0.65 * 10 / 710.37,
  // about 0.51 L/s/m2. leakageClass then gives 10 back.
  shape.leakagePressure = static_cast<float>(dp);
  shape.leakageRate =
      static_cast<float>(std::pow(dp, kLeakageExponent) * leakageClass / classFactor(ip));
}

DeriveResult deriveDuctElement(ErrorReporter& reporter, DuctElement& element) {
  const std::string_view name = element.name;
  DuctShape& shape = element.typeData.shape;
  // The dispatch goes by the model alternative the element holds. The type code only picks the
  // mass or volume form.
  return std::visit(
      [&](auto& d) -> DeriveResult {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, DarcyColebrookData>) {
          d.D = shape.D;
          d.A = shape.A;
          // A zero diameter gives a relative roughness of 0 instead of a division by zero.
          d.relativeRoughness = shape.D != 0.0f ? d.eps / shape.D : 0.0f;
          return {};
        } else if constexpr (std::is_same_v<T, DuctOrificeData>) {
          // The orifice is derived on a copy. Only C, D and the laminar coefficient come back, and
          // only on success, so a refusal leaves the duct data unchanged.
          OrificeData o = asOrifice(d);
          DeriveResult r = deriveOrifice(reporter, name, o);
          if (r) {
            d.C = o.C;
            d.D = o.D;
            d.laminar = o.laminar;
          }
          return r;
        } else if constexpr (std::is_same_v<T, PowerLawData>) {
          // "dct_fcn" is the mass form, "dct_qcn" the volume form.
          return derivePowerLaw(reporter, name, d,
                                element.type == 30 ? FlowForm::Mass : FlowForm::Volume);
        } else if constexpr (std::is_same_v<T, BackdraftData>) {
          // "dct_bdq" is the volume form, "dct_bdf" the mass form.
          return deriveBackdraft(reporter, name, d,
                                 element.type == 35 ? FlowForm::Volume : FlowForm::Mass);
        } else if constexpr (std::is_same_v<T, FanData>) {
          return deriveFan(reporter, name, d);
        } else {
          // Constant flows and splines pass unchanged.
          return {};
        }
      },
      element.typeData.model);
}

DeriveResult deriveDuctElementFromDimensions(ErrorReporter& reporter, DuctElement& element) {
  DuctShape& shape = element.typeData.shape;
  // This check comes first, so an oval whose minor dimension exceeds its major one is refused with
  // a notice. Without it the oval would quietly keep its old geometry.
  if (!validDuctShape(shape)) {
    reporter.showMessage(2, {kOvalMinorAboveMajor});
    return {false, std::string(kOvalMinorAboveMajor)};
  }
  // The geometry is derived on a copy, so a non-finite result never reaches the stored shape.
  DuctShape derived = shape;
  // Dimensions of zero size give no geometry: the stored one stays.
  if (updateDuctShape(derived) && std::isfinite(derived.D) && std::isfinite(derived.P) &&
      std::isfinite(derived.A))
    shape = derived;
  return deriveDuctElement(reporter, element);
}

std::optional<DuctSegmentValues> ductSegmentValues(ErrorReporter& reporter,
                                                   const DuctSegment& segment,
                                                   const DuctElement* element) {
  if (!element) return std::nullopt;
  // Both the code range and the variant alternative must match the type's default data, so data
  // that do not fit their code are refused.
  if (element->type < kFirstDuctType || element->type > kLastDuctType ||
      element->typeData.model.index() != defaultDuctData(element->type).model.index()) {
    reporter.report(2, {"Invalid element type ", std::to_string(element->type)});
    return std::nullopt;
  }
  const DuctShape& shape = element->typeData.shape;
  DuctSegmentValues v;
  const double L = segment.len;
  v.laminar = std::numeric_limits<double>::quiet_NaN();
  if (const auto* dwc = std::get_if<DarcyColebrookData>(&element->typeData.model)) {
    DarcyColebrook duct;
    duct.L = L;
    duct.sumK = segment.sllc;
    duct.D = shape.D;
    duct.A = shape.A;
    // The relative roughness is computed here from the current shape, in the same way the
    // derivation stores it, and is not read back from the element.
    duct.r = shape.D != 0.0f ? dwc->eps / shape.D : 0.0;
    v.laminar = darcyLaminarCoefficient(duct);
  }
  v.volume = L * shape.A;
  v.surfaceArea = L * shape.P;
  const auto* orifice = std::get_if<DuctOrificeData>(&element->typeData.model);
  // Only an orifice of type 29 puts its own area in place of the duct cross-section as the flow
  // area.
  v.flowArea = element->type == kOrificeType && orifice ? orifice->A : shape.A;
  v.leakageRate = shape.leakageRate;
  v.leakagePressure = shape.leakagePressure;
  if (shape.leakagePressure > 0.0f) {
    const double scaled = std::pow(double(shape.leakagePressure), kLeakageExponent);
    // The 0.001 turns L/s into m3/s, and the surface area scales the per-area rate to the whole
    // segment. For example, 1 L/s/m2 at 1 Pa on 10 m2 gives 0.01 m3/s per Pa^0.65.
    v.leakageCoefficient = v.leakageRate * 0.001 * v.surfaceArea / scaled;
    // The class in the element's own leakage units, as its element sheet shows it.
    v.leakageClass = leakageClass(shape);
  }
  // The volume and area rows follow the segment's length unit through the parallel unit lists.
  v.lengthUnit = segment.units[0];
  v.rateUnit = shape.units[duct_unit::kRate];
  v.pressureUnit = shape.units[duct_unit::kPressure];
  return v;
}

std::string DuctSegmentSummary::text() const {
  // Labels are left-aligned and values right-aligned, so the first pass finds the widest entry of
  // each column.
  std::size_t width = 0, valueWidth = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    width = std::max(width, labels[i].size());
    valueWidth = std::max(valueWidth, values[i].size());
  }
  std::string out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out += '\n';
    // The newline is already written, so an empty label leaves a blank line. Rows 3 and 6 are such
    // separators.
    if (labels[i].empty()) continue;
    out += labels[i];
    // At least two spaces separate a label from its value.
    out.append(width - labels[i].size() + 2, ' ');
    out.append(valueWidth - values[i].size(), ' ');
    out += values[i];
    if (!units[i].empty()) out.append(" ").append(units[i]);
  }
  return out;
}

DuctSegmentSummary ductSegmentSummary(const std::optional<DuctSegmentValues>& values) {
  DuctSegmentSummary s;
  s.labels = {"Duct segment volume",
              "Duct flow area",
              "Surface area",
              "",
              "Leakage rate",
              "  at given static pressure",
              "",
              "-or- Leakage class"};
  constexpr std::string_view kNone = "n/a";
  // A value that fails to convert or is not finite shows as n/a instead of a number.
  auto shown = [&](double si, UnitType type, int unit) -> std::string {
    if (!std::isfinite(si)) return std::string(kNone);
    const Conversion c = tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt);
    if (c.status != ConversionStatus::Done || !std::isfinite(c.value)) return std::string(kNone);
    return formatSignificant(c.value, 3);
  };
  if (!values) {
    // Without values, every row except the blank ones shows n/a in both the value and unit
    // columns.
    for (std::size_t i : {0, 1, 2, 4, 5, 7}) {
      s.values[i] = kNone;
      s.units[i] = kNone;
    }
    return s;
  }
  const DuctSegmentValues& v = *values;
  const int u = v.lengthUnit;
  s.values[0] = shown(v.volume, UnitType::Volume, u);
  s.units[0] = unitLabel(UnitType::Volume, u);
  s.values[1] = shown(v.flowArea, UnitType::Area, u);
  s.units[1] = unitLabel(UnitType::Area, u);
  s.values[2] = shown(v.surfaceArea, UnitType::Area, u);
  s.units[2] = unitLabel(UnitType::Area, u);
  s.values[4] = shown(v.leakageRate, UnitType::DuctLeakageRate, v.rateUnit);
  s.units[4] = unitLabel(UnitType::DuctLeakageRate, v.rateUnit);
  s.values[5] = shown(v.leakagePressure, UnitType::PressureDifference, v.pressureUnit);
  s.units[5] = unitLabel(UnitType::PressureDifference, v.pressureUnit);
  // The class has no unit label and is shown in the element's own leakage units. A class of 0,
  // from a non-positive pressure, shows as 0.
  s.values[7] =
      std::isfinite(v.leakageClass) ? formatSignificant(v.leakageClass, 3) : std::string(kNone);
  return s;
}

}  // namespace mz
