#pragma once
// The wind pressure and contaminant file (WPC) made by the external translator: its header, its
// locations with their mapping status, and its records of ambient pressure, air density and one
// wind pressure per location.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "timeinputs/TimeSeries.h"

namespace mz {

class ErrorReporter;

struct WpcLocation {
  int number = 0;
  double X = 0.0, Y = 0.0, Z = 0.0;
  int status = 0;  // 0: mapped by the translator
};

struct WpcFile {
  std::string version;  // "2.1" or "2.4"
  std::string description;
  int locationCount = 0;
  int speciesCount = 0;
  bool pressures = false;     // the records hold wind pressures
  bool contaminants = false;  // the records hold species values
  int extra = 0;              // the header's fourth integer, the translator's own
  int firstDay = 1, lastDay = 1;
  std::vector<std::string> species;        // depth 2
  std::vector<WpcLocation> locations;      // depth 2
  std::vector<std::size_t> mappingErrors;  // positions of locations out of order or unmapped
  // Depth 3: ambient pressure (Pa), air density (kg/m3), then with pressures one wind pressure
  // (Pa) per location, each relative to the ambient pressure at the location's height.
  TimeSeries records;
  // Depth 4: each record's outdoor concentrations (kg/kg, as a contaminant file's), species by
  // species, each with one value per location: species i at location j is value
  // i * locationCount + j. Empty below depth 4.
  TimeSeries concentrations;
  double maxPressure = 0.0;  // largest wind pressure magnitude, Pa
};

// How mapping errors of the locations are taken: reported as an ERROR that fails the read, or
// handed back in mappingErrors for the caller to mark the openings.
enum class WpcMapping { Report, Highlight };

// Reads a WPC file to a depth: 1 the header, 2 also the species and locations, 3 also the
// records, 4 also their species values. Every fault is reported (an ERROR naming the file and
// line) and gives nothing.
std::optional<WpcFile> readWpcFile(ErrorReporter& reporter, const std::filesystem::path& path,
                                   int depth, WpcMapping mapping = WpcMapping::Report);

}  // namespace mz
