// The building's air change rate and the zones' ages of air against hand-worked networks, and
// the box-whisker statistics against hand-sorted samples.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "engine/AirChange.h"
#include "engine/BoxWhisker.h"

namespace mz {
namespace {

constexpr int A = FlowTopology::kAmbient;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NodeSpec {
  NodeSpec(double v, double r, bool building = true, bool zone = true)
      : volume(v), rho(r), inBuilding(building), isZone(zone) {}
  double volume, rho;
  bool inBuilding, isZone;
};
struct Flow {
  Flow(int a, int b, float f0, float f1 = 0.0f, bool count = true)
      : from(a), to(b), flow0(f0), flow1(f1), counted(count) {}
  int from, to;
  float flow0, flow1;
  bool counted;
};

// A topology and its block from nodes and directed records.
struct Case {
  FlowTopology topology;
  SimBlock block;

  Case(std::initializer_list<NodeSpec> nodes, std::initializer_list<Flow> flows) {
    block.Ta = 293.15f;
    block.Pb = 101325.0f;
    int number = 0;
    for (const NodeSpec& n : nodes) {
      topology.volume.push_back(n.volume);
      topology.inBuilding.push_back(n.inBuilding);
      topology.addsVolume.push_back(n.inBuilding && n.isZone);
      topology.isZone.push_back(n.isZone);
      topology.zoneNumbers.push_back(++number);
      block.nodes.push_back({293.15f, 0.0f, float(n.rho)});
    }
    for (const Flow& f : flows) {
      topology.records.push_back({f.from, f.to, f.counted});
      block.paths.push_back({0.0f, f.flow0, f.flow1});
    }
  }
};

double outdoorDensity() {
  return double(101325.0f) / (287.055 * double(293.15f));
}

TEST(AgeOfAir, ClosedFormsOfMixedZones) {
  struct Expect {
    const char* what;
    Case c;
    std::vector<double> ages;  // s
  };
  // m = rho V; a well-mixed zone: m / F; zones in series: the sum of m / F upstream; a door
  // mixing zone 2 into zone 1 (0.02 kg/s each way): A1 = (m1 + m2) / F, A2 = A1 + m2 / 0.02.
  const Expect cases[] = {
      {"one zone", Case({{100, 1.2}}, {{A, 0, 0.06f}, {0, A, 0.06f}}), {120.0 / 0.06}},
      {"reversed records", Case({{100, 1.2}}, {{0, A, -0.06f}, {A, 0, -0.06f}}), {120.0 / 0.06}},
      {"two in series",
       Case({{50, 1.2}, {80, 1.15}}, {{A, 0, 0.05f}, {0, 1, 0.05f}, {1, A, 0.05f}}),
       {60.0 / 0.05, 60.0 / 0.05 + 92.0 / 0.05}},
      {"door into a side zone",
       Case({{50, 1.2}, {80, 1.15}}, {{A, 0, 0.05f}, {0, A, 0.05f}, {0, 1, 0.02f, -0.02f}}),
       {152.0 / 0.05, 152.0 / 0.05 + 92.0 / 0.02}},
      {"through a junction of no volume",
       Case({{0, 1.2, true, false}, {100, 1.2}}, {{A, 0, 0.06f}, {0, 1, 0.06f}, {1, A, 0.06f}}),
       {0.0, 120.0 / 0.06}},
      {"a super element's parent repeats its implicit path",
       Case({{100, 1.2}}, {{A, 0, 0.06f, 0.0f, false}, {A, 0, 0.06f}, {0, A, 0.06f}}),
       {120.0 / 0.06}},
      {"a closed zone, one that only fills and one that only empties",
       Case({{100, 1.2}, {10, 1.2}, {10, 1.2}, {10, 1.2}},
            {{A, 0, 0.06f}, {0, A, 0.05f}, {0, 2, 0.01f}, {3, A, 0.01f}}),
       {120.0 / 0.06, kInf, kInf, kInf}},
  };
  // One solver through all the cases, as a run keeps it, must follow each new pattern.
  AgeOfAirSolver kept;
  for (const Expect& e : cases)
    for (const std::vector<double>& ages :
         {agesOfAir(e.c.topology, e.c.block), kept.solve(e.c.topology, e.c.block)}) {
      ASSERT_EQ(ages.size(), e.ages.size()) << e.what;
      for (std::size_t i = 0; i < ages.size(); ++i) {
        if (std::isinf(e.ages[i]))
          EXPECT_TRUE(std::isinf(ages[i])) << e.what << " node " << i << ": " << ages[i];
        else
          EXPECT_NEAR(ages[i], e.ages[i], 1e-6 * std::max(1.0, e.ages[i]))
              << e.what << " node " << i;
      }
    }
}

TEST(AirChange, OutsideAirOverTheBuildingVolume) {
  const double rhoOut = outdoorDensity();
  // Two rooms of 50 and 80 m3 through which 0.05 kg/s passes; 0.01 kg/s more enters room 1
  // through a duct junction (no volume) from outdoors.
  Case rooms({{50, 1.2}, {80, 1.15}, {0, 1.2, true, false}},
             {{A, 0, 0.05f}, {0, 1, 0.06f}, {1, A, 0.06f}, {A, 2, 0.01f}, {2, 0, 0.01f}});
  EXPECT_DOUBLE_EQ(buildingVolume(rooms.topology), 130.0);
  EXPECT_NEAR(outsideAirInflow(rooms.topology, rooms.block), 0.06 / rhoOut, 1e-9);
  EXPECT_NEAR(airChangeRate(rooms.topology, rooms.block), 0.06 / rhoOut * 3600 / 130, 1e-7);
  EXPECT_NEAR(airChangeRate(rooms.topology, rooms.block, 1.2041), 0.06 / 1.2041 * 3600 / 130, 1e-7);

  // An attic left out of the building volume: its own ventilation does not count, the air it
  // gives the room below does, at the attic air's density.
  Case attic({{100, 1.2}, {40, 1.1, false}},
             {{A, 1, 0.1f}, {1, A, 0.07f}, {1, 0, 0.03f}, {0, A, 0.03f}});
  EXPECT_DOUBLE_EQ(buildingVolume(attic.topology), 100.0);
  EXPECT_NEAR(airChangeRate(attic.topology, attic.block), 0.03 / 1.1 * 3600 / 100, 1e-7);

  // A two-way opening counts only its inward part; a building of no volume has no rate.
  Case door({{60, 1.2}}, {{A, 0, 0.02f, -0.02f}});
  EXPECT_NEAR(airChangeRate(door.topology, door.block), 0.02 / rhoOut * 3600 / 60, 1e-7);
  Case empty({{0, 1.2}}, {{A, 0, 0.02f}});
  EXPECT_EQ(airChangeRate(empty.topology, empty.block), 0.0);
}

// A room of 60 m3 takes in its air through a super element's two implicit openings and loses
// 0.1 kg/s to an exhaust fan; an attic of 1000 m3 is left out of the building volume. The
// parent path repeats its openings' flows and must not count again.
TEST(AirChange, NetworkOfASuperElementAndAnAttic) {
  test::Building b;
  const int room = b.zone(293.15f), attic = b.zone(293.15f);
  b.project().zones.at(room)->Vol = 60;
  b.project().zones.at(attic)->Vol = 1000;
  b.project().zones.at(attic)->flags |= ZoneFlag::NotInBuildingVolume;
  const auto o1 = b.orifice("O1", 0.01f), o2 = b.orifice("O2", 0.02f);
  SuperAirflowData super;
  super.subElements = {{o1, 0.0f, false, false}, {o2, 1.0f, false, false}};
  b.path(-1, room, b.element("both", kSuperAirflowType, super));
  b.path(-1, room, o1, 1.5f);
  b.path(-1, room, o2, 2.5f);
  b.project().paths.at(1)->implicitPaths = {b.project().paths.ref(2), b.project().paths.ref(3)};
  ConstantFlowData fan;
  fan.flow = 0.1f;
  b.path(room, -1, b.element("exhaust", kFanCmfType, fan));
  b.path(-1, attic, o1);
  test::Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();

  const FlowTopology t = flowTopologyOf(*s.network, b.project());
  ASSERT_EQ(t.records.size(), 5u);
  EXPECT_FALSE(t.records[0].counted);
  EXPECT_EQ(t.records[1].from, FlowTopology::kAmbient);
  EXPECT_EQ(t.records[1].to, 0);
  EXPECT_DOUBLE_EQ(buildingVolume(t), 60.0);
  SimBlock block;
  block.Ta = 293.15f;
  block.Pb = 101325.0f;
  for (const PathFlow& p : s.solution.paths)
    block.paths.push_back({float(p.dP), float(p.flow0), float(p.flow1)});
  for (std::size_t i = 0; i + 1 < s.network->nodes.size(); ++i)
    block.nodes.push_back({293.15f, 0.0f, float(s.network->nodes[i].rho)});
  EXPECT_NEAR(block.paths[0].flow0, 0.1f, 1e-6);  // the parent's sum
  EXPECT_NEAR(airChangeRate(t, block), 0.1 / outdoorDensity() * 3600 / 60, 1e-5);
  const double m = double(block.nodes[0].rho) * 60;
  EXPECT_NEAR(agesOfAir(t, block)[0], m / 0.1, 1e-4 * m / 0.1);
}

TEST(BoxWhisker, QuartilesInterpolateBetweenSortedValues) {
  struct Sample {
    std::vector<double> values;
    BoxWhisker expected;
  };
  const Sample samples[] = {
      {{3, 1, 2, 5, 4}, {1, 2, 3, 4, 5, 3}},
      {{4, 1, 3, 2}, {1, 1.75, 2.5, 3.25, 4, 2.5}},
      {{7}, {7, 7, 7, 7, 7, 7}},
      {{}, {0, 0, 0, 0, 0, 0}},
      {{kInf, 2, kInf}, {2, kInf, kInf, kInf, kInf, kInf}},
  };
  for (const Sample& s : samples) {
    std::vector<double> values = s.values;
    const BoxWhisker b = boxWhiskerOf(values);
    const double got[] = {b.min, b.q1, b.median, b.q3, b.max, b.mean};
    const double want[] = {s.expected.min, s.expected.q1,  s.expected.median,
                           s.expected.q3,  s.expected.max, s.expected.mean};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << s.values.size() << " values, " << i;
  }
}

}  // namespace
}  // namespace mz
