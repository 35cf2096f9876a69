#pragma once
// The flow network of a project: nodes whose pressures are unknown (variable-pressure zones) or
// known (ambient, constant-pressure zones), and links between them (flow paths with their
// element, multiplier and height; the prescribed flows of simple air handling systems). Built
// once per run; the solver only changes the unknown pressures.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elements/models/flow/DuctFlow.h"
#include "elements/models/flow/ElementFlow.h"
#include "elements/models/flow/TwoWayFlow.h"
#include "engine/EngineLog.h"
#include "engine/Hydrostatics.h"
#include "foundation/Lists.h"
#include "model/DataElements.h"

namespace mz {

inline constexpr double kGasConstantAir = 287.055;  // J/(kg K)
inline constexpr double kTieConductance = 1e-12;    // kg/(s Pa)
// The run control's output flags that the one check box "Vary density with zone pressure and
// Use advanced hydrostatic equation" sets: the 12th and 13th of the line of 21.
inline constexpr std::size_t kPressureDensityFlag = 8 + 11;
inline constexpr std::size_t kIsothermalFlag = 8 + 12;
// "Include dM/dt in transient simulation", the 14th.
inline constexpr std::size_t kMassChangeFlag = 8 + 13;
// "Run steady state initialization to convergence", the 11th.
inline constexpr std::size_t kSettleStartFlag = 8 + 10;

class Project;
struct RunControl;

enum class NodeKind : std::uint8_t { Zone, Junction, Ambient };

struct Node {
  NodeKind kind = NodeKind::Zone;
  bool terminal = false;    // a junction that opens into a zone or to ambient
  std::int32_t number = 0;  // zone or junction number; 0 for ambient
  std::string name;
  double z = 0.0;    // reference height, m
  double T = 0.0;    // K
  double rho = 0.0;  // kg/m3
  // The gas constant of the node's air (J/(kg K)): dry air's, unless non-trace species change
  // the mixture.
  double R = kGasConstantAir;
  // Gauge pressure at the reference height (Pa, against the barometric pressure at z = 0); the
  // solver's value for unknown nodes.
  double P = 0.0;
  int unknown = -1;  // index among the unknowns, -1 for a known pressure
  // A constant-pressure zone's pressure over the outdoor air at its height.
  double P0 = 0.0;
  double volume = 0.0;  // m3, of a zone
  // Air given into the node from outside the network (kg/s): in a transient run, what a zone's
  // air mass gives up as its density changes.
  double source = 0.0;
  // The temperature follows this schedule when it is set.
  Ref<WeekSchedule> schedule;
  bool known() const { return unknown < 0; }
};

enum class LinkKind : std::uint8_t {
  OneWay,      // an element with one flow for each pressure difference
  Door,        // "dor_door": one opening, flow both ways
  TwoOpening,  // "dor_pl2": two orifices at their own heights
  Duct,        // a duct segment by Darcy-Weisbach and Colebrook
  Prescribed,  // a fixed flow set when the network is built (AHS parts)
  NoFlow,      // a super element's parent: its implicit paths carry the flow
};

struct Link {
  LinkKind kind = LinkKind::OneWay;
  std::int32_t path = 0;  // the path number its results go to
  int from = 0, to = 0;   // node indices: positive flow runs from `from` to `to`
  double z = 0.0;         // absolute height, m (the bottom of a door)
  double mult = 1.0;      // path multiplier
  double s = 1.0;         // schedule and control factor (a fan's speed ratio)
  // Wind pressure on an ambient side: +Pw when ambient is `from`, -Pw when it is `to`.
  double wind = 0.0;
  // The profile (in Network::windCurves, -1 for a constant pressure) whose pressure follows
  // the wind, with the opening's modifier and azimuth.
  int windProfile = -1;
  double windModifier = 0.0, windAzimuth = 0.0;
  // `s` follows this schedule when it is set; an air handling system's supply or return point
  // then carries `base` times it.
  Ref<WeekSchedule> schedule;
  double base = 0.0;
  // Filled by the network from heights and densities: dP = P_from - P_to + offset.
  double offset = 0.0;
  std::optional<ElementFlow> element;  // OneWay
  DarcyColebrook duct;                 // Duct
  DoorOpening door;                    // Door
  TwoOpenings twoOpenings;             // TwoOpening
  double prescribed = 0.0;             // Prescribed, kg/s
  // True when the flow does not depend on the pressure difference (constant flows, AHS parts).
  bool constant = false;
  // The result record the link's flow goes to.
  int record = 0;
  // A link of a super element's sub-element evaluated on the parent path: it adds its flow to
  // the parent's record (the link of that path, -1 for none), and the record's pressure
  // difference stays the parent's.
  int resultOf = -1;
};

struct Network {
  std::vector<Node> nodes;  // zones, then junctions, in number order; ambient last
  std::vector<Link> links;  // paths in number order, then sub-element links and duct parts
  int pathCount = 0;        // links[0 .. pathCount) are the project's paths 1 .. pathCount
  // The result records in the results file's order: flow paths (kind 0), duct segments (1),
  // terminal paths (2, numbered by their junction) and junction leaks (3, likewise).
  struct Record {
    std::int32_t kind = 0, number = 0;
  };
  std::vector<Record> records;
  int ambient = -1;
  int unknownCount = 0;
  // "Vary density with zone pressure": a node's density at its own absolute pressure, not at
  // the barometric pressure. "Use advanced hydrostatic equation": columns of air as isothermal
  // ideal gas. Either makes the stack pressures depend on the solution, so the solver iterates
  // the densities.
  bool pressureDensity = false;
  bool isothermal = false;
  double g = 9.8055;
  double Pb = 101325.0;
  double ambientT = 293.15;
  double windSpeed = 0.0, windDirection = 0.0;
  // Paths whose results are the sum of the following implicit paths: (parent, first, count) as
  // record indices.
  struct SuperParent {
    int parent = 0, first = 0, count = 0;
  };
  std::vector<SuperParent> superParents;
  // The wind pressure profiles the links use, each fitted once.
  std::vector<WindCurve> windCurves;
  // The index of a profile's fitted curve, fitting it on first use; -1 when it cannot give a
  // pressure coefficient.
  int windCurveOf(const WindProfile& profile);
  // The links of each simple air handling system, balanced whenever their flows change.
  struct AirHandler {
    std::vector<int> supply, returns;  // the supply and return points
    int recirculation = -1, outdoor = -1, exhaust = -1;
  };
  std::vector<AirHandler> airHandlers;
  // Nodes held only by constant flows, whose prescribed flows balance: tied to ground by a tiny
  // conductance so the system stays definite.
  std::vector<int> tiedNodes;

  bool densitiesFollowPressures() const { return pressureDensity || isothermal; }
  // A node's density from its temperature, its air's gas constant and the barometric pressure,
  // or its own pressure.
  double densityOf(const Node& node) const {
    return (Pb + (pressureDensity ? node.P : 0.0)) / (node.R * node.T);
  }
  // The outdoor pressure at height z (gauge, against the barometric pressure at z = 0).
  double ambientPressureAt(double z) const;

  // The text that names a node or a link in messages: "zone 3 (Office)", "ambient", "path 7".
  std::string nodeLabel(int node) const;
  std::string linkLabel(int link) const;
};

// The time of day, day type and weather of one moment of a run.
struct Moment {
  int dayType = 1;  // 1..12
  int day = 1;      // of the year, for the files dated by day
  double time = 0;  // seconds after midnight
  double Ta = 0.0;  // K
  double Pb = 0.0;  // Pa
  double Ws = 0.0;  // m/s
  double Wd = 0.0;  // degrees
  // False for a moment outside time: every schedule factor 1, every temperature its T0.
  bool scheduled = true;
  // The steady weather and the steady simulation's day type and time.
  static Moment steadyOf(const RunControl& rc);
  // The steady weather without schedules, as the duct balance sizes a system at its design.
  static Moment designOf(const RunControl& rc);
};

// Builds the network of a checked project at a moment (by default the steady weather's). Reports
// every fault that leaves no sound solution (no ambient temperature or barometric pressure, a
// path without a usable element, a zone with no link to a known pressure, prescribed flows into
// a closed group that do not balance) and returns nothing after them.
std::optional<Network> buildNetwork(EngineLog& log, ErrorReporter& reporter,
                                    const Project& project);
std::optional<Network> buildNetwork(EngineLog& log, ErrorReporter& reporter, const Project& project,
                                    const Moment& moment);

// A schedule's value at a moment (1 without a schedule); a factor is held at 0 or above.
// Nothing, after an error naming `where`, when the schedule has no value for the day type.
std::optional<double> scheduleValue(EngineLog& log, const Project& project,
                                    Ref<WeekSchedule> schedule, const Moment& moment,
                                    std::string_view where, bool factor);

// Sets the prescribed flows of the air handling systems from their points' flows: outdoor air
// at least its minimum and never more than the supply, the rest recirculated. False after an
// error naming a point whose flow is not a flow.
bool balanceAirHandlers(EngineLog& log, Network& network);

// Sets every link's offset from the nodes' heights and densities (the stack pressures) and its
// wind pressure. Done again whenever temperatures or densities change.
void updateOffsets(Network& network);

// Moves every node's density `relax` of the way to its density at the present pressures and
// temperatures, and sets the offsets; returns the largest relative change of a density.
double settleDensities(Network& network, double relax);

}  // namespace mz
