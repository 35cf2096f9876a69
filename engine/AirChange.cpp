/*
 * Turns the simulation network and the project into a picture of the flows, per node and per
 * result record (flowTopologyOf), and then uses it on each results block. streamsOf splits every
 * counted record into a forward and a backward stream. outsideAirInflow and airChangeRate add up
 * the streams that cross into the building. AgeOfAirSolver sets up and solves a sparse linear
 * balance for the mean age of air. The topology must come from the same network that wrote the
 * blocks, because block.paths and block.nodes are indexed by its record order and node order. The
 * solver keeps its LU pattern analysis between calls while the matrix pattern stays the same.
 */
#include "engine/AirChange.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Hydrostatics.h"
#include "engine/Network.h"
#include "model/Project.h"

namespace mz {

FlowTopology flowTopologyOf(const Network& network, const Project& project) {
  FlowTopology t;
  // The block holds every node but ambient, in the network's order.
  std::vector<int> blockIndex(network.nodes.size(), FlowTopology::kAmbient);
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const Node& node = network.nodes[i];
    if (node.kind == NodeKind::Ambient) continue;
    blockIndex[i] = int(t.volume.size());
    // Junctions have no zone, so they get volume 0, lie in the building and add no volume.
    const Zone* zone = node.kind == NodeKind::Zone ? project.zones.at(node.number) : nullptr;
    const bool excluded = zone && (zone->flags & ZoneFlag::NotInBuildingVolume);
    const bool system = zone && (zone->flags & ZoneFlag::AhsImplicit);
    // A negative zone volume is clamped to 0.
    t.volume.push_back(zone ? std::max(0.0, double(zone->Vol)) : 0.0);
    t.inBuilding.push_back(!excluded);
    t.addsVolume.push_back(zone && !excluded && !system);
    t.isZone.push_back(node.kind == NodeKind::Zone);
    t.zoneNumbers.push_back(node.number);
  }
  t.records.assign(network.records.size(), {FlowTopology::kAmbient, FlowTopology::kAmbient, false});
  for (const Link& link : network.links) {
    // Skips links that are results of other links and links without a valid record. Records no
    // link fills keep ambient at both ends and are not counted.
    if (link.resultOf >= 0 || link.record < 0 || std::size_t(link.record) >= t.records.size())
      continue;
    t.records[std::size_t(link.record)] = {blockIndex[std::size_t(link.from)],
                                           blockIndex[std::size_t(link.to)], true};
  }
  for (const Network::SuperParent& super : network.superParents)
    if (super.parent >= 0 && std::size_t(super.parent) < t.records.size())
      t.records[std::size_t(super.parent)].counted = false;
  return t;
}

double buildingVolume(const FlowTopology& topology) {
  double V = 0.0;
  for (std::size_t i = 0; i < topology.nodes(); ++i)
    if (topology.addsVolume[i]) V += topology.volume[i];
  return V;
}

namespace {

// One direction of a record's flow, kg/s.
struct Stream {
  int from = 0, to = 0;
  double F = 0.0;
};

// The flows of a block, each direction on its own.
std::vector<Stream> streamsOf(const FlowTopology& topology, const SimBlock& block) {
  std::vector<Stream> out;
  // Uses only as many records as both sides have; any extra records in either one are ignored.
  const std::size_t n = std::min(topology.records.size(), block.paths.size());
  for (std::size_t r = 0; r < n; ++r) {
    const FlowTopology::Ends& e = topology.records[r];
    // A record whose two ends are the same node, ambient to ambient included, moves no air between
    // nodes.
    if (!e.counted || e.from == e.to) continue;
    const SimBlock::PathRecord& p = block.paths[r];
    double forward = 0.0, backward = 0.0;
    // Both flows are split by sign. flow0 = 0.3 and flow1 = -0.1 give 0.3 kg/s from→to and 0.1
    // kg/s to→from. Non-finite flows are dropped.
    for (double f : {double(p.flow0), double(p.flow1)}) {
      if (!std::isfinite(f)) continue;
      (f > 0 ? forward : backward) += std::fabs(f);
    }
    if (forward > 0) out.push_back({e.from, e.to, forward});
    if (backward > 0) out.push_back({e.to, e.from, backward});
  }
  return out;
}

}  // namespace

double outsideAirInflow(const FlowTopology& topology, const SimBlock& block,
                        double standardDensity) {
  auto inside = [&](int node) {
    return node != FlowTopology::kAmbient && topology.inBuilding[std::size_t(node)];
  };
  const double outdoor = airDensity(block.Pb, block.Ta);
  double Q = 0.0;
  for (const Stream& s : streamsOf(topology, block)) {
    // Counts only streams from outside the building (ambient or an excluded zone) into a node
    // inside it.
    if (inside(s.from) || !inside(s.to)) continue;
    double rho = standardDensity;
    // A standard density that is not above 0, NaN included, falls back to the density of the
    // source: the outdoor density for ambient, the node's own density otherwise.
    if (!(rho > 0.0))
      rho =
          s.from == FlowTopology::kAmbient ? outdoor : double(block.nodes[std::size_t(s.from)].rho);
    // A stream whose density is not positive or not finite is left out of the sum.
    if (rho > 0.0 && std::isfinite(rho)) Q += s.F / rho;
  }
  return Q;
}

double airChangeRate(const FlowTopology& topology, const SimBlock& block, double standardDensity) {
  const double V = buildingVolume(topology);
  // The negated test also catches a NaN volume.
  if (!(V > 0.0)) return 0.0;
  // m3/s × 3600 / m3 gives changes per hour. For example, 0.05 m3/s into 300 m3 gives 0.6.
  return outsideAirInflow(topology, block, standardDensity) * 3600.0 / V;
}

struct AgeOfAirSolver::Impl {
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  // The pattern the ordering was analysed for.
  std::vector<int> outer, inner;
  bool analysed = false;

  // Factorises A, analysing its pattern again only when it changed; false when singular.
  bool factorise(const Eigen::SparseMatrix<double>& A) {
    const int n = int(A.outerSize());
    const int nnz = int(A.nonZeros());
    // Compares A's compressed index arrays with the stored ones. Only a changed pattern is
    // analysed again, so A must be compressed before the call, as solve makes it.
    const bool same = analysed && int(outer.size()) == n + 1 && int(inner.size()) == nnz &&
                      std::equal(outer.begin(), outer.end(), A.outerIndexPtr()) &&
                      std::equal(inner.begin(), inner.end(), A.innerIndexPtr());
    if (!same) {
      lu.analyzePattern(A);
      outer.assign(A.outerIndexPtr(), A.outerIndexPtr() + n + 1);
      inner.assign(A.innerIndexPtr(), A.innerIndexPtr() + nnz);
      analysed = true;
    }
    lu.factorize(A);
    return lu.info() == Eigen::Success;
  }
};

AgeOfAirSolver::AgeOfAirSolver() : impl_(std::make_unique<Impl>()) {}
AgeOfAirSolver::~AgeOfAirSolver() = default;

std::vector<double> agesOfAir(const FlowTopology& topology, const SimBlock& block) {
  AgeOfAirSolver solver;
  return solver.solve(topology, block);
}

std::vector<double> AgeOfAirSolver::solve(const FlowTopology& topology, const SimBlock& block) {
  const std::size_t n = topology.nodes();
  constexpr double kNever = std::numeric_limits<double>::infinity();
  std::vector<double> age(n, kNever);
  const std::vector<Stream> streams = streamsOf(topology, block);
  // Node n stands for ambient in the searches.
  auto slot = [&](int node) { return node == FlowTopology::kAmbient ? n : std::size_t(node); };
  std::vector<std::vector<std::size_t>> down(n + 1), up(n + 1);
  std::vector<double> outflow(n + 1, 0.0);
  for (const Stream& s : streams) {
    down[slot(s.from)].push_back(slot(s.to));
    up[slot(s.to)].push_back(slot(s.from));
    outflow[slot(s.from)] += s.F;
  }
  // A depth-first search from ambient. Over down it finds the nodes ambient air reaches (fed);
  // over up it finds the nodes from which air reaches ambient (drained).
  auto reached = [&](const std::vector<std::vector<std::size_t>>& edges) {
    std::vector<bool> seen(n + 1, false);
    std::vector<std::size_t> stack{n};
    seen[n] = true;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      for (std::size_t j : edges[i])
        if (!seen[j]) {
          seen[j] = true;
          stack.push_back(j);
        }
    }
    return seen;
  };
  const std::vector<bool> fed = reached(down), drained = reached(up);
  // Only nodes that outdoor air reaches and leaves have a steady age; their balances are closed
  // among themselves up to flows from the others, which a balanced network does not have.
  std::vector<int> unknown(n, -1);
  int count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (fed[i] && drained[i]) unknown[i] = count++;
  if (count == 0) return age;
  std::vector<Eigen::Triplet<double>> entries;
  Eigen::VectorXd rhs(count);
  for (std::size_t i = 0; i < n; ++i) {
    if (unknown[i] < 0) continue;
    // The diagonal is the node's total outflow, to ambient and to other nodes alike.
    entries.emplace_back(unknown[i], unknown[i], -outflow[i]);
    const double rho = i < block.nodes.size() ? double(block.nodes[i].rho) : 0.0;
    // The right side is minus the air mass rho × volume. Junctions have volume 0 and so give 0,
    // and a negative or non-finite density counts as 0.
    rhs(unknown[i]) = -(std::isfinite(rho) ? std::max(0.0, rho) : 0.0) * topology.volume[i];
  }
  for (const Stream& s : streams) {
    // Air from ambient enters with age 0, so it adds no term, and flow to ambient shows only in
    // the diagonal.
    if (s.from == FlowTopology::kAmbient || s.to == FlowTopology::kAmbient) continue;
    const int i = unknown[std::size_t(s.to)], j = unknown[std::size_t(s.from)];
    // Row of the receiving node, column of the source node. Streams touching a node without a
    // steady age are dropped.
    if (i >= 0 && j >= 0) entries.emplace_back(i, j, s.F);
  }
  Eigen::SparseMatrix<double> A(count, count);
  A.setFromTriplets(entries.begin(), entries.end());
  A.makeCompressed();
  // A singular or failed factorisation leaves every age at +infinity.
  if (!impl_->factorise(A)) return age;
  // For example, one zone fed 0.1 kg/s from ambient and draining 0.1 kg/s to ambient, with rho 1.2
  // and volume 100, gives -0.1 A = -120, so A = 1200 s.
  const Eigen::VectorXd x = impl_->lu.solve(rhs);
  if (impl_->lu.info() != Eigen::Success) return age;
  for (std::size_t i = 0; i < n; ++i) {
    if (unknown[i] < 0) continue;
    const double a = x(unknown[i]);
    // Round-off may leave a node of no air mass a hair below zero.
    if (std::isfinite(a)) age[i] = std::max(0.0, a);
  }
  return age;
}

}  // namespace mz
