/*
 * Loads the project's control nodes into flat definitions, checking their types, inputs,
 * parameters and sensors, collects the items each node controls, and recomputes the evaluation
 * order. load() logs every error it finds before it fails, then builds the ControlNetwork, whose
 * run() evaluates the nodes in that order against a ControlState made by freshState(). Node n of
 * the project is index n - 1 throughout: in nodes_, in state.y, in each node's inputs and in
 * order_. Super element instances copy their output sub-node's value after each pass.
 */
#include "engine/controls/ControlNetwork.h"

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <variant>

#include "controls/Sequence.h"
#include "model/Project.h"
#include "timeinputs/Schedules.h"

namespace mz::controls {

namespace {

// Inputs of each type code: 0, 1, 2, or kMany for the list of a multiple-input node; kEither for
// a super element instance (0 or 1, never read).
constexpr int kMany = -1, kEither = -2, kRefused = -3;
// The table is indexed by type code. nodes() refuses codes outside 0-49, and codes marked
// kRefused, before inputs() reads it.
constexpr std::array<int, 51> kInputs{
    0,     0,       0,       0,        0,                 // sns sch set cvf dvf
    1,     1,       1,       1,        1, 1, 1, 1,        // log pas mod hys abs bin dls dlx
    2,     1,       1,       2,        2, 2, 2, 2, 2, 2,  // int rav inv and or xor add sub mul div
    kMany, kMany,   kMany,   kMany,                       // sum avg max min
    2,     2,       2,       2,        2, 2,              // lls uls lbs ubs llc ulc
    1,     1,       kEither, kRefused,                    // pc1 pi1 sup (chooser)
    1,     1,       1,       2,        1, 1, 1, 1, 1, 2,
    1,     1,          // exp lgn lg1 pow sqt ply sin cos tan mdu cel flr
    1,     kRefused};  // sph, unknown name

// Node 7 named fan gives "control node 7 (fan)".
std::string nodeText(std::int32_t number, const std::string& name) {
  std::string text = "control node ";
  text += std::to_string(number);
  text += " (";
  text += name;
  text += ')';
  return text;
}

// Lists which measures each source type may sense; any other source type is refused. An ambient
// zone source allows fewer measures than an indoor zone.
bool validPair(std::int16_t source, std::int16_t measure, bool ambient) {
  switch (source) {
    case 1:
      return ambient ? measure == 0 || measure == 1
                     : measure == 0 || measure == 1 || measure == 4 || measure == 5;
    case 2:
    case 4:
      return measure == 2 || measure == 3;
    case 3:
      return measure == 0 || measure == 1 || measure == 4;
    case 5:
      return measure == 0;
    case 6:
      return measure >= 0 && measure <= 4;
    default:
      return false;
  }
}

// A response shape must run from `from` to `to` along straight lines.
bool shapeOf(const DaySchedule* day, double from, double to, Shape& shape) {
  // Bit 0 of shap must be set, and the first and last values must equal from and to exactly after
  // rounding to float.
  if (!day || day->values.empty() || (day->shap & 1) == 0) return false;
  if (day->values.front() != float(from) || day->values.back() != float(to)) return false;
  shape.times.assign(day->times.begin(), day->times.end());
  shape.values.assign(day->values.begin(), day->values.end());
  return true;
}

// Holds the log, the project and the time step while load() builds node definitions and bindings;
// each check logs its own error.
class Loader {
 public:
  Loader(EngineLog& log, const Project& project, double step)
      : log_(log), project_(project), step_(step) {}

  bool nodes(std::vector<NodeDef>& out) {
    const int count = project_.controls.count();
    // Definitions are indexed by node number minus one. A missing number keeps its default entry
    // and logs an error, and the scan goes on.
    out.resize(std::size_t(count));
    bool ok = true;
    for (int n = 1; n <= count; ++n) {
      const ControlNode* c = project_.controls.at(n);
      NodeDef& node = out[std::size_t(n - 1)];
      node.number = n;
      if (!c) {
        log_.error(concat({"control node ", std::to_string(n), " is missing from the network"}));
        ok = false;
        continue;
      }
      node.name = c->name;
      node.params.code = c->type;
      const std::string label = nodeText(n, c->name);
      if (c->type < 0 || c->type > 49 || kInputs[std::size_t(c->type)] == kRefused) {
        log_.error(concat({label, " has the invalid type ", std::to_string(c->type)}));
        ok = false;
        continue;
      }
      // data() runs only when inputs() succeeds, and ok stays false once any node has failed.
      ok = inputs(*c, node, label) && data(*c, node, label) && ok;
    }
    return ok;
  }

  // An input that names an instance stands for the instance's output sub-node.
  int resolve(Ref<ControlNode> ref) const {
    const int n = project_.controls.numberOf(ref);
    // Results are 0-based indexes, or -1 when the reference names no node (a number of 0 or less)
    // or an instance has no output sub-node.
    if (n <= 0) return -1;
    const ControlNode* c = project_.controls.at(n);
    if (c && c->type == Code::Super)
      if (const auto* sup = std::get_if<SuperInstanceData>(&c->data)) {
        const int output = project_.controls.numberOf(sup->output);
        return output > 0 ? output - 1 : -1;
      }
    return n - 1;
  }

  // Bindings come out zones first, then paths, junctions, ducts and source/sinks, each kind in
  // item-number order. Only items with a control get a binding. An unresolvable control logs an
  // error and clears ok, and the scan continues.
  std::vector<Binding> bindings(bool& ok) {
    std::vector<Binding> out;
    auto bind = [&](Target target, std::int32_t item, Ref<ControlNode> control,
                    std::string_view what) {
      if (!control) return;
      const int node = resolve(control);
      if (node < 0) {
        log_.error(concat({std::string(what), " ", std::to_string(item),
                           " is controlled by a node the network does not hold"}));
        ok = false;
        return;
      }
      out.push_back({target, item, node});
    };
    for (int n = 1; n <= project_.zones.count(); ++n)
      if (const Zone* z = project_.zones.at(n)) bind(Target::Zone, n, z->control, "zone");
    for (int n = 1; n <= project_.paths.count(); ++n)
      if (const AirflowPath* p = project_.paths.at(n)) bind(Target::Path, n, p->control, "path");
    for (int n = 1; n <= project_.junctions.count(); ++n)
      if (const Junction* j = project_.junctions.at(n))
        bind(Target::Junction, n, j->control, "junction");
    for (int n = 1; n <= project_.ducts.count(); ++n)
      if (const DuctSegment* d = project_.ducts.at(n)) bind(Target::Duct, n, d->control, "duct");
    for (int n = 1; n <= project_.sourceSinks.count(); ++n)
      if (const SourceSink* s = project_.sourceSinks.at(n))
        bind(Target::Source, n, s->control, "source/sink");
    return out;
  }

 private:
  bool inputs(const ControlNode& c, NodeDef& node, const std::string& label) {
    const int wanted = kInputs[std::size_t(c.type)];
    // An instance needs its definition and its output sub-node, and also its input sub-node when
    // it names one; its own value comes later, by mirroring the output.
    if (wanted == kEither) {
      const auto* sup = std::get_if<SuperInstanceData>(&c.data);
      const int output = sup ? project_.controls.numberOf(sup->output) : 0;
      if (!sup || !project_.superElements.find(sup->definition) || output <= 0 ||
          (sup->input && project_.controls.numberOf(sup->input) <= 0)) {
        log_.error(concat({"super element instance ", std::to_string(node.number),
                           ": its definition or its input or output sub-node is missing"}));
        return false;
      }
      // mirror is the output sub-node's 0-based index, which run() copies after each pass.
      node.mirror = output - 1;
      return true;
    }
    if (wanted == kMany) {
      const auto* list = std::get_if<MultipleInputData>(&c.data);
      // A missing list and an empty one both leave no inputs; only a reference that does not
      // resolve fails.
      if (list)
        for (Ref<ControlNode> ref : list->inputs) {
          const int i = resolve(ref);
          if (i < 0) {
            log_.error(concat({label, " lists an input that the network does not hold"}));
            return false;
          }
          node.inputs.push_back(i);
        }
      if (node.inputs.empty()) log_.warning(concat({label, " has no inputs; its output is 0"}));
      return true;
    }
    const Ref<ControlNode> refs[2] = {c.input1, c.input2};
    // Only the first `wanted` of input1 and input2 are read, so a one-input node ignores input2.
    for (int k = 0; k < wanted; ++k) {
      const int i = resolve(refs[k]);
      if (i < 0) {
        if (c.type == Code::Phantom)
          log_.error(concat({"super element instance: ", label, " mirrors no node"}));
        else
          log_.error(concat({label, " lacks input ", std::to_string(k + 1)}));
        return false;
      }
      node.inputs.push_back(i);
    }
    return true;
  }

  bool data(const ControlNode& c, NodeDef& node, const std::string& label) {
    NodeParams& p = node.params;
    return std::visit(
        [&](const auto& d) -> bool {
          using T = std::decay_t<decltype(d)>;
          if constexpr (std::is_same_v<T, SensorData>) {
            return sensor(d, node, label);
          } else if constexpr (std::is_same_v<T, ScheduleSignal>) {
            node.schedule = d.schedule;
            // A missing week schedule fails before any day type is checked.
            if (!project_.weekSchedules.find(d.schedule)) {
              log_.error(concat({label, ": it has no week schedule"}));
              return false;
            }
            // A day type without a day schedule would leave the signal undefined mid-run.
            for (int type = 1; type <= int(kDayTypes); ++type)
              if (!weekValue(project_, d.schedule, type, 0.0)) {
                log_.error(concat({label, ": its week schedule has no day schedule for day type ",
                                   std::to_string(type)}));
                return false;
              }
            return true;
          } else if constexpr (std::is_same_v<T, ValueSignal>) {
            p.a = d.value;
          } else if constexpr (std::is_same_v<T, ValueFileSignal>) {
            node.column = d.name;
          } else if constexpr (std::is_same_v<T, ReportData>) {
            p.offset = d.offset;
            p.gain = d.gain;
          } else if constexpr (std::is_same_v<T, ModifierData>) {
            p.offset = d.offset;
            p.gain = d.gain;
          } else if constexpr (std::is_same_v<T, HysteresisData>) {
            p.a = d.slack;
          } else if constexpr (std::is_same_v<T, ScheduledDelayData>) {
            // Both shapes must pass. If the rising one fails, the falling one is not examined, and
            // one error covers both.
            if (shapeOf(project_.daySchedules.find(d.increasing), 0.0, 1.0, p.rising) &&
                shapeOf(project_.daySchedules.find(d.decreasing), 1.0, 0.0, p.falling))
              return true;
            log_.error(concat({label,
                               ": it needs two trapezoidal day schedules, one rising from 0 to 1 "
                               "and one falling from 1 to 0"}));
            return false;
          } else if constexpr (std::is_same_v<T, ExponentialDelayData>) {
            p.a = d.increasing;
            p.b = d.decreasing;
          } else if constexpr (std::is_same_v<T, RunningAverageData>) {
            // The span becomes a count of steps, at least 1: a span of 600 with a step of 60 gives
            // 10, and a span of 20 gives 0 and so 1.
            p.samples = std::max(1, int(std::lround(double(d.span) / step_)));
          } else if constexpr (std::is_same_v<T, PiControllerData>) {
            p.a = d.Kp;
            p.b = d.Ki;
          } else if constexpr (std::is_same_v<T, PolynomialData>) {
            p.coefficients.assign(d.coefficients.begin(), d.coefficients.end());
          }
          // Data kinds not handled above set no parameters and pass.
          return true;
        },
        c.data);
  }

  bool sensor(const SensorData& d, NodeDef& node, const std::string& label) {
    NodeParams& p = node.params;
    p.offset = d.offset;
    p.gain = d.gain;
    p.a = d.timeConstant;
    if (p.a < 0.0) {
      log_.warning(concat({label, ": its negative time constant is taken as 0"}));
      p.a = 0.0;
    }
    SensedItem& s = node.sensor;
    s.source = d.source;
    s.measure = d.measure;
    auto fail = [&](std::string_view what) {
      log_.error(concat({"sensor node ", std::to_string(node.number), " (", node.name,
                         "): ", std::string(what)}));
      return false;
    };
    // Only a zone source can be ambient; it is checked against the narrower set of ambient
    // measures and gets item -1 below.
    const bool ambient = d.source == 1 && Ref<Zone>{d.item}.isAmbient();
    if (!validPair(d.source, d.measure, ambient))
      return fail(concat({"source type ", std::to_string(d.source), " cannot sense measure ",
                          std::to_string(d.measure)}));
    switch (d.source) {
      case 1:
        s.item = ambient ? -1 : project_.zones.numberOf(Ref<Zone>{d.item});
        break;
      case 2:
        s.item = project_.paths.numberOf(Ref<AirflowPath>{d.item});
        break;
      case 3:
      case 6:
        s.item = project_.junctions.numberOf(Ref<Junction>{d.item});
        break;
      case 4:
        s.item = project_.ducts.numberOf(Ref<DuctSegment>{d.item});
        break;
      case 5:
        s.item = project_.exposures.numberOf(Ref<Exposure>{d.item});
        break;
      default:
        break;
    }
    // A number of 0 means the reference did not resolve; the ambient zone's -1 passes this check.
    if (s.item == 0) return fail("the sensed item does not exist");
    if (d.source == 6) {
      const Junction* j = project_.junctions.at(s.item);
      // Source 6 must name a junction whose kind is not a plain junction.
      if (!j || j->t == JunctionKind::Junction) return fail("the sensed terminal does not exist");
    }
    if (d.measure == 0) {
      const auto& list = project_.contaminants;
      const auto at = std::find(list.begin(), list.end(), d.species);
      if (!d.species || at == list.end())
        return fail("the sensed species is not among the project's contaminants");
      // The species is stored as the contaminant's position in the project's contaminant list.
      s.species = int(at - list.begin());
    }
    return true;
  }

  EngineLog& log_;
  const Project& project_;
  double step_;
};

}  // namespace

bool EventTally::count(int node, Event event) {
  int& c = counts_[std::size_t(node)][std::size_t(event)];
  // Returns true only on a node's first event of that kind, so each kind is reported once per node
  // however often it recurs.
  return ++c == 1;
}

int EventTally::total(int node) const {
  const auto& c = counts_[std::size_t(node)];
  return std::accumulate(c.begin(), c.end(), 0);
}

std::optional<ControlNetwork> ControlNetwork::load(EngineLog& log, const Project& project,
                                                   double step) {
  ControlNetwork net;
  Loader loader(log, project, step);
  bool ok = loader.nodes(net.nodes_);
  // Bindings are built even after node errors, so one load reports both kinds of error.
  net.bindings_ = loader.bindings(ok);
  if (!ok) return std::nullopt;

  // The order is recomputed, not taken from the file, so that a hand-edited file cannot change
  // what is evaluated first.
  const ControlSequence sequence = sequenceControls(project.controls);
  // When the order cannot be completed, the pending nodes are listed, as in "circular control
  // network: nodes 4 5 9".
  if (!sequence.complete()) {
    std::string text = "circular control network: nodes";
    const std::vector<std::int32_t>& pending = sequence.pending;
    for (std::int32_t n : pending) {
      text += ' ';
      text += std::to_string(n);
    }
    log.error(std::move(text));
    return std::nullopt;
  }
  std::vector<int> order(net.nodes_.size());
  std::iota(order.begin(), order.end(), 0);
  // order lists node indexes by ascending recomputed sequence number: numbers 3, 1, 2 at indexes
  // 0, 1, 2 give the order 1, 2, 0.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return sequence.numbers[std::size_t(a)] < sequence.numbers[std::size_t(b)];
  });
  bool differs = false;
  // Each existing node's stored sequence is compared with the recomputed one, and any difference
  // gives a single note.
  for (int n = 1; n <= project.controls.count(); ++n)
    if (const ControlNode* c = project.controls.at(n))
      differs = differs || c->sequence != sequence.numbers[std::size_t(n - 1)];
  if (differs) log.note("the control network is evaluated in its recomputed order, not the file's");

  ControlNetwork result(std::move(net.nodes_), std::move(order));
  result.bindings_ = std::move(net.bindings_);
  // Each report node becomes a log column that reads output index number - 1, with the node's
  // header, units, offset and gain.
  for (const NodeDef& node : result.nodes_)
    if (node.params.code == Code::Report)
      if (const auto* r = std::get_if<ReportData>(&project.controls.at(node.number)->data))
        result.reports_.push_back({node.number, node.number - 1, r->header, r->units,
                                   double(r->offset), double(r->gain)});
  return result;
}

ControlNetwork::ControlNetwork(std::vector<NodeDef> nodes, std::vector<int> order)
    : nodes_(std::move(nodes)), order_(std::move(order)) {
  // supers_ collects the instances to mirror after a pass, and widest_ the largest input count, so
  // scratch_ is sized once and run() never grows it.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].params.code == Code::Super) supers_.push_back(int(i));
    widest_ = std::max(widest_, nodes_[i].inputs.size());
  }
  scratch_.resize(widest_);
}

std::string ControlNetwork::label(int node) const {
  const NodeDef& n = nodes_[std::size_t(node)];
  return nodeText(n.number, n.name);
}

ControlState ControlNetwork::freshState() const {
  ControlState state;
  state.nodes.resize(nodes_.size());
  // Every output starts at 0 and each node's state at its default.
  state.y.assign(nodes_.size(), 0.0);
  return state;
}

void ControlNetwork::run(ControlState& state, std::span<const double> outside, const Pass& pass,
                         EventTally& events, std::vector<EventTally::Fresh>& fresh) const {
  // An input ordered before this node gives this pass's value; any other input gives what state.y
  // held before the pass.
  for (int i : order_) {
    const NodeDef& node = nodes_[std::size_t(i)];
    std::span<const double> x;
    if (readsOutside(node.params.code)) {
      // Nodes that read outside values take entry i of outside, one entry per node index.
      x = outside.subspan(std::size_t(i), 1);
    } else {
      const std::size_t m = node.inputs.size();
      for (std::size_t k = 0; k < m; ++k) scratch_[k] = state.y[std::size_t(node.inputs[k])];
      x = std::span<const double>(scratch_.data(), m);
    }
    const Outcome out = evaluate(node.params, state.nodes[std::size_t(i)], x, pass);
    state.y[std::size_t(i)] = out.y;
    // Every event is counted, but an event is pushed to fresh only the first time that node has
    // that kind.
    if (out.event != Event::None && events.count(i, out.event)) fresh.push_back({i, out.event});
  }
  // An instance shows its output sub-node's value once the pass has computed it.
  for (int i : supers_) {
    const double y = state.y[std::size_t(nodes_[std::size_t(i)].mirror)];
    state.y[std::size_t(i)] = y;
    // The output list and the instance's own state both get the mirrored value.
    state.nodes[std::size_t(i)].y = y;
  }
}

}  // namespace mz::controls
