// mulzon export: the results exports of a project written to a file, and a summary of its
// results file.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "Command.h"
#include "DateTimeArgs.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "results/export/Export.h"

namespace mz::cli {

namespace {

// Opens the project and its results through one Resultsw reader and hands both to ResultsExport.
// run checks in a fixed order: usable results, then --info, then --what and -o, then records of
// the needed kind, then the period, then --at. Each refusal goes through fail before any output
// file is opened.
class ExportCommand final : public Command {
 public:
  std::string_view name() const override { return "export"; }
  std::string_view summary() const override {
    return "write one export of a project's results (--what zone-flows --at, average-flows, "
           "path --path N, conc-table, zone-conc --level L --zone Z, airflow-report --at, "
           "conc-report --at, "
           "conc-report-period; periods by --from/--to, "
           "the whole results by default) to -o FILE, or print the results' span, step, counts "
           "and flags with --info";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_flag("--info", info_, "print the results' span, output step, counts and flags");
    sub.add_option("--what", what_, "the export")
        ->check(CLI::IsMember({"zone-flows", "average-flows", "path", "conc-table", "zone-conc",
                               "airflow-report", "conc-report", "conc-report-period"}));
    sub.add_option("-o,--output", output_, "the file written");
    // --at, --from and --to each take two words, date then time, which dateTime reads as given[0]
    // and given[1].
    sub.add_option("--at", at_, "date and time of a one-time export (Jan01 or 1/31, hh:mm:ss)")
        ->expected(2);
    sub.add_option("--from", from_, "start of the period (date and time)")->expected(2);
    sub.add_option("--to", to_, "end of the period (date and time)")->expected(2);
    sub.add_option("--path", path_, "the flow path number");
    sub.add_option("--level", level_, "the zone's level name");
    sub.add_option("--zone", zone_, "the zone's name");
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const Project& project = life.project();
    // The reader is only usable after the open call below returns 0; its header supplies both the
    // --info values and the default period.
    Resultsw reader(session.reporter);
    // Opening the project ran the results check, which said why results that exist do not fit.
    if (!life.resultsAvailable() ||
        reader.open(resultsPathOf(life.path()), life.path(), simHeaderOf(project)) != 0)
      return fail("no usable results file for the project");
    const SimHeader& h = reader.header();
    // --info returns here, so it needs neither --what nor -o, and any export options given with it
    // are ignored.
    if (info_) {
      std::cout << "span: " << formatMonthDay(h.day0) << ' ' << formatTime(h.time0) << " to "
                << formatMonthDay(h.day1) << ' ' << formatTime(h.time1) << '\n'
                << "dt: " << h.dt << '\n'
                << "zones: " << h.nzones << "  paths: " << h.npaths << "  contaminants: " << h.nctm
                << "  junctions: " << h.njunctions << "  ducts: " << h.nducts << '\n'
                << "pathflag: " << h.pathflag << "  nodeflag: " << h.nodeflag
                << "  concflag: " << h.concflag << '\n';
      return ExitStatus::Success;
    }
    if (what_.empty() || output_.empty()) return fail("give --what and -o, or --info");
    if (project.zones.count() == 0 && project.paths.count() == 0) return fail(kNothingToExport);
    // The four flow exports read path records; every other --what value reads concentration
    // records, so each needs its own kind of record in the results.
    const bool flows = what_ == "zone-flows" || what_ == "average-flows" || what_ == "path" ||
                       what_ == "airflow-report";
    if (flows && !reader.hasPaths()) return fail("the results hold no path records");
    if (!flows && !reader.hasConcentrations())
      return fail("the results hold no concentration records");

    // The period starts as the whole results span, and --from and --to each replace only their own
    // end. Giving only --from therefore keeps the results' end as the period's end.
    ExportPeriod period{h.day0, h.time0, h.day1, h.time1};
    if (!dateTime(from_, period.day0, period.time0) || !dateTime(to_, period.day1, period.time1))
      return fail(kBadDateTime);
    ResultsExport exporter(session.reporter, project, reader);
    // The one-time exports use --at and not the period, so an empty period does not stop them;
    // their instant is checked separately below.
    const bool oneTime =
        what_ == "zone-flows" || what_ == "conc-report" || what_ == "airflow-report";
    if (!oneTime && exporter.steps(period).empty())
      return fail("the period lies outside the results or ends before it starts");

    std::string text;
    bool written = false;
    if (what_ == "zone-flows" || what_ == "conc-report" || what_ == "airflow-report") {
      int day = 0;
      std::int32_t time = 0;
      if (at_.empty()) return fail("give --at DATE TIME");
      if (!dateTime(at_, day, time)) return fail(kBadDateTime);
      // The single instant {day, time, day, time} is turned into steps; an empty step list means
      // the --at time is refused as lying outside the results.
      if (exporter.steps({day, time, day, time}).empty())
        return fail("the time lies outside the results");
      written = what_ == "zone-flows"       ? exporter.zoneFlows(day, time, text)
                : what_ == "airflow-report" ? exporter.airflowReport(day, time, text)
                                            : exporter.concentrationReport(day, time, text);
    } else if (what_ == "conc-report-period") {
      written = exporter.concentrationReportPeriod(period, text);
    } else if (what_ == "average-flows") {
      written = exporter.averageZoneFlows(period, text);
    } else if (what_ == "path") {
      // path_ defaults to 0, so --path must be given and fall between 1 and the project's path
      // count.
      if (path_ < 1 || path_ > project.paths.count()) return fail("give --path 1 to the paths");
      written = exporter.pathSeries(path_, period, text);
    } else if (what_ == "conc-table") {
      written = exporter.concentrationTable(period, text);
    } else if (what_ == "zone-conc") {
      // zoneNumber returns 0 when no zone has both the --zone name and a level named --level.
      const int zone = zoneNumber(project);
      if (zone < 1) return fail("no zone of that name on that level");
      written = exporter.zoneConcentrations(zone, period, text);
    }
    // The file is created and the text written even when the export returned false. Binary mode
    // writes the text byte for byte, with no line-ending translation.
    std::ofstream out(output_, std::ios::binary);
    out << text;
    if (!out) return fail("the file could not be written");
    // The exit status is Success only when the export reported it was written and the exporter
    // reports balanced(); a file already on disk can still end in Failure.
    return written && exporter.balanced() ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  static ExitStatus fail(std::string_view why) {
    std::cerr << "mulzon export: " << why << '\n';
    return ExitStatus::Failure;
  }
  // Leaves day and time as they are when no value was given.
  static bool dateTime(const std::vector<std::string>& given, int& day, std::int32_t& time) {
    if (given.empty()) return true;
    const auto d = parseDay(given[0]);
    // A date with no time word gives nullopt here and fails. Both values are checked before either
    // is assigned, so on failure day and time keep their old values.
    const auto t = given.size() > 1 ? parseTime(given[1]) : std::nullopt;
    if (!d || !t) return false;
    day = *d;
    time = *t;
    return true;
  }
  // Returns the first 1-based zone number whose zone name equals --zone and whose level's name
  // equals --level. Empty zone slots and zones whose level cannot be found are skipped, and 0
  // means none matched.
  int zoneNumber(const Project& project) const {
    for (int z = 1; z <= project.zones.count(); ++z) {
      const Zone* zone = project.zones.at(z);
      const Level* level = zone ? project.levels.find(zone->level) : nullptr;
      if (zone && level && zone->name == zone_ && level->name == level_) return z;
    }
    return 0;
  }

  std::string project_, what_, output_, level_, zone_;
  std::vector<std::string> at_, from_, to_;
  int path_ = 0;
  bool info_ = false;
};

}  // namespace

// The factory hands out a new command object that owns its own option values.
std::unique_ptr<Command> makeExportCommand() {
  return std::make_unique<ExportCommand>();
}

}  // namespace mz::cli
