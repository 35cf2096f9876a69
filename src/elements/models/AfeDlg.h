#pragma once
// What an airflow element's dialog does on OK besides the name: it turns the user's physical
// description (an orifice, a leakage area, a crack, test points, a stairwell, a shaft, a door, a
// fan curve, sub-elements) into the model coefficients the engine uses. Each derivation works on
// the type data alone, so a dialog can run it on its copy; the data change only when the
// derivation succeeds. A refusal is shown as an ERROR notice (kind 2) and returned.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/AirflowTypes.h"

namespace mz {

class ErrorReporter;
struct AirflowElement;

struct DeriveResult {
  bool derived = true;
  std::string refusal;  // the notice shown, when refused
  explicit operator bool() const { return derived; }
};

// Every derivation of the element's type; types without one (quadratic coefficients, constant
// flows, splines) succeed unchanged. The name goes into the notice for data that give no finite
// coefficients (sizes of zero read from a file, say).
DeriveResult deriveAirflowElement(ErrorReporter& reporter, AirflowElement& element);

// The orifice's area and diameter stay linked: changing one sets the other, and the other's unit
// index follows (the Length and Area unit lists run in parallel).
void setOrificeArea(OrificeData& data, float area);
void setOrificeDiameter(OrificeData& data, float diameter);
// Choosing a leakage area kind (type 1 per item, 2 per unit length, 3 per unit area) zeroes the
// other two areas; the type code follows the kind.
void chooseLeakageKind(LeakageData& data, std::int16_t& type, std::int16_t kind);

// The derivations one by one; `name` only labels the notice for underivable data.
DeriveResult deriveOrifice(ErrorReporter& reporter, std::string_view name, OrificeData& data);
// Sets the type code (1 to 3) from the nonzero area.
DeriveResult deriveLeakage(ErrorReporter& reporter, std::string_view name, LeakageData& data,
                           std::int16_t& type);
DeriveResult deriveConnection(ErrorReporter& reporter, std::string_view name, ConnectionData& data);
// form: Volume for "plr_qcn", Mass for "plr_fcn".
DeriveResult derivePowerLaw(ErrorReporter& reporter, std::string_view name, PowerLawData& data,
                            FlowForm form);
DeriveResult deriveTestPoint(ErrorReporter& reporter, std::string_view name, TestPointData& data);
DeriveResult deriveTwoTestPoints(ErrorReporter& reporter, std::string_view name,
                                 TwoTestPointData& data);
DeriveResult deriveCrack(ErrorReporter& reporter, std::string_view name, CrackData& data);
// The stairwell's effective opening area (m2) from its height, area, people and treads.
double stairwellArea(const StairwellData& data);
DeriveResult deriveStairwell(ErrorReporter& reporter, std::string_view name, StairwellData& data);
DeriveResult deriveShaft(ErrorReporter& reporter, std::string_view name, ShaftData& data);
// form: Volume for "plr_bdq"/"dct_bdq", Mass for "plr_bdf"/"dct_bdf".
DeriveResult deriveBackdraft(ErrorReporter& reporter, std::string_view name, BackdraftData& data,
                             FlowForm form);
DeriveResult deriveQuadraticCrack(ErrorReporter& reporter, std::string_view name,
                                  QuadraticCrackData& data);
DeriveResult deriveQuadraticTest(ErrorReporter& reporter, std::string_view name,
                                 QuadraticTestData& data);
DeriveResult deriveDoor(ErrorReporter& reporter, std::string_view name, DoorData& data);
DeriveResult deriveTwoOpening(ErrorReporter& reporter, std::string_view name, TwoOpeningData& data);
// Fits the cubic to the points' flows and revised pressure rises, then the fan-off orifice.
DeriveResult deriveFan(ErrorReporter& reporter, std::string_view name, FanData& data);
DeriveResult checkSuperElement(ErrorReporter& reporter, const SuperAirflowData& data);

}  // namespace mz
