/*
 * Gives, for a record type, its list in a project's lists, and turns a managed kind chosen at run
 * time into a call that knows the record type at compile time. The two work together: code passed
 * to byKind gets a typed null pointer, takes the record type from it, and then calls listOf to
 * reach the matching list of a Project. Both select by type with if constexpr chains, so adding a
 * kind means adding a line to each.
 */
#pragma once
// The list of each kind of data element in a project's (or a library's) lists, and a dispatch
// from a managed kind to its record type. Internal to the library.

#include <type_traits>

#include "library/ManagedKinds.h"
#include "model/Project.h"

namespace mz {

// Each type is tested on its own line, and only the matching branch is compiled in, so an
// instantiation returns exactly one list.
template <class T>
ElementList<T>& listOf(Project& p) {
  if constexpr (std::is_same_v<T, Species>) return p.species;
  if constexpr (std::is_same_v<T, DaySchedule>) return p.daySchedules;
  if constexpr (std::is_same_v<T, WeekSchedule>) return p.weekSchedules;
  if constexpr (std::is_same_v<T, WindProfile>) return p.windProfiles;
  if constexpr (std::is_same_v<T, KineticReaction>) return p.reactions;
  if constexpr (std::is_same_v<T, FilterElement>) return p.filterElements;
  if constexpr (std::is_same_v<T, SourceElement>) return p.sourceElements;
  if constexpr (std::is_same_v<T, AirflowElement>) return p.airflowElements;
  if constexpr (std::is_same_v<T, DuctElement>) return p.ductElements;
  if constexpr (std::is_same_v<T, ControlSuperElement>) return p.superElements;
  if constexpr (std::is_same_v<T, OccupancySchedule>) return p.occupancySchedules;
}

// The argument is a null pointer of the record type and is used only as a type tag, so the
// callback takes T through std::remove_pointer_t. Every case returns whatever fn returns, so fn
// must return the same type for every record type.
template <class Fn>
auto byKind(ManagedKind kind, Fn&& fn) {
  switch (kind) {
    case ManagedKind::Species:
      return fn(static_cast<Species*>(nullptr));
    case ManagedKind::WeekSchedules:
      return fn(static_cast<WeekSchedule*>(nullptr));
    case ManagedKind::WindProfiles:
      return fn(static_cast<WindProfile*>(nullptr));
    case ManagedKind::AirflowElements:
      return fn(static_cast<AirflowElement*>(nullptr));
    case ManagedKind::DuctElements:
      return fn(static_cast<DuctElement*>(nullptr));
    case ManagedKind::SourceElements:
      return fn(static_cast<SourceElement*>(nullptr));
    case ManagedKind::Filters:
      return fn(static_cast<FilterElement*>(nullptr));
    case ManagedKind::Reactions:
      return fn(static_cast<KineticReaction*>(nullptr));
    case ManagedKind::DaySchedules:
      return fn(static_cast<DaySchedule*>(nullptr));
    case ManagedKind::OccupancySchedules:
      return fn(static_cast<OccupancySchedule*>(nullptr));
    case ManagedKind::SuperElements:
      return fn(static_cast<ControlSuperElement*>(nullptr));
  }
  // Reached only for a value outside the enumerators, which is dispatched as a species.
  return fn(static_cast<Species*>(nullptr));
}

}  // namespace mz
