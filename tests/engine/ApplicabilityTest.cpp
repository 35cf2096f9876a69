// Which run-control methods a run refuses and which it notes and ignores: a method is refused only
// where it applies to the run's airflow and contaminant methods and is not built; a parameter
// the sheet kept for a group that does not apply is ignored with a note saying so.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Applicability.h"
#include "engine/Simulation.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Building;

// One zone to the outdoors, one duct junction, and one tracer unless `contaminants` is false.
struct Methods {
  Building b;
  // Each case builds a fresh Methods, so the project starts from the builder's default run control
  // and no setting carries over from an earlier case.
  explicit Methods(bool contaminants) {
    const int z = b.zone(293.15f);
    b.path(z, -1, b.orifice("O1", 0.01f));
    b.junction(293.15f, 1.0f);
    // Without contaminants no species is added and setContaminants is never called, so the short
    // time step with transient contaminants is only noted, not refused.
    if (!contaminants) return;
    Species s;
    s.name = "tracer";
    s.s = 1;
    s.molwt = 29.0f;
    b.project().species.addElement(s);
    test::Diagnostics d;
    // A failure here is reported under the SCOPED_TRACE of the case that built this object.
    EXPECT_TRUE(b.project().setContaminants(d.reporter));
  }
  RunControl& rc() { return b.runControl(); }
};

// These index outputFlags. The cases use kRzf for the .RZF file and kTrigger for the flag that
// lets only WPC and DVF files trigger airflow calculations.
constexpr std::size_t kRzf = 8 + 1, kTrigger = 8 + 20;

// Each case sets a few run-control fields. It then checks the refusals as an ordered list and the
// ignored-method notes as at most one substring match.
TEST(Applicability, EachMethodIsRefusedOnlyWhereItApplies) {
  struct Case {
    const char* what;
    bool contaminants;
    // Changes the run control or the project of the freshly built Methods before both queries read
    // them.
    std::function<void(Methods&)> set;
    std::vector<std::string> refused;  // every refusal, in order; none when the run goes on
    const char* note;                  // the note, or nullptr for none
  };
  // Short time step together with transient contaminants (sim_mf 2) is the one pairing these cases
  // treat as applying. Every case built on sts expects "the short time step method" refused first.
  auto sts = [](Methods& s) {
    s.rc().sim_sts = 1;
    s.rc().sim_mf = 2;
  };
  // Sets zone 1, the only zone the builder adds, to axis 2, which the cases treat as a
  // one-dimensional zone.
  auto oneD = [](Methods& s) { s.b.project().zones.at(1)->axis = 2; };
  const Case cases[] = {
      {"short time step without contaminant method",
       true,
       [](Methods& s) { s.rc().sim_sts = 1; },
       {},
       "the short time step method has no effect"},
      {"short time step with steady contaminants",
       true,
       [](Methods& s) {
         s.rc().sim_sts = 1;
         s.rc().sim_mf = 1;
       },
       {},
       "the short time step method has no effect"},
      {"short time step without contaminants",
       false,
       sts,
       {},
       "the short time step method has no effect"},
      {"short time step with CFD coupling",
       true,
       [&](Methods& s) {
         sts(s);
         // With CFD coupling on, the same sts settings turn from a refusal into a note.
         s.rc().ctype = 1;
       },
       {},
       "the short time step method has no effect"},
      {"short time step with transient contaminants",
       true,
       sts,
       {"the short time step method"},
       nullptr},
      {"short time step with cyclic contaminants",
       true,
       [](Methods& s) {
         s.rc().sim_sts = 1;
         s.rc().sim_mf = 3;
       },
       {"the short time step method"},
       nullptr},
      {"a 1D zone without the short time step",
       true,
       oneD,
       {},
       "one-dimensional zones run as well-mixed zones without the short time step method: zone 1 "
       "(Z1)"},
      {"a 1D zone with the short time step",
       true,
       [&](Methods& s) {
         sts(s);
         // Both methods apply and neither is built, so both are refused in this order and nothing
         // is noted.
         oneD(s);
       },
       {"the short time step method", "one-dimensional zones"},
       nullptr},
      {"a 1D zone with the 1D zone option off",
       true,
       [&](Methods& s) {
         sts(s);
         oneD(s);
         // With the one-dimensional zone option off, the zone drops from the refusals into a
         // well-mixed note. The short time step itself is still refused.
         s.rc().sim_1dz = 0;
       },
       {"the short time step method"},
       "run as well-mixed zones (the one-dimensional zone option is off): zone 1"},
      {"a zone that keeps an earlier axis",
       true,
       [&](Methods& s) {
         sts(s);
         // A negative axis is neither refused nor noted, leaving only the short time step refusal.
         s.b.project().zones.at(1)->axis = -2;
       },
       {"the short time step method"},
       nullptr},
      {"1D ducts without the short time step",
       true,
       [](Methods& s) { s.rc().sim_1dd = 1; },
       {},
       "one-dimensional ducts have no effect without the short time step method"},
      {"1D ducts with the short time step",
       true,
       [&](Methods& s) {
         sts(s);
         s.rc().sim_1dd = 1;
       },
       {"the short time step method", "one-dimensional ducts (sim_1dd 1)"},
       nullptr},
      {"junction temperatures without the short time step",
       true,
       [](Methods& s) { s.rc().sim_vjt = 1; },
       {},
       "variable junction temperatures have no effect without the short time step method"},
      {"junction temperatures with the short time step",
       true,
       [&](Methods& s) {
         sts(s);
         s.rc().sim_vjt = 1;
       },
       {"the short time step method", "variable junction temperatures (sim_vjt 1)"},
       nullptr},
      {"the .RZF file without the short time step",
       true,
       [](Methods& s) { s.rc().outputFlags[kRzf] = 1; },
       {},
       "the .RZF file is not written without the short time step method"},
      {"the trigger flag in transient airflow with a WPC file",
       true,
       [](Methods& s) {
         s.rc().sim_af = 1;
         s.rc().outputFlags[kTrigger] = 1;
         // The trigger flag is refused only when transient airflow and a WPC file are both
         // present. The next two cases each leave out one of them and expect only a note.
         s.b.project().settings.files.wpc = "site.wpc";
       },
       {"airflow calculated only when WPC and DVF files change"},
       nullptr},
      {"the trigger flag without a WPC file",
       true,
       [](Methods& s) {
         s.rc().sim_af = 1;
         s.rc().outputFlags[kTrigger] = 1;
       },
       {},
       "\"Only allow WPC and DVF files to trigger airflow calculations\" has no effect"},
      {"the trigger flag with steady airflow",
       true,
       [](Methods& s) {
         // sim_af stays 0, so the airflow is steady and the flag is ignored even though a WPC file
         // is named.
         s.rc().sim_mf = 2;
         s.rc().outputFlags[kTrigger] = 1;
         s.b.project().settings.files.wpc = "site.wpc";
       },
       {},
       "\"Only allow WPC and DVF files to trigger airflow calculations\" has no effect"},
      {"a restart of transient airflow",
       true,
       [](Methods& s) {
         s.rc().sim_af = 1;
         // A restart is refused when either the airflow (sim_af 1) or the contaminants (sim_mf 2)
         // are transient. For steady runs the restart file is noted as not used.
         s.rc().restart = 1;
       },
       {"starting from a restart file"},
       nullptr},
      {"a restart of transient contaminants",
       true,
       [](Methods& s) {
         s.rc().sim_mf = 2;
         s.rc().restart = 1;
       },
       {"starting from a restart file"},
       nullptr},
      {"a restart of a steady run",
       true,
       [](Methods& s) { s.rc().restart = 1; },
       {},
       "the restart file is not used"},
      {"a restart of steady contaminants",
       true,
       [](Methods& s) {
         s.rc().sim_mf = 1;
         s.rc().restart = 1;
       },
       {},
       "the restart file is not used"},
      {"a restart of the coupling without CFD coupling",
       true,
       [](Methods& s) { s.rc().var = 1; },
       {},
       "\"Restart Coupling\" has no effect without CFD coupling"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Methods s(c.contaminants);
    c.set(s);
    // The whole vector is compared, so the order of refusals matters as well as their count.
    EXPECT_EQ(unsupportedFeatures(s.b.project()), c.refused);
    const std::vector<std::string> notes = MethodStates::of(s.b.project()).ignored;
    if (c.note) {
      // ASSERT leaves the whole test body on failure, so a wrong note count also skips every later
      // case.
      ASSERT_EQ(notes.size(), 1u);
      // A substring match, so a note may carry more text around it, such as the zone list "zone 1
      // (Z1)".
      EXPECT_NE(notes.front().find(c.note), std::string::npos) << notes.front();
    } else {
      // Prints the first unexpected note so the failing case shows what was ignored.
      EXPECT_TRUE(notes.empty()) << (notes.empty() ? "" : notes.front());
    }
  }
}

}  // namespace
}  // namespace mz
