// mulzon: the command-line tool over the core libraries.

#include <CLI/CLI.hpp>
#include <iostream>

#include "Command.h"
#include "app/session/Environment.h"
#include "app/session/Version.h"

int main(int argc, char** argv) {
  using mz::ExitStatus;
  CLI::App app{
      "The MulzonW command-line tool: the program's start-up without a window, then "
      "one command.",
      "mulzon"};
  bool version = false;
  bool yes = false;
  bool no = false;
  std::string logFile;
  app.add_flag("--version", version, "print the program name and version");
  app.add_option("--log", logFile,
                 "write the log to this file instead of the per-user one (for runs side by side)");
  CLI::Option* yesOption = app.add_flag("--yes", yes, "answer every question Yes");
  CLI::Option* noOption = app.add_flag("--no", no, "answer every question No");
  // CLI11 refuses a command line that gives both --yes and --no.
  yesOption->excludes(noOption);
  // The global options may also follow a subcommand.
  app.fallthrough();

  mz::cli::CommandList commands = mz::cli::allCommands();
  std::vector<std::pair<CLI::App*, mz::cli::Command*>> subcommands;
  // Each command registers as a subcommand and defines its own options. The pairs are kept so the
  // parsed command can be found after parse.
  for (auto& command : commands) {
    CLI::App* sub =
        app.add_subcommand(std::string(command->name()), std::string(command->summary()));
    sub->fallthrough();
    command->define(*sub);
    subcommands.emplace_back(sub, command.get());
  }
  // Zero subcommands is allowed so that --version can run alone. Without it, the check below
  // prints the help.
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the error. A help request yields 0, and any other parse error
    // becomes BadUsage.
    return app.exit(e) == 0 ? 0 : static_cast<int>(ExitStatus::BadUsage);
  }

  mz::cli::Command* chosen = nullptr;
  // chosen is the subcommand that was parsed, or null when none was.
  for (auto& [sub, command] : subcommands)
    if (sub->parsed()) chosen = command;
  if (!version && !chosen) {
    std::cerr << app.help();
    return static_cast<int>(ExitStatus::BadUsage);
  }

  // Without --yes or --no a question gets the answer that changes nothing.
  const mz::Answer answer = yes ? mz::Answer::Yes : no ? mz::Answer::No : mz::Answer::Cancel;
  mz::Environment env = mz::Environment::current();
  env.logFile = logFile;
  // Checked before the session starts, so a clashing --log fails as BadUsage before anything is
  // written.
  if (chosen && !logFile.empty() && chosen->logClashes(logFile, env.startDirectory)) {
    std::cerr << "ERROR: " << logFile << " is the engine's own log of the project: give --log "
              << "another name\n";
    return static_cast<int>(ExitStatus::BadUsage);
  }
  const ExitStatus status =
      mz::runConsoleCommand(std::cerr, answer, env, [&](mz::Session& session) {
        if (version) {
          std::cout << mz::kProgramTitle << '\n';
          return ExitStatus::Success;
        }
        return chosen->run(session);
      });
  return static_cast<int>(status);
}
