// The sheets of the backdraft dampers, the quadratic models, the one- and two-opening doors and
// the constant flows, types 12 to 21.

#include "elements/sheets/AfeOneWaySheet.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// A lower bound of 1e-5 for both quadratic coefficients, with no upper bound.
constexpr FieldBounds kQuadraticCoefficient{1e-5, kNoBound};

// Types 12 and 13 share this data: a coefficient and an exponent for each flow direction, with the
// laminar coefficient only read out after derivation.
void buildBackdraft(OneWaySheet& s) {
  BackdraftData& d = s.typed<BackdraftData>();
  constexpr FieldBounds kCoefficient{1e-10, kNoBound};
  // The damper exponents may range from 0.001 to 1.5, wider than the 0.5 to 1.0 of the power-law
  // models.
  constexpr FieldBounds kExponent{0.001, 1.5};
  s.plain("Cpos", "Flow Coefficient (dP > 0):", d.Cpos, kCoefficient);
  s.plain("npos", "Flow Exponent (dP > 0):", d.npos, kExponent);
  s.plain("Cneg", "Flow Coefficient (dP < 0):", d.Cneg, kCoefficient);
  s.plain("nneg", "Flow Exponent (dP < 0):", d.nneg, kExponent);
  s.readout("laminar", "Laminar Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<BackdraftData>(e.typeData).laminar);
  });
}

// For the models where a and b are derived rather than entered; T must hold the fields `a` and
// `b`.
template <class T>
void quadraticReadouts(OneWaySheet& s) {
  s.readout("a", "Coefficient a:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).a);
  });
  s.readout("b", "Coefficient b:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).b);
  });
}

void buildQuadratic(OneWaySheet& s) {
  QuadraticData& d = s.typed<QuadraticData>();
  s.plain("a", "Coefficient a:", d.a, kQuadraticCoefficient);
  s.plain("b", "Coefficient b:", d.b, kQuadraticCoefficient);
  // false picks the one-way icon pair.
  s.openingSize(false);
  // With both coefficients 0 no pressure difference is needed for any flow: the element would
  // have no flow relation at all.
  s.setCheck([&s, &d] {
    if (d.a > 0.0f || d.b > 0.0f) return true;
    s.reporter().showMessage(2, {"The coefficients a and b may not both be 0."});
    return false;
  });
}

void buildQuadraticCrack(OneWaySheet& s) {
  QuadraticCrackData& d = s.typed<QuadraticCrackData>();
  constexpr FieldBounds kSize{1e-5, kNoBound};
  s.real("L", "Length:", d.L, UnitType::Length, d.uL, kSize);
  s.real("W", "Width:", d.W, UnitType::Length, d.uW, kSize);
  s.real("d", "Depth:", d.d, UnitType::Length, d.ud, kSize);
  // A crack may have zero bends.
  s.integer("bends", "Number of Bends:", d.bends, 0);
  quadraticReadouts<QuadraticCrackData>(s);
}

void buildQuadraticTest(OneWaySheet& s) {
  QuadraticTestData& d = s.typed<QuadraticTestData>();
  // Test values here may be 0, unlike the power-law test points, whose bounds stay above zero.
  constexpr FieldBounds kNotNegative{0.0, kNoBound};
  s.real("dP1", "Pressure Difference 1:", d.dP1, UnitType::PressureDifference, d.units[0],
         kNotNegative);
  s.real("F1", "Flow Rate 1:", d.F1, UnitType::MassFlowRate, d.units[1], kNotNegative);
  s.real("dP2", "Pressure Difference 2:", d.dP2, UnitType::PressureDifference, d.units[2],
         kNotNegative);
  s.real("F2", "Flow Rate 2:", d.F2, UnitType::MassFlowRate, d.units[3], kNotNegative);
  s.openingSize(false);
  quadraticReadouts<QuadraticTestData>(s);
}

// The size and discharge-coefficient bounds shared by the one- and two-opening doors; Cd may range
// from 0.001 to 1.0.
constexpr FieldBounds kOpeningSize{0.001, kNoBound};
constexpr FieldBounds kOpeningCd{0.001, 1.0};

// The curve of a door is its flow as one opening in one direction: the density differences that
// make two-way flow are the engine's. `halves` openings of the stored coefficients act together.
template <class T>
void openingCurve(OneWaySheet& s, double halves) {
  // Returns no flow, and so no curve, unless C, n and laminar are all positive. The negated tests
  // also reject NaN. With halves = 2, a stored C of 0.5 draws as 1.0.
  s.setFlowOf([halves](ErrorReporter&, const AirflowElement& e) -> std::optional<ElementFlow> {
    const T& d = std::get<T>(e.typeData);
    if (!(d.C > 0.0f) || !(d.n > 0.0f) || !(d.laminar > 0.0f)) return std::nullopt;
    return ElementFlow(
        PowerLawCoefficients{halves * d.C, d.n, halves * d.laminar, FlowForm::DensityRoot});
  });
}

template <class T>
void openingReadouts(OneWaySheet& s) {
  s.readout("C", "Turbulent Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).C);
  });
  s.readout("laminar", "Laminar Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).laminar);
  });
}

void buildDoor(OneWaySheet& s) {
  DoorData& d = s.typed<DoorData>();
  s.real("dTmin", "Minimum Temperature Difference:", d.dTmin, UnitType::TemperatureDifference,
         d.udT, kOpeningSize);
  s.real("h", "Height:", d.h, UnitType::Length, d.uh, kOpeningSize);
  s.real("w", "Width:", d.w, UnitType::Length, d.uw, kOpeningSize);
  s.plain("Cd", "Discharge Coefficient:", d.Cd, kOpeningCd);
  // The door exponent is entered without bounds.
  s.plain("n", "Flow Exponent:", d.n);
  // true picks the two-way icon pair.
  s.openingSize(true);
  openingReadouts<DoorData>(s);
  openingCurve<DoorData>(s, 1.0);
}

void buildTwoOpening(OneWaySheet& s) {
  TwoOpeningData& d = s.typed<TwoOpeningData>();
  s.real("h", "Height:", d.h, UnitType::Length, d.uh, kOpeningSize);
  s.real("w", "Width:", d.w, UnitType::Length, d.uw, kOpeningSize);
  s.plain("Cd", "Discharge Coefficient:", d.Cd, kOpeningCd);
  s.plain("n", "Flow Exponent:", d.n);
  s.openingSize(true);
  openingReadouts<TwoOpeningData>(s);
  // dh is derived, so it is only read out.
  s.readout("dh", "Distance above and below Midpoint (m):", [](const AirflowElement& e) {
    return double(std::get<TwoOpeningData>(e.typeData).dh);
  });
  openingCurve<TwoOpeningData>(s, 2.0);
}

void buildConstantFlow(OneWaySheet& s) {
  ConstantFlowData& d = s.typed<ConstantFlowData>();
  // buildConstantFlow is reached through the default branch for types 20 and 21. Code 21 edits a
  // volume flow; any other code edits a mass flow.
  const UnitType family =
      s.element().type == 21 ? UnitType::VolumetricFlowRate : UnitType::MassFlowRate;
  s.real("flow", "Design Flow Rate:", d.flow, family, d.unit, {0.0001, kNoBound});
}

}  // namespace

// makeOneWaySheet calls this only for codes 12 to 21. The default branch therefore covers 20 and
// 21.
void buildOtherSheet(OneWaySheet& s) {
  switch (s.element().type) {
    case 12:
    case 13:
      buildBackdraft(s);
      break;
    case 14:
    case 15:
      buildQuadratic(s);
      break;
    case 16:
      buildQuadraticCrack(s);
      break;
    case 17:
      buildQuadraticTest(s);
      break;
    case 18:
      buildDoor(s);
      break;
    case 19:
      buildTwoOpening(s);
      break;
    default:
      buildConstantFlow(s);
      break;
  }
  // finish must come after every field, since it adds the curve page and shows all fields.
  s.finish();
}

}  // namespace mz
