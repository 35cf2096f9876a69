#pragma once
// Elements described by points: the cubic spline through them gives the flow of a pressure
// difference (F vs P, Q vs P) or the pressure difference of a flow (P vs F, P vs Q), which is
// then inverted. Outside the points the end segments, straight chords, extrapolate.

#include <optional>
#include <string_view>

#include "elements/models/flow/FlowValue.h"
#include "model/AirflowTypes.h"
#include "physics/Linear.h"

namespace mz {

class ErrorReporter;

enum class SplineKind {
  FlowOfPressure,    // "csf_fsp": x = dP, y = F
  VolumeOfPressure,  // "csf_qsp": x = dP, y = Q
  PressureOfFlow,    // "csf_psf": x = F, y = dP
  PressureOfVolume,  // "csf_psq": x = Q, y = dP
};

struct SplineModel {
  SplineKind kind = SplineKind::FlowOfPressure;
  SplineTable table;
};

// Fits the points and checks that y rises with x throughout (a flow element must have one flow
// for each pressure difference); nothing, after the fit's notice or the check's log lines, when
// it does not.
std::optional<SplineModel> makeSplineModel(ErrorReporter& reporter, std::string_view label,
                                           const SplineData& data, SplineKind kind);

FlowValue splineFlow(const SplineModel& model, double dP, double rho);

}  // namespace mz
