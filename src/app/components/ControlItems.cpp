/*
 * Opens the control sheet for a cell of the current level's links layer. openControlAtCell accepts
 * only the sensor-end, node and phantom codes and hands the cell to ControlOpener. ControlOpener
 * sends a phantom cell to the phantom dialog and edits a stored node on a copy that it puts back
 * only on OK. Otherwise it creates a node: from the chooser for a node icon, or as a sensor aimed
 * at the item beside a sensor end. It adds that node after OK and writes its number into the cell
 * of the ctrls layer.
 */
#include "app/components/ControlItems.h"

#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "controls/ControlTypes.h"
#include "controls/SignalUnits.h"
#include "controls/sheets/ControlChooser.h"
#include "controls/sheets/ControlNodeSheet.h"
#include "controls/sheets/PhantomSheet.h"
#include "model/Project.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchSymbols.h"
#include "units/Units.h"

namespace mz {

namespace {

// These six codes form the range that opensControlSheet accepts, from kSensorBelow to
// kPhantomIcon.
constexpr std::uint8_t kSensorBelow = 181, kSensorLeft = 182, kSensorAbove = 183,
                       kSensorRight = 184, kNodeIcon = 185, kPhantomIcon = 186;

struct Sensed {
  std::int16_t source = 0;  // 0: nothing a sensor can read
  RecordId item = 0;
  // The item's number in its own table or in the zone map.
  std::int32_t number = 0;
  bool terminal = false;
};

// The item beside a sensor end, on the side its code names.
Sensed sensedBeside(const Project& project, const LevelLayers& layers, std::uint8_t code, int row,
                    int column) {
  // Steps one cell: Below decrements the row, Above increments it, Left increments the column, and
  // Right or any other code decrements it.
  switch (code) {
    case kSensorBelow:
      --row;
      break;
    case kSensorAbove:
      ++row;
      break;
    case kSensorLeft:
      ++column;
      break;
    case kSensorRight:
    default:
      --column;
  }
  Sensed s;
  // A step off the sketch leaves source 0, which the caller reports as an invalid control
  // position.
  if (!layers.sketch.contains(row, column)) return s;
  const std::uint8_t icon = layers.sketch.at(row, column);
  const std::uint8_t duct = layers.ducts.at(row, column);
  const std::int32_t number = layers.paths.at(row, column);
  // The duct layer is tested before the icon, so a duct code in the cell wins. Codes 154–157 count
  // as ducts, 158–161 as junctions and 162–164 as terminals.
  if (duct >= 154 && duct <= 164) {
    s.number = number;
    if (duct <= 157) {
      s.source = SensorSource::Duct;
      s.item = project.ducts.ref(number).id;
    } else {
      s.terminal = duct >= 162;
      s.source = s.terminal ? SensorSource::Terminal : SensorSource::Junction;
      s.item = project.junctions.ref(number).id;
    }
  } else if (icon == icon::kZone || icon == icon::kPhantom || icon == icon::kAmbient) {
    s.source = SensorSource::Zone;
    s.number = layers.zones.at(row, column);
    s.item = s.number == zonemap::kAmbient ? Ref<Zone>::kAmbientId : project.zones.ref(s.number).id;
  } else if (isPathIcon(icon) || icon == icon::kSupply || icon == icon::kReturn ||
             icon == icon::kAhs) {
    s.source = SensorSource::Path;
    s.number = number;
    s.item = project.paths.ref(number).id;
  } else if (icon == icon::kExposure || icon == icon::kExposure2) {
    s.source = SensorSource::Occupant;
    s.number = number;
    s.item = project.exposures.ref(number).id;
  }
  return s;
}

// The zone a cell lies in, as a sensor of it.
Sensed zoneOf(const Project& project, const LevelLayers& layers, int row, int column) {
  Sensed s;
  s.source = SensorSource::Zone;
  const std::int32_t zone = layers.zones.at(row, column);
  s.number = zone;
  s.item = zone == zonemap::kAmbient ? Ref<Zone>::kAmbientId : project.zones.ref(zone).id;
  // A zone number below 1 that is not the ambient one falls back to the ambient zone, with number
  // -1.
  if (zone < 1 && zone != zonemap::kAmbient) {
    s.item = Ref<Zone>::kAmbientId;
    s.number = -1;
  }
  return s;
}

bool aim(SheetHost& host, ErrorReporter& reporter, const Project& project, ControlNode& node,
         const Sensed& sensed) {
  // Precondition: node.data holds SensorData, since std::get throws otherwise; both callers pass
  // only sensor nodes.
  auto& data = std::get<SensorData>(node.data);
  data.source = sensed.source;
  data.item = sensed.item;
  data.itemNumber = sensed.number;
  switch (sensed.source) {
    case SensorSource::Path:
    case SensorSource::Duct:
      data.measure = 2;
      node.description = "path sensor";
      break;
    case SensorSource::Occupant:
      data.measure = 0;
      node.description = "exposure sensor";
      break;
    case SensorSource::Terminal: {
      TerminalSensorChooser kind(reporter);
      kind.setHost(&host);
      // Cancelling the terminal chooser cancels the whole new sensor.
      if (!host.run(kind)) return false;
      data.measure = kind.flowKind() ? 2 : 1;
      node.description = "zone sensor";
      break;
    }
    default:
      // A zone sensor reads a contaminant when the project has any, else the temperature.
      data.measure = project.species.empty() ? 1 : 0;
      node.description = "zone sensor";
  }
  return true;
}

class ControlOpener {
 public:
  ControlOpener(Session& session, ProjectLife& life, SheetHost& host, int row, int column)
      : session_(session), life_(life), host_(host), row_(row), column_(column) {}

  bool open(const ControlHooks& hooks) {
    LevelLayers& layers = life_.pad().current();
    const std::uint8_t code = layers.links.at(row_, column_);
    std::int32_t& number = layers.ctrls.at(row_, column_);
    Project& project = life_.project();
    ControlNode* stored = number > 0 ? project.controls.at(number) : nullptr;
    // Tested before the stored node, so a phantom cell always opens the phantom dialog.
    if (code == kPhantomIcon) return phantom(number);
    if (stored) {
      // Edits a copy so that Cancel leaves the stored node untouched.
      ControlNode copy = *stored;
      if (!edit(copy, number)) return false;
      project.controls.put(copy, number);
      return true;
    }
    ControlNode node;
    if (code == kNodeIcon) {
      ControlChooser chooser(session_.reporter, false);
      chooser.setHost(&host_);
      if (!host_.run(chooser)) return false;
      // Passing kNodeIcon keeps the phantom dialog from decrementing the phantom count of whatever
      // node the cell's number names.
      if (chooser.phantom()) return phantom(number, kNodeIcon);
      if (chooser.chosenType() == ControlType::Super)
        return hooks.newSuperInstance && hooks.newSuperInstance(row_, column_);
      node = newControlNode(chooser.chosenType());
      // A sensor placed from a node icon reads the zone its own cell lies in.
      if (node.type == ControlType::Sensor &&
          !aim(host_, session_.reporter, project, node, zoneOf(project, layers, row_, column_)))
        return false;
    } else {
      const Sensed sensed = sensedBeside(project, layers, code, row_, column_);
      if (sensed.source == 0) {
        session_.reporter.showMessage(1, {"Invalid control position"});
        return false;
      }
      node = newControlNode(ControlType::Sensor);
      if (!aim(host_, session_.reporter, project, node, sensed)) return false;
    }
    if (!edit(node, 0)) return false;
    // The node is added only after OK, and `number` refers to the cell, so the layer now holds its
    // number.
    number = project.controls.add(node);
    return true;
  }

 private:
  bool edit(ControlNode& node, int number) {
    UnitConverter units(session_.reporter);
    Project& project = life_.project();
    ControlSheetContext context{&project, takenControlNames(project.controls, number), number,
                                std::nullopt};
    // A report node takes its units from the signal of the node linked beside this cell.
    if (node.type == ControlType::Report)
      context.derivedUnits =
          signalUnits(session_.reporter, project, project.controls, node, linkedBeside());
    std::unique_ptr<ControlNodeSheet> sheet =
        makeControlSheet(session_.reporter, units, std::move(context), node);
    if (!sheet) return false;
    sheet->setHost(&host_);
    if (!host_.run(*sheet)) return false;
    // For a stored node the modified mark is set here, before open puts the copy back.
    project.marks.modified = true;
    return true;
  }

  // The node whose link ends beside the cell (above, right, below, left): the input of a node
  // whose inputs are not connected yet.
  Ref<ControlNode> linkedBeside() {
    const LevelLayers& layers = life_.pad().current();
    constexpr struct {
      int dr, dc;
      std::uint8_t end;
    } kSides[] = {{-1, 0, 179}, {0, 1, 180}, {1, 0, 177}, {0, -1, 178}};
    // Sides are tried above, right, below, left; the first link end found wins, and no match gives
    // an empty ref.
    for (const auto& side : kSides) {
      const int r = row_ + side.dr, c = column_ + side.dc;
      if (layers.links.contains(r, c) && layers.links.at(r, c) == side.end)
        return life_.project().controls.ref(layers.ctrls.at(r, c));
    }
    return {};
  }

  // The phantom dialog on the cell; an undefined node cell becomes a phantom on OK.
  bool phantom(std::int32_t& number, std::uint8_t fromCode = kPhantomIcon) {
    Project& project = life_.project();
    // A separate choice, so that Cancel leaves the cell's number as it was.
    std::int32_t chosen = number;
    PhantomSheet sheet(session_.reporter, project.controls, chosen);
    sheet.setHost(&host_);
    if (!host_.run(sheet)) return false;
    // The old node loses one phantom only when the cell already was a phantom and its count is
    // above 0.
    if (ControlNode* old = fromCode == kPhantomIcon ? project.controls.at(number) : nullptr;
        old && old->phantoms > 0)
      --old->phantoms;
    if (ControlNode* now = project.controls.at(chosen)) ++now->phantoms;
    // The cell becomes a phantom icon even when it held a node icon.
    life_.pad().current().links.at(row_, column_) = kPhantomIcon;
    number = chosen;
    project.marks.modified = true;
    return true;
  }

  Session& session_;
  ProjectLife& life_;
  SheetHost& host_;
  int row_, column_;
};

}  // namespace

bool opensControlSheet(std::uint8_t linksCode) {
  return linksCode >= kSensorBelow && linksCode <= kPhantomIcon;
}

bool openControlAtCell(Session& session, ProjectLife& life, SheetHost& host, int row, int column,
                       const ControlHooks& hooks) {
  // Cells outside the control codes return false without opening anything.
  if (!opensControlSheet(life.pad().current().links.at(row, column))) return false;
  return ControlOpener(session, life, host, row, column).open(hooks);
}

}  // namespace mz
