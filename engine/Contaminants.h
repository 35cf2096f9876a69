#pragma once
// The species mass balances of a run: every zone and junction whose contaminants vary is a node
// of the balance, joined by the links of the airflow network (paths, duct segments, terminals,
// junction leaks, air handling system parts). Each flow part carries the concentration of the
// node it leaves (upwind); a filter on its link passes (1 - eta) of it and loads with the rest.
// Sources and sinks, species decay and first-order kinetic reactions act in each node. The
// ambient and the zones with constant contaminants are known values.
//
// A transient step covers (t_(n-1), t_n] with the flows, schedules and source factors of t_n by
// the theta method (theta = 1: backward Euler, 0.5: trapezoid); a node without air mass is an
// algebraic node, balanced at t_n. A steady solve sets d/dt = 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/AirflowSolver.h"
#include "engine/EngineLog.h"
#include "engine/Network.h"

namespace mz {

class Project;
struct SolverSet;

// Where each species' mass went since the balance began (kg): through links from and to known
// nodes (ambient, constant zones), made by sources, taken by sinks and decay, captured by
// filters, made (net) by reactions; and the change of the mass held in the variable nodes.
// from + generated - removed - captured - to + reacted = held, to round-off.
struct SpeciesLedger {
  double from = 0.0, to = 0.0, generated = 0.0, removed = 0.0, captured = 0.0, reacted = 0.0;
  double held = 0.0;
};

// The linear solver the numerics set asks for: direct (skyline, LU) or iterative (BCG, SOR,
// both mapped to BiCGSTAB with the set's iteration limit and relative tolerance).
struct TransportNumerics {
  bool iterative = false;
  int maxi = 100;
  double relcnvg = 1e-6;
  double theta = 1.0;
  static TransportNumerics of(EngineLog& log, const SolverSet& set);
};

// What a step of a balance changes: the concentrations, the books, the sources' and filters'
// states. Kept so that a step can be taken again from where it began.
class BalanceMark {
 public:
  BalanceMark();
  BalanceMark(BalanceMark&&) noexcept;
  BalanceMark& operator=(BalanceMark&&) noexcept;
  ~BalanceMark();

 private:
  friend class ContaminantBalance;
  struct State;
  std::unique_ptr<State> state_;
};

class ContaminantBalance {
 public:
  // Nothing, after an error naming the item, when a source, filter or reaction cannot be used.
  static std::optional<ContaminantBalance> prepare(EngineLog& log, const Project& project,
                                                   const Network& network,
                                                   const TransportNumerics& numerics);
  ContaminantBalance(ContaminantBalance&&) noexcept;
  ContaminantBalance& operator=(ContaminantBalance&&) noexcept;
  ~ContaminantBalance();

  int species() const;
  // The concentration (kg/kg) of species a in network node i.
  double concentration(int node, int a) const;
  // The ambient concentrations the balance uses now.
  std::span<const double> ambient() const;
  void setAmbient(std::span<const double> values);
  // The outdoor concentrations at one opening (a WPC file's): air that comes in from ambient
  // through link `link` carries values[a] of species a in place of the ambient's; a NaN leaves
  // that species at the ambient's.
  void setOpeningAmbient(int link, std::span<const double> values);
  const std::vector<SpeciesLedger>& ledger() const;
  // A control signal's factor on source/sink `source` (its number).
  void setSourceControl(int source, double factor);
  // The state now, and back to a state marked before.
  BalanceMark mark() const;
  void restore(const BalanceMark& mark);

  // The steady balance at the moment's schedules with the links' flows (one entry per network
  // link: its two parts). False after an error naming the node.
  bool solveSteady(EngineLog& log, const Network& network, std::span<const PathFlow> links,
                   const Moment& moment);
  // One step of dt seconds ending at the moment, te seconds after the simulation's start.
  bool step(EngineLog& log, const Network& network, std::span<const PathFlow> links,
            const Moment& moment, double dt, double te);

 private:
  struct Impl;
  explicit ContaminantBalance(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mz
