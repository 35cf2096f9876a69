#pragma once
// The Results Display Window's model: for the item under the cursor (a zone or ambient, a
// junction or terminal), its kind, number, level and name, the flows between a zone and each of
// its neighbours with their sum, and its concentrations in each species' unit. The window shows
// it through a sheet whose fields are read-only.

#include <string>

#include "sheets/Sheet.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class Project;
class Resultsw;

inline constexpr const char* kNoZoneFlows =
    "Zone airflow results not available.\r\nSet simulation output parameters\r\nto provide flow "
    "data.";
inline constexpr const char* kNoConcentrations =
    "Contaminant results not available.\r\nSet simulation output parameters to\r\nprovide "
    "detailed contaminant data.";
inline constexpr const char* kZoneFlowHeading =
    "From adjacent zone     To adjacent zone       Adjacent Zone";
inline constexpr const char* kSeeExposureFile =
    "See .EBW file for summary exposure restuls, or\r\nplot transient exposure via Simulation "
    "menu.";
inline constexpr const char* kNoExposures =
    "Set simulation output parameters to\r\nprovide occupant exposure data.";
inline constexpr const char* kExposureColumns = "Average           Maximum";

struct ResultsDisplayContent {
  std::string type, number, level, name;
  std::string airflowTitle;  // empty: the airflow box is hidden
  std::string airflow;
  std::string contaminantTitle = "Contaminant Results";
  std::string contaminants;
  // An occupant's exposure results: the dose box's title and the column labels; empty: hidden.
  std::string doseTitle, columns;
};

// What the window shows for a cell of the shown level; flows in the flow unit `flowUnit`.
// `exposureResults`: the project's exposure results file fits it.
ResultsDisplayContent resultsDisplayOf(const Project& project, const SketchPad& pad,
                                       Resultsw& reader, int flowUnit, CellPos cell,
                                       bool exposureResults);

class ResultsDisplaySheet final : public Sheet {
 public:
  explicit ResultsDisplaySheet(ErrorReporter& reporter);
  void setContent(ResultsDisplayContent content);
  const ResultsDisplayContent& content() const { return content_; }

  // A window that shows, not a dialog that asks: nothing to confirm, so only Close.
  std::string_view helpButtonLabel() const override { return "Close"; }
  bool hasOkAndCancel() const override { return false; }
  bool pressHelpButton() override {
    cancel();
    return true;
  }

 protected:
  bool commit() override { return true; }

 private:
  ResultsDisplayContent content_;
};

}  // namespace mz
