#pragma once
// "Duct Airflow Element Properties": the sheet of a duct element, with the model page of its
// type (titled as the chooser's table names it) and "Shape, Size and Leakage".
//
// Field ids. Model page: "name", "description", then by type
//   28 Darcy-Colebrook   eps
//   29 orifice           A, D (linked, units too), Cd, n
//   30, 31 powerlaw      C, n
//   32 fan               cutoff, area, fanData (the fan data sheet through the host)
//   33, 34 constant      flow
//   35, 36 backdraft     Cpos, npos, Cneg, nneg
//   37-40 spline         the spline point editor's fields (SplineEditor.h)
// Shape page: "shape" (radio "Circle", "Rectangle", "Oval", "Other"), "dim1" and "dim2" (labels
// by shape), the read-only "D", "P" and "A", "leakageUnits" (radio "SI", "IP"), "leakageRate",
// "leakagePressure", "leakageClass".

#include <memory>

#include "elements/sheets/AfeSheet.h"
#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;

struct DuctSheetContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  // The project's duct elements: a name must differ from theirs.
  ElementList<DuctElement>& elements;
  NewElementDefaults defaults;
};

inline constexpr std::string_view kDuctSheetCaption = "Duct Airflow Element Properties";
inline constexpr std::string_view kShapePageTitle = "Shape, Size and Leakage";
inline constexpr std::string_view kBadDuctName =
    "Empty element name or leading blank in name not permitted.\nYou can either enter a valid "
    "name or CANCEL.";

// The sheet on a copy of `element`; OK derives the coefficients and writes the copy back into
// `element`, which the caller then inserts or replaces. Nothing (after "Invalid duct element
// type ", severity 2) for a type outside 28 to 40 or data not of the type's model.
std::unique_ptr<Sheet> makeDuctElementSheet(DuctSheetContext& context, DuctElement& element);

}  // namespace mz
