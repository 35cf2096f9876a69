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

struct ResultsDisplayContent {
  std::string type, number, level, name;
  std::string airflowTitle;  // empty: the airflow box is hidden
  std::string airflow, contaminants;
};

// What the window shows for a cell of the shown level; flows in the flow unit `flowUnit`.
ResultsDisplayContent resultsDisplayOf(const Project& project, const SketchPad& pad,
                                       Resultsw& reader, int flowUnit, CellPos cell);

class ResultsDisplaySheet final : public Sheet {
 public:
  explicit ResultsDisplaySheet(ErrorReporter& reporter);
  void setContent(ResultsDisplayContent content);
  const ResultsDisplayContent& content() const { return content_; }

 protected:
  bool commit() override { return true; }

 private:
  ResultsDisplayContent content_;
};

}  // namespace mz
