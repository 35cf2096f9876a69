/*
 * Holds the building-check steps for the control network. Three steps walk the current level's
 * link grid: one for links that carry no control number, one for the item beside each sensor and
 * actuator end together with the link connections, and one for node input counts. A final step
 * sequences the whole network and points at the nodes left unsequenced. Each step adds problems at
 * cells and returns Failed if it added any.
 */
#include <bit>
#include <string>
#include <vector>

#include "controls/Sequence.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/LinkTargets.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

constexpr const char* kSensorMismatch = "Sensor does not sense the item beside it.";

bool senses(const SensorData& sensor, std::int16_t source, RecordId item) {
  // A sensor matches only when both its source kind and its item id agree.
  return sensor.source == source && sensor.item == item;
}

// Whether the sensor node `number` senses what lies beside its end at `end`.
bool sensesBeside(const Project& project, const SketchPad& pad, CellPos end, std::int32_t number) {
  const ControlNode* node = project.controls.at(number);
  const auto* sensor = node ? std::get_if<SensorData>(&node->data) : nullptr;
  if (!sensor) return false;
  const LevelLayers& l = pad.current();
  // The item checked lies one cell from the link end, in the direction the end points. Icons are
  // tried in order: zone, ambient, path, AHS, exposure, duct segment, junction. Only when none is
  // there does the zone containing the end decide.
  const int d = link::towardItem(l.links.at(end.row, end.column));
  const CellPos at{end.row + dir::rowStep(d), end.column + dir::columnStep(d)};
  if (!pad.inside(at.row, at.column)) return false;
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  const std::uint8_t duct = l.ducts.at(at.row, at.column);
  const std::int32_t n = l.paths.at(at.row, at.column);
  auto idOf = [](const auto* record) { return record ? record->id : RecordId{0}; };
  if (code == icon::kZone) return senses(*sensor, SensorSource::Zone, idOf(project.zones.at(n)));
  if (code == icon::kAmbient) return senses(*sensor, SensorSource::Zone, Ref<Zone>::kAmbientId);
  if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn)
    return senses(*sensor, SensorSource::Path, idOf(project.paths.at(n)));
  if (code == icon::kAhs) {
    const SimpleAhs* system = const_cast<Project&>(project).ahsByNumber(n);
    // A sensor next to an AHS must sense a path, and that path must be one of the system's outdoor
    // air, recirculation or exhaust paths.
    if (!system || sensor->source != SensorSource::Path) return false;
    const Ref<AirflowPath> item{sensor->item};
    return item && (item == system->outdoorAirPath || item == system->recirculationPath ||
                    item == system->exhaustPath);
  }
  if (hasFlag(code, flag::kExposure))
    return senses(*sensor, SensorSource::Occupant, idOf(project.exposures.at(n)));
  if (duct >= icon::kSegmentUp && duct <= icon::kSegmentLeft)
    return senses(*sensor, SensorSource::Duct, idOf(project.ducts.at(n)));
  // A junction cell's id is accepted with either a junction or a terminal source.
  if (hasFlag(duct, flag::kJunction)) {
    const RecordId id = idOf(project.junctions.at(n));
    return senses(*sensor, SensorSource::Junction, id) ||
           senses(*sensor, SensorSource::Terminal, id);
  }
  // Beside anything else a sensor reads the zone its end lies in.
  const std::int32_t zone = l.zones.at(end.row, end.column);
  if (zone == zonemap::kAmbient) return senses(*sensor, SensorSource::Zone, Ref<Zone>::kAmbientId);
  return zone > 0 && senses(*sensor, SensorSource::Zone, idOf(project.zones.at(zone)));
}

}  // namespace

CheckResult checkUndefinedLinks(CheckContext& context) {
  const SketchPad& pad = context.pad;
  const LevelLayers& l = pad.current();
  const Ref<Level> level = context.project.currentLevel;
  bool failed = false;
  bool listed = false;
  CellPos run{-1, -1};
  for (int r = 1; r <= pad.rows() - 2; ++r)
    for (int c = 1; c < pad.columns(); ++c) {
      const std::uint8_t code = l.links.at(r, c);
      // Only link cells with no control number matter here; numbered links are left to the other
      // steps.
      if (code == 0 || l.ctrls.at(r, c) != 0) continue;
      const char* text = nullptr;
      if (link::isSensorEnd(code))
        text = "Undefined control sensor.";
      else if (code == link::kNode || code == link::kPhantom)
        text = "Undefined control node.";
      else if (code == link::kSuper)
        text = "Undefined super control node.";
      // Every unnumbered link fails the step. Of the plain links, which have no text, only the
      // first in row-major order is remembered.
      failed = true;
      if (text) {
        context.problems.addProblem(level, r, c, text);
        listed = true;
      } else if (run.row < 0) {
        run = {r, c};
      }
    }
  // A link that carries no node is listed only when no icon on the level names the cause.
  if (run.row >= 0 && !listed)
    context.problems.addProblem(level, run.row, run.column, "Undefined control link.");
  return failed ? CheckResult::Failed : CheckResult::Passed;
}

CheckResult checkLevelLinks(CheckContext& context) {
  SketchPad& pad = context.pad;
  Project& project = context.project;
  const LevelLayers& l = pad.current();
  const Ref<Level> level = project.currentLevel;
  bool failed = false;
  auto problem = [&](CellPos at, std::string_view text) {
    context.problems.addProblem(level, at.row, at.column, text);
    failed = true;
  };
  for (int r = pad.rows() - 2; r >= 1; --r)
    for (int c = pad.columns() - 1; c >= 1; --c) {
      const std::uint8_t code = l.links.at(r, c);
      const std::int32_t number = l.ctrls.at(r, c);
      // A sensor end with number 0 is not checked here; checkUndefinedLinks already lists it.
      if (link::isSensorEnd(code)) {
        if (number > 0 && !sensesBeside(project, pad, {r, c}, number))
          problem({r, c}, kSensorMismatch);
      } else if (link::isActuatorEnd(code)) {
        const int d = link::towardItem(code);
        const CellPos at{r + dir::rowStep(d), c + dir::columnStep(d)};
        // An actuator end fails when the cell it points to is off the pad or holds nothing a link
        // can target.
        if (!pad.inside(at.row, at.column) || targetAt(l, at) == LinkTarget::None)
          problem({r, c}, "There is no (or an incorrect) icon next to an actuator.");
      }
    }
  // The duplicate input of a multiple-input node is no fault of the drawing.
  connectLevelLinks(pad, project, [&](CellPos at, std::string_view text, int severity) {
    // Reports below severity 2 are dropped and do not fail the step.
    if (severity >= 2) problem(at, text);
  });
  return failed ? CheckResult::Failed : CheckResult::Passed;
}

CheckResult checkNodeInputs(CheckContext& context) {
  const SketchPad& pad = context.pad;
  const Project& project = context.project;
  const LevelLayers& l = pad.current();
  const Ref<Level> level = project.currentLevel;
  bool failed = false;
  for (int r = 1; r <= pad.rows() - 2; ++r)
    for (int c = 1; c < pad.columns(); ++c) {
      const std::uint8_t code = l.links.at(r, c);
      const std::int32_t number = l.ctrls.at(r, c);
      if ((code != link::kNode && code != link::kSuper) || number <= 0) continue;
      const ControlNode* node = project.controls.at(number);
      if (!node) continue;
      const int inputs = linkInputs(*node);
      // arrivingSides gives a bit for each side a link arrives from, so popcount counts the links.
      // For example, 0b0101 counts 2, which fails a node that needs 3. Nodes taking kManyInputs
      // accept any count.
      const int linked = std::popcount(static_cast<unsigned>(arrivingSides(pad, {r, c})));
      if (inputs != kManyInputs && linked != inputs) {
        context.problems.addProblem(level, r, c, "Control has incorrect number of inputs.");
        failed = true;
      }
      const auto* instance = std::get_if<SuperInstanceData>(&node->data);
      if (!instance) continue;
      for (Ref<ControlNode> ref : instance->copies) {
        const ControlNode* copy = project.controls.find(ref);
        // One problem per instance is enough; the first phantom copy without input1 ends the
        // search.
        if (copy && copy->type == ControlType::SuperPhantom && !copy->input1) {
          context.problems.addProblem(level, r, c, "Super node has undefined phantom sub-nodes.");
          failed = true;
          break;
        }
      }
    }
  return failed ? CheckResult::Failed : CheckResult::Passed;
}

}  // namespace mz

namespace mz {

CheckResult checkControlNetwork(CheckContext& context) {
  Project& project = context.project;
  const ControlSequence sequence = sequenceControls(project.controls);
  // The sequence is stored into the controls even when it is incomplete.
  storeSequence(project.controls, sequence);
  if (!sequence.hasInitial) context.pad.reporter().report(Severity::Warning, {kNoInitialControls});
  if (sequence.complete()) return CheckResult::Passed;

  const int count = project.controls.count();
  // A node without an icon of its own, an instance's sub-node copy, is shown at its instance.
  std::vector<std::int32_t> shownAt(static_cast<std::size_t>(count) + 1);
  // shownAt maps each node to the node whose icon shows it. An instance's copies map to the
  // instance, so with instance 7 and copy 12, shownAt[12] = 7.
  for (int n = 1; n <= count; ++n) shownAt[static_cast<std::size_t>(n)] = n;
  for (int n = 1; n <= count; ++n)
    if (const ControlNode* node = project.controls.at(n))
      if (const auto* instance = std::get_if<SuperInstanceData>(&node->data))
        for (Ref<ControlNode> copy : instance->copies)
          if (const std::int32_t k = project.controls.numberOf(copy); k >= 1 && k <= count)
            shownAt[static_cast<std::size_t>(k)] = n;
  std::vector<char> wanted(static_cast<std::size_t>(count) + 1);
  // Pending numbers outside 1..count are ignored.
  for (std::int32_t n : sequence.pending)
    if (n >= 1 && n <= count)
      wanted[static_cast<std::size_t>(shownAt[static_cast<std::size_t>(n)])] = 1;

  bool listed = false;
  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    const Level& level = project.levels[i];
    for (const LevelItem& item : level.items) {
      if (!link::isNode(item.code) && !link::isSensorEnd(item.code)) continue;
      if (item.code == link::kPhantom || item.number < 1 || item.number > count) continue;
      // Each wanted node is listed once, at the first icon found on any level in level order.
      // Clearing the flag keeps later icons of the same node from listing it again.
      char& want = wanted[static_cast<std::size_t>(item.number)];
      if (!want) continue;
      want = 0;
      context.problems.addProblem(Levels::ref(&level), item.row, item.column,
                                  kCircularNetworkMessage);
      listed = true;
    }
  }
  // A network whose pending nodes no icon shows still fails with its message.
  if (!listed)
    if (const Level* lowest = project.levels.lowest())
      context.problems.addProblem(Levels::ref(lowest), 0, 0, kCircularNetworkMessage);
  // Once the sequence is incomplete, this step always fails, whether or not a cell was listed.
  return CheckResult::Failed;
}

}  // namespace mz
