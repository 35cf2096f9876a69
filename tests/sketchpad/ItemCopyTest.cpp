/*
 * Checks copyIconRecord and copyDuctRecord, which duplicate the project record behind an icon onto
 * a target level and return the new record's number, or 0 when the icon has no record of its own.
 * CopyFixture builds one project with a super airflow path, a filtered duct segment, a terminal,
 * and a pair of junctions joined by a vertical duct. Each is filtered through a filter with a
 * distinct relative loading and, except for the vertical duct, tied to one shared control node.
 * The tests check that copies own new filters, implicit paths and vertical ducts, drop the
 * control, stand on the target level and leave the original unchanged.
 */
#include "sketchpad/ItemCopy.h"

#include <gtest/gtest.h>

#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Returns a default-constructed element carrying only the given name.
template <class T>
T named(const char* name) {
  T element;
  element.name = name;
  return element;
}

// A project with one level, a filter with a loading, a super airflow element of two sub-elements
// (the first filtered), a control node, and records of every kind that use them.
struct CopyFixture : ::testing::Test {
  CopyFixture() {
    Project& p = project;
    level = Levels::ref(&p.addLevel(nullptr));
    // The second level is added above the lowest one and becomes the copy target upperLevel.
    Level& upper = p.addLevel(p.levels.lowest());
    upperLevel = Levels::ref(&upper);
    const auto low = ElementList<AirflowElement>::ref(
        &p.airflowElements.addElement(named<AirflowElement>("low")));
    const auto high = ElementList<AirflowElement>::ref(
        &p.airflowElements.addElement(named<AirflowElement>("high")));
    AirflowElement super = named<AirflowElement>("super");
    super.type = kSuperAirflowType;
    // Two sub-elements, of which the first is the filtered one, as the fixture's comment says.
    super.typeData = SuperAirflowData{{{low, 0.5f, true, false}, {high, 2.0f, false, true}}, 0};
    superRef = ElementList<AirflowElement>::ref(&p.airflowElements.addElement(super));
    filterElement =
        ElementList<FilterElement>::ref(&p.filterElements.addElement(named<FilterElement>("fe")));
    control = p.controls.ref(p.controls.add(ControlNode{}));

    zone = p.addZone(p.newZone());
    AirflowPath path = p.newPath({kDirRight, -1, zone});
    path.element = superRef;
    path.filter = filterWithLoading(0.25f);
    path.control = control;
    path.wazm = 90.0f;
    pathNumber = p.addPath(path);
    // Gives the path its implicit paths, two here, one for each sub-element of the super element.
    p.setImplicitPaths(*p.paths.at(pathNumber));

    DuctSegment segment = p.newDuct(2);
    segment.filter = filterWithLoading(0.5f);
    segment.control = control;
    segmentNumber = p.addDuct(segment);

    Junction terminal = p.newJunction(kTerminalIcon);
    terminal.t = JunctionKind::Terminal;
    terminal.terminal.filter = filterWithLoading(0.75f);
    terminal.control = control;
    terminalNumber = p.addJunction(terminal);

    // A junction upstairs owning the vertical duct to the junction below it.
    belowNumber = p.addJunction(p.newJunction(duct::kJunctionUp));
    // The upper junction goes down, and it is the one that owns the vertical duct to the lower
    // junction.
    upNumber = p.addJunction(p.newJunction(duct::kJunctionDown));
    DuctSegment vertical = p.newDuct(kDirToBelow);
    vertical.from = p.junctions.ref(upNumber);
    vertical.to = p.junctions.ref(belowNumber);
    vertical.filter = filterWithLoading(0.125f);
    const int verticalNumber = p.addDuct(vertical);
    // Ownership is recorded on the upper junction's duct field; the copy test reads it from there.
    p.junctions.at(upNumber)->duct = p.ducts.ref(verticalNumber);
  }

  // Each call adds a new filter with one sub-element, so every record's filter can be told apart
  // by its loading (0.25, 0.5, 0.75 or 0.125).
  Ref<Filter> filterWithLoading(float relativeLoading) {
    Filter f;
    f.element = filterElement;
    f.subElements.push_back({relativeLoading, filterElement, {}});
    return project.filters.ref(project.addFilter(f));
  }
  const Filter& filterOf(Ref<Filter> ref) const { return *project.filters.find(ref); }

  Project project;
  Ref<Level> level, upperLevel;
  Ref<AirflowElement> superRef;
  Ref<FilterElement> filterElement;
  Ref<ControlNode> control;
  int zone = 0, pathNumber = 0, segmentNumber = 0, terminalNumber = 0;
  int belowNumber = 0, upNumber = 0;
};

TEST_F(CopyFixture, PathCopyOwnsItsFilterAndImplicitPathsAndDropsTheControl) {
  const std::vector<Ref<AirflowPath>> originalImplicit =
      project.paths.at(pathNumber)->implicitPaths;
  const Ref<Filter> originalFilter = project.paths.at(pathNumber)->filter;
  const int uses = project.airflowElements.find(superRef)->useCount;

  // The path is copied onto the upper level.
  const int copyNumber = copyIconRecord(project, icon::kPath, pathNumber, {upperLevel});
  ASSERT_GT(copyNumber, 0);
  const AirflowPath& original = *project.paths.at(pathNumber);
  const AirflowPath& copy = *project.paths.at(copyNumber);

  // The original keeps its implicit paths, filter and control.
  EXPECT_EQ(original.implicitPaths, originalImplicit);
  EXPECT_EQ(original.filter, originalFilter);
  EXPECT_EQ(original.control, control);
  ASSERT_EQ(copy.implicitPaths.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Each implicit path of the copy is a new record on the target level, without a control.
    EXPECT_NE(copy.implicitPaths[i], originalImplicit[i]);
    const AirflowPath& implicit = *project.paths.find(copy.implicitPaths[i]);
    EXPECT_EQ(implicit.level, upperLevel);
    EXPECT_TRUE(implicit.control.empty());
  }
  // The filtered sub-element filters through the copy's own filter.
  EXPECT_EQ(project.paths.find(copy.implicitPaths[0])->filter, copy.filter);
  EXPECT_NE(copy.filter, originalFilter);
  EXPECT_FLOAT_EQ(filterOf(copy.filter).subElements.at(0).relativeLoading, 0.25f);
  EXPECT_TRUE(copy.control.empty());
  EXPECT_EQ(copy.level, upperLevel);
  // The copy's wind azimuth is below zero, although the original's is 90.
  EXPECT_LT(copy.wazm, 0.0f);
  // The copy adds one use of the super element.
  EXPECT_EQ(project.airflowElements.find(superRef)->useCount, uses + 1);
}

// The host behind wall deletion: a deleted path with a super element takes its implicit paths.
TEST_F(CopyFixture, DeletedSuperPathTakesItsImplicitPathsAlong) {
  const std::vector<Ref<AirflowPath>> implicit = project.paths.at(pathNumber)->implicitPaths;
  ASSERT_EQ(implicit.size(), 2u);
  test::Diagnostics diag;
  ProjectSketchHost host{project, diag.reporter};
  // Deleting the path frees both of its implicit paths as well.
  host.deletePath(pathNumber);
  EXPECT_EQ(project.paths.at(pathNumber), nullptr);
  for (Ref<AirflowPath> ref : implicit) EXPECT_EQ(project.paths.find(ref), nullptr);
}

TEST_F(CopyFixture, SegmentAndTerminalCopiesOwnTheirFilters) {
  const int segmentCopy = copyDuctRecord(project, icon::kSegmentRight, segmentNumber, {level});
  const int terminalCopy = copyDuctRecord(project, kTerminalIcon, terminalNumber, {level});
  ASSERT_GT(segmentCopy, 0);
  ASSERT_GT(terminalCopy, 0);
  const DuctSegment& s = *project.ducts.at(segmentCopy);
  const Junction& t = *project.junctions.at(terminalCopy);
  // Both filters are new records that carry the original loadings, 0.5 and 0.75.
  EXPECT_NE(s.filter, project.ducts.at(segmentNumber)->filter);
  EXPECT_FLOAT_EQ(filterOf(s.filter).subElements.at(0).relativeLoading, 0.5f);
  EXPECT_NE(t.terminal.filter, project.junctions.at(terminalNumber)->terminal.filter);
  EXPECT_FLOAT_EQ(filterOf(t.terminal.filter).subElements.at(0).relativeLoading, 0.75f);
  EXPECT_TRUE(s.control.empty());
  EXPECT_TRUE(t.control.empty());
  EXPECT_TRUE(t.isTerminal());
  // Editing a copy's filter leaves the original's as it was.
  project.filters.find(s.filter)->subElements[0].relativeLoading = 0.9f;
  EXPECT_FLOAT_EQ(filterOf(project.ducts.at(segmentNumber)->filter).subElements[0].relativeLoading,
                  0.5f);
}

TEST_F(CopyFixture, JunctionCopyKeepsADownwardDuctOnlyWhereItsCellGoesDown) {
  const Ref<DuctSegment> originalDuct = project.junctions.at(upNumber)->duct;
  const int ducts = project.ducts.count();

  // The second and third fields say whether the target cell goes down and which junction lies
  // below it. A flat copy gets no duct and creates no duct record.
  const int flat = copyDuctRecord(project, duct::kJunctionDown, upNumber, {level, false, {}});
  EXPECT_TRUE(project.junctions.at(flat)->duct.empty());
  EXPECT_EQ(project.ducts.count(), ducts);

  const Ref<Junction> below = project.junctions.ref(belowNumber);
  const int down =
      copyDuctRecord(project, duct::kJunctionDown, upNumber, {upperLevel, true, below});
  const Junction& copy = *project.junctions.at(down);
  ASSERT_FALSE(copy.duct.empty());
  EXPECT_NE(copy.duct, originalDuct);
  const DuctSegment& vertical = *project.ducts.find(copy.duct);
  EXPECT_EQ(vertical.from, project.junctions.ref(down));
  EXPECT_EQ(vertical.to, below);
  EXPECT_NE(vertical.filter, project.ducts.find(originalDuct)->filter);
  // The original still owns its duct, between its own two junctions.
  const DuctSegment& kept = *project.ducts.find(originalDuct);
  EXPECT_EQ(kept.from, project.junctions.ref(upNumber));
  EXPECT_EQ(project.junctions.at(upNumber)->duct, originalDuct);
}

TEST_F(CopyFixture, ItemsWithoutOwnRecordsCopyNothing) {
  const int paths = project.paths.count();
  const int zones = project.zones.count();
  struct Case {
    std::uint8_t code;
    int number;
  };
  // A phantom, the ambient icon, an AHS icon, and path numbers 0 and 999, which have no record,
  // all yield 0.
  for (const Case& c : {Case{icon::kPhantom, zone}, Case{icon::kAmbient, -1}, Case{icon::kAhs, 1},
                        Case{icon::kPath, 0}, Case{icon::kPath, 999}}) {
    EXPECT_EQ(copyIconRecord(project, c.code, c.number, {level}), 0) << int(c.code);
  }
  // A plain duct icon is not a segment's own icon, so nothing is copied.
  EXPECT_EQ(copyDuctRecord(project, icon::kDuctHorizontal, segmentNumber, {level}), 0);
  EXPECT_EQ(project.paths.count(), paths);
  // The refused copies add no paths or zones.
  EXPECT_EQ(project.zones.count(), zones);
}

TEST_F(CopyFixture, ZoneSourceExposureAndNoteCopiesAreNewRecordsWithTheData) {
  project.zones.at(zone)->name = "office";
  project.zones.at(zone)->control = control;
  SourceSink css = project.newSourceSink();
  css.zone = project.zones.ref(zone);
  css.mult = 2.5f;
  css.control = control;
  const int cssNumber = project.addCss(css);
  Exposure exposure = project.newExposure();
  exposure.description = "visitor";
  const int exposureNumber = project.addExposure(exposure);
  const int note = project.addNote(Annotation{{}, "north door"});

  // The zone copy goes onto the upper level. The other three copies go onto the first level.
  const int zoneCopy = copyIconRecord(project, icon::kZone, zone, {upperLevel});
  const int cssCopy = copyIconRecord(project, icon::kSourceSink, cssNumber, {level});
  const int exposureCopy = copyIconRecord(project, icon::kExposure, exposureNumber, {level});
  const int noteCopy = copyIconRecord(project, icon::kAnnotation, note, {level});
  EXPECT_NE(zoneCopy, zone);
  EXPECT_EQ(project.zones.at(zoneCopy)->name, "office");
  EXPECT_EQ(project.zones.at(zoneCopy)->level, upperLevel);
  // Copies keep their data but drop the control node.
  EXPECT_TRUE(project.zones.at(zoneCopy)->control.empty());
  EXPECT_NE(cssCopy, cssNumber);
  EXPECT_FLOAT_EQ(project.sourceSinks.at(cssCopy)->mult, 2.5f);
  EXPECT_TRUE(project.sourceSinks.at(cssCopy)->control.empty());
  EXPECT_EQ(project.exposures.at(exposureCopy)->description, "visitor");
  EXPECT_EQ(project.annotations.at(noteCopy)->text, "north door");
  EXPECT_NE(noteCopy, note);
}

}  // namespace
}  // namespace mz
