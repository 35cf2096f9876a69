#pragma once
// Small buildings made in memory for the engine's tests: one level 10 m high, zones, elements
// and paths added by a line each, and the steady solve with tight tolerances.

#include <memory>
#include <optional>
#include <string>

#include "engine/AirflowSolver.h"
#include "engine/Network.h"
#include "model/Project.h"
#include "support/TestSupport.h"

namespace mz::test {

inline constexpr double kPb = 101325.0;
inline constexpr double kG = 9.8055;

// Density of dry air as the engine takes it, at a temperature stored as a float.
inline double densityAt(float T) {
  return kPb / (287.055 * double(T));
}

class Building {
 public:
  explicit Building(float ambientT = 293.15f) {
    level_ = &project_->addLevel(nullptr, 10.0f);
    RunControl& rc = project_->settings.runControl;
    rc.steady.Ta = ambientT;
    rc.steady.Pb = float(kPb);
    rc.afrcnvg = 1e-12f;
    rc.afacnvg = 1e-13f;
    rc.afmaxi = 100;
  }

  Project& project() { return *project_; }
  RunControl& runControl() { return project_->settings.runControl; }

  int zone(float T, bool variable = true, float relHt = 0.0f) {
    Zone z;
    z.flags = variable ? ZoneFlag::VariablePressure : 0;
    z.T0 = T;
    z.relHt = relHt;
    z.level = Levels::ref(level_);
    z.name = concat({"Z", std::to_string(project_->zones.count() + 1)});
    return project_->addZone(z);
  }

  Ref<AirflowElement> element(const std::string& name, std::int16_t type, AirflowData data) {
    AirflowElement e;
    e.name = name;
    e.type = type;
    e.typeData = std::move(data);
    return ElementList<AirflowElement>::ref(&project_->airflowElements.addElement(e));
  }

  // The orifice of area A with Cd 0.6, n 0.5 and Re 30, its C and laminar coefficient derived.
  Ref<AirflowElement> orifice(const std::string& name, float A) {
    OrificeData d;
    d.A = A;
    d.D = float(std::sqrt(1.27324 * A));
    d.C = float(0.6 * std::sqrt(2.0) * A);
    d.laminar = float(laminarCoefficient(d.C, 0.5, A, d.D, 30.0, FlowForm::DensityRoot));
    return element(name, 0, d);
  }

  Ref<Zone> zoneRef(int number) const {
    return number < 0 ? Ref<Zone>::ambient() : project_->zones.ref(number);
  }

  // A junction, or a terminal opening into `zone` (-1: ambient) with loss coefficient K.
  int junction(float T, float relHt, std::int16_t kind = JunctionKind::Junction, int zone = 0,
               float K = 0.0f, float area = 0.0f) {
    Junction j;
    j.t = kind;
    j.T0 = T;
    j.relHt = relHt;
    j.level = Levels::ref(level_);
    if (kind != JunctionKind::Junction) j.zone = zoneRef(zone);
    j.terminal.lossCoefficient = K;
    j.terminal.ductArea = area;
    return project_->addJunction(j);
  }

  Ref<DuctElement> ductElement(const std::string& name, std::int16_t type, DuctData data) {
    DuctElement e;
    e.name = name;
    e.type = type;
    e.typeData = std::move(data);
    return ElementList<DuctElement>::ref(&project_->ductElements.addElement(e));
  }

  int duct(int from, int to, Ref<DuctElement> element, float len, float sumK) {
    DuctSegment d;
    d.from = project_->junctions.ref(from);
    d.to = project_->junctions.ref(to);
    d.element = element;
    d.len = len;
    d.sllc = sumK;
    return project_->addDuct(d);
  }

  // from/to: zone numbers, -1 for ambient.
  AirflowPath& path(int from, int to, Ref<AirflowElement> element, float relHt = 1.5f,
                    float mult = 1.0f) {
    AirflowPath p;
    p.from = zoneRef(from);
    p.to = zoneRef(to);
    p.element = element;
    p.level = Levels::ref(level_);
    p.relHt = relHt;
    p.mult = mult;
    const int n = project_->addPath(p);
    return *project_->paths.at(n);
  }

 private:
  std::unique_ptr<Project> project_ = std::make_unique<Project>();
  Level* level_ = nullptr;
};

// A steady solve: the network, the solution and what the engine said.
struct Steady {
  Diagnostics diagnostics;
  EngineLog log;
  std::optional<Network> network;
  AirflowSolution solution;
  bool solved = false;

  explicit Steady(Project& project) {
    network = buildNetwork(log, diagnostics.reporter, project);
    if (!network) return;
    AirflowSolver solver(*network);
    solved = solver.solve(log, AirflowSettings::of(project.settings.runControl), solution);
  }
  // Gauge pressure of zone n at its reference height.
  double P(int zone) const { return network->nodes[std::size_t(zone - 1)].P; }
  const PathFlow& path(int n) const { return solution.paths[std::size_t(n - 1)]; }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

}  // namespace mz::test
