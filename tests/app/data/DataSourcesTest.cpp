// Data > Source/Sinks played as `mulzon edit` scripts: an element of every model made through its
// sheet saves and reads back byte for byte, the kept types cannot be edited, and Delete is
// refused while a placed source/sink or a super element uses the element.

#include "app/data/DataSources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "elements/sheets/SpeciesSheet.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::HasSubstr;

struct SourcesFixture : test::ScriptedProject {
  void SetUp() override {
    for (auto [name, molwt] : {std::pair{"CO2", 44.0f}, std::pair{"dust", 0.0f}}) {
      Species s = newSpecies();
      s.name = name;
      s.molwt = molwt;
      life.project().species.addElement(s);
    }
    ASSERT_TRUE(life.project().setContaminants(session.reporter));
  }
  const SourceElement* element(std::string_view name) {
    return life.project().sourceElements.findElement(name);
  }
};

struct MadeModel {
  int model;
  std::string_view name;
  std::string_view fields;    // the sheet's lines between the chooser and OK
  std::string_view fileLine;  // the model's line in the saved project
};

TEST_F(SourcesFixture, AnElementOfEveryModelMadeByScriptSavesAndReadsBackByteForByte) {
  const std::vector<MadeModel> models = {
      {0, "m00", "set G 2e-06\nset D 0.5\n", " 2e-06 0.5 0 0\n"},
      {1, "m01", "set G 1e-06\nset n 0.65\n", " 1e-06 0.65 0\n"},
      {2, "m02", "set G 3e-06\nunit Ccut ppm\nset Ccut 1000\n", "ppm"},
      {3, "m03", "set Go 4e-06\nunit k 1/h\nset k 0.5\n", " 4e-06 0.000138889 0 2\n"},
      {4, "m04", "set h 0.001\nset d 1.2\nset k 2\nset mass 0.3\n", " 0.001 1.2 2 0.3 0 0 0\n"},
      {5, "m05", "set mass 0.01\n", " 0.01 0\n"},
      {6, "m06", "set Vd 0.0001\nset As 20\n", " 0.0001 20 0 0\n"},
      {7, "m07", "set Kd 0.001\n", " 0.001 0\n"},
      {8, "m08", "set Vd 0.0002\nset r 1e-05\nset Ad 10\nset Ar 5\n",
       " 0.0002 1e-05 10 5 0 0 0 0\n"},
      {10, "m10", "unit Ep mg/h\nunit tp h\nset tp 2\nset b 0.5\nset Ep 10\n",
       " 3.92837e-09 0.5 7200 29 2\n"},
      {11, "m11", "set b 2\nset tp 1\n", " 2.77778e-10 2 3600 29 2\n"},  // tp in h
      {9, "m12", "choose available m00\npress add\nchoose available m07\npress add\n", "2\n 1 8\n"},
  };
  std::string script = "command 4019\n";
  for (const MadeModel& m : models) {
    script.append("press new\nchoose model ").append(std::to_string(m.model)).append("\nok\n");
    script.append("set name ").append(m.name).append("\n");
    script.append(m.fields).append("ok\n");
  }
  script += "ok\n";
  ASSERT_TRUE(play(script)) << failure << "\n" << messages.str();
  ASSERT_EQ(life.project().sourceElements.size(), models.size());
  const std::string text = roundTrip();
  for (const MadeModel& m : models) {
    SCOPED_TRACE(m.name);
    const SourceElement* e = element(m.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, m.model);
    if (m.model == SourceType::Cut) {
      const auto& cut = std::get<TwoValueSource>(e->typeData);
      EXPECT_EQ(unitLabel(UnitType::ConcentrationGas, cut.u2), "ppm");
      continue;
    }
    EXPECT_THAT(text, HasSubstr(m.fileLine));
  }
  // Every model but the super one has the first species; the super one has none.
  EXPECT_EQ(life.project().species.find(element("m00")->species)->name, "CO2");
  EXPECT_FALSE(element("m12")->species);
}

TEST_F(SourcesFixture, DeleteIsRefusedWhileUsedAndTheKeptTypesCannotBeEdited) {
  ASSERT_TRUE(
      play("command 4019\n"
           "press new\nchoose model 5\nok\nset name burst\nset mass 1\nok\n"
           "press new\nchoose model 7\nok\nset name sink\nok\n"
           "press new\nchoose model 9\nok\nset name both\nchoose available burst\npress add\n"
           "choose available sink\npress add\nok\nok\n"))
      << failure;
  Project& project = life.project();
  SourceElement kept = newSourceElement(SourceType::Sxd);
  kept.name = "old";
  project.sourceElements.addElement(kept);
  SourceSink placed = project.newSourceSink();
  placed.element = ElementList<SourceElement>::ref(element("both"));
  const int number = project.addCss(placed);

  // Rows in name order: both, burst, old, sink.
  ASSERT_TRUE(
      play("command 4019\nchoose elements both\npress delete\nchoose elements sink\n"
           "press delete\nchoose elements old\npress edit\nok\n"))
      << failure;
  EXPECT_THAT(messages.str(), HasSubstr("Element both is used by source/sink " +
                                        std::to_string(number) + " and cannot be deleted."));
  EXPECT_THAT(messages.str(),
              HasSubstr("Element sink is used by super source/sink both and cannot be deleted."));
  EXPECT_THAT(messages.str(), HasSubstr(sourceNotEditableText(SourceType::Sxd)));
  EXPECT_EQ(project.sourceElements.size(), 4u);

  project.freeCss(number);
  ASSERT_TRUE(play("command 4019\nchoose elements both\nanswer yes\npress delete\nok\n"))
      << failure;
  EXPECT_EQ(element("both"), nullptr);
  // "sxd" is kept as read and listed; saving reports it as a type no file may hold.
  EXPECT_NE(element("old"), nullptr);
}

}  // namespace
}  // namespace mz
