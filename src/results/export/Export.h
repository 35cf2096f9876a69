#pragma once
// The results exports: text files written from the results file through the reader. Flows are
// shown in the project's flow unit, pressure differences in its unit system, concentrations in
// each species' own unit; every record is found through the file's tables, so the exports do
// not rely on the order in which the engine lists its paths and nodes.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Lists.h"
#include "results/Resultsw.h"

namespace mz {

class ErrorReporter;
class Project;
struct Zone;

inline constexpr const char* kBalanceFailed = "Export file flow balance check failed";
inline constexpr const char* kNothingToExport = "There are no zones or paths to export.";
inline constexpr const char* kOutputLimited = "Output limited to 250 time steps";
inline constexpr int kMaxExportSteps = 250;

// A span of output times: from the output time at or before (day0, time0) to (day1, time1).
struct ExportPeriod {
  int day0 = 1;
  std::int32_t time0 = 0;
  int day1 = 1;
  std::int32_t time1 = 86400;
};

// One output time of a period: the day and its time index.
struct ExportStep {
  int day = 1;
  int index = 0;
};

// The forward total (the positive flows) and the reverse total (the negative flows' magnitudes)
// of a path record.
struct PathTotals {
  double forward = 0, reverse = 0;
};
PathTotals pathTotals(const SimPathRecord& record);

// The zone-to-zone table: zones 1..nzones at 0..nzones-1, then "duct" when the project has
// junctions, then "ambt".
class ZoneFlowTable {
 public:
  explicit ZoneFlowTable(const Project& project);
  int size() const { return size_; }
  int ductIndex() const { return duct_; }  // -1 when the project has no junctions
  int ambientIndex() const { return size_ - 1; }
  double& at(int from, int to) { return flows_[std::size_t(from * size_ + to)]; }
  double at(int from, int to) const { return flows_[std::size_t(from * size_ + to)]; }
  // Adds the records of one time step, each path record's totals weighted.
  void add(const Project& project, const Resultsw& reader, std::span<const SimPathRecord> paths,
           double weight = 1.0);
  void scale(double factor);

 private:
  int index(const Project& project, Ref<Zone> zone) const;
  int size_ = 0, duct_ = -1;
  std::vector<double> flows_;
};

class ResultsExport {
 public:
  // The reader is open on the project's results.
  ResultsExport(ErrorReporter& reporter, const Project& project, Resultsw& reader);

  // The output times of a period, walked from its start; empty when the period lies outside
  // the results or ends before it starts.
  std::vector<ExportStep> steps(const ExportPeriod& period);

  // Each writes into `out`; false when a read failed (out keeps what was written) or the
  // request lies outside the results. The balance check's failure is reported, not returned.
  bool zoneFlows(int day, std::int32_t time, std::string& out);
  bool averageZoneFlows(const ExportPeriod& period, std::string& out);
  bool pathSeries(int path, const ExportPeriod& period, std::string& out);
  bool concentrationTable(const ExportPeriod& period, std::string& out);
  bool zoneConcentrations(int zone, const ExportPeriod& period, std::string& out);

  // The airflow report at one time: each level's zones with their pressure and temperature and
  // the flows of every path touching them, as seen from the zone.
  bool airflowReport(int day, std::int32_t time, std::string& out);
  // Reports: the concentrations of every zone at one time and over a period.
  bool concentrationReport(int day, std::int32_t time, std::string& out);
  bool concentrationReportPeriod(const ExportPeriod& period, std::string& out);

  // Whether the last balance check passed.
  bool balanced() const { return balanced_; }

  // The local date and time a report's header shows; the clock by default.
  void setClock(std::function<std::tm()> now) { now_ = std::move(now); }

 private:
  bool loadPaths(const ExportStep& step);
  void restore(int day, int index);
  void writeTable(ZoneFlowTable& table, std::string& out);
  std::string flowUnit() const;
  // A zone's concentration record of a step, in each species' unit.
  bool concentrations(int zone, const ExportStep& step, std::vector<float>& out);

  // The report header and the weather of the loaded time record.
  std::string reportHeader() const;
  std::string weatherLines(int day) const;
  // The zones level by level (lowest first), each level's in number order.
  std::vector<int> zonesByLevel() const;

  ErrorReporter& reporter_;
  const Project& project_;
  Resultsw& reader_;
  bool balanced_ = true;
  std::function<std::tm()> now_;
};

}  // namespace mz
