// Data > Species and Data > Contaminants played as `mulzon edit` scripts: species made through
// the sheet and the flags set in the contaminant list save and read back byte for byte, the
// contaminant list follows every change, and Delete is refused while something refers to the
// species or the list would be refused without it.

#include "app/data/DataSpecies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct SpeciesFixture : test::ScriptedProject {
  std::vector<std::string> contaminants() const {
    std::vector<std::string> names;
    const Project& p = life.project();
    for (Ref<Species> ref : p.contaminants) names.push_back(p.species.find(ref)->name);
    return names;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const Species& s : life.project().species.all()) list.push_back(s.name);
    return list;
  }
};

// Air as two non-trace species and a trace gas in ppm.
constexpr std::string_view kAirScript =
    "command 4073\n"
    "press new\nset name O2\nset molwt 32\nset CCdef 0.21\nok\n"
    "press new\nset name N2\nset molwt 28\nset CCdef 0.79\nok\n"
    "press new\nset name CO2\nset molwt 44\nunit CCdef ppm\nset CCdef 400\n"
    "set description \"carbon dioxide\"\nok\n"
    "ok\n";

// The contaminants sheet lists the species by name order: CO2, N2, O2.
TEST_F(SpeciesFixture, SpeciesAndTheirFlagsSaveAndReadBackByteForByte) {
  ASSERT_TRUE(play(kAirScript)) << failure;
  EXPECT_THAT(names(), ElementsAre("CO2", "N2", "O2"));
  // New species are simulated trace contaminants, in list order.
  EXPECT_THAT(contaminants(), ElementsAre("CO2", "N2", "O2"));
  ASSERT_TRUE(
      play("command 4017\n"
           "choose species 1\ncheck t on\nok\n"  // refused: one non-trace contaminant alone
           "choose species 2\ncheck t on\nok\n"))
      << failure;
  EXPECT_THAT(messages.str(), HasSubstr("More than one non-trace contaminants required."));
  // The non-trace ones first, the larger default first.
  EXPECT_THAT(contaminants(), ElementsAre("N2", "O2", "CO2"));
  EXPECT_EQ(life.project().settings.runControl.tsdens, 1);
  const std::string text = roundTrip();
  EXPECT_THAT(contaminants(), ElementsAre("N2", "O2", "CO2"));
  const Species* co2 = life.project().species.findElement("CO2");
  ASSERT_NE(co2, nullptr);
  EXPECT_EQ(co2->displayLabels[0], "ppm");
  EXPECT_NEAR(co2->CCdef * co2->displayFactor, 400.0, 400.0 * 1e-5);
  EXPECT_THAT(text, HasSubstr("carbon dioxide"));
}

TEST_F(SpeciesFixture, TheContaminantsSheetRefusesDefaultsThatDoNotSumToOneAndChangesNothing) {
  ASSERT_TRUE(
      play("command 4073\n"
           "press new\nset name A\nset CCdef 0.5\nok\n"
           "press new\nset name B\nset CCdef 0.2\nok\nok\n"
           "command 4017\nchoose species 0\ncheck t on\nchoose species 1\ncheck t on\nok\n"
           "cancel\n"))
      << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("Concentrations of non-trace contaminants should sum to 1"));
  for (const Species& s : life.project().species.all()) EXPECT_EQ(s.t, 0) << s.name;
  EXPECT_THAT(contaminants(), ElementsAre("A", "B"));
}

TEST_F(SpeciesFixture, DeleteIsRefusedWhileReferredToAndRebuildsTheContaminantList) {
  ASSERT_TRUE(play(kAirScript)) << failure;
  ASSERT_TRUE(
      play("command 4017\nchoose species 1\ncheck t on\nchoose species 2\n"
           "check t on\nok\n"))
      << failure;
  Project& project = life.project();
  SourceElement source;
  source.name = "stove";
  source.species = ElementList<Species>::ref(project.species.findElement("CO2"));
  project.sourceElements.addElement(source);

  // CO2 is the first row, N2 the second.
  ASSERT_TRUE(
      play("command 4073\nchoose elements CO2\npress delete\n"
           "choose elements N2\npress delete\nok\n"))
      << failure;
  EXPECT_THAT(messages.str(),
              HasSubstr("Species CO2 is used by source/sink element stove and cannot be deleted."));
  EXPECT_THAT(messages.str(),
              HasSubstr("Species N2 cannot be deleted: More than one non-trace contaminants "
                        "required."));
  EXPECT_THAT(names(), ElementsAre("CO2", "N2", "O2"));

  project.sourceElements.deleteElement(session.reporter, project.sourceElements[0]);
  ASSERT_TRUE(play("command 4073\nchoose elements CO2\nanswer yes\npress delete\nok\n")) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Question: Delete this species? [Yes]"));
  EXPECT_THAT(names(), ElementsAre("N2", "O2"));
  EXPECT_THAT(contaminants(), ElementsAre("N2", "O2"));
  roundTrip();
  EXPECT_EQ(life.project().nctm(), 2);
}

TEST_F(SpeciesFixture, AnEditKeepsItsOwnNameAndLibraryOpensTheManager) {
  ASSERT_TRUE(play(kAirScript)) << failure;
  ASSERT_TRUE(play("command 4073\nchoose elements N2\npress edit\nset molwt 28.01\nok\nok\n"))
      << failure;
  EXPECT_FLOAT_EQ(life.project().species.findElement("N2")->molwt, 28.01f);
  // The warning came: the molecular weight was set before.
  EXPECT_THAT(messages.str(), HasSubstr("Warning: Modifying contaminant properties"));
  // Library... opens the data and library manager on species; a copy into its new library
  // makes closing ask whether to save it.
  ASSERT_TRUE(
      play("command 4073\npress library\nchoose projectElements N2\npress toLibrary\n"
           "answer no\nok\nok\n"))
      << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Question: Save changed library data? [No]"));
}

TEST_F(SpeciesFixture, ReactionsMadeByScriptSaveAndReadBackAndAreKeptWhileAZoneUsesThem) {
  ASSERT_TRUE(play(kAirScript)) << failure;
  // Species rows: CO2 0, N2 1, O2 2.
  ASSERT_TRUE(
      play("command 4057\n"
           "press new\nset name ox\nchoose reactant 0\nchoose product 2\nset coefficient 1e-4\n"
           "press add\nchoose reactant 1\nchoose product 0\nset coefficient 2e-5\npress add\n"
           "set description \"two pairs\"\nok\n"
           "press new\nset name none\nok\ncancel\n"
           "ok\n"))
      << failure;
  EXPECT_THAT(messages.str(), HasSubstr("No reactions defined."));
  Project& project = life.project();
  ASSERT_EQ(project.reactions.size(), 1u);
  ASSERT_EQ(project.reactions[0].pairs.size(), 2u);
  EXPECT_FLOAT_EQ(project.reactions[0].pairs[0].rate, 1e-4f);  // "CO2O2" before "N2CO2"
  const std::string text = roundTrip();
  EXPECT_THAT(text, HasSubstr("two pairs"));
  ASSERT_EQ(life.project().reactions.size(), 1u);
  EXPECT_EQ(life.project().reactions[0].pairs.size(), 2u);

  // Replace works on the sheet's copy: only the edit's OK marks the project modified.
  ASSERT_FALSE(life.project().marks.modified);
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    std::string script =
        "command 4057\npress edit\nchoose pairs 0\nset coefficient 3e-4\npress replace\n";
    script.append(confirm ? "ok\n" : "cancel\n").append("ok\n");
    ASSERT_TRUE(play(script)) << failure;
    EXPECT_EQ(life.project().marks.modified, confirm);
    EXPECT_FLOAT_EQ(life.project().reactions[0].pairs[0].rate, confirm ? 3e-4f : 1e-4f);
  }

  Zone zone;
  zone.name = "room";
  zone.reaction = ElementList<KineticReaction>::ref(&life.project().reactions[0]);
  life.project().addZone(zone);
  ASSERT_TRUE(play("command 4057\npress delete\nok\n")) << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Kinetic reaction ox is used by zone room"));
  EXPECT_EQ(life.project().reactions.size(), 1u);
}

TEST_F(SpeciesFixture, EachDataListIsTitledByWhatItHolds) {
  const struct {
    int command;
    const char* title;
  } lists[] = {{cmd::kSpecies, "Species"},
               {cmd::kKineticReactions, "Kinetic Reactions"},
               {4018, "Airflow Elements"}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.title);
    out.str("");
    ASSERT_TRUE(play("command " + std::to_string(list.command) + "\ndump\ncancel\n")) << failure;
    const std::string title = list.title;
    EXPECT_THAT(out.str(), HasSubstr("page* 0 \"" + title + "\""));
    EXPECT_THAT(out.str(), HasSubstr("list \"" + title + ":\""));
  }
}

TEST_F(SpeciesFixture, TheDataCommandsNeedASheetHost) {
  for (int id : {cmd::kSpecies, cmd::kContaminants, cmd::kKineticReactions})
    EXPECT_FALSE(commands.commandState(id).enabled) << id;
  ScriptRunner runner(commands, &ui, "", out);
  for (int id : {cmd::kSpecies, cmd::kContaminants, cmd::kKineticReactions})
    EXPECT_TRUE(commands.commandState(id).enabled) << id;
}

}  // namespace
}  // namespace mz
