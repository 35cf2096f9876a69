// Deleting control links and nodes: what goes and what stays, the questions asked, and that no
// record is left naming a node that is gone.

#include <gmock/gmock.h>

#include "LinkFixture.h"
#include "sketchpad/EditRegion.h"
#include "sketchpad/LinkDelete.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sensor S on zone 1 (its end at (3, 2)) into upper limit switch U at (7, 5), constant K at
// (11, 5) into U from below, U acting on path 1 through (7, 6) .. (2, 8).
class LinkDelete : public LinkFixture {
 protected:
  // Builds the same network as ControlCheck::drawNetwork and connects it with reports ignored. It
  // asserts that U controls path 1, then clears the UI events so each test sees only its own
  // questions.
  void SetUp() override {
    addLevel(kLinkBuilding);
    open();
    ASSERT_TRUE(draw({{2, 2}, {7, 2}, {7, 5}}));
    ASSERT_TRUE(draw({{11, 5}, {7, 5}}));
    ASSERT_TRUE(draw({{7, 5}, {7, 10}, {2, 10}, {2, 7}}));
    s = defineSensor({3, 2}, SensorSource::Zone, project.zones.at(1)->id, "S");
    u = define({7, 5}, 28, "U");
    k = define({11, 5}, ControlType::Constant, "K");
    reload();
    connectLevelLinks(pad, project, [](CellPos, std::string_view, int) {});
    ASSERT_EQ(project.paths.at(1)->control, ref(u));
    diag.ui.clear();
  }
  // Moves the cursor to the cell and runs deleteControl. It stores the pad into the current level
  // afterwards, whether or not anything was deleted.
  bool deleteAt(CellPos at) {
    pad.setCursor(at.row, at.column);
    const bool done = deleteControl(pad, project, host, *project.current(), true);
    mz::storeLevel(pad, *project.current());
    return done;
  }
  // Only the texts of YesNo and YesNoCancel prompts are collected, in the order they were asked.
  // Plain messages are skipped.
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    for (const UiEvent& e : diag.ui.events())
      if (e.kind == UiEvent::Kind::YesNo || e.kind == UiEvent::Kind::YesNoCancel)
        out.push_back(e.text);
    return out;
  }
  int s = 0, u = 0, k = 0;
};

TEST_F(LinkDelete, ALinkGoesFromEndToEndAndItsItemForgetsTheNode) {
  diag.ui.answer(Answer::Yes);
  // (5,10) lies on U's outgoing link. Every cell of that link, from (7,6) to (2,8), is cleared,
  // U's icon at (7,5) stays, and path 1 loses its control.
  EXPECT_TRUE(deleteAt({5, 10}));
  EXPECT_THAT(questions(), ElementsAre("Delete this control link?"));
  for (CellPos p : {CellPos{7, 6}, CellPos{7, 10}, CellPos{2, 10}, CellPos{2, 8}})
    EXPECT_EQ(code(p.row, p.column), 0) << p.row << "," << p.column;
  EXPECT_EQ(code(7, 5), link::kNode);
  EXPECT_FALSE(project.paths.at(1)->control);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, ALinkFromASensorTakesTheSensorWithIt) {
  diag.ui.answer(Answer::Yes);
  // (5,2) lies on the sensor link. Deleting it also removes the sensor end at (3,2) and the
  // sensor's record, and U's input1 is cleared.
  EXPECT_TRUE(deleteAt({5, 2}));
  EXPECT_EQ(code(3, 2), 0);
  EXPECT_EQ(project.controls.at(s), nullptr);
  EXPECT_FALSE(project.controls.at(u)->input1);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, NoToTheLinkQuestionChangesNothing) {
  diag.ui.answer(Answer::No);
  // Answering No returns false. The link cell keeps its symbol and nothing is left marked on the
  // pad.
  EXPECT_FALSE(deleteAt({5, 10}));
  EXPECT_EQ(code(5, 10), link::kVertical);
  EXPECT_FALSE(pad.anyMarked());
}

TEST_F(LinkDelete, ANodeIsUndefinedKeepingItsIcons) {
  diag.ui.answer(Answer::Yes);
  // At a node the first question asks whether to undefine. Yes removes U's record and zeroes the
  // numbers on its icon and on its link at (7,8), but the symbols stay.
  EXPECT_TRUE(deleteAt({7, 5}));
  EXPECT_THAT(
      questions(),
      ElementsAre("Do you want to undefine the nodes and links indicated on the SketchPad?"));
  EXPECT_EQ(code(7, 5), link::kNode);
  EXPECT_EQ(number(7, 5), 0);
  EXPECT_EQ(number(7, 8), 0);
  EXPECT_EQ(project.controls.at(u), nullptr);
  EXPECT_FALSE(project.paths.at(1)->control);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, ANodeIsDeletedWithItsLinksAndTheirRecords) {
  // Answers are consumed in queue order: No to undefining, then Yes to deleting.
  diag.ui.answer(Answer::No);
  diag.ui.answer(Answer::Yes);
  EXPECT_TRUE(deleteAt({7, 5}));
  EXPECT_THAT(questions(),
              ElementsAre("Do you want to undefine the nodes and links indicated on the SketchPad?",
                          "Delete control node and links indicated?"));
  // The node, the sensor end, K's link cell (9,5) and the path-side end (2,8) are all cleared. K's
  // own icon at (11,5) stays.
  for (CellPos p : {CellPos{7, 5}, CellPos{3, 2}, CellPos{9, 5}, CellPos{2, 8}})
    EXPECT_EQ(code(p.row, p.column), 0) << p.row << "," << p.column;
  EXPECT_EQ(code(11, 5), link::kNode);  // the constant stays
  EXPECT_EQ(project.controls.at(u), nullptr);
  EXPECT_EQ(project.controls.at(s), nullptr);  // its link went
  EXPECT_NE(project.controls.at(k), nullptr);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, PhantomsOfANodeAreUndefinedFirstOrNothingChanges) {
  // A phantom naming U is written straight into the pad's links and ctrls at (11,12), then stored
  // so that the level holds it too.
  pad.current().links.at(11, 12) = link::kPhantom;
  pad.current().ctrls.at(11, 12) = u;
  mz::storeLevel(pad, *project.current());

  // No to the phantom question stops the whole deletion, so U and the phantom both remain.
  diag.ui.answer(Answer::No);
  EXPECT_FALSE(deleteAt({7, 5}));
  EXPECT_NE(project.controls.at(u), nullptr);
  EXPECT_EQ(code(11, 12), link::kPhantom);

  diag.ui.clear();
  // Two Yes answers: one to undefine the phantoms and one to undefine the node. The phantom
  // becomes a plain node cell numbered 0.
  diag.ui.answer(Answer::Yes);
  diag.ui.answer(Answer::Yes);
  EXPECT_TRUE(deleteAt({7, 5}));
  EXPECT_THAT(
      questions(),
      ElementsAre("This node is referenced by phantom nodes.  They must be undefined before "
                  "this node can be deleted.  \n\n>> Do you wish to undefine the phantom "
                  "nodes? <<\n\n(Clicking No will result in nothing changing.)",
                  "Do you want to undefine the nodes and links indicated on the SketchPad?"));
  EXPECT_EQ(code(11, 12), link::kNode);
  EXPECT_EQ(number(11, 12), 0);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, DeleteNetworkTakesEveryLinkAndNodeReachable) {
  diag.ui.answer(Answer::Yes);
  // (9,5) is on K's link. Everything reachable from it is taken, which is the whole network.
  pad.setCursor(9, 5);
  EXPECT_TRUE(deleteControlNetwork(pad, project, host, *project.current()));
  // The loops skip the outer row and column, so only inner cells are checked.
  for (int r = 1; r < pad.rows() - 1; ++r)
    for (int c = 1; c < pad.columns() - 1; ++c) EXPECT_EQ(code(r, c), 0) << r << "," << c;
  for (int n : {s, u, k}) EXPECT_EQ(project.controls.at(n), nullptr) << n;
  EXPECT_FALSE(project.paths.at(1)->control);
  EXPECT_THAT(dangling(), IsEmpty());
}

TEST_F(LinkDelete, MultipleDeletionTakesTheControlsInsideTheOutline) {
  // An outline around the constant only.
  selectBox(pad, {10, 4}, {12, 6});
  // Only control items on the current level are chosen for deletion.
  DeletionChoice choice;
  choice.kinds = delkind::kControl;
  choice.levels = {project.currentLevel};
  deleteInSelection(pad, project, host, choice);
  // The level is redrawn onto the pad before cell codes are read.
  showLevel(pad, project.levels, *project.current());
  EXPECT_EQ(code(11, 5), 0);
  EXPECT_EQ(code(9, 5), 0);  // its link went with it
  EXPECT_EQ(project.controls.at(k), nullptr);
  EXPECT_NE(project.controls.at(u), nullptr);
  // U survives, but its input from K is cleared because K was deleted.
  EXPECT_FALSE(project.controls.at(u)->input2);
  EXPECT_THAT(dangling(), IsEmpty());
}

}  // namespace
}  // namespace mz::test
