// Find & Replace: the records each kind lists, the criteria, Replace All and its rules, and the
// window's list and panel.

#include <gtest/gtest.h>

#include <functional>

#include "ScriptedProject.h"
#include "app/find/ReplaceAll.h"
#include "app/find/ReplaceSheet.h"
#include "model/Project.h"

namespace mz::test {
namespace {

struct ReplaceFixture : ScriptedProject {
  std::vector<int> listed(ReplaceKind kind, const std::optional<TextCriterion>& text,
                          const std::optional<NumericCriterion>& number) {
    std::vector<int> records;
    for (int n : kindRecords(life.project(), kind))
      if ((!text || meetsText(life.project(), kind, n, *text)) &&
          (!number || meetsNumber(life.project(), kind, n, *number)))
        records.push_back(n);
    return records;
  }
  void openHouse() {
    const char* data = std::getenv("MULZON_TEST_DATA");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(life.openProjectFile(
        (std::filesystem::path(data) / ".." / ".." / "examples" / "house.prj").string()));
  }
};

TEST_F(ReplaceFixture, EachKindListsItsOwnRecords) {
  open("every-section.prj");
  const std::pair<ReplaceKind, std::vector<int>> cases[] = {
      {ReplaceKind::Ahs, {1}},
      {ReplaceKind::AhsSupply, {4}},
      {ReplaceKind::AhsReturn, {5}},
      // Neither the points nor the systems' implicit paths are airflow paths.
      {ReplaceKind::Path, {1, 2, 3}},
      {ReplaceKind::Junction, {1}},
      {ReplaceKind::Terminal, {2}},
      {ReplaceKind::DuctSegment, {1}},
      {ReplaceKind::SourceSink, {1}},
      {ReplaceKind::Occupant, {1}},
      {ReplaceKind::Zone, {1, 2, 3, 4, 5}},
      {ReplaceKind::Annotation, {1, 2}},
  };
  for (const auto& [kind, records] : cases)
    EXPECT_EQ(kindRecords(life.project(), kind), records) << replaceKindName(kind);
}

struct CriterionCase {
  const char* what;
  ReplaceKind kind;
  std::optional<TextCriterion> text;
  std::optional<NumericCriterion> number;
  std::vector<int> expected;
};

TEST_F(ReplaceFixture, CriteriaOnTheHouse) {
  openHouse();
  using R = Range;
  const CriterionCase cases[] = {
      {"element contains door, multiplier at least 2",
       ReplaceKind::Path,
       TextCriterion{"Element", "door"},
       NumericCriterion{"Multiplier", R::AtLeast, 2.0},
       {}},
      {"element contains crack, multiplier at least 3",
       ReplaceKind::Path,
       TextCriterion{"Element", "crack"},
       NumericCriterion{"Multiplier", R::AtLeast, 3.0},
       {17, 21, 25}},
      {"no element contains cellar",
       ReplaceKind::Path,
       TextCriterion{"Element", "cellar"},
       NumericCriterion{"Multiplier", R::AtLeast, 0.0},
       {}},
      {"no filter", ReplaceKind::Path, TextCriterion{"Filter", "<none>"}, std::nullopt,
       kindRecords(life.project(), ReplaceKind::Path)},
      {"wind from a profile, west walls",
       ReplaceKind::Path,
       TextCriterion{"WP Option", "variable"},
       NumericCriterion{"Azimuth Angle", R::Between, 200.0, 300.0},
       {4, 9, 21}},
      {"no constant wind pressure",
       ReplaceKind::Path,
       TextCriterion{"WP Option", "constant"},
       std::nullopt,
       {}},
      {"interior paths have no wind",
       ReplaceKind::Path,
       TextCriterion{"WP Option", "none"},
       NumericCriterion{"Relative Elevation", R::AtMost, 0.0, 0.0},
       {5, 6, 7, 10, 11, 19, 20, 22, 23}},
      {"names are case sensitive",
       ReplaceKind::Zone,
       TextCriterion{"Name", "bed"},
       std::nullopt,
       {}},
      {"bedrooms", ReplaceKind::Zone, TextCriterion{"Name", "Bed"}, std::nullopt, {1, 4, 5}},
      {"volume between, in m3",
       ReplaceKind::Zone,
       std::nullopt,
       NumericCriterion{"Volume", R::Between, 30.24, 43.2},
       {1, 2, 4, 5, 7, 8}},
      {"floor area at least 30 m2 (2.7 m levels)",
       ReplaceKind::Zone,
       std::nullopt,
       NumericCriterion{"Floor Area", R::AtLeast, 30.0},
       {6}},
      {"temperature at most 291.15 K",
       ReplaceKind::Zone,
       std::nullopt,
       NumericCriterion{"Temperature", R::AtMost, 0.0, 291.15},
       {1, 3, 4, 5, 7, 8}},
      {"1D zones", ReplaceKind::Zone, TextCriterion{"1D Zone", "True"}, std::nullopt, {}},
      {"colour", ReplaceKind::Zone, TextCriterion{"Color", "", -1}, std::nullopt,
       kindRecords(life.project(), ReplaceKind::Zone)},
      {"a flag takes True or False only",
       ReplaceKind::Zone,
       TextCriterion{"1D Zone", "true"},
       std::nullopt,
       {}},
  };
  for (const CriterionCase& c : cases)
    EXPECT_EQ(listed(c.kind, c.text, c.number), c.expected) << c.what;
}

TEST_F(ReplaceFixture, CriteriaOnEverySection) {
  open("every-section.prj");
  const CriterionCase cases[] = {
      // The attic keeps its axis data as a normal zone.
      {"no one-dimensional zone",
       ReplaceKind::Zone,
       TextCriterion{"1D Zone", "True"},
       std::nullopt,
       {}},
      {"all zones normal",
       ReplaceKind::Zone,
       TextCriterion{"1D Zone", "False"},
       std::nullopt,
       {1, 2, 3, 4, 5}},
      {"scheduled zones", ReplaceKind::Zone, TextCriterion{"Schedule", "week"}, std::nullopt, {2}},
      {"unscheduled zones",
       ReplaceKind::Zone,
       TextCriterion{"Schedule", "<none>"},
       std::nullopt,
       {1, 3, 4, 5}},
      {"species of the source element",
       ReplaceKind::SourceSink,
       TextCriterion{"Species", "CO"},
       std::nullopt,
       {1}},
      {"the supply point's system",
       ReplaceKind::AhsSupply,
       TextCriterion{"AHS", "ahs"},
       std::nullopt,
       {4}},
      {"control node types",
       ReplaceKind::ControlNode,
       TextCriterion{"Type", "Delay"},
       std::nullopt,
       {10, 11}},
      {"annotation contents",
       ReplaceKind::Annotation,
       TextCriterion{"Contents", ""},
       std::nullopt,
       {1, 2}},
  };
  for (const CriterionCase& c : cases)
    EXPECT_EQ(listed(c.kind, c.text, c.number), c.expected) << c.what;
}

TEST_F(ReplaceFixture, ReplaceAllChangesOnlyTheListedRecordsAndMarksTheProject) {
  openHouse();
  Project& project = life.project();
  project.marks.modified = false;
  const std::vector<int> list{1, 2, 4, 5};
  // Constant wind pressure only on the paths that join ambient (1, 2 and 4; not 5).
  const ReplaceOutcome wind = replaceAll(project, session.reporter, ReplaceKind::Path, list,
                                         std::nullopt, NumericAssignment{"WP Constant Value", 7.5});
  EXPECT_TRUE(wind.done);
  EXPECT_TRUE(project.marks.modified);
  for (int n : {1, 2, 4}) {
    EXPECT_FLOAT_EQ(project.paths.at(n)->wPset, 7.5f) << n;
    EXPECT_TRUE(project.paths.at(n)->flags & PathFlag::WindPressure) << n;
  }
  EXPECT_FLOAT_EQ(project.paths.at(5)->wPset, 0.0f);
  EXPECT_FALSE(project.paths.at(5)->flags & PathFlag::WindPressure);
  EXPECT_FLOAT_EQ(project.paths.at(3)->wPset, 0.0f);  // not listed

  // "None" takes the wind away.
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Path, list,
                         TextAssignment{"WP Option", "None"}, std::nullopt)
                  .done);
  for (int n : list) EXPECT_FALSE(project.paths.at(n)->flags & PathFlag::WindPressure) << n;

  // Floor area of 20 m2 on 2.7 m levels.
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Zone, std::vector<int>{1, 6},
                         std::nullopt, NumericAssignment{"Floor Area", 20.0})
                  .done);
  EXPECT_FLOAT_EQ(project.zones.at(1)->Vol, 54.0f);
  EXPECT_FLOAT_EQ(project.zones.at(6)->Vol, 54.0f);
  EXPECT_FLOAT_EQ(project.zones.at(2)->Vol, 30.24f);
}

TEST_F(ReplaceFixture, ElementUseCountsFollowTheReplacement) {
  openHouse();
  Project& project = life.project();
  AirflowElement* door = project.airflowElements.findElement("door");
  AirflowElement* crack = project.airflowElements.findElement("facade_crack");
  door->useCount = 8;
  const int cracks = crack->useCount;
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Path, std::vector<int>{5, 7},
                         TextAssignment{"Element", "facade_crack"}, std::nullopt)
                  .done);
  EXPECT_EQ(door->useCount, 6);
  EXPECT_EQ(crack->useCount, cracks + 2);
}

TEST_F(ReplaceFixture, AnUnknownNameChangesNothing) {
  openHouse();
  Project& project = life.project();
  project.marks.modified = false;
  const ReplaceOutcome outcome =
      replaceAll(project, session.reporter, ReplaceKind::Path, std::vector<int>{5, 7},
                 TextAssignment{"Element", "no_such_element"}, NumericAssignment{"Multiplier", 3});
  EXPECT_FALSE(outcome.done);
  EXPECT_FALSE(project.marks.modified);
  EXPECT_FLOAT_EQ(project.paths.at(5)->mult, 1.0f);
  EXPECT_NE(messages.str().find("no_such_element"), std::string::npos);
}

TEST_F(ReplaceFixture, ABurstSourceWithoutScheduleKeepsItsElementWithAWarning) {
  open("every-section.prj");
  Project& project = life.project();
  SourceSink second = *project.sourceSinks.at(1);
  second.schedule = {};
  const int added = project.addCss(second);
  messages.str("");
  const ReplaceOutcome outcome =
      replaceAll(project, session.reporter, ReplaceKind::SourceSink, std::vector<int>{1, added},
                 TextAssignment{"Element", "ss05"}, std::nullopt);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(project.sourceElements.find(project.sourceSinks.at(1)->element)->name, "ss05");
  EXPECT_EQ(project.sourceElements.find(project.sourceSinks.at(added)->element)->name, "ss00");
  EXPECT_NE(messages.str().find("Source/Sink (2)'s element could not be replaced because the "
                                "replacing Source/Sink element requires a schedule."),
            std::string::npos);
}

TEST_F(ReplaceFixture, ReplaceAllOnEachKind) {
  open("every-section.prj");
  const Project& p = life.project();
  struct Case {
    const char* what;
    ReplaceKind kind;
    std::vector<int> numbers;
    std::optional<TextAssignment> text;
    std::optional<NumericAssignment> number;
    std::function<bool()> changed;
  };
  const Case cases[] = {
      {"occupant body weight",
       ReplaceKind::Occupant,
       {1},
       std::nullopt,
       NumericAssignment{"Body Weight", 70.0},
       [&] { return p.exposures.at(1)->bodyWeight == 70.0f; }},
      {"segment length",
       ReplaceKind::DuctSegment,
       {1},
       std::nullopt,
       NumericAssignment{"Length", 4.0},
       [&] { return p.ducts.at(1)->len == 4.0f; }},
      {"terminal design flow, the junction untouched",
       ReplaceKind::Terminal,
       {2},
       std::nullopt,
       NumericAssignment{"Design Flow Rate", 0.1},
       [&] {
         return p.junctions.at(2)->terminal.designFlow == 0.1f &&
                p.junctions.at(1)->terminal.designFlow == 0.0f;
       }},
      {"terminal balanced",
       ReplaceKind::Terminal,
       {2},
       TextAssignment{"Balanced", "True"},
       std::nullopt,
       [&] { return p.junctions.at(2)->terminal.balance == 1; }},
      {"zone colour",
       ReplaceKind::Zone,
       {1, 2},
       TextAssignment{"Color", "", 5},
       std::nullopt,
       [&] {
         return p.zones.at(1)->colour == 5 && p.zones.at(2)->colour == 5 &&
                p.zones.at(3)->colour == -1;
       }},
      {"supply zone volume of the AHS",
       ReplaceKind::Ahs,
       {1},
       std::nullopt,
       NumericAssignment{"System Vol - Sup", 9.0},
       [&] { return p.zones.at(5)->Vol == 9.0f && p.zones.at(4)->Vol == 50.0f; }},
      {"supply point flow",
       ReplaceKind::AhsSupply,
       {4},
       std::nullopt,
       NumericAssignment{"Flow Rate", 0.2},
       [&] { return p.paths.at(4)->Fahs == 0.2f; }},
      {"source/sink multiplier",
       ReplaceKind::SourceSink,
       {1},
       std::nullopt,
       NumericAssignment{"Multiplier", 3.0},
       [&] { return p.sourceSinks.at(1)->mult == 3.0f; }},
      {"zone schedule emptied",
       ReplaceKind::Zone,
       {2},
       TextAssignment{"Schedule", "<none>"},
       std::nullopt,
       [&] { return !p.zones.at(2)->schedule; }},
  };
  for (const Case& c : cases) {
    life.project().marks.modified = false;
    const ReplaceOutcome outcome =
        replaceAll(life.project(), session.reporter, c.kind, c.numbers, c.text, c.number);
    EXPECT_TRUE(outcome.done) << c.what;
    EXPECT_TRUE(c.changed()) << c.what;
    EXPECT_TRUE(p.marks.modified) << c.what;
  }
}

// ---- the window ----

struct ReplaceWindow : ReplaceFixture {
  ReplaceState state;
  std::vector<FoundCell> located;
  std::unique_ptr<ReplaceSheet> sheet;
  void make() {
    sheet = std::make_unique<ReplaceSheet>(session.reporter, life.project(), life.pad(), state,
                                           [this](const FoundCell& f) { located.push_back(f); });
    sheet->showAll();
  }
  int choice(std::string_view field, std::string_view text) {
    const auto& choices = sheet->field(field)->choices;
    const auto at = std::find(choices.begin(), choices.end(), text);
    EXPECT_NE(at, choices.end()) << text;
    return static_cast<int>(at - choices.begin());
  }
};

TEST_F(ReplaceWindow, CurrentResultsNarrowsTheList) {
  openHouse();
  make();
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(ReplaceKind::Zone)));
  ASSERT_TRUE(sheet->check("useText", true));
  ASSERT_TRUE(sheet->choose("textProperty", choice("textProperty", "Name")));
  ASSERT_TRUE(sheet->edit("textValue", "Bed"));
  ASSERT_TRUE(sheet->press("findAll"));
  EXPECT_EQ(sheet->listed(), (std::vector<int>{1, 4, 5}));
  EXPECT_TRUE(sheet->field("currentResults")->enabled);
  EXPECT_TRUE(sheet->field("replaceAll")->enabled);
  // The first entry is shown.
  EXPECT_NE(sheet->field("properties")->text.find("Bedroom1"), std::string::npos);

  ASSERT_TRUE(sheet->check("currentResults", true));
  ASSERT_TRUE(sheet->edit("textValue", "3"));
  ASSERT_TRUE(sheet->press("findAll"));
  EXPECT_EQ(sheet->listed(), (std::vector<int>{5}));

  // Nothing left: a note, and Current Results goes.
  ASSERT_TRUE(sheet->edit("textValue", "Kitchen"));
  messages.str("");
  ASSERT_TRUE(sheet->press("findAll"));
  EXPECT_TRUE(sheet->listed().empty());
  EXPECT_NE(messages.str().find("No items found"), std::string::npos);
  EXPECT_FALSE(sheet->field("currentResults")->enabled);
  EXPECT_FALSE(sheet->field("replaceAll")->enabled);
}

TEST_F(ReplaceWindow, ADeletedRecordIsReportedAndLeavesTheList) {
  openHouse();
  make();
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(ReplaceKind::Zone)));
  ASSERT_TRUE(sheet->press("findAll"));
  ASSERT_EQ(sheet->listed().size(), 9u);
  ASSERT_TRUE(life.project().freeZone(2));
  messages.str("");
  ASSERT_TRUE(sheet->choose("items", 1));
  EXPECT_NE(messages.str().find("This zone is no longer in the project."), std::string::npos);
  EXPECT_EQ(sheet->listed(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9}));
  // Remove keeps the place in the list; removing the last entry moves up.
  ASSERT_TRUE(sheet->choose("items", 7));
  ASSERT_TRUE(sheet->press("remove"));
  EXPECT_EQ(sheet->field("items")->selected, 6);
  ASSERT_TRUE(sheet->press("locate"));
  ASSERT_EQ(located.size(), 1u);
}

TEST_F(ReplaceWindow, ReplaceAllFromTheWindowAndKeptState) {
  openHouse();
  make();
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(ReplaceKind::Zone)));
  ASSERT_TRUE(sheet->check("useNumber", true));
  ASSERT_TRUE(sheet->choose("numberProperty", choice("numberProperty", "Volume")));
  ASSERT_TRUE(sheet->choose("range", 2));
  ASSERT_TRUE(sheet->edit("lower", "40"));
  ASSERT_TRUE(sheet->edit("upper", "70"));
  // Below the bound is refused and the value stays.
  EXPECT_FALSE(sheet->edit("lower", "-1"));
  EXPECT_FLOAT_EQ(state.lower, 40.0f);
  ASSERT_TRUE(sheet->press("findAll"));
  EXPECT_EQ(sheet->listed(), (std::vector<int>{1, 3, 4, 9}));
  ASSERT_TRUE(
      sheet->choose("replaceNumberProperty", choice("replaceNumberProperty", "Temperature")));
  ASSERT_TRUE(sheet->edit("replaceAmount", "300"));
  EXPECT_TRUE(sheet->field("replaceNumber")->checked);  // leaving the value chose it
  life.project().marks.modified = false;
  ASSERT_TRUE(sheet->press("replaceAll"));
  EXPECT_TRUE(life.project().marks.modified);
  for (int n = 1; n <= 9; ++n) {
    const bool listed = n == 1 || n == 3 || n == 4 || n == 9;
    EXPECT_EQ(life.project().zones.at(n)->T0 == 300.0f, listed) << n;
  }
  // A second window starts with the kind and range of the first.
  ASSERT_TRUE(sheet->press("done"));
  make();
  EXPECT_EQ(sheet->field("kind")->selected, static_cast<int>(ReplaceKind::Zone));
  EXPECT_EQ(sheet->field("range")->selected, 2);
  EXPECT_FLOAT_EQ(state.lower, 40.0f);
  EXPECT_TRUE(sheet->listed().empty());
  // The kinds without numbers take no numeric criterion and replace nothing.
  ASSERT_TRUE(sheet->choose("kind", static_cast<int>(ReplaceKind::Annotation)));
  EXPECT_FALSE(sheet->field("useNumber")->enabled);
}

}  // namespace
}  // namespace mz::test
