// Numbering and packing in drawing order: the highest level first, each level's items in
// stored (row-major) order; dense tables afterwards, items carrying the new numbers.

#include <gmock/gmock.h>

#include "CheckFixture.h"
#include "foundation/Formats.h"
#include "model/Prjpack.h"
#include "sketchpad/SketchSymbols.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;

// Three walled zones Z1, Z2 and Z3 side by side on one level; PhantomsFollow… deletes the middle
// one.
constexpr std::string_view kThreeBoxes = R"(grid 7 25
.........................
.+-----+.+-----+.+-----+.
.|.....|.|.....|.|.....|.
.|.Z1..|.|.Z2..|.|.Z3..|.
.|.....|.|.....|.|.....|.
.+-----+.+-----+.+-----+.
.........................
)";

// The "%-4s" in the template is replaced by the icon padded to four characters. For example, "Z1"
// becomes "Z1  ", so the row keeps its 25 columns.
std::string boxWith(std::string_view icon) {
  return cformat(R"(grid 7 25
.........................
.+-----+.................
.|.....|.................
.|.%-4s|.................
.|.....|.................
.+-----+.................
.........................
)",
                 std::string(icon).c_str());
}

// The number of each item, in the level's stored order.
std::vector<std::int32_t> numbers(const std::vector<LevelItem>& items) {
  std::vector<std::int32_t> out;
  for (const LevelItem& item : items) out.push_back(item.number);
  return out;
}

class PackTest : public CheckFixture {};

TEST_F(PackTest, TheHighestLevelIsNumberedFirst) {
  // The upper level is added second, yet its zone is numbered 1, so numbering starts from the
  // highest level and not from the order the levels were added.
  Level& lower = addLevel(boxWith("Z1"));
  Level& upper = addLevel(boxWith("Z2"));
  packProject(project, diag.reporter);
  EXPECT_THAT(zoneNames(), ElementsAre("Z2", "Z1"));
  EXPECT_THAT(numbers(itemsOf(upper, icon::kZone)), ElementsAre(1));
  EXPECT_THAT(numbers(itemsOf(lower, icon::kZone)), ElementsAre(2));
}

TEST_F(PackTest, ASystemsZonesFollowTheZonesOfItsLevel) {
  SimpleAhs& system = project.createAhs(diag.reporter, "Sys");  // zones 1 and 2
  Level& level = addLevel(R"(grid 7 25
.........................
.+-----+.......+-----+...
.|.....|.......|.....|...
.|.Z3..|..H1...|.Z4..|...
.|.....|.......|.....|...
.+-----+.......+-----+...
.........................
)");
  packProject(project, diag.reporter);
  // The drawn zones take 1 and 2, and the system's two zones come right after them as 3 and 4. The
  // system's own records are renumbered with them.
  EXPECT_THAT(zoneNames(), ElementsAre("Z3", "Z4", "Sys(Rec)", "Sys(Sup)"));
  EXPECT_EQ(project.zones.numberOf(system.returnZone), 3);
  EXPECT_EQ(project.zones.numberOf(system.supplyZone), 4);
  EXPECT_THAT(numbers(itemsOf(level, icon::kZone)), ElementsAre(1, 2));
}

TEST_F(PackTest, PhantomsFollowTheZoneTheyNamedWhenAGapCloses) {
  Level& lower = addLevel(kThreeBoxes);
  Level& upper = addLevel(R"(grid 7 25
.........................
.+-----+.+-----+.+-----+.
.|.....|.|.....|.|.....|.
.|.P1..|.|.....|.|.P3..|.
.|.....|.|.....|.|.....|.
.+-----+.+-----+.+-----+.
.........................
)");
  // The middle zone's icon and its record both go, leaving a gap at 2. The phantoms P1 and P3 on
  // the upper level still name the old numbers.
  std::erase_if(lower.items,
                [](const LevelItem& i) { return i.code == icon::kZone && i.number == 2; });
  project.freeZone(2);

  packProject(project, diag.reporter);
  EXPECT_THAT(zoneNames(), ElementsAre("Z1", "Z3"));
  EXPECT_THAT(numbers(itemsOf(upper, icon::kPhantom)), ElementsAre(1, 2));
  // show loads the upper level into the pad, so its zones layer shows the new numbers. The cell at
  // (3, 19) lies in the right box, whose phantom now names zone 2.
  show(upper);
  EXPECT_EQ(pad.current().zones.at(3, 19), 2);
  EXPECT_EQ(pad.current().zones.at(3, 3), 1);
}

TEST_F(PackTest, PathsAreNumberedInItemOrderAfterEditsAndDeletions) {
  addLevel(R"(grid 9 12
............
.+-----+....
.|.....|....
.|.Z1..F3...
.|.....|....
.|.....F1...
.|.....|....
.|.....F2...
.+-----+....
)");
  Level& level = *project.levels.lowest();
  // A record with no icon on any level is dropped by the pack, so three paths are left.
  project.putPath(project.newPath({}), 9);  // no icon names it
  packProject(project, diag.reporter);
  // The icons run F3, F1, F2 down the wall, and pack renumbers the records in that row order. The
  // values pathOrigins reports stay with their records across the renumbering.
  EXPECT_THAT(pathOrigins(), ElementsAre(3, 1, 2));
  EXPECT_THAT(numbers(itemsOf(level, icon::kPath)), ElementsAre(1, 2, 3));

  // The middle icon goes with its record; the gap closes.
  std::erase_if(level.items,
                [](const LevelItem& i) { return i.code == icon::kPath && i.number == 2; });
  // This removes the record now numbered 2, the one first drawn as F1. The two that are left close
  // up to 1 and 2, still in icon order.
  project.freePath(2);
  packProject(project, diag.reporter);
  EXPECT_THAT(pathOrigins(), ElementsAre(3, 2));
  EXPECT_THAT(numbers(itemsOf(level, icon::kPath)), ElementsAre(1, 2));
  EXPECT_EQ(project.paths.count(), 2);
}

class SuperPathTest : public PackTest {
 protected:
  // Builds a super element made of sub-elements a, b and c and gives it to path 2. The level draws
  // paths 1, 2 and 6, so numbers 3 to 5 are free for implicit paths.
  void SetUp() override {
    SuperAirflowData data;
    for (const char* name : {"a", "b", "c"}) {
      subRefs.push_back(ElementList<AirflowElement>::ref(&addAirflowElement(name, 0)));
      data.subElements.push_back({subRefs.back(), 0.5f, true, false});
    }
    AirflowElement& super = addAirflowElement("super", kSuperAirflowType);
    super.typeData = data;
    superRef = ElementList<AirflowElement>::ref(&super);
    addLevel(R"(grid 9 12
............
.+-----+....
.|.....|....
.|.Z1..F1...
.|.....|....
.|.....F2...
.|.....|....
.|.....F6...
.+-----+....
)");
    project.paths.at(2)->element = superRef;
  }
  // The names of the elements of paths first to first + count - 1, with "-" where an element
  // cannot be found.
  std::vector<std::string> elementNamesFrom(int first, int count) {
    std::vector<std::string> out;
    for (int n = first; n < first + count; ++n) {
      const AirflowElement* e = project.airflowElements.find(project.paths.at(n)->element);
      out.push_back(e ? e->name : "-");
    }
    return out;
  }
  Ref<AirflowElement> superRef;
  std::vector<Ref<AirflowElement>> subRefs;
};

TEST_F(SuperPathTest, ImplicitPathsFollowTheirParentDirectly) {
  // Implicit paths made after path 6 come out as 3 to 5, right after their parent, and the drawn
  // path 6 keeps 6 after them. The parent's list holds them in the same order.
  project.setImplicitPaths(*project.paths.at(2));  // paths 7, 8, 9
  packProject(project, diag.reporter);
  EXPECT_THAT(pathOrigins(), ElementsAre(1, 2, 2, 2, 2, 6));  // implicit paths copy X
  EXPECT_THAT(elementNamesFrom(3, 3), ElementsAre("a", "b", "c"));
  const AirflowPath& parent = *project.paths.at(2);
  ASSERT_EQ(parent.implicitPaths.size(), 3u);
  EXPECT_EQ(project.paths.numberOf(parent.implicitPaths[0]), 3);
  EXPECT_EQ(project.paths.numberOf(parent.implicitPaths[2]), 5);
}

TEST_F(SuperPathTest, ImplicitPathsReadFromAFileAreTiedToTheirParentAndKept) {
  // As a file holds them: ordinary paths numbered after the parent, with no list in memory.
  for (int n = 3; n <= 5; ++n) {
    // Each one gets its sub-element and X 100 + n, so pathOrigins can tell these kept records from
    // paths that were made again.
    AirflowPath implicit;
    implicit.element = subRefs[static_cast<std::size_t>(n - 3)];
    implicit.X = static_cast<float>(100 + n);
    project.putPath(implicit, n);
  }
  packProject(project, diag.reporter);
  EXPECT_THAT(pathOrigins(), ElementsAre(1, 2, 103, 104, 105, 6));
  EXPECT_EQ(project.paths.at(2)->implicitPaths.size(), 3u);
  // A second pack gives the same order and values, so a list that is already tied to its parent is
  // kept as it is.
  packProject(project, diag.reporter);
  EXPECT_THAT(pathOrigins(), ElementsAre(1, 2, 103, 104, 105, 6));
}

TEST_F(SuperPathTest, ImplicitPathsThatCannotBeFoundAreMadeAgain) {
  // The parent has no implicit paths before the pack. Pack makes one for each sub-element, after
  // the parent, with the parent's X and level.
  packProject(project, diag.reporter);
  EXPECT_THAT(pathOrigins(), ElementsAre(1, 2, 2, 2, 2, 6));  // implicit paths copy X
  EXPECT_THAT(elementNamesFrom(3, 3), ElementsAre("a", "b", "c"));
  EXPECT_EQ(project.paths.at(4)->level, project.paths.at(2)->level);
}

TEST_F(PackTest, TheThreePathsOfEverySystemComeLastInSystemOrder) {
  SimpleAhs& b = project.createAhs(diag.reporter, "B");
  SimpleAhs& a = project.createAhs(diag.reporter, "A");
  // The drawn zone and path take the numbers after the systems' records, so each system's records
  // have to be moved for the system paths to end up last.
  addLevel(cformat(R"(grid 9 14
..............
.+-----+......
.|.....|......
.|.Z%d..F%d.....
.|.....|......
.|.H1..|.H2...
.+-----+......
..............
..............
)",
                   project.zones.count() + 1, project.paths.count() + 1));
  packProject(project, diag.reporter);
  // One drawn path plus three paths for each of the two systems makes 7.
  EXPECT_EQ(project.paths.count(), 7);
  const std::vector<Ref<AirflowPath>> expected = {a.recirculationPath, a.outdoorAirPath,
                                                  a.exhaustPath,       b.recirculationPath,
                                                  b.outdoorAirPath,    b.exhaustPath};
  // A's paths take 2 to 4 and B's take 5 to 7, although B was created first. Systems are taken in
  // their own order, which the test with 130 systems shows to be name order, after the drawn path
  // 1.
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(project.paths.numberOf(expected[k]), static_cast<int>(k) + 2);
}

TEST_F(PackTest, AnyNumberOfSystemsStandsOnOneLevel) {
  constexpr int kSystems = 130;
  std::string text = "grid 20 80\n\n";
  // Each icon takes four columns through "H%-3d". A line break after every 19th icon keeps a row
  // at 76 of the 80 columns, and 130 icons need 7 rows below the empty first one.
  for (int k = 0; k < kSystems; ++k) {
    project.createAhs(diag.reporter, cformat("S%03d", k));
    text += cformat("H%-3d", k + 1);
    if (k % 19 == 18) text += "\n";
  }
  addLevel(text);
  packProject(project, diag.reporter);
  ASSERT_EQ(project.zones.count(), 2 * kSystems);
  // Item order is the systems' number order here, which is their name order.
  for (int k = 1; k <= kSystems; ++k) {
    const SimpleAhs& system = *project.ahsByNumber(k);
    // System k's zones take 2k - 1 and 2k. For example, system 130 gets 259 and 260, which fits
    // the 260 zones checked above.
    EXPECT_EQ(project.zones.numberOf(system.returnZone), 2 * k - 1) << system.name;
    EXPECT_EQ(project.zones.numberOf(system.supplyZone), 2 * k) << system.name;
  }
  EXPECT_EQ(diag.reporter.errorCount(), 0);
}

TEST_F(PackTest, ASystemWithoutIconKeepsItsZonesAndPaths) {
  SimpleAhs& system = project.createAhs(diag.reporter, "Sys");
  addLevel(boxWith("Z3"));
  packProject(project, diag.reporter);
  // The drawn zone takes 1 and the system's two zones 2 and 3. With no drawn path, the system's
  // three paths take 1 to 3, and the exhaust path is the third.
  EXPECT_THAT(zoneNames(), ElementsAre("Z3", "Sys(Rec)", "Sys(Sup)"));
  EXPECT_EQ(project.paths.numberOf(system.exhaustPath), 3);
}

TEST_F(PackTest, DuctsJunctionsAndTheirStoredCellsTakeTheNewNumbers) {
  Level& level = addLevel(R"(grid 6 14
..............
..............
..............
..............
..............
..............
@ 3 3 162 7
@ 3 4 145 4
@ 3 6 155 4
@ 3 9 158 2
)");
  // Duct 9 has no item on the level. Junction 7 is tied to it, so it is kept and, as the next
  // comment says, numbered first.
  project.putDuct(project.newDuct(kDirFromBelow), 9);
  project.junctions.at(7)->duct = project.ducts.ref(9);
  project.junctions.at(2)->t = JunctionKind::Terminal;

  packProject(project, diag.reporter);
  // The four items in stored order become 1, 2, 2, 2: junction 7 becomes 1, both items of duct 4
  // take duct 2 because duct 1 went to duct 9, and junction 2 keeps 2.
  EXPECT_THAT(numbers(level.items), ElementsAre(1, 2, 2, 2));
  EXPECT_EQ(project.ducts.at(1)->dir, kDirFromBelow);  // the junction's own duct comes first
  EXPECT_EQ(project.junctions.at(1)->t, JunctionKind::Terminal);
  EXPECT_EQ(project.junctions.at(2)->t, JunctionKind::Junction);
  EXPECT_EQ(project.junctions.count(), 2);
}

TEST_F(PackTest, EveryKindOfIconNumbersItsRecordInItemOrder) {
  Level& level = addLevel(R"(grid 6 20
....................
..S7..X5..N3..Y2..S4
)");
  // Each kind is counted on its own in row order. S7 and S4 become sources 1 and 2, and each other
  // icon is the first or second of its own table.
  packProject(project, diag.reporter);
  EXPECT_THAT(numbers(level.items), ElementsAre(1, 1, 1, 2, 2));
  EXPECT_EQ(project.sourceSinks.at(1)->mult, 7.0f);
  EXPECT_EQ(project.exposures.count(), 2);
  EXPECT_EQ(project.annotations.count(), 1);
}

TEST_F(PackTest, ControlNodesAreNumberedByTheirIconsAndTheTableFollows) {
  // Nodes 1 to 5 in table order; icons name 5 then 2, and a link names a number without node.
  for (int n = 1; n <= 5; ++n) {
    // Nodes c1 to c5 are added in this order, so the table number of each matches its name.
    ControlNode node;
    node.name = cformat("c%d", n);
    project.controls.add(node);
  }
  // Gives node 5 a reference to node 2, so the test can check that references still work after
  // renumbering.
  project.controls.at(5)->input1 = project.controls.ref(2);
  const RecordId five = project.controls.at(5)->id;
  Level& level = addLevel(R"(grid 7 10
..........
..........
@ 2 2 185 5
@ 2 3 170 5
@ 4 2 185 2
@ 4 3 170 2
@ 5 3 170 8
)");
  // oldNumbers lists the old number of each new position. The nodes named by icons come first, in
  // item order (5, then 2), and nodes without icons follow in table order.
  const ControlOrder order = numberControls(project, diag.reporter);
  EXPECT_TRUE(order.changed);
  EXPECT_THAT(order.oldNumbers, ElementsAre(5, 2, 1, 3, 4));  // undrawn nodes kept, in order
  // The link item that names 8, a number with no node, is set to 0.
  EXPECT_THAT(numbers(level.items), ElementsAre(1, 1, 2, 2, 0));
  std::vector<std::string> names;
  for (int n = 1; n <= project.controls.count(); ++n) names.push_back(project.controls.at(n)->name);
  EXPECT_THAT(names, ElementsAre("c5", "c2", "c1", "c3", "c4"));
  // The record id goes with the node to its new number, so node 5's input still finds c2 after the
  // renumbering.
  EXPECT_EQ(project.controls.at(1)->id, five);
  EXPECT_EQ(project.controls.find(project.controls.at(1)->input1)->name, "c2");
}

TEST_F(PackTest, ASuperInstanceIsFollowedByItsOwnNodes) {
  for (int n = 1; n <= 4; ++n) {
    ControlNode node;
    node.name = cformat("c%d", n);
    project.controls.add(node);
  }
  SuperInstanceData instance;
  // The copies are listed as 2 then 1, and that order is kept in the result.
  instance.copies = {project.controls.ref(2), project.controls.ref(1)};
  project.controls.at(4)->type = ControlType::Super;
  project.controls.at(4)->data = instance;
  addLevel(R"(grid 7 10
..........
..........
@ 2 2 185 3
@ 4 2 187 4
)");
  // Node 3's icon comes first and the super instance 4 second. The instance's copies follow it at
  // once, in the order of its list, before any other node.
  const ControlOrder order = numberControls(project, diag.reporter);
  EXPECT_THAT(order.oldNumbers, ElementsAre(3, 4, 2, 1));
}

TEST_F(PackTest, ADueRenumberingMarksTheProjectModified) {
  addLevel(boxWith("Z1"));
  packProject(project, diag.reporter);
  // Clearing the marks shows that packing a project that is already in order reports no change and
  // marks nothing.
  project.marks = {};
  EXPECT_FALSE(packProject(project, diag.reporter));
  EXPECT_FALSE(project.marks.modified);

  // Adding an unnamed zone sets renumberDue. The next pack drops the zone, returns true, marks the
  // project modified and clears the flag.
  project.addZone(project.newZone());  // no icon names it: it is dropped
  EXPECT_TRUE(project.marks.renumberDue);
  EXPECT_TRUE(packProject(project, diag.reporter));
  EXPECT_TRUE(project.marks.modified);
  EXPECT_FALSE(project.marks.renumberDue);
  EXPECT_EQ(project.zones.count(), 1);
}

}  // namespace
}  // namespace mz::test
