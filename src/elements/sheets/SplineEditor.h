#pragma once
// The point editor of the cubic spline elements, airflow and duct alike: the list of points in
// display units, the entry fields with their unit selectors, "<< Add <<" and "Delete", a chart
// of the points and the spline through them, and the checks of OK. The editor adds its fields
// to a page of the sheet that owns it and works on that sheet's copy of the points; the sheet
// calls update() from its own update() and accept() from its OK.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/AirflowTypes.h"
#include "sheets/Sheet.h"
#include "units/UnitTables.h"

namespace mz {

class ErrorReporter;
class UnitConverter;
struct NewElementDefaults;

// What a spline model plots against what.
struct SplineAxes {
  UnitType x, y;
  std::string_view xTitle, yTitle;  // "Pressure", "Mass Flow Rate", "Volume Flow Rate"
  std::string_view model;           // "F vs P", as window titles name it
};
// The axes of a spline type: airflow 23 to 26, duct 37 to 40; nothing for other types.
std::optional<SplineAxes> splineAxes(std::int16_t type);
// "Cubic Spline Data - F vs P" and the like.
std::string splineCaption(const SplineAxes& axes);

// "Unacceptable curve fit." and one line per flagged segment, while the text stays within
// 256 characters.
std::string unacceptableFitText(const std::vector<bool>& flagged,
                                const std::vector<std::string>& messages);

class SplinePointEditor {
 public:
  // Adds "points" (list), "x" and "y" (reals with unit selectors), "add", "delete" and "chart"
  // to `page` over `data`, which must outlive the editor. Data without points take the units
  // of new data from `defaults`.
  SplinePointEditor(ErrorReporter& reporter, UnitConverter& units, Page& page, SplineData& data,
                    const SplineAxes& axes, const NewElementDefaults& defaults);
  SplinePointEditor(const SplinePointEditor&) = delete;
  SplinePointEditor& operator=(const SplinePointEditor&) = delete;

  // The enable rules of the buttons.
  void update();
  // The checks of OK: at least 4 points, a spline through them in display units that passes
  // the flow-curve check. False after the notice.
  bool accept();

 private:
  bool addPoint();
  bool deletePoint();
  void chooseUnits(int xUnit, int yUnit);
  void refresh();
  // The points in display units, as the list, the chart and the fit see them.
  double shownX(std::size_t i) const;
  double shownY(std::size_t i) const;

  ErrorReporter& reporter_;
  UnitConverter& units_;
  SplineData& data_;
  SplineAxes axes_;
  float entryX_ = 0.0f, entryY_ = 0.0f;  // the entry fields, SI
  int xUnit_ = 0, yUnit_ = 0;
  int selected_ = -1;
  Field* list_;
  Field* xField_;
  Field* yField_;
  Field* add_;
  Field* delete_;
  Field* chart_;
};

}  // namespace mz
