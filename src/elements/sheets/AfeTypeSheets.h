#pragma once
// The sheets of the airflow element types 0 to 21: the powerlaw models (orifice, leakage,
// connection, coefficients, test data, crack, stairwell, shaft), the backdraft dampers, the
// quadratic models, the one- and two-opening doors and the constant flows.
//
// Every sheet has the name and description of AirflowElementSheet on its first page, then the
// type's fields, read-only fields with the coefficients the current values give, and a second
// page "Flow Curve" with the chart "curve": the mass flow (kg/s) against the pressure difference
// (-50 to 50 Pa) that the current values give. The read-only fields and the curve follow every
// change; a value that gives no coefficients shows "--" and no curve (no notice while typing).
//
// Field ids (labels in the sheets):
//   all derived types    C, laminar (read-only; n too where the exponent is derived or kept)
//   icon                 opening size, where the type has one
//   0 orifice            A, D (linked, units too), Cd, n, Re
//   1-3 leakage          kind (radio "Per item", "Per unit length", "Per unit area"; switches the
//                        type), item, length, area (only the chosen kind's is enabled), Cd, dPr, n
//   4 connection         A, Cf
//   5, 6 coefficients    C, n (editable)
//   7 test, 1 point      dP, F, n
//   8 test, 2 points     dP1, F1, dP2, F2 (n read-only)
//   9 crack              L, W
//   10 stairwell         H, A, people, treads (radio "Closed treads", "Open treads")
//   11 shaft             H, A, P, e (the bounds of P and e follow A)
//   12, 13 backdraft     Cpos, npos, Cneg, nneg
//   14, 15 quadratic     a, b (editable)
//   16 quadratic crack   L, W, d, bends (a, b read-only)
//   17 quadratic test    dP1, F1, dP2, F2 (a, b read-only)
//   18 one-opening       dTmin, h, w, Cd, n
//   19 two-opening       h, w, Cd, n (dh read-only)
//   20, 21 constant      flow

#include <memory>

#include "elements/sheets/AfeSheet.h"

namespace mz {

// The sheet of an element of type 0 to 21, working on a copy of `element`; nothing for other
// types, and for an element whose type data are not those of its type.
std::unique_ptr<AirflowElementSheet> makeOneWaySheet(AirflowSheetContext& context,
                                                     AirflowElement& element);

}  // namespace mz
