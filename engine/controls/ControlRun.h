#pragma once
// The control network during a run: it reads the building, evaluates its nodes and drives the
// bound items, once per solved instant before the airflow. Holds the network's state, which a
// restart record can save and restore.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/controls/Actuators.h"
#include "engine/controls/ControlNetwork.h"
#include "engine/controls/Sensors.h"
#include "engine/controls/ValueInputs.h"

namespace mz::controls {

// The settling of applied signals by adaptive under-relaxation: each new raw signal is moved
// toward by the factor omega, which halves (down to 1/64) whenever the largest relative change
// does not shrink from one pass to the next.
class Settling {
 public:
  static constexpr double kTolerance = 1e-6;
  static constexpr int kMaxPasses = 50;
  // The largest relative change r of the raw signals from the applied ones.
  static double change(std::span<const double> raw, std::span<const double> applied, int* where);
  // The next applied signals for pass k (from 1) with the change r of that pass.
  void relax(int k, double r, std::span<const double> raw, std::vector<double>& applied);
  double omega() const { return omega_; }

 private:
  double omega_ = 1.0;
  double last_ = 0.0;
};

class ControlRun {
 public:
  // Nothing after an error naming the node.
  static std::optional<ControlRun> of(EngineLog& log, const Project& project,
                                      const Network& network, double step);

  // Reads the values files the cvf and dvf nodes need over the run's `days`. False after an
  // error naming each node that cannot read its value.
  bool readValueFiles(EngineLog& log, ErrorReporter& reporter, const Project& project,
                      const std::filesystem::path& projectFile, const RunDays& days);

  const ControlNetwork& network() const { return network_; }
  const ControlState& state() const { return state_; }
  void restore(ControlState state) { state_ = std::move(state); }

  // Reads the sensors and time functions.
  void sense(const BuildingView& view);
  // One pass; events met for the first time are warned with `when`.
  void evaluate(EngineLog& log, const Pass& pass, std::string_view when);
  // Each bound item's raw signal, in binding order.
  std::vector<double> signals() const;
  // Keeps the uncontrolled factors of the driven links, after each new moment is set.
  void momentSet(const Network& network) { actuators_.capture(network); }
  // The balance whose source/sinks the network drives, when contaminants are simulated.
  void driveSources(ContaminantBalance* balance) { sources_ = balance; }
  // Applies signals to the airflow network and the source/sinks. False after an error.
  bool act(EngineLog& log, Network& network, std::span<const double> signals);
  bool act(EngineLog& log, Network& network) { return act(log, network, signals()); }
  std::span<const double> applied() const { return actuators_.applied(); }
  // Over a steady airflow after the start, where the airflow is not solved again: the signals
  // drive the source/sinks only, and a changed signal to an airflow item is noted once per item.
  void actOnSources(EngineLog& log);
  // The end-of-run summary of nodes that met defined-result events.
  void summarise(EngineLog& log) const;

 private:
  ControlRun(ControlNetwork network, ItemIndex index, Actuators actuators)
      : network_(std::move(network)),
        index_(std::move(index)),
        actuators_(std::move(actuators)),
        state_(network_.freshState()) {
    events_.resize(network_.nodes().size());
  }
  ControlNetwork network_;
  ItemIndex index_;
  Actuators actuators_;
  ControlState state_;
  std::optional<ValueInputs> values_;
  std::vector<double> outside_;
  EventTally events_;
  std::vector<EventTally::Fresh> fresh_;
  ContaminantBalance* sources_ = nullptr;
  std::vector<bool> heldNoted_;  // per binding: the note on a held airflow item was given
};

}  // namespace mz::controls
