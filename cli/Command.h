#pragma once
// A subcommand of mulzon: it declares its options and arguments on its own CLI11 subcommand and
// runs on the started session.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/session/ConsoleRun.h"

namespace mz::cli {

class Command {
 public:
  virtual ~Command() = default;
  virtual std::string_view name() const = 0;
  virtual std::string_view summary() const = 0;
  // Binds the command's options and arguments to its own members.
  virtual void define(CLI::App& sub) = 0;
  virtual ExitStatus run(Session& session) = 0;
  // Whether the log file asked for (--log) is one the command itself must not have overwritten;
  // checked before the log is opened.
  virtual bool logClashes(const std::filesystem::path& log,
                          const std::filesystem::path& startDirectory) const {
    (void)log;
    (void)startDirectory;
    return false;
  }
};

using CommandList = std::vector<std::unique_ptr<Command>>;

// Every subcommand of the tool, in the order the help lists them.
CommandList allCommands();

// The subcommands with files of their own.
std::unique_ptr<Command> makeEditCommand();
std::unique_ptr<Command> makeFieldCommand();
std::unique_ptr<Command> makeElementsCommand();
std::unique_ptr<Command> makeFlowCommand();
std::unique_ptr<Command> makeDuctsCommand();
std::unique_ptr<Command> makeControlsCommand();
std::unique_ptr<Command> makeFindCommand();
std::unique_ptr<Command> makeExportCommand();
std::unique_ptr<Command> makeRunCommand();
std::unique_ptr<Command> makeTrnsysCommand();
std::unique_ptr<Command> makeShaftCommand();
std::unique_ptr<Command> makePlotCommand();
std::unique_ptr<Command> makeScheduleCommand();
std::unique_ptr<Command> makeWindCommand();
std::unique_ptr<Command> makePldCommand();
std::unique_ptr<Command> makeWpcCommand();
std::unique_ptr<Command> makeHeaderCommand();
std::unique_ptr<Command> makeWeatherCommand();
std::unique_ptr<Command> makeValuesCommand();
std::unique_ptr<Command> makeHumidityCommand();
std::unique_ptr<Command> makeConvertCommand();
std::unique_ptr<Command> makeLibraryCommand();

}  // namespace mz::cli
