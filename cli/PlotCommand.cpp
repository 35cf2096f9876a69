// mulzon plot: a result plot of a project's results written as CSV, with the data the plot window
// shows.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "app/Prjinout.h"
#include "app/Session.h"
#include "elements/UnitTables.h"
#include "foundation/Formats.h"
#include "results/GrphFlow.h"
#include "results/Resultsw.h"

namespace mz::cli {

namespace {

// "Jan01" or a day of the year 1 to 365.
std::optional<int> plotDay(const std::string& text) {
  for (int d = 1; d <= kDaysPerYear; ++d)
    if (formatMonthDay(d) == text) return d;
  try {
    std::size_t used = 0;
    const int d = std::stoi(text, &used);
    if (used == text.size() && d >= 1 && d <= kDaysPerYear) return d;
  } catch (...) {
  }
  return std::nullopt;
}

// "p3" (or "3"), "d3" or "j3".
std::optional<std::pair<FlowItemKind, int>> plotItem(const std::string& text) {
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
    if (used == digits.size() && n > 0) return std::pair{kind, n};
  } catch (...) {
  }
  return std::nullopt;
}

std::optional<int> unitIndex(UnitType type, const std::string& label) {
  for (int i = 0; i < unitCount(type); ++i)
    if (unitLabel(type, i) == label || unitTextLabel(type, i) == label) return i;
  return std::nullopt;
}

class PlotCommand final : public Command {
 public:
  std::string_view name() const override { return "plot"; }
  std::string_view summary() const override {
    return "write the airflow plot of the project's results as CSV: --airflow ITEM... (p3 or 3 "
           "for a path, d3 a duct segment, j3 a junction), --from/--to days (Jan01 or 1 to "
           "365), --unit (a mass flow unit, kg/h), --two-way, --dp, --pressure-unit (Pa or "
           "\"in. H20\"), --comment, -o FILE.csv";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("--airflow", items_, "the paths (p3 or 3), ducts (d3) and junctions (j3)")
        ->expected(1, -1);
    sub.add_option("--from", from_, "the first day plotted (Jan01 or 1 to 365)");
    sub.add_option("--to", to_, "the last day plotted");
    sub.add_option("--unit", unit_, "the flow unit (kg/s, kg/h, sm³/h, ...)");
    sub.add_flag("--two-way", twoWay_, "both directions' flows of each item");
    sub.add_flag("--dp", pressures_, "the pressure differences on the second axis");
    sub.add_flag("--no-flows", noFlows_, "pressure differences only");
    sub.add_option("--pressure-unit", pressureUnit_, "the pressure difference unit");
    sub.add_option("--comment", comment_, "the chart title's comment (126 characters at most)");
    sub.add_option("-o,--output", output_, "the file written (.csv)")->required();
  }

  ExitStatus run(Session& session) override {
    if (items_.empty()) return usage("give --airflow ITEM...");
    const std::filesystem::path out(output_);
    if (out.extension() == ".svg" || out.extension() == ".png" || out.extension() == ".pdf")
      return usage(
          "this build writes plots as CSV only; SVG, PNG and PDF come from the plot window's "
          "Print Graph");
    if (out.extension() != ".csv") return usage("the output file must end in .csv");
    if (comment_.size() > 126) return usage("the comment holds at most 126 characters");

    FlowPlotRequest q;
    q.flowUnit = session.config.defaultFlowUnit;
    q.pressureUnit = session.config.defaultUnitSystem;
    if (!unit_.empty()) {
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
    if (!from_.empty() && !(from = plotDay(from_))) return usage("a day is Jan01 or 1 to 365");
    if (!to_.empty() && !(to = plotDay(to_))) return usage("a day is Jan01 or 1 to 365");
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
    if (!life.resultsAvailable() ||
        reader.open(resultsPathOf(life.path()), life.path(), simHeaderOf(project)) != 0)
      return fail("no usable results file for the project");
    q.fromDay = from.value_or(reader.header().day0);
    q.toDay = to.value_or(from ? *from : reader.header().day0);
    for (const auto& [kind, number] : wanted) {
      const auto item = flowPlotItem(project, reader, kind, number);
      if (!item)
        return usage(cformat("item %s has no results to plot", items_[q.items.size()].c_str()));
      q.items.push_back(*item);
    }
    const std::optional<PlotData> data = gatherFlowPlot(session.reporter, project, reader, q);
    if (!data) return ExitStatus::Failure;
    std::ofstream file(out, std::ios::binary);
    file << plotCsv(*data);
    if (!file) return fail("the file could not be written");
    return data->note.empty() ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  static ExitStatus usage(const std::string& why) {
    std::cerr << "mulzon plot: " << why << '\n';
    return ExitStatus::BadUsage;
  }
  static ExitStatus fail(std::string_view why) {
    std::cerr << "mulzon plot: " << why << '\n';
    return ExitStatus::Failure;
  }

  std::string project_, from_, to_, unit_, pressureUnit_, comment_, output_;
  std::vector<std::string> items_;
  bool twoWay_ = false, pressures_ = false, noFlows_ = false;
};

}  // namespace

std::unique_ptr<Command> makePlotCommand() {
  return std::make_unique<PlotCommand>();
}

}  // namespace mz::cli
