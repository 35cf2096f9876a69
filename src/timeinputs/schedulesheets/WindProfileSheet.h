#pragma once
// The "Wind Pressure Profile" dialog without its widgets. The points are edited like a day
// schedule's: azimuths 0 to 360 degrees, at most 16 below 360, the points at 0 and 360 always
// present and sharing one coefficient (the profile is periodic). One of the three fits is
// chosen (a fit the points do not allow is unavailable), and the chart shows the points with
// the chosen fit, or all three, at every whole degree.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {

namespace chart {
struct Chart;
}

namespace wind_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kPoints = "points";
inline constexpr std::string_view kAzimuth = "azimuth";
inline constexpr std::string_view kCoefficient = "coefficient";
inline constexpr std::string_view kInsert = "insert";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kFit = "fit";  // radio: "Curve Fit 1" .. "Curve Fit 3"
inline constexpr std::string_view kShowAll = "showAll";
inline constexpr std::string_view kChart = "chart";
}  // namespace wind_sheet

inline constexpr std::size_t kWindPointsBelow360 = kWindPoints - 1;
inline constexpr std::string_view kTooManyWindPoints =
    "A wind pressure profile holds at most 16 points below 360 degrees.";

// A new profile: the quarter points of a wall facing the wind (0.6 windward, -0.5 on the sides,
// -0.3 leeward), linear, so that every fit is available from the start.
WindProfile newWindProfile();

// "Curve Fit %d": the fit's name on the sheet and in the list of profiles.
std::string fitLabel(WindFit fit);
// The fits the profile's points allow (the linear one always).
std::vector<WindFit> availableWindFits(ErrorReporter& reporter, const WindProfile& profile);

// The chart of a profile: its points, and the fit `only` (or all the available ones) evaluated at
// every whole degree from 0 to 360.
std::shared_ptr<chart::Chart> windProfileChart(ErrorReporter& reporter, const WindProfile& profile,
                                               std::optional<WindFit> only);

class WindProfileSheet final : public Sheet {
 public:
  WindProfileSheet(ErrorReporter& reporter, ElementList<WindProfile>& list, WindProfile& profile);

  const WindProfile& work() const { return work_; }

 private:
  bool commit() override;
  void update() override;
  bool select(int index);
  bool insertPoint();
  bool deletePoint();
  void setPoints();

  ElementList<WindProfile>& list_;
  WindProfile& target_;
  WindProfile work_;
  UnitConverter units_;
  std::vector<float> azimuths_, coefficients_;
  float azimuth_ = 0.0f, coefficient_ = 0.0f;
  int noUnit_ = 0;
  int selected_ = 0;
  bool showAll_ = false;
};

}  // namespace mz
