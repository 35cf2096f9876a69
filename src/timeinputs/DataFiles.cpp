/*
 * Reads and checks a data file header in a fixed order: the first line with the kind word,
 * "MulzonW" and the version; a description line; a days line; then, for every kind but Weather, a
 * count and the names. `depth` decides how far reading goes. Each failure is reported and gives
 * nothing. The path overload loads the file and hands over to the DataText overload, which leaves
 * the text just after the header for the readers of the bodies.
 */
#include "timeinputs/DataFiles.h"

#include <array>
#include <set>

#include "foundation/Heap.h"
#include "foundation/Utils.h"
#include "timeinputs/DataText.h"

namespace mz {

std::string_view dataFileWord(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Weather:
      return "WeatherFile";
    case DataFileKind::Contaminant:
      return "SpeciesFile";
    case DataFileKind::ContinuousValues:
      return "ContinuousValuesFile";
    case DataFileKind::DiscreteValues:
      return "DiscreteValuesFile";
  }
  // Only reached for a value outside the enumerators, which gives an empty word.
  return {};
}

std::string_view dataFileVersion(DataFileKind kind) {
  return kind == DataFileKind::Weather || kind == DataFileKind::Contaminant ? "2.0" : "2.1";
}

std::string_view dataFileShortName(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Weather:
      return "WTH";
    case DataFileKind::Contaminant:
      return "CTM";
    case DataFileKind::ContinuousValues:
      return "CVF";
    case DataFileKind::DiscreteValues:
      return "DVF";
  }
  return {};
}

bool hasNamedValues(DataFileKind kind) {
  return kind != DataFileKind::Weather;
}

std::optional<int> DataFileHeader::dayIndex(int day) const {
  if (day < 1 || day > 365) return std::nullopt;
  // Example: firstDay 360 and lastDay 5 give dayCount 11. Day 3 maps to (3 - 360 + 365) % 365 = 8,
  // inside the file. Day 10 maps to 15, which is not below 11, so it gives nothing.
  const int index = (day - firstDay + 365) % 365;
  if (index >= dayCount()) return std::nullopt;
  return index;
}

std::optional<int> parseFileDay(std::string_view text) {
  return parseMonthSlashDate(text);
}

std::optional<std::int32_t> parseFileTime(std::string_view text) {
  const auto t = parseClockTime(text);
  // 86400 (24:00:00) is still accepted as the end of the day.
  if (!t || *t < 0 || *t > 86400) return std::nullopt;
  return t;
}

namespace {

// "Bad weather file: " and "Bad CVF: " as the value-file dialogs say it.
std::string badFileText(DataFileKind kind) {
  std::string text = "Bad ";
  switch (kind) {
    case DataFileKind::Weather:
      text += "weather file";
      break;
    case DataFileKind::Contaminant:
      text += "contaminant file";
      break;
    default:
      text += dataFileShortName(kind);
      break;
  }
  text += ": ";
  return text;
}

}  // namespace

std::optional<DataFileHeader> readDataFileHeader(DataText& text, DataFileKind kind, int depth) {
  DataFileHeader header;
  header.kind = kind;
  if (depth <= 0) return header;

  const std::string firstLine(text.wholeLine().value_or(""));
  std::array<std::string_view, 3> word;
  std::array<std::string_view, 4> tokens;
  // The first line is split here rather than by DataText, so a "!" does not start a comment in it.
  // At most four tokens are kept, and only the first three are compared.
  const std::size_t n = [&] {
    std::size_t count = 0;
    std::size_t i = 0;
    const std::string_view line = firstLine;
    while (i < line.size() && count < tokens.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
      if (i >= line.size()) break;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
      tokens[count++] = line.substr(start, i - start);
    }
    return count;
  }();
  for (std::size_t i = 0; i < 3; ++i) word[i] = i < n ? tokens[i] : std::string_view{};
  // A missing first line reads as empty and fails here. A fourth word and anything after it are
  // ignored.
  if (word[0] != dataFileWord(kind) || word[1] != "MulzonW" || word[2] != dataFileVersion(kind)) {
    // This goes through the reporter directly, as a warning naming the file followed by an error
    // quoting the line, instead of a message carrying a line number.
    text.reporter().report(Severity::Warning, {badFileText(kind), text.path().native()});
    text.reporter().report(Severity::Error, {"Invalid header data: ", firstLine});
    return std::nullopt;
  }
  const auto description = text.wholeLine();
  if (!description) {
    text.errorAtEnd("The header has no description line");
    return std::nullopt;
  }
  header.description = *description;

  std::array<std::string_view, 2> days;
  const auto dayTokens = text.dataLine(days);
  if (!dayTokens) {
    text.errorAtEnd("The header has no first and last day");
    return std::nullopt;
  }
  if (*dayTokens != 2) {
    text.error("The header's days line must hold the first and the last day as m/d");
    return std::nullopt;
  }
  const auto first = parseFileDay(days[0]), last = parseFileDay(days[1]);
  if (!first || !last) {
    // The message names the first of the two dates that failed to parse.
    std::string message(first ? days[1] : days[0]);
    message += " is not a valid mm/dd date";
    text.error(message);
    return std::nullopt;
  }
  header.firstDay = *first;
  header.lastDay = *last;
  // Weather headers stop after the days, even at depth 2.
  if (!hasNamedValues(kind)) return header;

  // The count is read with token(), so it may sit on any later line, and the names may follow it
  // on the same line.
  const auto count = text.token();
  if (!count) {
    text.errorAtEnd("The header has no number of names");
    return std::nullopt;
  }
  const auto number = parseInteger(*count);
  if (!number) {
    std::string message(*count);
    message += " is not a number of names";
    text.error(message);
    return std::nullopt;
  }
  if (*number < 1) {
    text.error("File must have at least one named value");
    return std::nullopt;
  }
  // A name takes at least two characters of the file: more names than that cannot be there.
  if (*number > 100000) {
    text.error("Too many named values");
    return std::nullopt;
  }
  header.nameCount = int(*number);
  // Depth 1 leaves the text just after the count, with the names still unread.
  if (depth < 2) return header;

  // The set holds views into the loaded text of `text`. The duplicate check compares bytes
  // exactly, so names differing only in case are both kept.
  std::set<std::string_view> seen;
  for (int i = 0; i < header.nameCount; ++i) {
    const auto name = text.token();
    if (!name) {
      text.errorAtEnd("The header ends before all its names");
      return std::nullopt;
    }
    // The length is counted in bytes against kValueNameSize, which the message gives as 15.
    if (name->size() > kValueNameSize) {
      std::string message = "Name is longer than 15 characters: ";
      message += *name;
      text.error(message);
      return std::nullopt;
    }
    if (!seen.insert(*name).second) {
      std::string message = "Name given twice: ";
      message += *name;
      text.error(message);
      return std::nullopt;
    }
    header.names.emplace_back(*name);
  }
  // Anything after the last name on its line fails the header, because the records are read from
  // the next line on.
  if (!text.restOfLineEmpty()) {
    text.error("Records must start on a line of their own after the names");
    return std::nullopt;
  }
  return header;
}

std::optional<DataFileHeader> readDataFileHeader(ErrorReporter& reporter,
                                                 const std::filesystem::path& path,
                                                 DataFileKind kind, int depth) {
  // Depth 0 returns the cleared header without opening the file, so a missing file is not
  // reported.
  if (depth <= 0) {
    DataFileHeader cleared;
    cleared.kind = kind;
    return cleared;
  }
  DataText text(reporter, path);
  if (!text.load()) return std::nullopt;
  return readDataFileHeader(text, kind, depth);
}

}  // namespace mz
