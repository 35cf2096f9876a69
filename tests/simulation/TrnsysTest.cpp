// The TRNSYS ".air" file: the small office against the file worked out by hand, each kind of path
// line with its inputs and outputs, the simple-AHS points, and the refusals that leave no file.

#include "simulation/Trnsys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::filesystem::path dataDir() {
  const char* data = std::getenv("MULZON_TEST_DATA");
  return data ? std::filesystem::path(data) : std::filesystem::path("tests/data");
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines between a section's "-999 ..." head and the next one.
std::vector<std::string> section(const std::string& text, std::string_view head) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with("-999 ")) {
      if (inside) break;
      inside = line == head;
      continue;
    }
    if (inside) out.push_back(line);
  }
  return out;
}

// The fixture as read; its reading's notices are not the test's.
std::unique_ptr<Project> office() {
  Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  EXPECT_EQ(readProject(d.reporter, project, info, dataDir() / "prj" / "trnsys-office.prj"), 0);
  project->currentLevel = Levels::ref(project->levels.lowest());
  return project;
}

TEST(TrnsysFile, TheOfficeMatchesTheFileWorkedOutByHandLineByLine) {
  Diagnostics d;
  auto project = office();
  test::TempDir dir;
  const auto target = dir / "coupled.air";
  SystemDisk disk;
  ASSERT_TRUE(writeTrnsysFile(d.reporter, *project, target, disk));
  std::string expected = test::readFile(dataDir() / "simulation" / "trnsys-office.air");
  expected.replace(expected.find("@TARGET@"), 8, target.string());
  const std::vector<std::string> want = linesOf(expected);
  const std::vector<std::string> got = linesOf(test::readFile(target));
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "(missing)", i < want.size() ? want[i] : "(none)")
        << "line " << i + 1;
  // Every line ends with a line end, the zone lines with a blank before it.
  EXPECT_EQ(test::readFile(target), expected);
  EXPECT_THAT(d.messages(), IsEmpty());
  std::vector<std::string> status;
  for (const UiEvent& e : d.ui.eventsOf(UiEvent::Kind::Status)) status.push_back(e.text);
  EXPECT_THAT(status,
              ElementsAre("Creating trnsys-office.AIR file", "trnsys-office.AIR file created"));
  // Written through a fresh file: nothing else is left in the folder.
  EXPECT_THAT(test::folderNames(dir.path()), ElementsAre("coupled.air"));
}

// Path 4 (from ambient into the lobby, 1.5 m up) with another element: its lines, the inputs
// after the door's (8) and which of its two flows the coupled program can read.
TEST(TrnsysFile, EachElementKindGivesItsPathLinesInputsAndOutputs) {
  struct Case {
    std::string_view keyword;
    bool scheduled;
    int elements;                    // exported elements (the new one is number 5)
    std::vector<std::string> lines;  // path 4's, numbered after the door's two
    std::string input;               // the ninth required input, if any
    bool reverseFlow;                // the lobby-to-ambient flow is available
    std::vector<std::string> messages;
  };
  const std::string adjustable =
      "         9     Adjustable opening from zone Ambient to zone Lobby/Ground (path 4)";
  const Case cases[] = {
      {"plr_orfc", false, 5, {"5 4 3 1.500 1 5 1 0 0 0 -1 1.0"}, "", true, {}},
      {"plr_orfc", true, 5, {"5 4 3 1.500 1 5 1 9 0 0 -1 1.0"}, adjustable, true, {}},
      {"plr_qcn", false, 5, {"5 4 3 1.500 2 5 1 0 0 0 -1 1.0"}, "", true, {}},
      {"plr_fcn", false, 5, {"5 4 3 1.500 3 5 1 0 0 0 -1 1.0"}, "", true, {}},
      {"plr_shaft", false, 5, {"5 4 3 1.500 1 5 1 0 0 0 -1 1.0"}, "", true, {}},
      {"dor_pl2",
       true,
       5,
       {"5 4 3 2.000 1 5 1 9 0 0 -1 1.0", "6 4 3 1.000 1 5 1 9 0 0 -1 1.0"},
       adjustable,
       true,
       {}},
      // A fan gives its own flow only; the value is its design flow.
      {"fan_cmf", false, 4, {"5 4 3 0.0 0 0 1.0 0 0 0.0 0.0 0.05"}, "", false, {}},
      {"fan_cmf",
       true,
       4,
       {"5 4 3 0.0 0 0 1.0 9 0 0.0 0.0 0.05"},
       "         9     Forced flow from zone Ambient to zone Lobby/Ground",
       false,
       {}},
      {"plr_bdq", true, 4, {}, "", false, {"Invalid flow element in path 4"}},
      {"qfr_qab", false, 4, {}, "", false, {"Invalid flow element in path 4"}},
      {"fan_cvf", false, 4, {}, "", false, {"Invalid flow element in path 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + (c.scheduled ? " scheduled" : ""));
    Diagnostics d;
    auto project = office();
    AirflowElement e;
    e.name = "zz";  // after the file's four in name order
    for (std::size_t t = 0; t < kFlowElementKeywords.size(); ++t)
      if (kFlowElementKeywords[t] == c.keyword) e.type = static_cast<std::int16_t>(t);
    e.typeData = defaultAirflowData(e.type);
    if (auto* two = std::get_if<TwoOpeningData>(&e.typeData)) two->dh = 1.0f;
    if (auto* fan = std::get_if<ConstantFlowData>(&e.typeData)) fan->flow = 0.05f;
    AirflowPath& path = *project->paths.at(4);
    path.element = ElementList<AirflowElement>::ref(&project->airflowElements.addElement(e));
    if (c.scheduled) path.schedule = project->paths.at(3)->schedule;

    const std::string text = trnsysText(d.reporter, *project, "/x.air");
    std::vector<std::string> paths = section(text, "-999 paths:");
    ASSERT_EQ(paths.size(), 5u + c.lines.size());
    EXPECT_EQ(std::vector<std::string>(paths.begin() + 4, paths.end() - 1), c.lines);
    EXPECT_EQ(linesOf(text)[1], cformat("2 %d 4 %zu", c.elements, paths.size()));
    const std::vector<std::string> io = section(text, "-999 inputs & outputs:");
    ASSERT_FALSE(io.empty());
    EXPECT_EQ(io[0].substr(0, io[0].find(' ')), c.input.empty() ? "8" : "9");
    bool reverse = false, forward = false;
    for (std::size_t i = 1; i < io.size(); ++i) {
      reverse = reverse || io[i].ends_with(" 4 3");
      forward = forward || io[i].ends_with(" 3 4");
    }
    EXPECT_EQ(reverse, c.reverseFlow);
    EXPECT_EQ(forward, !c.lines.empty());
    // The last required input: the door's, or the path's own.
    const std::size_t outputs = text.find("\n\n       ********** AVAILABLE OUTPUTS");
    const std::size_t last = text.rfind('\n', outputs - 1) + 1;
    EXPECT_EQ(text.substr(last, outputs - last),
              c.input.empty() ? "         8     Adjustable opening from zone Office/Ground to "
                                "zone Lobby/Ground (path 3)"
                              : c.input);
    EXPECT_EQ(d.messages(), c.messages);
  }
}

// A super element's parent carries no flow of its own: its implicit paths are written instead,
// and the parent is no error.
TEST(TrnsysFile, ASuperElementsImplicitPathsStandForItsParent) {
  Diagnostics d;
  auto project = office();
  AirflowElement super;
  super.name = "zz";
  super.type = kSuperAirflowType;
  SuperAirflowData parts;
  parts.subElements.push_back(
      {ElementList<AirflowElement>::ref(project->airflowElements.findElement("orifice")), 0.5f});
  super.typeData = parts;
  AirflowPath& parent = *project->paths.at(4);
  parent.element = ElementList<AirflowElement>::ref(&project->airflowElements.addElement(super));
  project->setImplicitPaths(parent);
  ASSERT_EQ(project->paths.count(), 6);
  const std::string text = trnsysText(d.reporter, *project, "/x.air");
  EXPECT_THAT(d.messages(), IsEmpty());
  const std::vector<std::string> paths = section(text, "-999 paths:");
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(paths[4], "5 4 2 1.000 2 1 2 0 0 0 180 1.0");
  EXPECT_EQ(paths[5], "6 4 3 2.000 1 4 1 0 0 0 -1 1.0");
  // Without its implicit paths the parent's flow would be lost: that is reported.
  project->deleteImplicitPaths(parent);
  Diagnostics alone;
  trnsysText(alone.reporter, *project, "/x.air");
  EXPECT_THAT(alone.messages(), ElementsAre("Invalid flow element in path 4"));
}

TEST(TrnsysFile, SimpleAhsPointsAreSystemFlowInputsAndTheSystemsOwnPathsAreLeftOut) {
  Diagnostics d;
  auto project = office();
  SimpleAhs& system = project->createAhs(d.reporter, "ahs");
  // Zones 4 and 5 are the system's; ambient becomes 6.
  AirflowPath supply = project->newPath({});
  supply.flags = PathFlag::AhsPoint;
  supply.from = system.supplyZone;
  supply.to = project->zones.ref(2);
  supply.Fahs = 0.125f;
  AirflowPath back = supply;
  back.from = project->zones.ref(2);
  back.to = system.returnZone;
  back.Fahs = 0.1f;
  project->addPath(supply);
  project->addPath(back);
  const std::string text = trnsysText(d.reporter, *project, "/x.air");
  EXPECT_THAT(d.messages(), IsEmpty());
  EXPECT_EQ(linesOf(text)[1], "2 4 6 8");
  const std::vector<std::string> paths = section(text, "-999 paths:");
  ASSERT_EQ(paths.size(), 8u);
  EXPECT_EQ(paths[6], "7 5 2 0.0 0 0 1 11 0 0.0 0.0 0.125");
  EXPECT_EQ(paths[7], "8 2 4 0.0 0 0 1 12 0 0.0 0.0 0.1");
  EXPECT_THAT(text, HasSubstr("        11     System flow from zone ahs(Sup)/Ground to zone "
                              "Office/Ground\n        12     System flow from zone "
                              "Office/Ground to zone ahs(Rec)/Ground\n"));
  // Each point's own direction only.
  const std::vector<std::string> io = section(text, "-999 inputs & outputs:");
  auto has = [&io](std::string_view entry) {
    for (std::size_t i = 1; i < io.size(); ++i)
      if (io[i].ends_with(entry)) return true;
    return false;
  };
  EXPECT_TRUE(has(" 2 5"));
  EXPECT_FALSE(has(" 5 2"));
  EXPECT_TRUE(has(" 4 2"));
  EXPECT_FALSE(has(" 2 4"));
}

TEST(TrnsysFile, RefusalsAndAFailedWriteLeaveTheOldFileAsItWas) {
  test::TempDir dir;
  const auto target = dir / "old.air";
  test::writeFile(target, "the previous file\n");
  const struct {
    const char* what;
    std::function<void(Project&)> change;
    test::DiskStep failing;
    std::string message;
  } cases[] = {
      {"untitled", [](Project& p) { p.settings.name.clear(); }, test::DiskStep::None,
       "Project name must be defined."},
      {"converted", [](Project& p) { p.settings.name = " (converted)"; }, test::DiskStep::None,
       "Project name must be defined."},
      {"unnamed level", [](Project& p) { p.current()->name.clear(); }, test::DiskStep::None,
       "Building level must be defined (F8)"},
      {"write fails", [](Project&) {}, test::DiskStep::Write, "Could not write file: "},
      {"rename fails", [](Project&) {}, test::DiskStep::Rename, "Could not replace file: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Diagnostics d;
    auto project = office();
    c.change(*project);
    test::FaultyDisk disk(c.failing);
    EXPECT_FALSE(writeTrnsysFile(d.reporter, *project, target, disk));
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_THAT(d.messages()[0], ::testing::StartsWith(c.message));
    EXPECT_EQ(test::readFile(target), "the previous file\n");
    EXPECT_THAT(test::folderNames(dir.path()), ElementsAre("old.air"));
  }
}

TEST(TrnsysFile, TheFileIsNamedAfterTheProjectBesideIt) {
  Project project;
  project.settings.path = "/work/jobs";
  project.settings.name = "office";
  EXPECT_EQ(trnsysFilePath(project), std::filesystem::path("/work/jobs/office.air"));
}

}  // namespace
}  // namespace mz
