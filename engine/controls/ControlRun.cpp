/*
 * Runs the control network alongside the engine's time steps. `of` loads the network and builds
 * the item index and actuators from it. `sense` fills the per-node outside values from the
 * building and any values files, `evaluate` runs one pass and warns on first events, and `signals`
 * and `act` hand each binding's node output to the airflow network and source/sinks. Settling
 * measures and under-relaxes the applied signals between passes. The event tally lasts the whole
 * run, so `summarise` can report nodes that met events more than once.
 */
#include "engine/controls/ControlRun.h"

#include <algorithm>
#include <cmath>

#include "engine/Contaminants.h"

namespace mz::controls {

namespace {

// Text for the warning that evaluate gives; None has no text and yields an empty view.
std::string_view eventText(Event event) {
  switch (event) {
    case Event::DivideByZero:
      return "a division by zero gives 0";
    case Event::Domain:
      return "an input outside the function's domain gives 0";
    case Event::NotFinite:
      return "a result that is not a finite number gives 0";
    case Event::None:
      break;
  }
  return "";
}

}  // namespace

// The change is scaled by the applied magnitude, but never by less than 1, so signals near zero
// are compared absolutely: raw 3.0 against applied 0.5 gives 2.5, raw 300 against 200 gives 0.5.
// `where` gets the index of the largest change and is left untouched when every change is 0.
// `applied` must be at least as long as `raw`.
double Settling::change(std::span<const double> raw, std::span<const double> applied, int* where) {
  double r = 0.0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const double d = std::abs(raw[i] - applied[i]) / std::max(1.0, std::abs(applied[i]));
    if (d > r) {
      r = d;
      if (where) *where = int(i);
    }
  }
  return r;
}

// From the second pass on, a change that did not shrink halves omega (1, 0.5, 0.25, ...) down to
// 1/64, and omega never grows back. `last_` is updated after the test, so each pass is compared
// with the one before it.
void Settling::relax(int k, double r, std::span<const double> raw, std::vector<double>& applied) {
  if (k >= 2 && r >= last_) omega_ = std::max(omega_ / 2.0, 1.0 / 64.0);
  last_ = r;
  for (std::size_t i = 0; i < raw.size(); ++i) applied[i] += omega_ * (raw[i] - applied[i]);
}

std::optional<ControlRun> ControlRun::of(EngineLog& log, const Project& project,
                                         const Network& network, double step) {
  std::optional<ControlNetwork> controls = ControlNetwork::load(log, project, step);
  if (!controls) return std::nullopt;
  ItemIndex index = ItemIndex::of(network);
  Actuators actuators(network, *controls, index);
  return ControlRun(std::move(*controls), std::move(index), std::move(actuators));
}

bool ControlRun::readValueFiles(EngineLog& log, ErrorReporter& reporter, const Project& project,
                                const std::filesystem::path& projectFile, const RunDays& days) {
  values_ = ValueInputs::of(log, reporter, project, network_, projectFile, days);
  return values_.has_value();
}

void ControlRun::sense(const BuildingView& view) {
  readOutside(network_, view, index_, outside_);
  if (values_) values_->read(view.moment.day, std::int32_t(view.moment.time), outside_);
}

void ControlRun::evaluate(EngineLog& log, const Pass& pass, std::string_view when) {
  fresh_.clear();
  // Padding with zeros keeps the span passed to run at least as long as the node list, even before
  // any sense.
  outside_.resize(network_.nodes().size(), 0.0);
  network_.run(state_, outside_, pass, events_, fresh_);
  // `fresh_` holds only a node's first event of each kind, so each is warned once per run.
  for (const EventTally::Fresh& f : fresh_)
    log.warning(concat(
        {network_.label(f.node), ": ", eventText(f.event), " (first at ", std::string(when), ")"}));
}

std::vector<double> ControlRun::signals() const {
  std::vector<double> s;
  s.reserve(network_.bindings().size());
  for (const Binding& b : network_.bindings()) s.push_back(state_.y[std::size_t(b.node)]);
  return s;
}

bool ControlRun::act(EngineLog& log, Network& network, std::span<const double> signals) {
  const std::vector<Binding>& bindings = network_.bindings();
  // Source bindings go straight to the balance, using the signal at the same binding index that
  // the actuators receive; with no balance they are skipped here.
  if (sources_)
    for (std::size_t b = 0; b < bindings.size(); ++b)
      if (bindings[b].target == Target::Source)
        sources_->setSourceControl(bindings[b].item, signals[b]);
  return actuators_.apply(log, network, signals, network_);
}

void ControlRun::actOnSources(EngineLog& log) {
  const std::vector<Binding>& bindings = network_.bindings();
  const std::span<const double> applied = actuators_.applied();
  // Resizing keeps earlier flags, so a note once given stays given in later calls.
  heldNoted_.resize(bindings.size(), false);
  for (std::size_t b = 0; b < bindings.size(); ++b) {
    const Binding& binding = bindings[b];
    const double s = state_.y[std::size_t(binding.node)];
    if (binding.target == Target::Source) {
      if (sources_) sources_->setSourceControl(binding.item, s);
      continue;
    }
    const double was = applied[b];
    // Uses the same relative tolerance as Settling: against an applied 200, a drift of up to 2e-4
    // counts as unchanged.
    if (heldNoted_[b] || std::abs(s - was) <= Settling::kTolerance * std::max(1.0, std::abs(was)))
      continue;
    heldNoted_[b] = true;
    // Indexed by Target, whose first four values are the airflow items; Source never gets here
    // because of the continue above.
    static constexpr const char* kItems[] = {"zone ", "path ", "junction ", "duct "};
    std::string text = "steady airflow: control changes of ";
    text += kItems[std::size_t(binding.target)];
    text += std::to_string(binding.item);
    text += " after the start are not applied";
    log.note(text);
  }
}

void ControlRun::summarise(EngineLog& log) const {
  for (std::size_t i = 0; i < network_.nodes().size(); ++i)
    if (const int n = events_.total(int(i)); n > 1)
      log.note(concat({network_.label(int(i)), ": ", std::to_string(n),
                       " steps gave a defined result in place of an undefined one"}));
}

}  // namespace mz::controls
