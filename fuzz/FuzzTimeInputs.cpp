// The time-input readers on arbitrary text: the same bytes read as a weather file, a values
// file, a contaminant file and a WPC file. A read either fails with an ERROR counted or gives
// records whose every stamp is found again by the lookup.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "timeinputs/ValueFile.h"
#include "timeinputs/WeatherFile.h"
#include "timeinputs/WpcFile.h"

namespace {

// Each record is the last one at or before its own day and time.
void checkLookup(const mz::ScriptedUi& ui, const mz::TimeSeries& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records.find(records.day(i), records.time(i)) != i)
      mz::fuzz::broken(ui, "a record is not found at its own day and time");
  }
}

template <typename Read>
void readAs(Read&& read) {
  mz::fuzz::Recorder r;
  const auto records = read(r);
  if (!records && r.reporter.errorCount() == 0)
    mz::fuzz::broken(r.ui, "a refused file reported no error");
  if (records) checkLookup(r.ui, *records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mz;
  const auto path = fuzz::scratchFile("fuzz.dat", data, size);
  readAs([&](fuzz::Recorder& r) -> std::optional<TimeSeries> {
    auto weather = readWeatherFile(r.reporter, path);
    if (weather && weather->days.size() != std::size_t(weather->header.dayCount()))
      fuzz::broken(r.ui, "day lines lost");
    if (!weather) return std::nullopt;
    return std::move(weather->records);
  });
  for (DataFileKind kind : {DataFileKind::ContinuousValues, DataFileKind::Contaminant}) {
    readAs([&](fuzz::Recorder& r) -> std::optional<TimeSeries> {
      auto values = readValueFile(r.reporter, path, kind);
      if (!values) return std::nullopt;
      return std::move(values->records);
    });
  }
  readAs([&](fuzz::Recorder& r) -> std::optional<TimeSeries> {
    auto wpc = readWpcFile(r.reporter, path, 3, WpcMapping::Highlight);
    if (!wpc) return std::nullopt;
    return std::move(wpc->records);
  });
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  return mz::fuzz::mutateText(data, size, maxSize, seed);
}
