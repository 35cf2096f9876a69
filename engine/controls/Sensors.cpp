/*
 * Reads the values that sensor and time-function nodes take from outside the control network.
 * ItemIndex::of maps project item numbers to network node and record indices once, and sensed uses
 * that index to route each sensor by its source and measure to a node reader or a record reader.
 * readOutside fills one entry per control node for sensors, schedules and constants.
 * Concentrations come from the contaminant balance when there is one, and otherwise from the
 * initial concentrations in the project. An item that cannot be found reads 0.
 */
#include "engine/controls/Sensors.h"

#include "engine/Contaminants.h"
#include "engine/Occupants.h"
#include "model/Project.h"
#include "timeinputs/Occupancy.h"
#include "timeinputs/Schedules.h"

namespace mz::controls {

namespace {

// A negative number, or one past the end of the table, gives -1; the readers treat -1 as no item
// and read 0.
int at(const std::vector<int>& table, std::int32_t number) {
  return number >= 0 && std::size_t(number) < table.size() ? table[std::size_t(number)] : -1;
}

// Grows the table with -1 holes so that numbers need not be dense, and drops negative numbers. For
// example, putting 5 into an empty table makes six entries: -1 at 0 to 4 and the value at 5. A
// later put for the same number overwrites it.
void put(std::vector<int>& table, std::int32_t number, int value) {
  if (number < 0) return;
  if (table.size() <= std::size_t(number)) table.resize(std::size_t(number) + 1, -1);
  table[std::size_t(number)] = value;
}

// A species index beyond the available list reads 0, whether the list comes from the balance or
// from the project defaults.
double ambientConcentration(const BuildingView& view, int species) {
  if (view.balance) {
    const std::span<const double> c = view.balance->ambient();
    return std::size_t(species) < c.size() ? c[std::size_t(species)] : 0.0;
  }
  const auto& d = view.project.contaminantDefaults;
  return std::size_t(species) < d.size() ? double(d[std::size_t(species)]) : 0.0;
}

// A node's concentration: the balance's, or without one the initial value it holds all run.
double nodeConcentration(const BuildingView& view, int node, int species) {
  // A negative node, from a failed lookup, reads 0.
  if (node < 0) return 0.0;
  if (view.balance) return view.balance->concentration(node, species);
  const mz::Node& n = view.network.nodes[std::size_t(node)];
  const std::vector<float>* cc0 = nullptr;
  // Only zones and junctions hold initial concentrations; a node of any other kind reads the
  // ambient value.
  if (n.kind == NodeKind::Zone) {
    if (const Zone* z = view.project.zones.at(n.number)) cc0 = &z->CC0;
  } else if (n.kind == NodeKind::Junction) {
    if (const Junction* j = view.project.junctions.at(n.number)) cc0 = &j->CC0;
  } else {
    return ambientConcentration(view, species);
  }
  return cc0 && std::size_t(species) < cc0->size() ? double((*cc0)[std::size_t(species)]) : 0.0;
}

// Measure 0 reads the node's concentration, 1 its T and 4 its P; any other measure reads 0 at a
// node.
double nodeValue(const BuildingView& view, int node, const SensedItem& s) {
  if (node < 0) return 0.0;
  const mz::Node& n = view.network.nodes[std::size_t(node)];
  switch (s.measure) {
    case 0:
      return nodeConcentration(view, node, s.species);
    case 1:
      return n.T;
    case 4:
      return n.P;
    default:
      return 0.0;
  }
}

// Measure 2 reads the sum of the record's two flows, and any other measure reads its dP.
double recordValue(const BuildingView& view, int record, std::int16_t measure) {
  if (record < 0 || std::size_t(record) >= view.records.size()) return 0.0;
  const PathFlow& r = view.records[std::size_t(record)];
  return measure == 2 ? r.flow0 + r.flow1 : r.dP;
}

// The time is cast to whole seconds before the place is looked up in the occupancy schedule for
// the moment's day type.
OccupantPlace placeOf(const BuildingView& view, const Exposure& occupant) {
  const OccupancySchedule* schedule = occupancyOf(view.project, occupant, view.moment.dayType);
  return placeAt(view.project, schedule, std::int32_t(view.moment.time));
}

}  // namespace

// Zone and junction numbers map to node indices; records of kind 1 map to ductRecord and records
// of kind 2 to terminalRecord.
ItemIndex ItemIndex::of(const Network& network) {
  ItemIndex index;
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const mz::Node& n = network.nodes[i];
    if (n.kind == NodeKind::Zone) put(index.zoneNode, n.number, int(i));
    if (n.kind == NodeKind::Junction) put(index.junctionNode, n.number, int(i));
  }
  for (std::size_t r = 0; r < network.records.size(); ++r) {
    const Network::Record& rec = network.records[r];
    if (rec.kind == 1) put(index.ductRecord, rec.number, int(r));
    if (rec.kind == 2) put(index.terminalRecord, rec.number, int(r));
  }
  return index;
}

double sensed(const SensedItem& s, const BuildingView& view, const ItemIndex& index) {
  switch (s.source) {
    case 1:
      // Source 1 with a negative item is the ambient: measure 0 reads the ambient concentration,
      // and any other measure reads Ta.
      if (s.item < 0)
        return s.measure == 0 ? ambientConcentration(view, s.species) : view.moment.Ta;
      // Counts the exposures, numbered 1 to count with gaps skipped, whose place at this moment is
      // zone s.item.
      if (s.measure == 5) {
        int count = 0;
        for (int n = 1; n <= view.project.exposures.count(); ++n)
          if (const Exposure* e = view.project.exposures.at(n)) {
            const OccupantPlace place = placeOf(view, *e);
            count += place.kind == OccupantPlace::Kind::Zone && place.zone == s.item;
          }
        return count;
      }
      return nodeValue(view, at(index.zoneNode, s.item), s);
    case 2:
      // The item is used directly as a 1-based record index with no lookup, so item 1 reads record
      // 0.
      return recordValue(view, s.item - 1, s.measure);
    case 3:
      return nodeValue(view, at(index.junctionNode, s.item), s);
    case 4:
      return recordValue(view, at(index.ductRecord, s.item), s.measure);
    // Reads the concentration where the occupant is: the ambient value or the zone's
    // concentration, and 0 for any other place.
    case 5: {
      const Exposure* e = view.project.exposures.at(s.item);
      if (!e) return 0.0;
      const OccupantPlace place = placeOf(view, *e);
      if (place.kind == OccupantPlace::Kind::Ambient) return ambientConcentration(view, s.species);
      if (place.kind == OccupantPlace::Kind::Zone)
        return nodeConcentration(view, at(index.zoneNode, place.zone), s.species);
      return 0.0;
    }
    case 6:
      // Measures 2 and 3 read the terminal's record; measure 3 gets dP there, because recordValue
      // returns dP for anything but 2. Other measures read the junction node of the same number.
      if (s.measure == 2 || s.measure == 3)
        return recordValue(view, at(index.terminalRecord, s.item), s.measure);
      return nodeValue(view, at(index.junctionNode, s.item), s);
    default:
      return 0.0;
  }
}

// resize only appends zeroed entries, so this pass leaves unchanged the entries of nodes other
// than sensors, schedules and constants.
void readOutside(const ControlNetwork& network, const BuildingView& view, const ItemIndex& index,
                 std::vector<double>& outside) {
  const std::vector<NodeDef>& nodes = network.nodes();
  outside.resize(nodes.size(), 0.0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const NodeDef& node = nodes[i];
    switch (node.params.code) {
      case Code::Sensor:
        outside[i] = sensed(node.sensor, view, index);
        break;
      case Code::Schedule:
        // A schedule with no value at this moment reads 0.
        outside[i] = weekValue(view.project, node.schedule, view.moment.dayType, view.moment.time)
                         .value_or(0.0);
        break;
      case Code::Constant:
        outside[i] = node.params.a;
        break;
      default:
        break;
    }
  }
}

}  // namespace mz::controls
