#pragma once
// What every flow model gives the engine and the dialogs' plots: the mass flow through an element
// at a pressure difference, and its derivative with respect to that difference.

namespace mz {

struct FlowValue {
  double F = 0.0;     // kg/s, positive in the direction of a positive pressure difference
  double dFdP = 0.0;  // kg/(s Pa)
};

}  // namespace mz
