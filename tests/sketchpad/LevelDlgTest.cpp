#include "sketchpad/LevelDlg.h"

#include <gtest/gtest.h>

#include "SketchFixture.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

using test::lines;
using test::parsed;

// A room with zone 1 and a path on its top wall, a note and a source/sink in it.
const std::string kRoom =
    lines({"..........", ".+-F1--+..", ".|.Z1S1|..", ".|.N1..|..", ".+-----+..", ".........."});
// The level above: a phantom over the room and one over ambient.
const std::string kAbove =
    lines({"..........", ".+-----+..", ".|.P...|P.", ".|.....|..", ".+-----+..", ".........."});

// Levels drawn from texts over a project, with the pad and host of the level operations.
struct Stack {
  test::Diagnostics diag;
  Project project;
  SketchPad pad{diag.reporter};
  ProjectSketchHost host{project, diag.reporter};

  // Levels of 3 m from 0 m, drawn from the texts (empty: an empty level), the first the lowest;
  // the lowest is current.
  void build(std::initializer_list<std::string_view> drawings) {
    const Level* below = nullptr;
    for (std::string_view text : drawings) {
      Level& level = project.addLevel(below);
      if (!text.empty()) level.items = parsed(text).items;
      below = &level;
    }
    ASSERT_TRUE(pad.allocateLayers(6, 10));
    show(0);
  }
  Level& at(std::size_t i) { return project.levels[i]; }
  void show(std::size_t i) {
    project.currentLevel = Levels::ref(&at(i));
    ASSERT_TRUE(showLevel(pad, project.levels, at(i)));
  }
  std::vector<float> heights() {
    std::vector<float> out;
    for (std::size_t i = 0; i < project.levels.size(); ++i) {
      out.push_back(at(i).refHt);
      out.push_back(at(i).delHt);
    }
    return out;
  }
  std::vector<UiEvent> questions() const { return diag.ui.eventsOf(UiEvent::Kind::YesNo); }
};

struct LevelFixture : ::testing::Test, Stack {};

TEST(LevelName, IsOneTokenOfTheProjectFile) {
  struct Case {
    std::string_view name;
    std::string_view notice;  // empty: accepted
  };
  const Case cases[] = {
      {"Ground", ""},
      {"a*b", ""},
      {"123456789012345", ""},
      {"", "Empty name not permitted"},
      {"two words", "Blanks not permitted in name"},
      {"a,b", "Commas not permitted in name"},
      {"a!", "Exclamation points not permitted in name"},
      {"a\tb", "Tabs not permitted in name"},
      {"*top", "A name may not begin with *"},
      {"1234567890123456", "Name is longer than 15 characters"},
  };
  for (const Case& c : cases) {
    test::Diagnostics diag;
    EXPECT_EQ(checkLevelName(diag.reporter, c.name), c.notice.empty()) << c.name;
    const std::vector<std::string> shown = diag.messages();
    EXPECT_EQ(shown.empty() ? std::string() : shown.front(), c.notice) << c.name;
  }
}

TEST(LevelData, HeightChangeScalesZoneVolumesOnYesAndRaisesTheLevelsAbove) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    Stack s;
    s.build({kRoom, "", ""});
    Zone zone = s.project.newZone();
    zone.Vol = 30.0f;
    ASSERT_EQ(s.project.addZone(zone), 1);
    s.diag.ui.answer(answer);
    ASSERT_TRUE(applyLevelData(s.project, s.pad, s.diag.reporter, s.at(0),
                               {"Ground", 0.0f, 4.0f, 0}, "4 m"));
    EXPECT_EQ(s.questions().at(0).text,
              "Adjust zone volumes on level Ground based on new level height of 4 m?");
    EXPECT_FLOAT_EQ(s.project.zones.at(1)->Vol, answer == Answer::Yes ? 40.0f : 30.0f);
    EXPECT_EQ(s.at(0).name, "Ground");
    EXPECT_EQ(s.heights(), (std::vector<float>{0, 4, 4, 3, 7, 3}));
    EXPECT_TRUE(s.project.marks.modified);
    EXPECT_TRUE(s.diag.messages().empty());
  }
}

TEST_F(LevelFixture, PhantomsOnTheChangedLevelAreNamedAfterTheScaling) {
  build({kRoom, kAbove});
  show(1);
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(applyLevelData(project, pad, diag.reporter, at(1), {"<2>", 0.0f, 6.0f, 0}, "6 m"));
  EXPECT_EQ(diag.messages(),
            std::vector<std::string>{
                "Volumes not adjusted of 2 phantom zones found on this level.\nVolumes of zones "
                "referenced by phantom zones must be adjusted individually."});
  EXPECT_EQ(heights(), (std::vector<float>{0, 3, 3, 6}));
}

TEST_F(LevelFixture, LevelDataRules) {
  build({kRoom, kAbove});
  // Only the lowest level's reference height is free; the rest follow the stack.
  ASSERT_TRUE(applyLevelData(project, pad, diag.reporter, at(1), {"Top", 50.0f, 3.0f, 1}, ""));
  EXPECT_EQ(heights(), (std::vector<float>{0, 3, 3, 3}));
  EXPECT_EQ(at(1).name, "Top");
  EXPECT_EQ(at(1).units, (std::array<std::int16_t, 2>{1, 1}));
  ASSERT_TRUE(applyLevelData(project, pad, diag.reporter, at(0), {"<1>", -2.5f, 3.0f, 0}, ""));
  EXPECT_EQ(heights(), (std::vector<float>{-2.5f, 3, 0.5f, 3}));
  EXPECT_TRUE(questions().empty());  // no height changed

  // A name of another level is an error and nothing changes.
  EXPECT_FALSE(applyLevelData(project, pad, diag.reporter, at(0), {"Top", 1.0f, 5.0f, 0}, ""));
  EXPECT_EQ(diag.messages().back(), "Level name may not match another level name");
  EXPECT_EQ(diag.reporter.errorCount(), 1);
  EXPECT_EQ(at(0).name, "<1>");
  EXPECT_EQ(heights(), (std::vector<float>{-2.5f, 3, 0.5f, 3}));

  // Out of bounds: below 0.1 m of height, below -998 m of reference.
  EXPECT_FALSE(applyLevelData(project, pad, diag.reporter, at(0), {"<1>", 0.0f, 0.05f, 0}, ""));
  EXPECT_FALSE(applyLevelData(project, pad, diag.reporter, at(0), {"<1>", -999.0f, 3.0f, 0}, ""));
  EXPECT_EQ(heights(), (std::vector<float>{-2.5f, 3, 0.5f, 3}));
}

TEST_F(LevelFixture, NoVolumeQuestionFromALevelWithoutHeight) {
  build({kRoom});
  at(0).delHt = 0.0f;  // as a file may hold it
  Zone zone = project.newZone();
  zone.Vol = 10.0f;
  project.addZone(zone);
  ASSERT_TRUE(applyLevelData(project, pad, diag.reporter, at(0), {"<1>", 0.0f, 3.0f, 0}, "3 m"));
  EXPECT_TRUE(questions().empty());
  EXPECT_FLOAT_EQ(project.zones.at(1)->Vol, 10.0f);
  EXPECT_FLOAT_EQ(at(0).delHt, 3.0f);
}

TEST_F(LevelFixture, DeleteLevelRefusedWhileOccupantsVisitItsZones) {
  build({kRoom, kAbove});
  ASSERT_EQ(project.addZone(project.newZone()), 1);
  OccupancySchedule schedule;
  schedule.name = "office";
  schedule.points = {{0, project.zones.ref(1)}};
  project.occupancySchedules.addElement(schedule);
  diag.ui.answer(Answer::Yes);
  EXPECT_FALSE(deleteCurrentLevel(project, pad, host, diag.reporter));
  EXPECT_EQ(diag.messages(),
            std::vector<std::string>{"This zone is referenced by 1 occupancy schedules.\n You "
                                     "must remove all references to this zone before it can be "
                                     "deleted."});
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(project.levels.size(), 2u);
  EXPECT_NE(project.zones.at(1), nullptr);
  EXPECT_EQ(parsed(kAbove).items, at(1).items);
}

TEST(DeleteLevel, ConvertsEveryPhantomAboveOnYes) {
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    Stack s;
    s.build({kRoom, kAbove});
    Project& p = s.project;
    s.at(1).delHt = 4.0f;
    for (int i = 0; i < 7; ++i) p.addZone(p.newZone());
    for (LevelItem& item : s.at(0).items)
      if (item.code == icon::kZone) item.number = 7;
    s.show(0);
    p.addPath(p.newPath({}));
    p.addNote({});
    p.addCss(p.newSourceSink());
    p.addExposure(p.newExposure());
    s.diag.ui.answer(answer);
    EXPECT_EQ(deleteCurrentLevel(p, s.pad, s.host, s.diag.reporter), answer == Answer::Yes);
    EXPECT_EQ(s.questions().at(0).text,
              "Delete this level and convert \nthe 2 phantom zone(s) above \nit to undefined "
              "zone(s)?");
    if (answer == Answer::No) {
      EXPECT_EQ(p.levels.size(), 2u);
      EXPECT_NE(p.zones.at(7), nullptr);
      continue;
    }
    ASSERT_EQ(p.levels.size(), 1u);
    Level& left = s.at(0);
    EXPECT_EQ(p.current(), &left);
    EXPECT_EQ(left.number, 1);
    // The level above keeps its elevation: only the lowest level's is free.
    EXPECT_EQ(s.heights(), (std::vector<float>{3, 4}));
    int undefined = 0;
    for (const LevelItem& item : left.items) {
      EXPECT_NE(item.code, icon::kPhantom);
      undefined += item.code == icon::kZone && item.number == zonemap::kUndefined;
    }
    EXPECT_EQ(undefined, 2);
    // The level's records went; the exposure stays.
    EXPECT_EQ(p.zones.at(7), nullptr);
    EXPECT_NE(p.zones.at(6), nullptr);
    EXPECT_EQ(p.paths.at(1), nullptr);
    EXPECT_EQ(p.annotations.at(1), nullptr);
    EXPECT_EQ(p.sourceSinks.at(1), nullptr);
    EXPECT_NE(p.exposures.at(1), nullptr);
    EXPECT_EQ(s.pad.current().sketch.at(2, 3), icon::kZone);
    EXPECT_EQ(s.pad.current().zones.at(2, 3), zonemap::kUndefined);
    EXPECT_TRUE(p.marks.modified);
  }
}

TEST_F(LevelFixture, DeleteLevelWithoutPhantomsAsksByName) {
  build({kRoom, kRoom, kRoom});
  show(1);
  at(1).name = "Middle";
  diag.ui.answer(Answer::No);
  EXPECT_FALSE(deleteCurrentLevel(project, pad, host, diag.reporter));
  EXPECT_EQ(questions().at(0).text, "Delete current level 'Middle'?");
  EXPECT_EQ(project.levels.size(), 3u);
  at(0).delHt = 2.0f;
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(deleteCurrentLevel(project, pad, host, diag.reporter));
  // The level below is current; the top one stands on it.
  EXPECT_EQ(project.current(), &at(0));
  EXPECT_EQ(heights(), (std::vector<float>{0, 2, 2, 3}));
  EXPECT_EQ(at(1).number, 2);
}

TEST_F(LevelFixture, DeletingTheOnlyLevelLeavesANewEmptyOne) {
  build({kRoom});
  at(0).name = "Solo";
  at(0).refHt = 5.0f;
  project.settings.defaults.ud = 1;
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(deleteCurrentLevel(project, pad, host, diag.reporter));
  ASSERT_EQ(project.levels.size(), 1u);
  EXPECT_EQ(at(0).name, "<1>");
  EXPECT_EQ(heights(), (std::vector<float>{0, 3}));
  EXPECT_EQ(at(0).units, (std::array<std::int16_t, 2>{1, 1}));
  EXPECT_TRUE(at(0).items.empty());
  EXPECT_EQ(project.current(), &at(0));
}

// Three levels joined by vertical ducts at (2, 4): a junction going up on the ground, one going
// up and down on the middle level (owning the duct to the ground) and one going down on top
// (owning the duct to the middle).
TEST_F(LevelFixture, DeletedLevelTakesTheVerticalDuctsThatJoinIt) {
  const std::string ground = lines({"grid 6 10", "@ 2 4 159 1"});
  const std::string middle = lines({"grid 6 10", "@ 2 4 161 2"});
  const std::string top = lines({"grid 6 10", "@ 2 4 160 3"});
  build({ground, middle, top});
  for (std::uint8_t code : {duct::kJunctionUp, duct::kJunctionUpDown, duct::kJunctionDown})
    project.addJunction(project.newJunction(code));
  for (int i = 0; i < 2; ++i) project.addDuct(project.newDuct(kDirToBelow));
  project.junctions.at(2)->duct = project.ducts.ref(1);  // middle to ground
  project.junctions.at(3)->duct = project.ducts.ref(2);  // top to middle
  show(1);
  diag.ui.answer(Answer::Yes);
  ASSERT_TRUE(deleteCurrentLevel(project, pad, host, diag.reporter));
  EXPECT_EQ(project.junctions.at(2), nullptr);
  EXPECT_EQ(project.ducts.at(1), nullptr);
  EXPECT_EQ(project.ducts.at(2), nullptr);
  EXPECT_FALSE(project.junctions.at(3)->duct);
  // Neither neighbour's junction goes into the gap any more.
  EXPECT_EQ(at(0).items.at(0).code, duct::kJunction);
  EXPECT_EQ(at(1).items.at(0).code, duct::kJunction);
  EXPECT_NE(project.junctions.at(1), nullptr);
}

// A level to copy: the room of kRoom with a simple AHS, an exposure and a control node in it.
const std::string kFurnished =
    lines({"..........", ".+-F1---+.", ".|Z1S1H1|.", ".|N1X1..|.", ".+------+.", "@ 3 6 181 1"});

struct PasteFixture : LevelFixture {
  ProblemList problems;
  CheckContext context{project, pad, problems, nullptr};

  // Zone 1 and path 1 (with its filter) for the room, then a simple AHS (zones 2 and 3, paths
  // 2 to 4), source/sink 1, note 1 and exposure 1.
  void furnish() {
    project.addZone(project.newZone());
    AirflowPath path = project.newPath({kDirDown, -1, 1});
    path.filter = project.filters.ref(project.addFilter({}));
    path.level = Levels::ref(&at(0));
    project.addPath(path);
    SimpleAhs& ahs = project.createAhs(diag.reporter, "sys");
    ASSERT_EQ(ahs.number, 1);
    project.addCss(project.newSourceSink());
    project.addNote({});
    project.addExposure(project.newExposure());
  }
  // Inserts a blank level as the Level menu does and pastes `copied` into it.
  Level& paste(const Level& copied, bool above) {
    Level& current = *project.current();
    storeLevel(pad, current);
    Level* below = above ? &current : project.levels.below(current);
    Level& added = below ? project.addLevel(below, current.delHt) : project.addLevel(nullptr);
    stackLevels(project.levels);
    showLevel(pad, project.levels, added);
    pasteLevel(context, copied);
    return added;
  }
  std::vector<LevelItem> withoutWalls(const Level& level) {
    std::vector<LevelItem> out;
    for (const LevelItem& item : level.items)
      if (!isWallCode(item.code)) out.push_back(item);
    return out;
  }
};

TEST_F(PasteFixture, PastedLevelHasRecordsOfItsOwnWithoutAhsExposureAndControls) {
  build({kFurnished, kAbove});
  furnish();
  at(0).delHt = 2.5f;
  Level& added = paste(at(0), true);
  ASSERT_EQ(&added, &at(1));
  EXPECT_EQ(heights(), (std::vector<float>{0, 2.5f, 2.5f, 2.5f, 5, 3}));
  const std::vector<LevelItem> expected = {{1, 3, icon::kPath, 5},
                                           {2, 2, icon::kZone, 4},
                                           {2, 4, icon::kSourceSink, 2},
                                           {3, 2, icon::kAnnotation, 2}};
  EXPECT_EQ(withoutWalls(added), expected);
  EXPECT_EQ(project.paths.count(), 5);
  EXPECT_EQ(project.zones.count(), 4);
  EXPECT_EQ(project.exposures.count(), 1);
  EXPECT_EQ(project.ahs.size(), 1u);
  // The copies stand on the new level; the path has a filter of its own.
  EXPECT_EQ(project.zones.at(4)->level, Levels::ref(&added));
  const AirflowPath& copy = *project.paths.at(5);
  EXPECT_EQ(copy.level, Levels::ref(&added));
  EXPECT_EQ(project.filters.numberOf(copy.filter), 2);
  EXPECT_EQ(copy.to, project.zones.ref(4));
  // The original is untouched, and nothing was reported (no level errors) but the warning of
  // loading the fixture's lone sensor end, a link that reaches no actuator.
  EXPECT_EQ(project.paths.at(1)->level, Levels::ref(&at(0)));
  EXPECT_EQ(project.filters.numberOf(project.paths.at(1)->filter), 1);
  for (const std::string& message : diag.messages())
    EXPECT_NE(message.find("Not at actuator"), std::string::npos) << message;
  EXPECT_EQ(diag.reporter.errorCount(), 0);
  EXPECT_TRUE(project.marks.modified);
}

TEST_F(PasteFixture, PastedPhantomsContinueTheZonesBelowTheNewLevel) {
  build({kRoom, kAbove});
  project.addZone(project.newZone());
  // Pasted below the phantom level: over the room of the ground, the phantom continues zone 1.
  show(1);
  Level& added = paste(at(1), false);
  ASSERT_EQ(&added, &at(1));
  std::vector<std::int32_t> phantoms;
  for (const LevelItem& item : added.items)
    if (item.code == icon::kPhantom) phantoms.push_back(item.number);
  EXPECT_EQ(phantoms, (std::vector<std::int32_t>{1, zonemap::kUndefined}));
}

TEST_F(PasteFixture, UnknownIconsAreReportedAndLeftOut) {
  build({lines({"grid 6 10", "@ 2 2 200 4"}), kRoom});
  show(1);  // a code without symbol would not be stored from the layers
  Level& added = paste(at(0), true);
  EXPECT_TRUE(added.items.empty());
  EXPECT_EQ(diag.messages(), std::vector<std::string>{"Unrecognized icon: 200"});
}

// The copied junction goes down at (2, 4): the copy keeps a duct of its own only over a junction
// that comes up.
TEST_F(PasteFixture, JunctionCopiesGoDownOnlyOntoAJunctionComingUp) {
  for (const bool comingUp : {true, false}) {
    SCOPED_TRACE(comingUp ? "junction below" : "nothing below");
    test::Diagnostics fresh;
    Project p;
    SketchPad sp(fresh.reporter);
    ProblemList list;
    CheckContext c{p, sp, list, nullptr};
    Level& ground = p.addLevel(nullptr);
    Level& first = p.addLevel(&ground);
    ground.items = parsed(lines({"grid 6 10", "@ 2 4 159 1"})).items;
    first.items = parsed(lines({"grid 6 10", "@ 2 4 160 2"})).items;
    p.addJunction(p.newJunction(duct::kJunctionUp));
    p.addJunction(p.newJunction(duct::kJunctionDown));
    p.addDuct(p.newDuct(kDirToBelow));
    p.junctions.at(2)->duct = p.ducts.ref(1);
    Level& base = p.addLevel(&first);  // the level the copy goes on
    if (comingUp) base.items = parsed(lines({"grid 6 10", "@ 2 4 159 3"})).items;
    if (comingUp) p.addJunction(p.newJunction(duct::kJunctionUp));
    ASSERT_TRUE(sp.allocateLayers(6, 10));
    Level& added = p.addLevel(&base);
    p.currentLevel = Levels::ref(&added);
    ASSERT_TRUE(showLevel(sp, p.levels, added));
    pasteLevel(c, first);
    ASSERT_EQ(added.items.size(), 1u);
    const LevelItem& item = added.items[0];
    EXPECT_EQ(item.code, comingUp ? duct::kJunctionDown : duct::kJunction);
    const Junction& copy = *p.junctions.at(item.number);
    EXPECT_NE(item.number, 2);
    EXPECT_EQ(static_cast<bool>(copy.duct), comingUp);
    EXPECT_EQ(p.ducts.count(), comingUp ? 2 : 1);
    if (comingUp) {
      const DuctSegment& down = *p.ducts.find(copy.duct);
      EXPECT_EQ(down.from, p.junctions.ref(item.number));
      EXPECT_EQ(down.to, p.junctions.ref(3));
    }
    // The original keeps its own duct.
    EXPECT_EQ(p.junctions.at(2)->duct, p.ducts.ref(1));
  }
}

TEST(LevelStack, ReferenceHeightsFollowTheLevelsBelow) {
  Project project;
  Level& a = project.addLevel(nullptr);
  Level& b = project.addLevel(&a, 2.5f);
  Level& c = project.addLevel(&b, 4.0f);
  a.refHt = 1.0f;
  b.delHt = 5.0f;
  stackLevels(project.levels);
  EXPECT_FLOAT_EQ(b.refHt, 4.0f);
  EXPECT_FLOAT_EQ(c.refHt, 9.0f);
  EXPECT_EQ(c.number, 3);
}

}  // namespace
}  // namespace mz
