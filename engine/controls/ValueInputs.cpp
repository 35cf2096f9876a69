/*
 * Loads the values files that cvf and dvf nodes read and binds each node to a column. `of` handles
 * a kind only when some node has its code. It resolves and reads the named file, checks through
 * fileFault that the file covers the run, and looks up each node's column by name. Every failure
 * is logged, and any missing column makes `of` return nothing. `read` then writes each bound
 * node's value at a moment into its outside entry.
 */
#include "engine/controls/ValueInputs.h"

#include <string>

#include "engine/Transient.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz::controls {

namespace {

struct Kind {
  std::int16_t code;
  DataFileKind file;
  const char* noun;       // for the log
  const char* shortName;  // as the node errors name the file
};

constexpr Kind kKinds[] = {
    {Code::Cvf, DataFileKind::ContinuousValues, "continuous values file", "CVF"},
    {Code::Dvf, DataFileKind::DiscreteValues, "discrete values file", "DVF"},
};

// Why no node of a kind can read its file, or nothing when the file serves the whole run.
std::optional<std::string> fileFault(const std::optional<ValueFile>& file, const Kind& kind,
                                     const std::string& name, const RunDays& days) {
  // An empty name and kNoFile both mean that no file is named.
  if (name.empty() || name == kNoFile) {
    std::string why = "the project names no ";
    return why.append(kind.noun);
  }
  std::string why = "the ";
  why += kind.noun;
  why += ' ';
  why += name;
  if (!file) return why.append(" could not be read");
  const DataFileHeader& header = file->header;
  // The number of run days, wrapping at the year end over 365 days. For example, firstDay 360 and
  // lastDay 5 give (5 - 360 + 365) % 365 + 1 = 11 days: 360 to 365, then 1 to 5. The same day
  // gives 1.
  const int count = (days.lastDay - days.firstDay + 365) % 365 + 1;
  // The file must hold a record at the run's first moment and index every day of the run; the loop
  // stops at the first missing day, where day 365 + 1 wraps to 1.
  bool covered = file->records.find(days.firstDay, days.firstTime).has_value();
  for (int k = 0; covered && k < count; ++k)
    covered = header.dayIndex((days.firstDay - 1 + k) % 365 + 1).has_value();
  if (covered) return std::nullopt;
  why += " covers ";
  why += formatMonthDay(header.firstDay);
  why += " to ";
  why += formatMonthDay(header.lastDay);
  why += ", not the run from ";
  why += formatMonthDay(days.firstDay);
  why += ' ';
  why += formatTime(days.firstTime);
  why += " to ";
  why += formatMonthDay(days.lastDay);
  return why;
}

}  // namespace

std::optional<ValueInputs> ValueInputs::of(EngineLog& log, ErrorReporter& reporter,
                                           const Project& project, const ControlNetwork& network,
                                           const std::filesystem::path& projectFile,
                                           const RunDays& days) {
  ValueInputs out;
  bool sound = true;
  const std::vector<NodeDef>& nodes = network.nodes();
  for (const Kind& kind : kKinds) {
    const bool continuous = kind.file == DataFileKind::ContinuousValues;
    bool wanted = false;
    for (const NodeDef& node : nodes) wanted = wanted || node.params.code == kind.code;
    if (!wanted) continue;
    const std::string& name = continuous ? project.settings.files.continuousValues
                                         : project.settings.files.discreteValues;
    std::optional<ValueFile>& file = continuous ? out.continuous_ : out.discrete_;
    std::string shown = name;
    // With no name, the file stays empty and fileFault reports it.
    if (!name.empty() && name != kNoFile) {
      std::filesystem::path path(name);
      // A relative name is taken from the project's folder, as the desktop program takes it.
      if (path.is_relative()) path = (projectFile.parent_path() / path).lexically_normal();
      shown = path.string();
      file = readValueFile(reporter, path, kind.file);
    }
    const std::optional<std::string> fault = fileFault(file, kind, shown, days);
    if (fault) log.error(*fault);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].params.code != kind.code) continue;
      std::optional<std::size_t> column;
      // When there is a fault, the column stays empty, so every node of this kind gets its own
      // error and `of` fails.
      if (!fault)
        for (std::size_t c = 0; c < file->header.names.size() && !column; ++c)
          if (file->header.names[c] == nodes[i].column) column = c;
      if (!column) {
        std::string text = network.label(int(i));
        text += " reads the value ";
        text += nodes[i].column;
        text += ", which the ";
        text += kind.shortName;
        text += " file does not hold";
        log.error(text);
        sound = false;
        continue;
      }
      out.readers_.push_back({int(i), continuous, *column});
    }
  }
  // Returns only after all nodes have been checked, so every missing column is logged first.
  if (!sound) return std::nullopt;
  return out;
}

void ValueInputs::read(int day, std::int32_t time, std::span<double> outside) const {
  for (const Reader& r : readers_) {
    const ValueFile& file = r.continuous ? *continuous_ : *discrete_;
    // The load checked that the file covers every moment of the run.
    const std::optional<RecordSpan> span = recordSpan(file.records, day, time);
    // With no record span, the node's entry keeps its previous value.
    if (!span) continue;
    double v = file.records.values(span->i)[r.column];
    // Values are linear between records: v + u * (next - v). For example, 10 and 20 at u 0.25 give
    // 12.5. A discrete value holds record i.
    if (r.continuous && span->u > 0.0)
      v += span->u * (file.records.values(span->i + 1)[r.column] - v);
    outside[std::size_t(r.node)] = v;
  }
}

}  // namespace mz::controls
