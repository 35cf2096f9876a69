/*
 * Applies one text assignment, one numeric assignment or both to every listed record of a kind, in
 * three phases. A text value is first resolved to the record it names, so a bad name stops
 * everything before any record changes. Each affected record is then staged in a Staging per table
 * and edited by kind-specific assign functions, and all stagings are stored together; if any later
 * store throws, every staging is undone. Only after storing succeeds are use counts moved from old
 * links to new ones, implicit paths refreshed, and the project marked modified.
 */
#include "app/find/ReplaceAll.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/find/ReplaceRecords.h"
#include "app/find/ReplaceStaging.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// A text value resolved to the record it names before anything changes.
struct Resolved {
  RecordId id = 0;  // 0: "<none>", an empty link
  // Set only for an Element resolved as a source element, so the burst-source check can read its
  // type.
  const SourceElement* source = nullptr;
};

template <class T>
std::optional<Resolved> resolveIn(ElementList<T>& list, std::string_view value, bool noneAllowed) {
  if (value == kNoneValue) return noneAllowed ? std::optional<Resolved>(Resolved{}) : std::nullopt;
  const T* element = list.findElement(value);
  if (!element) return std::nullopt;
  // The result carries only the id; source stays null.
  return Resolved{element->id};
}

// The record a link property names; nothing (after its WARNING) when no such record exists.
std::optional<Resolved> resolve(Project& project, ErrorReporter& reporter, ReplaceKind kind,
                                const TextAssignment& a) {
  const std::string_view p = a.property;
  // Starts as an empty Resolved, so a property not matched below (such as WP Option, Color, 1D
  // Zone or Balanced) resolves to id 0 and never fails.
  std::optional<Resolved> r = Resolved{};
  if (p == "Element") {
    if (kind == ReplaceKind::Path)
      r = resolveIn(project.airflowElements, a.value, false);
    else if (kind == ReplaceKind::DuctSegment)
      r = resolveIn(project.ductElements, a.value, false);
    else if ((r = resolveIn(project.sourceElements, a.value, false)))
      r->source = project.sourceElements.find(Ref<SourceElement>{r->id});
  } else if (p == "Schedule" || p == "Inhalation Schedule") {
    r = resolveIn(project.weekSchedules, a.value, true);
  } else if (p == "Kinetic Reaction" || p.starts_with("Kin Rxn")) {
    r = resolveIn(project.reactions, a.value, true);
  } else if (p == "WP Profile") {
    r = resolveIn(project.windProfiles, a.value, true);
  } else if (p == "Filter" || p == "OA Filter" || p == "RA Filter") {
    r = resolveIn(project.filterElements, a.value, true);
  }
  if (!r)
    reporter.showMessage(1, {"There is no item named \"" + a.value + "\" for " + a.property + "."});
  return r;
}

void removeWind(AirflowPath& path) {
  // Clears only the WindPressure bit and keeps the path's other flags.
  path.flags &= static_cast<std::uint16_t>(~PathFlag::WindPressure);
  path.windProfile = {};
  path.wPset = 0.0f;
  path.wPmod = 0.0f;
}

bool joinsAmbient(const Project& project, const AirflowPath& path) {
  // The path counts as joining ambient when either end's zoneNumber is -1.
  return project.zoneNumber(path.from) == -1 || project.zoneNumber(path.to) == -1;
}

void assignPathText(const Project& project, AirflowPath& path, const TextAssignment& a,
                    const Resolved& r) {
  const std::string_view p = a.property;
  // The element alone changes: the icon on the drawing stays as drawn.
  if (p == "Element") path.element = Ref<AirflowElement>{r.id};
  if (p == "Schedule") path.schedule = Ref<WeekSchedule>{r.id};
  if (p == "WP Option") removeWind(path);
  if (p == "WP Profile") {
    // An empty profile, or a path with no ambient end, removes the wind entirely; linking a
    // profile sets the flag and clears the constant pressure.
    if (r.id == 0 || !joinsAmbient(project, path)) {
      removeWind(path);
    } else {
      path.flags |= PathFlag::WindPressure;
      path.windProfile = Ref<WindProfile>{r.id};
      path.wPset = 0.0f;
    }
  }
}

void assignPathNumber(const Project& project, AirflowPath& path, const NumericAssignment& a) {
  const std::string_view p = a.property;
  const auto v = static_cast<float>(a.value);
  if (p == "Flow Rate") path.Fahs = v;
  if (p == "Azimuth Angle") path.wazm = v;
  if (p == "Multiplier") path.mult = v;
  if (p == "Relative Elevation") path.relHt = v;
  // Wind acts only on openings to the outdoors.
  if (p == "WP Constant Value" && joinsAmbient(project, path)) {
    path.flags |= PathFlag::WindPressure;
    path.wPset = v;
  }
  // Like the constant, the modifier is ignored for paths with no ambient end.
  if (p == "WS Modifier" && joinsAmbient(project, path)) path.wPmod = v;
}

// A terminal's wind: on for a terminal that opens to ambient (kind 3), off for the others.
void removeWind(Junction& j) {
  if (j.t == JunctionKind::AmbientTerminal) j.t = JunctionKind::Terminal;
  j.terminal.windProfile = {};
  j.terminal.wPset = 0.0f;
  j.terminal.wPmod = 0.0f;
}

bool opensToAmbient(const Junction& j) {
  // A terminal opens to ambient when its zone reference is ambient.
  return j.isTerminal() && j.zone.isAmbient();
}

void assignTerminalWind(Junction& j, const std::optional<TextAssignment>& text, const Resolved& r,
                        const std::optional<NumericAssignment>& number) {
  // WP Option always removes the wind, whatever its value.
  if (text && text->property == "WP Option") removeWind(j);
  if (text && text->property == "WP Profile") {
    if (r.id == 0 || !opensToAmbient(j)) {
      removeWind(j);
    } else {
      // Linking a profile turns the terminal into an AmbientTerminal and clears its constant
      // pressure.
      j.t = JunctionKind::AmbientTerminal;
      j.terminal.windProfile = Ref<WindProfile>{r.id};
      j.terminal.wPset = 0.0f;
    }
  }
  if (!number) return;
  const std::string_view p = number->property;
  const auto v = static_cast<float>(number->value);
  if (p == "Azimuth Angle") j.terminal.wazm = v;
  // A constant pressure also makes the terminal an AmbientTerminal, but only when it opens to
  // ambient.
  if (p == "WP Constant Value" && opensToAmbient(j)) {
    j.t = JunctionKind::AmbientTerminal;
    j.terminal.wPset = v;
  }
  if (p == "WS Modifier" && opensToAmbient(j)) j.terminal.wPmod = v;
}

void assignZone(const Project& project, Zone& zone, const std::optional<TextAssignment>& text,
                const Resolved& r, const std::optional<NumericAssignment>& number) {
  if (text) {
    const std::string_view p = text->property;
    // "True" switches the one-dimensional axis on; any other text switches it off.
    if (p == "1D Zone") zone.axis = switchedAxis(zone.axis, text->value == "True");
    if (p == "Color") zone.colour = static_cast<std::int16_t>(text->colour);
    if (p == "Kinetic Reaction" || p.starts_with("Kin Rxn"))
      zone.reaction = Ref<KineticReaction>{r.id};
    if (p == "Schedule") zone.schedule = Ref<WeekSchedule>{r.id};
  }
  if (number) {
    const std::string_view p = number->property;
    const auto v = static_cast<float>(number->value);
    if (p == "Temperature") zone.T0 = v;
    if (p == "Volume" || p.starts_with("System Vol")) zone.Vol = v;
    // Floor area is stored as volume, the area times the level's delHt: 20 on a level of height 3
    // gives Vol 60. When the level is not found, nothing changes.
    if (p == "Floor Area")
      if (const Level* level = project.levels.find(zone.level))
        zone.Vol = static_cast<float>(number->value * level->delHt);
  }
}

void assignJunction(Junction& j, const std::optional<TextAssignment>& text, const Resolved& r,
                    const std::optional<NumericAssignment>& number) {
  if (text) {
    const std::string_view p = text->property;
    if (p == "Color") j.colour = static_cast<std::int16_t>(text->colour);
    if (p == "Schedule") j.schedule = Ref<WeekSchedule>{r.id};
    // Any text other than "True" clears the balance.
    if (p == "Balanced") j.terminal.balance = text->value == "True" ? 1 : 0;
  }
  if (number) {
    const std::string_view p = number->property;
    const auto v = static_cast<float>(number->value);
    TerminalData& t = j.terminal;
    if (p == "Relative Elevation") j.relHt = v;
    if (p == "Temperature") j.T0 = v;
    if (p == "Balance Loss Coef") t.balanceCoefficient = v;
    if (p == "Design Flow Rate") t.designFlow = v;
    if (p == "Free Face Area") t.freeFaceArea = v;
    if (p == "Terminal Loss Coef") t.lossCoefficient = v;
  }
  // Terminal wind is applied after the common fields and only to terminals; plain junctions ignore
  // the wind properties.
  if (j.isTerminal()) assignTerminalWind(j, text, r, number);
}

// One reference moves from `from` to `to`.
template <class T>
void moveUse(ElementList<T>& list, Ref<T> from, Ref<T> to) {
  // An unchanged ref leaves the counts alone; otherwise the old record's count drops, never below
  // 0, and list.use records the new reference.
  if (from == to) return;
  if (T* old = list.find(from); old && old->useCount > 0) --old->useCount;
  list.use(to);
}

// Stages every listed record of the kind; those no longer in the project are noted.
template <class T, class Apply>
void stageListed(const Project& project, ReplaceKind kind, ComponentTable<T>& table,
                 std::span<const int> numbers, Staging<T>& staging, std::vector<int>& missing,
                 Apply apply) {
  for (int n : numbers) {
    // A number is noted as missing when recordExists rejects it or the table holds no record
    // there.
    const T* record = recordExists(project, kind, n) ? table.at(n) : nullptr;
    if (record)
      staging.stage(n, *record, apply);
    else
      missing.push_back(n);
  }
}

bool isFilter(std::string_view property) {
  return property == "Filter" || property == "OA Filter" || property == "RA Filter";
}

// A path whose parent data changed gives its implicit paths the new data, on its own level.
void refreshImplicitPaths(Project& project, AirflowPath& path) {
  const AirflowElement* element = project.airflowElements.find(path.element);
  // Only paths that already have implicit paths, or whose element has kSuperAirflowType, are
  // rebuilt.
  if (path.implicitPaths.empty() && !(element && element->type == kSuperAirflowType)) return;
  project.setImplicitPaths(path);
  // Each implicit path is moved onto its parent's level.
  for (Ref<AirflowPath> ref : path.implicitPaths)
    if (AirflowPath* implicit = project.paths.find(ref)) implicit->level = path.level;
}

}  // namespace

ReplaceOutcome replaceAll(Project& project, ErrorReporter& reporter, ReplaceKind kind,
                          std::span<const int> numbers, const std::optional<TextAssignment>& text,
                          const std::optional<NumericAssignment>& number) {
  // With no text assignment, r stays empty (id 0).
  Resolved r;
  if (text) {
    const std::optional<Resolved> resolved = resolve(project, reporter, kind, *text);
    // An unresolvable name stops here with a default outcome, so done stays false and nothing is
    // staged.
    if (!resolved) return {};
    r = *resolved;
  }
  const auto textIs = [&](std::string_view p) { return text && text->property == p; };
  const auto numberIs = [&](std::string_view p) { return number && number->property == p; };
  // Filters are not set through the per-record lambdas: assignFilter applies the resolved filter
  // element to a staging after its records are staged.
  const bool filter = text && isFilter(text->property);
  const Ref<FilterElement> filterElement{filter ? r.id : 0};
  ReplaceOutcome outcome;
  Staging<AirflowPath> paths(project, project.paths);
  // A simple AHS's outdoor-air paths, apart from its recirculation paths.
  Staging<AirflowPath> intakes(project, project.paths);
  Staging<Zone> zones(project, project.zones);
  Staging<Junction> junctions(project, project.junctions);
  Staging<DuctSegment> ducts(project, project.ducts);
  Staging<Exposure> exposures(project, project.exposures);
  Staging<SourceSink> sources(project, project.sourceSinks);
  try {
    switch (kind) {
      case ReplaceKind::AhsReturn:
      case ReplaceKind::AhsSupply:
      case ReplaceKind::Path:
        stageListed(project, kind, project.paths, numbers, paths, outcome.missing,
                    [&](AirflowPath& path) {
                      // Filter text is skipped here, because assignFilter handles it below.
                      if (text && !filter) assignPathText(project, path, *text, r);
                      if (number) assignPathNumber(project, path, *number);
                      return true;
                    });
        if (filter)
          paths.assignFilter([](AirflowPath& p) -> Ref<Filter>& { return p.filter; },
                             filterElement);
        break;
      case ReplaceKind::Zone:
        stageListed(project, kind, project.zones, numbers, zones, outcome.missing, [&](Zone& zone) {
          assignZone(project, zone, text, r, number);
          return true;
        });
        break;
      case ReplaceKind::Ahs: {
        // A simple AHS keeps its properties in its return and supply zones, its recirculation
        // path (the outdoor-air schedule, the minimum outdoor air, the recirculation filter)
        // and its outdoor-air path (the outdoor-air filter).
        const bool zoneText = textIs("Kin Rxn - Ret") || textIs("Kin Rxn - Sup");
        const bool zoneNumber = numberIs("System Vol - Ret") || numberIs("System Vol - Sup");
        for (int n : numbers) {
          const SimpleAhs* ahs = ahsNumbered(project, n);
          if (!ahs) {
            outcome.missing.push_back(n);
            continue;
          }
          for (const Ref<Zone> side : {ahs->returnZone, ahs->supplyZone}) {
            const Zone* zone = project.zone(side);
            if (!zone) continue;
            const bool isReturn = side == ahs->returnZone;
            std::optional<TextAssignment> t;
            std::optional<NumericAssignment> v;
            if (zoneText && (text->property == "Kin Rxn - Ret") == isReturn) t = text;
            if (zoneNumber && (number->property == "System Vol - Ret") == isReturn) v = number;
            // A zone is staged only when it receives an assignment.
            if (t || v)
              zones.stage(project.zoneNumber(side), *zone, [&](Zone& z) {
                assignZone(project, z, t, r, v);
                return true;
              });
          }
          const int recirculation = project.paths.numberOf(ahs->recirculationPath);
          // The recirculation path is staged for Schedule, RA Filter or Min OA; RA Filter itself
          // is applied afterwards by assignFilter on paths.
          if (const AirflowPath* path = project.paths.at(recirculation);
              path && (textIs("Schedule") || textIs("RA Filter") || numberIs("Min OA")))
            paths.stage(recirculation, *path, [&](AirflowPath& p) {
              if (textIs("Schedule")) p.schedule = Ref<WeekSchedule>{r.id};
              if (numberIs("Min OA")) p.Fahs = static_cast<float>(number->value);
              return true;
            });
          const int intake = project.paths.numberOf(ahs->outdoorAirPath);
          // The outdoor-air path is staged unchanged, so the later assignFilter on intakes can set
          // its filter.
          if (const AirflowPath* path = project.paths.at(intake); path && textIs("OA Filter"))
            intakes.stage(intake, *path, [](AirflowPath&) { return true; });
        }
        auto slot = [](AirflowPath& p) -> Ref<Filter>& { return p.filter; };
        if (textIs("RA Filter")) paths.assignFilter(slot, filterElement);
        if (textIs("OA Filter")) intakes.assignFilter(slot, filterElement);
        break;
      }
      case ReplaceKind::Junction:
      case ReplaceKind::Terminal:
        stageListed(project, kind, project.junctions, numbers, junctions, outcome.missing,
                    [&](Junction& j) {
                      // Filter text is withheld from assignJunction; it reaches the terminal's
                      // filter through assignFilter.
                      assignJunction(j, filter ? std::nullopt : text, r, number);
                      return true;
                    });
        if (filter)
          junctions.assignFilter([](Junction& j) -> Ref<Filter>& { return j.terminal.filter; },
                                 filterElement);
        break;
      case ReplaceKind::DuctSegment:
        stageListed(project, kind, project.ducts, numbers, ducts, outcome.missing,
                    [&](DuctSegment& d) {
                      if (textIs("Color")) d.colour = static_cast<std::int16_t>(text->colour);
                      if (textIs("Element")) d.element = Ref<DuctElement>{r.id};
                      if (textIs("Schedule")) d.schedule = Ref<WeekSchedule>{r.id};
                      if (numberIs("Length")) d.len = static_cast<float>(number->value);
                      // The loss coefficient changes only on segments that dwcSegment accepts;
                      // others keep theirs.
                      if (numberIs("Loss Coefficient") && dwcSegment(project, d))
                        d.sllc = static_cast<float>(number->value);
                      return true;
                    });
        if (filter)
          ducts.assignFilter([](DuctSegment& d) -> Ref<Filter>& { return d.filter; },
                             filterElement);
        break;
      case ReplaceKind::Occupant:
        stageListed(project, kind, project.exposures, numbers, exposures, outcome.missing,
                    [&](Exposure& e) {
                      if (textIs("Inhalation Schedule"))
                        e.inhalationSchedule = Ref<WeekSchedule>{r.id};
                      if (numberIs("Body Weight")) e.bodyWeight = static_cast<float>(number->value);
                      if (numberIs("Multiplier")) e.multiplier = static_cast<float>(number->value);
                      if (numberIs("Peak IR")) e.peakInhalation = static_cast<float>(number->value);
                      return true;
                    });
        break;
      case ReplaceKind::SourceSink:
        stageListed(project, kind, project.sourceSinks, numbers, sources, outcome.missing,
                    [&](SourceSink& s) {
                      // The lambda returns false when nothing changed, as when a refused burst
                      // element was the only assignment.
                      bool changed = false;
                      if (textIs("Element")) {
                        // A burst source releases its mass when its schedule says so: without
                        // one it would never act, so such a source/sink keeps its element.
                        if (r.source && r.source->type == SourceType::Brs && !s.schedule) {
                          reporter.showMessage(
                              1, {cformat("Source/Sink (%d)'s element could not be replaced "
                                          "because the replacing Source/Sink element requires a "
                                          "schedule.",
                                          s.number)});
                        } else {
                          s.element = Ref<SourceElement>{r.id};
                          changed = true;
                        }
                      }
                      if (textIs("Schedule")) {
                        s.schedule = Ref<WeekSchedule>{r.id};
                        changed = true;
                      }
                      if (numberIs("Multiplier")) {
                        s.mult = static_cast<float>(number->value);
                        changed = true;
                      }
                      return changed;
                    });
        break;
      case ReplaceKind::ControlNode:
      case ReplaceKind::Annotation:
        // Control nodes and annotations have no replacement here: nothing is staged and the
        // outcome is not done.
        return {};
    }
    // paths is stored first, outside the inner try, because no staging before it needs undoing if
    // it throws.
    paths.store();
    try {
      intakes.store();
      zones.store();
      junctions.store();
      ducts.store();
      exposures.store();
      sources.store();
    } catch (...) {
      // Each store put back its own records; those stored before it go back too.
      sources.undo();
      exposures.undo();
      ducts.undo();
      junctions.undo();
      zones.undo();
      intakes.undo();
      paths.undo();
      throw;
    }
  } catch (const std::exception&) {
    reporter.report(Severity::Error, {"Replace All failed: nothing was changed"});
    return {};
  }
  // Use counts move only after every store succeeded, so a failed replace never touches them.
  auto pathUses = [&](const AirflowPath& old, const AirflowPath& now) {
    moveUse(project.airflowElements, old.element, now.element);
    moveUse(project.weekSchedules, old.schedule, now.schedule);
    moveUse(project.windProfiles, old.windProfile, now.windProfile);
  };
  paths.finish(pathUses);
  intakes.finish(pathUses);
  zones.finish([&](const Zone& old, const Zone& now) {
    moveUse(project.reactions, old.reaction, now.reaction);
    moveUse(project.weekSchedules, old.schedule, now.schedule);
  });
  junctions.finish([&](const Junction& old, const Junction& now) {
    moveUse(project.weekSchedules, old.schedule, now.schedule);
    moveUse(project.windProfiles, old.terminal.windProfile, now.terminal.windProfile);
  });
  ducts.finish([&](const DuctSegment& old, const DuctSegment& now) {
    moveUse(project.ductElements, old.element, now.element);
    moveUse(project.weekSchedules, old.schedule, now.schedule);
  });
  exposures.finish([&](const Exposure& old, const Exposure& now) {
    moveUse(project.weekSchedules, old.inhalationSchedule, now.inhalationSchedule);
  });
  sources.finish([&](const SourceSink& old, const SourceSink& now) {
    moveUse(project.sourceElements, old.element, now.element);
    moveUse(project.weekSchedules, old.schedule, now.schedule);
  });
  // Implicit paths are refreshed only for the Path kind, for the numbers staged in paths.
  if (kind == ReplaceKind::Path)
    for (int n : paths.numbers())
      if (AirflowPath* path = project.paths.at(n)) refreshImplicitPaths(project, *path);
  outcome.done = true;
  // The count adds up what every staging reports, including zones and intake paths reached through
  // an AHS.
  outcome.changed = paths.count() + intakes.count() + zones.count() + junctions.count() +
                    ducts.count() + exposures.count() + sources.count();
  // The project is marked modified only when at least one record was counted as changed.
  if (outcome.changed > 0) project.marks.modified = true;
  return outcome;
}

}  // namespace mz
