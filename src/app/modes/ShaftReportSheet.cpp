/*
 * Builds the "Shaft Report" sheet: one page whose two unit choices read and write the
 * configuration's default flow unit and unit system, a read-only heading and report body, and a
 * save button. The report lines come from the build function given to the constructor. They are
 * built once at construction, and again each time a unit choice is accepted, after which every
 * field is shown again. Saving writes the lines already built, in the units now in force.
 */
#include "app/modes/ShaftReportSheet.h"

#include "app/session/Configuration.h"
#include "app/session/FileKinds.h"
#include "units/UnitTables.h"

namespace mz {

ShaftReportSheet::ShaftReportSheet(ErrorReporter& reporter, Configuration& config,
                                   std::string projectName,
                                   std::function<std::vector<std::string>(ShaftUnits)> build)
    : Sheet(reporter, "Shaft Report", "shaft_report"),
      config_(config),
      projectName_(std::move(projectName)),
      build_(std::move(build)) {
  Page& page = addPage("Shaft Report");
  Field& flow = addField(page, "flowUnit", "Units of Flow Rate:", FieldKind::Choice);
  for (std::string_view label : unitLabels(UnitType::MassFlowRate))
    flow.choices.emplace_back(label);
  flow.show = [this](Field& f) { f.selected = config_.defaultFlowUnit; };
  flow.onChoose = [this](Field& f, int index) {
    // An index outside the listed flow units is refused, and the configuration keeps its unit.
    if (index < 0 || std::size_t(index) >= f.choices.size()) return false;
    config_.defaultFlowUnit = std::int16_t(index);
    rebuild();
    return true;
  };
  Field& pressure = addField(page, "pressureUnit", "Units of Pressure Drop:", FieldKind::Choice);
  pressure.choices = {"Pa", "in. H2O"};
  // Any unit system other than 1 is shown as Pa, matching units(), which builds in Pa for such a
  // value.
  pressure.show = [this](Field& f) { f.selected = config_.defaultUnitSystem == 1 ? 1 : 0; };
  pressure.onChoose = [this](Field&, int index) {
    if (index != 0 && index != 1) return false;
    config_.defaultUnitSystem = std::int16_t(index);
    rebuild();
    return true;
  };
  Field& heading = addField(page, "heading", "", FieldKind::ReadOnly);
  heading.columns = true;
  heading.text = kShaftColumns;
  Field& report = addField(page, "report", "", FieldKind::ReadOnly);
  report.columns = true;
  report.show = [this](Field& f) {
    // The lines are joined with "\r\n" between them, none after the last; no lines give an empty
    // text.
    f.text.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) f.text.append("\r\n");
      f.text.append(lines_[i]);
    }
  };
  addButton(page, "saveAs", "Save As...").onPress = [this](Field&) {
    saveAs();
    return true;
  };
  // Built after every field exists, so the first showing of "report" already has lines.
  lines_ = build_(units());
}

ShaftUnits ShaftReportSheet::units() const {
  return ShaftUnits{config_.defaultFlowUnit, config_.defaultUnitSystem == 1 ? 1 : 0};
}

void ShaftReportSheet::rebuild() {
  lines_ = build_(units());
  showAll();
}

void ShaftReportSheet::saveAs() {
  const std::optional<std::string> path = chooseFileToSave(reporter(), "TXT", {});
  // When no path is chosen, nothing is saved.
  if (path) saveShaftReport(reporter(), *path, projectName_, lines_, units());
}

}  // namespace mz
