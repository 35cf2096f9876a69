/*
 * Builds the results window's text for one sketchpad cell and shows it in a read-only sheet.
 * resultsDisplayOf checks the current level's items at the cell first: an occupant icon gives
 * notes about exposures, and a junction or terminal gives its node's concentrations. Otherwise the
 * cell's zone, or ambient, gives its concentrations and a table of the mass flows it exchanges
 * with each neighbour, summed from the loaded path and duct records. The sheet holds one
 * ResultsDisplayContent; setContent replaces it and re-shows the fields, whose show callbacks read
 * it and hide the sections left empty.
 */
#include "app/modes/ResultsDisplay.h"

#include <cmath>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "sketchpad/SketchSymbols.h"
#include "units/Units.h"

namespace mz {

namespace {

// Concentration lines of a node record (or the ambient values of the time record).
std::string concentrationLines(const Project& project, const std::vector<float>& values) {
  std::string out;
  // Stops at whichever is shorter, the contaminants or the values; a contaminant whose species is
  // not found is skipped, so there may be fewer lines than contaminants.
  for (std::size_t k = 0; k < project.contaminants.size() && k < values.size(); ++k) {
    const Species* s = project.species.find(project.contaminants[k]);
    if (!s) continue;
    out += cformat("%12s %13g [%s]\r\n", s->name.c_str(), double(values[k] * s->displayFactor),
                   s->displayLabels[0].c_str());
  }
  return out;
}

std::string nodeConcentrations(const Project& project, Resultsw& reader, std::int32_t record) {
  // A record number below 1 means the node has no record and is shown like a file without
  // concentrations; a read that fails gives empty text instead.
  if (!reader.hasConcentrations() || record < 1) return kNoConcentrations;
  SimConcRecord c;
  if (!reader.readConc(record, reader.index(), c)) return {};
  return concentrationLines(project, c.c);
}

// A row of the zone's flows under kZoneFlowHeading: each number ends under the last letter of
// its heading and the name starts under "Adjacent Zone", so that the columns read down.
std::string flowLine(double in, double out, const std::string& name) {
  return cformat("%18g     %16g       %s\r\n", in, out, name.c_str());
}

}  // namespace

ResultsDisplayContent resultsDisplayOf(const Project& project, const SketchPad& pad,
                                       Resultsw& reader, int flowUnit, CellPos cell,
                                       bool exposureResults) {
  ResultsDisplayContent out;
  const Level* level = project.levels.find(project.currentLevel);
  // Nothing is filled in without a current level, without open results, or when the cell lies off
  // the pad.
  if (!level || !reader.isOpen() || !pad.inside(cell.row, cell.column)) return out;
  out.level = level->name;
  for (const LevelItem& item : level->items) {
    // Only items at this cell with a positive number count, and the first occupant or junction
    // among them decides the content.
    if (item.row != cell.row || item.column != cell.column || item.number <= 0) continue;
    if (item.code == icon::kExposure || item.code == icon::kExposure2) {
      // An occupant's exposures are not in the results file: the window points to where they
      // are, or says how to have them computed.
      out.type = "Occupant";
      out.number = std::to_string(item.number);
      out.name = "n/a";
      if (exposureResults) {
        out.contaminantTitle = "Exposure Results";
        out.doseTitle = "Dose Results";
        out.columns = kExposureColumns;
        out.contaminants = kSeeExposureFile;
      } else {
        out.contaminants = kNoExposures;
      }
      return out;
    }
    // Items carrying the junction flag or with codes 162 to 164 are both shown as junctions; a
    // junction that cannot be found still shows as "Junction".
    if (hasFlag(item.code, flag::kJunction) || (item.code >= 162 && item.code <= 164)) {
      const Junction* j = project.junctions.at(item.number);
      out.type = j && j->isTerminal() ? "Terminal" : "Junction";
      out.number = std::to_string(item.number);
      out.contaminants = nodeConcentrations(
          project, reader, SimRecordNumbers::at(reader.records().junctionNode, item.number));
      return out;
    }
  }
  const int zone = pad.current().zones.at(cell.row, cell.column);
  // A cell with no zone (0 or below) shows nothing, except the ambient marker.
  if (zone <= 0 && zone != zonemap::kAmbient) return out;
  out.type = "Zone";
  out.airflowTitle = "Zone Airflow Results [";
  out.airflowTitle.append(unitLabel(UnitType::MassFlowRate, flowUnit)).append("]");
  if (zone == zonemap::kAmbient) {
    out.name = "Ambient";
    out.contaminants = reader.hasConcentrations()
                           ? concentrationLines(project, reader.loadedTime().ambientC)
                           : std::string(kNoConcentrations);
  } else {
    const Zone* z = project.zones.at(zone);
    out.name = z ? z->name : std::string();
    out.number = std::to_string(zone);
    out.contaminants =
        nodeConcentrations(project, reader, SimRecordNumbers::at(reader.records().zoneNode, zone));
  }
  const auto paths = reader.loadedPaths();
  if (!reader.hasPaths() || paths.empty()) {
    out.airflow = kNoZoneFlows;
    return out;
  }
  // Neighbours: the zones, "Ducts" when there are junctions, "Ambient"; flows in and out.
  const int zones = project.zones.count();
  // The rows are zones 1..N at indices 0..N-1, then "Ducts" at index N when the project has
  // junctions, then "Ambient" last. With 3 zones and junctions, ducts = 3, ambient = 4 and there
  // are five rows; without junctions, ducts = -1 and ambient = 3.
  const int ducts = project.junctions.count() > 0 ? zones : -1;
  const int ambient = zones + (ducts >= 0 ? 1 : 0);
  std::vector<double> in(std::size_t(ambient) + 1, 0.0), outFlow(in.size(), 0.0);
  // For the ambient cell, self is the ambient reference, so paths to and from outside are summed
  // the same way as for a zone.
  const Ref<Zone> self = zone > 0 ? project.zones.ref(zone) : project.zoneRef(-1);
  auto neighbour = [&](Ref<Zone> z) {
    const int n = z.isAmbient() ? 0 : project.zones.numberOf(z);
    // Ambient, and any reference without a zone number, land in the Ambient row.
    return n >= 1 ? n - 1 : ambient;
  };
  auto recordOf = [&](const std::vector<std::int32_t>& table, int n) -> const SimPathRecord* {
    const std::int32_t r = SimRecordNumbers::at(table, n);
    // Record numbers are 1-based into the loaded path records; 0, negatives and numbers past the
    // end give no record.
    return r >= 1 && std::size_t(r) <= paths.size() ? &paths[std::size_t(r - 1)] : nullptr;
  };
  for (int k = 1; k <= project.paths.count(); ++k) {
    const AirflowPath& p = *project.paths.at(k);
    const SimPathRecord* r = recordOf(reader.records().pathRecord, k);
    if (!r) continue;
    // Both flows of a path are summed, and a positive flow runs from p.from to p.to: flow0 = 0.2
    // on a path from self to zone 2 adds 0.2 to outFlow[1], and -0.2 would add it to in[1].
    for (float f : {r->flow0, r->flow1}) {
      if (p.from == self) (f >= 0 ? outFlow : in)[std::size_t(neighbour(p.to))] += std::fabs(f);
      if (p.to == self) (f >= 0 ? in : outFlow)[std::size_t(neighbour(p.from))] += std::fabs(f);
    }
  }
  // Ducts count only when the Ducts row exists. A segment counts when one of its ends is a
  // terminal in self, and only its flow0 is used.
  for (int d = 1; ducts >= 0 && d <= project.ducts.count(); ++d) {
    const DuctSegment& s = *project.ducts.at(d);
    const SimPathRecord* r = recordOf(reader.records().ductRecord, d);
    if (!r) continue;
    auto terminalHere = [&](Ref<Junction> ref) {
      const Junction* j = project.junctions.at(project.junctions.numberOf(ref));
      return j && j->isTerminal() && j->zone == self;
    };
    const double f = r->flow0;
    if (terminalHere(s.from)) (f >= 0 ? outFlow : in)[std::size_t(ducts)] += std::fabs(f);
    if (terminalHere(s.to)) (f >= 0 ? in : outFlow)[std::size_t(ducts)] += std::fabs(f);
  }
  auto shown = [&](double si) {
    // Unit 0 shows the SI value without conversion.
    return flowUnit == 0 ? si
                         : double(tryConvertUnits(si, UnitDirection::ToDisplay,
                                                  UnitType::MassFlowRate, flowUnit, std::nullopt)
                                      .value);
  };
  double sumIn = 0, sumOut = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    sumIn += in[i];
    sumOut += outFlow[i];
    // Rows are listed only when there is flow in either direction; every row is still added to the
    // sums.
    if (!(in[i] > 0 || outFlow[i] > 0)) continue;
    const std::string name = int(i) == ambient ? "Ambient"
                             : int(i) == ducts ? "Ducts"
                                               : project.zones.at(int(i) + 1)->name;
    out.airflow += flowLine(shown(in[i]), shown(outFlow[i]), name);
  }
  // A Sum row always closes the table, even when no row above it was listed.
  out.airflow += flowLine(shown(sumIn), shown(sumOut), "Sum");
  return out;
}

ResultsDisplaySheet::ResultsDisplaySheet(ErrorReporter& reporter)
    : Sheet(reporter, "MULZONW Results Display", "ResultsDisplay") {
  Page& page = addPage("Building Component");
  // Each field made here shows one string member of content_ through a member pointer; several
  // fields below replace that show to also set their visibility or label.
  auto text = [&](const char* id, const char* label, std::string ResultsDisplayContent::*member) {
    Field& f = addField(page, id, label, FieldKind::ReadOnly);
    f.show = [this, member](Field& field) { field.text = content_.*member; };
    return &f;
  };
  text("type", "Type:", &ResultsDisplayContent::type);
  text("number", "Number:", &ResultsDisplayContent::number);
  text("level", "Level:", &ResultsDisplayContent::level);
  text("name", "Name:", &ResultsDisplayContent::name);
  Field* title = text("airflowTitle", "Airflow Results", &ResultsDisplayContent::airflowTitle);
  title->show = [this](Field& f) {
    f.text = content_.airflowTitle;
    f.visible = !content_.airflowTitle.empty();
  };
  Field* heading = text("heading", "", &ResultsDisplayContent::airflowTitle);
  heading->columns = true;
  heading->show = [this](Field& f) {
    f.text = kZoneFlowHeading;
    // The column heading is hidden when there is no flow table, including when the flow text is
    // the no-flows note.
    f.visible = !content_.airflowTitle.empty() && content_.airflow != kNoZoneFlows;
  };
  Field* flows = text("airflow", "", &ResultsDisplayContent::airflow);
  flows->columns = true;
  flows->show = [this](Field& f) {
    f.text = content_.airflow;
    f.visible = !content_.airflowTitle.empty();
  };
  Field* columns = text("columns", "", &ResultsDisplayContent::columns);
  columns->columns = true;
  columns->show = [this](Field& f) {
    f.text = content_.columns;
    f.visible = !content_.columns.empty();
  };
  Field* contaminants = text("contaminants", "", &ResultsDisplayContent::contaminants);
  contaminants->columns = true;
  contaminants->show = [this](Field& f) {
    f.label = content_.contaminantTitle;
    f.text = content_.contaminants;
  };
  Field* dose = text("dose", "", &ResultsDisplayContent::doseTitle);
  // The dose field shows only its label, and stays hidden while the dose title is empty.
  dose->show = [this](Field& f) {
    f.label = content_.doseTitle;
    f.visible = !content_.doseTitle.empty();
  };
}

void ResultsDisplaySheet::setContent(ResultsDisplayContent content) {
  // Re-shows every field, so each show callback picks up the new content.
  content_ = std::move(content);
  showAll();
}

}  // namespace mz
