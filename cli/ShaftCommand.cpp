// mulzon shaft: the shaft report of a project's results, the shaft chosen as the three clicks
// of Generate Shaft Report choose it (the zone's icon on a level, then the icons of one or two
// paths of its wall there), at one output time.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "DateTimeArgs.h"
#include "app/modes/ShaftReport.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "sketchpad/SketchSymbols.h"
#include "units/UnitTables.h"

namespace mz::cli {

namespace {

// A unit of a family by its display or text label.
std::optional<int> unitByLabel(UnitType type, std::string_view label) {
  // Tries every unit index of the family in order and returns the first whose display label or
  // text label equals the text exactly. No match gives nullopt, which run reports as an unknown
  // unit.
  for (int i = 0; i < unitCount(type); ++i)
    if (unitLabel(type, i) == label || unitTextLabel(type, i) == label) return i;
  return std::nullopt;
}

// The options fill the fields while parsing. run then opens the project and its results, finds the
// level, replays the clicks on a ShaftSelection and builds the report. Keep this order: the clicks
// need the level, and the report needs the reader placed at its time as well as the finished
// selection.
class ShaftCommand final : public Command {
 public:
  std::string_view name() const override { return "shaft"; }
  std::string_view summary() const override {
    return "write the shaft report of a project's results: the shaft zone --zone NAME on "
           "--level NAME, its wall paths --path N [--path M] (path icons on that level), at "
           "--at DATE TIME (the first output time by default), in --flow-unit and "
           "--pressure-unit (Pa or in.H2O; the program's defaults otherwise); the report's "
           "lines printed, or its file written with -o FILE";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("--level", level_, "the level the shaft is chosen on")->required();
    sub.add_option("--zone", zone_, "the shaft zone's name")->required();
    // Each value is a path number that pathIcon looks up among the level's icons. CLI11 rejects
    // none or more than two.
    sub.add_option("--path", paths_, "a path of the shaft's wall (once or twice)")
        ->required()
        ->expected(1, 2);
    // Takes exactly two tokens, the day and then the time. Without --at, goTo is never called and
    // the reader stays where open left it.
    sub.add_option("--at", at_, "date and time (Jan01 or 1/31, hh:mm:ss)")->expected(2);
    sub.add_option("--flow-unit", flowUnit_, "kg/s, scfm, sL/s, sm^3/s, ... kg/h");
    sub.add_option("--pressure-unit", pressureUnit_, "Pa or in.H2O");
    sub.add_option("-o,--output", output_, "the report file written");
  }

  ExitStatus run(Session& session) override {
    // The starting units come from the session's configuration. The pressure unit is 1 only when
    // the default unit system is 1, otherwise 0. Either option below overrides its part.
    ShaftUnits units{session.config.defaultFlowUnit, session.config.defaultUnitSystem == 1 ? 1 : 0};
    if (!flowUnit_.empty()) {
      const auto unit = unitByLabel(UnitType::MassFlowRate, flowUnit_);
      if (!unit) return fail("unknown flow unit");
      units.flow = *unit;
    }
    if (!pressureUnit_.empty()) {
      const auto unit = unitByLabel(UnitType::PressureDifference, pressureUnit_);
      if (!unit) return fail("the pressure unit is Pa or in.H2O");
      units.pressure = *unit;
    }
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const Project& project = life.project();
    Resultsw reader(session.reporter);
    // resultsAvailable is tested first, so open is never tried on a project without results. open
    // signals failure with any nonzero return.
    if (!life.resultsAvailable() ||
        reader.open(resultsPathOf(life.path()), life.path(), simHeaderOf(project)) != 0)
      return fail("no usable results file for the project");
    // The shaft report is built from path records, so results without them are refused before any
    // selection work.
    if (!reader.hasPaths()) return fail("the results hold no path records");
    if (!at_.empty()) {
      const auto day = parseDay(at_[0]);
      const auto time = parseTime(at_[1]);
      if (!day || !time) return fail(kBadDateTime);
      if (!reader.goTo(*day, *time)) return fail("the time lies outside the results");
    }

    const Level* level = nullptr;
    // The loop does not stop at a match, so when two levels share the name the last one is used.
    for (std::size_t i = 0; i < project.levels.size(); ++i)
      if (project.levels[i].name == level_) level = &project.levels[i];
    if (!level) return fail("no level of that name");
    ShaftSelection selection;
    // The clicks follow the dialog's order: start, then the zone's icon, then each path icon in
    // the order the options gave them.
    selection.start();
    const std::optional<CellPos> zoneCell = zoneIcon(project, *level);
    if (!zoneCell || !selection.click(project, *level, *zoneCell))
      return fail("no icon of that zone on that level");
    for (int number : paths_) {
      const std::optional<CellPos> cell = pathIcon(*level, number);
      if (!cell || !selection.click(project, *level, *cell))
        return fail("a path given has no icon on that level, or does not join the shaft zone");
    }
    // If the clicks leave the selection short of Finished, escape is called before its shaft is
    // read.
    if (selection.step() != ShaftStep::Finished) selection.escape(project);

    const std::vector<std::string> lines =
        buildShaftReport(session.reporter, project, reader, selection.shaft(), units);
    // A whole report has two lines per level of the shaft plus one. For example, a shaft over 3
    // levels must give 7 lines.
    const bool whole = lines.size() == 2 * selection.shaft().levels.size() + 1;
    if (output_.empty()) {
      for (const std::string& line : lines) std::cout << line << '\n';
    } else if (!saveShaftReport(session.reporter, output_,
                                std::filesystem::path(life.path()).stem().string(), lines, units)) {
      return ExitStatus::Failure;
    }
    // A short report is still printed or saved, but the exit status is then Failure.
    return whole ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  static ExitStatus fail(std::string_view why) {
    std::cerr << "mulzon shaft: " << why << '\n';
    return ExitStatus::Failure;
  }
  std::optional<CellPos> zoneIcon(const Project& project, const Level& level) const {
    for (const LevelItem& item : level.items) {
      // Both zone and phantom icons count. The first such icon whose zone, looked up by the icon's
      // number, has the given name wins. A number with no zone gives null and is skipped.
      if (item.code != icon::kZone && item.code != icon::kPhantom) continue;
      const Zone* zone = project.zones.at(item.number);
      if (zone && zone->name == zone_) return CellPos{item.row, item.column};
    }
    return std::nullopt;
  }
  static std::optional<CellPos> pathIcon(const Level& level, int number) {
    for (const LevelItem& item : level.items)
      if (item.number == number && item.code != icon::kAhs && hasFlag(item.code, flag::kFlow))
        return CellPos{item.row, item.column};
    return std::nullopt;
  }

  std::string project_, level_, zone_, flowUnit_, pressureUnit_, output_;
  std::vector<int> paths_;
  std::vector<std::string> at_;
};

}  // namespace

std::unique_ptr<Command> makeShaftCommand() {
  return std::make_unique<ShaftCommand>();
}

}  // namespace mz::cli
