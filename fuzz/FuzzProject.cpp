// The project file reader on arbitrary text, then what the program does with a file it read.
//
// The read keeps the reader's promises: a failure is a counted error that leaves a fresh, empty
// project and the file information as they were. (A success may count errors: the icon check
// reports the icons it repairs.) A file that reads is then opened as the program opens it (onto
// the SketchPad of its grid), checked as a whole building, saved, and what was saved must read
// again: whatever the reader lets in must be safe for the rest of the program.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "prjfile/PrjFile.h"

namespace {

using namespace mz;

// 0 when the text read.
int read(const std::uint8_t* data, std::size_t size) {
  fuzz::Recorder r;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  info.rows = 11;
  info.cols = 13;
  const int result =
      readProjectText(r.reporter, project, info,
                      std::string(reinterpret_cast<const char*>(data), size), "fuzz.prj");
  if (!project) fuzz::broken(r.ui, "the reader left no project");
  if (result == 1) {
    if (r.reporter.errorCount() == 0) fuzz::broken(r.ui, "a failed read counted no error");
    if (info.rows != 11 || info.cols != 13)
      fuzz::broken(r.ui, "a failed read changed the file info");
    if (project->levels.size() != 0) fuzz::broken(r.ui, "a failed read left a project with levels");
  } else if (result != 0) {
    fuzz::broken(r.ui, "the reader returned neither 0 nor 1");
  }
  return result;
}

void openCheckAndSave(const std::uint8_t* data, std::size_t size) {
  ScriptedUi ui;
  Session session(ui);
  fuzz::abortOnFatal(session.reporter, ui);
  ProjectLife life(session);
  if (!life.openProjectFile(fuzz::scratchFile("fuzz.prj", data, size).string())) return;
  life.checkBuilding(CheckMode::Full);
  const std::string saved = fuzz::scratchPath("saved.prj").string();
  if (!life.saveProjectTo(saved)) return;
  fuzz::Recorder again;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  if (readProject(again.reporter, project, info, saved) != 0)
    fuzz::broken(again.ui, "a saved project does not read again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (read(data, size) == 0) openCheckAndSave(data, size);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  return mz::fuzz::mutateText(data, size, maxSize, seed);
}
