/*
 * Maps File-menu command ids to the file each one opens, and checks a file before it is handed to
 * another program. kFileCommands is the single table behind isProjectFileCommand,
 * opensInTextViewer and projectFileOf. projectFileOf resolves a command's source against the
 * project's settings, the program's log, or the project's name plus an extension. checkOpenable
 * and openFailureText turn a missing or unreadable file into the message the user sees.
 */
#include "app/session/Wutils.h"

#include <unistd.h>

#include <array>
#include <string>
#include <system_error>

#include "app/session/Folders.h"
#include "app/session/Prjinout.h"
#include "model/Project.h"

namespace mz {

namespace fs = std::filesystem;

namespace {

// Where a command's file name comes from.
enum class Source { Weather, Contaminant, Wpc, ContinuousValues, DiscreteValues, Extension, Log };

struct FileCommand {
  int command;
  Source source;
  const char* extension;  // for Source::Extension
  bool text = false;      // shown in the program's own text viewer
};

// findCommand returns the first entry with a matching id; entries that do not give the text flag
// take false, so they open outside the program.
constexpr std::array<FileCommand, 16> kFileCommands{{
    {4148, Source::Weather, ""},
    {4146, Source::Contaminant, ""},
    {4149, Source::Wpc, ""},
    {4134, Source::ContinuousValues, ""},
    {4145, Source::DiscreteValues, ""},
    {4147, Source::Extension, ".pld"},
    {4153, Source::Extension, ".age", true},
    {4152, Source::Extension, ".ach", true},
    {4159, Source::Extension, ".cbw", true},
    {4160, Source::Extension, ".csm", true},
    {4163, Source::Log, "", true},
    {4161, Source::Extension, ".xlog", true},
    {4155, Source::Extension, ".log", true},
    {4150, Source::Extension, ".bal", true},
    {4154, Source::Extension, ".ebw"},
    {4151, Source::Extension, ".val", true},
}};

const FileCommand* findCommand(int command) {
  for (const FileCommand& c : kFileCommands)
    if (c.command == command) return &c;
  return nullptr;
}

// Converts ASCII letters only, so ".age" becomes ".AGE"; other bytes are left as they are.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The error code is swallowed, so a path whose existence cannot be checked counts as absent.
bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

bool isProjectFileCommand(int command) {
  return findCommand(command) != nullptr;
}

bool opensInTextViewer(int command) {
  const FileCommand* c = findCommand(command);
  return c && c->text;
}

std::optional<fs::path> projectFileOf(int command, const Project& project,
                                      const ProgramFiles& files, const fs::path& startDirectory) {
  const FileCommand* c = findCommand(command);
  if (!c) return std::nullopt;
  const ProjectSettings& s = project.settings;
  // Relative names resolve against the project's folder, or against startDirectory while the
  // project has no path.
  const fs::path folder = s.path.empty() ? startDirectory : fs::path(s.path);
  auto named = [&](const std::string& name) -> std::optional<fs::path> {
    // An empty name and the kNoFile marker both mean no file. An absolute name is kept as given; a
    // relative one is joined and normalised lexically, without touching the disk.
    if (name.empty() || name == kNoFile) return std::nullopt;
    const fs::path file(name);
    return file.is_absolute() ? file : (folder / file).lexically_normal();
  };
  switch (c->source) {
    case Source::Weather:
      return named(s.files.weather);
    case Source::Contaminant:
      return named(s.files.contaminant);
    case Source::Wpc:
      return named(s.files.wpc);
    case Source::ContinuousValues:
      return named(s.files.continuousValues);
    case Source::DiscreteValues:
      return named(s.files.discreteValues);
    case Source::Log:
      if (files.logFile.empty()) return std::nullopt;
      return files.logFile;
    case Source::Extension: {
      // An untitled project has no result files, since they are named after the project.
      if (isUntitled(s.name)) return std::nullopt;
      const fs::path lower = folder / (s.name + c->extension);
      const fs::path capital = folder / (s.name + upper(c->extension));
      // The lower-case name is used unless only the upper-case one exists, and it is returned even
      // when neither exists. For example, with "demo.age" missing and "demo.AGE" present, the
      // upper-case path is returned.
      return !present(lower) && present(capital) ? capital : lower;
    }
  }
  return std::nullopt;
}

std::string_view openFailureText(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::NotFound:
      return "The specified file was not found.";
    case OpenFailure::PathNotFound:
      return "The specified path was not found.";
    case OpenFailure::AccessDenied:
      return "The operating system denied access to the specified file. ";
    case OpenFailure::NoAssociation:
      return "The file name association is incomplete or invalid.";
  }
  return {};
}

// A status error is treated as a missing file. The parent folder then decides between NotFound and
// PathNotFound, and a bare name with an empty parent gives NotFound. Readability is tested with
// POSIX access(R_OK). This function never returns NoAssociation.
std::optional<OpenFailure> checkOpenable(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    const fs::path folder = path.parent_path();
    return folder.empty() || present(folder) ? OpenFailure::NotFound : OpenFailure::PathNotFound;
  }
  if (::access(path.c_str(), R_OK) != 0) return OpenFailure::AccessDenied;
  return std::nullopt;
}

}  // namespace mz
