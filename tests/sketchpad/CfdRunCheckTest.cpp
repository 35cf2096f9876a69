// The full building check's own rules for a run coupled with CFD: the contaminant method and the
// species must be ones the coupling can exchange. Each breach is a notice that fails the check.

#include <gmock/gmock.h>

#include "CheckFixture.h"

namespace mz::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Zone 1 opens to ambient through path 1.
constexpr std::string_view kOpenZone = R"(grid 8 14
..............
.+-----+......
.|Z1...F1.....
.+-----+......
)";

struct CfdCase {
  std::int16_t ctype, sim_mf;
  int trace, nonTrace;  // contaminants of each kind
  std::vector<std::string> notices;
};

void PrintTo(const CfdCase& c, std::ostream* out) {
  *out << "ctype " << c.ctype << " sim_mf " << c.sim_mf << " trace " << c.trace << " non-trace "
       << c.nonTrace;
}

class CfdRunCheck : public CheckFixture, public ::testing::WithParamInterface<CfdCase> {};

TEST_P(CfdRunCheck, TheMethodAndSpeciesMustSuitTheCoupling) {
  const CfdCase& c = GetParam();
  addLevel(kOpenZone);
  for (int i = 0; i < c.trace + c.nonTrace; ++i) {
    Species species;
    species.name = std::string("s").append(std::to_string(i));
    species.s = 1;
    species.t = i < c.nonTrace ? 1 : 0;
    project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(species)));
  }
  RunControl& rc = project.settings.runControl;
  rc.ctype = c.ctype;
  rc.sim_mf = c.sim_mf;
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full),
            c.notices.empty() ? CheckResult::Passed : CheckResult::Failed);
  EXPECT_THAT(warnings(), ElementsAreArray(c.notices));
  EXPECT_THAT(texts(), IsEmpty());
}

const std::string kCyclic = "Cannot use CFD with a cyclic contaminant simulation.";
const std::string kNonTrace = "Cannot use non-trace contaminants in a coupled CFD simulation.";
const std::string kTooMany = "No more than 5 contaminants are allowed in a coupled CFD simulation.";

INSTANTIATE_TEST_SUITE_P(
    Cases, CfdRunCheck,
    ::testing::Values(CfdCase{0, 3, 4, 2, {}},  // no coupling: nothing applies
                      CfdCase{1, 0, 4, 2, {}},  // no contaminant method: the species do not matter
                      CfdCase{1, 2, 5, 0, {}}, CfdCase{1, 3, 1, 0, {kCyclic}},
                      CfdCase{2, 2, 1, 1, {kNonTrace}}, CfdCase{3, 1, 6, 0, {kTooMany}},
                      CfdCase{1, 3, 4, 2, {kCyclic, kNonTrace, kTooMany}}));

// The coupling rules come from above the SketchPad: the zones' rules run whenever a coupling
// method is chosen, the coupling files only when everything else passed.
struct CouplingCase {
  std::string_view name;
  std::int16_t ctype;
  bool zonesBroken, filesMatch, cyclic;
  std::vector<std::string> called;
  CheckResult result;
};

void PrintTo(const CouplingCase& c, std::ostream* out) {
  *out << c.name;
}

class CouplingStep : public CheckFixture, public ::testing::WithParamInterface<CouplingCase> {};

TEST_P(CouplingStep, ZonesWhenCoupledFilesOnlyAfterEverythingElsePassed) {
  const CouplingCase& c = GetParam();
  addLevel(kOpenZone);
  RunControl& rc = project.settings.runControl;
  rc.ctype = c.ctype;
  if (c.cyclic) {
    Species species;
    species.name = "s";
    species.s = 1;
    project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(species)));
    rc.sim_mf = 3;
  }
  std::vector<std::string> called;
  context.coupling.zones = [&](Project&, ProblemList&) {
    called.push_back("zones");
    return c.zonesBroken;
  };
  context.coupling.files = [&](ErrorReporter&, const Project&) {
    called.push_back("files");
    return c.filesMatch;
  };
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), c.result);
  EXPECT_EQ(called, c.called);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CouplingStep,
    ::testing::Values(
        CouplingCase{"no coupling", 0, true, false, false, {}, CheckResult::Passed},
        CouplingCase{"all pass", 1, false, true, false, {"zones", "files"}, CheckResult::Passed},
        CouplingCase{
            "a file differs", 2, false, false, false, {"zones", "files"}, CheckResult::Failed},
        CouplingCase{"a zone rule broken", 3, true, true, false, {"zones"}, CheckResult::Failed},
        CouplingCase{"an earlier notice", 1, false, true, true, {"zones"}, CheckResult::Failed}));

}  // namespace
}  // namespace mz::test
