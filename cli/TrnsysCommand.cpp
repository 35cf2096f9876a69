// mulzon trnsys: the desktop program's "Create TRNSYS Input File" on one project: the full
// building check, then the ".air" file beside the project or onto the file given.

#include <iostream>
#include <string>

#include "Command.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/AtomicFile.h"
#include "simulation/Trnsys.h"
#include "sketchpad/CheckProblems.h"

namespace mz::cli {

namespace {

class TrnsysCommand final : public Command {
 public:
  std::string_view name() const override { return "trnsys"; }
  std::string_view summary() const override {
    return "run the full building check on a project and write its airflow network as the "
           "TRNSYS input file (PROJECT.air beside the project, or OUT); prints the file's path, "
           "or the problems as check does";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("-o,--output", output_, "write the file here instead");
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const CheckResult checked = life.checkBuilding(CheckMode::Full);
    if (checked != CheckResult::Passed || !life.problems().empty()) {
      for (const Problem& problem : life.problems().displayed())
        std::cout << problemLine(life.project(), problem) << '\n';
      return ExitStatus::Failure;
    }
    const std::filesystem::path target =
        output_.empty() ? trnsysFilePath(life.project())
                        : std::filesystem::absolute(session.startDirectory / output_);
    const int errors = session.reporter.errorCount();
    SystemDisk disk;
    if (!writeTrnsysFile(session.reporter, life.project(), target, disk))
      return ExitStatus::Failure;
    std::cout << target.string() << '\n';
    // Paths left out of the file were reported: the file is written but not whole.
    return session.reporter.errorCount() == errors ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  std::string project_;
  std::string output_;
};

}  // namespace

std::unique_ptr<Command> makeTrnsysCommand() {
  return std::make_unique<TrnsysCommand>();
}

}  // namespace mz::cli
