/*
 * Defines the built-in subcommands that work on a single project file, all through ProjectCommand.
 * ProjectCommand binds the required PROJECT argument, opens the file through ProjectLife the way
 * the desktop program does, and passes the open project to the subclass's runOn. The check, save,
 * show, levels and status commands add their own options through defineMore; they print results on
 * standard output and errors on standard error. allCommands gathers these together with the
 * commands from the make functions, in the order the help lists them.
 */
#include <iostream>
#include <string>

#include "Command.h"
#include "app/commands/WndProc.h"
#include "app/modes/Bsketch.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "sketchpad/SketchText.h"

namespace mz::cli {

namespace {

// A command on one project file, opened as the desktop program opens it.
class ProjectCommand : public Command {
 public:
  // PROJECT is added before any subclass option, so it is the first positional argument of every
  // project command.
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    defineMore(sub);
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    // If the open fails, runOn is never called, so every runOn can assume an open project.
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    return runOn(life);
  }

 protected:
  virtual void defineMore(CLI::App&) {}
  virtual ExitStatus runOn(ProjectLife& life) = 0;

  // The level numbered n made the current one; nothing (after saying why) when there is none.
  Level* showLevel(ProjectLife& life, int n) const {
    Level* level = life.project().levels.byNumber(n);
    if (!level) {
      std::cerr << "mulzon: " << project_ << " has no level " << n << " (it has "
                << life.project().levels.size() << ")\n";
      return nullptr;
    }
    return life.goToLevel(*level) ? level : nullptr;
  }

  std::string project_;
};

class CheckCommand final : public ProjectCommand {
 public:
  std::string_view name() const override { return "check"; }
  std::string_view summary() const override {
    return "open a project and run the full building check; each problem is printed as "
           "\"level <number> row <r> col <c>: <message>\"";
  }

 private:
  ExitStatus runOn(ProjectLife& life) override {
    const CheckResult result = life.checkBuilding(CheckMode::Full);
    // In the order of the problems window: the newest first.
    for (const Problem& problem : life.problems().displayed())
      std::cout << problemLine(life.project(), problem) << '\n';
    // Success needs both a passing check and an empty problem list, so a check that passes while
    // problems are still listed fails.
    return result == CheckResult::Passed && life.problems().empty() ? ExitStatus::Success
                                                                    : ExitStatus::Failure;
  }
};

class SaveCommand final : public ProjectCommand {
 public:
  std::string_view name() const override { return "save"; }
  std::string_view summary() const override {
    return "open a project and save it as the desktop program does (renumbered in drawing "
           "order, through a temporary file), onto OUT when given";
  }

 private:
  void defineMore(CLI::App& sub) override {
    sub.add_option("-o,--output", output_, "save onto this file instead");
  }

  ExitStatus runOn(ProjectLife& life) override {
    // An untitled project has no file to save onto, so without -o there is no target; with -o it
    // is saved like any other project.
    if (output_.empty() && life.untitled()) {
      std::cerr << "mulzon: " << project_
                << " is saved only under a new name (it was converted or is read-only): give "
                   "one with -o\n";
      return ExitStatus::Failure;
    }
    const bool saved = output_.empty() ? life.saveProject() : life.saveProjectTo(output_);
    return saved ? ExitStatus::Success : ExitStatus::Failure;
  }

  std::string output_;
};

class ShowCommand final : public ProjectCommand {
 public:
  std::string_view name() const override { return "show"; }
  std::string_view summary() const override {
    return "open a project and print a level's drawing and zone map as text";
  }

 private:
  void defineMore(CLI::App& sub) override {
    // PositiveNumber rejects 0 and negative numbers while parsing; a number above the highest
    // level is caught later by showLevel.
    sub.add_option("--level", level_, "the level's number, 1 for the lowest (the default)")
        ->check(CLI::PositiveNumber);
  }

  ExitStatus runOn(ProjectLife& life) override {
    if (!showLevel(life, level_)) return ExitStatus::Failure;
    // Both texts come from the pad's current copy, which showLevel has just filled with the chosen
    // level.
    std::cout << printLevel(life.pad(), SketchCopy::Current) << '\n'
              << printZoneMap(life.pad(), SketchCopy::Current);
    return ExitStatus::Success;
  }

  int level_ = 1;
};

class LevelsCommand final : public ProjectCommand {
 public:
  std::string_view name() const override { return "levels"; }
  std::string_view summary() const override {
    return "open a project and list its levels from the lowest: number, name, elevation of the "
           "floor and height to the level above (m), and the number of items drawn on it";
  }

 private:
  ExitStatus runOn(ProjectLife& life) override {
    const Levels& levels = life.project().levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const Level& l = levels[i];
      // %g drops trailing zeros, so a height of 3.0 prints as 3.
      std::cout << cformat("%d ", l.number) << l.name
                << cformat(" refHt=%g delHt=%g items=%zu\n", double(l.refHt), double(l.delHt),
                           l.items.size());
    }
    return ExitStatus::Success;
  }
};

class StatusCommand final : public ProjectCommand {
 public:
  std::string_view name() const override { return "status"; }
  std::string_view summary() const override {
    return "open a project and print the status text of a cell of a level, as the status bar "
           "shows it in normal mode with the cursor on that cell";
  }
  // runOn receives only the ProjectLife, so the session's reporter is stored here first for
  // statusText.
  ExitStatus run(Session& session) override {
    reporter_ = &session.reporter;
    return ProjectCommand::run(session);
  }

 private:
  void defineMore(CLI::App& sub) override {
    sub.add_option("--level", level_, "the level's number, 1 for the lowest (the default)")
        ->check(CLI::PositiveNumber);
    // expected(2) makes CLI11 take exactly two numbers, so cell_[0] and cell_[1] exist when runOn
    // reads them.
    sub.add_option("--cell", cell_, "the cell's row and column")->required()->expected(2);
  }

  ExitStatus runOn(ProjectLife& life) override {
    if (!showLevel(life, level_)) return ExitStatus::Failure;
    const SketchPad& pad = life.pad();
    const CellPos cell{cell_[0], cell_[1]};
    // The row and column come straight from the command line, so they are checked before
    // statusText sees them.
    if (!pad.inside(cell.row, cell.column)) {
      std::cerr << "mulzon: row " << cell.row << " col " << cell.column
                << " lies outside the SketchPad (" << pad.rows() << " rows, " << pad.columns()
                << " columns)\n";
      return ExitStatus::Failure;
    }
    std::cout << statusText(life.project(), pad, *reporter_, cell, ViewMode::Normal) << '\n';
    return ExitStatus::Success;
  }

  int level_ = 1;
  std::vector<int> cell_;
  // Null until run sets it; runOn is reached only through run.
  ErrorReporter* reporter_ = nullptr;
};

}  // namespace

// The order of the pushes is the order of the help; a command pushed at a different position moves
// to that position in the help.
CommandList allCommands() {
  CommandList commands;
  commands.push_back(std::make_unique<CheckCommand>());
  commands.push_back(std::make_unique<SaveCommand>());
  commands.push_back(makeConvertCommand());
  commands.push_back(std::make_unique<ShowCommand>());
  commands.push_back(std::make_unique<LevelsCommand>());
  commands.push_back(std::make_unique<StatusCommand>());
  commands.push_back(makeEditCommand());
  commands.push_back(makeFieldCommand());
  commands.push_back(makeElementsCommand());
  commands.push_back(makeFlowCommand());
  commands.push_back(makeDuctsCommand());
  commands.push_back(makeControlsCommand());
  commands.push_back(makeFindCommand());
  commands.push_back(makeExportCommand());
  commands.push_back(makePlotCommand());
  commands.push_back(makeScheduleCommand());
  commands.push_back(makeWindCommand());
  commands.push_back(makePldCommand());
  commands.push_back(makeWpcCommand());
  commands.push_back(makeHeaderCommand());
  commands.push_back(makeWeatherCommand());
  commands.push_back(makeValuesCommand());
  commands.push_back(makeHumidityCommand());
  commands.push_back(makeRunCommand());
  commands.push_back(makeTrnsysCommand());
  commands.push_back(makeShaftCommand());
  commands.push_back(makeLibraryCommand());
  return commands;
}

}  // namespace mz::cli
