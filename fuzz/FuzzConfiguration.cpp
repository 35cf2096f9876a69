// The configuration file reader on arbitrary bytes. Every value it takes is checked against its
// range, so whatever the file holds, the configuration read must stay within those ranges.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/session/CnfgDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mz;
  const auto path = fuzz::scratchFile("Mulzon.cfg", data, size);
  fuzz::Recorder r;
  Configuration config;
  readConfiguration(config, r.reporter, path);

  const auto& sizes = config.cellSizes;
  if (sizes.empty() || sizes.size() > kAllCellSizes.size() ||
      std::find(sizes.begin(), sizes.end(), kDefaultCellSize) == sizes.end() ||
      !std::is_sorted(sizes.begin(), sizes.end()))
    fuzz::broken(r.ui, "cell sizes out of rule");
  if (config.defaultUnitSystem < 0 || config.defaultUnitSystem > 1)
    fuzz::broken(r.ui, "unit system out of range");
  if (config.defaultFlowUnit < 0 || config.defaultFlowUnit > 8)
    fuzz::broken(r.ui, "flow unit out of range");
  if (config.temperatureUnit < 0 || config.temperatureUnit > 3)
    fuzz::broken(r.ui, "temperature unit out of range");
  if (!(config.defaultTemperature >= 286.0f && config.defaultTemperature <= 306.5f))
    fuzz::broken(r.ui, "zone temperature out of range");
  if (config.cellJump < 1 || config.timeJump < 2) fuzz::broken(r.ui, "jump out of range");
  if (config.selectedPalette >= kPaletteCount || config.resultLines > 2)
    fuzz::broken(r.ui, "palette or result lines out of range");
  for (const std::int16_t flag :
       {config.floatingStatus, config.colourZones, config.colourDucts, config.maximizeAtStart})
    if (flag != 0 && flag != 1) fuzz::broken(r.ui, "on/off flag out of range");
  if (config.drawingColours != config.palettes[config.selectedPalette])
    fuzz::broken(r.ui, "drawing colours are not the selected palette");
  // The configuration read is what the program writes back at its end.
  (void)formatConfiguration(config);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  return mz::fuzz::mutateText(data, size, maxSize, seed);
}
