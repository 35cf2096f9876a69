/*
 * Exercises the sketch pad's cut, copy, paste and delete commands on small drawn levels, through
 * EditBuffer, deleteAtCursor and deleteDuctNetwork. Each test draws a level from text with
 * EditFixture::load, which adds the level, empty zone records, the pad layers and then shows the
 * level. addRoomRecords supplies the path, filter, control, source/sink, note and exposure records
 * that the drawing's numbered icons refer to. The Diagnostics object replays scripted Yes/No
 * answers and records the questions, beeps and messages that the checks read back. DuctEdit adds a
 * two-terminal duct run for the duct cases.
 */
#include "sketchpad/Edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SketchFixture.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using test::lines;
using test::parsed;

// Two rooms side by side under ambient: a path (record 1) in the top wall of room 1, an
// undefined path icon in its bottom wall, source/sinks 1 and 2 in room 1, an annotation and an
// exposure in room 2.
const std::string kRooms = lines({
    "...............",
    ".+--F1-+-----+.",
    ".|Z1...|Z2...|.",
    ".|S1.S2|N1...|.",
    ".|.....|X1...|.",
    ".+--W--+-----+.",
    ".A.............",
    "...............",
});

struct EditFixture : ::testing::Test {
  // The zone records are added empty, so that the drawing's Z1 and Z2 icons name existing zones; a
  // duct drawing passes 0.
  void load(const std::string& text, int zones = 2) {
    SketchText t = parsed(text);
    level = &project.addLevel(nullptr);
    level->items = t.items;
    for (int z = 0; z < zones; ++z) project.addZone(project.newZone());
    ASSERT_TRUE(pad.allocateLayers(t.rows, t.columns));
    ASSERT_TRUE(showLevel(pad, project.levels, *level));
  }
  // Adds the records the rooms' numbered icons stand for.
  void addRoomRecords() {
    // This path must come back as number 1, the number that the F1 icon on the top wall of room 1
    // names.
    AirflowPath path = project.newPath({kDirDown, -1, 1});
    Filter filter;
    // A filter with one sub-element lets the paste tests see that a copy gets a filter of its own.
    filter.subElements.push_back({0.3f, {}, {}});
    path.filter = project.filters.ref(project.addFilter(filter));
    // The control node is what copies are expected to drop, while the original keeps it.
    path.control = project.controls.ref(project.controls.add(ControlNode{}));
    // The wind-pressure flag is set so that a paste between two rooms can be seen clearing it.
    path.flags = PathFlag::WindPressure;
    ASSERT_EQ(project.addPath(path), 1);
    // The two multipliers tell S1 (1.0) apart from S2 (2.0), so the copy pasted over S2 can be
    // identified as S1's.
    for (float mult : {1.0f, 2.0f}) {
      SourceSink css = project.newSourceSink();
      css.mult = mult;
      css.zone = project.zones.ref(1);
      project.addCss(css);
    }
    // The "door" text is checked later on the annotation copies.
    ASSERT_EQ(project.addNote(Annotation{{}, "door"}), 1);
    ASSERT_EQ(project.addExposure(project.newExposure()), 1);
  }
  // Reads the sketch layer, where an emptied cell reads 0.
  std::uint8_t icon(int r, int c) const { return pad.current().sketch.at(r, c); }
  // Reads the number layer, which holds the record number of whatever icon is in the cell, zone
  // icons included.
  std::int32_t number(int r, int c) const { return pad.current().paths.at(r, c); }
  // Collects the Yes/No question texts in the order asked, across the whole test unless
  // diag.ui.clear() runs first.
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    for (const UiEvent& e : diag.ui.eventsOf(UiEvent::Kind::YesNo)) out.push_back(e.text);
    return out;
  }
  bool pasteAt(int r, int c) {
    pad.setCursor(r, c);
    return buffer.paste(pad, project, host);
  }
  bool offeredAt(int r, int c) {
    pad.setCursor(r, c);
    return buffer.canPaste(pad, project);
  }
  void at(int r, int c) { pad.setCursor(r, c); }

  test::Diagnostics diag;
  Project project;
  SketchPad pad{diag.reporter};
  ProjectSketchHost host{project, diag.reporter};
  EditBuffer buffer;
  Level* level = nullptr;
};

// The cells here refer to kRooms: (2,2) is Z1, (1,4) is F1, (3,2) is S1, (3,8) is N1, (4,8) is X1,
// (6,1) is the ambient icon A, (4,4) is an empty floor and (2,7) is the wall between the rooms.
TEST_F(EditFixture, CutAndCopyTakeTheKindsTheirCommandsOffer) {
  load(kRooms);
  struct Case {
    CellPos at;
    bool cut, copy;
    EditKind kind;
  };
  for (const Case& k :
       {Case{{2, 2}, true, false, EditKind::ZoneIcon}, Case{{1, 4}, true, true, EditKind::Path},
        Case{{3, 2}, true, true, EditKind::SourceSink},
        Case{{3, 8}, true, true, EditKind::Annotation},
        Case{{4, 8}, true, true, EditKind::Exposure}, Case{{6, 1}, true, false, EditKind::ZoneIcon},
        Case{{4, 4}, false, false, EditKind::Empty}, Case{{2, 7}, false, false, EditKind::Empty}}) {
    at(k.at.row, k.at.column);
    EXPECT_EQ(EditBuffer::canCut(pad), k.cut) << k.at.row << "," << k.at.column;
    EXPECT_EQ(EditBuffer::canCopy(pad), k.copy) << k.at.row << "," << k.at.column;
    const int beeps = diag.ui.beeps();
    // Copy runs before cut in each case, so a failed copy can be counted by its beep before cut
    // replaces whatever the buffer holds.
    EXPECT_EQ(buffer.copy(pad, project), k.copy);
    // A refused copy beeps exactly once and an accepted one stays silent.
    EXPECT_EQ(diag.ui.beeps(), beeps + (k.copy ? 0 : 1));
    EXPECT_EQ(buffer.cut(pad, project), k.cut);
    // kind() is only meaningful after an accepted cut; the ambient icon also reports ZoneIcon.
    if (k.cut) {
      EXPECT_EQ(buffer.kind(), k.kind);
    }
  }
}

TEST_F(EditFixture, ZoneIconMovesWithinItsOwnAreaOnly) {
  load(kRooms);
  at(2, 2);
  ASSERT_TRUE(buffer.cut(pad, project));
  EXPECT_TRUE(buffer.cutPending());
  // A cut zone icon is refused in the other room and on an occupied cell.
  EXPECT_FALSE(offeredAt(3, 9));  // room 2
  EXPECT_FALSE(offeredAt(3, 2));  // a source/sink
  ASSERT_TRUE(pasteAt(4, 5));
  EXPECT_EQ(icon(4, 5), icon::kZone);
  EXPECT_EQ(number(4, 5), 1);
  EXPECT_EQ(icon(2, 2), 0);
  // The zone layer at the old cell still reads 1, so moving the icon does not unassign the room.
  EXPECT_EQ(pad.current().zones.at(2, 2), 1);
  // A cut is used up by one paste.
  EXPECT_TRUE(buffer.empty());
  EXPECT_TRUE(project.marks.modified);
}

TEST_F(EditFixture, WallPathPastesOnlyOntoWallsWithOwnRecordsAndAsksToOverwrite) {
  load(kRooms);
  addRoomRecords();
  at(1, 4);
  ASSERT_TRUE(buffer.copy(pad, project));
  // The interior cell has no wall, so a wall path is not offered there.
  EXPECT_FALSE(offeredAt(3, 4));  // no wall
  EXPECT_TRUE(offeredAt(1, 10));

  // Onto the undefined path icon of the bottom wall: No leaves it, Yes replaces it.
  diag.ui.answer(Answer::No);
  // Answering No refuses the paste, and the undefined path icon keeps its number 0.
  EXPECT_FALSE(pasteAt(5, 4));
  EXPECT_EQ(number(5, 4), 0);
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(pasteAt(5, 4));
  EXPECT_EQ(questions(),
            (std::vector<std::string>{"Overwrite this path?", "Overwrite this path?"}));
  const int copyNumber = number(5, 4);
  ASSERT_GT(copyNumber, 1);
  // The copy is a new record and gets its own filter but no control, as the next checks show.
  const AirflowPath& copy = *project.paths.at(copyNumber);
  const AirflowPath& original = *project.paths.at(1);
  EXPECT_NE(copy.filter, original.filter);
  EXPECT_TRUE(copy.control.empty());
  EXPECT_FALSE(original.control.empty());
  // Zone 1 above the bottom wall, ambient below: the path keeps its way across the wall (from
  // the sheet's top toward its bottom), now from zone 1 out to ambient.
  EXPECT_EQ(copy.from, project.zones.ref(1));
  EXPECT_TRUE(copy.to.isAmbient());
  EXPECT_EQ(copy.dir, kDirDown);
  // The wind azimuth stays non-negative because the copy still borders ambient.
  EXPECT_GE(copy.wazm, 0.0f);
  EXPECT_EQ(icon(5, 4), copy.icn);
  EXPECT_FALSE(buffer.empty());  // a copy pastes again

  // Between the two rooms neither side is ambient: the wind settings go.
  ASSERT_TRUE(pasteAt(3, 7));
  const AirflowPath& inner = *project.paths.at(number(3, 7));
  EXPECT_EQ(inner.flags & PathFlag::WindPressure, 0);
  // With no ambient side, the wind flag is cleared and the azimuth falls below zero.
  EXPECT_LT(inner.wazm, 0.0f);
}

TEST_F(EditFixture, CutPathMovesItsRecordAndNothingHappensOnItsOwnCell) {
  load(kRooms);
  addRoomRecords();
  at(1, 4);
  ASSERT_TRUE(buffer.cut(pad, project));
  const RecordId id = project.paths.at(1)->id;
  // Pasting back on the cut's own cell is refused and leaves everything, the pending cut included,
  // unchanged.
  EXPECT_FALSE(pasteAt(1, 4));
  EXPECT_EQ(number(1, 4), 1);
  EXPECT_TRUE(buffer.cutPending());
  EXPECT_NE(project.paths.at(1), nullptr);

  ASSERT_TRUE(pasteAt(3, 7));
  EXPECT_EQ(number(3, 7), 1);
  // The same record moves, keeping its id, and its from/to are recomputed for the new wall.
  EXPECT_EQ(project.paths.at(1)->id, id);
  EXPECT_EQ(icon(1, 4), 0);
  // The old cell turns back into a plain horizontal wall.
  EXPECT_EQ(pad.current().walls.at(1, 4), icon::kWallHorizontal);
  EXPECT_EQ(project.paths.at(1)->from, project.zones.ref(1));
  EXPECT_EQ(project.paths.at(1)->to, project.zones.ref(2));
  EXPECT_TRUE(buffer.empty());
}

// Three ways that a pending cut becomes stale. Each stale cut empties the buffer instead of
// pasting, and the test ends with three beeps in total.
TEST_F(EditFixture, PendingCutIsAbandonedWhenItsItemWentOrChanged) {
  load(kRooms);
  addRoomRecords();
  // Deleted since the cut.
  at(3, 2);
  ASSERT_TRUE(buffer.cut(pad, project));
  // The record is freed and the cell cleared behind the buffer's back, as a delete would leave
  // them.
  project.freeCss(1);
  pad.current().sketch.at(3, 2) = 0;
  pad.current().paths.at(3, 2) = 0;
  EXPECT_FALSE(offeredAt(4, 3));
  EXPECT_FALSE(pasteAt(4, 3));
  EXPECT_TRUE(buffer.empty());
  // Replaced by another item in the same cell.
  at(3, 5);
  ASSERT_TRUE(buffer.cut(pad, project));
  // The number in the cut cell changes while the icon stays, which makes the cut stale.
  pad.current().paths.at(3, 5) = 7;
  EXPECT_FALSE(pasteAt(4, 3));
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(number(4, 3), 0);
  // Its level is no longer current.
  at(3, 8);
  ASSERT_TRUE(buffer.cut(pad, project));
  // Only the project's current level changes here; the pad layers are left as they were.
  project.currentLevel = Levels::ref(&project.addLevel(level));
  EXPECT_FALSE(offeredAt(4, 10));
  EXPECT_FALSE(pasteAt(4, 10));
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(diag.ui.beeps(), 3);
}

TEST_F(EditFixture, SourceSinkOverwriteAskedAndNoKeepsBoth) {
  load(kRooms);
  addRoomRecords();
  at(3, 2);
  ASSERT_TRUE(buffer.copy(pad, project));
  // The copy is not offered at (6,5), the ambient area below the rooms.
  EXPECT_FALSE(offeredAt(6, 5));  // ambient
  diag.ui.answer(Answer::No);
  // The cursor is on S2. Answering No keeps both S1 and S2.
  EXPECT_FALSE(pasteAt(3, 5));
  EXPECT_EQ(questions(), (std::vector<std::string>{"Overwrite this source/sink?"}));
  EXPECT_EQ(number(3, 2), 1);
  EXPECT_EQ(number(3, 5), 2);
  EXPECT_NE(project.sourceSinks.at(2), nullptr);

  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(pasteAt(3, 5));
  // Answering Yes frees S2's record, and the cell takes a new copy with S1's multiplier.
  EXPECT_EQ(project.sourceSinks.at(2), nullptr);
  const SourceSink& copy = *project.sourceSinks.at(number(3, 5));
  EXPECT_FLOAT_EQ(copy.mult, 1.0f);
  // A copy goes into another zone too; a cut only within its own.
  ASSERT_TRUE(pasteAt(4, 11));
  EXPECT_EQ(project.sourceSinks.at(number(4, 11))->zone, project.zones.ref(2));
  at(3, 2);
  ASSERT_TRUE(buffer.cut(pad, project));
  // A cut source/sink is refused in room 2 and only moves within zone 1, keeping number 1.
  EXPECT_FALSE(offeredAt(2, 10));
  ASSERT_TRUE(pasteAt(4, 4));
  EXPECT_EQ(number(4, 4), 1);
  EXPECT_EQ(icon(3, 2), 0);
}

TEST_F(EditFixture, AnnotationAndExposureCutKeepTheirNumbersAndCopiesAddRecords) {
  load(kRooms);
  addRoomRecords();
  at(3, 8);
  ASSERT_TRUE(buffer.copy(pad, project));
  ASSERT_TRUE(pasteAt(2, 10));
  EXPECT_EQ(project.annotations.at(number(2, 10))->text, "door");
  // An annotation copy is a new record carrying the same text.
  EXPECT_NE(number(2, 10), 1);
  // Onto an annotation: its note goes.
  const int replaced = number(2, 10);
  ASSERT_TRUE(pasteAt(2, 10));
  // Pasting over an annotation frees the record that was there.
  EXPECT_EQ(project.annotations.at(replaced), nullptr);

  at(4, 8);
  ASSERT_TRUE(buffer.cut(pad, project));
  // A cut exposure is refused on an occupied cell and keeps its number when it moves.
  EXPECT_FALSE(offeredAt(3, 2));  // holds a source/sink
  ASSERT_TRUE(pasteAt(4, 4));
  EXPECT_EQ(icon(4, 4), icon::kExposure);
  EXPECT_EQ(number(4, 4), 1);
  EXPECT_EQ(icon(4, 8), 0);
}

// A duct between two terminals with segment 5 and its icon at column 6.
const std::string kDuct = "grid 9 15\n@ 4 2 162 1\n@ 4 3 145 5\n@ 4 6 155 5\n@ 4 12 162 2\n";

// Draws the kDuct run without zones and adds terminals 1 and 2 for the 162 icons.
struct DuctEdit : EditFixture {
  void loadDuct() {
    load(kDuct, 0);
    for (int j = 0; j < 2; ++j) {
      Junction terminal = project.newJunction(kTerminalIcon);
      terminal.t = JunctionKind::Terminal;
      project.addJunction(terminal);
    }
    DuctSegment segment = project.newDuct(kDirRight);
    segment.from = project.junctions.ref(1);
    segment.to = project.junctions.ref(2);
    // The same segment is stored under each number from 1 to 5, so the number 5 that the drawing's
    // cells use has a record.
    for (int n = 1; n <= 5; ++n) project.putDuct(segment, n);
  }
  std::uint8_t duct(int r, int c) const { return pad.current().ducts.at(r, c); }
};

TEST_F(DuctEdit, CutSegmentIconMovesAlongItsRunKeepingItsNumber) {
  loadDuct();
  at(4, 6);
  ASSERT_TRUE(buffer.cut(pad, project));
  // A segment icon only moves along its own run, so row 3 is refused.
  EXPECT_FALSE(offeredAt(3, 9));
  ASSERT_TRUE(pasteAt(4, 9));
  EXPECT_EQ(duct(4, 9), icon::kSegmentRight);
  // The old cell becomes a plain duct that still belongs to segment 5.
  EXPECT_EQ(duct(4, 6), icon::kDuctHorizontal);
  EXPECT_EQ(number(4, 9), 5);
  EXPECT_EQ(number(4, 6), 5);
  EXPECT_EQ(project.ducts.at(5)->dir, kDirRight);
  EXPECT_TRUE(buffer.empty());
}

TEST_F(DuctEdit, JunctionsAreCopiedNotCut) {
  loadDuct();
  at(4, 2);
  EXPECT_TRUE(EditBuffer::canCopy(pad));
  // Junctions can be copied but never cut.
  EXPECT_FALSE(EditBuffer::canCut(pad));
  ASSERT_TRUE(buffer.copy(pad, project));
  // A junction copy is refused on a segment icon.
  EXPECT_FALSE(offeredAt(4, 6));
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(pasteAt(4, 12));
  EXPECT_EQ(questions(), (std::vector<std::string>{"Overwrite this terminal?"}));
  EXPECT_EQ(project.junctions.at(2), nullptr);
  // The terminal at (4,12) is replaced by a new record numbered above 2, and the old terminal 2 is
  // freed.
  EXPECT_GT(number(4, 12), 2);
  // The segment that ended at the old terminal ends at its replacement.
  EXPECT_EQ(project.ducts.at(5)->to, project.junctions.ref(number(4, 12)));
}

// On a level with nothing below, pasting a junction copy over the 160 icon at the end of the
// second run fails the junction checks. The failure shows as a notice, not as a question.
TEST_F(EditFixture, JunctionPasteMeetsTheJunctionChecksAsNotices) {
  // A junction between two runs, and a junction going down at the end of the second run, on a
  // level with nothing below it.
  load("grid 9 15\n@ 4 2 162 1\n@ 4 3 145 0\n@ 4 8 158 3\n@ 4 9 145 0\n@ 4 12 160 0\n", 0);
  for (int j = 0; j < 3; ++j) project.addJunction(project.newJunction(duct::kJunction));
  at(4, 8);
  ASSERT_TRUE(buffer.copy(pad, project));
  EXPECT_TRUE(offeredAt(4, 12));
  EXPECT_FALSE(pasteAt(4, 12));
  EXPECT_EQ(diag.messages(),
            std::vector<std::string>{"Icon requires an upward junction on the sublevel"});
  EXPECT_EQ(number(4, 12), 0);
  // The failed paste leaves no icon behind and creates no junction record.
  EXPECT_EQ(project.junctions.count(), 3);
}

TEST_F(EditFixture, DeleteAtCursorAsksByKindAndFreesTheRecord) {
  load(kRooms);
  addRoomRecords();
  struct Case {
    CellPos at;
    const char* question;
  };
  // The cells are again F1, S1, N1 and X1 of kRooms. Each is answered No first, then Yes.
  for (const Case& k :
       {Case{{1, 4}, "Delete this flow path?"}, Case{{3, 2}, "Delete this contaminant icon?"},
        Case{{3, 8}, "Delete this annotation?"}, Case{{4, 8}, "Delete this personal exposure?"}}) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
      // Clearing before each answer makes questions() hold only this call's single question.
      diag.ui.clear();
      diag.ui.answer(answer);
      at(k.at.row, k.at.column);
      EXPECT_EQ(deleteAtCursor(pad, project, host, *level, false), answer == Answer::Yes);
      EXPECT_EQ(questions(), std::vector<std::string>{k.question});
      // The icon is removed only when the answer is Yes.
      EXPECT_EQ(icon(k.at.row, k.at.column) == 0, answer == Answer::Yes);
    }
  }
  EXPECT_EQ(project.paths.at(1), nullptr);
  EXPECT_EQ(project.sourceSinks.at(1), nullptr);
  EXPECT_EQ(project.annotations.at(1), nullptr);
  EXPECT_EQ(project.exposures.at(1), nullptr);
  // The undefined path icon goes without a question; the wall under it stays.
  diag.ui.clear();
  at(5, 4);
  // The undefined path icon at (5,4) has no record, so no question is asked.
  EXPECT_TRUE(deleteAtCursor(pad, project, host, *level, false));
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(pad.current().walls.at(5, 4), icon::kWallHorizontal);
  // An empty cell beeps.
  at(4, 4);
  EXPECT_FALSE(deleteAtCursor(pad, project, host, *level, false));
  // The count is 1 because none of the deletions above beeped.
  EXPECT_EQ(diag.ui.beeps(), 1);
}

TEST_F(DuctEdit, DeleteNetworkTakesTheConnectedDuctsWithTheirRecords) {
  loadDuct();
  at(4, 8);
  diag.ui.answer(Answer::No);
  // Deleting at a plain duct cell in the middle of the run asks first, and No keeps everything.
  EXPECT_FALSE(deleteDuctNetwork(pad, project, host, *level));
  EXPECT_EQ(duct(4, 8), icon::kDuctHorizontal);
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(deleteDuctNetwork(pad, project, host, *level));
  EXPECT_EQ(questions(),
            (std::vector<std::string>{"Delete this duct network?", "Delete this duct network?"}));
  // The whole run from terminal to terminal is cleared, columns 2 to 12.
  for (int c = 2; c <= 12; ++c) EXPECT_EQ(duct(4, c), 0) << c;
  EXPECT_EQ(project.ducts.at(5), nullptr);
  EXPECT_EQ(project.junctions.at(1), nullptr);
  EXPECT_EQ(project.junctions.at(2), nullptr);
  // The stored level's items are emptied as well as the pad layers.
  EXPECT_TRUE(level->items.empty());
}

}  // namespace
}  // namespace mz
