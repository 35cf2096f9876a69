/*
 * Applies the rules of a level's links layer: which way each end points, how many inputs a node
 * accepts, how node numbers travel along links, and how actuator ends are wired into the project's
 * control records. spreadControlNumbers copies the number at each sensor end and node icon into
 * the ctrls layer along every link leaving it. connectLevelLinks then reads those numbers back at
 * the actuator ends. It clears the receivers it is about to fill and sets each controlled item's
 * control reference or adds the sender as a node input. Refusals go to the caller's LinkRefusal
 * callback with a text and a severity.
 */
#include "sketchpad/LinkConnect.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/LinkTargets.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace link {

// An end's direction bits point along its link, away from its item, so the opposite bits lead back
// to the item; every other code gives 0.
int towardItem(std::uint8_t code) {
  if (!isSensorEnd(code) && !isActuatorEnd(code)) return 0;
  return dir::opposite(directionBits(code));
}

// Any side other than up, down or right, including 0 or combined bits, yields the left variant;
// actuatorEndOn falls back the same way.
std::uint8_t sensorEndOn(int side) {
  switch (side) {
    case dir::kUp:
      return kSensorAbove;
    case dir::kDown:
      return kSensorBelow;
    case dir::kRight:
      return kSensorRight;
    default:
      return kSensorLeft;
  }
}

std::uint8_t actuatorEndOn(int side) {
  switch (side) {
    case dir::kUp:
      return kEndAbove;
    case dir::kDown:
      return kEndBelow;
    case dir::kRight:
      return kEndRight;
    default:
      return kEndLeft;
  }
}

// Only the listed values give a link code; any other value yields 0.
std::uint8_t codeForBits(int bits) {
  switch (bits) {
    case 5:
      return kVertical;
    case 10:
      return kHorizontal;
    case 3:
      return 175;
    case 6:
      return 172;
    case 9:
      return 174;
    case 12:
      return 173;
    default:
      return 0;
  }
}

}  // namespace link

// Types not listed but within 0 to kControlTypes - 1 take one input. Negative or larger types take
// none.
int controlInputs(std::int16_t type) {
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case ControlType::Super:
    case ControlType::NewSensor:
    case ControlType::SuperPhantom:
      return 0;
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 40:
    case 46:
      return 2;
    case ControlType::Sum:
    case ControlType::Average:
    case ControlType::Maximum:
    case ControlType::Minimum:
      return kManyInputs;
    default:
      return type >= 0 && type < static_cast<std::int16_t>(kControlTypes) ? 1 : 0;
  }
}

int linkInputs(const ControlNode& node) {
  // A super element instance takes one link input when it declares any inputs, otherwise none.
  // Every other node goes by its type.
  if (node.type == ControlType::Super) return node.inputCount > 0 ? 1 : 0;
  return controlInputs(node.type);
}

int iconInputs(const SketchPad& pad, const Project& project, CellPos at) {
  const LevelLayers& l = pad.current();
  const std::uint8_t code = l.links.at(at.row, at.column);
  const std::int32_t number = l.ctrls.at(at.row, at.column);
  // A numbered cell whose node record exists uses that node's count. Otherwise, including a number
  // with no record, the icon code decides.
  if (number > 0)
    if (const ControlNode* node = project.controls.at(number)) return linkInputs(*node);
  if (code == link::kPhantom) return 1;
  if (code == link::kSuper) return 1;
  return 2;
}

// Sets the bit of each side whose neighbour is an actuator end pointing back at `at`. For example,
// an end on the right whose item lies to its left sets the right bit. Off-grid neighbours are
// skipped.
int arrivingSides(const SketchPad& pad, CellPos at) {
  const LevelLayers& l = pad.current();
  int sides = 0;
  for (int d : dir::kOrder) {
    const int r = at.row + dir::rowStep(d);
    const int c = at.column + dir::columnStep(d);
    if (!pad.inside(r, c)) continue;
    const std::uint8_t code = l.links.at(r, c);
    if (link::isActuatorEnd(code) && link::towardItem(code) == dir::opposite(d)) sides |= d;
  }
  return sides;
}

bool acceptsLink(int inputs, int arriving, int side) {
  if (inputs == kManyInputs) return true;
  // A side that already has a link arriving is refused, and so is a node taking no inputs.
  if (inputs <= 0 || (arriving & side)) return false;
  if (inputs == 1) return arriving == 0;
  if (arriving == 0) return true;
  // A second link is accepted only when exactly one side arrives and it is not straight across
  // from the new one. For example, a left arrival accepts up or down, but not right.
  return std::popcount(static_cast<unsigned>(arriving)) == 1 && arriving != dir::opposite(side);
}

namespace {

struct TraceEnd {
  CellPos at;
  bool reached = false;  // it stopped at an actuator end
};

// Follows a link from the cell `from` moving in `direction`, writing `number` into every cell
// but crossings, to the actuator end that closes it.
TraceEnd writeAlong(SketchPad& pad, CellPos from, int direction, std::int32_t number) {
  LevelLayers& l = pad.current();
  // The walk is capped at one step per grid cell, so a closed ring of link cells cannot loop
  // forever.
  const long limit = static_cast<long>(pad.rows()) * pad.columns();
  CellPos at = from;
  for (long steps = 0; steps < limit; ++steps) {
    at = {at.row + dir::rowStep(direction), at.column + dir::columnStep(direction)};
    if (!pad.inside(at.row, at.column)) return {at, false};
    const std::uint8_t code = l.links.at(at.row, at.column);
    // A crossing is passed straight through in the same direction, and its ctrls value is left
    // unchanged.
    if (code == link::kCrossing) continue;
    if (code == 0 || link::isNode(code) || link::isSensorEnd(code)) return {at, false};
    // The next cell must have a link side facing back the way the walk came; otherwise the link is
    // broken there.
    if ((directionBits(code) & dir::opposite(direction)) == 0) return {at, false};
    l.ctrls.at(at.row, at.column) = number;
    if (link::isActuatorEnd(code)) return {at, true};
    // nextDirection picks the way out of this cell, and 0 ends the trace unreached.
    direction = nextDirection(l.links, at.row, at.column, direction, pad.reporter());
    if (direction == 0) return {at, false};
  }
  return {at, false};
}

void spreadFrom(SketchPad& pad, CellPos from, int direction, std::int32_t number) {
  const TraceEnd end = writeAlong(pad, from, direction, number);
  // Quiet only when the trace reached an actuator end whose item-side neighbour is inside the grid
  // and has a link target. Any other outcome warns once for this link.
  if (end.reached) {
    const std::uint8_t code = pad.current().links.at(end.at.row, end.at.column);
    const int d = link::towardItem(code);
    const CellPos item{end.at.row + dir::rowStep(d), end.at.column + dir::columnStep(d)};
    if (pad.inside(item.row, item.column) && targetAt(pad.current(), item) != LinkTarget::None)
      return;
  }
  pad.reporter().report(Severity::Warning, {"Not at actuator"});
}

}  // namespace

void spreadControlNumbers(SketchPad& pad) {
  LevelLayers& l = pad.current();
  // Scans the whole grid. A cell numbered zero or below is never a starting point.
  for (int r = 0; r < pad.rows(); ++r)
    for (int c = 0; c < pad.columns(); ++c) {
      const std::uint8_t code = l.links.at(r, c);
      const std::int32_t number = l.ctrls.at(r, c);
      if (number <= 0) continue;
      if (link::isSensorEnd(code)) {
        // A sensor end's direction bits point along its link, so the trace starts in that
        // direction.
        spreadFrom(pad, {r, c}, directionBits(code), number);
      } else if (link::isNode(code)) {
        for (int d : dir::kOrder) {
          const int nr = r + dir::rowStep(d);
          const int nc = c + dir::columnStep(d);
          if (!pad.inside(nr, nc)) continue;
          const std::uint8_t next = l.links.at(nr, nc);
          // A link leaves the node where a cell joins it that is not an end arriving at it.
          if (next == 0 || link::isNode(next) || link::isSensorEnd(next) ||
              link::isActuatorEnd(next) || (directionBits(next) & dir::opposite(d)) == 0)
            continue;
          // One trace per leaving link, so a node can send its number down up to four links.
          spreadFrom(pad, {r, c}, d, number);
        }
      }
    }
}

const ControlNode* senderOf(const Project& project, std::int32_t number) {
  // Null for an unknown number. For a super element instance, the result is its output sub-node,
  // or null when that sub-node is not found.
  const ControlNode* node = project.controls.at(number);
  if (!node) return nullptr;
  if (const auto* instance = std::get_if<SuperInstanceData>(&node->data))
    return project.controls.find(instance->output);
  return node;
}

namespace {

ControlNode* receiverAt(Project& project, const LevelLayers& l, CellPos at) {
  const std::int32_t number = l.ctrls.at(at.row, at.column);
  // The receiving node is found through the ctrls number at the target cell, not through its icon
  // code.
  return number > 0 ? project.controls.at(number) : nullptr;
}

// The control field of the item a link end acts on; nothing for nodes and unknown cells.
Ref<ControlNode>* controlOf(Project& project, const LevelLayers& l, CellPos at) {
  // Items are looked up by the paths-layer number at the cell, and the target kind decides which
  // collection that number indexes.
  const std::int32_t number = l.paths.at(at.row, at.column);
  if (number <= 0) return nullptr;
  switch (targetAt(l, at)) {
    case LinkTarget::Zone:
      if (Zone* zone = project.zones.at(number)) return &zone->control;
      return nullptr;
    case LinkTarget::Path:
      if (AirflowPath* path = project.paths.at(number)) return &path->control;
      return nullptr;
    case LinkTarget::Ahs:
      // A simple system is controlled through its outdoor air path.
      if (SimpleAhs* system = project.ahsByNumber(number))
        if (AirflowPath* path = project.paths.find(system->outdoorAirPath)) return &path->control;
      return nullptr;
    case LinkTarget::Source:
      if (SourceSink* source = project.sourceSinks.at(number)) return &source->control;
      return nullptr;
    case LinkTarget::Segment:
      if (DuctSegment* duct = project.ducts.at(number)) return &duct->control;
      return nullptr;
    case LinkTarget::Junction:
      if (Junction* junction = project.junctions.at(number)) return &junction->control;
      return nullptr;
    default:
      return nullptr;
  }
}

void clearInputs(Project& project, ControlNode& node) {
  // A super phantom node keeps its inputs. An instance clears its own input1 and its input
  // sub-node's input1. Any other node drops both inputs, and a multiple-input node also empties
  // its list and count.
  if (node.type == ControlType::SuperPhantom) return;
  if (auto* instance = std::get_if<SuperInstanceData>(&node.data)) {
    if (ControlNode* input = project.controls.find(instance->input)) input->input1 = {};
    node.input1 = {};
    return;
  }
  node.input1 = {};
  node.input2 = {};
  if (auto* many = std::get_if<MultipleInputData>(&node.data)) {
    many->inputs.clear();
    node.inputCount = 0;
  }
}

void connectInput(Project& project, ControlNode& receiver, const ControlNode& sender, int side,
                  CellPos end, const LinkRefusal& refuse) {
  // Sending the same node to an input that already holds it is accepted without a refusal.
  const Ref<ControlNode> from{sender.id};
  if (auto* instance = std::get_if<SuperInstanceData>(&receiver.data)) {
    receiver.input1 = from;
    if (ControlNode* input = project.controls.find(instance->input)) input->input1 = from;
    return;
  }
  // A multiple-input node refuses a sender already in its list with severity 1; otherwise it
  // appends the sender and keeps inputCount equal to the list size.
  if (auto* many = std::get_if<MultipleInputData>(&receiver.data)) {
    if (std::find(many->inputs.begin(), many->inputs.end(), from) != many->inputs.end()) {
      std::string text = "Duplicate input to SUM/AVG node ";
      text += receiver.name;
      text += " will be ignored";
      refuse(end, text, 1);
      return;
    }
    many->inputs.push_back(from);
    receiver.inputCount = static_cast<std::int16_t>(many->inputs.size());
    return;
  }
  const int inputs = linkInputs(receiver);
  if (inputs == 1) {
    if (receiver.input1 && receiver.input1 != from)
      refuse(end, "Input signal already defined", 2);
    else
      receiver.input1 = from;
  } else if (inputs == 2) {
    // A two-input node puts left or right arrivals into input1 and arrivals from above or below
    // into input2. Each keeps the first sender it gets.
    const bool eastWest = side == dir::kLeft || side == dir::kRight;
    Ref<ControlNode>& input = eastWest ? receiver.input1 : receiver.input2;
    if (input && input != from)
      refuse(end,
             eastWest ? "E-W input signal already defined" : "N-S input signal already defined", 2);
    else
      input = from;
  } else {
    // Nodes taking no inputs refuse every link with severity 2.
    refuse(end, "Actuator is not adjacent to controlable icon", 2);
  }
}

}  // namespace

void connectLevelLinks(SketchPad& pad, Project& project, const LinkRefusal& refuse) {
  const LevelLayers& l = pad.current();
  struct End {
    CellPos at;
    CellPos target;
    int side;  // the side of the target the end lies on
  };
  std::vector<End> ends;
  // First pass: collects each actuator end with the cell it points at and the side of that cell it
  // lies on. Ends pointing off the grid are dropped.
  for (int r = 0; r < pad.rows(); ++r)
    for (int c = 0; c < pad.columns(); ++c) {
      const std::uint8_t code = l.links.at(r, c);
      if (!link::isActuatorEnd(code)) continue;
      const int d = link::towardItem(code);
      const CellPos target{r + dir::rowStep(d), c + dir::columnStep(d)};
      if (pad.inside(target.row, target.column)) ends.push_back({{r, c}, target, dir::opposite(d)});
    }
  // This level's receivers forget what they had, so that connecting again adds nothing twice.
  for (const End& end : ends) {
    if (ControlNode* node = receiverAt(project, l, end.target)) {
      // Only a node icon's inputs are cleared. A numbered cell with a node record but another icon
      // keeps them.
      if (link::isNode(l.links.at(end.target.row, end.target.column))) clearInputs(project, *node);
    } else if (Ref<ControlNode>* control = controlOf(project, l, end.target)) {
      *control = {};
    }
  }
  // Second pass: each end's ctrls number names the sender. Unnumbered ends, and numbers with no
  // node, are skipped without a message.
  for (const End& end : ends) {
    const ControlNode* sender = senderOf(project, l.ctrls.at(end.at.row, end.at.column));
    if (!sender) continue;
    const LinkTarget target = targetAt(l, end.target);
    // Nodes take an input and other items take the sender as their control. An end beside nothing
    // is refused. A known kind of target whose record is missing is skipped silently.
    if (target == LinkTarget::Node) {
      if (ControlNode* receiver = receiverAt(project, l, end.target))
        connectInput(project, *receiver, *sender, end.side, end.at, refuse);
    } else if (Ref<ControlNode>* control = controlOf(project, l, end.target)) {
      *control = Ref<ControlNode>{sender->id};
    } else if (target == LinkTarget::None) {
      refuse(end.at, "Actuator is not adjacent to controlable icon", 2);
    }
  }
}

}  // namespace mz
