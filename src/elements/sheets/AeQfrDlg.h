#pragma once
// The airflow element sheets described by points: the fan performance curve ("fan_fan") with
// its nested fan data sheet, and the four cubic spline models ("csf_fsp" to "csf_psq") built on
// the spline point editor that the duct spline sheets share (SplineEditor.h).

#include <memory>
#include <vector>

#include "elements/sheets/AfeSheet.h"
#include "model/AirflowTypes.h"

namespace mz {

class UnitConverter;

// The fan element (type 22): "name", "description", "cutoff" (cut-off ratio 0.001..0.95),
// "area" (fan-off equivalent orifice area, at least 0.0001 m2), the fitted curve shown only
// ("shutoff", "freeFlow" in the points' display units; "c0".."c3" as stored), "fanData"
// ("Fan Data...", the nested FanDataSheet through host()) and "chart" (the points and the
// cubic fitted to them). OK checks the name and refits the curve (deriveFan). Nothing for an
// element without fan data.
std::unique_ptr<AirflowElementSheet> makeFanElementSheet(AirflowSheetContext& context,
                                                         AirflowElement& element);

// The cubic spline elements (types 23 to 26): name, description, the opening size and the
// spline point editor. OK checks the points and the curve through them, then the name; only the
// points are stored. Nothing for another type.
std::unique_ptr<AirflowElementSheet> makeSplineElementSheet(AirflowSheetContext& context,
                                                            AirflowElement& element);

// The fan's points with the cubic through them: the list "points" (flow, pressure rise and
// revised pressure rise in display units), the fields "flow", "pressure" and "revised", the
// buttons "insert", "replace" and "delete", and "chart". OK writes the points, c0..c3, the
// free-delivery flow and the shut-off pressure into `fan` (the fan element sheet's work copy).
class FanDataSheet : public Sheet {
 public:
  // `defaults` give the units of a fan that has no points yet.
  FanDataSheet(ErrorReporter& reporter, UnitConverter& units, FanData& fan,
               const NewElementDefaults& defaults);

  const std::vector<FanPoint>& points() const { return points_; }

 protected:
  bool commit() override;
  void update() override;

 private:
  void insertPoint();
  bool replacePoint();
  bool deletePoint();
  // Keeps the points that carry a flow or a revised pressure rise, ordered by increasing flow
  // (equal flows in their present order); returns where the point at `index` went, -1 when it
  // was dropped.
  int sortPoints(int index);
  void chooseFlowUnit(int unit);
  void choosePressureUnit(int unit);
  // The list, the entry fields and the chart from the points.
  void refresh();
  FanPoint entered() const;

  UnitConverter& units_;
  FanData& target_;
  std::vector<FanPoint> points_;
  FanPoint entry_;  // the values in the entry fields, SI
  int flowUnit_ = 0;
  int pressureUnit_ = 0;
  int selected_ = -1;
  Field* list_;
  Field* flow_;
  Field* pressure_;
  Field* revised_;
  Field* insert_;
  Field* replace_;
  Field* delete_;
  Field* chart_;
};

}  // namespace mz
