// Find & Replace: the records each kind lists, the criteria, Replace All and its rules, and the
// window's list and panel.

#include <gtest/gtest.h>

#include <functional>

#include "ScriptedProject.h"
#include "app/find/ReplaceAll.h"
#include "app/find/ReplaceSheet.h"
#include "app/find/ReplaceStaging.h"
#include "model/Project.h"

namespace mz::test {
namespace {

// The fixture adds a filter over kindRecords that behaves like Find All, and a helper that opens
// the example house project.
struct ReplaceFixture : ScriptedProject {
  // An absent criterion passes every record, and when both are given both must hold. With neither
  // given, the result is kindRecords itself, in its order.
  std::vector<int> listed(ReplaceKind kind, const std::optional<TextCriterion>& text,
                          const std::optional<NumericCriterion>& number) {
    std::vector<int> records;
    for (int n : kindRecords(life.project(), kind))
      if ((!text || meetsText(life.project(), kind, n, *text)) &&
          (!number || meetsNumber(life.project(), kind, n, *number)))
        records.push_back(n);
    return records;
  }
  // The house project sits two directories above MULZON_TEST_DATA, under examples. It is opened in
  // place, so each test changes only the loaded project and never saves it.
  void openHouse() {
    const char* data = std::getenv("MULZON_TEST_DATA");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(life.openProjectFile(
        (std::filesystem::path(data) / ".." / ".." / "examples" / "house.prj").string()));
  }
};

// Kind by kind, kindRecords gives the record numbers that the list would offer, in increasing
// order. The AHS supply and return points are paths 4 and 5, and zones 4 and 5 are the system's
// implicit zones. So one path record can belong to a point kind and not to Path.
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
  // Each failure message names the kind, so a failing table row can be told from the others.
  for (const auto& [kind, records] : cases)
    EXPECT_EQ(kindRecords(life.project(), kind), records) << replaceKindName(kind);
}

// Each row has a label printed on failure, a kind, an optional text criterion, an optional numeric
// criterion, and the records expected in increasing order.
struct CriterionCase {
  const char* what;
  ReplaceKind kind;
  std::optional<TextCriterion> text;
  std::optional<NumericCriterion> number;
  std::vector<int> expected;
};

// These are criteria on house.prj. The numeric bounds show the range rules: AtLeast reads the
// first bound, AtMost the second, and Between both. Between is inclusive, so zone 2 with volume
// 30.24 passes 30.24 to 43.2.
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
  // Each row is checked through listed(), which applies the same filter as the window's Find All.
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
  // Each failure is labelled with the row's description.
  for (const CriterionCase& c : cases)
    EXPECT_EQ(listed(c.kind, c.text, c.number), c.expected) << c.what;
}

// Replace All writes only the listed records, and a numeric assignment may apply only where the
// record allows it. The modified mark is cleared first, so the later check shows that replaceAll
// set it.
TEST_F(ReplaceFixture, ReplaceAllChangesOnlyTheListedRecordsAndMarksTheProject) {
  openHouse();
  Project& project = life.project();
  project.marks.modified = false;
  // Paths 1, 2 and 4 join ambient and take the constant wind pressure. Path 5 is listed but
  // interior, so it keeps wPset 0 and no WindPressure flag. Path 3 is not listed.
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
  // Path 5 shows that a listed record may be left alone: being interior, it gets no wind.
  EXPECT_FLOAT_EQ(project.paths.at(5)->wPset, 0.0f);
  EXPECT_FALSE(project.paths.at(5)->flags & PathFlag::WindPressure);
  EXPECT_FLOAT_EQ(project.paths.at(3)->wPset, 0.0f);  // not listed

  // "None" takes the wind away.
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Path, list,
                         TextAssignment{"WP Option", "None"}, std::nullopt)
                  .done);
  // The "None" option clears the WindPressure flag on all four listed paths, including 5, which
  // never had it.
  for (int n : list) EXPECT_FALSE(project.paths.at(n)->flags & PathFlag::WindPressure) << n;

  // Floor area of 20 m2 on 2.7 m levels.
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Zone, std::vector<int>{1, 6},
                         std::nullopt, NumericAssignment{"Floor Area", 20.0})
                  .done);
  // Floor area is stored as a volume at the 2.7 m level height: 20 m2 × 2.7 m = 54 m3. Unlisted
  // zone 2 keeps 30.24.
  EXPECT_FLOAT_EQ(project.zones.at(1)->Vol, 54.0f);
  EXPECT_FLOAT_EQ(project.zones.at(6)->Vol, 54.0f);
  EXPECT_FLOAT_EQ(project.zones.at(2)->Vol, 30.24f);
}

// Replacing an element moves its use counts. The door's count is set to 8, the number of door
// paths in this project. The test reads both elements through pointers taken before the call.
TEST_F(ReplaceFixture, ElementUseCountsFollowTheReplacement) {
  openHouse();
  Project& project = life.project();
  AirflowElement* door = project.airflowElements.findElement("door");
  AirflowElement* crack = project.airflowElements.findElement("facade_crack");
  // With door at 8, moving paths 5 and 7 to facade_crack gives 8 − 2 = 6 for door and cracks + 2
  // for the crack.
  door->useCount = 8;
  const int cracks = crack->useCount;
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Path, std::vector<int>{5, 7},
                         TextAssignment{"Element", "facade_crack"}, std::nullopt)
                  .done);
  EXPECT_EQ(door->useCount, 6);
  EXPECT_EQ(crack->useCount, cracks + 2);
}

// An element name that doesn't exist makes the whole call fail. The numeric assignment given
// alongside it is not applied either: path 5 keeps multiplier 1, the project stays unmodified, and
// the message names the bad name.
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

// Source 1 is copied without its schedule and added as the second source/sink. Giving both records
// ss05, which needs a schedule, changes record 1 only. The call still reports done, and the added
// record keeps ss00 with a warning naming it.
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
  // The element is looked up by reference and compared by name, since the replacement stores a
  // reference to the element.
  EXPECT_EQ(project.sourceElements.find(project.sourceSinks.at(1)->element)->name, "ss05");
  EXPECT_EQ(project.sourceElements.find(project.sourceSinks.at(added)->element)->name, "ss00");
  EXPECT_NE(messages.str().find("Source/Sink (2)'s element could not be replaced because the "
                                "replacing Source/Sink element requires a schedule."),
            std::string::npos);
}

// Each case replaces one property on one kind and checks it through a lambda over p. The cases run
// in order on the same loaded project, so p is a const view of live state. Modified is cleared
// before each case.
TEST_F(ReplaceFixture, ReplaceAllOnEachKind) {
  open("every-section.prj");
  const Project& p = life.project();
  struct Case {
    const char* what;
    ReplaceKind kind;
    std::vector<int> numbers;
    std::optional<TextAssignment> text;
    std::optional<NumericAssignment> number;
    // The callback reads the project after the call and returns whether the assignment landed
    // where it should.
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
         // Only the listed terminal, junction 2, takes the design flow; junction 1 keeps 0.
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
         // Colour travels in the TextAssignment's third field. Zone 3 is unlisted and keeps -1.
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
  // Clearing the mark for each case makes every case prove on its own that replaceAll marked the
  // project.
  for (const Case& c : cases) {
    life.project().marks.modified = false;
    const ReplaceOutcome outcome =
        replaceAll(life.project(), session.reporter, c.kind, c.numbers, c.text, c.number);
    EXPECT_TRUE(outcome.done) << c.what;
    EXPECT_TRUE(c.changed()) << c.what;
    EXPECT_TRUE(p.marks.modified) << c.what;
  }
}

// The properties of the systems, terminals' wind and filters: each case replaces on
// every-section.prj (AHS 1 with recirculation path 6 and outdoor-air path 7; paths 1 without a
// filter and 2 with filter 1 of fe_cef; terminal 2 opening to ambient with filter 2 of the
// three-part fe_spf), then finds what it replaced.
TEST_F(ReplaceFixture, SystemsTerminalsWindAndFiltersAreReplacedAndFound) {
  // Besides the assignment, each case has a check run on the project and a criterion whose listing
  // after the replacement must equal found. This shows that what was written can be searched for
  // again.
  struct Case {
    const char* what;
    ReplaceKind kind;
    std::vector<int> numbers;
    std::optional<TextAssignment> text;
    std::optional<NumericAssignment> number;
    std::function<void(Project&)> check;
    std::optional<TextCriterion> findText;
    std::optional<NumericCriterion> findNumber;
    std::vector<int> found;
  };
  // The lookup yields null when a reference names no live filter, for example an empty reference.
  auto filterOf = [](Project& p, Ref<Filter> ref) -> const Filter* { return p.filters.find(ref); };
  // The result is "none" when there is no filter or the filter has no known element, so an empty
  // slot can be compared as a string.
  auto elementName = [&](Project& p, Ref<Filter> ref) {
    const Filter* f = filterOf(p, ref);
    const FilterElement* e = f ? p.filterElements.find(f->element) : nullptr;
    return e ? e->name : std::string("none");
  };
  // The cases share one project and run in order. Terminal 2 gets fe_spf, then loses its filter.
  // Its wind goes from profile, to constant, to none, each case starting from the one before.
  const Case cases[] = {
      {"minimum outdoor air of the system: its recirculation path",
       ReplaceKind::Ahs,
       {1},
       std::nullopt,
       NumericAssignment{"Min OA", 0.3},
       [](Project& p) {
         // Min OA is stored as the flow on recirculation path 6. Intake path 7 keeps 0. A Between
         // range of 0.25 to 0.35 then finds system 1.
         EXPECT_FLOAT_EQ(p.paths.at(6)->Fahs, 0.3f);
         EXPECT_FLOAT_EQ(p.paths.at(7)->Fahs, 0.0f);
       },
       std::nullopt,
       NumericCriterion{"Min OA", Range::Between, 0.25, 0.35},
       {1}},
      {"outdoor-air filter of the system: its intake path",
       ReplaceKind::Ahs,
       {1},
       TextAssignment{"OA Filter", "fe_cef"},
       std::nullopt,
       [&](Project& p) {
         // OA Filter lands on intake path 7. Recirculation path 6 stays without a filter.
         EXPECT_EQ(elementName(p, p.paths.at(7)->filter), "fe_cef");
         EXPECT_EQ(elementName(p, p.paths.at(6)->filter), "none");
       },
       TextCriterion{"OA Filter", "cef"},
       std::nullopt,
       {1}},
      {"filters on two paths: one record each, the old one freed",
       ReplaceKind::Path,
       {1, 2},
       TextAssignment{"Filter", "fe_pf0"},
       std::nullopt,
       [&](Project& p) {
         // Each listed path gets its own Filter record, even with the same element. Path 2's old
         // fe_cef filter, record 1, is freed, and fe_pf0's use count becomes 2.
         const Filter* one = filterOf(p, p.paths.at(1)->filter);
         const Filter* two = filterOf(p, p.paths.at(2)->filter);
         ASSERT_TRUE(one && two);
         EXPECT_NE(one, two);
         EXPECT_EQ(elementName(p, one ? p.paths.at(1)->filter : Ref<Filter>{}), "fe_pf0");
         // A plain filter element gives a filter with one sub-element.
         EXPECT_EQ(one->subElements.size(), 1u);
         EXPECT_EQ(p.filters.at(1), nullptr) << "path 2's fe_cef filter is gone";
         EXPECT_EQ(p.filterElements.findElement("fe_pf0")->useCount, 2);
       },
       TextCriterion{"Filter", "pf0"},
       std::nullopt,
       {1, 2}},
      {"a super filter element gives one sub-filter per sub-element",
       ReplaceKind::Terminal,
       {2},
       TextAssignment{"Filter", "fe_spf"},
       std::nullopt,
       [&](Project& p) {
         // The three-part fe_spf gives three sub-filters. The second of them refers to fe_pf0.
         const Filter* f = filterOf(p, p.junctions.at(2)->terminal.filter);
         ASSERT_TRUE(f);
         EXPECT_EQ(f->subElements.size(), 3u);
         EXPECT_EQ(f->subElements[1].element,
                   p.filterElements.ref(p.filterElements.findElement("fe_pf0")));
       },
       TextCriterion{"Filter", "spf"},
       std::nullopt,
       {2}},
      {"a filter emptied",
       ReplaceKind::Terminal,
       {2},
       TextAssignment{"Filter", "<none>"},
       std::nullopt,
       [](Project& p) { EXPECT_FALSE(p.junctions.at(2)->terminal.filter); },
       TextCriterion{"Filter", "<none>"},
       std::nullopt,
       {2}},
      {"a wind profile on a terminal to ambient",
       ReplaceKind::Terminal,
       {2},
       TextAssignment{"WP Profile", "wall"},
       std::nullopt,
       [](Project& p) {
         // A wind profile on a terminal that opens to ambient keeps it an ambient terminal and
         // leaves the constant pressure at 0.
         const Junction& j = *p.junctions.at(2);
         EXPECT_EQ(j.t, JunctionKind::AmbientTerminal);
         EXPECT_EQ(p.windProfiles.find(j.terminal.windProfile)->name, "wall");
         EXPECT_FLOAT_EQ(j.terminal.wPset, 0.0f);
       },
       TextCriterion{"WP Option", "variable"},
       std::nullopt,
       {2}},
      {"a constant wind pressure",
       ReplaceKind::Terminal,
       {2},
       std::nullopt,
       NumericAssignment{"WP Constant Value", 5.0},
       [](Project& p) {
         // A constant wind pressure also keeps the terminal ambient. A criterion of at least 5
         // finds it.
         EXPECT_EQ(p.junctions.at(2)->t, JunctionKind::AmbientTerminal);
         EXPECT_FLOAT_EQ(p.junctions.at(2)->terminal.wPset, 5.0f);
       },
       std::nullopt,
       NumericCriterion{"WP Constant Value", Range::AtLeast, 5.0},
       {2}},
      {"the wind taken away",
       ReplaceKind::Terminal,
       {2},
       TextAssignment{"WP Option", "None"},
       std::nullopt,
       [](Project& p) {
         // The "None" option turns the ambient terminal into a plain one and clears the profile,
         // the constant and the modifier.
         const Junction& j = *p.junctions.at(2);
         EXPECT_EQ(j.t, JunctionKind::Terminal);
         EXPECT_FALSE(j.terminal.windProfile);
         EXPECT_FLOAT_EQ(j.terminal.wPset, 0.0f);
         EXPECT_FLOAT_EQ(j.terminal.wPmod, 0.0f);
       },
       TextCriterion{"WP Option", "none"},
       std::nullopt,
       {2}},
  };
  // The project opens only after the table is built, because the table's lambdas take the project
  // as an argument rather than capturing it.
  open("every-section.prj");
  Project& project = life.project();
  // fe_cef's use count is read before the cases. Case 3 frees path 2's fe_cef filter and case 2
  // gives the intake one, so the count ends where it began.
  const int cefUses = project.filterElements.findElement("fe_cef")->useCount;
  for (const Case& c : cases) {
    project.marks.modified = false;
    const ReplaceOutcome outcome =
        replaceAll(project, session.reporter, c.kind, c.numbers, c.text, c.number);
    EXPECT_TRUE(outcome.done) << c.what;
    EXPECT_TRUE(project.marks.modified) << c.what;
    c.check(project);
    EXPECT_EQ(listed(c.kind, c.findText, c.findNumber), c.found) << c.what;
  }
  // fe_cef lost path 2's filter and gained the intake's.
  EXPECT_EQ(project.filterElements.findElement("fe_cef")->useCount, cefUses);
  // A terminal inside a zone takes no wind.
  Junction inside = *project.junctions.at(2);
  inside.zone = project.zones.ref(1);
  inside.t = JunctionKind::Terminal;
  const int added = project.addJunction(inside);
  // Wind assignments on a terminal inside a zone still report done but change nothing. It stays a
  // plain terminal with no profile and wPset 0.
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Terminal, std::vector<int>{added},
                         TextAssignment{"WP Profile", "wall"},
                         NumericAssignment{"WP Constant Value", 3.0})
                  .done);
  EXPECT_EQ(project.junctions.at(added)->t, JunctionKind::Terminal);
  EXPECT_FALSE(project.junctions.at(added)->terminal.windProfile);
  EXPECT_FLOAT_EQ(project.junctions.at(added)->terminal.wPset, 0.0f);
}

// The panel's lines of a system and of a terminal, in their order, with the values replaced.
TEST_F(ReplaceFixture, ThePanelShowsTheSystemsAndTerminalsPropertiesInOrder) {
  // First set a return filter and Min OA on system 1, and a constant wind pressure on terminal 2.
  // The panel lines can then show the replaced values.
  open("every-section.prj");
  Project& project = life.project();
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Ahs, std::vector<int>{1},
                         TextAssignment{"RA Filter", "fe_cef"}, NumericAssignment{"Min OA", 0.25})
                  .done);
  ASSERT_TRUE(replaceAll(project, session.reporter, ReplaceKind::Terminal, std::vector<int>{2},
                         std::nullopt, NumericAssignment{"WP Constant Value", 4.0})
                  .done);
  // Each case lists every panel label in order, plus some label and value pairs that must show.
  struct Case {
    ReplaceKind kind;
    int number;
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> values;
  };
  // Values are compared as text. Min OA shows as "0.25", the wind pressure of 4.0 as "4", and a
  // missing supply filter as "None".
  const Case cases[] = {
      {ReplaceKind::Ahs,
       1,
       {"Name:", "Number:", "OA Schedule:", "Min Outdoor Air:", "Return Filter:", "Return KR:",
        "Return Volume:", "Supply Filter:", "Supply KR:", "Supply Volume:"},
       {{"Min Outdoor Air:", "0.25"}, {"Return Filter:", "fe_cef"}, {"Supply Filter:", "None"}}},
      {ReplaceKind::Terminal,
       2,
       {"Number:", "Balanced:", "Relative Elevation:", "Temperature:", "Balance Loss Coef:",
        "Design Flow Rate:", "Duct Area:", "Free Face Area:", "Terminal Loss Coef:", "Schedule:",
        "WP Option:", "Const WP:", "WS modifier:", "Azimuth angle:", "WP Profile:"},
       {{"Const WP:", "4"}}},
  };
  for (const Case& c : cases) {
    // itemProperties builds the panel's lines for one record. The label order is compared whole,
    // so an extra or moved line fails the test.
    const std::vector<PropertyLine> lines = itemProperties(project, c.kind, c.number);
    std::vector<std::string> labels;
    for (const PropertyLine& line : lines) labels.push_back(line.label);
    EXPECT_EQ(labels, c.labels) << replaceKindName(c.kind);
    for (const auto& [label, value] : c.values)
      for (const PropertyLine& line : lines)
        if (line.label == label) {
          EXPECT_EQ(line.value, value) << label;
        }
  }
}

// A store that fails part-way (making the third record's filter) puts back the records it
// stored and frees the filters it made.
TEST_F(ReplaceFixture, AStoreThatFailsPartWayLeavesEveryRecordAsItWas) {
  // Paths 1 to 3 are staged with a new multiplier and filter, and making the third filter throws.
  // After store() fails, every path must match its state before staging, and no filter may be left
  // allocated.
  open("every-section.prj");
  Project& project = life.project();
  // The helper counts live filter slots from 1 to capacity. A slot holds null once its filter is
  // freed.
  auto liveFilters = [&] {
    int live = 0;
    for (int n = 1; n <= project.filters.capacity(); ++n) live += project.filters.at(n) != nullptr;
    return live;
  };
  const int filters = liveFilters();
  const std::vector<int> numbers{1, 2, 3};
  // Each path's filter reference is saved before staging, so the restore can be compared record by
  // record.
  std::vector<Ref<Filter>> before;
  for (int n : numbers) before.push_back(project.paths.at(n)->filter);
  Staging<AirflowPath> staging(project, project.paths);
  for (int n : numbers)
    staging.stage(n, *project.paths.at(n), [](AirflowPath& p) {
      p.mult = 9.0f;
      return true;
    });
  int slots = 0;
  staging.assignFilter(
      [&slots](AirflowPath& p) -> Ref<Filter>& {
        if (++slots == 3) throw std::bad_alloc();
        return p.filter;
      },
      project.filterElements.ref(project.filterElements.findElement("fe_pf0")));
  // The exception passes out of store(), and the records and filters it touched are put back
  // first.
  EXPECT_THROW(staging.store(), std::bad_alloc);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_FLOAT_EQ(project.paths.at(numbers[i])->mult, 1.0f) << numbers[i];
    EXPECT_EQ(project.paths.at(numbers[i])->filter, before[i]) << numbers[i];
  }
  EXPECT_EQ(liveFilters(), filters) << "the filters made were freed";
  // fe_pf0's use count is back to 0, so the two filters made before the failure gave their uses
  // back.
  EXPECT_EQ(project.filterElements.findElement("fe_pf0")->useCount, 0);
}

// ---- the window ----

struct ReplaceWindow : ReplaceFixture {
  // The state outlives a sheet. A second make() starts from what the first window left in it.
  ReplaceState state;
  // Each FoundCell that the window asks to show is recorded here, so Locate can be checked.
  std::vector<FoundCell> located;
  std::unique_ptr<ReplaceSheet> sheet;
  // make() builds the window on the loaded project and shows all of its fields. The sheet it
  // replaces is dropped.
  void make() {
    sheet = std::make_unique<ReplaceSheet>(session.reporter, life.project(), life.pad(), state,
                                           [this](const FoundCell& f) { located.push_back(f); });
    sheet->showAll();
  }
  // The helper gives the index of a choice's text in a field's list. A missing text fails the test
  // and returns the list's size.
  int choice(std::string_view field, std::string_view text) {
    const auto& choices = sheet->field(field)->choices;
    const auto at = std::find(choices.begin(), choices.end(), text);
    EXPECT_NE(at, choices.end()) << text;
    return static_cast<int>(at - choices.begin());
  }
};

// When Current Results is checked, Find All filters the previous list instead of the whole kind.
// "Bed" gives 1, 4 and 5. Within those, a name containing "3" leaves 5. "Kitchen" then leaves
// nothing.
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

  // Checking Current Results narrows only the following Find All.
  ASSERT_TRUE(sheet->check("currentResults", true));
  ASSERT_TRUE(sheet->edit("textValue", "3"));
  ASSERT_TRUE(sheet->press("findAll"));
  EXPECT_EQ(sheet->listed(), (std::vector<int>{5}));

  // Nothing left: a note, and Current Results goes.
  ASSERT_TRUE(sheet->edit("textValue", "Kitchen"));
  messages.str("");
  ASSERT_TRUE(sheet->press("findAll"));
  // An empty list disables both Current Results and Replace All, and a note is written.
  EXPECT_TRUE(sheet->listed().empty());
  EXPECT_NE(messages.str().find("No items found"), std::string::npos);
  EXPECT_FALSE(sheet->field("currentResults")->enabled);
  EXPECT_FALSE(sheet->field("replaceAll")->enabled);
}

// Find All lists all 9 zones, then zone 2 is freed behind the window. Choosing it, at index 1
// counted from 0, reports the loss and drops it from the list.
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
  // Locate hands the selected record's cell to the callback once.
  ASSERT_TRUE(sheet->press("locate"));
  ASSERT_EQ(located.size(), 1u);
}

// Range index 2 uses both bounds, so 40 to 70 m3 lists zones 1, 3, 4 and 9. A lower bound below
// the allowed minimum is refused, and the state keeps 40.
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
  // Editing the amount checks Replace Number, so the Replace All that follows applies the
  // temperature.
  EXPECT_TRUE(sheet->field("replaceNumber")->checked);  // leaving the value chose it
  life.project().marks.modified = false;
  ASSERT_TRUE(sheet->press("replaceAll"));
  EXPECT_TRUE(life.project().marks.modified);
  // Only the four listed zones get T0 of 300. Every other zone keeps its temperature.
  for (int n = 1; n <= 9; ++n) {
    const bool listed = n == 1 || n == 3 || n == 4 || n == 9;
    EXPECT_EQ(life.project().zones.at(n)->T0 == 300.0f, listed) << n;
  }
  // A second window starts with the kind and range of the first.
  ASSERT_TRUE(sheet->press("done"));
  // The new window keeps the kind, the range and the bounds from the shared state, but starts with
  // an empty list.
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
