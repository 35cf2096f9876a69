/*
 * Builds a run's outdoor concentrations and looks them up by moment. `of` starts from the
 * project's per-species defaults. Only when the run takes the file and a name is set does it read
 * the contaminant file, matching each contaminant to the column that carries its species' name.
 * `at` returns the defaults unchanged when there is no file. Otherwise it lays each matched
 * column's value at that moment, interpolated between the two records around it, over those
 * defaults.
 */
#include "engine/AmbientContaminants.h"

#include "engine/Transient.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

std::optional<AmbientContaminants> AmbientContaminants::of(EngineLog& log, ErrorReporter& reporter,
                                                           const Project& project,
                                                           const std::filesystem::path& projectFile,
                                                           bool fromFile) {
  AmbientContaminants out;
  out.defaults_.assign(project.contaminantDefaults.begin(), project.contaminantDefaults.end());
  // Missing defaults are padded with 0 and any beyond nctm() are dropped, so defaults_ always
  // holds exactly one value per contaminant.
  out.defaults_.resize(std::size_t(project.nctm()), 0.0);
  const std::string& name = project.settings.files.contaminant;
  if (!fromFile || name.empty() || name == kNoFile) return out;
  std::filesystem::path file(name);
  // A relative name is taken from the project's folder, as the desktop program takes it.
  if (file.is_relative()) file = (projectFile.parent_path() / file).lexically_normal();
  out.fileName_ = file.string();
  out.file_ = readValueFile(reporter, file, DataFileKind::Contaminant);
  if (!out.file_) {
    log.error(concat({"the contaminant file ", out.fileName_, " could not be read"}));
    return std::nullopt;
  }
  const std::vector<std::string>& names = out.file_->header.names;
  int matched = 0;
  for (Ref<Species> ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    int column = -1;
    // When several columns carry the same name the last one wins; a species that cannot be found
    // keeps -1 and so keeps its default.
    for (std::size_t c = 0; s && c < names.size(); ++c)
      if (names[c] == s->name) column = int(c);
    out.columnOf_.push_back(column);
    if (column >= 0) ++matched;
  }
  log.note(concat({"outdoor concentrations of ", std::to_string(matched), " of ",
                   std::to_string(project.nctm()), " contaminants from the contaminant file ",
                   out.fileName_, "; the others at their species' defaults"}));
  return out;
}

std::optional<std::vector<double>> AmbientContaminants::at(EngineLog& log, int day,
                                                           std::int32_t time) const {
  // Without a file the defaults hold at every moment.
  if (!file_) return defaults_;
  const std::optional<RecordSpan> span = recordSpan(file_->records, day, time);
  if (!span) {
    log.error(concat({"the contaminant file ", fileName_, " holds no record for ",
                      formatMonthDay(day), " ", formatTime(time)}));
    return std::nullopt;
  }
  // Starting from the defaults leaves contaminants with no column at their default.
  std::vector<double> values = defaults_;
  const auto a = file_->records.values(span->i);
  for (std::size_t k = 0; k < columnOf_.size(); ++k) {
    const int c = columnOf_[k];
    if (c < 0) continue;
    double v = a[std::size_t(c)];
    // u is the fraction of the way from record i to record i + 1: values 2 and 6 at u 0.25 give 2
    // + 0.25 · 4 = 3; at u 0 the next record is not read.
    if (span->u > 0.0) v += span->u * (file_->records.values(span->i + 1)[std::size_t(c)] - v);
    values[k] = v;
  }
  return values;
}

}  // namespace mz
