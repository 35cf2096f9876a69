#pragma once
// Constant mass and volume flows: a prescribed flow whatever the pressure difference. The volume
// flow is carried at the density of the air it draws.

#include "elements/models/flow/FlowValue.h"

namespace mz {

enum class ConstantFlowKind { Mass, Volume };

struct ConstantFlowRate {
  double flow = 0.0;  // kg/s or m3/s
  ConstantFlowKind kind = ConstantFlowKind::Mass;
};

inline FlowValue constantFlow(const ConstantFlowRate& rate, double /*dP*/, double rho) {
  return {rate.kind == ConstantFlowKind::Volume ? rho * rate.flow : rate.flow, 0.0};
}

}  // namespace mz
