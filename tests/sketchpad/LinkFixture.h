#pragma once
// Control networks for the link tests: a small building (zone 1 with path 1 to ambient on its
// right wall), links drawn through the drawing tool, and node records put behind their icons.

#include <initializer_list>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/LinkDraw.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchStore.h"
#include "sketchpad/SketchSymbols.h"

namespace mz::test {

// Zone 1 at (2, 2) inside walls from (1, 1) to (4, 7); path 1 at (2, 7); ambient elsewhere.
inline constexpr std::string_view kLinkBuilding = R"(grid 14 26
..........................
.+-----+..................
.|Z1...F1.................
.|.....|..................
.+-----+..................
)";

class LinkFixture : public CheckFixture {
 protected:
  ProjectSketchHost host{project, diag.reporter};
  LinkDrawing drawing{pad, host, project};

  // Starts at the first cell and steps through the others in turn (each in line with the one
  // before), then commits.
  bool draw(std::initializer_list<CellPos> corners) {
    const CellPos* c = corners.begin();
    pad.setCursor(c->row, c->column);
    drawing.startLink();
    for (++c; c != corners.end(); ++c)
      while (pad.cursor() != *c) {
        const CellPos at = pad.cursor();
        const int d = c->row < at.row         ? dir::kUp
                      : c->row > at.row       ? dir::kDown
                      : c->column > at.column ? dir::kRight
                                              : dir::kLeft;
        if (!drawing.step(d)) return false;
        if (pad.cursor() == at) return false;  // a refused step
      }
    return drawing.commitLink();
  }
  // A node record of `type` behind the icon at `at`, named `name`; its number.
  int define(CellPos at, std::int16_t type, std::string name) {
    ControlNode node;
    node.type = type;
    node.data = defaultControlData(type);
    node.inputCount = static_cast<std::int16_t>(std::max(controlInputs(type), 0));
    node.name = std::move(name);
    const int number = project.controls.add(node);
    pad.current().ctrls.at(at.row, at.column) = number;
    return number;
  }
  // A sensor behind the sensor end at `at`, sensing a record of a source type.
  int defineSensor(CellPos at, std::int16_t source, RecordId item, std::string name) {
    const int number = define(at, ControlType::Sensor, std::move(name));
    auto& sensor = std::get<SensorData>(project.controls.at(number)->data);
    sensor.source = source;
    sensor.item = item;
    return number;
  }
  // Stores the current level and loads it again, as a level change does: the numbers spread.
  void reload() {
    Level& level = *project.current();
    mz::storeLevel(pad, level);
    showLevel(pad, project.levels, level);
  }
  std::uint8_t code(int r, int c) const { return pad.current().links.at(r, c); }
  std::int32_t number(int r, int c) const { return pad.current().ctrls.at(r, c); }
  Ref<ControlNode> ref(int number) const { return project.controls.ref(number); }

  // The links of records that name a node no longer in the network.
  std::vector<std::string> dangling() const {
    std::vector<std::string> out;
    auto gone = [&](Ref<ControlNode> r) { return r && !project.controls.find(r); };
    auto named = [](std::string_view what, int n) {
      std::string text(what);
      text += ' ';
      text += std::to_string(n);
      return text;
    };
    for (int n = 1; n <= project.controls.count(); ++n) {
      const ControlNode* node = project.controls.at(n);
      if (!node) continue;
      if (gone(node->input1) || gone(node->input2)) out.push_back(named("inputs of node", n));
      if (const auto* many = std::get_if<MultipleInputData>(&node->data))
        for (Ref<ControlNode> r : many->inputs)
          if (gone(r)) out.push_back(named("list of node", n));
    }
    for (int n = 1; n <= project.paths.count(); ++n)
      if (const AirflowPath* path = project.paths.at(n); path && gone(path->control))
        out.push_back(named("path", n));
    for (int n = 1; n <= project.zones.count(); ++n)
      if (const Zone* zone = project.zones.at(n); zone && gone(zone->control))
        out.push_back(named("zone", n));
    for (std::size_t i = 0; i < project.levels.size(); ++i)
      for (const LevelItem& item : project.levels[i].items)
        if (link::isNode(item.code) && item.number > 0 && !project.controls.at(item.number))
          out.push_back(named("icon at row", item.row));
    return out;
  }
};

}  // namespace mz::test
