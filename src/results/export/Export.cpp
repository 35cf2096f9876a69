/*
 * Turns the results into tab-separated text: a zone-to-zone flow table at one time or averaged
 * over a period, one path's series, and zone concentration tables. steps() maps a period onto the
 * (day, index) pairs that the exports walk. Each export saves the reader's shown day and index,
 * loads the steps it needs, and calls restore() to put the shown step back before returning,
 * whatever the reads gave. ZoneFlowTable gathers path, duct, terminal and leak records into a
 * matrix, which writeTable() converts, checks for balance and prints.
 */
#include "results/export/Export.h"

#include <algorithm>
#include <cmath>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "units/Units.h"

namespace mz {

namespace {

std::string levelName(const Project& project, Ref<Level> ref) {
  const Level* level = project.levels.find(ref);
  return level ? level->name : std::string();
}

void append(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) out += p;
}

}  // namespace

PathTotals pathTotals(const SimPathRecord& r) {
  PathTotals t;
  // Each of the record's two flows adds its magnitude to forward when positive and to reverse
  // otherwise. For example, flow0 2 and flow1 -0.5 give forward 2 and reverse 0.5.
  for (float f : {r.flow0, r.flow1}) (f > 0.0f ? t.forward : t.reverse) += std::fabs(double(f));
  return t;
}

ZoneFlowTable::ZoneFlowTable(const Project& project) {
  const int zones = project.zones.count();
  // With 3 zones and any junction, duct is index 3, ambient is 4 and the table is 5 by 5. With no
  // junction, ambient is index 3 and the table is 4 by 4.
  duct_ = project.junctions.count() > 0 ? zones : -1;
  size_ = zones + (duct_ >= 0 ? 1 : 0) + 1;
  flows_.assign(std::size_t(size_) * std::size_t(size_), 0.0);
}

int ZoneFlowTable::index(const Project& project, Ref<Zone> zone) const {
  // A null reference, ambient, and a number outside 1..count all fall into the ambient row.
  if (!zone || zone.isAmbient()) return ambientIndex();
  const int n = project.zones.numberOf(zone);
  return n >= 1 && n <= project.zones.count() ? n - 1 : ambientIndex();
}

void ZoneFlowTable::add(const Project& project, const Resultsw& reader,
                        std::span<const SimPathRecord> paths, double weight) {
  const SimRecordNumbers& records = reader.records();
  // Record numbers are 1-based into the loaded records. A number below 1 or past the end gives
  // nothing, so that component is skipped.
  auto totals = [&](std::int32_t record) -> std::optional<PathTotals> {
    if (record < 1 || std::size_t(record) > paths.size()) return std::nullopt;
    PathTotals t = pathTotals(paths[std::size_t(record - 1)]);
    t.forward *= weight;
    t.reverse *= weight;
    return t;
  };
  for (int k = 1; k <= project.paths.count(); ++k) {
    const AirflowPath* p = project.paths.at(k);
    const auto t = totals(SimRecordNumbers::at(records.pathRecord, k));
    if (!p || !t) continue;
    // Forward flow runs from the path's from zone to its to zone, so it fills (from, to); reverse
    // flow fills the transposed cell.
    const int from = index(project, p->from), to = index(project, p->to);
    at(from, to) += t->forward;
    at(to, from) += t->reverse;
  }
  // Without junctions there is no duct row, so neither duct nor leak records are added.
  if (duct_ < 0) return;
  for (int d = 1; d <= project.ducts.count(); ++d) {
    const DuctSegment* s = project.ducts.at(d);
    const auto t = totals(SimRecordNumbers::at(records.ductRecord, d));
    if (!s || !t) continue;
    // Only ends at terminals exchange air with a zone. Forward flow out of a terminal at the
    // segment's from end leaves that zone into the duct. Forward flow into a terminal at the to
    // end leaves the duct into the zone.
    if (const Junction* j = project.junctions.at(project.junctions.numberOf(s->from));
        j && j->isTerminal()) {
      at(index(project, j->zone), duct_) += t->forward;
      at(duct_, index(project, j->zone)) += t->reverse;
    }
    if (const Junction* j = project.junctions.at(project.junctions.numberOf(s->to));
        j && j->isTerminal()) {
      at(duct_, index(project, j->zone)) += t->forward;
      at(index(project, j->zone), duct_) += t->reverse;
    }
  }
  // Leaks between a junction and the zone around it, positive out of the duct: without them a
  // zone holding a leaky junction could not balance. A terminal's leak is not added: its
  // segment's flow is already what the terminal passes less what leaks there.
  for (int n = 1; n <= project.junctions.count(); ++n) {
    const Junction* j = project.junctions.at(n);
    const auto t = totals(SimRecordNumbers::at(records.leakPath, n));
    if (!j || j->isTerminal() || !j->zone || !t) continue;
    at(duct_, index(project, j->zone)) += t->forward;
    at(index(project, j->zone), duct_) += t->reverse;
  }
}

void ZoneFlowTable::scale(double factor) {
  for (double& f : flows_) f *= factor;
}

ResultsExport::ResultsExport(ErrorReporter& reporter, const Project& project, Resultsw& reader)
    : reporter_(reporter), project_(project), reader_(reader) {}

std::string ResultsExport::flowUnit() const {
  return std::string(unitLabel(UnitType::MassFlowRate, project_.settings.defaults.uf));
}

std::vector<ExportStep> ResultsExport::steps(const ExportPeriod& period) {
  std::vector<ExportStep> out;
  if (!reader_.isOpen()) return out;
  const SimHeader& h = reader_.header();
  const SimLayout& L = reader_.layout();
  // Turns a day of year into its position k in the results, wrapping over the year end as
  // SimLayout::of does. Gives -1 for a day outside 1..365 or past the last simulated day.
  auto dayIndex = [&](int d) {
    int k = d - h.day0;
    if (k < 0) k += kDaysPerYear;
    return d >= 1 && d <= kDaysPerYear && k < L.dayCount() ? k : -1;
  };
  const int k0 = dayIndex(period.day0), k1 = dayIndex(period.day1);
  if (k0 < 0 || k1 < 0) return out;
  // Both ends are compared as seconds from the first simulated day's start. So a period within one
  // day that starts at 7200 and ends at 3600 yields nothing.
  if (std::int64_t(k1) * kSecondsPerDay + period.time1 <
      std::int64_t(k0) * kSecondsPerDay + period.time0)
    return out;
  int k = k0;
  // The start is the reader's index for (day0, time0), clamped into 0..outputTimes-1 of that day.
  int i = std::clamp(reader_.timeIndexOf(period.day0, period.time0), 0, L.outputTimes(k0) - 1);
  for (;;) {
    // Times are rebuilt from the layout: the first simulated day counts from time0, and later days
    // count from 0.
    const std::int32_t time = L.firstTime(k) + i * h.dt;
    if (k > k1 || (k == k1 && time > period.time1)) break;
    out.push_back({L.dayOfYear(k), i});
    // With dt 3600 and a full day of 25 times, index 24 is 86400. The next day resumes at index 1,
    // which is 3600.
    if (++i >= L.outputTimes(k)) {
      // Midnight closes one day and opens the next: the next day goes on at its index 1.
      if (++k >= L.dayCount()) break;
      i = 1;
    }
  }
  return out;
}

void ResultsExport::restore(int day, int index) {
  // The shown step's records come back into the reader.
  if (reader_.setStep(day, index)) reader_.loadTimeStep(index);
}

bool ResultsExport::loadPaths(const ExportStep& step) {
  // setDay is called only when the reader is on another day, and a failed setDay fails the load.
  if (reader_.day() != step.day && !reader_.setDay(step.day)) return false;
  return reader_.loadTimeStep(step.index);
}

void ResultsExport::writeTable(ZoneFlowTable& table, std::string& out) {
  const int uf = project_.settings.defaults.uf;
  const int n = table.size();
  // Cells are converted to display units in place, so the caller's table holds display values
  // afterwards. Unit index 0 and zero cells are left as stored.
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (double& f = table.at(a, b); f != 0.0 && uf != 0)
        f = tryConvertUnits(f, UnitDirection::ToDisplay, UnitType::MassFlowRate, uf, std::nullopt)
                .value;
  // Balance: what leaves each variable-pressure zone enters it, to the run's convergence.
  std::vector<double> rows(std::size_t(n), 0.0), columns(std::size_t(n), 0.0);
  std::vector<double> magnitudes(std::size_t(n), 0.0);
  double sum = 0.0;
  // Row a sums what leaves index a, and column b sums what enters index b. Magnitudes count every
  // cell at both of its ends, for the rounding allowance below.
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      const double f = table.at(a, b);
      rows[std::size_t(a)] += f;
      columns[std::size_t(b)] += f;
      magnitudes[std::size_t(a)] += std::fabs(f);
      magnitudes[std::size_t(b)] += std::fabs(f);
      sum += f;
    }
  // The run's convergence times the sum of every cell: afrcnvg 1e-4 and a sum of 500 allow 0.05.
  const double tolerance = double(project_.settings.runControl.afrcnvg) * sum;
  // The results hold each flow as a 32-bit float, rounded by up to half its last place: below
  // an afrcnvg of about 1e-7 that rounding alone would exceed the run's convergence, so a zone
  // may differ by the rounding of the flows it sums, and by no more.
  constexpr double kHalfFloatPlace = 0x1p-24;
  balanced_ = true;
  // Only zone rows are compared, and only those of variable-pressure zones; the duct and ambient
  // rows are never checked.
  for (int z = 1; z <= project_.zones.count(); ++z) {
    const Zone* zone = project_.zones.at(z);
    const std::size_t i = std::size_t(z - 1);
    // The float allowance is 2^-23 of the zone's flow magnitudes, so magnitudes of 1000 allow
    // about 1.2e-4. It is used when it exceeds the convergence tolerance.
    const double allowed = std::max(tolerance, 2 * kHalfFloatPlace * magnitudes[i]);
    if (zone && (zone->flags & ZoneFlag::VariablePressure) &&
        std::fabs(rows[i] - columns[i]) > allowed)
      balanced_ = false;
  }
  // A failed check reports an error and logs each index's row, column and difference, but the
  // table is still written.
  if (!balanced_) {
    reporter_.report(Severity::Error, {kBalanceFailed});
    reporter_.logText(cformat("Sum of flows: %f\n", sum));
    reporter_.logText(cformat("Convergence:  %f\n", tolerance));
    for (int a = 0; a < n; ++a)
      reporter_.logText(cformat("zone %d  row %g  col %g err %g\n", a + 1, rows[std::size_t(a)],
                                columns[std::size_t(a)],
                                rows[std::size_t(a)] - columns[std::size_t(a)]));
  }

  const int zones = project_.zones.count();
  const bool ducts = table.ductIndex() >= 0;
  // The first header row gives each zone's level above its column; the blank cells keep the duct,
  // ambient and volume columns aligned.
  out += "level\t ";
  for (int z = 1; z <= zones; ++z)
    append(out, {"\t", levelName(project_, project_.zones.at(z)->level)});
  if (ducts) out += "\t ";
  out += "\t \t \n";
  out += " \tfrom\\to";
  for (int z = 1; z <= zones; ++z) append(out, {"\t", project_.zones.at(z)->name});
  if (ducts) out += "\tduct";
  out += "\tambt\tvol\n";
  auto row = [&](int a) {
    for (int b = 0; b < n; ++b) append(out, {"\t", formatSignificant(table.at(a, b), 4)});
  };
  const int volumeUnit = project_.settings.defaults.ud != 0 ? 1 : 0;
  for (int z = 1; z <= zones; ++z) {
    const Zone& zone = *project_.zones.at(z);
    append(out, {levelName(project_, zone.level), "\t", zone.name});
    row(z - 1);
    const float volume = tryConvertUnits(zone.Vol, UnitDirection::ToDisplay, UnitType::Volume,
                                         volumeUnit, std::nullopt)
                             .value;
    append(out, {"\t", cformat("%.3f", double(volume)), "\n"});
  }
  if (ducts) {
    out += " \tduct";
    row(table.ductIndex());
    out += '\n';
  }
  out += " \tambt";
  row(table.ambientIndex());
  out += '\n';
}

bool ResultsExport::zoneFlows(int day, std::int32_t time, std::string& out) {
  // A negative last index means the day lies outside the results. Otherwise the requested time is
  // clamped into the day's indices.
  const int last = reader_.lastIndexOf(day);
  if (last < 0 || !reader_.hasPaths()) return false;
  const ExportStep step{day, std::clamp(reader_.timeIndexOf(day, time), 0, last)};
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  const bool loaded = loadPaths(step);
  if (loaded) {
    ZoneFlowTable table(project_);
    table.add(project_, reader_, reader_.loadedPaths());
    append(out, {"Project File: ", project_.settings.name, "\n"});
    append(out, {"time: ", formatMonthDay(day), " ",
                 formatTime(reader_.times()[std::size_t(step.index)]), "\n"});
    append(out, {"flows: [", flowUnit(), "]\n"});
    writeTable(table, out);
  }
  restore(shownDay, shownIndex);
  return loaded;
}

bool ResultsExport::averageZoneFlows(const ExportPeriod& period, std::string& out) {
  const std::vector<ExportStep> walk = steps(period);
  if (walk.empty() || !reader_.hasPaths()) return false;
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  ZoneFlowTable table(project_);
  // firstTime takes a day position, so a step on day0 passes 0 and any other day passes 1, giving
  // time0 or 0 as the step's base.
  auto timeOf = [&](const ExportStep& step) {
    return reader_.layout().firstTime(step.day == reader_.header().day0 ? 0 : 1) +
           step.index * reader_.header().dt;
  };
  // The header is built first but appended only after every step has loaded.
  std::string head;
  append(head, {"Project File: ", project_.settings.name, "\n"});
  append(head, {"Average flow From ", formatMonthDay(walk.front().day), " ",
                formatTime(timeOf(walk.front())), " to "});
  append(head, {formatMonthDay(walk.back().day), " ", formatTime(timeOf(walk.back())), "\n"});
  append(head, {"flows: [", flowUnit(), "]\n"});
  bool ok = true;
  for (std::size_t m = 0; ok && m < walk.size(); ++m) {
    // Trapezoids: the ends count half.
    const double weight = m == 0 || m + 1 == walk.size() ? 0.5 : 1.0;
    ok = loadPaths(walk[m]);
    if (ok) table.add(project_, reader_, reader_.loadedPaths(), weight);
  }
  if (ok) {
    // Trapezoid weights sum to the step count minus one, so dividing by that gives the time
    // average. For example, flows 2, 4 and 6 give 1 + 4 + 3 = 8, and 8 over 2 is 4. A single step
    // is both ends, weighted 0.5, hence the factor 2.
    table.scale(walk.size() == 1 ? 2.0 : 1.0 / double(walk.size() - 1));
    out += head;
    writeTable(table, out);
  }
  restore(shownDay, shownIndex);
  return ok;
}

bool ResultsExport::pathSeries(int path, const ExportPeriod& period, std::string& out) {
  // The path's record number is looked up once; each step then reads only that record.
  const std::int32_t record = SimRecordNumbers::at(reader_.records().pathRecord, path);
  const std::vector<ExportStep> walk = steps(period);
  if (record < 1 || walk.empty() || !reader_.hasPaths()) return false;
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  const int ud = project_.settings.defaults.ud, uf = project_.settings.defaults.uf;
  const std::string flow = flowUnit();
  out += cformat("Project File\t%s\tPath #\t%d\n", project_.settings.name.c_str(), path);
  out += "\ttime\ttime\tdP\tFlow0\tFlow1\n";
  append(out, {"date\tof day\t[s]\t", unitLabel(UnitType::PressureDifference, ud), "\t", flow, "\t",
               flow, "\n"});
  // Unit index 0 passes the stored value through; other indices convert for display.
  auto shown = [](double si, UnitType type, int index) {
    return index == 0
               ? si
               : double(tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt)
                            .value);
  };
  bool ok = true;
  for (const ExportStep& step : walk) {
    SimPathRecord r;
    ok = (reader_.day() == step.day || reader_.setDay(step.day)) &&
         reader_.readPath(record, step.index, r);
    if (!ok) break;
    const std::int32_t seconds = reader_.times()[std::size_t(step.index)];
    // A 0 at an index past the first is the day's closing midnight, printed as 86400.
    const std::int32_t time = seconds == 0 && step.index > 0 ? kSecondsPerDay : seconds;
    append(out, {formatMonthDay(step.day), "\t", formatTime(time), "\t", formatInt(time), "\t",
                 formatSignificant(shown(r.dP, UnitType::PressureDifference, ud), 3), "\t",
                 formatSignificant(shown(r.flow0, UnitType::MassFlowRate, uf), 4), "\t",
                 formatSignificant(shown(r.flow1, UnitType::MassFlowRate, uf), 4), "\n"});
  }
  restore(shownDay, shownIndex);
  return ok;
}

bool ResultsExport::concentrations(int zone, const ExportStep& step, std::vector<float>& out) {
  SimConcRecord c;
  // The zone's record is found through the node table. A record below 1, a failed day switch or a
  // failed read gives false.
  const std::int32_t record = SimRecordNumbers::at(reader_.records().zoneNode, zone);
  if (record < 1 || !(reader_.day() == step.day || reader_.setDay(step.day)) ||
      !reader_.readConc(record, step.index, c))
    return false;
  out.resize(c.c.size());
  for (std::size_t k = 0; k < c.c.size(); ++k) {
    // Each value is multiplied by its species' display factor. A position beyond the project's
    // contaminants, or an unknown species, keeps a factor of 1.
    const Species* s = k < project_.contaminants.size()
                           ? project_.species.find(project_.contaminants[k])
                           : nullptr;
    out[k] = c.c[k] * (s ? s->displayFactor : 1.0f);
  }
  return true;
}

namespace {

// The seconds of the day an index shows: the end of a day is 86400, not the next day's 0.
std::int32_t secondsOf(const Resultsw& reader, const ExportStep& step) {
  const std::int32_t t = reader.times()[std::size_t(step.index)];
  return t == 0 && step.index > 0 ? kSecondsPerDay : t;
}

}  // namespace

bool ResultsExport::concentrationTable(const ExportPeriod& period, std::string& out) {
  std::vector<ExportStep> walk = steps(period);
  if (walk.empty() || !reader_.hasConcentrations()) return false;
  // A walk longer than kMaxExportSteps is cut to that many steps, and the user is told after the
  // table is written.
  const bool limited = walk.size() > std::size_t(kMaxExportSteps);
  if (limited) walk.resize(std::size_t(kMaxExportSteps));
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  const int zones = project_.zones.count();
  // values[step][zone - 1][contaminant]
  std::vector<std::vector<std::vector<float>>> values(walk.size());
  std::vector<std::int32_t> seconds;
  bool ok = true;
  // All values are read before any text is written, so a failed read leaves out untouched. The
  // shown step is restored right after reading.
  for (std::size_t m = 0; ok && m < walk.size(); ++m) {
    values[m].resize(std::size_t(zones));
    for (int z = 1; ok && z <= zones; ++z)
      ok = concentrations(z, walk[m], values[m][std::size_t(z - 1)]);
    if (ok) seconds.push_back(secondsOf(reader_, walk[m]));
  }
  restore(shownDay, shownIndex);
  if (!ok) return false;
  append(out, {"Project File:\t", project_.settings.name, "\n"});
  out += "level\tzone\tctm\tunits";
  for (std::int32_t t : seconds) append(out, {"\t", formatInt(t)});
  out += '\n';
  // Rows run level by level, then zone, then contaminant, with one column per step. A zone whose
  // level is not in the list is skipped.
  for (std::size_t l = 0; l < project_.levels.size(); ++l) {
    const Level& level = project_.levels[l];
    for (int z = 1; z <= zones; ++z) {
      const Zone& zone = *project_.zones.at(z);
      if (zone.level != Levels::ref(&level)) continue;
      for (std::size_t k = 0; k < project_.contaminants.size(); ++k) {
        const Species* s = project_.species.find(project_.contaminants[k]);
        append(out, {level.name, "\t", zone.name, "\t", s ? s->name : "", "\t[",
                     s ? s->displayLabels[0] : "", "]"});
        for (std::size_t m = 0; m < walk.size(); ++m)
          append(out, {"\t", formatSignificant(values[m][std::size_t(z - 1)][k], 3)});
        out += '\n';
      }
    }
  }
  if (limited) reporter_.showMessage(0, {kOutputLimited});
  return true;
}

bool ResultsExport::zoneConcentrations(int zone, const ExportPeriod& period, std::string& out) {
  const std::vector<ExportStep> walk = steps(period);
  const Zone* z = project_.zones.at(zone);
  if (!z || walk.empty() || !reader_.hasConcentrations()) return false;
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  append(out, {"Project File:\t", project_.settings.name, "\n"});
  append(out, {"level:\t", levelName(project_, z->level), "\tzone:\t", z->name, "\n"});
  // The second header row collects each species' unit while the first collects the names, so both
  // line up column by column.
  std::string units = "\tof day\t[s]";
  out += "date\ttime\ttime";
  for (const Ref<Species>& ref : project_.contaminants) {
    const Species* s = project_.species.find(ref);
    append(out, {"\t", s ? s->name : ""});
    append(units, {"\t[", s ? s->displayLabels[0] : "", "]"});
  }
  append(out, {"\n", units, "\n"});
  bool ok = true;
  std::vector<float> c;
  for (const ExportStep& step : walk) {
    ok = concentrations(zone, step, c);
    if (!ok) break;
    const std::int32_t t = secondsOf(reader_, step);
    append(out, {formatMonthDay(step.day), "\t", formatTime(t), "\t", formatInt(t)});
    for (float v : c) append(out, {"\t", formatSignificant(v, 3)});
    out += '\n';
  }
  restore(shownDay, shownIndex);
  return ok;
}

}  // namespace mz
