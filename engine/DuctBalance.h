#pragma once
// The duct balance: every balance terminal brought to its design flow by its balance loss
// coefficient, each duct system on its own with its one fan. A curve fan runs where its curve
// meets the design flows; a constant-flow fan is sized so that the least-favoured terminal needs
// no balance loss, the smallest fan pressure that delivers every design flow. The outcome is the
// balance file's status and lines, which the front end applies to the project.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/AirflowSolver.h"
#include "engine/EngineLog.h"
#include "engine/Network.h"

namespace mz {

class Project;

enum class BalanceStatus : int {
  Balanced = 0,
  AboveMaximum = 1,  // balanced, some coefficient above its terminal's maximum
  NoBalanceTerminal = 2,
  InvalidTerminal = 3,  // a design flow, duct area or terminal loss the law cannot be solved for
  FanTooWeak = 4,       // some terminal would need a negative balance loss
  NotBalanceable = 5,   // a system without exactly one fan, or left undetermined by its flows
};

// One line of the balance file: "trm" with a junction number, or "dct" with a fan segment's.
struct BalanceLine {
  bool terminal = true;
  std::int32_t number = 0;
  std::vector<double> values;
};

struct DuctBalance {
  BalanceStatus status = BalanceStatus::NoBalanceTerminal;
  std::vector<BalanceLine> lines;  // the terminals by junction number, then the fans
};

struct BalanceSettings {
  AirflowSettings airflow;
  int densityIterations = 1;  // of each solve, as a steady run
  double densityRelax = 0.75;
};

// Balances the duct systems of `network`, which `solver` has solved as stored into `solution`.
// For status 0 and 1 the network then holds the new coefficients and fan flows, and `solution`
// its solve; for the others both stay as they were. Nothing, after an error, when a solve fails
// or a fan's sizing does not converge.
std::optional<DuctBalance> balanceDucts(EngineLog& log, const Project& project, Network& network,
                                        AirflowSolver& solver, const BalanceSettings& settings,
                                        AirflowSolution& solution);

// The balance file: the status, one line per item with its reals in seven digits, "end".
std::string balanceFileText(const DuctBalance& balance);

}  // namespace mz
