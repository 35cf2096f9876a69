// mulzon convert: a project file of an older version converted and saved under a new name.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "Command.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"

namespace mz::cli {

namespace {

namespace fs = std::filesystem;

// Whether two names given on the command line name one file (the second need not exist).
bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

class ConvertCommand final : public Command {
 public:
  std::string_view name() const override { return "convert"; }
  std::string_view summary() const override {
    return "read a project file of an older version (2.0 to 2.4), converted step by step, and "
           "save it as the current version onto OUT; the old file is never written";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file of an older version")->required();
    sub.add_option("-o,--output", output_, "the converted project file")->required();
  }

  ExitStatus run(Session& session) override {
    fs::path in(project_), out(output_);
    if (in.is_relative()) in = session.startDirectory / in;
    if (out.is_relative()) out = session.startDirectory / out;
    // The old file stays as it was: it is what the user goes back to if the conversion is not
    // what they expected.
    if (sameFile(in, out)) {
      std::cerr << "mulzon: the converted project goes to a new file, not onto " << project_
                << '\n';
      return ExitStatus::Failure;
    }
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    return life.saveProjectTo(output_) ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  std::string project_;
  std::string output_;
};

}  // namespace

std::unique_ptr<Command> makeConvertCommand() {
  return std::make_unique<ConvertCommand>();
}

}  // namespace mz::cli
