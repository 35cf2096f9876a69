#pragma once
// The kinds of data element that the data and library manager shows, with the library kind
// whose file holds them.

#include <array>
#include <optional>
#include <string_view>

#include "library/Library.h"

namespace mz {

enum class ManagedKind : int {
  Species = 1,
  WeekSchedules,
  WindProfiles,
  AirflowElements,
  DuctElements,
  SourceElements,
  Filters,
  Reactions,
  DaySchedules,
  OccupancySchedules,
  SuperElements,
};

struct ManagedKindInfo {
  std::string_view title;              // the dialog's title word
  std::optional<LibraryKind> library;  // none: only the project's elements are shown
  std::string_view family;             // the unit family of the elements shown
  std::string_view word;               // the registry's word for the kind
};

inline constexpr std::array<ManagedKindInfo, 11> kManagedKinds{{
    {"Species", LibraryKind::Contaminant, "Species properties", "species"},
    {"Week Schedules", LibraryKind::Schedule, "Schedule values", "schedule"},
    {"Wind Pressure Profiles", LibraryKind::WindProfile, "Wind pressure coefficients", "wind"},
    {"Airflow Elements", LibraryKind::Airflow, "Airflow element data", "airflow"},
    {"Duct Elements", LibraryKind::Duct, "Duct element data", "duct"},
    {"Source/Sink Elements", LibraryKind::Contaminant, "Source/sink data", "source"},
    {"Filters", LibraryKind::Contaminant, "Filter data", "filter"},
    {"Kinetic Reactions", LibraryKind::Contaminant, "Reaction rates", "reaction"},
    {"Day Schedules", LibraryKind::Schedule, "Schedule values", "day"},
    {"Occupancy Schedules", std::nullopt, "Occupant positions", "occupancy"},
    {"Control Super Elements", LibraryKind::Controls, "Control signals", "super"},
}};

inline const ManagedKindInfo& managedKindInfo(ManagedKind kind) {
  return kManagedKinds[static_cast<std::size_t>(kind) - 1];
}
// The kind of a registry word ("schedule", "airflow", ...), or none.
std::optional<ManagedKind> managedKindOfWord(std::string_view word);

}  // namespace mz
