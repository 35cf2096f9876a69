#pragma once
// The exposure plot's "Chart Control" sheet: the occupants by number with their description,
// "<-- Add" to the occupants to plot (each at most once), the contaminant to plot with its units;
// and what every plot's control has.

#include <cstdint>
#include <vector>

#include "results/plots/GrphExp.h"
#include "results/plotsheets/PlotSheet.h"

namespace mz {

inline constexpr const char* kExposureControlCaption = "Chart Control:  Transient Exposure Results";

class ExpPlotSheet final : public PlotSheet {
 public:
  // The reader is open on the project's results.
  ExpPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader);

  // Adds an occupant (the right-click menu's preselection); false after a notice.
  bool addOccupant(int number);
  // The request "Plot Data" gathers, with the sheet's days and comment.
  ExposurePlotRequest request() const;

 protected:
  std::vector<std::string> chosenLabels() const override;
  void removeChosen(std::size_t index) override;
  std::optional<PlotData> gather() override;
  void update() override;

 private:
  std::int32_t number_ = 1;
  std::vector<OccupantPlotItem> occupants_;
};

}  // namespace mz
