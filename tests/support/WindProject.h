#pragma once
// A project with openings to the outdoors for the wind pressure and PLD tests: on the ground
// level a path with a linear profile facing 300 degrees, a door (its wind at half its 2 m
// height) with a constant wind pressure, and a path without wind 1 mm from the first; on the
// level above (elevation 3 m) an exterior terminal with a constant wind pressure; and a path
// between two zones, which no wind reaches.

#include <functional>
#include <memory>
#include <vector>

#include "model/Project.h"
#include "simulation/EnginePort.h"

namespace mz::test {

inline std::unique_ptr<Project> windOpeningsProject() {
  auto p = std::make_unique<Project>();
  Level& ground = p->addLevel(nullptr);
  Level& upper = p->addLevel(&ground, 3.0f);
  const Ref<Level> g = Levels::ref(&ground), u = Levels::ref(&upper);
  for (const char* name : {"room", "hall"}) {
    Zone z;
    z.name = name;
    z.level = g;
    p->addZone(z);
  }
  AirflowElement orifice;
  orifice.name = "orf";
  orifice.typeData = OrificeData{};
  p->airflowElements.addElement(orifice);
  AirflowElement door;
  door.name = "door";
  door.type = kDoorType;
  DoorData d;
  d.h = 2.0f;
  door.typeData = d;
  p->airflowElements.addElement(door);
  WindProfile wall;
  wall.name = "wall";
  const float az[] = {0, 90, 180, 270, 360}, cp[] = {0.6f, -0.5f, -0.3f, -0.5f, 0.6f};
  wall.npts = 5;
  wall.azimuths.fill(360.0f);
  std::copy(std::begin(az), std::end(az), wall.azimuths.begin());
  std::copy(std::begin(cp), std::end(cp), wall.coefficients.begin());
  p->windProfiles.addElement(wall);
  auto path = [&](int to, const char* element, float X, float Y, float relHt) {
    AirflowPath q;
    q.from = p->zoneRef(-1);
    q.to = p->zoneRef(to);
    q.element = ElementList<AirflowElement>::ref(p->airflowElements.findElement(element));
    q.level = g;
    q.X = X;
    q.Y = Y;
    q.relHt = relHt;
    q.mult = 1.0f;
    q.wazm = -1.0f;
    return p->addPath(q);
  };
  AirflowPath& windward = *p->paths.at(path(1, "orf", 1.0f, 2.0f, 1.0f));
  windward.flags = PathFlag::WindPressure;
  windward.windProfile = ElementList<WindProfile>::ref(p->windProfiles.findElement("wall"));
  windward.wPmod = 0.36f;
  windward.wazm = 300.0f;
  AirflowPath& doorway = *p->paths.at(path(2, "door", 5.0f, 2.0f, 0.5f));
  doorway.flags = PathFlag::WindPressure;
  doorway.wPset = 12.0f;
  path(1, "orf", 1.0f, 2.001f, 1.0f);  // no wind; 1 mm from the first
  AirflowPath& inner = *p->paths.at(path(2, "orf", 3.0f, 3.0f, 0.0f));
  inner.from = p->zoneRef(1);
  Junction t;
  t.t = JunctionKind::AmbientTerminal;
  t.zone = p->zoneRef(-1);
  t.level = u;
  t.X = 8.0f;
  t.Y = 9.0f;
  t.relHt = 0.25f;
  t.terminal.wPset = 5.0f;
  p->addJunction(t);
  return p;
}

// A translator that ends with a given status, having written a WPC file (or not).
struct StandInTranslator final : EnginePort {
  EngineOutcome outcome;
  std::function<void()> writes;
  std::vector<EngineCommand> commands;
  EngineOutcome run(const EngineCommand& command, EngineListener&) override {
    commands.push_back(command);
    if (writes) writes();
    return outcome;
  }
};

}  // namespace mz::test
