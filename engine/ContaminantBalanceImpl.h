#pragma once
// The inside of a species balance, shared by the files that prepare it, solve its steps and keep
// its books. Not for use outside the balance.

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ContaminantFilters.h"
#include "engine/ContaminantSources.h"
#include "engine/Contaminants.h"
#include "model/Project.h"

namespace mz {

// The system of one group of species that react with each other (most groups are one species):
// its matrix on a pattern laid once, with the places of every link's, node's and reaction's
// entries in its values, and the factorisation kept while the values stay the same.
struct TransportGroup {
  using SparseMatrix = Eigen::SparseMatrix<double>;
  std::vector<int> species;   // the group's species, in contaminant order
  SparseMatrix L;             // the balance operator: d(m C)/dt = L C + s
  SparseMatrix A;             // the step's matrix, on L's pattern
  std::vector<int> diagonal;  // per unknown, its diagonal's place in the values
  // Per link, per species of the group: the places of (to, from) and (from, to); -1 where
  // either end is a known node.
  std::vector<int> intoTo, intoFrom;
  // Per variable node, per reaction pair of the node: its place (-1: not this group's).
  std::vector<std::vector<int>> reactions;
  // The factorisation: its own, or that of an earlier group whose matrix is the same.
  using Factor = Eigen::SparseLU<SparseMatrix>;
  std::unique_ptr<Factor> lu;  // made at the first factorisation
  std::vector<double> factored;
  bool haveFactor = false;
  int sharedWith = -1;
  // The step's right side parts and per-unknown flags, kept to save allocations.
  Eigen::VectorXd fixed, c0, c1, b;
  // Per unknown: closed (nothing on its diagonal), fed from a known node, fed through a link.
  std::vector<char> closed, fed, closedFed;
  int unknowns() const { return int(L.rows()); }
};

struct ContaminantBalance::Impl {
  const Project& project;
  TransportNumerics numerics;
  int ns = 0;
  std::vector<int> var;        // per network node: its index among the variable nodes, or -1
  std::vector<int> nodeOfVar;  // per variable node
  std::vector<double> C;       // per network node, per species
  std::vector<double> ambientC;
  // Per link and species, the outdoor concentration at the link's opening (NaN: the ambient's);
  // empty when no opening has its own.
  std::vector<double> openingC;
  std::vector<double> decay;  // 1/s per species
  // Per variable node, the pairs (product, reactant, rate) of its reaction set.
  struct Pair {
    int product = 0, reactant = 0;
    double rate = 0.0;
  };
  std::vector<std::vector<Pair>> reactions;
  PlacedSources sources;
  LinkFilters filters;
  std::vector<SpeciesLedger> ledger;
  std::vector<double> lastMass;  // per variable node, the air mass of the last step
  bool massChange = false;
  bool subStepsNoted = false, negativeNoted = false, iterativeNoted = false;

  // The species in groups that react with each other, each group one sparse system over the
  // variable nodes (node-major, the group's species inner) on a pattern fixed for the run.
  std::vector<TransportGroup> groups;
  std::vector<int> groupOf, localOf;  // per species
  std::vector<double> masses;         // per variable node, this step's air mass
  // Links with exactly one known end (air from it enters the balance's right side), and those
  // the books see (also links between variable nodes that hold a filter).
  std::vector<int> boundaryLinks, bookedLinks;
  // What the last step's operator was made from.
  struct Removal {
    int node = 0, species = 0;
    double R = 0.0;
    friend bool operator==(const Removal&, const Removal&) = default;
  };
  bool operatorValid = false, lastSteady = false;
  double lastDt = -1.0;
  int lastSubsteps = 1;
  std::vector<double> lastMasses;
  std::vector<PathFlow> lastFlows;
  std::vector<Removal> removals, lastRemovals;
  std::vector<std::size_t> shareScratch;
  Eigen::MatrixXd sideScratch;

  Impl(const Project& p, const TransportNumerics& n, PlacedSources s, LinkFilters f)
      : project(p), numerics(n), sources(std::move(s)), filters(std::move(f)) {}

  double mass(const Network& net, int v) const {
    const Node& node = net.nodes[std::size_t(nodeOfVar[std::size_t(v)])];
    return node.kind == NodeKind::Zone ? std::max(0.0, node.rho * node.volume) : 0.0;
  }
  void setKnown(const Network& net) {
    for (int a = 0; a < ns; ++a) C[std::size_t(net.ambient * ns + a)] = ambientC[std::size_t(a)];
  }
  // The concentration that air from the known node `up` carries into link k.
  double knownAt(const Network& net, std::size_t k, int up, int a) const {
    const std::size_t at = k * std::size_t(ns) + std::size_t(a);
    if (up == net.ambient && at < openingC.size() && !std::isnan(openingC[at])) return openingC[at];
    return C[std::size_t(up * ns + a)];
  }

  std::string speciesName(int a) const {
    const Species* s = project.species.find(project.contaminants[std::size_t(a)]);
    return s ? s->name : std::to_string(a + 1);
  }

  // Lays each group's pattern: every link between two variable nodes, every node's diagonal and
  // every reaction pair.
  void buildGroups(const Network& net);
  // One solve: steady (dt 0) or a theta step of dt. `X` gets the step's integral of the
  // concentrations (node-major), from which the ledger, the filters and the sources settle.
  bool solveStep(EngineLog& log, const Network& net, std::span<const PathFlow> links, double dt,
                 std::vector<double>& Cout, std::vector<double>& X);
  // Writes the group's operator at the links' flows and the nodes' masses `m`.
  void fillOperator(const Network& net, std::span<const PathFlow> links, TransportGroup& g,
                    const std::vector<double>& m, double dt);
  // The parts of the group's right side that hold through the step: sources, air from known
  // nodes.
  void fillFixed(const Network& net, std::span<const PathFlow> links, TransportGroup& g);
  // The step's matrix for sub-steps of h (steady: h 0), with the rows nothing reaches closed.
  void buildMatrix(TransportGroup& g, const std::vector<double>& m, double h, bool steady);
  // Closed rows keep their concentrations; false after an error naming a node whose
  // concentration has no bound.
  bool closeRows(EngineLog& log, const Network& net, TransportGroup& g);
  bool factorGroup(EngineLog& log, std::size_t index);
  // Solves every group's matrix for its right side b, starting from c1, into c1.
  bool solveGroups(EngineLog& log);
  // Each unknown's weight of its new value in the step's mean: theta where node v holds air,
  // 1 where it is algebraic (and in a steady balance).
  double weightOf(const std::vector<double>& m, bool steady, int v) const {
    return steady || m[std::size_t(v)] <= 0.0 ? 1.0 : numerics.theta;
  }

  // Books a step of dt with the integrals X into the ledger, and loads the filters.
  void account(const Network& net, std::span<const PathFlow> links, double dt,
               const std::vector<double>& X, const std::vector<double>& Cnew);
  bool advance(EngineLog& log, const Network& net, std::span<const PathFlow> links,
               const Moment& moment, double dt, double te);
};

}  // namespace mz
