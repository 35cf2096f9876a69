#pragma once
// The data sheets of the simple filter models: "Constant Efficiency Filter Data" (an efficiency
// per species), "Simple Particle Filter Data" (efficiency against particle size, charted on a
// log size axis) and "Simple Gaseous Filter Data" (per species, efficiency against loading and a
// breakthrough efficiency). Each works on its own copy of the data; OK writes it into the data
// it was given, after the model's checks (the curves are fitted and checked, never stored; see
// FilterCharts).

#include <memory>
#include <string_view>

#include "elements/sheets/FilterSheet.h"
#include "model/FilterTypes.h"

namespace mz {

// Field ids of the data sheets.
namespace filter_data {
inline constexpr std::string_view kEntries = "entries";  // constant: "%16s  %s" per species
inline constexpr std::string_view kSpecies = "species";  // choice of species
inline constexpr std::string_view kEfficiency = "efficiency";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kReplace = "replace";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kPoints = "points";  // "%10.3e %30.3f" per point
inline constexpr std::string_view kSize = "size";      // particle size, its unit the list's
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kBreakthrough = "breakthrough";
inline constexpr std::string_view kChart = "chart";
}  // namespace filter_data

// The sheet of the model (constant, particle or gaseous) over `data`; data of another model
// give nothing, no data yet start empty.
std::unique_ptr<Sheet> makeFilterDataSheet(FilterSheetContext& context, FilterType type,
                                           FilterData& data);

}  // namespace mz
