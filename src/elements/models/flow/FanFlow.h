#pragma once
// A fan's performance curve: the fitted cubic p(x) of pressure rise against flow, scaled by the
// fan laws to the speed ratio s and the air density (flow ~ s, pressure ~ rho s^2). Between
// shut-off and free delivery the flow solves the cubic; beyond free delivery the curve goes on
// as its tangent there (the fan acts as a resistance); above the shut-off pressure the fan
// stalls and air leaks back through the fan-off orifice; below the cut-off speed ratio the fan
// is that orifice.

#include <array>
#include <optional>

#include "elements/models/flow/FlowValue.h"
#include "elements/models/flow/PowerLawFlow.h"
#include "model/AirflowTypes.h"

namespace mz {

struct FanCurve {
  std::array<double, 4> c{};  // p(x) = c0 + c1 x + c2 x^2 + c3 x^3, x in kg/s at rhoref
  double freeFlow = 0.0;      // the root of p, kg/s
  double rhoref = kAirDensity;
  double cutoff = 0.1;                // speed ratio below which the fan is off
  PowerLawCoefficients offOrifice{};  // density-root
};

// The curve of stored fan data, with the free-delivery flow solved again to full precision;
// nothing when the cubic has no positive free delivery or does not fall all the way from no
// flow to free delivery.
std::optional<FanCurve> makeFanCurve(const FanData& data);

// The fan blows from the first node to the second: its pressure rise is -dP. rho is the density
// of the air it draws (and of the back-flow when stalled); speed is the schedule's ratio.
FlowValue fanFlow(const FanCurve& fan, double dP, double rho, double speed = 1.0);

}  // namespace mz
