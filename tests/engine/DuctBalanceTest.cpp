// The duct balance on a small supply system whose answer follows by hand: a fan from a terminal
// in one constant-pressure zone to a main (mass power law C 0.1, n 0.5) that splits into two
// branches (C 0.05) to balance terminals in another, designed for 0.10 and 0.05 kg/s. With no
// leakage every flow is fixed by the design flows, so each junction pressure is a sum of power
// law drops and each balance loss Kb = 2 rho Ad^2 dP / Fdes^2 - Kt.

#include "engine/DuctBalance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "support/DuctTree.h"

namespace mz {
namespace {

constexpr float kT = 293.15f;
// The project keeps its numbers as floats: this area is 0.031415898 m2. With it the reference's
// 5.8521466 of exact decimals for terminal 5 in the first variant becomes 5.8521463, which the
// seven digits of the file round the other way; every other line is the reference's.
constexpr float kAd = 0.0314159f;
constexpr std::int16_t kDuctFcn = kFirstDuctType + 2;
constexpr std::int16_t kDuctFan = kFirstDuctType + 4;
constexpr std::int16_t kDuctCmf = kFirstDuctType + 5;
constexpr std::int16_t kDuctCvf = kFirstDuctType + 6;

DuctData massPowerLaw(float C) {
  DuctData d;
  PowerLawData law;
  law.C = C;
  law.n = 0.5f;
  law.laminar = float(laminarCoefficient(C, 0.5, kAd, 0.2, 30.0, FlowForm::Mass));
  d.model = law;
  d.shape.A = kAd;
  return d;
}

DuctData constantFlow(float flow) {
  DuctData d;
  ConstantFlowData f;
  f.flow = flow;
  d.model = f;
  return d;
}

DuctData curveFan(float c0) {
  DuctData d;
  FanData f;
  f.rhoref = 1.2041f;
  f.c = {c0, -50.0f, -100.0f, -500.0f};
  f.C = 0.001f;
  f.n = 0.5f;
  f.laminar = float(laminarCoefficient(0.001, 0.5, 0.01, 0.1, 30.0, FlowForm::DensityRoot));
  d.model = f;
  return d;
}

// The system of the reference case; `change` alters it before the balance. `reversed` turns
// every duct round, so that the fan draws from the balance terminals (return terminals).
struct Reference {
  test::Building b;
  int J1 = 0, J2 = 0, J3 = 0, J4 = 0, J5 = 0;
  Ref<DuctElement> fan;

  Reference(std::int16_t fanType, DuctData fanData, bool reversed = false) {
    const int Z0 = b.zone(kT, false), Z1 = b.zone(kT, false);
    J1 = b.junction(kT, 0.0f, JunctionKind::Terminal, Z0, 1.0f, kAd);
    J2 = b.junction(kT, 0.0f);
    J3 = b.junction(kT, 0.0f);
    J4 = b.junction(kT, 0.0f, JunctionKind::Terminal, Z1, 1.0f, kAd);
    J5 = b.junction(kT, 0.0f, JunctionKind::Terminal, Z1, 1.0f, kAd);
    balanceTerminal(J4, 0.10f);
    balanceTerminal(J5, 0.05f);
    fan = b.ductElement("fan", fanType, std::move(fanData));
    const auto main = b.ductElement("main", kDuctFcn, massPowerLaw(0.1f));
    const auto branch = b.ductElement("branch", kDuctFcn, massPowerLaw(0.05f));
    duct(J1, J2, fan, reversed);
    duct(J2, J3, main, reversed);
    duct(J3, J4, branch, reversed);
    duct(J3, J5, branch, reversed);
  }

  int duct(int from, int to, Ref<DuctElement> element, bool reversed = false) {
    return reversed ? b.duct(to, from, element, 1.0f, 0.0f) : b.duct(from, to, element, 1.0f, 0.0f);
  }

  TerminalData& terminal(int j) { return b.project().junctions.at(j)->terminal; }

  void balanceTerminal(int j, float Fdes) {
    TerminalData& t = terminal(j);
    t.balance = 1;
    t.designFlow = Fdes;
    t.maxBalanceCoefficient = 10.0f;
  }
};

// What the balance gives: the file's text and the network it leaves.
struct Balanced {
  test::Diagnostics diagnostics;
  EngineLog log;
  std::optional<Network> network;
  AirflowSolution solution;
  std::optional<DuctBalance> balance;
  std::string text;

  explicit Balanced(Project& project) {
    const RunControl& rc = project.settings.runControl;
    network = buildNetwork(log, diagnostics.reporter, project, Moment::designOf(rc));
    if (!network) return;
    AirflowSolver solver(*network);
    const BalanceSettings settings{AirflowSettings::of(rc), 1, 0.75};
    if (!solver.solve(log, settings.airflow, solution)) return;
    balance = balanceDucts(log, project, *network, solver, settings, solution);
    if (balance) text = balanceFileText(*balance);
  }
  double P(int junction) const {
    for (const Node& n : network->nodes)
      if (n.kind == NodeKind::Junction && n.number == junction) return n.P;
    return NAN;
  }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

struct Variant {
  const char* name;
  std::int16_t fanType;
  DuctData fan;
  std::function<void(Reference&)> change;
  std::string expected;
};

// Every variant of the reference case, with the balance file it must give.
TEST(DuctBalance, ReferenceVariantsWriteTheirBalanceFiles) {
  const std::vector<Variant> variants = {
      {"a: constant mass fan",
       kDuctCmf,
       constantFlow(0.2f),
       {},
       "0\ntrm 4 0.1 0\ntrm 5 0.05 5.852146\ndct 1 0.15 19.92391\nend\n"},
      // 1.2041 x 0.15 / 1.2040973: the front end divides by 1.2041 for the volume flow.
      {"a': constant volume fan",
       kDuctCvf,
       constantFlow(0.2f / 1.2040973f),
       {},
       "0\ntrm 4 0.1 0\ntrm 5 0.05 5.852146\ndct 1 0.1500003 19.92391\nend\n"},
      {"b: curve fan",
       kDuctFan,
       curveFan(40.0f),
       {},
       "1\ntrm 4 0.1 2.053186\ntrm 5 0.05 14.06489\ndct 1 0.15 28.5624 0.4839045\nend\n"},
      {"c: weak curve fan",
       kDuctFan,
       curveFan(15.0f),
       {},
       "4\ntrm 4 0.1 -3.888773\ntrm 5 0.05 -9.702945\nend\n"},
      {"d: no design flow", kDuctCmf, constantFlow(0.2f),
       [](Reference& r) { r.terminal(r.J5).designFlow = 0.0f; }, "3\ntrm 5 0 0.1\nend\n"},
      {"e: two fans", kDuctCmf, constantFlow(0.2f),
       [](Reference& r) {
         r.duct(r.J1, r.J2, r.b.ductElement("second", kDuctCmf, constantFlow(0.1f)));
       },
       "5\ntrm 4 0.1 0\ntrm 5 0.05 0\ndct 1 0.2 0\ndct 5 0.1 0\nend\n"},
  };
  for (const Variant& v : variants) {
    Reference r(v.fanType, v.fan);
    if (v.change) v.change(r);
    Balanced out(r.b.project());
    ASSERT_TRUE(out.balance) << v.name << "\n" << out.said();
    EXPECT_EQ(out.text, v.expected) << v.name << "\n" << out.said();
  }
}

// The balanced state is the one the results file holds: each junction's pressure is the sum of
// the drops downstream of it at the design flows.
TEST(DuctBalance, BalancedStateCarriesTheDesignFlows) {
  Reference r(kDuctCmf, constantFlow(0.2f));
  Balanced out(r.b.project());
  ASSERT_TRUE(out.balance) << out.said();
  const double twoRhoAd2 = 2.0 * test::densityAt(kT) * double(kAd) * double(kAd);
  const double terminal4 = 1.0 * 0.1 * 0.1 / twoRhoAd2;  // Kt 1, Kb 0
  EXPECT_NEAR(terminal4, 4.2073573, 2e-6);
  EXPECT_NEAR(out.P(r.J3), 4.0 + terminal4, 1e-6);
  EXPECT_NEAR(out.P(r.J2), 4.0 + terminal4 + 2.25, 1e-6);
  EXPECT_NEAR(out.P(r.J1), -0.15 * 0.15 / twoRhoAd2, 1e-6);
  EXPECT_NEAR(out.P(r.J1), -9.4665539, 2e-6);
  // Records: four segments, then the terminals 1, 4 and 5, at the design flows as stored.
  EXPECT_NEAR(out.solution.paths[5].flow0, double(0.10f), 1e-12);
  EXPECT_NEAR(out.solution.paths[6].flow0, double(0.05f), 1e-12);
  EXPECT_EQ(out.said().find("WARNING"), std::string::npos) << out.said();
  // Terminal 5's loss from the stored numbers: its pressure difference is P_J3 less its branch's
  // drop, all of it beyond Kt its balance loss.
  const double F4 = double(0.1f), F5 = double(0.05f), C = double(0.05f);
  const double PJ3 = (F4 / C) * (F4 / C) + F4 * F4 / twoRhoAd2;
  const double Kb5 = twoRhoAd2 * (PJ3 - (F5 / C) * (F5 / C)) / (F5 * F5) - 1.0;
  ASSERT_EQ(out.balance->lines.size(), 3u);
  EXPECT_NEAR(out.balance->lines[1].values[1], Kb5, 1e-9 * Kb5);
  EXPECT_NEAR(Kb5, 5.8521466, 1e-6);
}

// A fan drawing from the balance terminals makes them return terminals: with one density
// throughout, the losses are those of the supply system.
TEST(DuctBalance, ReturnTerminalsBalanceAsSupplyOnes) {
  for (const bool curve : {false, true}) {
    Reference r(curve ? kDuctFan : kDuctCmf, curve ? curveFan(40.0f) : constantFlow(0.2f), true);
    Balanced out(r.b.project());
    ASSERT_TRUE(out.balance) << out.said();
    EXPECT_EQ(out.text, curve ? "1\ntrm 4 0.1 2.053186\ntrm 5 0.05 14.06489\n"
                                "dct 1 0.15 28.5624 0.4839045\nend\n"
                              : "0\ntrm 4 0.1 0\ntrm 5 0.05 5.852146\ndct 1 0.15 19.92391\nend\n");
    EXPECT_NEAR(out.solution.paths[5].flow0, -double(0.10f), 1e-12);
  }
}

// Systems that cannot be balanced list their terminals and fans, and no coefficient is given.
TEST(DuctBalance, SystemsThatCannotBeBalancedAreListed) {
  struct Case {
    const char* name;
    std::function<void(Reference&)> change;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no balance terminal",
       [](Reference& r) { r.terminal(r.J4).balance = r.terminal(r.J5).balance = 0; }, "2\nend\n"},
      {"no fan",
       [](Reference& r) {
         r.b.project().ducts.at(1)->element = r.b.project().ducts.at(2)->element;
       },
       "5\ntrm 4 0.1 0\ntrm 5 0.05 0\nend\n"},
      // The network takes the smallest loss for it, so terminal 4 draws more than 5.
      {"negative terminal loss", [](Reference& r) { r.terminal(r.J4).lossCoefficient = -1.0f; },
       "3\ntrm 4 0.1 0.1177521\nend\n"},
      // The network takes a default area for the laws, alike for both.
      {"no duct area",
       [](Reference& r) { r.terminal(r.J4).ductArea = r.terminal(r.J5).ductArea = 0.0f; },
       "3\ntrm 4 0.1 0.1\ntrm 5 0.05 0.1\nend\n"},
      // The fan's inlet side opens only through a balance terminal: with that prescribed and the
      // fan's flow fixed, nothing sets the inlet side's pressure.
      {"the inlet terminal balanced too", [](Reference& r) { r.balanceTerminal(r.J1, 0.15f); },
       "5\ntrm 1 0.15 0\ntrm 4 0.1 0\ntrm 5 0.05 0\ndct 1 0.2 0\nend\n"},
  };
  for (const Case& c : cases) {
    Reference r(kDuctCmf, constantFlow(0.2f));
    c.change(r);
    Balanced out(r.b.project());
    ASSERT_TRUE(out.balance) << c.name << "\n" << out.said();
    EXPECT_EQ(out.text, c.expected) << c.name << "\n" << out.said();
  }
}

// A leaky branching supply tree: the fan sized and every terminal given its loss, the network
// solved again from scratch with them carries each design flow, and the least-favoured terminal
// needs no loss at all.
TEST(DuctBalance, LeakyTreeCarriesEveryDesignFlowWhenSolvedAgain) {
  for (const auto& [depth, fanOut] : {std::pair{2, 4}, std::pair{1, 6}}) {
    test::DuctTree tree = test::ductTree(depth, fanOut);
    Balanced out(*tree.project);
    ASSERT_TRUE(out.balance) << out.said();
    ASSERT_EQ(out.balance->status, BalanceStatus::Balanced) << out.text << out.said();
    EXPECT_EQ(out.said().find("WARNING"), std::string::npos) << out.said();
    // Write the coefficients and the fan's flow into the project, as the front end does.
    Project& p = *tree.project;
    int zeros = 0;
    for (const BalanceLine& line : out.balance->lines) {
      if (line.terminal) {
        p.junctions.at(line.number)->terminal.balanceCoefficient = float(line.values[1]);
        zeros += line.values[1] == 0.0;
      } else {
        DuctElement* fan = p.ductElements.find(p.ducts.at(line.number)->element);
        std::get<ConstantFlowData>(fan->typeData.model).flow = float(line.values[0]);
      }
    }
    EXPECT_EQ(zeros, 1);
    p.settings.runControl.sim_af = 0;
    test::Steady again(p);
    ASSERT_TRUE(again.solved) << again.said();
    int checked = 0;
    for (std::size_t r = 0; r < again.network->records.size(); ++r) {
      const Network::Record& rec = again.network->records[r];
      if (rec.kind != 2) continue;
      const TerminalData& t = p.junctions.at(rec.number)->terminal;
      if (!t.balance) continue;
      // The file's seven digits and the float the project keeps limit the agreement.
      EXPECT_NEAR(again.solution.paths[r].flow0, t.designFlow, 2e-6 * t.designFlow) << rec.number;
      ++checked;
    }
    EXPECT_EQ(checked, tree.terminals);
  }
}

}  // namespace
}  // namespace mz
