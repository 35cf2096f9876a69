#include "sketchpad/LevelDlg.h"

#include <gtest/gtest.h>

#include "SketchFixture.h"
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

struct LevelFixture : ::testing::Test {
  test::Diagnostics diag;
  Project project;
  SketchPad pad{diag.reporter};
  ProjectSketchHost host{project, diag.reporter};

  // Levels of 3 m from 0 m, drawn from the texts, the first the lowest; the lowest is current.
  void build(std::initializer_list<std::string_view> drawings) {
    const Level* below = nullptr;
    for (std::string_view text : drawings) {
      Level& level = project.addLevel(below);
      level.items = parsed(text).items;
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

TEST_F(LevelFixture, HeightChangeScalesZoneVolumesOnYesAndRaisesTheLevelsAbove) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    test::Diagnostics fresh;
    Project p;
    Level& ground = p.addLevel(nullptr);
    ground.items = parsed(kRoom).items;
    Level& first = p.addLevel(&ground);
    p.addLevel(&first);
    Zone zone = p.newZone();
    zone.Vol = 30.0f;
    ASSERT_EQ(p.addZone(zone), 1);
    p.currentLevel = Levels::ref(&ground);
    SketchPad sp(fresh.reporter);
    ASSERT_TRUE(sp.allocateLayers(6, 10));
    ASSERT_TRUE(showLevel(sp, p.levels, ground));
    fresh.ui.answer(answer);
    ASSERT_TRUE(applyLevelData(p, sp, fresh.reporter, ground, {"Ground", 0.0f, 4.0f, 0}, "4 m"));
    EXPECT_EQ(fresh.ui.eventsOf(UiEvent::Kind::YesNo).at(0).text,
              "Adjust zone volumes on level Ground based on new level height of 4 m?");
    EXPECT_FLOAT_EQ(p.zones.at(1)->Vol, answer == Answer::Yes ? 40.0f : 30.0f);
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_FLOAT_EQ(p.levels[1].refHt, 4.0f);
    EXPECT_FLOAT_EQ(p.levels[2].refHt, 7.0f);
    EXPECT_TRUE(p.marks.modified);
    EXPECT_TRUE(fresh.messages().empty());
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

TEST_F(LevelFixture, DeleteLevelConvertsEveryPhantomAboveOnYes) {
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    test::Diagnostics fresh;
    Project p;
    Level& ground = p.addLevel(nullptr);
    ground.items = parsed(kRoom).items;
    Level& first = p.addLevel(&ground);
    first.items = parsed(kAbove).items;
    first.delHt = 4.0f;
    for (int i = 0; i < 7; ++i) p.addZone(p.newZone());
    for (LevelItem& item : ground.items)
      if (item.code == icon::kZone) item.number = 7;
    p.addPath(p.newPath({}));
    p.addNote({});
    p.addCss(p.newSourceSink());
    p.addExposure(p.newExposure());
    p.currentLevel = Levels::ref(&ground);
    SketchPad sp(fresh.reporter);
    ProjectSketchHost h(p, fresh.reporter);
    ASSERT_TRUE(sp.allocateLayers(6, 10));
    ASSERT_TRUE(showLevel(sp, p.levels, ground));
    fresh.ui.answer(answer);
    EXPECT_EQ(deleteCurrentLevel(p, sp, h, fresh.reporter), answer == Answer::Yes);
    EXPECT_EQ(fresh.ui.eventsOf(UiEvent::Kind::YesNo).at(0).text,
              "Delete this level and convert \nthe 2 phantom zone(s) above \nit to undefined "
              "zone(s)?");
    if (answer == Answer::No) {
      EXPECT_EQ(p.levels.size(), 2u);
      EXPECT_NE(p.zones.at(7), nullptr);
      continue;
    }
    ASSERT_EQ(p.levels.size(), 1u);
    Level& left = p.levels[0];
    EXPECT_EQ(Levels::ref(&left), p.currentLevel);
    EXPECT_EQ(left.number, 1);
    // The level above keeps its elevation: only the lowest level's is free.
    EXPECT_FLOAT_EQ(left.refHt, 3.0f);
    EXPECT_FLOAT_EQ(left.delHt, 4.0f);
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
    EXPECT_EQ(sp.current().sketch.at(2, 3), icon::kZone);
    EXPECT_EQ(sp.current().zones.at(2, 3), zonemap::kUndefined);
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
