/*
 * Builds the controls log in memory: a header at construction and one row per output time. Only
 * write() puts it on disk, replacing the file beside the project.
 */
#include "engine/controls/ControlLog.h"

#include <cstdio>

#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"

namespace mz::controls {

namespace {

void line(std::string& text, std::string_view head, const std::vector<ReportColumn>& columns,
          std::string (*field)(const ReportColumn&)) {
  text += head;
  for (const ReportColumn& c : columns) {
    text += '\t';
    text += field(c);
  }
  text += '\n';
}

}  // namespace

std::filesystem::path ControlLog::pathOf(std::filesystem::path projectFile) {
  // Only the extension changes: dir/site.x gives dir/site.log.
  projectFile.replace_extension(".log");
  return projectFile;
}

ControlLog::ControlLog(const std::filesystem::path& projectFile, std::vector<ReportColumn> columns)
    : target_(pathOf(projectFile)), columns_(std::move(columns)) {
  text_ = "MULZONX3 controls log\t1\nproject\t";
  text_ += projectFile.string();
  text_ += '\n';
  line(text_, "node", columns_, [](const ReportColumn& c) { return std::to_string(c.node); });
  line(text_, "header", columns_, [](const ReportColumn& c) { return c.header; });
  line(text_, "units", columns_, [](const ReportColumn& c) { return c.units; });
}

void ControlLog::row(int day, std::int32_t time, std::span<const double> y) {
  char stamp[16];
  // Each row begins with the zero-padded month and day, such as 03/07, followed by a tab and then
  // the time.
  std::snprintf(stamp, sizeof stamp, "%02d/%02d\t", monthOfDay(day), dayOfMonth(day));
  text_ += stamp;
  text_ += formatTime(long(time));
  for (const ReportColumn& c : columns_) {
    char v[32];
    // Each column reads the output at its own index: y = 295.15 with offset 273.15 and gain 1
    // gives 22, written with up to 7 significant digits.
    std::snprintf(v, sizeof v, "\t%.7g", (y[std::size_t(c.index)] - c.offset) * c.gain);
    text_ += v;
  }
  text_ += '\n';
}

bool ControlLog::write(ErrorReporter& reporter, DiskWriter& disk) const {
  return replaceFile(reporter, Severity::Error, disk, target_, text_);
}

}  // namespace mz::controls
