// The sheets of the one-way powerlaw models, types 0 to 11.

#include <cmath>

#include "elements/models/AfeDlg.h"
#include "elements/sheets/AfeOneWaySheet.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// The power-law exponent range, shared by every model below whose exponent is entered.
constexpr FieldBounds kExponent{0.5, 1.0};
constexpr double kPi = 3.1415927;

// Pass `exponent` as true only for models whose n is derived. Where n is entered, it is already a
// field and gets no readout.
template <class T>
void coefficientReadouts(OneWaySheet& s, bool exponent) {
  if (exponent)
    s.readout("n", "Flow Exponent:", [](const AirflowElement& e) {
      return double(std::get<T>(e.typeData).n);
    });
  s.readout("C", "Turbulent Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).C);
  });
  s.readout("laminar", "Laminar Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<T>(e.typeData).laminar);
  });
}

// ---- orifice: area and diameter linked, value and unit ----

void bindOrificeDiameter(OneWaySheet& s, Field& area, Field& diameter);

// Rebinds the area field with its bounds, then wraps the handlers bindReal installed. Each wrapper
// rebinds the other field only when it runs, not at bind time, so the mutual calls never recurse
// at setup.
void bindOrificeArea(OneWaySheet& s, Field& area, Field& diameter) {
  OrificeData& d = s.typed<OrificeData>();
  bindReal(area, s.converter(), d.A, UnitType::Area, d.uA, {1e-6, kNoBound});
  // The handlers installed by bindReal are saved so the wrappers can delegate parsing, range
  // checks and storage to them. If those reject an entry, nothing linked changes.
  auto edit = area.onEdit;
  auto unit = area.onUnit;
  area.onEdit = [&s, &area, &diameter, &d, edit](Field& f, std::string_view text) {
    if (!edit(f, text)) return false;
    // After a valid area, setOrificeArea is called with the stored area. The diameter field is
    // then rebound and redrawn from d.
    setOrificeArea(d, d.A);
    bindOrificeDiameter(s, area, diameter);
    diameter.show(diameter);
    return true;
  };
  area.onUnit = [&s, &area, &diameter, &d, unit](Field& f, int index) {
    if (!unit(f, index)) return false;
    // The diameter takes the same unit index as the area, so the two fields switch units together;
    // for example, choosing index 1 for area sets uD to 1.
    d.uD = d.uA;
    bindOrificeDiameter(s, area, diameter);
    diameter.show(diameter);
    return true;
  };
}

void bindOrificeDiameter(OneWaySheet& s, Field& area, Field& diameter) {
  OrificeData& d = s.typed<OrificeData>();
  // The diameter's lower bound, 1e-5, is ten times the area's 1e-6.
  bindReal(diameter, s.converter(), d.D, UnitType::Length, d.uD, {1e-5, kNoBound});
  auto edit = diameter.onEdit;
  auto unit = diameter.onUnit;
  diameter.onEdit = [&s, &area, &diameter, &d, edit](Field& f, std::string_view text) {
    if (!edit(f, text)) return false;
    setOrificeDiameter(d, d.D);
    bindOrificeArea(s, area, diameter);
    area.show(area);
    return true;
  };
  diameter.onUnit = [&s, &area, &diameter, &d, unit](Field& f, int index) {
    if (!unit(f, index)) return false;
    d.uA = d.uD;
    bindOrificeArea(s, area, diameter);
    area.show(area);
    return true;
  };
}

// real() binds A and D without bounds. The two bind calls then rebind them with bounds and the
// linked handlers.
void buildOrifice(OneWaySheet& s) {
  OrificeData& d = s.typed<OrificeData>();
  Field& area = s.real("A", "Area:", d.A, UnitType::Area, d.uA);
  Field& diameter = s.real("D", "Hydraulic Diameter:", d.D, UnitType::Length, d.uD);
  bindOrificeArea(s, area, diameter);
  bindOrificeDiameter(s, area, diameter);
  s.plain("Cd", "Discharge Coefficient:", d.Cd, {0.1, 1.0});
  s.plain("n", "Flow Exponent:", d.n, kExponent);
  // The transition Reynolds number must be at least 1.
  s.plain("Re", "Transition Reynolds Number:", d.Re, {1.0, kNoBound});
  s.openingSize(false);
  // n is entered here, so it gets no readout.
  coefficientReadouts<OrificeData>(s, false);
}

// ---- leakage: one of three area kinds, which decides the type ----

void buildLeakage(OneWaySheet& s) {
  // The leakage kind is the element's type itself: codes 1, 2 and 3.
  LeakageData& d = s.typed<LeakageData>();
  std::int16_t& type = s.element().type;
  // radio() binds the index straight to the type. The show and onChoose below replace that binding
  // to map index 0 to 2 onto types 1 to 3.
  Field& choice =
      s.radio("kind", "Leakage Area:", {"Per item", "Per unit length", "Per unit area"}, type);
  // The pointer array is captured by value in the lambdas below. The fields it points to belong to
  // the sheet.
  Field* areas[3] = {
      &s.real("item", "Leakage Area per Item:", d.perItem, UnitType::Area, d.uItem, {0.0}),
      &s.real("length", "Leakage Area per Unit Length:", d.perLength, UnitType::PerUnitLength,
              d.uLength, {0.0}),
      &s.real("area", "Leakage Area per Unit Area:", d.perArea, UnitType::PerUnitArea, d.uArea,
              {0.0}),
  };
  // Type 1 shows as index 0, so "Per item" is selected.
  choice.show = [&type](Field& f) { f.selected = type - 1; };
  choice.onChoose = [&d, &type, areas](Field& f, int index) {
    // Choosing index 2 calls chooseLeakageKind with kind 3. The selection is then read back from
    // `type` rather than from the index.
    chooseLeakageKind(d, type, static_cast<std::int16_t>(index + 1));
    f.selected = type - 1;
    // All three area fields are redrawn after a change of kind.
    for (Field* area : areas) area->show(*area);
    return true;
  };
  // The leakage discharge coefficient is bounded from 0.6 to 1.0.
  s.plain("Cd", "Discharge Coefficient:", d.Cd, {0.6, 1.0});
  s.real("dPr", "Reference Pressure Difference:", d.dPr, UnitType::Pressure, d.udPr,
         {1.0, kNoBound});
  s.plain("n", "Flow Exponent:", d.n, kExponent);
  s.openingSize(false);
  coefficientReadouts<LeakageData>(s, false);
  // After each update, only the area field of the current kind stays enabled; for type 2 that is
  // "length".
  s.setRules([&type, areas] {
    for (int k = 0; k < 3; ++k) areas[k]->enabled = type == k + 1;
  });
}

void buildConnection(OneWaySheet& s) {
  ConnectionData& d = s.typed<ConnectionData>();
  // The ASCOS flow area must be at least 1e-8.
  s.real("A", "Flow Area:", d.A, UnitType::Area, d.uA, {1e-8, kNoBound});
  s.plain("Cf", "Flow Coefficient:", d.Cf, {0.1, 1.0});
  s.openingSize(false);
  coefficientReadouts<ConnectionData>(s, false);
}

// Types 5 and 6 share PowerLawData: C and n are entered, and only the laminar coefficient is
// derived.
void buildCoefficients(OneWaySheet& s) {
  PowerLawData& d = s.typed<PowerLawData>();
  s.plain("C", "Flow Coefficient:", d.C, {1e-5, kNoBound});
  s.plain("n", "Flow Exponent:", d.n, kExponent);
  s.openingSize(false);
  s.readout("laminar", "Laminar Flow Coefficient:", [](const AirflowElement& e) {
    return double(std::get<PowerLawData>(e.typeData).laminar);
  });
}

// Test pressures and flows must stay above zero.
constexpr FieldBounds kTestPressure{0.0001, kNoBound};
constexpr FieldBounds kTestFlow{1e-5, kNoBound};

void buildTestPoint(OneWaySheet& s) {
  TestPointData& d = s.typed<TestPointData>();
  s.real("dP", "Pressure Difference:", d.dP, UnitType::PressureDifference, d.udP, kTestPressure);
  s.real("F", "Flow Rate:", d.F, UnitType::MassFlowRate, d.uF, kTestFlow);
  s.plain("n", "Flow Exponent:", d.n, kExponent);
  s.openingSize(false);
  coefficientReadouts<TestPointData>(s, false);
}

void buildTwoTestPoints(OneWaySheet& s) {
  TwoTestPointData& d = s.typed<TwoTestPointData>();
  s.real("dP1", "Pressure Difference 1:", d.dP1, UnitType::PressureDifference, d.units[0],
         kTestPressure);
  s.real("F1", "Flow Rate 1:", d.F1, UnitType::MassFlowRate, d.units[1], kTestFlow);
  s.real("dP2", "Pressure Difference 2:", d.dP2, UnitType::PressureDifference, d.units[2],
         kTestPressure);
  s.real("F2", "Flow Rate 2:", d.F2, UnitType::MassFlowRate, d.units[3], kTestFlow);
  s.openingSize(false);
  // With two points n is derived, so it is read out rather than entered.
  coefficientReadouts<TwoTestPointData>(s, true);
}

// A crack has no icon choice; n, C and the laminar coefficient are all derived.
void buildCrack(OneWaySheet& s) {
  CrackData& d = s.typed<CrackData>();
  s.real("L", "Length:", d.L, UnitType::Length, d.uL, {1e-5, kNoBound});
  s.real("W", "Width:", d.W, UnitType::Length, d.uW, {1e-5, kNoBound});
  coefficientReadouts<CrackData>(s, true);
}

void buildStairwell(OneWaySheet& s) {
  StairwellData& d = s.typed<StairwellData>();
  s.real("H", "Distance between Levels:", d.H, UnitType::Length, d.uH, {0.01, kNoBound});
  s.real("A", "Cross-sectional Area:", d.A, UnitType::Area, d.uA, {0.01, kNoBound});
  // The density of people ranges from 0 to 3.
  s.plain("people", "Density of People:", d.people, {0.0, 3.0});
  // Index 0 stores closed treads and 1 stores open treads.
  s.radio("treads", "Treads:", {"Closed treads", "Open treads"}, d.treads);
  s.openingSize(false);
  coefficientReadouts<StairwellData>(s, true);
}

// The shaft's perimeter and roughness are bounded by its area.
void bindShaftSizes(OneWaySheet& s, Field& perimeter, Field& roughness) {
  // The bounds are computed from the area stored when this is called, so they must be rebuilt
  // whenever A changes. For A = 4, root is 2: P must be at least 8 / 3.1415927 ≈ 2.546, and e must
  // lie between 0 and 1.
  ShaftData& d = s.typed<ShaftData>();
  const double root = std::sqrt(double(d.A));
  bindReal(perimeter, s.converter(), d.P, UnitType::Length, d.units[2],
           {4.0 * root / kPi, kNoBound});
  bindReal(roughness, s.converter(), d.e, UnitType::Length, d.units[3], {0.0, 0.5 * root});
}

void buildShaft(OneWaySheet& s) {
  ShaftData& d = s.typed<ShaftData>();
  s.real("H", "Distance between Levels:", d.H, UnitType::Length, d.units[1], {0.01, kNoBound});
  Field& area =
      s.real("A", "Cross-sectional Area:", d.A, UnitType::Area, d.units[0], {0.01, kNoBound});
  Field& perimeter = s.real("P", "Perimeter:", d.P, UnitType::Length, d.units[2]);
  Field& roughness = s.real("e", "Roughness:", d.e, UnitType::Length, d.units[3]);
  bindShaftSizes(s, perimeter, roughness);
  // Only the area's onEdit is wrapped: a valid area entry rebinds P and e with bounds from the new
  // A.
  auto edit = area.onEdit;
  area.onEdit = [&s, &perimeter, &roughness, edit](Field& f, std::string_view text) {
    if (!edit(f, text)) return false;
    bindShaftSizes(s, perimeter, roughness);
    return true;
  };
  s.openingSize(false);
  // Here n is derived as well.
  coefficientReadouts<ShaftData>(s, true);
}

}  // namespace

// makeOneWaySheet calls this only for codes 0 to 11, so the default branch is type 11.
void buildPowerLawSheet(OneWaySheet& s) {
  switch (s.element().type) {
    case 0:
      buildOrifice(s);
      break;
    case 1:
    case 2:
    case 3:
      buildLeakage(s);
      break;
    case 4:
      buildConnection(s);
      break;
    case 5:
    case 6:
      buildCoefficients(s);
      break;
    case 7:
      buildTestPoint(s);
      break;
    case 8:
      buildTwoTestPoints(s);
      break;
    case 9:
      buildCrack(s);
      break;
    case 10:
      buildStairwell(s);
      break;
    default:
      buildShaft(s);
      break;
  }
  s.finish();
}

}  // namespace mz
