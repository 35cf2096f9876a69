/*
 * Builds a text listing of the control network in three stages. First, a note pass records, by
 * node number, the zones, paths, junctions or terminals, ducts and sources whose control reference
 * finds a node. Next, sequenceControls gives the evaluation order: sequenced nodes are sorted by
 * number and pending ones are appended. Finally, each node becomes one line of seq, node, type
 * name, name, inputs, controlled items, and a unit that signalUnit traces back through
 * unit-keeping nodes.
 */
#include "controls/ControlListing.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "controls/Sequence.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "units/UnitTables.h"

namespace mz {

namespace {

// Measure codes 3 and 4 both read "Pa"; any code outside 0 to 5 reads "?".
const char* sensorUnit(std::int16_t measure) {
  switch (measure) {
    case 0:
      return "kg/kg";
    case 1:
      return "K";
    case 2:
      return "kg/s";
    case 3:
    case 4:
      return "Pa";
    case 5:
      return "occupants";
    default:
      return "?";
  }
}

// Types whose output is their input's signal in the same unit: splits, delays, averages,
// extremes, hysteresis and absolute values.
bool keepsUnit(std::int16_t type) {
  switch (type) {
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
    case 14:
    case 24:
    case 25:
    case 26:
    case ControlType::SuperPhantom:
      return true;
    default:
      return false;
  }
}

// The unit of a node's signal: what a sensor or schedule gives, a report node's own units, and
// that of the first input through the types that keep it; "-" for everything else.
std::string signalUnit(const Project& project, const ControlNode* node) {
  // The step bound ends the walk on a loop of unit-keeping nodes, such as two splits fed by each
  // other, which would otherwise follow inputs forever; the walk then falls out with "-". An input
  // that finds no node ends it the same way.
  for (int steps = 0; node && steps <= project.controls.count(); ++steps) {
    if (const auto* s = std::get_if<SensorData>(&node->data)) return sensorUnit(s->measure);
    if (const auto* r = std::get_if<ReportData>(&node->data)) return r->units;
    if (const auto* sch = std::get_if<ScheduleSignal>(&node->data)) {
      const WeekSchedule* week = project.weekSchedules.find(sch->schedule);
      // Only a found week schedule whose unit type is temperature gives "K"; a missing schedule or
      // any other unit type gives "-".
      return week && week->utyp == static_cast<std::int16_t>(UnitType::Temperature) ? "K" : "-";
    }
    if (!keepsUnit(node->type)) return "-";
    Ref<ControlNode> first = node->input1;
    // Multiple-input nodes follow their first listed input; an empty list leaves an empty
    // reference to look up.
    if (const auto* multi = std::get_if<MultipleInputData>(&node->data))
      first = multi->inputs.empty() ? Ref<ControlNode>{} : multi->inputs.front();
    node = project.controls.find(first);
  }
  return "-";
}

// Items are joined by commas with no spaces, so {"3", "7"} gives "3,7"; an empty list writes "-"
// so the field is never blank.
void appendList(std::string& line, const std::vector<std::string>& items) {
  if (items.empty()) {
    line += '-';
    return;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    line += items[i];
  }
}

std::string item(const char* kind, std::int32_t number) {
  std::string text = kind;
  text += formatInt(number);
  return text;
}

}  // namespace

ControlListing listControls(const Project& project) {
  const ComponentTable<ControlNode>& net = project.controls;
  // What each node drives, by node number.
  std::map<std::int32_t, std::vector<std::string>> controlled;
  // A reference that finds no node is dropped, so that item appears in no line.
  auto note = [&](Ref<ControlNode> control, const char* kind, std::int32_t number) {
    if (const ControlNode* node = net.find(control))
      controlled[node->number].push_back(item(kind, number));
  };
  for (int n = 1; n <= project.zones.count(); ++n)
    if (const Zone* z = project.zones.at(n)) note(z->control, "zone", n);
  for (int n = 1; n <= project.paths.count(); ++n)
    if (const AirflowPath* p = project.paths.at(n)) note(p->control, "path", n);
  for (int n = 1; n <= project.junctions.count(); ++n)
    if (const Junction* j = project.junctions.at(n))
      note(j->control, j->isTerminal() ? "terminal" : "junction", n);
  for (int n = 1; n <= project.ducts.count(); ++n)
    if (const DuctSegment* d = project.ducts.at(n)) note(d->control, "duct", n);
  for (int n = 1; n <= project.sourceSinks.count(); ++n)
    if (const SourceSink* s = project.sourceSinks.at(n)) note(s->control, "source", n);

  const ControlSequence sequence = sequenceControls(net);
  std::vector<std::int32_t> order;
  // Only present nodes with a positive sequence number go into the sorted part; numbers is indexed
  // by node number minus one.
  for (int n = 1; n <= net.count(); ++n)
    if (net.at(n) && sequence.numbers[static_cast<std::size_t>(n - 1)] > 0) order.push_back(n);
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return sequence.numbers[static_cast<std::size_t>(a - 1)] <
           sequence.numbers[static_cast<std::size_t>(b - 1)];
  });
  // Pending nodes keep sequence 0 and follow in the order the ordering reported them, so their
  // lines read "seq=unsequenced".
  order.insert(order.end(), sequence.pending.begin(), sequence.pending.end());

  ControlListing listing;
  listing.complete = sequence.complete();
  for (std::int32_t n : order) {
    const ControlNode& node = *net.at(n);
    const std::int32_t seq = sequence.numbers[static_cast<std::size_t>(n - 1)];
    std::string line = "seq=";
    line += seq > 0 ? formatInt(seq) : std::string("unsequenced");
    line += " node=";
    line += formatInt(n);
    line += " type=";
    // Type codes outside the name table print "?".
    line += node.type >= 0 && node.type < static_cast<std::int16_t>(kControlTypes)
                ? std::string(kControlTypeNames[static_cast<std::size_t>(node.type)])
                : std::string("?");
    line += " name=";
    line += node.name;
    std::vector<std::string> inputs;
    // Multiple-input nodes list every linked input; other nodes list input1 and then input2,
    // capped at inputCount and at two, so a node with no inputs shows "inputs=-".
    if (const auto* multi = std::get_if<MultipleInputData>(&node.data)) {
      for (Ref<ControlNode> in : multi->inputs) inputs.push_back(formatInt(net.numberOf(in)));
    } else {
      for (int k = 0; k < std::min<int>(node.inputCount, 2); ++k)
        inputs.push_back(formatInt(net.numberOf(k == 0 ? node.input1 : node.input2)));
    }
    line += " inputs=";
    appendList(line, inputs);
    line += " controls=";
    // operator[] adds an empty list for a node that controls nothing, which then prints "-".
    appendList(line, controlled[n]);
    line += " units=";
    line += signalUnit(project, &node);
    listing.lines.push_back(std::move(line));
  }
  return listing;
}

}  // namespace mz
