/*
 * Keeps the one project in memory together with its SketchPad layers, editing host, drawing tools
 * and check context; bind rebuilds all of these whenever the project is replaced. New, open and
 * release go through install or installNew, which size the layers and show the lowest level. Saves
 * go through writeTo, which renumbers or stores the layers into the current level, then writes
 * through the disk writer. Each replacement is bracketed by the window's leavingProject and
 * projectReplaced, and askSaveChanges guards the operations that would drop unsaved work.
 */
#include "app/session/Prjinout.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/session/FileKinds.h"
#include "app/session/ProjectArg.h"
#include "app/session/Session.h"
#include "app/session/ValueHeaders.h"
#include "controls/SaveSequence.h"
#include "foundation/Formats.h"
#include "results/Resultsw.h"
#include "simulation/CFD.h"

namespace mz {

namespace fs = std::filesystem;

namespace {

inline constexpr const char* kTitleProgram = "MULZONW3";

// A file the program may read but not write back: no write permission at all, or none for us.
bool readOnly(const fs::path& path) {
  std::error_code ec;
  const fs::perms perms = fs::status(path, ec).permissions();
  // A status that cannot be read counts as writable, so a missing file is not read-only.
  if (ec) return false;
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // The permission bits catch a file nobody may write; access adds the case where this process in
  // particular may not.
  return (perms & kWrite) == fs::perms::none || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

DrawingColours drawingColoursOf(const Configuration& config) {
  const Palette& p = config.drawingColours;
  DrawingColours c;
  c.background = p[PaletteRole::Background];
  c.drawLine = p[PaletteRole::DrawLine];
  c.error = p[PaletteRole::Errors];
  c.foreground = p[PaletteRole::Foreground];
  c.undefined = p[PaletteRole::Undefined];
  return c;
}

bool isUntitled(std::string_view name) {
  // " draft" counts as untitled just like an empty name.
  return name.empty() || name.front() == ' ';
}

std::string windowTitle(std::string_view name) {
  const std::string shown(isUntitled(name) ? kUntitled : name);
  // An empty name gives "MULZONW3 - (untitled)".
  return cformat("%s - %s", kTitleProgram, shown.c_str());
}

ProjectLife::ProjectLife(Session& session) : ProjectLife(session, nullptr) {}

ProjectLife::ProjectLife(Session& session, DiskWriter& disk) : ProjectLife(session, &disk) {}

// Both public constructors land here. With no writer given, a SystemDisk is owned and disk_ refers
// to it; ownDisk_ is declared before disk_, so it exists when disk_ binds.
ProjectLife::ProjectLife(Session& session, DiskWriter* disk)
    : session_(session),
      ownDisk_(disk ? std::unique_ptr<DiskWriter>()
                    : std::unique_ptr<DiskWriter>(std::make_unique<SystemDisk>())),
      disk_(disk ? *disk : *ownDisk_),
      pad_(session.reporter, drawingColoursOf(session.config)) {
  // This first project only carries the configuration's defaults into installNew, which copies
  // them into the project it actually installs.
  auto project = std::make_unique<Project>();
  ProjectDefaults& d = project->settings.defaults;
  d.ud = session.config.defaultUnitSystem;
  d.uf = session.config.defaultFlowUnit;
  d.T = session.config.defaultTemperature;
  d.uT = session.config.temperatureUnit;
  bind(std::move(project));
  installNew();
}

ProjectLife::~ProjectLife() = default;

void ProjectLife::setProblemsView(ProblemsView* view) {
  problemsView_ = view;
  // The check context holds its own copy of the view pointer, so that copy is updated too.
  if (context_) context_->view = view;
}

std::string ProjectLife::displayName() const {
  return untitled() ? std::string(kUntitled) : project_->settings.name;
}

void ProjectLife::titleChanged() {
  if (window_) window_->titleChanged(title());
}

void ProjectLife::bind(std::unique_ptr<Project> project) {
  project_ = std::move(project);
  // A remembered level copy belongs to the old project and is dropped.
  levelCopy_.clear();
  // A fresh host is made for the new project, and the dialog functions set on the old host are
  // carried over, so the window's bindings survive each replacement.
  auto host = std::make_unique<ProjectSketchHost>(*project_, session_.reporter);
  if (host_) {
    host->annotationDialogFn = host_->annotationDialogFn;
    host->newZoneDialogFn = host_->newZoneDialogFn;
    host->zoneDialogFn = host_->zoneDialogFn;
  }
  host_ = std::move(host);
  // The drawing tools and the check context hold references to the host and the project, so each
  // is rebuilt on the new ones.
  walls_.emplace(pad_, *host_);
  ducts_.emplace(pad_, *host_);
  links_.emplace(pad_, *host_, *project_);
  context_.emplace(CheckContext{*project_, pad_, problems_, problemsView_,
                                CouplingChecks{checkCfdBuilding, checkCouplingFiles}});
}

bool ProjectLife::install(std::unique_ptr<Project> project, const ProjectFileInfo& info) {
  bind(std::move(project));
  problems_.clear();
  // The layers are reallocated only when none exist or the size differs; a failed allocation
  // returns false with the new project already bound and info_ unchanged.
  if (!pad_.allocated() || pad_.rows() != info.rows || pad_.columns() != info.cols) {
    pad_.releaseLayers();
    if (!pad_.allocateLayers(info.rows, info.cols)) return false;
  }
  info_ = info;
  // The cursor goes to row 1, column 1 before any level is shown; a project without levels stops
  // here as a success.
  pad_.setCursor(1, 1);
  if (project_->levels.empty()) return true;
  // The lowest level becomes current and is drawn into the layers.
  Level* lowest = project_->levels.lowest();
  project_->currentLevel = Levels::ref(lowest);
  return showLevel(pad_, project_->levels, *lowest);
}

void ProjectLife::installNew() {
  // The defaults of new data stay those of the project last in memory.
  const ProjectDefaults kept = project_ ? project_->settings.defaults : ProjectDefaults{};
  auto project = std::make_unique<Project>();
  ProjectDefaults& d = project->settings.defaults;
  d.ud = kept.ud;
  d.uf = kept.uf;
  d.T = kept.T;
  d.uT = kept.uT;
  // One level with no level below it, and cleared change marks, so a new project asks nothing
  // before it is replaced.
  project->addLevel(nullptr);
  project->marks = {};
  ProjectFileInfo info;
  // Every new project gets 58 rows by 66 columns.
  info.rows = kNewProjectRows;
  info.cols = kNewProjectColumns;
  path_.clear();
  resultsAvailable_ = false;
  install(std::move(project), info);
  const CellPos cursor = pad_.cursor();
  // Shows the cursor left by install, column before row.
  session_.ui.setStatusText(cformat("Col %d, Row %d", cursor.column, cursor.row));
}

bool ProjectLife::askSaveChanges() {
  const ChangeMarks& marks = project_->marks;
  // Neither modified nor due for renumbering means nothing can be lost, so no question is asked.
  if (!marks.modified && !marks.renumberDue) return true;
  const std::string name = displayName();
  const Answer answer = session_.reporter.askYesNoCancel(
      cformat("Save changes to current project file: %s ?", name.c_str()));
  // Cancel stops the caller outright.
  if (answer == Answer::Cancel) return false;
  // Changes whose save failed or was cancelled are not thrown away.
  return answer == Answer::No || saveProject();
}

bool ProjectLife::newProject() {
  if (!askSaveChanges()) return false;
  // The window lets go of the old project before installNew replaces it, and refreshes afterwards,
  // when the layers may have a new size.
  if (window_) window_->leavingProject();
  installNew();
  if (window_) window_->projectReplaced();
  titleChanged();
  return true;
}

bool ProjectLife::openProject() {
  if (!askSaveChanges()) return false;
  // The chooser starts in the project's folder, or with no folder for an untitled project.
  const std::string folder = untitled() ? std::string() : project_->settings.path;
  const OpenResult chosen = chooseFileToOpen(session_.reporter, "PRJ", folder);
  if (chosen.choice != OpenChoice::Chosen) return false;
  return openProjectFile(chosen.path);
}

bool ProjectLife::openProjectFile(const std::string& path) {
  fs::path file(path);
  // A relative path is taken from the start directory, e.g. "a.prj" from /home/u becomes
  // /home/u/a.prj.
  if (file.is_relative()) file = (session_.startDirectory / file).lexically_normal();
  if (window_) {
    window_->leavingProject();
    window_->waitCursor(true);
  }
  session_.ui.setStatusText("Reading Project");
  auto read = std::make_unique<Project>();
  ProjectFileInfo info;
  // install runs only when readProject returned 0. The file is read into a separate project, with
  // the session's backup path, so the project in memory stays until then.
  const bool ok =
      readProject(session_.reporter, read, info, file, session_.files.projectBackup) == 0 &&
      install(std::move(read), info);
  if (ok) {
    // The cleared name makes untitled() true, and the modified mark makes askSaveChanges ask
    // before this data is dropped.
    if (info.converted || readOnly(file)) {
      // The next save asks for a new name.
      project_->settings.name.clear();
      path_.clear();
      project_->marks.modified = true;
    } else {
      path_ = file.native();
      project_->marks.modified = false;
    }
    // Renumbering is never due for a project just read.
    project_->marks.renumberDue = false;
    readValueFileHeaders(session_.reporter, project_->settings);
    // The path is remembered even when the file was read-only or converted.
    session_.recent.remember(file.native());
    // Results beside the project may be shown only when they fit it.
    checkResults();
  } else {
    // A failed read or install is replaced by a new project.
    installNew();
  }
  // The wait cursor ends and the window refreshes on success and failure alike.
  if (window_) {
    window_->waitCursor(false);
    window_->projectReplaced();
  }
  titleChanged();
  return ok;
}

bool ProjectLife::openRecentProject(std::size_t slot) {
  // An out-of-range slot does nothing, and a cancelled question leaves the list untouched.
  if (slot >= session_.recent.size()) return false;
  if (!askSaveChanges()) return false;
  // The entry is copied before remove erases it from the list. A project that then fails to open
  // stays off the list, since only a successful open remembers it again.
  const std::string entry = session_.recent.paths()[slot];
  session_.reporter.logText(cformat("Recent Project: %s\n", entry.c_str()));
  session_.recent.remove(slot);
  const ProjectArgument argument = resolveProjectArgument(entry, session_.startDirectory);
  // Only the completion of a relative entry is logged, not the entry as a parameter.
  for (std::size_t k = 1; k < argument.logLines.size(); ++k)
    session_.reporter.logText(argument.logLines[k]);
  return openProjectFile(argument.projectPath);
}

bool ProjectLife::checkResults() {
  // A project with no file path, such as an untitled, converted or read-only one, gets no results
  // and no check. The check returns 0 when the results file fits the project's simulation header.
  resultsAvailable_ =
      !path_.empty() &&
      Resultsw(session_.reporter).check(resultsPathOf(path_), simHeaderOf(*project_)) == 0;
  return resultsAvailable_;
}

void ProjectLife::storeCurrentLevel() {
  // Skipped when there is no current level or the layers are released.
  if (Level* level = project_->current(); level && pad_.allocated()) storeLevel(pad_, *level);
}

GridChangeResult ProjectLife::changeGrid(const GridChange& change) {
  // Each drawing in progress is cancelled before the grid changes under it.
  if (walls_->drawing()) walls_->cancel();
  if (ducts_->drawing()) ducts_->cancel();
  if (links_->drawing()) links_->cancel();
  const GridChangeResult result = mz::changeGrid(pad_, *project_, change);
  if (!result.applied) return result;
  // The header keeps the new size as 16-bit values for the next save.
  info_.rows = static_cast<std::int16_t>(pad_.rows());
  info_.cols = static_cast<std::int16_t>(pad_.columns());
  // Only a resize or shift clears the problems, and the view is told so that it stops showing
  // cells that moved.
  if (result.resized || result.shifted) {
    problems_.clear();
    if (problemsView_) problemsView_->refreshProblems(problems_);
  }
  return result;
}

bool ProjectLife::writeTo(const std::string& path, bool renumber) {
  if (window_) window_->waitCursor(true);
  ErrorReporter& reporter = session_.reporter;
  bool ok = true;
  // The error count is reset so that only errors of this renumbering walk count. Without
  // renumbering, the else branch stores the layers' items into the current level instead.
  if (renumber) {
    // Errors of the numbering (such as a WPC definition error) fail the save that follows.
    reporter.resetCount();
    checkBuilding(CheckMode::Renumber);
    if (reporter.errorCount() != 0) {
      reporter.report(Severity::Error, {"Did not save project file because of errors"});
      ok = false;
    }
  } else {
    storeCurrentLevel();
  }
  // The evaluation order is written with the network it belongs to.
  if (ok) sequenceBeforeSave(*project_, reporter);
  Level* current = project_->current();
  // A copy of the current level's items is taken before writing, to see whether the writer changed
  // them; it is an empty list when there is no current level.
  const std::vector<LevelItem> stored = current ? current->items : std::vector<LevelItem>{};
  // writeProject is skipped once ok is false, and it returns 0 on success.
  ok = ok && writeProject(reporter, *project_, info_, path, disk_) == 0;
  // The writer's icon check may have repaired items; the layers show what was written.
  if (current && pad_.allocated() && current->items != stored) {
    // The cursor is kept across the redraw.
    const CellPos cursor = pad_.cursor();
    showLevel(pad_, project_->levels, *current);
    pad_.setCursor(cursor.row, cursor.column);
  }
  // Success clears every change mark, renumberDue included; failure leaves the project marked
  // modified.
  if (ok)
    project_->marks = {};
  else
    project_->marks.modified = true;
  if (window_) window_->waitCursor(false);
  return ok;
}

bool ProjectLife::saveProject(bool renumber) {
  // An untitled project, or one without a file path, goes through the chooser.
  if (untitled() || path_.empty()) return saveProjectAs(renumber);
  return writeTo(path_, renumber);
}

bool ProjectLife::saveProjectAs(bool renumber) {
  std::string proposal;
  // The proposal stays empty for an untitled project. Otherwise name "house" in folder /p gives
  // /p/house.prj, or just house.prj without a folder.
  if (!untitled()) {
    proposal = project_->settings.name + ".prj";
    if (!project_->settings.path.empty())
      proposal = (fs::path(project_->settings.path) / proposal).native();
  }
  const std::optional<std::string> chosen =
      chooseFileToSave(session_.reporter, "PRJ", std::move(proposal));
  // A cancelled chooser returns false before anything changes.
  if (!chosen) return false;
  return saveProjectTo(*chosen, renumber);
}

void ProjectLife::setPath(const std::string& path) {
  // The path also sets the project's folder and name: /p/house.prj gives folder /p and name house.
  path_ = path;
  const fs::path file(path);
  project_->settings.path = file.parent_path().native();
  project_->settings.name = file.stem().native();
}

bool ProjectLife::saveProjectTo(const std::string& path, bool renumber) {
  fs::path file(path);
  if (file.is_relative()) file = (session_.startDirectory / file).lexically_normal();
  // The old path, folder and name are kept so that a failed write can restore them.
  const std::string previousPath = path_;
  const std::string previousFolder = project_->settings.path;
  const std::string previousName = project_->settings.name;
  // The new path is in place before writing, and the title is refreshed whether or not the save
  // succeeds.
  setPath(file.native());
  const bool ok = writeTo(path_, renumber);
  if (ok) {
    // Only a successful save enters the path into the recent projects.
    session_.recent.remember(path_);
  } else {
    path_ = previousPath;
    project_->settings.path = previousFolder;
    project_->settings.name = previousName;
  }
  titleChanged();
  return ok;
}

CheckResult ProjectLife::checkBuilding(CheckMode mode) {
  return mz::checkBuilding(*context_, mode);
}

bool ProjectLife::goToLevel(Level& level) {
  Level* current = project_->current();
  // When the level is already current, nothing is redrawn and no drawing is cancelled.
  if (current == &level) return true;
  if (walls_->drawing()) walls_->cancel();
  if (ducts_->drawing()) ducts_->cancel();
  if (links_->drawing()) links_->cancel();
  // The level is made current before it is shown. With no previous current level it is only drawn;
  // otherwise changeLevel moves over from the previous one.
  project_->currentLevel = Levels::ref(&level);
  if (!current) return showLevel(pad_, project_->levels, level);
  return changeLevel(pad_, project_->levels, *current, level);
}

Level& ProjectLife::insertBlankLevel(bool above) {
  if (walls_->drawing()) walls_->cancel();
  if (ducts_->drawing()) ducts_->cancel();
  if (links_->drawing()) links_->cancel();
  // A current level must exist here; it is stored from the layers before any level is added.
  Level& from = *project_->current();
  storeLevel(pad_, from);
  Levels& levels = project_->levels;
  // Above puts the new level on the current one. Below puts it on the level under the current one,
  // or at the bottom with no level given when the current level is the lowest.
  Level* below = above ? &from : levels.below(from);
  Level& added = below ? project_->addLevel(below, from.delHt) : project_->addLevel(nullptr);
  // The levels above are restacked on the new one, and a remembered level copy is dropped.
  stackLevels(levels);
  levelCopy_.clear();
  // The new level takes the project's default unit system and is shown as current.
  applyDefaultUnits(added, project_->settings.defaults.ud);
  project_->currentLevel = Levels::ref(&added);
  showLevel(pad_, levels, added);
  return added;
}

void ProjectLife::releaseProject() {
  // The empty project keeps the defaults, so the next new project still uses them. The layers stay
  // released until a new or open allocates them again.
  if (window_) window_->leavingProject();
  problems_.clear();
  auto empty = std::make_unique<Project>();
  empty->settings.defaults = project_->settings.defaults;
  bind(std::move(empty));
  pad_.releaseLayers();
  path_.clear();
  resultsAvailable_ = false;
  titleChanged();
}

}  // namespace mz
