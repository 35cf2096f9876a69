// Coupling with a CFD program: the building rules in their order with their messages and cells,
// the boundary condition or refusal of every element type, and the coupling file read against
// the project (a missing, cut-short or other project's file is an error naming it).

#include "simulation/CFD.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "sketchpad/CheckProblems.h"
#include "sketchpad/SketchSymbols.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One level: CFD rooms A (zone 1) and B (zone 2), the hall (zone 3). Path 1 joins the hall and
// room A through an orifice, with the CFD id "pA"; path 2 the hall and ambient. Source 1 is a
// constant coefficient source in room A with the id "sA".
struct CfdBuilding {
  Project project;
  // Set by the constructor. Every item is placed on this level, and check() requires each problem
  // to name it.
  Level* level = nullptr;

  CfdBuilding() {
    level = &project.addLevel(nullptr);
    level->name = "Ground";
    const std::pair<const char*, std::string_view> elements[] = {
        {"orf", "plr_orfc"}, {"qfr", "qfr_qab"}, {"door", "dor_door"},  {"cmf", "fan_cmf"},
        {"cvf", "fan_cvf"},  {"fan", "fan_fan"}, {"spline", "csf_fsp"}, {"super", "sup_afe"},
    };
    for (auto [name, keyword] : elements) {
      AirflowElement e;
      e.name = name;
      // An element's type is the position of its keyword in kFlowElementKeywords. A keyword
      // missing from the table would leave the type at its default.
      for (std::size_t t = 0; t < kFlowElementKeywords.size(); ++t)
        if (kFlowElementKeywords[t] == keyword) e.type = static_cast<std::int16_t>(t);
      project.airflowElements.addElement(e);
    }
    // Source element types 0 ("ccf") and 1 ("prs"). The rule test below shows that a source of
    // "prs" is refused.
    for (auto [type, name] : {std::pair<std::int16_t, const char*>{0, "ccf"}, {1, "prs"}}) {
      SourceElement e;
      e.type = type;
      e.name = name;
      project.sourceElements.addElement(e);
    }
    // The zones become 1, 2 and 3 in this order. Only the two with a non-empty id get the CFD
    // flag, and the one with the empty id is named "hall".
    for (const char* id : {"A", "B", ""}) {
      Zone zone = project.newZone();
      zone.name = *id ? std::string("room").append(id) : std::string("hall");
      zone.cfdId = id;
      if (*id) zone.flags |= ZoneFlag::Cfd;
      project.addZone(zone);
    }
    // Path 1 runs from the hall to room A with the id pA at cell 5 10. Path 2 runs from ambient
    // (-1) to the hall without an id at cell 5 20.
    addPath(3, 1, "orf", "pA", 5, 10);
    addPath(-1, 3, "orf", "", 5, 20);
    SourceSink source = project.newSourceSink();
    source.zone = project.zones.ref(1);
    source.element = ElementList<SourceElement>::ref(project.sourceElements.findElement("ccf"));
    source.cfdId = "sA";
    level->items.push_back({8, 8, icon::kSourceSink, project.addCss(source)});
  }

  // Creates a path between zones from and to (-1 is ambient) with the given element and CFD id. It
  // places the path's icon at row and column on the level and returns its number.
  int addPath(int from, int to, const char* element, const char* id, int row, int column) {
    AirflowPath path = project.newPath({kDirRight, from, to});
    path.element = ElementList<AirflowElement>::ref(project.airflowElements.findElement(element));
    path.cfdId = id;
    const int number = project.addPath(path);
    level->items.push_back(
        {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), icon::kPath, number});
    return number;
  }
  void setElement(int path, const char* element) {
    project.paths.at(path)->element =
        ElementList<AirflowElement>::ref(project.airflowElements.findElement(element));
  }
  // The problems as "row col: text".
  std::vector<std::string> check(bool expected) {
    ProblemList problems;
    EXPECT_EQ(checkCfdBuilding(project, problems), expected);
    std::vector<std::string> out;
    for (const Problem& p : problems.displayed()) {
      EXPECT_EQ(p.level, Levels::ref(level));
      out.push_back(std::to_string(p.row) + " " + std::to_string(p.column) + ": " + p.text);
    }
    return out;
  }
};

// A problem as CfdBuilding::check lists it.
std::string at(std::string_view cell, std::string_view text) {
  return std::string(cell).append(": ").append(text);
}

TEST(CfdBuilding, EachRuleWithItsMessageAtTheItemsCellStoppingAfterTheFirstThatFinds) {
  // The path that joins the two CFD rooms is placed at cell 7 7, and the terminal at 9 9, so these
  // are the cells where the messages appear.
  const std::string adjacent = at("7 7", cfdmsg::kAdjacentZones);
  const std::string ducts = at("9 9", cfdmsg::kDuctsInZone);
  // Each case makes one change to a fresh building. At most one rule reports, except the source
  // rule, which lists both of its findings. ctype 1 lets a quadratic element pass, while 2 and 3
  // refuse quadratic and super elements.
  const struct {
    const char* what;
    std::function<void(CfdBuilding&)> change;
    std::vector<std::string> problems;  // newest first
  } cases[] = {
      {"nothing wrong", [](CfdBuilding&) {}, {}},
      // Only the adjacency, although the path also lacks its id.
      {"two CFD zones joined",
       [](CfdBuilding& b) { b.addPath(1, 2, "orf", "", 7, 7); },
       {adjacent}},
      {"a terminal in a CFD zone",
       [](CfdBuilding& b) {
         // A terminal junction in zone 2, which is room B and a CFD zone.
         Junction terminal = b.project.newJunction(kTerminalIcon);
         terminal.zone = b.project.zones.ref(2);
         b.level->items.push_back({9, 9, kTerminalIcon, b.project.addJunction(terminal)});
       },
       {ducts}},
      {"a terminal in the hall",
       [](CfdBuilding& b) {
         Junction junction = b.project.newJunction(kTerminalIcon);
         junction.zone = b.project.zones.ref(3);
         b.level->items.push_back({9, 9, kTerminalIcon, b.project.addJunction(junction)});
       },
       {}},
      {"a path into a CFD zone without an id",
       [](CfdBuilding& b) { b.project.paths.at(1)->cfdId.clear(); },
       {at("5 10", cfdmsg::kPathWithoutId)}},
      {"a path of the hall without an id",
       [](CfdBuilding& b) { b.addPath(3, -1, "orf", "", 6, 6); },
       {}},
      {"a source without id and of another model",
       [](CfdBuilding& b) {
         SourceSink& s = *b.project.sourceSinks.at(1);
         s.cfdId.clear();
         s.element = ElementList<SourceElement>::ref(b.project.sourceElements.findElement("prs"));
       },
       {at("8 8", cfdmsg::kSourceNotConstant), at("8 8", cfdmsg::kSourceWithoutId)}},
      {"a source in the hall without id",
       [](CfdBuilding& b) {
         SourceSink& s = *b.project.sourceSinks.at(1);
         s.cfdId.clear();
         s.zone = b.project.zones.ref(3);
       },
       {}},
      {"ducts before the missing id",
       [](CfdBuilding& b) {
         b.project.paths.at(1)->cfdId.clear();
         Junction terminal = b.project.newJunction(kTerminalIcon);
         terminal.zone = b.project.zones.ref(1);
         b.level->items.push_back({9, 9, kTerminalIcon, b.project.addJunction(terminal)});
       },
       {ducts}},
      // "MULZON -> CFD": the CFD side does not answer back, so any element may be used.
      {"a quadratic element one way",
       [](CfdBuilding& b) {
         b.project.settings.runControl.ctype = 1;
         b.setElement(1, "qfr");
       },
       {}},
      {"a quadratic element both ways",
       [](CfdBuilding& b) {
         b.project.settings.runControl.ctype = 2;
         b.setElement(1, "qfr");
       },
       {at("5 10", cfdmsg::kQuadratic)}},
      {"a super element both ways",
       [](CfdBuilding& b) {
         b.project.settings.runControl.ctype = 3;
         b.setElement(1, "super");
       },
       {at("5 10", cfdmsg::kSuper)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CfdBuilding b;
    c.change(b);
    // The expected return follows from whether the case lists any problems.
    EXPECT_EQ(b.check(!c.problems.empty()), c.problems);
  }
}

TEST(CfdBuilding, InterfacePathsTakeTheBoundaryTheirElementImposes) {
  CfdBuilding b;
  // Coupling type 3, as in the super element case above, which is where the rule check runs on
  // interface paths.
  b.project.settings.runControl.ctype = 3;
  const int fan = b.addPath(1, 3, "cmf", "pFan", 6, 6);
  // Both paths are seeded with the opposite of what their elements impose, so the check must write
  // the right boundary.
  b.project.paths.at(1)->cfdValues[0] = 0;
  b.project.paths.at(fan)->cfdValues[0] = 1;
  b.project.paths.at(2)->cfdValues[0] = 0;  // no CFD id: left alone
  EXPECT_THAT(b.check(false), IsEmpty());
  EXPECT_EQ(b.project.paths.at(1)->cfdValues[0], 1);    // "Pressure"
  EXPECT_EQ(b.project.paths.at(fan)->cfdValues[0], 0);  // "Mass Flow Rate"
  EXPECT_EQ(b.project.paths.at(2)->cfdValues[0], 0);
  // Without the list the refusal is still told, and nothing is listed.
  b.setElement(1, "door");
  // A door is refused here: the call returns true even with no problem list to fill.
  EXPECT_TRUE(checkCfdInterfacePaths(b.project, nullptr));
}

TEST(CfdInterfaceRule, EveryElementTypeHasItsBoundaryOrItsRefusal) {
  for (std::int16_t type = 0; type <= kSuperAirflowType; ++type) {
    SCOPED_TRACE(kFlowElementKeywords[static_cast<std::size_t>(type)]);
    const CfdInterfaceRule rule = cfdInterfaceRule(type);
    std::optional<CfdBoundary> boundary;
    std::string_view refusal;
    // The ranges follow the order of the keyword table. Each type gets either a boundary or a
    // refusal, and the other stays empty.
    if (type <= 13)
      boundary = CfdBoundary::Pressure;
    else if (type <= 17)
      refusal = cfdmsg::kQuadratic;
    else if (type <= 19)
      refusal = cfdmsg::kTwoWay;
    else if (type <= 21)
      boundary = CfdBoundary::MassFlowRate;
    else if (type == 22)
      refusal = cfdmsg::kPerformanceFan;
    else if (type <= 26)
      refusal = cfdmsg::kSpline;
    else
      refusal = cfdmsg::kSuper;
    EXPECT_EQ(rule.boundary, boundary);
    EXPECT_EQ(rule.refusal, refusal);
  }
}

// The coupling file of room A beside a project named "bldg" that has the path ids pA and pB and
// the source id sA.
struct CouplingFile {
  test::TempDir dir;
  CfdBuilding b;
  CouplingFile() {
    // The coupling files live in the project's folder and are named after the project, so the test
    // directory and "bldg" decide the file path.
    b.project.settings.path = dir.path().string();
    b.project.settings.name = "bldg";
    // Path pB runs from the hall to room B, which the file of room B below must name.
    b.addPath(3, 2, "orf", "pB", 6, 6);
  }
  // The file name is the project name, an underscore and the zone's CFD id.
  std::filesystem::path file() const { return dir / "bldg_A.cpl0"; }
};

TEST(CouplingFile, IsReadAgainstTheProjectAndEveryFailureNamesTheFile) {
  const std::string header = "CPL0file MulzonW 3.0\n";
  const struct {
    const char* what;
    std::optional<std::string> text;  // nothing: no file
    // Every id in the file must exist in the project, but project ids that the file leaves out are
    // fine, as "no sources" lists only pB. The header must match in both program name and version.
    std::string message;              // empty: the file matches; @ stands for its path
  } cases[] = {
      {"matching", header + "2\npA\npB\n1\nsA\n", ""},
      {"no sources", header + "1\npB\n0\n", ""},
      {"missing", std::nullopt, "Unable to open the CPL0 file:\n@"},
      {"empty", "", "Invalid header in the CPL0 file:\n@"},
      {"another program's", "CPL0file Mulzon 3.0\n0\n0\n", "Invalid header in the CPL0 file:\n@"},
      {"another version", "CPL0file MulzonW 2.4\n0\n0\n", "Invalid header in the CPL0 file:\n@"},
      {"cut in the paths", header + "2\npA\n", "The CPL0 file is cut short or damaged:\n@"},
      {"cut before the sources", header + "1\npA\n", "The CPL0 file is cut short or damaged:\n@"},
      {"a count that is no number", header + "two\npA\npB\n0\n",
       "The CPL0 file is cut short or damaged:\n@"},
      {"a negative count", header + "-1\n0\n", "The CPL0 file is cut short or damaged:\n@"},
      {"another project's path", header + "2\npA\npZ\n1\nsA\n",
       "CPL0 file - Path CFD ID (pZ) from:\n@\nis not present in this MULZON project."},
      {"another project's source", header + "1\npA\n1\nsZ\n",
       "CPL0 file - Source/Sink CFD ID (sZ) from:\n@\nis not present in this MULZON project."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CouplingFile f;
    if (c.text) test::writeFile(f.file(), *c.text);
    Diagnostics d;
    EXPECT_EQ(checkCouplingFile(d.reporter, f.b.project, f.file()), c.message.empty());
    if (c.message.empty()) {
      EXPECT_THAT(d.messages(), IsEmpty());
      continue;
    }
    std::string message = c.message;
    // The expected text names the actual temporary path in place of @.
    message.replace(message.find('@'), 1, f.file().string());
    EXPECT_THAT(d.messages(), ElementsAre(message));
    // Unlike field refusals, each coupling failure counts as one error.
    EXPECT_EQ(d.reporter.errorCount(), 1);
  }
}

TEST(CouplingFile, EveryCfdZoneHasItsOwnFileAndAFolderInItsPlaceIsNoFile) {
  CouplingFile f;
  // Zone 2 is room B, so its file is bldg_B.cpl0 in the same folder.
  EXPECT_EQ(couplingFilePath(f.b.project, *f.b.project.zones.at(2)), f.dir / "bldg_B.cpl0");
  test::writeFile(f.file(), "CPL0file MulzonW 3.0\n1\npA\n1\nsA\n");
  // A folder where B's file should be is reported as unopenable, and A's valid file adds no
  // message.
  std::filesystem::create_directory(f.dir / "bldg_B.cpl0");
  Diagnostics d;
  EXPECT_FALSE(checkCouplingFiles(d.reporter, f.b.project));
  EXPECT_THAT(
      d.messages(),
      ElementsAre(
          std::string("Unable to open the CPL0 file:\n").append((f.dir / "bldg_B.cpl0").string())));
  std::filesystem::remove(f.dir / "bldg_B.cpl0");
  // With a valid file in the folder's place, both zones pass.
  test::writeFile(f.dir / "bldg_B.cpl0", "CPL0file MulzonW 3.0\n1\npB\n0\n");
  Diagnostics again;
  EXPECT_TRUE(checkCouplingFiles(again.reporter, f.b.project));
  EXPECT_THAT(again.messages(), IsEmpty());
}

}  // namespace
}  // namespace mz
