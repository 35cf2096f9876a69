// The Level menu's commands over a project, driven by scripts: the level data dialog, Copy
// Level, Paste Level and Delete Level, the copy state between them, and the saved file.

#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "app/commands/Commands.h"

namespace mz {
namespace {

struct LevelCommands : test::ScriptedProject {
  Project& project() { return life.project(); }
  Level& at(std::size_t i) { return project().levels[i]; }
  std::vector<float> heights() {
    std::vector<float> values;
    for (std::size_t i = 0; i < project().levels.size(); ++i) {
      values.push_back(at(i).refHt);
      values.push_back(at(i).delHt);
    }
    return values;
  }
  bool pasteEnabled() {
    return commands.commandState(cmd::kPasteLevelAbove).enabled &&
           commands.commandState(cmd::kPasteLevelBelow).enabled;
  }
  // The saved file reads back without a report.
  void savedCleanly() {
    const std::string text = roundTrip();
    EXPECT_EQ(messages.str().find("Invalid"), std::string::npos) << messages.str();
    EXPECT_FALSE(text.empty());
  }
};

TEST_F(LevelCommands, LevelDataDialogEditsOneLevelAtATime) {
  ASSERT_TRUE(play("command 404\ncommand 411")) << failure;  // a second level; back to the first
  ASSERT_TRUE(play(R"(command 401
dump
set name Ground
set height 4
answer yes
ok
)")) << failure;
  EXPECT_NE(out.str().find("levels list \"Levels:\" text=\"\" choices=  2 <2>|*  1 <1>"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(at(0).name, "Ground");
  EXPECT_EQ(heights(), (std::vector<float>{0, 4, 4, 3}));
  EXPECT_NE(messages.str().find("Adjust zone volumes on level Ground based on new level height "
                                "of 4 m?"),
            std::string::npos)
      << messages.str();
  savedCleanly();

  // The upper level: its reference height follows the stack; a name of another level is
  // refused and the old name stays.
  out.str("");
  ASSERT_TRUE(play(R"(command 401
choose levels 0
dump
set name Ground
cancel
)")) << failure;
  EXPECT_NE(out.str().find("refHt real \"Reference height:\" text=\"4\" unit=\"m\" disabled"),
            std::string::npos)
      << out.str();
  EXPECT_NE(messages.str().find("Level name may not match another level name"), std::string::npos);
  EXPECT_EQ(at(1).name, "<2>");
}

TEST_F(LevelCommands, GoToMakesTheListedLevelCurrent) {
  ASSERT_TRUE(play("command 404\ncommand 404\ncommand 411")) << failure;
  ASSERT_TRUE(play("command 401\nchoose levels 1\npress goTo")) << failure;
  EXPECT_EQ(project().current(), &at(1));
  EXPECT_EQ(commands.levelText(), " Level <2>: 2 of 3");
}

TEST_F(LevelCommands, TheCopyStateEndsWithEveryOtherLevelOperation) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"apply", "command 401\nset height 5\nanswer no\npress apply\ncancel"},
      {"insert", "command 404"},
      {"delete", "answer yes\ncommand 402"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(play("command 404\ncommand 403")) << failure;
    EXPECT_TRUE(pasteEnabled());
    ASSERT_TRUE(play(c.script)) << failure;
    EXPECT_FALSE(pasteEnabled());
  }
  // Moving between levels keeps it; a new project ends it.
  ASSERT_TRUE(play("command 403\ncommand 409")) << failure;
  EXPECT_TRUE(pasteEnabled());
  ASSERT_TRUE(life.newProject());
  EXPECT_FALSE(pasteEnabled());
}

TEST_F(LevelCommands, DeleteLevelAsksAndTheLevelBelowBecomesCurrent) {
  ASSERT_TRUE(play("command 404\ncommand 404")) << failure;
  ASSERT_EQ(project().levels.size(), 3u);
  ASSERT_TRUE(play("answer no\ncommand 402")) << failure;
  EXPECT_EQ(project().levels.size(), 3u);
  ASSERT_TRUE(play("answer yes\ncommand 402")) << failure;
  ASSERT_EQ(project().levels.size(), 2u);
  EXPECT_EQ(project().current(), &at(1));
  EXPECT_EQ(heights(), (std::vector<float>{0, 3, 3, 3}));
  EXPECT_NE(messages.str().find("Delete current level '<3>'?"), std::string::npos);
  savedCleanly();
}

TEST_F(LevelCommands, LevelStepsOfEditScriptsSaveCleanly) {
  open("small.prj");  // zones 1 and 2 with paths on the ground, zone 3 and a phantom above
  ASSERT_EQ(project().zones.count(), 3);
  ASSERT_TRUE(play("copy-level\npaste-level-above")) << failure;
  ASSERT_EQ(project().levels.size(), 3u);
  EXPECT_EQ(project().current(), &at(1));
  EXPECT_EQ(project().zones.count(), 5);
  EXPECT_EQ(project().paths.count(), 5);
  EXPECT_FALSE(pasteEnabled());
  EXPECT_EQ(heights(), (std::vector<float>{0, 3, 3, 3, 6, 3}));
  savedCleanly();

  // The lowest level: its name and both heights, with Yes to the volume question.
  ASSERT_TRUE(play("command 411\nanswer yes\nlevel-data Ground -1 4")) << failure;
  EXPECT_EQ(at(0).name, "Ground");
  EXPECT_EQ(heights(), (std::vector<float>{-1, 4, 3, 3, 6, 3}));
  // A refused name changes nothing and the script goes on.
  ASSERT_TRUE(play("level-data Bad,Name 0 3")) << failure;
  EXPECT_EQ(at(0).name, "Ground");
  EXPECT_NE(messages.str().find("Commas not permitted in name"), std::string::npos);
  savedCleanly();

  // The pasted level under the phantom level goes; the phantom above it is converted.
  ASSERT_TRUE(play("command 409\ncommand 408\nanswer yes\ndelete-level")) << failure;
  ASSERT_EQ(project().levels.size(), 2u);
  EXPECT_NE(messages.str().find("Delete this level and convert \nthe 1 phantom zone(s) above "
                                "\nit to undefined zone(s)?"),
            std::string::npos)
      << messages.str();
  savedCleanly();
}

}  // namespace
}  // namespace mz
