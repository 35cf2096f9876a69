#pragma once
// The weather file read whole: its day lines as read, its records of ten reals (ambient
// temperature K, barometric pressure Pa, wind speed m/s, wind direction degrees, then six more
// that belong to the engine) and the extremes that scale the wind pressure display.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "timeinputs/DataFiles.h"
#include "timeinputs/TimeSeries.h"

namespace mz {

class ErrorReporter;

inline constexpr std::size_t kWeatherValues = 10;
inline constexpr double kAirGasConstant = 287.055;  // J/(kg K), dry air

// A day line: the date, three integers and one real, kept as read.
struct WeatherDay {
  int day = 1;
  std::array<std::int32_t, 3> integers{};
  double real = 0.0;
};

struct WeatherFile {
  DataFileHeader header;
  std::vector<WeatherDay> days;  // one per day from the first to the last
  TimeSeries records{kWeatherValues};
  double minTemperature = 0.0;      // K
  double maxPressure = 0.0;         // Pa
  double maxWindSpeed = 0.0;        // m/s
  double maxDynamicPressure = 0.0;  // Pa: 0.5 rho Ws^2 of the largest wind in the densest air
};

// Reads a weather file whole. Any fault (header, a missing or misdated day line, a short or
// malformed record, dates that do not follow one another, times that do not rise, data that
// end before the last day's 24:00:00, a temperature or pressure not above 0, a negative wind
// speed) is an ERROR naming the file and line, and gives nothing.
std::optional<WeatherFile> readWeatherFile(ErrorReporter& reporter,
                                           const std::filesystem::path& path);

}  // namespace mz
