#pragma once
// The airflow plot's "Chart Control" sheet: the kind of item and its number with what it is, the
// items chosen (each at most once, only with a record), the flows and pressure differences with
// their units, and what every plot's control has.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/plots/GrphFlow.h"
#include "results/plotsheets/PlotSheet.h"

namespace mz {

class Project;
class Resultsw;

inline constexpr const char* kAirflowControlCaption = "Chart Control:  Transient Airflow Results";
inline constexpr const char* kNoAirflowItems = "There are no paths, ducts or junctions to plot.";

struct FlowPlotDefaults {
  int flowUnit = 0;    // the program's default flow unit
  int unitSystem = 0;  // 0 SI, 1 inch-pound: the pressure unit
};

class FlowPlotSheet final : public PlotSheet {
 public:
  // The reader is open on the project's results.
  FlowPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader,
                FlowPlotDefaults defaults);

  const FlowPlotRequest& request() const { return request_; }
  // Adds an item (the right-click menu's preselection); false after a notice.
  bool addItem(FlowItemKind kind, int number);

 protected:
  std::vector<std::string> chosenLabels() const override;
  void removeChosen(std::size_t index) override;
  std::optional<PlotData> gather() override;
  void update() override;

 private:
  int countOf(FlowItemKind kind) const;
  std::vector<std::string> describe() const;

  FlowPlotRequest request_;
  FlowItemKind kind_ = FlowItemKind::Path;
  std::int32_t number_ = 1;
};

}  // namespace mz
