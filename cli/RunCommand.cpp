// mulzon run: the desktop program's run sequence on one project, with the engine spawned by the
// tool itself; Ctrl+C or SIGTERM stops the engine as the desktop's Cancel does.

#include <unistd.h>

#include <iostream>
#include <string>

#include "Command.h"
#include "PosixEngine.h"
#include "app/find/BalanceResults.h"
#include "app/session/Prjinout.h"
#include "app/session/RunProject.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "results/Resultsw.h"
#include "sketchpad/CheckProblems.h"

namespace mz::cli {

namespace {

// Progress on standard error: one line rewritten in place on a terminal, else a line for each
// tenth of the run; the engine's messages as they come.
class ProgressPrinter final : public EngineListener {
 public:
  explicit ProgressPrinter(std::ostream& err) : err_(err), terminal_(::isatty(2) == 1) {}
  ~ProgressPrinter() override { endLine(); }

  void progress(const Progress& p) override {
    if (terminal_) {
      std::string line = cformat("\rPROGRESS %3d%% %s", p.percent, p.text.c_str());
      const std::size_t width = line.size();
      if (width < shownWidth_) line.append(shownWidth_ - width, ' ');
      shownWidth_ = width;
      err_ << line << std::flush;
      rewriting_ = true;
      return;
    }
    const int tenth = p.percent / 10;
    if (tenth <= lastTenth_) return;
    lastTenth_ = tenth;
    err_ << "PROGRESS " << tenth * 10 << "% " << p.text << '\n';
  }

  void message(std::string_view line, bool) override {
    endLine();
    err_ << kEngineName << ": " << line << '\n';
  }

  void endLine() {
    if (!rewriting_) return;
    err_ << '\n';
    rewriting_ = false;
    shownWidth_ = 0;
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool rewriting_ = false;
  std::size_t shownWidth_ = 0;
  int lastTenth_ = -1;
};

class RunCommand final : public Command {
 public:
  std::string_view name() const override { return "run"; }
  std::string_view summary() const override {
    return "check, save and simulate a project with the engine as the desktop program's Run "
           "Simulation does; prints the estimated results size";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    CLI::Option* input =
        sub.add_flag("--input-only", inputOnly_, "check and save only (Create Input File)");
    CLI::Option* dry =
        sub.add_flag("--dry-run", dryRun_, "check and estimate without saving or running");
    input->excludes(dry);
    sub.add_option("--engine", engine_, "the engine program (default: MULZONX3 beside mulzon)");
  }

  // The engine writes its own logs beside the project under the project's name (its messages in
  // .xlog, the control network's in .log): the tool's log there would be overwritten while the
  // tool is still writing it.
  bool logClashes(const std::filesystem::path& log,
                  const std::filesystem::path& startDirectory) const override {
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(startDirectory / log, ec);
    if (ec) return false;
    for (const char* extension : {".xlog", ".log"}) {
      const auto engineLog = std::filesystem::path(project_).replace_extension(extension);
      const auto b = std::filesystem::weakly_canonical(startDirectory / engineLog, ec);
      if (!ec && a == b) return true;
    }
    return false;
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const RunKind kind = dryRun_ ? RunKind::DryRun : inputOnly_ ? RunKind::InputOnly : RunKind::Run;
    if (kind != RunKind::DryRun && life.untitled()) {
      std::cerr << "ERROR: " << project_
                << " has no name of its own (it was converted or is read-only): save it with "
                   "mulzon save -o first\n";
      return ExitStatus::Failure;
    }

    ProjectRunHost host(life);
    host.onProblems = [&life] {
      for (const Problem& problem : life.problems().displayed())
        std::cout << problemLine(life.project(), problem) << '\n';
    };
    // The balance file stays for the desktop program to apply; its status is said here.
    host.onDuctBalance = [&session, &life] {
      if (const auto balance = readBalanceFile(session.reporter, life.project(), life.path()))
        std::cout << "duct balance status " << balance->status << ": "
                  << std::filesystem::path(life.path()).replace_extension(".bal").native() << '\n';
    };
    CancelSignals signals;
    PosixEngine engine([] { return CancelSignals::requested(); });
    ProgressPrinter printer(std::cerr);
    RunOptions options;
    options.kind = kind;
    options.weatherPageChecks = true;
    options.engineProgram =
        engine_.empty() ? enginePathOf(session) : std::filesystem::path(engine_);
    RunSequence sequence(session.reporter, life.project(), host, engine);
    const RunResult result = sequence.run(options, printer);
    printer.endLine();
    if (result.estimate) std::cout << estimateLine(*result.estimate) << '\n' << std::flush;

    switch (result.stop) {
      case RunStop::Abandoned:
        return ExitStatus::Failure;
      case RunStop::InputSaved:
      case RunStop::Estimated:
        return ExitStatus::Success;
      case RunStop::EngineEnded:
        break;
    }
    if (result.engineStatus != 0) return ExitStatus::Failure;
    if (!result.resultsAvailable) {
      std::cerr << "ERROR: the engine ended normally but its results file "
                << resultsPathOf(life.path()).native() << " does not fit the project\n";
      return ExitStatus::Failure;
    }
    return ExitStatus::Success;
  }

 private:
  std::string project_;
  std::string engine_;
  bool inputOnly_ = false;
  bool dryRun_ = false;
};

}  // namespace

std::unique_ptr<Command> makeRunCommand() {
  return std::make_unique<RunCommand>();
}

}  // namespace mz::cli
