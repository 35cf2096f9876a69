// The data and library manager's sheet driven as a person would: browse, copy, save, close.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/LibraryFile.h"
#include "library/LibraryManager.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

namespace lm = library_manager;
using testing::ElementsAre;

// Drives LibraryManager through its sheet as a user would. ScriptHost runs one scripted lambda for
// each opening of a sheet, and Diagnostics supplies queued answers to the yes/no questions and
// file choosers. The tests cover opening the library remembered in LibraryPaths, copying both ways
// and saving on close, cancelling the close question, saving without a path, refusing another
// kind's extension, a converted library that has no path until saved, refusing deletion of an
// element in use, and the disabled New buttons for super elements.
std::string dataFile(std::string_view name) {
  return (std::filesystem::path(std::getenv("MULZON_TEST_DATA")) / "library" / name).string();
}

// A host that runs every sheet by a script of actions and then OK or Cancel.
class ScriptHost final : public SheetHost {
 public:
  // Scripts run in order, one for each call to run, and once they are used up, the sheet is only
  // shown.
  std::vector<std::function<void(Sheet&)>> scripts;
  bool run(Sheet& sheet) override {
    sheet.showAll();
    if (next_ < scripts.size()) scripts[next_++](sheet);
    // The result is the sheet's state after the script, so a script that calls ok() makes run
    // return true.
    return sheet.state() == SheetState::Accepted;
  }

 private:
  std::size_t next_ = 0;
};

std::vector<std::string> choices(const Sheet& sheet, std::string_view id) {
  return sheet.field(id)->choices;
}

TEST(LibraryManager, OpensTheRememberedLibraryCopiesBothWaysAndSavesOnClose) {
  TempDir dir;
  const auto path = (dir / "mine.lb1").string();
  std::filesystem::copy_file(dataFile("schedules.lb1"), path);
  LibraryPaths paths;
  // The array is indexed by LibraryKind, and the Schedule slot points the manager at the copy in
  // the temporary folder.
  paths.last[static_cast<std::size_t>(LibraryKind::Schedule)] = path;
  Project project;
  DaySchedule own;
  own.name = "own";
  own.times = {0, 86400};
  own.values = {2.0f, 2.0f};
  project.daySchedules.addElement(own);
  // The flag is cleared so that the later check shows the copy into the project set it.
  project.marks.modified = false;

  Diagnostics d;
  LibraryManager manager(d.reporter, project, ManagedKind::WeekSchedules, paths);
  ScriptHost host;
  host.scripts.push_back([&](Sheet& sheet) {
    EXPECT_EQ(sheet.caption(), "MULZONW Data and Library Manager: Week Schedules");
    EXPECT_EQ(sheet.field(lm::kFile)->text, path);
    EXPECT_THAT(choices(sheet, lm::kLibraryList), ElementsAre("week1", "week2"));
    EXPECT_TRUE(choices(sheet, lm::kProjectList).empty());
    EXPECT_FALSE(sheet.field(lm::kLibraryEdit)->enabled);  // no dialogs lent
    // Choosing index 1, week2, and copying it brings in its day schedules too, and day2 is checked
    // afterwards.
    EXPECT_TRUE(sheet.choose(lm::kLibraryList, 1));
    EXPECT_TRUE(sheet.press(lm::kToProject));
    EXPECT_THAT(choices(sheet, lm::kProjectList), ElementsAre("week2"));
    EXPECT_EQ(sheet.field(lm::kProjectItem)->text, "about week2");
    EXPECT_TRUE(sheet.edit(lm::kDescription, "Changed here"));
    EXPECT_TRUE(sheet.ok());
  });
  // The queued Yes answers the close question, so the changed description is saved.
  d.ui.answer(Answer::Yes);  // save the changed library
  EXPECT_TRUE(runLibraryManager(host, d.reporter, manager));
  EXPECT_THAT(d.ui.eventsOf(UiEvent::Kind::YesNoCancel),
              ElementsAre(testing::Field(&UiEvent::text, "Save changed library data?")));
  EXPECT_EQ(project.weekSchedules.size(), 1u);
  EXPECT_NE(project.daySchedules.findElement("day2"), nullptr);
  EXPECT_TRUE(project.marks.modified);
  // Saved over its path: the description changed, nothing else.
  std::string expected = readFile(dataFile("schedules.lb1"));
  // 29 is the length of the old description, so only that text is swapped for the new one.
  expected.replace(expected.find("Office day and week schedules"), 29, "Changed here");
  EXPECT_EQ(readFile(path), expected);
}

TEST(LibraryManager, CancelAtTheCloseQuestionKeepsItOpenAndNoDiscards) {
  LibraryPaths paths;
  Project project;
  DaySchedule own;
  own.name = "own";
  own.times = {0, 86400};
  own.values = {2.0f, 2.0f};
  project.daySchedules.addElement(own);
  Diagnostics d;
  LibraryManager manager(d.reporter, project, ManagedKind::DaySchedules, paths);
  ScriptHost host;
  int opened = 0;
  // On the first opening the project's "own" day goes into the library, and both openings then
  // find it there and cancel.
  auto copyAndCancel = [&](Sheet& sheet) {
    ++opened;
    if (opened == 1) {
      EXPECT_TRUE(sheet.press(lm::kToLibrary));
    }
    EXPECT_THAT(choices(sheet, lm::kLibraryList), ElementsAre("own"));
    sheet.cancel();
  };
  host.scripts = {copyAndCancel, copyAndCancel};
  d.ui.answer(Answer::Cancel);
  // Cancel at the first close question reopens the sheet, and No at the second closes without
  // saving, so no file chooser is shown.
  d.ui.answer(Answer::No);
  EXPECT_FALSE(runLibraryManager(host, d.reporter, manager));
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(d.ui.scriptUsedUp());
  EXPECT_TRUE(d.ui.eventsOf(UiEvent::Kind::SaveFile).empty());
}

TEST(LibraryManager, ASaveWithoutPathAsksForOneAndAFailedWriteKeepsItOpen) {
  TempDir dir;
  LibraryPaths paths;
  Project project;
  Species s;
  s.name = "CO2";
  s.s = 1;
  project.species.addElement(s);
  Diagnostics d;
  // setContaminants makes CO2, whose flag s is set, the project's only contaminant.
  ASSERT_TRUE(project.setContaminants(d.reporter));
  LibraryManager manager(d.reporter, project, ManagedKind::Species, paths);
  // Copying from the project side puts CO2 into the unsaved library, so closing asks whether to
  // save it.
  ASSERT_TRUE(manager.copy(ManagerSide::Project, {"CO2"}));
  // A folder that does not exist: the write fails and the manager stays open.
  d.ui.answer(Answer::Yes);
  d.ui.answerFile((dir / "missing" / "x.lb0").string());
  EXPECT_FALSE(manager.close());
  // Cancelling the chooser closes without saving.
  d.ui.answer(Answer::Yes);
  d.ui.answerFile(std::nullopt);
  EXPECT_TRUE(manager.close());
  // Closing without saving leaves the project's contaminant count at 1.
  EXPECT_EQ(project.nctm(), 1);
  // The chosen path is remembered for the next opening.
  d.ui.answerFile((dir / "gases.lb0").string());
  EXPECT_TRUE(manager.saveAs());
  // Index 0 holds the contaminant library's path, and saveAs records the chosen path there.
  EXPECT_EQ(paths.last[0], (dir / "gases.lb0").string());
  LibraryManager again(d.reporter, project, ManagedKind::Filters, paths);
  // A filters manager uses the same contaminant library, so it opens the saved gases file and
  // finds the species.
  EXPECT_EQ(again.library().store().species.size(), 1u);
}

TEST(LibraryManager, BrowseRefusesAnotherKindsExtension) {
  LibraryPaths paths;
  Project project;
  Diagnostics d;
  LibraryManager manager(d.reporter, project, ManagedKind::WindProfiles, paths);
  d.ui.answerFile(dataFile("schedules.lb1"));
  // schedules.lb1 offered to a wind-profile manager is refused by its extension alone.
  EXPECT_FALSE(manager.browse());
  EXPECT_THAT(d.messages(),
              testing::Contains(testing::HasSubstr("Invalid library file extension: .lb1")));
  d.ui.answerFile(dataFile("wind.lb2"));
  // wind.lb2 is accepted and loads two rows.
  EXPECT_TRUE(manager.browse());
  EXPECT_EQ(manager.rows(ManagerSide::Library).size(), 2u);
}

TEST(LibraryManager, AConvertedLibraryHasNoPathUntilSavedUnderANewName) {
  TempDir dir;
  const auto old = (dir / "old.lb0").string();
  std::filesystem::copy_file(dataFile("contaminants20.lb0"), old);
  LibraryPaths paths;
  paths.last[0] = old;
  paths.backup = dir / "LIBRARY.BKP";
  Project project;
  Diagnostics d;
  LibraryManager manager(d.reporter, project, ManagedKind::Species, paths);
  EXPECT_TRUE(manager.converted());
  // The converted library has an empty path, so a save cannot overwrite the older file, and the
  // backup exists right after opening.
  EXPECT_EQ(manager.path(), "");
  EXPECT_EQ(manager.rows(ManagerSide::Library).size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(paths.backup));
  ScriptHost host;
  host.scripts.push_back([&](Sheet& sheet) {
    // The file field shows "(converted)" in place of a path.
    EXPECT_EQ(sheet.field(lm::kFile)->text, "(converted)");
    EXPECT_TRUE(sheet.ok());
  });
  EXPECT_FALSE(runLibraryManager(host, d.reporter, manager));  // nothing came into the project
  // Save asks for a name: the older file stays as it was.
  const auto saved = (dir / "new.lb0").string();
  d.ui.answerFile(saved);
  EXPECT_TRUE(manager.save());
  EXPECT_FALSE(manager.converted());
  EXPECT_EQ(manager.path(), saved);
  EXPECT_EQ(readFile(old), readFile(dataFile("contaminants20.lb0")));
  Library again;
  EXPECT_TRUE(readLibrary(d.reporter, again, saved, LibraryKind::Contaminant));
  // The 2.0 file's filter element survives both the conversion and the save under the new name.
  EXPECT_EQ(again.store().filterElements.size(), 1u);
}

TEST(LibraryManager, DeletionAsksAndRefusesWhatIsInUse) {
  LibraryPaths paths;
  paths.last[1] = dataFile("schedules.lb1");
  Project project;
  Diagnostics d;
  LibraryManager manager(d.reporter, project, ManagedKind::DaySchedules, paths);
  d.ui.answer(Answer::Yes);
  // Even with Yes answered, the manager refuses to delete day1 because a week schedule uses it,
  // and both rows stay.
  EXPECT_FALSE(manager.remove(ManagerSide::Library, {"day1"}));
  EXPECT_THAT(d.ui.eventsOf(UiEvent::Kind::Message),
              ElementsAre(testing::Field(&UiEvent::text,
                                         testing::HasSubstr("day1 is used by week schedule"))));
  EXPECT_EQ(manager.rows(ManagerSide::Library).size(), 2u);
}

TEST(LibraryManager, SuperElementsCannotBeEditedHereYet) {
  LibraryPaths paths;
  Project project;
  Diagnostics d;
  ManagerDialogs dialogs;
  // The open dialog returns nothing, but its presence lends editing to the manager, and New stays
  // disabled for super elements all the same.
  dialogs.open = [](SheetHost&, ManagedKind, ManagerSide, Project&, std::string_view) {
    return std::optional<std::string>();
  };
  LibraryManager manager(d.reporter, project, ManagedKind::SuperElements, paths, dialogs);
  ScriptHost host;
  LibraryManagerSheet sheet(d.reporter, manager);
  sheet.setHost(&host);
  sheet.showAll();
  sheet.edit(lm::kDescription, "x");
  for (std::string_view id : {lm::kLibraryNew, lm::kProjectNew}) {
    EXPECT_FALSE(sheet.field(id)->enabled);
    // Each disabled New button explains itself with the same note as its tooltip.
    EXPECT_EQ(sheet.field(id)->tooltip, lm::kSuperEditNote);
  }
}

}  // namespace
}  // namespace mz::test
