#pragma once
// What a source/sink gives the species balance of its zone over one calculation step: a
// generation S (kg/s) and a removal coefficient R (kg/s of air, multiplying the zone's
// concentration), so that the net rate into the air is S - R*C. Shared by the contaminant engine
// and the source/sink dialogs.

namespace mz {

struct SourceTerms {
  double S = 0.0;  // kg/s
  double R = 0.0;  // kg/s of air

  SourceTerms& operator+=(const SourceTerms& o) {
    S += o.S;
    R += o.R;
    return *this;
  }
  // The net rate into the air at a concentration (kg/kg).
  double rate(double C) const { return S - R * C; }
};

}  // namespace mz
