#pragma once
// The "Export Data" sheet: the span of the results, the eight exports (those whose records the
// results file lacks cannot be chosen), the date and time of a one-time
// export, the flow path of a time series, the level and zone of one zone's concentrations, and
// the period of the others, held within the results with its end not before its start.

#include <array>
#include <cstdint>
#include <string>

#include "results/export/Export.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;

enum class ExportKind {
  AirflowReport,
  ZoneFlows,
  PathSeries,
  AverageFlows,
  ConcentrationReport,
  ConcentrationReportPeriod,
  ConcentrationTable,
  ZoneConcentrations,
};

inline constexpr std::array<const char*, 8> kExportChoices = {
    "Report airflows of all paths for",
    "Export airflows of all zones for",
    "Export transient flow for airflow path number",
    "Export average transient flows for each zone between export result times.",
    "Report transient concentrations of all zones for",
    "Report transient concentrations of all zones.",
    "Export transient concentrations of all zones.",
    "Export transient concentrations for zone",
};

struct ExportRequest {
  ExportKind kind = ExportKind::ZoneFlows;
  int day = 1;  // one-time exports
  std::int32_t time = 0;
  int path = 1;
  int zone = 0;
  ExportPeriod period;
};

class ExportSheet final : public Sheet {
 public:
  ExportSheet(ErrorReporter& reporter, const Project& project, const SimHeader& results);
  const ExportRequest& request() const { return request_; }

  // Writes the chosen export through the exporter; false when it could not be made.
  static bool write(ResultsExport& exporter, const ExportRequest& request, std::string& out);

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override { return true; }
  void update() override;

 private:
  void addClock(Page& page, const char* id, const char* label, std::int32_t& time);
  // The levels' zones of the chosen level.
  void fillZones();

  const Project& project_;
  SimHeader h_;
  ExportRequest request_;
  std::int16_t day_ = 1, fromDay_ = 1, toDay_ = 1;
  std::int32_t path_ = 1;
  int level_ = 0;
  std::vector<int> levelZones_;
};

}  // namespace mz
