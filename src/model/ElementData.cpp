/*
 * Gives each new element the type data its type code starts with, for airflow, duct, source and
 * control elements, and finds nodes in a control super element by reference. Codes with no model
 * get an empty variant (std::monostate). For ducts, such codes give a DuctData whose model is left
 * at its default. Codes that share a model also share its defaults.
 */
#include <cmath>

#include "model/AirflowTypes.h"
#include "model/ControlNodes.h"
#include "model/DuctTypes.h"
#include "model/SourceTypes.h"

namespace mz {

// For example, types 1, 2 and 3 all start from one LeakageData, and 23 to 26 all start from an
// empty SplineData.
AirflowData defaultAirflowData(std::int16_t type) {
  switch (type) {
    case 0:
      return OrificeData{};
    case 1:
    case 2:
    case 3:
      return LeakageData{};
    case 4:
      return ConnectionData{};
    case 5:
    case 6:
      return PowerLawData{};
    case 7:
      return TestPointData{};
    case 8:
      return TwoTestPointData{};
    case 9:
      return CrackData{};
    case 10:
      return StairwellData{};
    case 11:
      return ShaftData{};
    case 12:
    case 13:
      return BackdraftData{};
    case 14:
    case 15:
      return QuadraticData{};
    case 16:
      return QuadraticCrackData{};
    case 17:
      return QuadraticTestData{};
    case 18:
      return DoorData{};
    case 19:
      return TwoOpeningData{};
    case 20:
    case 21:
      return ConstantFlowData{};
    case 22:
      return FanData{};
    case 23:
    case 24:
    case 25:
    case 26:
      return SplineData{};
    case 27:
      return SuperAirflowData{};
    default:
      return std::monostate{};
  }
}

// Only `model` is set; the rest of DuctData keeps its own initial values. Codes outside 28 to 40
// leave `model` as DuctData default-constructs it.
DuctData defaultDuctData(std::int16_t type) {
  DuctData data;
  switch (type) {
    case 28:
      data.model = DarcyColebrookData{};
      break;
    case 29:
      data.model = DuctOrificeData{};
      break;
    case 30:
    case 31:
      data.model = PowerLawData{};
      break;
    case 32:
      data.model = FanData{};
      break;
    case 33:
    case 34:
      data.model = ConstantFlowData{};
      break;
    case 35:
    case 36:
      data.model = BackdraftData{};
      break;
    case 37:
    case 38:
    case 39:
    case 40:
      data.model = SplineData{};
      break;
    default:
      break;
  }
  return data;
}

SourceData defaultSourceData(std::int16_t type) {
  switch (type) {
    case SourceType::Ccf:
    case SourceType::Cut:
    case SourceType::Eds:
    case SourceType::Dvs:
      return TwoValueSource{};
    case SourceType::Prs:
      return PressureSource{};
    case SourceType::Bls:
      return BoundaryLayerSource{};
    case SourceType::Brs:
    case SourceType::Drs:
      return OneValueSource{};
    case SourceType::Dvr:
      return ResuspensionSink{};
    case SourceType::Sup:
      return SuperSource{};
    case SourceType::Plm:
      return EmissionModel{};
    case SourceType::Pkm:
      // Pkm differs from Plm in that its EmissionModel starts from these explicit values rather
      // than the struct's defaults.
      return EmissionModel{2.77778e-10f, 1.0f, 1.0f, 29, 2};
    case SourceType::Sxd:
      // The two opaque types differ only in how many zeroed values they start with: 2 for Sxd, 4
      // for Dxd.
      return OpaqueSource{std::vector<float>(2, 0.0f)};
    case SourceType::Dxd:
      return OpaqueSource{std::vector<float>(4, 0.0f)};
    default:
      return std::monostate{};
  }
}

ControlData defaultControlData(std::int16_t type) {
  switch (type) {
    case ControlType::Sensor:
    case ControlType::NewSensor:
      return SensorData{};
    case ControlType::Schedule:
      return ScheduleSignal{};
    case ControlType::Constant:
    case ControlType::LowerBand:
    case ControlType::UpperBand:
      return ValueSignal{};
    case ControlType::Proportional:
      // Proportional differs from the other value signals only by its explicit first value of 0.
      return ValueSignal{0.0f};
    case ControlType::Cvf:
    case ControlType::Dvf:
      return ValueFileSignal{};
    case ControlType::Report:
      return ReportData{};
    case ControlType::Modifier:
      return ModifierData{};
    case ControlType::Hysteresis:
      return HysteresisData{};
    case ControlType::ScheduledDelay:
      return ScheduledDelayData{};
    case ControlType::ExponentialDelay:
      return ExponentialDelayData{};
    case ControlType::RunningAverage:
      return RunningAverageData{};
    case ControlType::Sum:
    case ControlType::Average:
    case ControlType::Maximum:
    case ControlType::Minimum:
      return MultipleInputData{};
    case ControlType::ProportionalIntegral:
      return PiControllerData{};
    case ControlType::Super:
      return SuperInstanceData{};
    case ControlType::Polynomial:
      return PolynomialData{};
    case ControlType::Unknown:
      return UnknownControlData{};
    default:
      return std::monostate{};
  }
}

// A linear search by id. It gives null for an empty reference and for an id that no node has.
ControlNode* ControlSuperElement::node(Ref<ControlNode> ref) {
  if (ref.empty()) return nullptr;
  for (ControlNode& n : nodes)
    if (n.id == ref.id) return &n;
  return nullptr;
}

const ControlNode* ControlSuperElement::node(Ref<ControlNode> ref) const {
  // The const overload shares the non-const search and only hands back a const pointer.
  return const_cast<ControlSuperElement*>(this)->node(ref);
}

// The 1-based position of the node, or 0 when the reference is empty or not found. For example,
// the third node in `nodes` is 3.
std::int32_t ControlSuperElement::nodeNumber(Ref<ControlNode> ref) const {
  if (ref.empty()) return 0;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].id == ref.id) return static_cast<std::int32_t>(i + 1);
  return 0;
}

}  // namespace mz
