#pragma once
// "Weather and Wind Parameters" without its widgets: the steady weather, the site's wind data,
// its location and the wind pressure display's weather, on four pages worked on a copy. The
// humidity ratio, the wind speed modifier and the barometric pressure of an altitude follow the
// fields they come from at once. OK stores the copy and marks the project modified, after the
// questions that carry a change over to the species, the paths and the duct terminals.

#include <cstdint>
#include <string_view>

#include "model/Settings.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {

class Project;

namespace weather_sheet {
inline constexpr std::string_view kCaption = "Weather and Wind Parameters";
inline constexpr std::string_view kWeatherPage = "Weather";
inline constexpr std::string_view kWindPage = "Wind";
inline constexpr std::string_view kLocationPage = "Location";
inline constexpr std::string_view kDisplayPage = "Wind Pressure Display";

inline constexpr std::string_view kUpdateWaterQuestion =
    "Update default H20 concentration based on humidity ratio (i.e. mass fraction of H2O)?";
inline constexpr std::string_view kRotateQuestion = "Rotate azimuth angles for existing paths?";
inline constexpr std::string_view kReviseQuestion =
    "Revise wind pressure modifiers for existing paths?";
inline constexpr std::string_view kTimeZoneWarning =
    "Time zone may be incorrect for the longitude given";
// Refusals: air whose vapour pressure reaches the barometric pressure has no humidity ratio,
// and the standard atmosphere below about -1400 m lies above the pressure's upper limit.
inline constexpr std::string_view kNoHumidityRatio =
    "The vapour pressure of this air reaches its barometric pressure: lower the relative "
    "humidity or the temperature, or raise the pressure";
inline constexpr std::string_view kAltitudeRefused =
    "This altitude gives a barometric pressure outside 10000 to 120000 Pa";
}  // namespace weather_sheet

// Azimuth a + oldNorth - newNorth brought into 0 <= azimuth < 360.
float rotatedAzimuth(float azimuth, float oldNorth, float newNorth);

class WeatherSheet final : public Sheet {
 public:
  WeatherSheet(ErrorReporter& reporter, Project& project);

  const SteadyWeather& steady() const { return work_.runControl.steady; }
  const ProjectDefaults& wind() const { return work_.defaults; }
  const Site& site() const { return work_.site; }

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

 private:
  void buildWeatherPage();
  void buildWindPage();
  void buildLocationPage();
  void buildDisplayPage();
  // Fields of the temperature, pressure and wind of one weather record (steady or display).
  void addWeatherFields(Page& page, std::string_view prefix, SteadyWeather& weather);
  // A field's edit is refused (and undone) when the steady air would have no humidity ratio.
  void guardHumidity(Field& field, float& stored);
  void carryOverWater(double ratio);
  void carryOverWind();

  Project& project_;
  UnitConverter units_;
  ProjectSettings work_;
  double storedRatio_ = 0.0;  // the humidity ratio of the weather as stored
  int noUnit_ = 0;            // the unit of the plain numbers
};

}  // namespace mz
