#pragma once
// Headers of the data files that drive a transient run: the weather file, the outdoor
// contaminant file and the continuous and discrete values files. Every header has three lines
// (the kind word, "MulzonW" and the version; a free description; the first and last day); the
// contaminant and value files follow them with the number of names and the names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

class ErrorReporter;
class DataText;

enum class DataFileKind { Weather, Contaminant, ContinuousValues, DiscreteValues };

// The kind word, version and short name ("WTH", "CTM", "CVF", "DVF") of a kind.
std::string_view dataFileWord(DataFileKind kind);
std::string_view dataFileVersion(DataFileKind kind);
std::string_view dataFileShortName(DataFileKind kind);
// Whether the kind's header goes on with named values.
bool hasNamedValues(DataFileKind kind);

inline constexpr std::size_t kValueNameSize = 15;  // characters of a value's name

// Days are days of the year, 1 to 365; a file may run across the year end (last before first).
struct DataFileHeader {
  DataFileKind kind = DataFileKind::Weather;
  std::string description;
  int firstDay = 1;
  int lastDay = 1;
  int nameCount = 0;               // read at depth 1 for the kinds with named values
  std::vector<std::string> names;  // read at depth 2

  // The number of days the file covers, counting across the year end.
  int dayCount() const { return (lastDay - firstDay + 365) % 365 + 1; }
  // Position of a day within the file (0 for the first day), or nothing outside it.
  std::optional<int> dayIndex(int day) const;
};

// Reads a data file's header. Depth 0 reads nothing and gives the cleared header (days 1 and
// 1, no names); depth 1 reads up to the number of names; depth 2 also reads the names. A missing
// file, a header of another kind or version, or a malformed header is reported (an ERROR naming
// the file and the line) and gives nothing.
std::optional<DataFileHeader> readDataFileHeader(ErrorReporter& reporter,
                                                 const std::filesystem::path& path,
                                                 DataFileKind kind, int depth);

// The same on a loaded text, leaving it after the header, for the readers of the bodies.
std::optional<DataFileHeader> readDataFileHeader(DataText& text, DataFileKind kind, int depth);

// Days and times of the bodies: "m/d" and "hh:mm:ss" (0 to 24:00:00).
std::optional<int> parseFileDay(std::string_view text);
std::optional<std::int32_t> parseFileTime(std::string_view text);

}  // namespace mz
