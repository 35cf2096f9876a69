/*
 * Reads a WPC file in up to three stages chosen by depth. The first stage reads the header:
 * signature, description, counts and days. The second reads the species names and the location
 * table. The third reads the time records of ambient pressure, air density, per-location wind
 * pressures and per-location species values. WpcTokens wraps DataText's token stream so that each
 * missing or malformed token reports an ERROR naming what was expected. The records pass through a
 * RecordSequence built from the header's days and land in a pressure series, plus a concentration
 * series that is kept only at depth 4 or more.
 */
#include "timeinputs/WpcFile.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "foundation/Heap.h"
#include "foundation/Utils.h"
#include "timeinputs/DataText.h"

namespace mz {

namespace {

constexpr double kGravity = 9.8055;  // m/s2, as the translator's format 2.1 assumed

// Reads tokens of the file one by one, each fault an ERROR naming the line.
class WpcTokens {
 public:
  explicit WpcTokens(DataText& text) : text_(text) {}

  // At end of text the ERROR is reported here and the empty result is passed on, so callers only
  // need to return.
  std::optional<std::string_view> next(std::string_view what) {
    const auto token = text_.token();
    if (!token) {
      std::string message = "The WPC file ends before ";
      message += what;
      text_.errorAtEnd(message);
    }
    return token;
  }
  std::optional<int> integer(std::string_view what) {
    const auto token = next(what);
    if (!token) return std::nullopt;
    const auto v = parseInteger(*token);
    // Values within ±2147483647 fit the int cast below.
    if (!v || *v < -2147483647 || *v > 2147483647) return bad(*token, what);
    return int(*v);
  }
  // A non-empty fault replaces the generic "is not a valid" message.
  std::optional<double> real(std::string_view what, std::string_view fault = {}) {
    const auto token = next(what);
    if (!token) return std::nullopt;
    const auto v = parseReal(*token);
    if (!v) {
      if (!fault.empty()) {
        text_.error(fault);
        return std::nullopt;
      }
      bad(*token, what);
      return std::nullopt;
    }
    return v;
  }
  // Returns nothing, so integer can return its result directly as a failure.
  std::optional<int> bad(std::string_view token, std::string_view what) {
    std::string message(token);
    message += " is not a valid ";
    message += what;
    text_.error(message);
    return std::nullopt;
  }
  DataText& text() { return text_; }

 private:
  DataText& text_;
};

bool readHeader(DataText& text, WpcFile& wpc) {
  // A missing first line reads as empty and then fails the signature check.
  const std::string firstLine(text.wholeLine().value_or(""));
  std::array<std::string_view, 3> word{};
  {
    std::size_t i = 0, count = 0;
    const std::string_view line = firstLine;
    // Splits at most three words on spaces, tabs and commas. Example: "WPCfile, MulzonW 2.4 x"
    // gives WPCfile, MulzonW and 2.4, and the rest of the line is ignored.
    while (i < line.size() && count < word.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
      if (i > start) word[count++] = line.substr(start, i - start);
    }
  }
  if (word[0] != "WPCfile" || word[1] != "MulzonW" || (word[2] != "2.1" && word[2] != "2.4")) {
    text.reporter().report(Severity::Note, {"File header line: ", firstLine});
    text.reporter().report(Severity::Error, {"Bad WPC file: ", text.path().native()});
    return false;
  }
  // The version decides in readRecords whether the pressures are absolute.
  wpc.version = word[2];
  const auto description = text.wholeLine();
  if (!description) {
    text.errorAtEnd("The WPC file has no description line");
    return false;
  }
  wpc.description = *description;

  WpcTokens tokens(text);
  const auto locations = tokens.integer("number of locations");
  if (!locations) return false;
  const auto species = tokens.integer("number of species");
  if (!species) return false;
  const auto pressures = tokens.integer("pressures flag");
  if (!pressures) return false;
  const auto extra = tokens.integer("header integer");
  if (!extra) return false;
  if (*locations < 0 || *species < 0 || *locations > 1000000 || *species > 1000) {
    text.error("The numbers of locations and species must lie between 0 and a million");
    return false;
  }
  // The first day and then the last day, each given as an mm/dd date.
  for (int* day : {&wpc.firstDay, &wpc.lastDay}) {
    const auto token = tokens.next("its days");
    if (!token) return false;
    const auto d = parseFileDay(*token);
    if (!d) {
      std::string message(*token);
      message += " is not a valid mm/dd date";
      text.error(message);
      return false;
    }
    *day = *d;
  }
  wpc.locationCount = *locations;
  wpc.speciesCount = *species;
  // Any nonzero species count or pressures flag turns the matching flag on.
  wpc.contaminants = *species != 0;
  wpc.pressures = *pressures != 0;
  wpc.extra = *extra;
  return true;
}

bool readLocations(DataText& text, WpcFile& wpc, WpcMapping mapping) {
  WpcTokens tokens(text);
  // The species names come first, one token each, ahead of the location table.
  for (int i = 0; i < wpc.speciesCount; ++i) {
    const auto name = tokens.next("its species names");
    if (!name) return false;
    wpc.species.emplace_back(*name);
  }
  for (int i = 0; i < wpc.locationCount; ++i) {
    WpcLocation location;
    const auto number = tokens.integer("location number");
    if (!number) return false;
    location.number = *number;
    for (double* v : {&location.X, &location.Y, &location.Z}) {
      const auto c = tokens.real("location coordinate");
      if (!c) return false;
      *v = *c;
    }
    const auto status = tokens.integer("location status");
    if (!status) return false;
    location.status = *status;
    // Location i (from 0) must carry number i + 1 and status 0. Any other location is noted for
    // the log rather than failing at once.
    if (location.number != i + 1 || location.status != 0)
      wpc.mappingErrors.push_back(std::size_t(i));
    wpc.locations.push_back(location);
  }
  if (wpc.mappingErrors.empty()) return true;

  ErrorReporter& reporter = text.reporter();
  reporter.logText("Look for mapping errors in WPC file: \n");
  for (std::size_t i : wpc.mappingErrors) {
    const WpcLocation& l = wpc.locations[i];
    char line[160];
    std::snprintf(line, sizeof line, " map (%3d %3d %.3f %.3f %.3f %d)\n", int(i) + 1, l.number,
                  l.X, l.Y, l.Z, l.status);
    reporter.logText(line);
  }
  reporter.logText("End search for mapping errors.\n");
  // Highlight keeps the file and its list of mapping errors for the caller; any other mapping
  // makes the errors fatal.
  if (mapping == WpcMapping::Highlight) return true;
  reporter.report(Severity::Error, {"Mapping errors in WPC file, see details in LOG file"});
  return false;
}

bool readRecords(DataText& text, WpcFile& wpc, bool keepSpecies) {
  DataFileHeader days;
  days.firstDay = wpc.firstDay;
  days.lastDay = wpc.lastDay;
  // Without the pressures flag no per-location pressure tokens are read, and each record holds
  // only the ambient pressure and the density.
  const std::size_t locations = wpc.pressures ? std::size_t(wpc.locationCount) : 0;
  wpc.records = TimeSeries(2 + locations);
  wpc.records.setDays(wpc.firstDay, wpc.lastDay);
  std::vector<double> values(2 + locations);
  // Species values are read whenever the file names species, so that the token stream stays
  // aligned. They are stored only when keepSpecies is set.
  const std::size_t speciesValues = std::size_t(wpc.speciesCount) * std::size_t(wpc.locationCount);
  wpc.concentrations = TimeSeries(keepSpecies ? speciesValues : 0);
  wpc.concentrations.setDays(wpc.firstDay, wpc.lastDay);
  std::vector<double> species(keepSpecies ? speciesValues : 0);
  RecordSequence sequence(days);
  WpcTokens tokens(text);
  double maxPressure = 0.0;
  const bool absolute = wpc.version == "2.1";
  while (!sequence.complete()) {
    // End of text at a record's date is the error for incomplete data.
    const auto day = text.token();
    if (!day) {
      text.errorAtEnd("The data end before the record of the last day at 24:00:00");
      return false;
    }
    const auto time = tokens.next("the time of a record");
    if (!time) return false;
    const auto key = sequence.accept(text, *day, *time, "Error in WPC file date value",
                                     "Error in WPC file time value");
    if (!key) return false;
    const auto ambient = tokens.real("ambient pressure");
    if (!ambient) return false;
    const auto density = tokens.real("air density");
    if (!density) return false;
    // The negated test also refuses NaN.
    if (!(*density >= 0.1 && *density <= 10.0)) {
      text.error("Check WPC air density value");
      return false;
    }
    values[0] = *ambient;
    values[1] = *density;
    for (std::size_t i = 0; i < locations; ++i) {
      const auto p = tokens.real("wind pressure");
      if (!p) return false;
      // Format 2.1 held absolute pressures; the wind pressure is the difference from the
      // ambient pressure at the location's height.
      double wind = *p;
      // Example for format 2.1: Z 3, density 1.2, p 101330 and ambient 101325 give 3 * 1.2 *
      // 9.8055 + 5, about 40.3.
      if (absolute) wind = wpc.locations[i].Z * *density * kGravity + (*p - *ambient);
      values[2 + i] = wind;
      // Tracks the largest magnitude over all records and locations.
      maxPressure = std::max(maxPressure, std::fabs(wind));
    }
    for (std::size_t i = 0; i < speciesValues; ++i) {
      const auto c = tokens.real("species value");
      if (!c) return false;
      if (!keepSpecies) continue;
      // Refuses negative, NaN and infinite values.
      if (!(*c >= 0.0 && std::isfinite(*c))) {
        text.error("A WPC species value must be a concentration of 0 or more");
        return false;
      }
      species[i] = *c;
    }
    wpc.records.append(sequence.day(), sequence.time(), *key, values);
    // Both series take the same day, time and key, so record i matches between them.
    if (keepSpecies) wpc.concentrations.append(sequence.day(), sequence.time(), *key, species);
  }
  wpc.maxPressure = maxPressure;
  return true;
}

}  // namespace

std::optional<WpcFile> readWpcFile(ErrorReporter& reporter, const std::filesystem::path& path,
                                   int depth, WpcMapping mapping) {
  DataText text(reporter, path);
  if (!text.load()) return std::nullopt;
  WpcFile wpc;
  if (!readHeader(text, wpc)) return std::nullopt;
  // Depth 1 or less reads only the header. Depth 2 adds the names and locations, depth 3 adds the
  // records, and depth 4 or more also keeps the species values.
  if (depth < 2) return wpc;
  if (!readLocations(text, wpc, mapping)) return std::nullopt;
  if (depth < 3) return wpc;
  if (!readRecords(text, wpc, depth >= 4)) return std::nullopt;
  return wpc;
}

}  // namespace mz
