#include "app/find/ReplaceAll.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// A text value resolved to the record it names before anything changes.
struct Resolved {
  RecordId id = 0;  // 0: "<none>", an empty link
  const SourceElement* source = nullptr;
};

template <class T>
std::optional<Resolved> resolveIn(ElementList<T>& list, std::string_view value, bool noneAllowed) {
  if (value == kNoneValue) return noneAllowed ? std::optional<Resolved>(Resolved{}) : std::nullopt;
  const T* element = list.findElement(value);
  if (!element) return std::nullopt;
  return Resolved{element->id};
}

// The record a link property names; nothing (after its WARNING) when no such record exists.
std::optional<Resolved> resolve(Project& project, ErrorReporter& reporter, ReplaceKind kind,
                                const TextAssignment& a) {
  const std::string_view p = a.property;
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
  }
  if (!r)
    reporter.showMessage(1, {"There is no item named \"" + a.value + "\" for " + a.property + "."});
  return r;
}

void removeWind(AirflowPath& path) {
  path.flags &= static_cast<std::uint16_t>(~PathFlag::WindPressure);
  path.windProfile = {};
  path.wPset = 0.0f;
  path.wPmod = 0.0f;
}

bool joinsAmbient(const Project& project, const AirflowPath& path) {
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
  if (p == "WS Modifier" && joinsAmbient(project, path)) path.wPmod = v;
}

void assignZone(const Project& project, Zone& zone, const std::optional<TextAssignment>& text,
                const Resolved& r, const std::optional<NumericAssignment>& number) {
  if (text) {
    const std::string_view p = text->property;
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
}

// One reference moves from `from` to `to`.
template <class T>
void moveUse(ElementList<T>& list, Ref<T> from, Ref<T> to) {
  if (from == to) return;
  if (T* old = list.find(from); old && old->useCount > 0) --old->useCount;
  list.use(to);
}

// Makes every listed record's new form with `apply(copy)` (false: the record keeps its values),
// then stores them all, or none when anything fails on the way.
template <class T, class Apply, class Uses>
ReplaceOutcome stageAndStore(const Project& project, ErrorReporter& reporter, ReplaceKind kind,
                             ComponentTable<T>& table, std::span<const int> numbers, Apply apply,
                             Uses uses) {
  ReplaceOutcome outcome;
  std::vector<std::pair<int, T>> staged;
  std::vector<std::pair<int, T>> before;
  try {
    for (int n : numbers) {
      const T* record = recordExists(project, kind, n) ? table.at(n) : nullptr;
      if (!record) {
        outcome.missing.push_back(n);
        continue;
      }
      T copy = *record;
      if (!apply(copy)) continue;
      before.emplace_back(n, *record);
      staged.emplace_back(n, std::move(copy));
    }
  } catch (const std::exception&) {
    reporter.report(Severity::Error, {"Replace All failed: nothing was changed"});
    return outcome;
  }
  std::size_t stored = 0;
  try {
    for (; stored < staged.size(); ++stored) table.put(staged[stored].second, staged[stored].first);
  } catch (const std::exception&) {
    for (std::size_t i = 0; i < stored; ++i) table.put(before[i].second, before[i].first);
    reporter.report(Severity::Error, {"Replace All failed: nothing was changed"});
    return outcome;
  }
  for (std::size_t i = 0; i < staged.size(); ++i) uses(before[i].second, staged[i].second);
  outcome.done = true;
  outcome.changed = static_cast<int>(staged.size());
  return outcome;
}

}  // namespace

ReplaceOutcome replaceAll(Project& project, ErrorReporter& reporter, ReplaceKind kind,
                          std::span<const int> numbers, const std::optional<TextAssignment>& text,
                          const std::optional<NumericAssignment>& number) {
  Resolved r;
  if (text) {
    const std::optional<Resolved> resolved = resolve(project, reporter, kind, *text);
    if (!resolved) return {};
    r = *resolved;
  }
  const auto textIs = [&](std::string_view p) { return text && text->property == p; };
  const auto numberIs = [&](std::string_view p) { return number && number->property == p; };
  ReplaceOutcome outcome;
  switch (kind) {
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path:
      outcome = stageAndStore(
          project, reporter, kind, project.paths, numbers,
          [&](AirflowPath& path) {
            if (text) assignPathText(project, path, *text, r);
            if (number) assignPathNumber(project, path, *number);
            return true;
          },
          [&](const AirflowPath& old, const AirflowPath& now) {
            moveUse(project.airflowElements, old.element, now.element);
            moveUse(project.weekSchedules, old.schedule, now.schedule);
            moveUse(project.windProfiles, old.windProfile, now.windProfile);
          });
      break;
    case ReplaceKind::Zone:
      outcome = stageAndStore(
          project, reporter, kind, project.zones, numbers,
          [&](Zone& zone) {
            assignZone(project, zone, text, r, number);
            return true;
          },
          [&](const Zone& old, const Zone& now) {
            moveUse(project.reactions, old.reaction, now.reaction);
            moveUse(project.weekSchedules, old.schedule, now.schedule);
          });
      break;
    case ReplaceKind::Ahs: {
      // The properties of a simple AHS live in its return or supply zone.
      const bool ret = textIs("Kin Rxn - Ret") || numberIs("System Vol - Ret");
      const bool sup = textIs("Kin Rxn - Sup") || numberIs("System Vol - Sup");
      std::vector<int> zones;
      std::vector<int> returnZones;
      for (int n : numbers) {
        if (n < 1 || static_cast<std::size_t>(n) > project.ahs.size()) {
          outcome.missing.push_back(n);
          continue;
        }
        const SimpleAhs& ahs = project.ahs[static_cast<std::size_t>(n - 1)];
        returnZones.push_back(project.zoneNumber(ahs.returnZone));
        if (ret) zones.push_back(project.zoneNumber(ahs.returnZone));
        if (sup) zones.push_back(project.zoneNumber(ahs.supplyZone));
      }
      const std::vector<int> missing = outcome.missing;
      outcome = stageAndStore(
          project, reporter, ReplaceKind::Zone, project.zones, zones,
          [&](Zone& zone) {
            const bool isReturn =
                std::find(returnZones.begin(), returnZones.end(), zone.number) != returnZones.end();
            std::optional<TextAssignment> t = text;
            std::optional<NumericAssignment> v = number;
            if (t && (t->property == "Kin Rxn - Ret") != isReturn) t.reset();
            if (v && (v->property == "System Vol - Ret") != isReturn) v.reset();
            assignZone(project, zone, t, r, v);
            return true;
          },
          [&](const Zone& old, const Zone& now) {
            moveUse(project.reactions, old.reaction, now.reaction);
          });
      outcome.missing = missing;
      break;
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal:
      outcome = stageAndStore(
          project, reporter, kind, project.junctions, numbers,
          [&](Junction& j) {
            assignJunction(j, text, r, number);
            return true;
          },
          [&](const Junction& old, const Junction& now) {
            moveUse(project.weekSchedules, old.schedule, now.schedule);
          });
      break;
    case ReplaceKind::DuctSegment:
      outcome = stageAndStore(
          project, reporter, kind, project.ducts, numbers,
          [&](DuctSegment& d) {
            if (textIs("Color")) d.colour = static_cast<std::int16_t>(text->colour);
            if (textIs("Element")) d.element = Ref<DuctElement>{r.id};
            if (textIs("Schedule")) d.schedule = Ref<WeekSchedule>{r.id};
            if (numberIs("Length")) d.len = static_cast<float>(number->value);
            if (numberIs("Loss Coefficient")) {
              const DuctElement* e = project.ductElements.find(d.element);
              if (e && std::holds_alternative<DarcyColebrookData>(e->typeData.model))
                d.sllc = static_cast<float>(number->value);
            }
            return true;
          },
          [&](const DuctSegment& old, const DuctSegment& now) {
            moveUse(project.ductElements, old.element, now.element);
            moveUse(project.weekSchedules, old.schedule, now.schedule);
          });
      break;
    case ReplaceKind::Occupant:
      outcome = stageAndStore(
          project, reporter, kind, project.exposures, numbers,
          [&](Exposure& e) {
            if (textIs("Inhalation Schedule")) e.inhalationSchedule = Ref<WeekSchedule>{r.id};
            if (numberIs("Body Weight")) e.bodyWeight = static_cast<float>(number->value);
            if (numberIs("Multiplier")) e.multiplier = static_cast<float>(number->value);
            if (numberIs("Peak IR")) e.peakInhalation = static_cast<float>(number->value);
            return true;
          },
          [&](const Exposure& old, const Exposure& now) {
            moveUse(project.weekSchedules, old.inhalationSchedule, now.inhalationSchedule);
          });
      break;
    case ReplaceKind::SourceSink:
      outcome = stageAndStore(
          project, reporter, kind, project.sourceSinks, numbers,
          [&](SourceSink& s) {
            bool changed = false;
            if (textIs("Element")) {
              // A burst source releases its mass when its schedule says so: without one it
              // would never act, so such a source/sink keeps its element.
              if (r.source && r.source->type == SourceType::Brs && !s.schedule) {
                reporter.showMessage(
                    1, {cformat("Source/Sink (%d)'s element could not be replaced because the "
                                "replacing Source/Sink element requires a schedule.",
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
          },
          [&](const SourceSink& old, const SourceSink& now) {
            moveUse(project.sourceElements, old.element, now.element);
            moveUse(project.weekSchedules, old.schedule, now.schedule);
          });
      break;
    case ReplaceKind::ControlNode:
    case ReplaceKind::Annotation:
      return {};
  }
  if (outcome.changed > 0) project.marks.modified = true;
  return outcome;
}

}  // namespace mz
