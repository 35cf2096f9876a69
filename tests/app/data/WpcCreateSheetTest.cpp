// "Create WPC File" played through its sheet: every refusal's message, "Generate PLD File"
// writing what the dialog holds without changing the project, a failed file leaving the
// project's path, flags and description as they were with the dialog still open, and a made
// file taking its path and giving the translator to the configuration. Also "Edit Weather
// Data..." of "Simulation Parameters", whose weather survives that sheet's own OK.

#include "app/data/WpcCreateSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "support/WindProject.h"

namespace mz {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct CreateWpcSheet : ::testing::Test {
  void SetUp() override {
    project->settings.path = dir.path().string();
    project->settings.name = "site";
    project->settings.files.wpc = "old.wpc";
    project->settings.wpc.wp = 1;
    project->settings.wpc.mf = 0;
    project->settings.wpc.description = "old description";
  }
  // A fresh dialog and messages for the next case.
  void renew() {
    sheet.reset();
    d = std::make_unique<test::Diagnostics>();
  }
  WpcCreateSheet& open() {
    sheet = std::make_unique<WpcCreateSheet>(d->reporter, *project, port, translator);
    sheet->showAll();
    return *sheet;
  }
  // Fills the dialog: the three paths and what the file is to hold.
  void fill(std::string_view ewc, std::string_view program, bool pressures, bool contaminants) {
    ASSERT_TRUE(sheet->edit("wpc", "new.wpc"));
    ASSERT_TRUE(sheet->edit("ewc", ewc));
    ASSERT_TRUE(sheet->edit("translator", program));
    ASSERT_TRUE(sheet->edit("description", "new description"));
    ASSERT_TRUE(sheet->check("pressures", pressures));
    ASSERT_TRUE(sheet->check("contaminants", contaminants));
  }
  void expectProjectUnchanged() const {
    const ProjectSettings& s = project->settings;
    EXPECT_EQ(s.files.wpc, "old.wpc");
    EXPECT_EQ(s.files.ewc, kNoFile);
    EXPECT_EQ(s.wpc.wp, 1);
    EXPECT_EQ(s.wpc.mf, 0);
    EXPECT_EQ(s.wpc.description, "old description");
    EXPECT_EQ(translator, "null");
  }

  test::TempDir dir;
  std::unique_ptr<test::Diagnostics> d = std::make_unique<test::Diagnostics>();
  std::unique_ptr<Project> project = test::windOpeningsProject();
  test::StandInTranslator port;
  std::string translator = "null";
  std::unique_ptr<WpcCreateSheet> sheet;
};

TEST_F(CreateWpcSheet, EachMissingInputIsRefusedWithItsMessage) {
  const struct {
    std::string_view ewc, program;
    bool pressures, contaminants, openings;
    std::string_view message;
  } cases[] = {
      {"", "/opt/ewc2wpc", true, false, true, kNeedThreeInputs},
      {"site.ewc", "", true, false, true, kNeedThreeInputs},
      {"site.ewc", "/opt/ewc2wpc", false, false, true, kNeedPressuresOrContaminants},
      {"site.ewc", "/opt/ewc2wpc", true, false, false, kNoOpeningsForWpc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    renew();
    if (!c.openings) project = std::make_unique<Project>();
    SetUp();
    open();
    fill(c.ewc, c.program, c.pressures, c.contaminants);
    EXPECT_FALSE(sheet->ok());
    EXPECT_THAT(d->messages(), ElementsAre(std::string(c.message)));
    EXPECT_TRUE(port.commands.empty());
    expectProjectUnchanged();
  }
}

TEST_F(CreateWpcSheet, GeneratePldWritesTheDialogsChoicesAndLeavesTheProject) {
  open();
  fill("site.ewc", "/opt/ewc2wpc", true, false);
  EXPECT_TRUE(sheet->press("pld"));
  EXPECT_THAT(d->messages(), ElementsAre("Created new PLD file"));
  const std::string pld = test::readFile(dir / "site.pld");
  EXPECT_THAT(pld, StartsWith("site.ewc ! EWC file\nnew.wpc ! WPC file\nnew description\n"));
  EXPECT_TRUE(port.commands.empty());
  expectProjectUnchanged();

  renew();
  project = std::make_unique<Project>();
  SetUp();
  open();
  EXPECT_FALSE(sheet->press("pld"));
  EXPECT_THAT(d->messages(), ElementsAre(std::string(kNoOpeningsForPld)));
}

TEST_F(CreateWpcSheet, AFailedFileKeepsPathFlagsAndDescriptionAndAMadeOneTakesThem) {
  open();
  fill("site.ewc", "/opt/ewc2wpc", false, true);
  // The translator ends well but its file breaks off in its locations.
  port.outcome = {EngineEnd::Exited, 0, false};
  port.writes = [&] {
    test::writeFile(dir / "new.wpc", "WPCfile MulzonW 2.4\nd\n1 1 1 0 1/1 1/1\nCO2\n1 1.0 2.0\n");
  };
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d->messages(), Contains(std::string(kNoProperWpc)));
  ASSERT_EQ(port.commands.size(), 1u);
  EXPECT_EQ(port.commands[0].program, "/opt/ewc2wpc");
  EXPECT_THAT(port.commands[0].arguments, ElementsAre(HasSubstr("site.pld")));
  expectProjectUnchanged();

  // A file that holds pressures only, without the terminal's location: its flags and path are
  // taken, the terminal is named as missing, and the translator goes to the configuration.
  port.writes = [&] {
    test::writeFile(dir / "new.wpc",
                    "WPCfile MulzonW 2.4\nd\n2 0 1 0 1/1 1/1\n1 1.0 2.0 1.0 0\n2 5.0 2.0 1.5 0\n"
                    "1/1 24:00:00 101325 1.2 1.0 2.0\n");
  };
  EXPECT_TRUE(sheet->ok()) << testing::PrintToString(d->messages());
  ASSERT_EQ(sheet->unmatched().size(), 1u);
  EXPECT_EQ(sheet->unmatched()[0].kind, OpeningKind::Terminal);
  const ProjectSettings& s = project->settings;
  EXPECT_EQ(s.files.wpc, "new.wpc");
  EXPECT_EQ(s.files.ewc, "site.ewc");
  EXPECT_EQ(s.wpc.wp, 1);
  EXPECT_EQ(s.wpc.mf, 0);
  EXPECT_EQ(s.wpc.description, "new description");
  EXPECT_EQ(translator, "/opt/ewc2wpc");
}

struct SimulationParameters : test::ScriptedProject {};

TEST_F(SimulationParameters, EditWeatherDataOpensTheWeatherSheetAndItsChangeIsKept) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    life.project().settings.runControl.steady.rh = 0.0f;
    ASSERT_TRUE(play(std::string("command 4022\npage Weather\npress editWeather\nset rh 0.5\n") +
                     (accepted ? "ok\n" : "cancel\n") + "ok\n"))
        << failure;
    EXPECT_FLOAT_EQ(life.project().settings.runControl.steady.rh, accepted ? 0.5f : 0.0f);
  }
}

}  // namespace
}  // namespace mz
