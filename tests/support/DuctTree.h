#pragma once
// A generated supply system for the duct balance: a constant mass fan draws from outdoors into a
// trunk that branches `fanOut` ways at each of `depth` levels; every last branch ends in a
// balance terminal into its own constant-pressure room, with design flows spread between 0.01
// and 0.05 kg/s and run lengths that differ, so that every terminal needs its own loss. The
// ducts leak into the room around each junction.

#include <cmath>
#include <memory>
#include <string>

#include "model/Project.h"

namespace mz::test {

struct DuctTree {
  std::unique_ptr<Project> project = std::make_unique<Project>();
  int terminals = 0;
  int segments = 0;
};

inline DuctTree ductTree(int depth, int fanOut) {
  DuctTree tree;
  Project& p = *tree.project;
  Level& level = p.addLevel(nullptr, 3.0f);
  RunControl& rc = p.settings.runControl;
  rc.sim_af = 2;
  rc.steady.Ta = 293.15f;
  rc.steady.Pb = 101325.0f;
  rc.afrcnvg = 1e-8f;
  rc.afacnvg = 1e-9f;
  rc.afmaxi = 100;
  int leaves = 1;
  for (int d = 0; d < depth; ++d) leaves *= fanOut;
  auto room = [&] {
    Zone z;
    z.flags = 0;  // constant pressure
    z.T0 = 293.15f;
    z.level = Levels::ref(&level);
    z.name = std::string("R").append(std::to_string(p.zones.count() + 1));
    return p.addZone(z);
  };
  // Round Darcy-Colebrook ducts, each size for the flow of its level.
  auto ductOf = [&](const std::string& name, float D) {
    DuctElement e;
    e.name = name;
    e.type = kFirstDuctType;
    DuctData data;
    data.shape.D = D;
    data.shape.A = float(0.25 * 3.14159265 * D * D);
    data.shape.P = float(3.14159265 * D);
    data.shape.leakageRate = 0.5f;  // L/s per m2 at 250 Pa
    data.shape.leakagePressure = 250.0f;
    data.model = DarcyColebrookData{D, data.shape.A, 0.00009f / D, 0.0f, 0.00009f, 4};
    e.typeData = data;
    return ElementList<DuctElement>::ref(&p.ductElements.addElement(e));
  };
  const float total = 0.03f * float(leaves);
  DuctElement fanElement;
  fanElement.name = "fan";
  fanElement.type = kFirstDuctType + 5;  // dct_cmf
  fanElement.typeData.model = ConstantFlowData{total, 0};
  const auto fan = ElementList<DuctElement>::ref(&p.ductElements.addElement(fanElement));
  const int plenum = room();
  auto junction = [&](std::int16_t kind, int zone, float Ad) {
    Junction j;
    j.t = kind;
    j.T0 = 293.15f;
    j.level = Levels::ref(&level);
    j.zone = zone < 0 ? Ref<Zone>::ambient() : p.zones.ref(zone);
    j.terminal.lossCoefficient = 1.0f;
    j.terminal.ductArea = Ad;
    return p.addJunction(j);
  };
  auto segment = [&](int from, int to, Ref<DuctElement> element, float len) {
    DuctSegment s;
    s.from = p.junctions.ref(from);
    s.to = p.junctions.ref(to);
    s.element = element;
    s.len = len;
    s.sllc = 0.5f;
    ++tree.segments;
    return p.addDuct(s);
  };
  const int intake = junction(JunctionKind::AmbientTerminal, -1, 0.5f);
  const int root = junction(JunctionKind::Junction, plenum, 0.0f);
  segment(intake, root, fan, 1.0f);
  std::vector<int> ends{root};
  float D = std::sqrt(total / 1.2f / 8.0f / 0.785f);  // about 8 m/s in the trunk
  for (int d = 1; d <= depth; ++d) {
    D /= std::sqrt(float(fanOut));
    const auto element = ductOf(std::string("level ").append(std::to_string(d)), D);
    const float Ad = float(0.25 * 3.14159265 * D * D);
    std::vector<int> next;
    for (std::size_t e = 0; e < ends.size(); ++e)
      for (int k = 0; k < fanOut; ++k) {
        const int i = int(next.size());
        int j = 0;
        if (d < depth) {
          j = junction(JunctionKind::Junction, plenum, 0.0f);
        } else {
          j = junction(JunctionKind::Terminal, room(), Ad);
          TerminalData& t = p.junctions.at(j)->terminal;
          t.balance = 1;
          t.designFlow = 0.01f + 0.04f * float((i * 37) % leaves) / float(leaves - 1);
          t.maxBalanceCoefficient = 1e6f;
          ++tree.terminals;
        }
        segment(ends[e], j, element, 2.0f + float((i * 5) % 11));
        next.push_back(j);
      }
    ends = std::move(next);
  }
  return tree;
}

}  // namespace mz::test
