#pragma once
// "Shaft Report": the report of a chosen shaft with its units of flow and pressure drop, and
// "Save As...". A unit chosen here becomes the program's default unit, and the report is built
// again in it.
//
// Fields: "heading" (the column heading), "flowUnit", "pressureUnit" (choices), "report" (the
// lines), "saveAs" (button).

#include <functional>
#include <string>
#include <vector>

#include "app/modes/ShaftReport.h"
#include "sheets/Sheet.h"

namespace mz {

struct Configuration;

class ShaftReportSheet final : public Sheet {
 public:
  // `build` gives the lines in the units asked for; `projectName` heads the saved file. The
  // chosen units are written into the configuration at once.
  ShaftReportSheet(ErrorReporter& reporter, Configuration& config, std::string projectName,
                   std::function<std::vector<std::string>(ShaftUnits)> build);

  const std::vector<std::string>& lines() const { return lines_; }
  ShaftUnits units() const;

 protected:
  bool commit() override { return true; }

 private:
  void rebuild();
  void saveAs();

  Configuration& config_;
  std::string projectName_;
  std::function<std::vector<std::string>(ShaftUnits)> build_;
  std::vector<std::string> lines_;
};

}  // namespace mz
