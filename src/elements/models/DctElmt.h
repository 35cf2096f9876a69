#pragma once
// The duct element model without its dialogs: the derived geometry of a duct's cross-section,
// its leakage class, the coefficients a duct element derives on OK, and the values a duct
// segment takes from its element (volume, areas, leakage, the Darcy-Colebrook laminar
// coefficient) with the summary the segment sheet shows of them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "elements/models/AfeDlg.h"
#include "model/DataElements.h"

namespace mz {

class ErrorReporter;
class UnitConverter;
struct DuctSegment;

inline constexpr double kDuctPi = 3.1415927;

enum class DuctShapeKind : std::int16_t { Circle = 0, Rectangle = 1, Oval = 2, Other = 3 };

// Indices of DuctShape::units.
namespace duct_unit {
inline constexpr std::size_t kD = 0, kP = 1, kA = 2, kMajor = 3, kMinor = 4, kRate = 5,
                             kPressure = 6;
}

// An oval whose minor dimension exceeds its major one has no real cross-section (the area
// formula turns negative past about 4.66 times the major dimension).
inline constexpr std::string_view kOvalMinorAboveMajor =
    "The minor dimension of an oval may not exceed its major dimension.";

// The duct orifice as the airflow orifice whose rules it shares (its laminar branch starts at
// Reynolds number 30), and its area, diameter and their units taken back from one.
OrificeData asOrifice(const DuctOrificeData& d);
void takeOrificeSize(DuctOrificeData& d, const OrificeData& o);

// Whether the shape's dimensions describe a cross-section (false only for such an oval).
bool validDuctShape(const DuctShape& shape);
// Recomputes the derived geometry from the dimensions the shape's kind takes as given: the
// perimeter and area of a circle, rectangle or oval, the diameter of any but a circle. An
// invalid oval (or an unknown kind) is left as it is and gives false.
bool updateDuctShape(DuctShape& shape);

// Leakage units: 0 SI (L/s/m2 and Pa), 1 IP (cfm/100ft2 and in. H20); both indices move together.
bool leakageInIp(const DuctShape& shape);
void chooseLeakageUnits(DuctShape& shape, bool ip);
// The pressure at which an entered leakage class applies: 1 Pa in SI, 1 in. H20 in IP.
double leakagePressureFactor(bool ip);
// The class of the stored rate (L/s/m2) and pressure (Pa) in the shape's leakage units; 0 when
// the pressure is not positive.
double leakageClass(const DuctShape& shape);
// An entered class: the pressure becomes the units' pressure factor and the rate follows.
void setLeakageClass(DuctShape& shape, double leakageClass);

// The coefficients a duct element derives on OK (the Darcy-Colebrook element its copies of the
// shape's D and A and its relative roughness). Constant flows and splines derive nothing.
DeriveResult deriveDuctElement(ErrorReporter& reporter, DuctElement& element);
// The same after the geometry that the sheet derives on each edit of a dimension, for an element
// whose dimensions were set elsewhere (a file, the command line): a rectangle's or an oval's D,
// P and A from its sides. An oval whose minor dimension exceeds its major one is refused.
DeriveResult deriveDuctElementFromDimensions(ErrorReporter& reporter, DuctElement& element);

// What a segment takes from its element, in SI, and the units to show it in.
struct DuctSegmentValues {
  // The Darcy-Colebrook laminar coefficient of the segment (type 28 only; NaN for others and for
  // geometry of zero size).
  double laminar = 0.0;
  double volume = 0.0;           // m3
  double surfaceArea = 0.0;      // m2
  double flowArea = 0.0;         // m2
  double leakageRate = 0.0;      // L/s/m2
  double leakagePressure = 0.0;  // Pa
  double leakageClass = 0.0;
  double leakageCoefficient = 0.0;  // m3/s per Pa^0.65
  int lengthUnit = 0;               // volume and areas in the parallel Volume and Area units
  int rateUnit = 0, pressureUnit = 0;
};

// Nothing (after "Invalid element type " with the code, severity 2) when the element is not of
// a duct type or its data are not its type's; nothing, quietly, without an element.
std::optional<DuctSegmentValues> ductSegmentValues(ErrorReporter& reporter,
                                                   const DuctSegment& segment,
                                                   const DuctElement* element);

// The segment summary: eight rows of labels, values (three significant digits in the chosen
// units, "n/a" for what cannot be computed) and unit labels.
struct DuctSegmentSummary {
  std::array<std::string, 8> labels, values, units;
  // The three columns side by side, one line per row.
  std::string text() const;
};
DuctSegmentSummary ductSegmentSummary(const std::optional<DuctSegmentValues>& values);

}  // namespace mz
