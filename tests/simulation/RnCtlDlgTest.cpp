// The "Simulation Parameters" sheet: which fields apply to which methods, the side effects of
// choices, the file choosers, the restart file, the initial-concentration reset and what OK, Run
// and Cancel leave in the project.

#include <gtest/gtest.h>

#include "app/data/DataDialogs.h"
#include "model/Project.h"
#include "simulation/RnCtlDlg.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;

// Adds one species both to the species list and, by reference, to the contaminant list, and pushes
// its ambient value into contaminantDefaults at the same index. The flag picks the name and sets t
// to 1 only in the non-trace case. Contaminants therefore sit at indexes 0, 1 and so on in the
// order added, which the reset test relies on.
void addContaminant(Project& project, bool nonTrace, float ambient) {
  Species s;
  s.name = nonTrace ? "H2O" : "CO2";
  s.s = 1;
  s.t = nonTrace ? 1 : 0;
  s.CCdef = ambient;
  project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(s)));
  project.contaminantDefaults.push_back(ambient);
}

// SetUp points the project at the temporary directory and names it "rooms". Files the sheet looks
// for next to the project, such as rooms.rst in the restart test, are then written into dir.
class Sheet : public testing::Test {
 protected:
  void SetUp() override {
    project.settings.path = dir.path().native();
    project.settings.name = "rooms";
  }
  // Builds a new sheet from the project as it stands now and replaces any earlier one. A test
  // changes the project first and then calls open again to see the change. The sheet edits a work
  // copy; the project changes only through OK or Run.
  RnCtlDlg& open() {
    sheet = std::make_unique<RnCtlDlg>(d.reporter, project);
    return *sheet;
  }
  // Needs open() to have been called and an id the sheet knows, because the returned field pointer
  // is dereferenced as it is.
  bool enabled(std::string_view id) const { return sheet->field(id)->enabled; }

  TempDir dir;
  Diagnostics d;
  Project project;
  // Held by pointer so that open can rebuild it. Tests that build their own RnCtlDlg leave this
  // one alone.
  std::unique_ptr<RnCtlDlg> sheet;
};

// Each case sets only the airflow method, the contaminant method and the short-time-step flag,
// then compares runControlMask with a fixed expected value. The second loop checks that with
// default methods and no contaminants, none of the contaminant groups and not the short-time-step
// group is set.
TEST(RunControlMasks, GroupsFollowMethodsContaminantsAndShortTimeStep) {
  struct Case {
    int af, mf;
    bool contaminants;
    int sts;
    unsigned mask;
  };
  for (const Case& c : {
           Case{0, 0, true, 0, 0x1D6F & 0x3650 & 0x3FFE},
           // Duct balance and the pressurization test: only the solver sets and Pbldg.
           Case{2, 2, true, 0, 0x000C},
           Case{4, 2, true, 0, 0x200C},
           Case{4, 0, true, 0, 0x2000},
           // Without contaminants nothing of them applies, whatever the method says.
           Case{1, 2, false, 0, 0x0FEF & 0x3FFD & 0x22D0 & 0x3FFE},
           Case{1, 3, true, 1, 0x0FEF & 0x3FFF & 0x3FF1},
       }) {
    RunControl rc;
    rc.sim_af = std::int16_t(c.af);
    rc.sim_mf = std::int16_t(c.mf);
    rc.sim_sts = std::int16_t(c.sts);
    EXPECT_EQ(runControlMask(rc, c.contaminants), c.mask) << c.af << c.mf << c.contaminants;
  }
  const unsigned none = runControlMask(RunControl{}, false);
  for (unsigned bit : {rcgroup::kCyclicSet, rcgroup::kNonTraceSet, rcgroup::kTraceSet,
                       rcgroup::kDetailedConcentrations, rcgroup::kContaminantFile,
                       rcgroup::kContaminantMethod, rcgroup::kShortTimeStep})
    EXPECT_EQ(none & bit, 0u) << bit;
}

TEST(RunControlMasks, DateEntryModes) {
  // Expected dateEntryMode values, indexed as modes[af][mf]. For example, af 1 with mf 0 gives 2,
  // af 0 with mf 3 gives 3, and af 2 and af 4 give 0 for every contaminant method.
  const int modes[5][4] = {{1, 1, 2, 3}, {2, 0, 2, 3}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  for (int af = 0; af < 5; ++af)
    for (int mf = 0; mf < 4; ++mf) {
      RunControl rc;
      rc.sim_af = std::int16_t(af);
      rc.sim_mf = std::int16_t(mf);
      EXPECT_EQ(dateEntryMode(rc), modes[af][mf]) << af << mf;
    }
}

// The page titles follow kRunControlPages in order. The help button is labelled Run, so
// pressHelpButton in later tests starts a run rather than help.
TEST_F(Sheet, SixPagesInOrderWithRunAsTheThirdButton) {
  open();
  ASSERT_EQ(sheet->pageCount(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(sheet->page(i).title, kRunControlPages[i]);
  EXPECT_EQ(sheet->helpButtonLabel(), "Run");
  EXPECT_EQ(sheet->caption(), "Simulation Parameters");
}

TEST_F(Sheet, DatesAndTimeStepsApplyByDateMode) {
  addContaminant(project, false, 0.0f);
  struct Case {
    int af, mf;
    bool steadyDate, steadyTime, period, steps;
  };
  // Each case follows the dateEntryMode table. af 0/mf 0 and af 3/mf 2 are mode 1, with both
  // steady fields on. af 1/mf 0 is mode 2, with the period and step fields. af 0/mf 3 is mode 3,
  // with the steady date and steps but no steady time. af 2 is mode 0, where no date or step field
  // applies.
  for (const Case& c :
       {Case{0, 0, true, true, false, false}, Case{1, 0, false, false, true, true},
        Case{0, 3, true, false, false, true}, Case{2, 0, false, false, false, false},
        Case{3, 2, true, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.af << " " << c.mf);
    project.settings.runControl.sim_af = std::int16_t(c.af);
    project.settings.runControl.sim_mf = std::int16_t(c.mf);
    open();
    EXPECT_EQ(enabled("dateSt"), c.steadyDate);
    EXPECT_EQ(enabled("timeStH"), c.steadyTime);
    EXPECT_EQ(enabled("date0"), c.period);
    EXPECT_EQ(enabled("time1S"), c.period);
    EXPECT_EQ(enabled("tStepH"), c.steps);
    EXPECT_EQ(enabled("tScrnM"), c.steps);
    // The WPC file belongs to the transient and cyclic modes.
    EXPECT_EQ(enabled("useWpc"), c.steps);
  }
}

// With af 1 and mf 2 but no contaminant, every contaminant field and sim_sts are off while the
// weather chooser stays on. After one trace contaminant is added and the sheet is reopened, the
// contaminant fields come on, yet cyclic.maxi stays off with mf 2.
TEST_F(Sheet, ContaminantFieldsNeedContaminants) {
  project.settings.runControl.sim_af = 1;
  project.settings.runControl.sim_mf = 2;
  open();
  for (const char* id : {"mfMethod", "useCtm", "zcsave", "nonTrace.maxi", "trace.relax", "sim_sts"})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled("useWth"));

  addContaminant(project, false, 0.0f);
  open();
  for (const char* id : {"mfMethod", "useCtm", "zcsave", "nonTrace.maxi", "trace.relax"})
    EXPECT_TRUE(enabled(id)) << id;
  EXPECT_FALSE(enabled("cyclic.maxi"));
}

TEST_F(Sheet, ChoicesHaveTheirSideEffects) {
  addContaminant(project, false, 0.0f);
  RunControl& rc = project.settings.runControl;
  // Starting values chosen so that each side effect below shows up as a change: pfsave 0, sim_mf 2
  // and var 1.
  rc.pfsave = 0;
  rc.sim_mf = 2;
  rc.var = 1;
  open();
  // w refers to the sheet's work copy, so each assertion sees the effect of a choice at once,
  // without the sheet being applied.
  const RunControl& w = sheet->work();
  EXPECT_TRUE(sheet->choose("afMethod", 3));
  EXPECT_EQ(w.valZ, 1);
  EXPECT_TRUE(sheet->choose("afMethod", 0));
  EXPECT_EQ(w.pfsave, 1);
  EXPECT_TRUE(sheet->choose("mfMethod", 0));
  EXPECT_EQ(w.zcsave, 0);
  EXPECT_EQ(w.var, 0);
  EXPECT_TRUE(sheet->choose("mfMethod", 1));
  EXPECT_EQ(w.zcsave, 1);
  // Transient airflow takes no steady contaminants: the method falls back to None, and the
  // steady choice cannot be made.
  EXPECT_TRUE(sheet->choose("afMethod", 1));
  // Switching airflow to transient drops the contaminant method from 1 to 0 and clears zcsave.
  // Choosing method 1 again is then refused and leaves sim_mf at 0.
  EXPECT_EQ(w.sim_mf, 0);
  EXPECT_EQ(w.zcsave, 0);
  EXPECT_FALSE(sheet->choose("mfMethod", 1));
  EXPECT_EQ(w.sim_mf, 0);
  // Coupling with a CFD program leaves no short time step.
  EXPECT_TRUE(sheet->choose("mfMethod", 2));
  EXPECT_TRUE(sheet->check("sim_sts", true));
  // Choosing ctype 1 clears sim_sts and disables its box, even though the box was checked just
  // before.
  EXPECT_TRUE(sheet->choose("ctype", 1));
  EXPECT_EQ(w.sim_sts, 0);
  EXPECT_FALSE(enabled("sim_sts"));
  // The WPC/DVF trigger is 0 without a WPC file.
  EXPECT_FALSE(sheet->check("wpcTrigger", true));
  // The refused check leaves the trigger flag at 0. Checking varyDensity, by contrast, sets both
  // its own flag and the advanced-hydrostatics flag.
  EXPECT_EQ(w.outputFlags[outflag::kWpcTrigger], 0);
  EXPECT_TRUE(sheet->check("varyDensity", true));
  EXPECT_EQ(w.outputFlags[outflag::kVaryDensity], 1);
  EXPECT_EQ(w.outputFlags[outflag::kAdvancedHydrostatics], 1);
}

TEST_F(Sheet, FieldsKeepToTheirRanges) {
  addContaminant(project, false, 0.0f);
  project.settings.runControl.sim_af = 1;
  project.settings.runControl.sim_mf = 3;
  open();
  // The output step is at most an hour, the calculation step at least a second.
  EXPECT_FALSE(sheet->edit("tListH", "2"));
  // A refused edit leaves the old value: "2" hours is over the limit, so t_list stays at 3600.
  EXPECT_EQ(sheet->work().t_list, 3600);
  EXPECT_FALSE(sheet->edit("afrelax", "1.5"));
  EXPECT_FALSE(sheet->edit("afmaxi", "0"));
  // afrelax refuses 1.5 but cyclic.relax refuses 0.9 and takes 1.9, so the two relax fields have
  // different ranges.
  EXPECT_FALSE(sheet->edit("cyclic.relax", "0.9"));
  EXPECT_TRUE(sheet->edit("cyclic.relax", "1.9"));
  EXPECT_FLOAT_EQ(sheet->work().cyclic.relax, 1.9f);
  EXPECT_TRUE(sheet->edit("tStepM", "10"));
  // Minutes are stored as seconds: "10" minutes becomes 600.
  EXPECT_EQ(sheet->work().t_step, 600);
}

TEST_F(Sheet, InitialConcentrationChoicesAreToggles) {
  addContaminant(project, false, 0.0f);
  open();
  // Held by reference, so selected follows each choose. A value of -1 means nothing is chosen.
  const Field& initial = *sheet->field("initial");
  EXPECT_EQ(initial.selected, -1);
  // Without results shown there are no results concentrations to take.
  EXPECT_FALSE(sheet->choose("initial", 2));
  // Each option works as a toggle. The first choice of 1 sets the Ambient reset, and choosing 1
  // again returns the reset to None and selected to -1.
  EXPECT_TRUE(sheet->choose("initial", 1));
  EXPECT_EQ(sheet->reset(), InitialReset::Ambient);
  EXPECT_TRUE(sheet->choose("initial", 1));
  EXPECT_EQ(sheet->reset(), InitialReset::None);
  EXPECT_EQ(initial.selected, -1);

  bool taken = false;
  // The third constructor argument supplies results concentrations. With it, option 2 is accepted,
  // and ok() calls the callback with the project.
  RnCtlDlg withResults(d.reporter, project, [&taken](Project&) { taken = true; });
  EXPECT_TRUE(withResults.choose("initial", 2));
  EXPECT_TRUE(withResults.ok());
  EXPECT_TRUE(taken);
}

TEST_F(Sheet, ResetsSetZonesJunctionsAndSourcesButNotSuperElements) {
  // One trace contaminant with ambient 4e-4 and one non-trace contaminant with ambient 0.01, at
  // contaminant indexes 0 and 1.
  addContaminant(project, false, 4e-4f);  // trace
  addContaminant(project, true, 0.01f);   // non-trace
  Zone z = project.newZone();
  z.CC0 = {1.0f, 1.0f};
  project.addZone(z);
  // Adds a source element of the given type and species, plus a source/sink that points at it and
  // starts at 7. The returned index is what sourceSinks.at takes below.
  auto addSource = [&](std::int16_t type, Ref<Species> species) {
    SourceElement e;
    e.name = "s" + std::to_string(type);
    e.type = type;
    e.species = species;
    SourceSink css;
    css.element = ElementList<SourceElement>::ref(&project.sourceElements.addElement(e));
    css.CC0 = 7.0f;
    return project.addCss(css);
  };
  const int trace = addSource(SourceType::Bls, project.contaminants[0]);
  const int nonTrace = addSource(SourceType::Bls, project.contaminants[1]);
  const int super = addSource(SourceType::Sup, project.contaminants[0]);

  // Zero sets the zone and the trace Bls source to 0. The non-trace source instead takes its
  // ambient value, 0.01, and the Sup source keeps 7.
  resetInitialConcentrations(project, InitialReset::Zero);
  EXPECT_EQ(project.zones.at(1)->CC0, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(project.sourceSinks.at(trace)->CC0, 0.0f);
  EXPECT_EQ(project.sourceSinks.at(nonTrace)->CC0, 0.01f);
  EXPECT_EQ(project.sourceSinks.at(super)->CC0, 7.0f);

  resetInitialConcentrations(project, InitialReset::Ambient);
  // Ambient fills the zone with each contaminant's default in contaminant order, giving {4e-4,
  // 0.01}. The Sup source is still untouched.
  EXPECT_EQ(project.zones.at(1)->CC0, (std::vector<float>{4e-4f, 0.01f}));
  EXPECT_EQ(project.sourceSinks.at(trace)->CC0, 4e-4f);
  EXPECT_EQ(project.sourceSinks.at(super)->CC0, 7.0f);
}

TEST_F(Sheet, OkChecksThePageRunDoesNotAndCancelKeepsTheProject) {
  // The sheet switches to transient, then seconds 7 and minutes 0 are entered, giving t_step 7.
  // Since 3600/7 is not a whole number, ok() refuses with that message and the project keeps 300.
  open();
  EXPECT_TRUE(sheet->choose("afMethod", 1));
  EXPECT_TRUE(sheet->edit("tStepS", "7"));
  EXPECT_TRUE(sheet->edit("tStepM", "0"));
  EXPECT_EQ(sheet->work().t_step, 7);
  EXPECT_FALSE(sheet->ok());
  EXPECT_EQ(d.messages().back(), "There must be an integral number of time steps in one hour");
  EXPECT_EQ(project.settings.runControl.t_step, 300);

  // Run applies the copy as it is and asks for the run, whose own checks come next.
  EXPECT_TRUE(sheet->pressHelpButton());
  // Run skips the page check. The work copy, with t_step 7 and sim_af 1, is stored in the project,
  // the modified mark is set and a run is requested.
  EXPECT_EQ(sheet->state(), SheetState::Accepted);
  EXPECT_TRUE(sheet->runRequested());
  EXPECT_EQ(project.settings.runControl.t_step, 7);
  EXPECT_EQ(project.settings.runControl.sim_af, 1);
  EXPECT_TRUE(project.marks.modified);

  // The mark is cleared and the sheet reopened, so it can be seen that cancel leaves both sim_af
  // and the mark as they were.
  project.marks.modified = false;
  open();
  EXPECT_TRUE(sheet->choose("afMethod", 0));
  sheet->cancel();
  EXPECT_EQ(project.settings.runControl.sim_af, 1);
  EXPECT_FALSE(project.marks.modified);
  EXPECT_FALSE(sheet->applied());
}

// With zfsave 1, clearing pfsave and pressing OK clears zfsave as well. OK applies the sheet
// without requesting a run.
TEST_F(Sheet, OkMakesZoneResultsFollowPathFlows) {
  project.settings.runControl.zfsave = 1;
  open();
  EXPECT_TRUE(sheet->check("pfsave", false));
  EXPECT_TRUE(sheet->ok());
  EXPECT_TRUE(sheet->applied());
  EXPECT_FALSE(sheet->runRequested());
  EXPECT_EQ(project.settings.runControl.pfsave, 0);
  EXPECT_EQ(project.settings.runControl.zfsave, 0);
}

TEST_F(Sheet, WeatherFilesAreChosenByTheirHeaders) {
  // Only the version 2.0 header is accepted. Its days "12/01 01/31" become 335 to 31: 334 days
  // from January to November, plus one. The range wraps the year end.
  test::writeFile(dir / "winter.wth", "WeatherFile MulzonW 2.0\nwinter\n12/01 01/31\n");
  test::writeFile(dir / "old.wth", "WeatherFile MulzonW 1.0\nold\n1/1 1/2\n");
  project.settings.runControl.sim_af = 1;
  open();
  EXPECT_EQ(sheet->field("weatherFile")->text, "None: Use Steady State Weather");
  d.ui.answerFile((dir / "winter.wth").native());
  EXPECT_TRUE(sheet->press("useWth"));
  EXPECT_EQ(sheet->field("weatherFile")->text, (dir / "winter.wth").native());
  EXPECT_EQ(sheet->field("weatherDays")->text, "Dec01 to Jan31");
  EXPECT_EQ(sheet->fileDays().weather, (DayRange{335, 31}));
  // A file of another version is refused and the choice before it stays.
  d.ui.answerFile((dir / "old.wth").native());
  // The refused file leaves the earlier choice, winter.wth, in the work settings.
  EXPECT_FALSE(sheet->press("useWth"));
  EXPECT_EQ(sheet->workSettings().files.weather, (dir / "winter.wth").native());
  // Steady weather stores the name "null" and shows the steady notice again.
  EXPECT_TRUE(sheet->press("steadyWeather"));
  EXPECT_EQ(sheet->workSettings().files.weather, "null");
  EXPECT_EQ(sheet->field("weatherFile")->text, "None: Use Steady State Weather");
  // The enabled test comes first, so press is never called while Edit Weather is off. This sheet
  // has no host.
  EXPECT_FALSE(enabled("editWeather") && sheet->press("editWeather"));
}

// With a WPC file, wp 1 and the trigger on, the weather line names the WPC file. Choosing
// transient data and pressing OK clears the file name to "null", and clears wp and the trigger
// along with it.
TEST_F(Sheet, TheWpcFileSuppliesWeatherUntilTransientDataIsChosen) {
  project.settings.runControl.sim_af = 1;
  project.settings.files.wpc = "site.wpc";
  project.settings.wpc.wp = 1;
  project.settings.runControl.outputFlags[outflag::kWpcTrigger] = 1;
  open();
  EXPECT_EQ(sheet->field("weatherFile")->text, "WPC file will be used.");
  EXPECT_TRUE(enabled("wpcTrigger"));
  EXPECT_TRUE(sheet->press("useTransient"));
  EXPECT_EQ(sheet->field("weatherFile")->text, "None: Use Steady State Weather");
  EXPECT_TRUE(sheet->ok());
  EXPECT_EQ(project.settings.files.wpc, "null");
  EXPECT_EQ(project.settings.wpc.wp, 0);
  EXPECT_EQ(project.settings.runControl.outputFlags[outflag::kWpcTrigger], 0);
}

// restart is 1 but no rooms.rst exists yet. The sheet finds no usable file, clears restart in its
// work copy and disables the box.
TEST_F(Sheet, RestartNeedsTheProjectsOwnRestartFile) {
  project.settings.runControl.sim_af = 1;
  project.settings.runControl.restart = 1;
  open();
  EXPECT_FALSE(sheet->restartUsable());
  EXPECT_EQ(sheet->work().restart, 0);
  EXPECT_FALSE(enabled("restart"));

  // Writes ten 32-bit integers, each as four little-endian bytes. The file is named after the
  // project so the sheet finds it, and the last two integers give the 20 to 30 range shown as
  // "Jan20 to Jan30".
  std::string bytes;
  for (std::int32_t x : {1, 0, 0, 0, 0, 0, 0, 0, 20, 30})
    for (int k = 0; k < 4; ++k) bytes.push_back(char((std::uint32_t(x) >> (8 * k)) & 0xff));
  test::writeFile(dir / "rooms.rst", bytes);
  open();
  EXPECT_TRUE(sheet->restartUsable());
  EXPECT_TRUE(enabled("restart"));
  EXPECT_EQ(sheet->field("restartDays")->text, "Jan20 to Jan30");
  EXPECT_TRUE(sheet->check("restart", true));
  // Feb10 is outside days 20 to 30 and is refused. Jan25 is day 25.
  EXPECT_FALSE(sheet->edit("rstdate", "Feb10"));
  EXPECT_TRUE(sheet->edit("rstdate", "Jan25"));
  // Run stores rstdate 25, and rsttime is expected to be 86400, one day in seconds.
  EXPECT_TRUE(sheet->pressHelpButton());
  EXPECT_EQ(project.settings.runControl.rstdate, 25);
  EXPECT_EQ(project.settings.runControl.rsttime, 86400);
}

// The weather dialog opened from the sheet changes the project at once; the sheet's own OK must
// keep that change (it stores its whole run control), and a cancelled dialog changes nothing.
TEST_F(Sheet, EditWeatherDataKeepsTheWeatherDialogsChangeThroughOk) {
  // A host whose run just returns false. It only carries the DataDialogs that the sheet reaches
  // through it.
  struct Host final : SheetHost {
    bool run(mz::Sheet&) override { return false; }
  };
  open();
  // Without a host, Edit Weather is off and its tooltip carries the unbound note.
  EXPECT_FALSE(enabled("editWeather"));
  EXPECT_EQ(sheet->field("editWeather")->tooltip, unbound_note::kWeather);

  // Each round resets Ta and Ws, so the accepted round and the cancelled round start alike. The
  // dialog writes straight into the project only when accepted.
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    project.settings.runControl.steady.Ta = 293.15f;
    project.settings.runControl.windTest.Ws = 0;
    Host host;
    DataDialogs dialogs;
    int opened = 0;
    dialogs.editWeather = [&](SheetHost& from) {
      EXPECT_EQ(&from, &host);
      ++opened;
      if (accepted) {
        project.settings.runControl.steady.Ta = 278.15f;
        project.settings.runControl.windTest.Ws = 7;
      }
      return accepted;
    };
    host.setDataDialogs(std::make_shared<const DataDialogs>(dialogs));
    open().setHost(&host);
    sheet->showAll();
    // Once setHost and showAll have been called, the button is expected to be on.
    ASSERT_TRUE(enabled("editWeather"));
    EXPECT_EQ(sheet->press("editWeather"), accepted);
    EXPECT_EQ(opened, 1);
    // OK stores the sheet's whole run control, so the project must still show what the dialog
    // left: 278.15 and 7 when accepted, and the reset 293.15 and 0 otherwise.
    ASSERT_TRUE(sheet->ok());
    EXPECT_FLOAT_EQ(project.settings.runControl.steady.Ta, accepted ? 278.15f : 293.15f);
    EXPECT_FLOAT_EQ(project.settings.runControl.windTest.Ws, accepted ? 7.0f : 0.0f);
  }
}

}  // namespace
}  // namespace mz
