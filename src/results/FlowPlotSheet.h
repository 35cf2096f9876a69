#pragma once
// The airflow plot's "Chart Control" sheet: the kind of item and its number with what it is, the
// items chosen (each at most once), the days to plot within the simulated days, the flows and
// pressure differences with their units and the chart title's comment. "Plot Data" gathers the
// plot and hands it to whoever shows it; "Done" closes the sheet.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/GrphFlow.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class Resultsw;

inline constexpr const char* kAirflowControlCaption = "Chart Control:  Transient Airflow Results";
inline constexpr std::size_t kMostCommentCharacters = 126;
inline constexpr const char* kCommentTooLong =
    "The comment for the chart title holds at most 126 characters.";
inline constexpr const char* kAlreadyChosen = "This item is already in the list to plot.";
inline constexpr const char* kNoRecordToPlot = "This item has no results to plot.";
inline constexpr const char* kNoAirflowItems = "There are no paths, ducts or junctions to plot.";

struct FlowPlotDefaults {
  int flowUnit = 0;    // the program's default flow unit
  int unitSystem = 0;  // 0 SI, 1 inch-pound: the pressure unit
};

class FlowPlotSheet final : public Sheet {
 public:
  // The reader is open on the project's results.
  FlowPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader,
                FlowPlotDefaults defaults);

  // Receives each plot that "Plot Data" gathers.
  void setPlotSink(std::function<void(const PlotData&)> sink) { sink_ = std::move(sink); }
  const FlowPlotRequest& request() const { return request_; }
  // Adds an item (the right-click menu's preselection); false after a notice.
  bool addItem(FlowItemKind kind, int number);

  std::string_view helpButtonLabel() const override { return "Done"; }
  bool pressHelpButton() override {
    accept();
    return true;
  }

 protected:
  bool commit() override { return true; }
  void update() override;

 private:
  int countOf(FlowItemKind kind) const;
  std::vector<std::string> describe() const;
  bool plot();

  const Project& project_;
  Resultsw& reader_;
  FlowPlotRequest request_;
  FlowItemKind kind_ = FlowItemKind::Path;
  std::int32_t number_ = 1;
  int chosen_ = -1;  // selected entry of the list to plot
  std::int16_t fromDay_ = 1, toDay_ = 1;
  std::function<void(const PlotData&)> sink_;
};

}  // namespace mz
