// The Edit commands through the dispatcher, driven by `mulzon edit` scripts over the office
// project (ground level: zone 2 left, zone 3 right, path 3 between them at row 3 column 7,
// path 4 in the right outer wall at 3 13, path 5 in the bottom wall at 5 4; upper level: zone
// 1, a floor path at 2 10 and path 2 at 3 13). Each result is saved and read back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct EditCommands : test::ScriptedProject {
  void SetUp() override { open("office.prj"); }
  const LevelLayers& layers() const { return life.pad().current(); }
  bool enabled(int id) const { return commands.commandState(id).enabled; }
  // A save and read back that reports nothing invalid.
  void savesCleanly() {
    roundTrip();
    EXPECT_THAT(messages.str(), Not(HasSubstr("Invalid")));
  }
};

TEST_F(EditCommands, EnablingFollowsTheCursorCell) {
  struct Case {
    CellPos at;
    bool cut, copy, del, network;
  };
  for (const Case& k : {Case{{3, 3}, true, false, true, false},   // zone icon
                        Case{{3, 7}, true, true, true, false},    // path
                        Case{{1, 4}, false, false, true, false},  // wall
                        Case{{4, 4}, false, false, false, false}}) {
    commands.goToCell(k.at);
    EXPECT_EQ(enabled(cmd::kCut), k.cut) << k.at.row << " " << k.at.column;
    EXPECT_EQ(enabled(cmd::kCopy), k.copy) << k.at.row << " " << k.at.column;
    EXPECT_EQ(enabled(cmd::kDelete), k.del) << k.at.row << " " << k.at.column;
    EXPECT_EQ(enabled(cmd::kDeleteNetwork), k.network) << k.at.row << " " << k.at.column;
    EXPECT_FALSE(enabled(cmd::kPaste));
  }
  // A wall path pastes onto walls only; the toolbar's Paste follows the menu.
  ASSERT_TRUE(play("cursor 3 13\ncopy\ncursor 4 4\n")) << failure;
  EXPECT_FALSE(enabled(cmd::kPaste));
  commands.goToCell({1, 10});
  EXPECT_TRUE(enabled(cmd::kPaste));
  EXPECT_TRUE(commands.buttonState(toolbarButtons()[5]).enabled);
  EXPECT_TRUE(enabled(cmd::kDeleteByCoordinates));
  EXPECT_TRUE(enabled(cmd::kDeleteByBox));
  EXPECT_TRUE(enabled(cmd::kDeleteByRegion));
}

TEST_F(EditCommands, CopiedPathPastedOntoAnotherWallIsSavedWithItsOwnRecord) {
  ASSERT_TRUE(play("cursor 3 13\ncopy\ncursor 1 10\npaste\n")) << failure;
  EXPECT_TRUE(isPathIcon(layers().sketch.at(1, 10)));
  const int copy = layers().paths.at(1, 10);
  EXPECT_EQ(copy, 6);
  const AirflowPath& path = *life.project().paths.at(copy);
  EXPECT_TRUE(path.from.isAmbient());
  EXPECT_EQ(path.to, life.project().zones.ref(3));
  savesCleanly();
  EXPECT_EQ(life.project().paths.count(), 6);
}

TEST_F(EditCommands, CutZoneIconMovesWithinItsRoomAndPathCutKeepsItsNumber) {
  ASSERT_TRUE(
      play("cursor 3 10\ncut\ncursor 4 11\npaste\n"
           "cursor 5 4\ncut\ncursor 1 4\npaste\n"))
      << failure;
  EXPECT_EQ(layers().sketch.at(3, 10), 0);
  EXPECT_EQ(layers().sketch.at(4, 11), icon::kZone);
  EXPECT_EQ(layers().paths.at(4, 11), 3);
  EXPECT_EQ(layers().sketch.at(5, 4), 0);
  EXPECT_EQ(layers().paths.at(1, 4), 5);
  EXPECT_TRUE(commands.editBuffer().empty());
  savesCleanly();
}

TEST_F(EditCommands, DeleteAsksByKindAndAnswersComeFromTheScript) {
  ASSERT_TRUE(play("cursor 3 7\nanswer no\ndelete\n")) << failure;
  EXPECT_NE(layers().sketch.at(3, 7), 0);
  ASSERT_TRUE(play("answer yes\ndelete\n")) << failure;
  EXPECT_EQ(layers().sketch.at(3, 7), 0);
  EXPECT_EQ(layers().walls.at(3, 7), icon::kWallVertical);
  EXPECT_THAT(messages.str(), HasSubstr("Delete this flow path?"));
  savesCleanly();
  EXPECT_EQ(life.project().paths.count(), 4);
}

TEST_F(EditCommands, DeleteBoxTakesTheChosenKindsInsideOnTheChosenLevels) {
  ASSERT_TRUE(play("delete-box 1 8 6 14 zone,path 1,2\n")) << failure;
  EXPECT_EQ(commands.view().tool, DrawTool::None);
  EXPECT_EQ(layers().sketch.at(3, 10), 0);  // zone 3's icon
  EXPECT_EQ(layers().sketch.at(3, 13), 0);  // path 4
  EXPECT_NE(layers().sketch.at(3, 7), 0);   // on the outline: kept
  EXPECT_NE(layers().walls.at(3, 13), 0);   // walls stay
  EXPECT_EQ(life.project().current()->name, "Ground");
  savesCleanly();
  // Ground keeps zone 2 and path 3 and 5; upper keeps its zone and loses both paths.
  EXPECT_EQ(life.project().zones.count(), 2);
  EXPECT_EQ(life.project().paths.count(), 2);
  EXPECT_FALSE(play("delete-box 1 8 6 14 walls current\n"));
  EXPECT_THAT(failure, HasSubstr("no kind walls"));
  EXPECT_FALSE(play("delete-box 0 8 6 14 zone current\n"));
}

TEST_F(EditCommands, DeleteByCoordinatesSelectsTheBoxAndDeleteOpensTheOptions) {
  ASSERT_TRUE(
      play("command 4102\nset rowA 6\nset columnA 14\nset rowB 1\nset columnB 8\nok\n"
           "delete\ncheck kind2 on\nok\n"))
      << failure;
  EXPECT_EQ(layers().sketch.at(3, 13), 0);
  EXPECT_EQ(layers().sketch.at(3, 10), icon::kZone);  // Zone was not ticked
  EXPECT_EQ(life.pad().selection().at(1, 8), 0);
}

TEST_F(EditCommands, RegionOutlineDrawnWithTheKeysClosesAndDeleteOpensTheOptions) {
  std::string script = "command 4099\nclick 1 8\n";
  const auto steps = [&script](const char* key, int n) {
    for (int i = 0; i < n; ++i) script.append("key ").append(key).append("\n");
  };
  steps("Right", 6);
  steps("Down", 5);
  steps("Left", 6);
  steps("Up", 5);  // the last step reaches the start: the outline closes
  ASSERT_TRUE(play(script)) << failure;
  EXPECT_EQ(life.pad().cursor(), (CellPos{1, 8}));
  // A closed outline takes no more steps: the cursor stays.
  ASSERT_TRUE(play("key Down\n")) << failure;
  EXPECT_EQ(life.pad().cursor(), (CellPos{1, 8}));
  ASSERT_TRUE(play("delete\ncheck kind1 on\ncheck kind2 on\nok\n")) << failure;
  EXPECT_EQ(layers().sketch.at(3, 10), 0);
  EXPECT_EQ(layers().sketch.at(3, 13), 0);
  EXPECT_NE(layers().sketch.at(3, 7), 0);  // outside the outline
  EXPECT_EQ(commands.view().tool, DrawTool::None);
  savesCleanly();
}

TEST_F(EditCommands, DeletionOptionsLockZoneUnderWallAndListLevelsHighestFirst) {
  ASSERT_TRUE(play("command 4097\nclick 1 8\nclick 6 14\ndelete\ncheck Wall on\ndump\ncancel\n"))
      << failure;
  const std::string dump = out.str();
  EXPECT_THAT(dump, HasSubstr("Multiple Icon Deletion Options"));
  // Wall ticked: Zone shows ticked and cannot be unticked.
  EXPECT_THAT(dump, HasSubstr("\"Zone\" text=\"\" on disabled"));
  EXPECT_LT(dump.find("  2           Upper"), dump.find("  1          Ground"));
  EXPECT_NE(layers().sketch.at(3, 10), 0);  // cancelled: nothing deleted
}

TEST_F(EditCommands, BufferIsEmptiedWhenTheProjectCloses) {
  ASSERT_TRUE(play("cursor 3 13\ncopy\n")) << failure;
  EXPECT_FALSE(commands.editBuffer().empty());
  open("office.prj");
  EXPECT_TRUE(commands.editBuffer().empty());
  commands.goToCell({1, 10});
  EXPECT_FALSE(enabled(cmd::kPaste));
}

}  // namespace
}  // namespace mz
