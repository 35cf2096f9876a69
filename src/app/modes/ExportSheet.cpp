/*
 * Builds the Export Data sheet over one results header and gathers the user's choice in an
 * ExportRequest, which the caller reads through request() and passes to the static write. The date
 * fields bind to the 16-bit copies day_, fromDay_ and toDay_, the path field to path_, and the
 * clock fields straight into request_. update copies those values into request_ and enables only
 * the fields the chosen export uses. checkPage runs update first, then tests every time against
 * the span of the results, ordered by days since the first day so a span that crosses the year's
 * end still compares in order.
 */
#include "app/modes/ExportSheet.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

std::string stamp(int day, std::int32_t time) {
  std::string text = formatMonthDay(day);
  text += ' ';
  text += formatTime(time);
  return text;
}

// Position of a date and time within the results, for ordering.
std::int64_t order(const SimHeader& h, int day, std::int32_t time) {
  // A day before day0 counts as the next year's: with day0 = 360, day 3 gives k = 3 - 360 +
  // kDaysPerYear, which is larger than day 364's k = 4, so it orders after it.
  int k = day - h.day0;
  if (k < 0) k += kDaysPerYear;
  return std::int64_t(k) * kSecondsPerDay + time;
}

}  // namespace

ExportSheet::ExportSheet(ErrorReporter& reporter, const Project& project, const SimHeader& results)
    : Sheet(reporter, "Export Data", "ExportData"), project_(project), h_(results) {
  // One-time exports start at the first output time, and the period starts as the whole span of
  // the results.
  request_.day = day_ = std::int16_t(h_.day0);
  request_.time = h_.time0;
  fromDay_ = std::int16_t(h_.day0);
  toDay_ = std::int16_t(h_.day1);
  request_.period = {h_.day0, h_.time0, h_.day1, h_.time1};

  Page& page = addPage("Export Data");
  Field& from = addField(page, "from", "Results are available from", FieldKind::ReadOnly);
  from.show = [text = stamp(h_.day0, h_.time0)](Field& f) { f.text = text; };
  Field& to = addField(page, "to", "to", FieldKind::ReadOnly);
  to.show = [text = stamp(h_.day1, h_.time1)](Field& f) { f.text = text; };

  Field& choice = addField(page, "choice", "", FieldKind::Radio);
  for (const char* c : kExportChoices) choice.choices.emplace_back(c);
  // Each export needs its records in the file.
  for (int k = 0; k < 4; ++k)
    if (!h_.pathflag) choice.unavailable.push_back(k);
  for (int k = 4; k < 8; ++k)
    if (!h_.concflag) choice.unavailable.push_back(k);
  // Starts on the first export the file allows: ZoneFlows with path records, otherwise
  // ConcentrationReport with concentration records, otherwise none (-1).
  const int first = h_.pathflag   ? int(ExportKind::ZoneFlows)
                    : h_.concflag ? int(ExportKind::ConcentrationReport)
                                  : -1;
  // With no export available, kind still needs a value, so it takes index 0 while the radio shows
  // no selection.
  request_.kind = ExportKind(std::max(first, 0));
  choice.show = [this, first](Field& f) { f.selected = first < 0 ? -1 : int(request_.kind); };
  choice.onChoose = [this](Field& f, int index) {
    request_.kind = ExportKind(index);
    f.selected = index;
    return true;
  };

  Field& at = addField(page, "date", "Date", FieldKind::Date);
  bindDate(at, reporter, day_, h_.day0, h_.day1);
  addClock(page, "time", "Time", request_.time);
  Field& path = addField(page, "path", "Path", FieldKind::Integer);
  // Paths are numbered from 1 to the project's count; the upper bound is at least 1, so a project
  // without paths still gets a valid range.
  bindInt(path, reporter, path_, 1, std::max(1, project.paths.count()));

  Field& level = addField(page, "level", "Level", FieldKind::Choice);
  for (std::size_t l = 0; l < project.levels.size(); ++l)
    level.choices.push_back(project.levels[l].name);
  level.show = [this](Field& f) { f.selected = level_; };
  level.onChoose = [this](Field& f, int index) {
    level_ = index;
    f.selected = index;
    // A new level refills its zone list and resets the chosen zone to that level's first.
    fillZones();
    return true;
  };
  Field& zone = addField(page, "zone", "Zone", FieldKind::Choice);
  zone.show = [this](Field& f) {
    f.choices.clear();
    // The choices are rebuilt on every show, since they depend on the chosen level; a zone not on
    // this level leaves the selection at -1.
    for (int z : levelZones_) f.choices.push_back(project_.zones.at(z)->name);
    const auto chosen = std::find(levelZones_.begin(), levelZones_.end(), request_.zone);
    f.selected = chosen == levelZones_.end() ? -1 : int(chosen - levelZones_.begin());
  };
  zone.onChoose = [this](Field& f, int index) {
    request_.zone = levelZones_[std::size_t(index)];
    f.selected = index;
    return true;
  };
  // Run once here so the initial level 0 starts with its zones listed and its first zone chosen.
  fillZones();

  Field& start = addField(page, "fromDate", "Export transient results from", FieldKind::Date);
  bindDate(start, reporter, fromDay_, h_.day0, h_.day1);
  addClock(page, "fromTime", "", request_.period.time0);
  Field& end = addField(page, "toDate", "to", FieldKind::Date);
  bindDate(end, reporter, toDay_, h_.day0, h_.day1);
  addClock(page, "toTime", "", request_.period.time1);
}

void ExportSheet::addClock(Page& page, const char* id, const char* label, std::int32_t& time) {
  // The ids get the suffixes H, M and S; update finds the fields by these ids ("timeH",
  // "fromTimeM", ...), so both must stay in step.
  Field& h = addField(page, std::string(id).append("H"), label, FieldKind::ClockPart);
  Field& m = addField(page, std::string(id).append("M"), ":", FieldKind::ClockPart);
  Field& s = addField(page, std::string(id).append("S"), ":", FieldKind::ClockPart);
  bindClock(h, m, s, reporter(), time);
}

void ExportSheet::fillZones() {
  levelZones_.clear();
  // A level index outside the project's levels, as in a project with no levels, leaves the list
  // empty and the zone 0, which checkPage refuses for ZoneConcentrations.
  if (level_ >= 0 && std::size_t(level_) < project_.levels.size()) {
    const Ref<Level> ref = Levels::ref(&project_.levels[std::size_t(level_)]);
    for (int z = 1; z <= project_.zones.count(); ++z)
      if (project_.zones.at(z)->level == ref) levelZones_.push_back(z);
  }
  request_.zone = levelZones_.empty() ? 0 : levelZones_.front();
  // The field is looked up by id because fillZones also runs from the level's callback.
  if (Field* zone = findField("zone")) zone->show(*zone);
}

void ExportSheet::update() {
  const ExportKind k = request_.kind;
  // Three exports use one date and time; the other five use the period.
  const bool oneTime = k == ExportKind::AirflowReport || k == ExportKind::ZoneFlows ||
                       k == ExportKind::ConcentrationReport;
  for (const char* id : {"date", "timeH", "timeM", "timeS"})
    if (Field* f = findField(id)) f->enabled = oneTime;
  for (const char* id : {"fromDate", "fromTimeH", "fromTimeM", "fromTimeS", "toDate", "toTimeH",
                         "toTimeM", "toTimeS"})
    if (Field* f = findField(id)) f->enabled = !oneTime;
  if (Field* f = findField("path")) f->enabled = k == ExportKind::PathSeries;
  for (const char* id : {"level", "zone"})
    if (Field* f = findField(id)) f->enabled = k == ExportKind::ZoneConcentrations;
  // The separately bound values are copied into request_ on every update, so request() stays
  // current after each edit.
  request_.day = day_;
  request_.path = path_;
  request_.period.day0 = fromDay_;
  request_.period.day1 = toDay_;
}

bool ExportSheet::checkPage(std::size_t) {
  // Runs update first so that the request and the enabled flags are current before the checks.
  update();
  auto inside = [this](int day, std::int32_t time) {
    const std::int64_t at = order(h_, day, time);
    return at >= order(h_, h_.day0, h_.time0) && at <= order(h_, h_.day1, h_.time1);
  };
  const ExportPeriod& p = request_.period;
  // Whether the export is one-time is read back from the date field's enabled flag, which update
  // has just set from the kind.
  const bool oneTime = findField("date")->enabled;
  if (oneTime ? !inside(request_.day, request_.time)
              : !inside(p.day0, p.time0) || !inside(p.day1, p.time1)) {
    reporter().showMessage(2, {"The time lies outside the results."});
    return false;
  }
  // A period from 12:00 to 06:00 on the same day orders its end before its start and is refused.
  if (!oneTime && order(h_, p.day1, p.time1) < order(h_, p.day0, p.time0)) {
    reporter().showMessage(2, {"The end of the period lies before its start."});
    return false;
  }
  // A zone below 1 means the chosen level had no zones.
  if (request_.kind == ExportKind::ZoneConcentrations && request_.zone < 1) {
    reporter().showMessage(2, {"Choose a zone."});
    return false;
  }
  return true;
}

bool ExportSheet::write(ResultsExport& exporter, const ExportRequest& r, std::string& out) {
  // Each kind maps to one exporter call; the false after the switch is reached only for a value
  // outside the enumerators.
  switch (r.kind) {
    case ExportKind::ZoneFlows:
      return exporter.zoneFlows(r.day, r.time, out);
    case ExportKind::PathSeries:
      return exporter.pathSeries(r.path, r.period, out);
    case ExportKind::AverageFlows:
      return exporter.averageZoneFlows(r.period, out);
    case ExportKind::ConcentrationReport:
      return exporter.concentrationReport(r.day, r.time, out);
    case ExportKind::ConcentrationReportPeriod:
      return exporter.concentrationReportPeriod(r.period, out);
    case ExportKind::ConcentrationTable:
      return exporter.concentrationTable(r.period, out);
    case ExportKind::ZoneConcentrations:
      return exporter.zoneConcentrations(r.zone, r.period, out);
    case ExportKind::AirflowReport:
      return exporter.airflowReport(r.day, r.time, out);
  }
  return false;
}

}  // namespace mz
