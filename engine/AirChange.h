#pragma once
// The building's air change rate and the mean age of air of its zones, from the flows of one
// results block. The building is every zone included in the building volume, with the duct
// junctions and the air handling systems' zones that serve it (which add no volume); ambient
// and the zones left out of the building volume (an attic, a crawl space) are outside it.

#include <memory>
#include <vector>

#include "engine/SimWriter.h"

namespace mz {

class Project;
struct Network;

struct FlowTopology {
  static constexpr int kAmbient = -1;
  // Per result record, the nodes (the block's node indices, kAmbient for ambient) between which
  // its positive flow runs; a record that repeats the flows of others (the parent path of a
  // super element's implicit paths, a record without a link) is not counted.
  struct Ends {
    int from = kAmbient, to = kAmbient;
    bool counted = true;
  };
  std::vector<Ends> records;
  // Per node.
  std::vector<double> volume;    // m3, 0 for junctions
  std::vector<bool> inBuilding;  // part of the building (see above)
  std::vector<bool> addsVolume;  // counts in the building volume
  std::vector<bool> isZone;      // a zone, not a junction
  std::vector<int> zoneNumbers;  // the zone's or junction's number
  std::size_t nodes() const { return volume.size(); }
};

FlowTopology flowTopologyOf(const Network& network, const Project& project);

// The sum of the volumes of the zones in the building volume, m3.
double buildingVolume(const FlowTopology& topology);

// The air entering the building from outside it (m3/s): each flow across the building's
// boundary divided by the density of the node it comes from (the outdoor density from the
// block's weather for ambient), or by `standardDensity` when that is given (above 0).
double outsideAirInflow(const FlowTopology& topology, const SimBlock& block,
                        double standardDensity = 0.0);

// Air changes per hour: the outside air entering in an hour over the building volume; 0 for a
// building of no volume.
double airChangeRate(const FlowTopology& topology, const SimBlock& block,
                     double standardDensity = 0.0);

// The mean age of air of every node (s): the steady balance of a tracer that every kilogram of
// air gains at 1 s per second, entering clean from ambient,
//   sum over inflows F A_upstream - (sum of outflows) A_i + m_i = 0,
// with m_i the node's air mass. A node no outdoor air reaches, or whose air never leaves for
// ambient, has no finite age: +infinity.
std::vector<double> agesOfAir(const FlowTopology& topology, const SimBlock& block);

// The same block after block: the ordering of the factorisation is kept while the flows keep
// their pattern, as they mostly do from one output time to the next.
class AgeOfAirSolver {
 public:
  AgeOfAirSolver();
  ~AgeOfAirSolver();
  AgeOfAirSolver(const AgeOfAirSolver&) = delete;
  AgeOfAirSolver& operator=(const AgeOfAirSolver&) = delete;
  std::vector<double> solve(const FlowTopology& topology, const SimBlock& block);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mz
