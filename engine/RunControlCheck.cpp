#include "engine/RunControlCheck.h"

#include <string>

#include "engine/EngineLog.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "simulation/RunChecks.h"
#include "ui/UiPort.h"

namespace mz {

namespace {

// The checks' notices become the engine's messages, each on one line; a question (a period to
// move into a file's days) is answered no, since nobody is there to answer it.
class LogUi final : public UiPort {
 public:
  explicit LogUi(EngineLog& log) : log_(log) {}
  void showMessage(std::string_view, MessageIcon, std::string_view text) override {
    std::string line;
    for (char c : text)
      if (c == '\n' || c == '\r') {
        if (!line.empty() && line.back() != ' ') line.push_back(' ');
      } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
        line.push_back(c);
      }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    log_.error(concat({"the run control: ", line}));
  }
  bool askYesNo(std::string_view) override { return false; }
  Answer askYesNoCancel(std::string_view) override { return Answer::No; }
  std::optional<std::string> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
  void beep() override {}
  void setStatusText(std::string_view) override {}

 private:
  EngineLog& log_;
};

}  // namespace

bool checkRunControl(EngineLog& log, const Project& project) {
  LogUi ui(log);
  ErrorReporter reporter(ui);
  return checkRunControlPage(reporter, project.settings.runControl, runFileDays(project)) ==
         RunControlField::None;
}

}  // namespace mz
