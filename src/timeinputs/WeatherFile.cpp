/*
 * Reads a weather file in three stages. It reads the header, then one day line per day of the
 * period, each checked against the expected calendar day, then the ten-value records through the
 * shared record loop. The record check refuses non-physical values and, as it goes, tracks the
 * lowest temperature and the highest pressure and wind speed. After the read, the largest dynamic
 * pressure is derived from these extremes.
 */
#include "timeinputs/WeatherFile.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/Utils.h"
#include "timeinputs/DataText.h"

namespace mz {

namespace {

bool readDayLines(DataText& text, WeatherFile& weather) {
  const int count = weather.header.dayCount();
  weather.days.reserve(std::size_t(count));
  std::array<std::string_view, 5> tokens;
  for (int i = 0; i < count; ++i) {
    // Day numbers wrap at 365. Example: a file starting on day 364 expects 364, 365, 1 and 2 on
    // its first four lines.
    const int expected = (weather.header.firstDay - 1 + i) % 365 + 1;
    const auto n = text.dataLine(tokens);
    if (!n) {
      text.errorAtEnd("The weather file ends before its last day line");
      return false;
    }
    if (*n != tokens.size()) {
      text.error("A day line holds the date, three integers and one real");
      return false;
    }
    WeatherDay day;
    const auto date = parseFileDay(tokens[0]);
    if (!date || *date != expected) {
      std::string message = " Incorrect weather file date: ";
      message += tokens[0];
      text.error(message);
      return false;
    }
    day.day = *date;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto v = parseInteger(tokens[k + 1]);
      // The range check makes each value fit the int32_t it is cast to below.
      if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
          *v > std::numeric_limits<std::int32_t>::max()) {
        std::string message(tokens[k + 1]);
        message += " is not a (valid) integer";
        text.error(message);
        return false;
      }
      day.integers[k] = std::int32_t(*v);
    }
    const auto real = parseReal(tokens[4]);
    if (!real) {
      std::string message(tokens[4]);
      message += " is not a (valid) number";
      text.error(message);
      return false;
    }
    day.real = *real;
    weather.days.push_back(day);
  }
  return true;
}

}  // namespace

std::optional<WeatherFile> readWeatherFile(ErrorReporter& reporter,
                                           const std::filesystem::path& path) {
  DataText text(reporter, path);
  if (!text.load()) return std::nullopt;
  auto header = readDataFileHeader(text, DataFileKind::Weather, 1);
  if (!header) return std::nullopt;
  WeatherFile weather;
  weather.header = std::move(*header);
  if (!readDayLines(text, weather)) return std::nullopt;

  weather.records.setDays(weather.header.firstDay, weather.header.lastDay);
  // The loop accepts at least one record before it can complete, and each accepted record has Ta
  // above 0. By the time minTa divides, it is therefore finite and positive.
  double minTa = std::numeric_limits<double>::infinity(), maxPb = 0.0, maxWs = 0.0;
  const bool read =
      readRecordLines(text, weather.header, weather.records, [&](std::span<const double> v) {
        // When several values are bad, only the first one in this order is reported: temperature,
        // then pressure, then wind.
        const char* fault = v[0] <= 0.0   ? "The ambient temperature must be above 0 K"
                            : v[1] <= 0.0 ? "The barometric pressure must be above 0 Pa"
                            : v[2] < 0.0  ? "The wind speed must not be negative"
                                          : nullptr;
        if (fault) {
          text.error(fault);
          return false;
        }
        minTa = std::min(minTa, v[0]);
        maxPb = std::max(maxPb, v[1]);
        maxWs = std::max(maxWs, v[2]);
        return true;
      });
  if (!read) return std::nullopt;
  weather.minTemperature = minTa;
  weather.maxPressure = maxPb;
  weather.maxWindSpeed = maxWs;
  // Each record's Pb / (R Ta) is at most maxPb / (R minTa) and its Ws at most maxWs, so the result
  // bounds every record's dynamic pressure. Example: 101325 Pa, 253.15 K and 10 m/s give rho of
  // about 1.394 and about 69.7 Pa.
  const double rho = maxPb / (kAirGasConstant * minTa);
  weather.maxDynamicPressure = 0.5 * rho * maxWs * maxWs;
  return weather;
}

}  // namespace mz
