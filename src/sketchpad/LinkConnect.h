#pragma once
// Control links on a level: the link codes, how many inputs a node takes, the node numbers
// spread along the links when a level is loaded, and the connection of each link end to the
// node input or the controlled item beside it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "sketchpad/SketchLayers.h"

namespace mz {

class Project;
struct ControlNode;

namespace link {
inline constexpr std::uint8_t kHorizontal = 168;
inline constexpr std::uint8_t kVertical = 169;
inline constexpr std::uint8_t kRightOfNode = 170;
inline constexpr std::uint8_t kBelowNode = 171;
inline constexpr std::uint8_t kCrossing = 176;
// Actuator ends, by where they lie beside their controlled item or node.
inline constexpr std::uint8_t kEndBelow = 177;
inline constexpr std::uint8_t kEndLeft = 178;
inline constexpr std::uint8_t kEndAbove = 179;
inline constexpr std::uint8_t kEndRight = 180;
// Sensor ends, likewise beside their sensed item.
inline constexpr std::uint8_t kSensorBelow = 181;
inline constexpr std::uint8_t kSensorLeft = 182;
inline constexpr std::uint8_t kSensorAbove = 183;
inline constexpr std::uint8_t kSensorRight = 184;
inline constexpr std::uint8_t kNode = 185;
inline constexpr std::uint8_t kPhantom = 186;
inline constexpr std::uint8_t kSuper = 187;
inline constexpr std::uint8_t kOutputNode = 188;
inline constexpr std::uint8_t kInputNode = 189;

inline bool isNode(std::uint8_t code) {
  return code >= kNode && code <= kInputNode;
}
inline bool isSensorEnd(std::uint8_t code) {
  return code >= kSensorBelow && code <= kSensorRight;
}
inline bool isActuatorEnd(std::uint8_t code) {
  return code >= kEndBelow && code <= kEndRight;
}
// From an end (sensor or actuator) to the item or node it lies beside; 0 for other codes.
int towardItem(std::uint8_t code);
// The end code of a cell that lies on side `side` of its item (dir bits), sensing or acting.
std::uint8_t sensorEndOn(int side);
std::uint8_t actuatorEndOn(int side);
// The link code of a drawn cell from the sides it joins; 0 when they make no link cell.
std::uint8_t codeForBits(int bits);
}  // namespace link

// The inputs a node type takes: 0, 1, 2 or kManyInputs (sum, average, maximum, minimum).
inline constexpr int kManyInputs = -1;
int controlInputs(std::int16_t type);
// The inputs a node takes from links: its type's, a super element instance's own count.
int linkInputs(const ControlNode& node);
// The inputs the node icon at a cell takes: an undefined node two, an undefined phantom one.
int iconInputs(const SketchPad& pad, const Project& project, CellPos at);

// The sides of `at` (dir bits) on which an actuator end points at it.
int arrivingSides(const SketchPad& pad, CellPos at);
// Whether a node taking `inputs` accepts a link from `side` besides those already arriving:
// one input from one side only, two from one side or two perpendicular sides.
bool acceptsLink(int inputs, int arriving, int side);

// Writes the number of every numbered sensor end and node icon of the current copy along the
// links leaving it, to their far ends; a link that does not end beside a controllable item or a
// node is the report "Not at actuator" (WARNING).
void spreadControlNumbers(SketchPad& pad);

// Where a refusal of a connection goes: the report (ERROR, the duplicate WARNING), or a problem
// listed at the end's cell.
using LinkRefusal = std::function<void(CellPos at, std::string_view text, int severity)>;

// Connects every actuator end of the current level: the item beside it takes the sending node as
// its control node, a node takes it as an input. The receivers of this level's links are cleared
// first, so that connecting a level again changes nothing. A super element instance sends its
// output sub-node and passes its input to its input sub-node.
void connectLevelLinks(SketchPad& pad, Project& project, const LinkRefusal& refuse);

// The sending node behind a link number: an instance's output sub-node.
const ControlNode* senderOf(const Project& project, std::int32_t number);

}  // namespace mz
