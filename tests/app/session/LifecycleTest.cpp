// The project life cycle through the scripted ui port: the save question, opening with its
// failures and its untitled cases, saving that never damages the file on disk, and the title.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "app/session/FileKinds.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "sketchpad/SketchText.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
using test::DiskStep;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a power-law airflow element under the given name. It serves both as the three
// sub-elements and as the plain element a path uses.
AirflowElement crackElement(std::string name) {
  AirflowElement e;
  e.type = 5;
  e.icon = 23;
  e.name = std::move(name);
  e.typeData = PowerLawData{};
  return e;
}

// The file of a project drawn on a grid of 60 rows and 80 columns: on each of two levels one
// room with a path through its wall to ambient. Zones and paths are numbered from the lower
// level up, the reverse of drawing order; the lower path has a super element of three
// sub-elements whose implicit paths come last.
std::string drawnProjectText() {
  // Only used to report writer messages if `writeProjectText` fails.
  test::Diagnostics d;
  Project p;
  SuperAirflowData super;
  // Every sub-element refers to an element already added to `p.airflowElements`, so the super
  // element only points at elements of the same project.
  for (const char* name : {"a", "b", "c"})
    super.subElements.push_back(
        {ElementList<AirflowElement>::ref(&p.airflowElements.addElement(crackElement(name))), 0.5f,
         false, false});
  const auto crack =
      ElementList<AirflowElement>::ref(&p.airflowElements.addElement(crackElement("crack")));
  // Starts as a copy of a crack element; only its type and data are swapped for the super
  // element's.
  AirflowElement superElement = crackElement("super");
  superElement.type = kSuperAirflowType;
  superElement.typeData = super;
  const auto superRef =
      ElementList<AirflowElement>::ref(&p.airflowElements.addElement(superElement));
  for (int n = 1; n <= 2; ++n) {
    // The same sketch is drawn on each level with n put into its labels, giving Z1/F1 on the first
    // level and Z2/F2 on the second. The 60×80 grid matches the file info passed to the writer
    // below.
    const std::optional<SketchText> drawing = parseSketchText(cformat(R"(grid 60 80
............
.+-----+....
.|.....|....
.|.Z%d..F%d...
.|.....|....
.+-----+....
)",
                                                                      n, n));
    // Each new level is added with the highest level as its argument. Together with the ordering
    // described above, the level made for n = 1 ends up lowest.
    Level& level = p.addLevel(p.levels.highest());
    level.items = drawing->items;
    Zone zone = p.newZone();
    zone.name = cformat("Z%d", n);
    zone.level = Levels::ref(&level);
    zone.Vol = 30.0f;
    // `putZone` and `putPath` take n as the number, so the lower level's zone and path are both
    // number 1.
    p.putZone(zone, n);
    AirflowPath path = p.newPath({});
    path.level = Levels::ref(&level);
    // Only the lower path uses the super element, which is why path 1 gets the implicit paths
    // below.
    path.element = n == 1 ? superRef : crack;
    p.putPath(path, n);
  }
  // Set before writing; the opened project is later expected to start on its lowest level.
  p.currentLevel = Levels::ref(p.levels.lowest());
  p.setImplicitPaths(*p.paths.at(1));
  std::string text;
  // An EXPECT rather than an ASSERT, because the helper returns a string. A writer failure is
  // reported with its messages, and the text is returned as it stands.
  EXPECT_TRUE(writeProjectText(d.reporter, p, {60, 80, false, false}, text))
      << testing::PrintToString(d.messages());
  return text;
}

// Counts `projectReplaced` calls and keeps every title in the order the session set them.
class RecordingWindow final : public ProjectWindow {
 public:
  void projectReplaced() override { ++replaced; }
  void titleChanged(std::string_view title) override { titles.emplace_back(title); }
  int replaced = 0;
  std::vector<std::string> titles;
};

class LifeCycle : public ::testing::Test {
 protected:
  // The start folder is the temporary folder, so a relative name such as "house.prj" resolves
  // there. The backup goes to a "user" subfolder, which keeps it out of the folder listings
  // checked below.
  LifeCycle() {
    session.startDirectory = dir.path();
    fs::create_directory(dir / "user");
    session.files.projectBackup = dir / "user" / "PROJECT.BKP";
    test::writeFile(house, houseText);
    life.setWindow(&window);
  }

  // The texts of the questions asked, in order.
  std::vector<std::string> questions() const {
    // Only Yes/No/Cancel questions, which are the save question here.
    std::vector<std::string> out;
    for (const UiEvent& e : diag.ui.eventsOf(UiEvent::Kind::YesNoCancel)) out.push_back(e.text);
    return out;
  }
  // Clears the ui before opening, so whatever the open reports is left for the test to inspect.
  void openHouseKeepingMessages() {
    diag.ui.clear();
    ASSERT_TRUE(life.openProjectFile(house.native())) << testing::PrintToString(diag.messages());
  }
  // Clears after opening, so later checks see only what the step under test produced.
  void openHouse() {
    ASSERT_TRUE(life.openProjectFile(house.native())) << testing::PrintToString(diag.messages());
    diag.ui.clear();
  }

  // Members are built in this order, so `diag` exists before `session` takes its ui, `session` and
  // `disk` exist before `life`, and `dir` exists before `house` is named from it.
  test::TempDir dir;
  test::Diagnostics diag;
  Session session{diag.ui};
  test::FaultyDisk disk;
  ProjectLife life{session, disk};
  RecordingWindow window;
  const std::string houseText = drawnProjectText();
  const fs::path house = dir / "house.prj";
};

// A new project has one level named "<1>" on a 58×66 grid and is not modified. Its last ui event
// is the status text for the first cell.
TEST_F(LifeCycle, StartsWithANewUntitledProject) {
  EXPECT_EQ(life.title(), "MULZONW3 - (untitled)");
  EXPECT_TRUE(life.untitled());
  ASSERT_EQ(life.project().levels.size(), 1u);
  EXPECT_EQ(life.project().levels.lowest()->name, "<1>");
  EXPECT_EQ(life.project().current(), life.project().levels.lowest());
  EXPECT_EQ(life.pad().rows(), 58);
  EXPECT_EQ(life.pad().columns(), 66);
  EXPECT_FALSE(life.project().marks.modified);
  EXPECT_EQ(diag.ui.events().back().text, "Col 1, Row 1");
  // A name that begins with a blank stands for no name.
  EXPECT_EQ(windowTitle(" house"), "MULZONW3 - (untitled)");
  EXPECT_EQ(windowTitle("house"), "MULZONW3 - house");
}

// The steady weather is 293.15 K and 101325 Pa with no wind. The wind-test display weather has the
// same air, with speed 1 and direction 270.
TEST_F(LifeCycle, ANewProjectHasStandardAirAndItsSite) {
  ASSERT_TRUE(life.newProject());
  const ProjectSettings& s = life.project().settings;
  const SteadyWeather& steady = s.runControl.steady;
  EXPECT_FLOAT_EQ(steady.Ta, 293.15f);
  EXPECT_FLOAT_EQ(steady.Pb, 101325.0f);
  EXPECT_EQ(steady.Ws, 0.0f);
  EXPECT_EQ(steady.Wd, 0.0f);
  EXPECT_EQ(steady.rh, 0.0f);
  EXPECT_EQ(steady.day, 1);
  EXPECT_THAT(steady.units, ElementsAre(2, 0, 0, 1));
  const SteadyWeather& display = s.runControl.windTest;
  EXPECT_FLOAT_EQ(display.Ta, 293.15f);
  EXPECT_FLOAT_EQ(display.Pb, 101325.0f);
  EXPECT_EQ(display.Ws, 1.0f);
  EXPECT_EQ(display.Wd, 270.0f);
  // The sine and cosine kept beside the latitude are those of the latitude, to four digits.
  const double radians = s.site.latitude * std::numbers::pi / 180.0;
  EXPECT_NEAR(s.site.sinLatitude, std::sin(radians), 2e-4);
  EXPECT_NEAR(s.site.cosLatitude, std::cos(radians), 2e-4);
}

// Opening copies the file's text unchanged to the backup, takes its 60×80 grid and title, and adds
// it to the recent list. It tells the window once that the project was replaced.
TEST_F(LifeCycle, OpeningTakesTheFileWithItsGridAndRemembersIt) {
  ASSERT_TRUE(life.openProjectFile("house.prj"));  // relative to the start folder
  EXPECT_EQ(life.path(), house.native());
  EXPECT_EQ(life.title(), "MULZONW3 - house");
  EXPECT_EQ(window.titles.back(), "MULZONW3 - house");
  EXPECT_EQ(window.replaced, 1);
  EXPECT_FALSE(life.project().marks.modified);
  EXPECT_EQ(life.project().levels.size(), 2u);
  EXPECT_EQ(life.pad().rows(), 60);
  EXPECT_EQ(life.pad().columns(), 80);
  EXPECT_EQ(life.project().current(), life.project().levels.lowest());
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native()));
  EXPECT_EQ(test::readFile(session.files.projectBackup), houseText);
  EXPECT_THAT(diag.messages(), IsEmpty());

  // A new project takes the new project's grid again.
  ASSERT_TRUE(life.newProject());
  EXPECT_EQ(life.pad().rows(), 58);
  EXPECT_EQ(life.pad().columns(), 66);
  EXPECT_EQ(life.title(), "MULZONW3 - (untitled)");
}

// Saved once so the file holds drawing order, then opened again. The two drawn paths come first
// and the super path is number 2. Its three implicit paths are tied to it as numbers 3, 4 and 5.
TEST_F(LifeCycle, OpeningTiesTheImplicitPathsOfASuperElementToTheirParent) {
  openHouse();
  ASSERT_TRUE(life.saveProject());
  openHouse();
  // In drawing order: the upper level's path, the super element's path and its three
  // implicit paths.
  ASSERT_EQ(life.project().paths.count(), 5);
  const AirflowPath& parent = *life.project().paths.at(2);
  ASSERT_EQ(parent.implicitPaths.size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(life.project().paths.numberOf(parent.implicitPaths[static_cast<std::size_t>(k)]),
              3 + k);
  const std::string saved = test::readFile(house);
  // Writing the reopened project elsewhere gives the same text, so opening and saving a renumbered
  // file changes nothing.
  ASSERT_TRUE(life.saveProjectTo((dir / "again.prj").native()));
  EXPECT_EQ(test::readFile(dir / "again.prj"), saved);
}

// Saving renumbers the upper level first, so Z2 becomes zone 1. The file then differs from
// `houseText`, which numbered from the lower level.
TEST_F(LifeCycle, SavingRenumbersInDrawingOrderAndWritesWhatTheWriterWrites) {
  openHouse();
  ASSERT_TRUE(life.saveProject());
  // The upper level is drawn first.
  EXPECT_EQ(life.project().zones.at(1)->name, "Z2");
  EXPECT_EQ(life.project().zones.at(2)->name, "Z1");
  EXPECT_FALSE(life.project().marks.modified);
  std::string written;
  ASSERT_TRUE(writeProjectText(session.reporter, life.project(), life.fileInfo(), written));
  EXPECT_EQ(test::readFile(house), written);
  EXPECT_NE(written, houseText);
  EXPECT_THAT(diag.messages(), IsEmpty());
  // Only the project and the "user" folder remain, so saving leaves no temporary file beside the
  // project.
  EXPECT_THAT(test::folderNames(dir.path()), ElementsAre("house.prj", "user"));
}

// The value files of a project are named on their own lines of the file.
std::string withValueFiles(std::string text, std::string_view continuous,
                           std::string_view discrete) {
  // Each placeholder line starts with "null"; only those four characters are replaced by the file
  // name, and the comment after it stays. A missing line fails the test instead of silently
  // changing nothing.
  for (auto [line, name] :
       {std::pair{std::string_view("null ! no continuous values file"), continuous},
        std::pair{std::string_view("null ! no discrete values file"), discrete}}) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, 4, name);
  }
  return text;
}

TEST_F(LifeCycle, OpeningReadsTheValueFilesHeadersAndKeepsTheNameOfAMissingOne) {
  // The days "1/1 12/31" are read as day numbers 1 and 365. The names line gives one name per
  // value, "setpoint" and "damper".
  test::writeFile(dir / "signals.cvf",
                  "ContinuousValuesFile MulzonW 2.1\nOutdoor signals\n1/1 12/31\n2\n"
                  "setpoint damper\n1/1 00:00:00 20 0.5\n");
  test::writeFile(house, withValueFiles(houseText, "signals.cvf", "gone.dvf"));
  // The missing file's message names the full path resolved from the project's folder. Only the
  // name is kept, and the project is not marked modified because of it.
  openHouseKeepingMessages();
  const DataFiles& files = life.project().settings.files;
  EXPECT_EQ(files.continuousValues, "signals.cvf");
  EXPECT_EQ(files.continuousData.description, "Outdoor signals");
  EXPECT_EQ(files.continuousData.firstDay, 1);
  EXPECT_EQ(files.continuousData.lastDay, 365);
  EXPECT_THAT(files.continuousData.names, ElementsAre("setpoint", "damper"));
  // A missing file keeps its name, so saving does not lose it, and nothing of it is kept.
  EXPECT_EQ(files.discreteValues, "gone.dvf");
  EXPECT_EQ(files.discreteData, ValueFileData{});
  EXPECT_THAT(diag.messages(),
              ElementsAre("DVF not found, its name is kept: " + (dir / "gone.dvf").native()));
  EXPECT_FALSE(life.project().marks.modified);
  ASSERT_TRUE(life.saveProject());
  EXPECT_THAT(test::readFile(house), HasSubstr("gone.dvf"));
}

// A refused header clears what is kept of it but not the file's name: saving keeps it.
TEST_F(LifeCycle, OpeningKeepsTheNameOfAValueFileWhoseHeaderIsRefused) {
  // Version 2.0 is refused for the continuous file. The discrete file declares 0 values, which is
  // refused because at least one named value is needed.
  test::writeFile(dir / "old.cvf", "ContinuousValuesFile MulzonW 2.0\nOld\n1/1 1/2\n1\nx\n");
  test::writeFile(dir / "empty.dvf", "DiscreteValuesFile MulzonW 2.1\nNone\n1/1 1/2\n0\n");
  test::writeFile(house, withValueFiles(houseText, "old.cvf", "empty.dvf"));
  openHouseKeepingMessages();
  const DataFiles& files = life.project().settings.files;
  EXPECT_EQ(files.continuousValues, "old.cvf");
  EXPECT_EQ(files.continuousData, ValueFileData{});
  EXPECT_EQ(files.discreteValues, "empty.dvf");
  EXPECT_EQ(files.discreteData, ValueFileData{});
  // The first line of the file is the one quoted.
  const auto messages = diag.messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Bad CVF: " + (dir / "old.cvf").native());
  EXPECT_EQ(messages[1], "Invalid header data: ContinuousValuesFile MulzonW 2.0");
  EXPECT_THAT(messages[2], HasSubstr("File must have at least one named value"));
  ASSERT_TRUE(life.saveProject());
  const std::string saved = test::readFile(house);
  EXPECT_THAT(saved, HasSubstr("old.cvf"));
  EXPECT_THAT(saved, HasSubstr("empty.dvf"));
}

// `goesOn` tells whether the new project replaces the open one, and `saved` whether the change
// reached the file on disk first.
struct QuestionCase {
  const char* name;
  Answer answer;
  bool goesOn;
  bool saved;
};

class SaveQuestion : public LifeCycle, public ::testing::WithParamInterface<QuestionCase> {};

// Yes saves and then replaces, No replaces without saving, and Cancel leaves the project, its
// change and its modified mark in place.
TEST_P(SaveQuestion, NewProjectAsksAboutAModifiedProject) {
  openHouse();
  life.project().settings.description = "changed";
  life.project().marks.modified = true;
  diag.ui.answer(GetParam().answer);
  EXPECT_EQ(life.newProject(), GetParam().goesOn);
  EXPECT_THAT(questions(), ElementsAre("Save changes to current project file: house ?"));
  EXPECT_EQ(life.untitled(), GetParam().goesOn);
  EXPECT_EQ(life.path().empty(), GetParam().goesOn);
  EXPECT_EQ(test::readFile(house).find("changed") != std::string::npos, GetParam().saved);
  if (!GetParam().goesOn) {
    EXPECT_EQ(life.project().settings.description, "changed");
    EXPECT_TRUE(life.project().marks.modified);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
                         ::testing::Values(QuestionCase{"Yes", Answer::Yes, true, true},
                                           QuestionCase{"No", Answer::No, true, false},
                                           QuestionCase{"Cancel", Answer::Cancel, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifeCycle, AnUnmodifiedProjectIsReplacedWithoutAQuestion) {
  openHouse();
  EXPECT_TRUE(life.newProject());
  EXPECT_THAT(questions(), IsEmpty());
}

// A due renumbering alone raises the save question. Cancel stops before any file chooser is shown.
TEST_F(LifeCycle, RenumberingDueAsksToo) {
  life.project().marks.renumberDue = true;
  diag.ui.answer(Answer::Cancel);
  EXPECT_FALSE(life.openProject());
  EXPECT_THAT(questions(), ElementsAre("Save changes to current project file: (untitled) ?"));
  EXPECT_THAT(diag.ui.eventsOf(UiEvent::Kind::OpenFile), IsEmpty());
}

// An untitled project needs a name to be saved, so Yes opens the Save As chooser. When that is
// cancelled, the new project is refused and the changes stay.
TEST_F(LifeCycle, YesWhoseSaveIsCancelledKeepsTheChanges) {
  life.project().marks.modified = true;
  diag.ui.answer(Answer::Yes);
  diag.ui.answerFile(std::nullopt);
  EXPECT_FALSE(life.newProject());
  EXPECT_EQ(diag.ui.eventsOf(UiEvent::Kind::SaveFile).size(), 1u);
  EXPECT_TRUE(life.project().marks.modified);
}

// A read-only file is opened as an untitled, modified project, so any save must choose a new name.
// The path still enters the recent list.
TEST_F(LifeCycle, AReadOnlyFileOpensUntitledAndModified) {
  fs::permissions(house, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(life.openProjectFile(house.native()));
  EXPECT_TRUE(life.untitled());
  EXPECT_TRUE(life.path().empty());
  EXPECT_TRUE(life.project().marks.modified);
  EXPECT_EQ(life.title(), "MULZONW3 - (untitled)");
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native()));

  // Save asks for a name; cancelled, nothing is written.
  diag.ui.answerFile(std::nullopt);
  EXPECT_FALSE(life.saveProject());
  const std::vector<UiEvent> choosers = diag.ui.eventsOf(UiEvent::Kind::SaveFile);
  ASSERT_EQ(choosers.size(), 1u);
  EXPECT_EQ(choosers[0].caption, "Save As");
  EXPECT_EQ(test::readFile(house), houseText);
  EXPECT_TRUE(life.project().marks.modified);
}

// The message is the path followed directly by the conversion text, with no separator. What is
// left is a fresh, unmodified project on the new project's grid, and the bad file does not enter
// the recent list.
TEST_F(LifeCycle, AFailedOpenLeavesACleanNewProject) {
  openHouse();
  test::writeFile(dir / "bad.prj", "not a project\nat all\n");
  EXPECT_FALSE(life.openProjectFile((dir / "bad.prj").native()));
  EXPECT_THAT(diag.messages(),
              ElementsAre((dir / "bad.prj").native() + "Cannot convert to MulzonW 3.0"));
  EXPECT_TRUE(life.untitled());
  EXPECT_TRUE(life.path().empty());
  EXPECT_EQ(life.project().levels.size(), 1u);
  EXPECT_EQ(life.project().zones.count(), 0);
  EXPECT_FALSE(life.project().marks.modified);
  EXPECT_EQ(life.pad().rows(), 58);
  EXPECT_EQ(life.title(), "MULZONW3 - (untitled)");
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native()));
}

// The backup's folder does not exist. The copy fails with one warning, yet the project opens under
// its name.
TEST_F(LifeCycle, ABackupThatCannotBeMadeIsOnlyAWarning) {
  session.files.projectBackup = dir / "missing" / "PROJECT.BKP";
  ASSERT_TRUE(life.openProjectFile(house.native()));
  const std::vector<UiEvent> shown = diag.ui.eventsOf(UiEvent::Kind::Message);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "WARNING");
  EXPECT_THAT(shown[0].text, HasSubstr("Could not open temporary file: "));
  EXPECT_EQ(life.title(), "MULZONW3 - house");
}

// A weather file name containing '!' makes the writer report an error. The file on disk keeps its
// old text and no temporary file is left behind.
TEST_F(LifeCycle, AWriterErrorLeavesTheFileAndTheProjectModified) {
  openHouse();
  life.project().settings.files.weather = "weather!file";
  EXPECT_FALSE(life.saveProject());
  EXPECT_EQ(test::readFile(house), houseText);
  EXPECT_TRUE(life.project().marks.modified);
  ASSERT_FALSE(diag.messages().empty());
  EXPECT_EQ(diag.messages().back(), "Did not save project file because of errors");
  EXPECT_THAT(test::folderNames(dir.path()), ElementsAre("house.prj", "user"));
}

TEST_F(LifeCycle, ADiskFailureLeavesTheFileAndTheProjectModified) {
  // Fails each disk step in turn: creating, writing and renaming. The failure is reset at the end
  // of each round, so the next `openHouse` reads normally.
  for (const DiskStep step : {DiskStep::Create, DiskStep::Write, DiskStep::Rename}) {
    openHouse();
    disk.fail(step);
    EXPECT_FALSE(life.saveProject());
    EXPECT_EQ(test::readFile(house), houseText);
    EXPECT_TRUE(life.project().marks.modified);
    EXPECT_EQ(diag.messages().size(), 1u);
    EXPECT_THAT(test::folderNames(dir.path()), ElementsAre("house.prj", "user"));
    disk.fail(DiskStep::None);
  }
}

// The create step fails after a new name was chosen. The old path, title and recent list stay, and
// no file of the new name exists.
TEST_F(LifeCycle, AFailedSaveAsKeepsTheOldNameAndPath) {
  openHouse();
  disk.fail(DiskStep::Create);
  diag.ui.answerFile((dir / "other.prj").native());
  EXPECT_FALSE(life.saveProjectAs());
  EXPECT_EQ(diag.ui.eventsOf(UiEvent::Kind::SaveFile).size(), 1u);
  EXPECT_EQ(life.path(), house.native());
  EXPECT_EQ(life.title(), "MULZONW3 - house");
  EXPECT_EQ(window.titles.back(), "MULZONW3 - house");
  EXPECT_FALSE(fs::exists(dir / "other.prj"));
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native()));
}

TEST_F(LifeCycle, SaveAsTakesTheNewNameAndRemembersIt) {
  openHouse();
  diag.ui.answerFile((dir / "other.prj").native());
  ASSERT_TRUE(life.saveProjectAs());
  EXPECT_EQ(life.path(), (dir / "other.prj").native());
  EXPECT_EQ(life.title(), "MULZONW3 - other");
  EXPECT_TRUE(fs::exists(dir / "other.prj"));
  // The new name is added after the old one as the newest entry.
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native(), (dir / "other.prj").native()));
}

TEST_F(LifeCycle, ARecentProjectMovesToTheNewestEntryAndAMissingOneLeavesTheList) {
  session.recent.remember(house.native());
  session.recent.remember((dir / "gone.prj").native());
  ASSERT_TRUE(life.openRecentProject(0));
  EXPECT_THAT(session.recent.paths(), ElementsAre((dir / "gone.prj").native(), house.native()));
  // gone.prj does not exist. The open fails, the entry leaves the list and the project is left
  // untitled; index 5 is past the list.
  EXPECT_FALSE(life.openRecentProject(0));
  EXPECT_THAT(session.recent.paths(), ElementsAre(house.native()));
  EXPECT_TRUE(life.untitled());
  EXPECT_FALSE(life.openRecentProject(5));
}

TEST_F(LifeCycle, OpenGoesThroughTheProjectChooser) {
  diag.ui.answerFile(house.native());
  ASSERT_TRUE(life.openProject());
  EXPECT_EQ(life.title(), "MULZONW3 - house");
  diag.ui.answerFile((dir / "none.prj").native());
  // A chooser answer naming a missing file fails before the open project is touched, so the title
  // stays "house".
  EXPECT_FALSE(life.openProject());
  EXPECT_EQ(diag.messages().back(), "Could not find file: " + (dir / "none.prj").native());
  EXPECT_EQ(life.title(), "MULZONW3 - house");
}

TEST_F(LifeCycle, ReleasingLeavesNoLayers) {
  openHouse();
  // Releasing frees the pad and empties the levels, leaving nothing drawn to use until a project
  // is opened or made.
  life.releaseProject();
  EXPECT_FALSE(life.pad().allocated());
  EXPECT_TRUE(life.project().levels.empty());
  EXPECT_TRUE(life.untitled());
}

// `keyword` selects the file kind, and `first` and `second` are the file's first two lines.
// `preview` holds the two texts expected.
struct PreviewCase {
  const char* name;
  const char* keyword;
  const char* first;
  const char* second;
  FilePreview preview;
};

class Preview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, NamesTheFileFromItsFirstLines) {
  const PreviewCase& c = GetParam();
  EXPECT_EQ(previewTexts(*findFileKind(c.keyword), c.first, c.second), c.preview);
}

// A 3.0 project shows its version without the number after it. A first line naming no known
// version is read as a 1.0 file whose first line is the title, while "Something 2.0" is unknown.
// Other kinds show their two lines as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, Preview,
    ::testing::Values(
        PreviewCase{
            "Project", "PRJ", "MulzonW 3.0  0", "Small office", {"MulzonW 3.0", "Small office"}},
        PreviewCase{"OldProject", "PRJ", "my title", " 5", {"MulzonW 1.0", "my title"}},
        PreviewCase{"UnknownProject", "PRJ", "Something 2.0", "x", {"Unknown PRJ format", "x"}},
        PreviewCase{"Weather",
                    "WTH",
                    "WeatherFile MulzonW 3.0",
                    "Denver",
                    {"WeatherFile MulzonW 3.0", "Denver"}},
        PreviewCase{"OldWeather",
                    "WTH",
                    "Denver 1990",
                    "1 1 2",
                    {"WeatherFile MulzonW 1.0", "Denver 1990"}},
        PreviewCase{"Library",
                    "LB3",
                    "LibraryFile MulzonW 3.0",
                    "paths",
                    {"LibraryFile MulzonW 3.0", "paths"}},
        PreviewCase{
            "OldLibrary", "LB0", "sources of 1995", "2", {"MULZON 1.0 Library", "sources of 1995"}},
        PreviewCase{"Other", "CTM", "ContaminantFile", "outdoor", {"ContaminantFile", "outdoor"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The ".PRJ" extension matches the "PRJ" kind and the CRLF endings are dropped. A kind that does
// not match the extension, a kind without a preview, or a missing file gives no preview.
TEST(PreviewFile, OnlyForKindsWithAPreviewAndTheirExtensionInAnyCase) {
  test::TempDir dir;
  test::writeFile(dir / "a.PRJ", "MulzonW 3.0  0\r\nOffice\r\n");
  test::writeFile(dir / "a.txt", "text\n");
  EXPECT_EQ(previewFile("PRJ", dir / "a.PRJ"), (FilePreview{"MulzonW 3.0", "Office"}));
  EXPECT_EQ(previewFile("WTH", dir / "a.PRJ"), std::nullopt);
  EXPECT_EQ(previewFile("TXT", dir / "a.txt"), std::nullopt);
  EXPECT_EQ(previewFile("PRJ", dir / "missing.prj"), std::nullopt);
}

TEST(FileRequests, CarryTheKindsFilterAndRefuseOtherKeywords) {
  test::Diagnostics d;
  // Patterns cover both cases of the extension, and the default extension is lower case. The
  // initial path is passed through unchanged.
  const std::optional<FileRequest> request = fileRequest(d.reporter, "LB2", true, "/x/w.lb2");
  ASSERT_TRUE(request);
  ASSERT_EQ(request->filters.size(), 1u);
  EXPECT_EQ(request->filters[0].label, "Wind Profile Library Files (*.LB2)");
  EXPECT_THAT(request->filters[0].patterns, ElementsAre("*.lb2", "*.LB2"));
  EXPECT_EQ(request->defaultExtension, "lb2");
  EXPECT_EQ(request->initialPath, "/x/w.lb2");
  // Weather files are only opened; "XYZ" is no kind at all.
  EXPECT_FALSE(fileRequest(d.reporter, "WTH", true, {}));
  // An unknown keyword reports its message and returns Cancelled without showing any chooser.
  EXPECT_EQ(chooseFileToOpen(d.reporter, "XYZ", {}).choice, OpenChoice::Cancelled);
  EXPECT_THAT(d.messages(),
              ElementsAre("Invalid file extension: WTH", "Invalid file extension: XYZ"));
  EXPECT_THAT(d.ui.eventsOf(UiEvent::Kind::OpenFile), IsEmpty());
}

}  // namespace
}  // namespace mz
