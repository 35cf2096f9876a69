// The tests of the Find & Replace criteria on one record, and the numeric values they compare.

#include "app/find/ReplaceKinds.h"
#include "app/find/ReplaceRecords.h"
#include "model/Project.h"

namespace mz {

namespace {

// The wind-pressure bit of a path's flags; `meetsText` tests it to decide whether a path has wind
// for the WP Option criterion.
constexpr std::uint16_t kWind = PathFlag::WindPressure;

// An empty part matches any text, because `find` of an empty view returns 0.
bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A link criterion: "<none>" meets an empty link, any other text a linked name containing it.
template <class T>
bool linkMeets(const ElementList<T>& list, Ref<T> ref, std::string_view value) {
  // If the ref does not resolve, only the kNoneValue criterion meets. Any other value needs a
  // linked record whose name contains it, so an empty link never meets a named value.
  const T* linked = list.find(ref);
  if (value == kNoneValue) return linked == nullptr;
  return linked && contains(linked->name, value);
}

// A filter is matched by the name of the filter element it uses, reached through two lookups: the
// ref gives the Filter, and its `element` gives the named FilterElement.
bool filterMeets(const Project& project, Ref<Filter> ref, std::string_view value) {
  const Filter* filter = project.filters.find(ref);
  if (value == kNoneValue) return filter == nullptr;
  // If the filter resolves but its element does not, `e` stays null, and no value other than
  // kNoneValue meets.
  const FilterElement* e = filter ? project.filterElements.find(filter->element) : nullptr;
  return e && contains(e->name, value);
}

// Only the exact words "True" and "False" meet, unlike the substring match used for names; any
// other text meets nothing.
bool flagMeets(bool set, std::string_view value) {
  return (value == "True" && set) || (value == "False" && !set);
}

// There are three states from two facts. With no wind the value is "none", wind without a profile
// is "constant", and wind with a profile is "variable". A profile linked without wind therefore
// meets only "none".
bool windMeets(bool wind, bool profile, std::string_view value) {
  if (value == "none") return !wind;
  if (value == "constant") return wind && !profile;
  if (value == "variable") return wind && profile;
  return false;
}

}  // namespace

// Resolves the record by kind and number, then tests the property. A record that no longer exists,
// or a property this kind does not handle, gives false. Names match by substring, while Color
// compares the picked index `c.colour` instead of the text.
bool meetsText(const Project& project, ReplaceKind kind, int number, const TextCriterion& c) {
  const std::string_view p = c.property;
  const std::string_view v = c.value;
  switch (kind) {
    case ReplaceKind::Ahs: {
      // The AHS holds no such links itself. Schedule and RA Filter are read from its recirculation
      // path, and OA Filter from its outdoor-air path.
      const SimpleAhs* ahs = ahsNumbered(project, number);
      if (!ahs) return false;
      const AirflowPath* recirculation = project.paths.find(ahs->recirculationPath);
      const AirflowPath* intake = project.paths.find(ahs->outdoorAirPath);
      if (p == "Schedule")
        return recirculation && linkMeets(project.weekSchedules, recirculation->schedule, v);
      if (p == "RA Filter") return recirculation && filterMeets(project, recirculation->filter, v);
      if (p == "OA Filter") return intake && filterMeets(project, intake->filter, v);
      // Any other property is taken as a kinetic-reaction criterion. "Kin Rxn - Ret" reads the
      // return zone, and anything else, "Kin Rxn - Sup" included, reads the supply zone.
      const Zone* zone = project.zone(p == "Kin Rxn - Ret" ? ahs->returnZone : ahs->supplyZone);
      return zone && linkMeets(project.reactions, zone->reaction, v);
    }
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path: {
      // Return, supply and plain paths share this branch. `pathOfKind` resolves the number for the
      // given kind, and a null result fails every criterion.
      const AirflowPath* path = pathOfKind(project, kind, number);
      if (!path) return false;
      if (p == "AHS") return linkMeets(project.ahs, path->ahs, v);
      if (p == "Element") return linkMeets(project.airflowElements, path->element, v);
      if (p == "Filter") return filterMeets(project, path->filter, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, path->schedule, v);
      // The flag bit decides wind, and the profile ref converted to bool decides variable. For
      // example, a set bit with a linked profile meets "variable".
      if (p == "WP Option")
        return windMeets((path->flags & kWind) != 0, static_cast<bool>(path->windProfile), v);
      if (p == "WP Profile") return linkMeets(project.windProfiles, path->windProfile, v);
      return false;
    }
    case ReplaceKind::ControlNode: {
      const ControlNode* node = project.controls.at(number);
      // A negative or out-of-range type fails before indexing the title table. The property is not
      // checked: every criterion is a substring of the type's title.
      if (!node || node->type < 0 ||
          static_cast<std::size_t>(node->type) >= kControlTypeTitles.size())
        return false;
      return contains(kControlTypeTitles[static_cast<std::size_t>(node->type)], v);
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal: {
      const Junction* j = junctionOfKind(project, kind, number);
      if (!j) return false;
      if (p == "Color") return j->colour == c.colour;
      if (p == "Schedule") return linkMeets(project.weekSchedules, j->schedule, v);
      if (p == "Balanced") return flagMeets(j->terminal.balance != 0, v);
      if (p == "Filter") return filterMeets(project, j->terminal.filter, v);
      // On a junction, wind is on only for an ambient terminal, and it is variable when that
      // terminal has a wind profile linked.
      if (p == "WP Option")
        return windMeets(j->t == JunctionKind::AmbientTerminal,
                         static_cast<bool>(j->terminal.windProfile), v);
      if (p == "WP Profile") return linkMeets(project.windProfiles, j->terminal.windProfile, v);
      return false;
    }
    case ReplaceKind::DuctSegment: {
      const DuctSegment* d = project.ducts.at(number);
      if (!d) return false;
      if (p == "Color") return d->colour == c.colour;
      if (p == "Element") return linkMeets(project.ductElements, d->element, v);
      if (p == "Filter") return filterMeets(project, d->filter, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, d->schedule, v);
      return false;
    }
    case ReplaceKind::Occupant: {
      const Exposure* e = project.exposures.at(number);
      // An occupant has one text property, so `p` is not checked and every criterion tests the
      // inhalation schedule.
      return e && linkMeets(project.weekSchedules, e->inhalationSchedule, v);
    }
    case ReplaceKind::SourceSink: {
      const SourceSink* s = project.sourceSinks.at(number);
      if (!s) return false;
      if (p == "Element") return linkMeets(project.sourceElements, s->element, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, s->schedule, v);
      if (p == "Species") {
        // Species is reached through the source element. A missing element, or an element whose
        // species does not resolve, fails.
        const SourceElement* e = project.sourceElements.find(s->element);
        const Species* species = e ? project.species.find(e->species) : nullptr;
        return species && contains(species->name, v);
      }
      return false;
    }
    case ReplaceKind::Zone: {
      const Zone* z = project.zones.at(number);
      if (!z) return false;
      if (p == "1D Zone") return flagMeets(z->isOneDimensional(), v);
      if (p == "Color") return z->colour == c.colour;
      if (p == "Kinetic Reaction") return linkMeets(project.reactions, z->reaction, v);
      // A substring match, so "Room 1" meets both "Room 1" and "Room 12".
      if (p == "Name") return contains(z->name, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, z->schedule, v);
      return false;
    }
    case ReplaceKind::Annotation: {
      const Annotation* a = project.annotations.at(number);
      // The property is not checked; the criterion is a substring of the annotation's text.
      return a && contains(a->text, v);
    }
  }
  return false;
}

// Gives the stored quantity as a double. It gives nullopt when the record is gone, the property
// does not apply to the kind, or a derived value cannot be formed; `meetsNumber` treats nullopt as
// not meeting.
std::optional<double> numericValue(const Project& project, ReplaceKind kind, int number,
                                   std::string_view p) {
  switch (kind) {
    case ReplaceKind::Ahs: {
      const SimpleAhs* ahs = ahsNumbered(project, number);
      // "Min OA" is the recirculation path's Fahs. Any other property falls through to a zone
      // volume: "System Vol - Ret" reads the return zone, anything else the supply zone.
      if (ahs && p == "Min OA") {
        const AirflowPath* recirculation = project.paths.find(ahs->recirculationPath);
        if (!recirculation) return std::nullopt;
        return recirculation->Fahs;
      }
      // A null `ahs` leaves `zone` null, so a missing AHS also ends in nullopt.
      const Zone* zone =
          ahs ? project.zone(p == "System Vol - Ret" ? ahs->returnZone : ahs->supplyZone) : nullptr;
      if (!zone) return std::nullopt;
      return zone->Vol;
    }
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path: {
      const AirflowPath* path = pathOfKind(project, kind, number);
      if (!path) return std::nullopt;
      if (p == "Flow Rate") return path->Fahs;
      if (p == "Azimuth Angle") return path->wazm;
      if (p == "Multiplier") return path->mult;
      if (p == "Relative Elevation") return path->relHt;
      if (p == "WP Constant Value") return path->wPset;
      if (p == "WS Modifier") return path->wPmod;
      return std::nullopt;
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal: {
      const Junction* j = junctionOfKind(project, kind, number);
      if (!j) return std::nullopt;
      const TerminalData& t = j->terminal;
      if (p == "Relative Elevation") return j->relHt;
      if (p == "Temperature") return j->T0;
      if (p == "Balance Loss Coef") return t.balanceCoefficient;
      if (p == "Design Flow Rate") return t.designFlow;
      if (p == "Duct Area") return t.ductArea;
      if (p == "Free Face Area") return t.freeFaceArea;
      if (p == "Terminal Loss Coef") return t.lossCoefficient;
      if (p == "Azimuth Angle") return t.wazm;
      if (p == "WP Constant Value") return t.wPset;
      if (p == "WS Modifier") return t.wPmod;
      return std::nullopt;
    }
    case ReplaceKind::DuctSegment: {
      const DuctSegment* d = project.ducts.at(number);
      if (!d) return std::nullopt;
      if (p == "Length") return d->len;
      // Only a Darcy-Colebrook duct has a loss coefficient of its own.
      if (p == "Loss Coefficient" && dwcSegment(project, *d)) return d->sllc;
      return std::nullopt;
    }
    case ReplaceKind::Occupant: {
      const Exposure* e = project.exposures.at(number);
      if (!e) return std::nullopt;
      if (p == "Body Weight") return e->bodyWeight;
      if (p == "Multiplier") return e->multiplier;
      if (p == "Peak IR") return e->peakInhalation;
      return std::nullopt;
    }
    case ReplaceKind::SourceSink: {
      const SourceSink* s = project.sourceSinks.at(number);
      if (!s || p != "Multiplier") return std::nullopt;
      return s->mult;
    }
    case ReplaceKind::Zone: {
      const Zone* z = project.zones.at(number);
      if (!z) return std::nullopt;
      if (p == "Temperature") return z->T0;
      if (p == "Volume") return z->Vol;
      // Floor area is derived, not stored: it is the zone volume divided by its level's height.
      // For example, Vol 30 over delHt 2.5 gives 12. A missing level or a non-positive height
      // gives nullopt instead of a division by zero.
      if (p == "Floor Area") {
        const Level* level = project.levels.find(z->level);
        if (!level || level->delHt <= 0.0f) return std::nullopt;
        return static_cast<double>(z->Vol) / level->delHt;
      }
      return std::nullopt;
    }
    case ReplaceKind::ControlNode:
    case ReplaceKind::Annotation:
      return std::nullopt;
  }
  return std::nullopt;
}

// Between includes both bounds, AtLeast ignores `upper`, and AtMost ignores `lower`.
bool meetsNumber(const Project& project, ReplaceKind kind, int number, const NumericCriterion& c) {
  const std::optional<double> v = numericValue(project, kind, number, c.property);
  if (!v) return false;
  // Compared as stored: single precision.
  const float value = static_cast<float>(*v);
  // The bounds are narrowed the same way. A stored 0.1f read back as a double is slightly above
  // 0.1, so "AtMost 0.1" would fail in double precision but holds once both sides are float.
  const float lower = static_cast<float>(c.lower);
  const float upper = static_cast<float>(c.upper);
  switch (c.range) {
    case Range::AtLeast:
      return value >= lower;
    case Range::AtMost:
      return value <= upper;
    case Range::Between:
      return value >= lower && value <= upper;
  }
  return false;
}

}  // namespace mz
