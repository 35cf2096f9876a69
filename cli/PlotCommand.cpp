// mulzon plot: a result plot of a project's results written as CSV, with the data the plot window
// shows.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "elements/models/SpeciesUnits.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "results/plots/GrphExp.h"
#include "results/plots/GrphFlow.h"
#include "units/UnitTables.h"
#include "units/Units.h"
#ifdef MULZON_CHART_FILES
#include "ChartFile.h"
#endif

namespace mz::cli {

namespace {

// Builds with the chart view draw plots as images and documents too.
#ifdef MULZON_CHART_FILES
constexpr bool kChartFiles = true;
#else
// The constant lets run refuse image extensions with a usage message on builds without chart
// support. write keeps its own #ifdef, because writeChartFile comes only from the header included
// under the same macro.
constexpr bool kChartFiles = false;
#endif

// "Jan01" or a day of the year 1 to 365.
std::optional<int> plotDay(const std::string& text) {
  // Month-day labels are tried before numbers, with each of the kDaysPerYear days formatted and
  // compared in turn, so a text equal to some formatMonthDay label is always read as that day.
  for (int d = 1; d <= kDaysPerYear; ++d)
    if (formatMonthDay(d) == text) return d;
  try {
    std::size_t used = 0;
    // used == size rejects trailing text such as "12x". A stoi throw, on non-numeric text or a
    // number beyond int, is swallowed and ends in nullopt. So "40" gives 40, while "0" or anything
    // above kDaysPerYear gives nothing.
    const int d = std::stoi(text, &used);
    if (used == text.size() && d >= 1 && d <= kDaysPerYear) return d;
  } catch (...) {
  }
  return std::nullopt;
}

// "p3" (or "3"), "d3" or "j3".
std::optional<std::pair<FlowItemKind, int>> plotItem(const std::string& text) {
  // With no prefix letter the whole text is read as a path number, so "12" gives (Path, 12) and
  // "d12" gives (Duct, 12); "x12" and a bare "p" make stoi throw and end in nullopt.
  FlowItemKind kind = FlowItemKind::Path;
  std::string digits = text;
  if (!text.empty() && (text[0] == 'p' || text[0] == 'd' || text[0] == 'j')) {
    kind = text[0] == 'p'   ? FlowItemKind::Path
           : text[0] == 'd' ? FlowItemKind::Duct
                            : FlowItemKind::Junction;
    digits = text.substr(1);
  }
  try {
    std::size_t used = 0;
    const int n = std::stoi(digits, &used);
    // Only positive numbers pass, so "p0" is refused; whether the item exists is checked later, by
    // flowPlotItem, once the project is open.
    if (used == digits.size() && n > 0) return std::pair{kind, n};
  } catch (...) {
  }
  return std::nullopt;
}

// Either label form (unitLabel or unitTextLabel) matches, and the first matching index counts;
// that index is what the plot requests store as their unit.
std::optional<int> unitIndex(UnitType type, const std::string& label) {
  for (int i = 0; i < unitCount(type); ++i)
    if (unitLabel(type, i) == label || unitTextLabel(type, i) == label) return i;
  return std::nullopt;
}

// A zone or occupant number.
std::optional<int> plotNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    // The same whole-text rule as plotDay, for positive numbers: "3" gives 3, while "-3" and "3a"
    // give nothing.
    if (used == text.size() && n > 0) return n;
  } catch (...) {
  }
  return std::nullopt;
}

// Every option is checked before the project opens, so a usage error never reads any file. run
// then gathers PlotData for exactly one of the three plot kinds, and write emits it as CSV or as a
// chart.
class PlotCommand final : public Command {
 public:
  std::string_view name() const override { return "plot"; }
  std::string_view summary() const override {
    return "write a result plot of the project's results as CSV: --airflow ITEM... (p3 or 3 "
           "for a path, d3 a duct segment, j3 a junction), --contaminant ZONE... or --exposure "
           "OCCUPANT... (numbers) with --species NAME and for H2O --moisture fraction|ratio|rh; "
           "--from/--to days (Jan01 or 1 to 365), --unit (a mass flow or concentration unit), "
           "--two-way, --dp, --pressure-unit (Pa or \"in. H20\"), --comment, -o FILE.csv";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("--airflow", items_, "the paths (p3 or 3), ducts (d3) and junctions (j3)")
        ->expected(1, -1);
    sub.add_option("--contaminant", zones_, "the zones (numbers) whose concentrations are plotted")
        ->expected(1, -1);
    sub.add_option("--exposure", occupants_, "the occupants (numbers) whose exposures are plotted")
        ->expected(1, -1);
    sub.add_option("--species", species_, "the contaminant plotted (default: the first)");
    sub.add_option("--moisture", moisture_, "water vapour as fraction, ratio or rh");
    sub.add_option("--from", from_, "the first day plotted (Jan01 or 1 to 365)");
    sub.add_option("--to", to_, "the last day plotted");
    sub.add_option("--unit", unit_,
                   "the flow unit (kg/s, kg/h, sm³/h, ...) or the concentration unit (g/kg, ...)");
    sub.add_flag("--two-way", twoWay_, "both directions' flows of each item");
    sub.add_flag("--dp", pressures_, "the pressure differences on the second axis");
    sub.add_flag("--no-flows", noFlows_, "pressure differences only");
    sub.add_option("--pressure-unit", pressureUnit_, "the pressure difference unit");
    sub.add_option("--comment", comment_, "the chart title's comment (126 characters at most)");
    sub.add_option("-o,--output", output_,
                   "the file written: .csv, or .svg, .png or .pdf where the build draws charts")
        ->required();
  }

  ExitStatus run(Session& session) override {
    // Counts how many of the three item lists were given; exactly one must be non-empty.
    const int kinds = int(!items_.empty()) + int(!zones_.empty()) + int(!occupants_.empty());
    if (kinds == 0)
      return usage("give --airflow ITEM..., --contaminant ZONE... or --exposure OCCUPANT...");
    if (kinds > 1) return usage("give one of --airflow, --contaminant and --exposure");
    if (items_.empty() && (twoWay_ || pressures_ || noFlows_ || !pressureUnit_.empty()))
      return usage("--two-way, --dp, --no-flows and --pressure-unit belong to --airflow");
    if (!items_.empty() && (!species_.empty() || !moisture_.empty()))
      return usage("--species and --moisture belong to --contaminant and --exposure");
    // --moisture is refused for exposure here; for contaminant plots, concentrationPlot also
    // requires the species to be water vapour.
    if (!occupants_.empty() && !moisture_.empty())
      return usage("--moisture belongs to --contaminant");
    // An empty --moisture and "fraction" both mean mass fraction.
    Moisture moisture = Moisture::MassFraction;
    if (moisture_ == "ratio")
      moisture = Moisture::HumidityRatio;
    else if (moisture_ == "rh")
      moisture = Moisture::RelativeHumidity;
    else if (!moisture_.empty() && moisture_ != "fraction")
      return usage("--moisture is fraction, ratio or rh");
    const std::filesystem::path out(output_);
    // Without chart support, the image extensions are refused first, with a message that points to
    // the plot window, before the general extension check below.
    if (!kChartFiles &&
        (out.extension() == ".svg" || out.extension() == ".png" || out.extension() == ".pdf"))
      return usage(
          "this build writes plots as CSV only; SVG, PNG and PDF come from the plot window's "
          "Print Graph");
    if (out.extension() != ".csv" && out.extension() != ".svg" && out.extension() != ".png" &&
        out.extension() != ".pdf")
      return usage("the output file must end in .csv, .svg, .png or .pdf");
    // size() counts bytes, so a comment in multibyte UTF-8 reaches the 126 limit with fewer
    // characters.
    if (comment_.size() > 126) return usage("the comment holds at most 126 characters");

    FlowPlotRequest q;
    // q starts from the session's configured defaults; --unit and --pressure-unit replace them
    // below.
    q.flowUnit = session.config.defaultFlowUnit;
    q.pressureUnit = session.config.defaultUnitSystem;
    // --unit is read as a mass flow unit only for airflow plots; for the other two kinds,
    // concentrationPlot reads it against the species' concentration family.
    if (!unit_.empty() && !items_.empty()) {
      const auto u = unitIndex(UnitType::MassFlowRate, unit_);
      if (!u) return usage("unknown flow unit " + unit_);
      q.flowUnit = *u;
    }
    if (!pressureUnit_.empty()) {
      const auto u = unitIndex(UnitType::PressureDifference, pressureUnit_);
      if (!u) return usage("unknown pressure difference unit " + pressureUnit_);
      q.pressureUnit = *u;
    }
    q.twoWay = twoWay_;
    q.pressures = pressures_;
    q.flows = !noFlows_;
    q.comment = comment_;
    std::optional<int> from, to;
    // The assignment inside the condition both parses the day and stores it; an option left empty
    // keeps the optional empty, so the results header decides the day later.
    if (!from_.empty() && !(from = plotDay(from_))) return usage("a day is Jan01 or 1 to 365");
    if (!to_.empty() && !(to = plotDay(to_))) return usage("a day is Jan01 or 1 to 365");
    std::vector<int> numbers;
    // Zones are used when given, otherwise occupants; for an airflow plot both lists are empty and
    // numbers stays empty.
    for (const std::string& text : zones_.empty() ? occupants_ : zones_) {
      const auto n = plotNumber(text);
      if (!n) return usage("a zone or occupant is a number, not " + text);
      numbers.push_back(*n);
    }
    std::vector<std::pair<FlowItemKind, int>> wanted;
    for (const std::string& text : items_) {
      const auto item = plotItem(text);
      if (!item) return usage("an item is p3 (or 3), d3 or j3, not " + text);
      wanted.push_back(*item);
    }

    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const Project& project = life.project();
    Resultsw reader(session.reporter);
    // reader.open is tried only when results are available, and any nonzero return counts as no
    // usable results.
    if (!life.resultsAvailable() ||
        reader.open(resultsPathOf(life.path()), life.path(), simHeaderOf(project)) != 0)
      return fail("no usable results file for the project");
    // With neither day option, from and to are both the header's day0, so one day is plotted. With
    // only --from 40, to also becomes 40. With only --to 50, the range runs from day0 to 50.
    q.fromDay = from.value_or(reader.header().day0);
    q.toDay = to.value_or(from ? *from : reader.header().day0);
    if (items_.empty()) {
      const auto data = concentrationPlot(session, project, reader, q, numbers, moisture);
      // last_ tells whether concentrationPlot stopped on a usage error (BadUsage) or while
      // gathering (Failure).
      if (!data) return last_;
      return write(out, *data);
    }
    for (const auto& [kind, number] : wanted) {
      const auto item = flowPlotItem(project, reader, kind, number);
      if (!item)
        return usage(cformat("item %s has no results to plot", items_[q.items.size()].c_str()));
      q.items.push_back(*item);
    }
    const std::optional<PlotData> data = gatherFlowPlot(session.reporter, project, reader, q);
    // A failed gather returns Failure without this command printing a message of its own.
    if (!data) return ExitStatus::Failure;
    return write(out, *data);
  }

 private:
  // The contaminant or exposure plot of the zones or occupants; nothing with `last_` set.
  std::optional<PlotData> concentrationPlot(Session& session, const Project& project,
                                            Resultsw& reader, const FlowPlotRequest& days,
                                            const std::vector<int>& numbers, Moisture moisture) {
    // last_ stays BadUsage through every argument check below and switches to Failure just before
    // the gather call, so run can tell the two kinds of nullopt apart.
    last_ = ExitStatus::BadUsage;
    int k = 0;
    // Without --species the first contaminant (index 0) is used. With it, the loop does not stop
    // at a match, so the last contaminant with that name wins.
    if (!species_.empty()) {
      k = -1;
      for (int i = 0; i < project.nctm(); ++i)
        if (const Species* s = contaminantSpecies(project, i); s && s->name == species_) k = i;
      // The comma operator prints the usage message, discards its ExitStatus and returns nullopt;
      // run then takes the exit code from last_.
      if (k < 0) return usage("no contaminant " + species_), std::nullopt;
    }
    const Species* species = contaminantSpecies(project, k);
    if (!species) return usage("the project has no contaminants"), std::nullopt;
    // The species' starting unit applies unless --unit names a unit of the species' own
    // concentration family.
    int unit = startingConcentrationUnit(*species);
    if (!unit_.empty()) {
      const auto u = unitIndex(concentrationFamily(unitProperties(*species)), unit_);
      if (!u) return usage("unknown concentration unit " + unit_), std::nullopt;
      unit = *u;
    }
    if (moisture != Moisture::MassFraction && !isWaterVapour(*species))
      return usage("--moisture ratio or rh is for H2O only"), std::nullopt;
    // Non-empty zones_ selects the contaminant plot; otherwise the numbers are occupants and an
    // exposure plot is made.
    if (!zones_.empty()) {
      ContaminantPlotRequest q;
      for (int n : numbers) {
        const auto zone = zonePlotItem(project, reader, n);
        if (!zone) return usage(cformat("zone %d has no results to plot", n)), std::nullopt;
        q.zones.push_back(*zone);
      }
      last_ = ExitStatus::Failure;
      q.contaminant = k;
      q.unit = unit;
      q.moisture = moisture;
      // The day range and comment come from the flow request passed in as days; its flow and
      // pressure fields play no part here.
      q.fromDay = days.fromDay;
      q.toDay = days.toDay;
      q.comment = days.comment;
      return gatherContaminantPlot(session.reporter, project, reader, q);
    }
    ExposurePlotRequest q;
    for (int n : numbers) {
      const auto occupant = occupantPlotItem(project, n);
      if (!occupant) return usage(cformat("there is no occupant %d", n)), std::nullopt;
      q.occupants.push_back(*occupant);
    }
    last_ = ExitStatus::Failure;
    q.contaminant = k;
    q.unit = unit;
    q.fromDay = days.fromDay;
    q.toDay = days.toDay;
    q.comment = days.comment;
    return gatherExposurePlot(session.reporter, project, reader, q);
  }
  ExitStatus write(const std::filesystem::path& out, const PlotData& data) {
    if (out.extension() == ".csv") {
      // Binary mode keeps the line endings exactly as plotCsv produces them; the stream check
      // after writing catches both a failed open and a failed write.
      std::ofstream file(out, std::ios::binary);
      file << plotCsv(data);
      if (!file) return fail("the file could not be written");
    } else {
#ifdef MULZON_CHART_FILES
      // Without chart support this branch is empty, but run has already refused every extension
      // that could reach it.
      if (!writeChartFile(plotChart(data), out)) return fail("the file could not be written");
#endif
    }
    // A non-empty note from gathering makes the exit Failure, even though the file was written.
    return data.note.empty() ? ExitStatus::Success : ExitStatus::Failure;
  }
  // usage maps to BadUsage and fail maps to Failure; both write to standard error with the same
  // "mulzon plot:" prefix.
  static ExitStatus usage(const std::string& why) {
    std::cerr << "mulzon plot: " << why << '\n';
    return ExitStatus::BadUsage;
  }
  static ExitStatus fail(std::string_view why) {
    std::cerr << "mulzon plot: " << why << '\n';
    return ExitStatus::Failure;
  }

  std::string project_, from_, to_, unit_, pressureUnit_, comment_, output_;
  std::string species_, moisture_;
  std::vector<std::string> items_, zones_, occupants_;
  ExitStatus last_ = ExitStatus::Failure;
  bool twoWay_ = false, pressures_ = false, noFlows_ = false;
};

}  // namespace

std::unique_ptr<Command> makePlotCommand() {
  return std::make_unique<PlotCommand>();
}

}  // namespace mz::cli
