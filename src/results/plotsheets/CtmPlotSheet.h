#pragma once
// The contaminant plot's "Chart Control" sheet: the zones available level by level, "<-- Add" to
// the zones to plot (each at most once), the single contaminant with its units, and for water
// vapour the moisture units; and what every plot's control has.

#include <vector>

#include "results/plots/GrphCtm.h"
#include "results/plotsheets/PlotSheet.h"

namespace mz {

inline constexpr const char* kContaminantControlCaption =
    "Chart Control:  Transient Contaminant Results";

class CtmPlotSheet final : public PlotSheet {
 public:
  // The reader is open on the project's results.
  CtmPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader);

  // Adds a zone (the right-click menu's preselection); false after a notice.
  bool addZone(int number);
  // The request "Plot Data" gathers, with the sheet's days and comment.
  ContaminantPlotRequest request() const;

 protected:
  std::vector<std::string> chosenLabels() const override;
  void removeChosen(std::size_t index) override;
  std::optional<PlotData> gather() override;
  void update() override;

 private:
  std::vector<int> available_;  // zone numbers by level
  int picked_ = 0;              // selected entry of the zones available
  std::vector<ZonePlotItem> zones_;
  Moisture moisture_ = Moisture::MassFraction;
};

}  // namespace mz
