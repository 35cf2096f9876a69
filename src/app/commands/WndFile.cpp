// The File and Help groups of the dispatcher: the project life cycle's commands, the recent
// projects, the project's own files, the bitmap export, help and about.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/commands/WndProc.h"
#include "app/session/Help.h"
#include "app/session/Session.h"
#include "app/session/Wutils.h"
#include "foundation/Formats.h"
#include "sketchpad/Bitmap.h"

namespace mz {

namespace {

// The chooser's filter for the bitmap export, with lower-case and upper-case extensions.
const FileFilter kBitmapFilter{"Bitmap Files (*.BMP)", {"*.bmp", "*.BMP"}};

// The largest bitmap the export makes; past it "Failed to create bitmap.".
constexpr std::uint64_t kBitmapLimit = std::uint64_t{1} << 30;

}  // namespace

std::optional<CommandState> MainCommands::fileCommandState(int id) const {
  // A recent slot is enabled only when the list has an entry at its index. For example,
  // kFirstRecent + 2 needs at least three entries.
  if (id >= cmd::kFirstRecent && id <= cmd::kLastRecent)
    return CommandState{static_cast<std::size_t>(id - cmd::kFirstRecent) < session_.recent.size()};
  if (isProjectFileCommand(id)) {
    const auto file = projectFileOf(id, life_.project(), session_.files, session_.startDirectory);
    std::error_code ec;
    // The error_code form disables the entry when the file is missing or cannot be read, where the
    // throwing form would raise.
    return CommandState{file && std::filesystem::is_regular_file(*file, ec)};
  }
  switch (id) {
    case cmd::kNewProject:
    case cmd::kOpenProject:
    case cmd::kSaveProject:
    case cmd::kSaveProjectAs:
    case cmd::kExit:
    case cmd::kSaveBitmap:
    case cmd::kHelpContents:
    case cmd::kAbout:
      return CommandState{true};
    case cmd::kNoRecent:
      // The placeholder of an empty recent list is always disabled.
      return CommandState{false};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runFileCommand(int id) {
  // Recent projects and project files return here without the repaint at the end.
  if (id >= cmd::kFirstRecent && id <= cmd::kLastRecent) {
    life_.openRecentProject(static_cast<std::size_t>(id - cmd::kFirstRecent));
    return true;
  }
  if (isProjectFileCommand(id)) {
    openProjectFileEntry(id);
    return true;
  }
  switch (id) {
    case cmd::kNewProject:
      life_.newProject();
      break;
    case cmd::kOpenProject:
      life_.openProject();
      break;
    case cmd::kSaveProject:
    case cmd::kSaveProjectAs:
      // Any running tool is switched off before the project is written.
      switchToolOff();
      if (id == cmd::kSaveProject)
        life_.saveProject();
      else
        life_.saveProjectAs();
      // The status bar showed the save's progress; it returns to the cursor cell.
      showCursorCell();
      break;
    case cmd::kExit:
      window_.closeWindow();
      break;
    case cmd::kSaveBitmap:
      saveBitmap();
      break;
    case cmd::kAbout:
      window_.showAbout();
      break;
    case cmd::kHelpContents:
      showHelpTopic(kHelpContentsTopic);
      break;
    default:
      return false;
  }
  window_.repaint();
  return true;
}

void MainCommands::openProjectFileEntry(int command) {
  const auto file =
      projectFileOf(command, life_.project(), session_.files, session_.startDirectory);
  if (!file) return;
  // Each failure, whether from the check or from the desktop open, is reported with its text and
  // the file's path.
  std::optional<OpenFailure> failure = checkOpenable(*file);
  // Logs and text results need no program of the desktop's: most desktops have none for .xlog
  // or .csm. The desktop's program is the fallback when the viewer cannot show the file.
  if (!failure && opensInTextViewer(command) && window_.showTextFile(file->string())) return;
  // A desktop that could not open the file counts as having no program for it.
  if (!failure && !window_.openDocument(file->string())) failure = OpenFailure::NoAssociation;
  if (failure)
    session_.reporter.report(Severity::Error,
                             {std::string(openFailureText(*failure)), "\n", file->string()});
}

void MainCommands::showHelp(std::string_view context) {
  // A context without a topic of its own shows the contents.
  showHelpTopic(helpTopicOfContext(context).value_or(kHelpContentsTopic));
}

void MainCommands::showHelpTopic(int topic) {
  std::optional<std::filesystem::path> page;
  // A manual without the topic's page still opens, on its contents.
  if (manual_) page = helpPagePath(*manual_, topic);
  if (manual_ && !page) page = helpPagePath(*manual_, kHelpContentsTopic);
  if (!page || !window_.showHelpPage(page->string()))
    session_.reporter.showMessage(1, {"Unable to activate help"});
}

void MainCommands::saveBitmap() {
  UiPort& ui = session_.ui;
  ui.setStatusText("Creating Bitmap");
  window_.waitCursor(true);
  const SketchPad& pad = life_.pad();
  // The cell size is clamped to at least 1, and the product is taken in 64 bits. For example, size
  // 8 on a 400 × 300 grid gives 7,680,000 pixels, far below 1 << 30.
  const std::uint64_t s = static_cast<std::uint64_t>(std::max(1, session_.cellSize));
  const std::uint64_t pixels =
      s * s * static_cast<std::uint64_t>(pad.rows()) * static_cast<std::uint64_t>(pad.columns());
  if (pixels > kBitmapLimit) {
    window_.waitCursor(false);
    session_.reporter.report(Severity::Error, {"Failed to create bitmap."});
    showCursorCell();
    return;
  }
  RenderScene scene = this->scene();
  // The cursor and the highlight are taken out of the scene, so the image shows the drawing only.
  scene.cursor.reset();
  scene.highlight.reset();
  const PixelBuffer image = renderGrid(pad, scene);
  // The questions and the chooser come with the normal cursor.
  window_.waitCursor(false);
  const std::uint64_t bytes = bmpFileBytes(image.width, image.height);
  // Megabytes are counted as 1024 × 1024 bytes and shown with %.4g.
  const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
  ui.setStatusText("Save Bitmap?");
  const bool yes = session_.reporter.askYesNo(cformat(
      "The size of the bitmap is %.4g Megabytes. Do you want to save the bitmap?", megabytes));
  if (yes) {
    const std::optional<std::string> chosen =
        ui.chooseSaveFile({"Save SketchPad", {kBitmapFilter}, {}, "bmp"});
    if (chosen) {
      ui.setStatusText("Saving Bitmap");
      std::filesystem::path target(*chosen);
      std::error_code ec;
      std::filesystem::path folder = target.parent_path();
      // A bare file name has an empty parent, so the space query uses the current directory.
      if (folder.empty()) folder = ".";
      const std::filesystem::space_info space = std::filesystem::space(folder, ec);
      const double freeMegabytes =
          ec ? 0.0 : static_cast<double>(space.available) / (1024.0 * 1024.0);
      std::vector<std::array<std::uint8_t, 3>> colours;
      for (const Rgb& c : colourTable()) colours.push_back({c.red, c.green, c.blue});
      // The free space must exceed the bitmap's size; an exact tie refuses.
      if (!ec && freeMegabytes <= megabytes)
        session_.reporter.report(Severity::Error, {"Not enough disk space to save the bitmap."});
      else {
        window_.waitCursor(true);
        const bool written = writeBmp(target, image, colours);
        window_.waitCursor(false);
        if (!written) session_.reporter.report(Severity::Warning, {"File Not Saved."});
      }
    }
  }
  // Every path that reaches the end, including No and a cancelled chooser, puts the status bar
  // back on the cursor cell.
  showCursorCell();
}

}  // namespace mz
