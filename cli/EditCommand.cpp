// mulzon edit: the desktop program's actions, played from a script against a project.

#include <fstream>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "ui/ConsoleUi.h"

namespace mz::cli {

namespace {

class EditCommand final : public Command {
 public:
  std::string_view name() const override { return "edit"; }
  std::string_view summary() const override {
    return "play a script of window and sheet actions (one per line: command N, cursor R C, "
           "key NAME, dblclick R C, answer yes|no|cancel; in a sheet page, set, unit, choose, "
           "check, press, ok, cancel, help, dump) on a project, or on a new one, and save it "
           "onto OUT when given";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file (a new project when left out)");
    sub.add_option("--script", script_, "the script file")->required();
    sub.add_option("-o,--output", output_, "save the project onto this file at the end");
  }

  ExitStatus run(Session& session) override {
    // Reads in binary so that the runner receives the script byte for byte, carriage returns
    // included.
    std::ifstream file(script_, std::ios::binary);
    if (!file) {
      std::cerr << "mulzon: cannot read the script " << script_ << '\n';
      return ExitStatus::Failure;
    }
    std::ostringstream text;
    text << file.rdbuf();
    ProjectLife life(session);
    // When no PROJECT is given, nothing is opened, and the runner acts on the project that
    // ProjectLife holds from the start.
    if (!project_.empty() && !life.openProjectFile(project_)) return ExitStatus::Failure;
    WindowPort window;
    MainCommands commands(session, life, window);
    // The cast gives a null pointer when the session's ui is not a ConsoleUi, and that null is
    // what the runner receives.
    ScriptRunner runner(commands, dynamic_cast<ConsoleUi*>(&session.ui), text.str(), std::cout);
    if (!runner.run()) {
      std::cerr << "mulzon: " << script_ << ", " << runner.failure() << '\n';
      return ExitStatus::Failure;
    }
    // The project is saved only after the whole script has run without failure, so a failed script
    // never writes OUT.
    if (!output_.empty() && !life.saveProjectTo(output_)) return ExitStatus::Failure;
    return ExitStatus::Success;
  }

 private:
  std::string project_;
  std::string script_;
  std::string output_;
};

}  // namespace

std::unique_ptr<Command> makeEditCommand() {
  return std::make_unique<EditCommand>();
}

}  // namespace mz::cli
