/*
 * Renumbers the project's components into dense tables in drawing order, and checks level icons
 * against the table counts. Each Renumbering wraps one component table: take() links a record at
 * the end of a chain and gives it its position there, while old() still finds records by their
 * pre-pack numbers until finish() rebuilds the table from the chain. Lookups by old number must
 * therefore happen before finish. packProject runs zones, then paths and their dependents, then
 * the WPC flags on the packed tables, then controls. checkIcons works on its own: ruleFor maps an
 * item code to the numbers it may hold and a repair value, and checkIcons reports and repairs
 * items outside that range.
 */
#include "model/Prjpack.h"

#include <optional>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

// The item codes the numbering reads (the SketchPad's symbol table has them all).
constexpr std::uint8_t kZoneIcon = 5;
constexpr std::uint8_t kPhantomIcon = 6;
constexpr std::uint8_t kNoteIcon = 42;
constexpr std::uint8_t kSupplyIcon = 128;
constexpr std::uint8_t kReturnIcon = 129;
constexpr std::uint8_t kAhsIcon = 130;
constexpr std::uint8_t kExposureIcon = 131;
constexpr std::uint8_t kSecondExposureIcon = 132;  // only read from files, kept as it is
constexpr std::uint8_t kSourceIcon = 133;
constexpr std::uint8_t kFirstStoredDuct = 145;
constexpr std::uint8_t kLastStoredDuct = 151;
constexpr std::uint8_t kFirstSegmentIcon = 154;
constexpr std::uint8_t kLastSegmentIcon = 157;
constexpr std::uint8_t kFirstJunctionIcon = 158;
constexpr std::uint8_t kFirstTerminalIcon = 162;
constexpr std::uint8_t kLastJunctionIcon = 164;
constexpr std::uint8_t kFirstLinkCode = 168;
constexpr std::uint8_t kFirstSensorIcon = 181;
constexpr std::uint8_t kControlNodeIcon = 185;
constexpr std::uint8_t kSuperNodeIcon = 187;

// Path icons are codes 23 to 25 and 27 to 31, plus the supply and return point icons; ruleFor
// treats the same set as "path".
bool isPathItem(std::uint8_t code) {
  return (code >= 23 && code <= 25) || (code >= 27 && code <= 31) || code == kSupplyIcon ||
         code == kReturnIcon;
}

// Visits the levels from the last vector entry to the first. `i-- > 0` tests before it decrements,
// so 3 levels give 2, 1, 0, and an empty vector gives no visit.
template <class Visit>
void forEachLevelTopDown(Project& project, Visit visit) {
  for (std::size_t i = project.levels.size(); i-- > 0;) visit(project.levels[i]);
}

// The new order of one component table: records are linked at its end as they are met and
// numbered by their place in it; a record met again keeps the number it got first.
template <class T>
class Renumbering {
 public:
  // Counts the occupied slots before anything is taken, so that finish can tell when records were
  // left out of the chain.
  explicit Renumbering(ComponentTable<T>& table) : table_(table) {
    for (int n = 1; n <= table.capacity(); ++n)
      if (table.at(n)) ++recordsBefore_;
  }

  // The record's new number; 0 for none.
  std::int32_t take(T* record) {
    if (!record) return 0;
    // insert fails for a record that was already taken, so a second take leaves its number alone
    // and returns the number it got first.
    if (done_.insert(record->id).second) {
      chain_.push_back(Ref<T>{record->id});
      // The number is the record's position in the chain: the third distinct record taken becomes
      // 3.
      const auto number = static_cast<std::int32_t>(chain_.size());
      if (record->number != number) changed_ = true;
      record->number = number;
    }
    return record->number;
  }
  // The table's slots keep the old numbers until finish(), so items are looked up by them.
  T* old(std::int32_t number) { return number > 0 ? table_.at(number) : nullptr; }
  // Slots still hold old numbers here, so an item's stored number finds the record it meant before
  // packing.
  std::int32_t takeOld(std::int32_t number) { return take(old(number)); }
  // The new number of the record at an old number, when it was taken; else 0.
  std::int32_t renumbered(std::int32_t number) {
    // Used for items that only refer to a record (phantoms, stored duct cells, links). A record
    // that nothing took gives 0.
    const T* record = old(number);
    return record && done_.contains(record->id) ? record->number : 0;
  }
  bool taken(const T* record) const { return record && done_.contains(record->id); }

  // Rebuilds the table dense; true when any record was renumbered or dropped.
  bool finish(ErrorReporter& reporter) {
    const int count = static_cast<int>(chain_.size());
    // A chain shorter than the old occupancy means records were dropped, which counts as a change
    // even when every kept record keeps its number.
    if (count != recordsBefore_ || count != table_.count()) changed_ = true;
    table_.rebuildIndex(reporter, chain_, count);
    return changed_;
  }

 private:
  ComponentTable<T>& table_;
  std::vector<Ref<T>> chain_;
  std::unordered_set<RecordId> done_;
  int recordsBefore_ = 0;
  bool changed_ = false;
};

// Returns whether the item's number actually changed, so callers can OR it into their change flag.
bool setNumber(LevelItem& item, std::int32_t number) {
  if (item.number == number) return false;
  item.number = number;
  return true;
}

// Only an element that resolves, has the super type and carries super data counts, so that
// tieImplicitPaths can dereference superData() after this test.
bool isSuperPath(const Project& project, const AirflowPath& path) {
  const AirflowElement* element = project.airflowElements.find(path.element);
  return element && element->type == kSuperAirflowType && element->superData();
}

}  // namespace

bool numberZones(Project& project, ErrorReporter& reporter) {
  Renumbering<Zone> zones(project.zones);
  bool changed = false;
  std::unordered_set<RecordId> systemsDone;
  // Each system's zones are taken once, return zone before supply zone, at the first level or loop
  // that reaches the system.
  auto takeSystem = [&](SimpleAhs& system) {
    if (!systemsDone.insert(system.id).second) return;
    zones.take(project.zones.find(system.returnZone));
    zones.take(project.zones.find(system.supplyZone));
  };
  forEachLevelTopDown(project, [&](Level& level) {
    // Any number of systems may stand on one level.
    std::vector<SimpleAhs*> systems;
    for (LevelItem& item : level.items) {
      // Items at 0 or below (none, ambient, undefined) take no number and stay as they are.
      if (item.number <= 0) continue;
      if (item.code == kZoneIcon) {
        const std::int32_t number = zones.takeOld(item.number);
        // A zone icon whose old number names no record becomes -2, undefined.
        changed |= setNumber(item, number > 0 ? number : -2);
      } else if (item.code == kAhsIcon) {
        // Systems are collected and taken after the level's items, so the zone icons of that level
        // are numbered first.
        if (SimpleAhs* system = project.ahsByNumber(item.number)) systems.push_back(system);
      }
    }
    for (SimpleAhs* system : systems) takeSystem(*system);
  });
  // The zones of a system whose icon is on no level still belong to it.
  for (SimpleAhs& system : project.ahs.all()) takeSystem(system);
  // Phantoms run after every zone has been taken, because they only copy the new number of the
  // zone they name. A phantom of a zone that nothing took becomes -2.
  forEachLevelTopDown(project, [&](Level& level) {
    for (LevelItem& item : level.items) {
      if (item.code != kPhantomIcon || item.number <= 0) continue;
      const std::int32_t number = zones.renumbered(item.number);
      changed |= setNumber(item, number > 0 ? number : -2);
    }
  });
  changed |= zones.finish(reporter);
  return changed;
}

void tieImplicitPaths(Project& project) {
  project.relinkImplicitPaths();
  // Parent numbers come from the path icons on every level and are then sorted and made unique, so
  // a path drawn on several levels is checked once.
  std::vector<std::int32_t> parents;
  for (std::size_t i = 0; i < project.levels.size(); ++i)
    for (const LevelItem& item : project.levels[i].items)
      if (isPathItem(item.code) && item.number > 0) parents.push_back(item.number);
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (std::int32_t number : parents) {
    AirflowPath* parent = project.paths.at(number);
    if (!parent || !isSuperPath(project, *parent)) continue;
    const std::size_t subs =
        project.airflowElements.find(parent->element)->superData()->subElements.size();
    // The links count as intact only when there is one per sub-element and every link resolves.
    // For example, 3 sub-elements with 2 links, or a link to a freed path, remakes them all.
    bool intact = parent->implicitPaths.size() == subs;
    for (Ref<AirflowPath> ref : parent->implicitPaths) intact = intact && project.paths.find(ref);
    if (intact) continue;
    project.setImplicitPaths(*parent);
    // New implicit paths take the parent's level.
    for (Ref<AirflowPath> ref : parent->implicitPaths)
      project.paths.find(ref)->level = parent->level;
  }
}

bool numberComponents(Project& project, ErrorReporter& reporter) {
  // Implicit paths are linked first, so the loop below can number each of them directly after its
  // parent.
  tieImplicitPaths(project);
  Renumbering<AirflowPath> paths(project.paths);
  Renumbering<Filter> filters(project.filters);
  Renumbering<Junction> junctions(project.junctions);
  Renumbering<DuctSegment> ducts(project.ducts);
  Renumbering<SourceSink> sources(project.sourceSinks);
  Renumbering<Exposure> exposures(project.exposures);
  Renumbering<Annotation> notes(project.annotations);
  bool changed = false;

  auto takeFilter = [&](Ref<Filter> ref) { filters.take(project.filters.find(ref)); };
  auto takePathFilter = [&](Ref<AirflowPath> ref) {
    if (const AirflowPath* path = project.paths.find(ref)) takeFilter(path->filter);
  };
  std::unordered_set<RecordId> systemsSeen;
  // Stored duct cells carry the number of their segment, renumbered once the segments are.
  std::vector<LevelItem*> ductCells;

  forEachLevelTopDown(project, [&](Level& level) {
    for (LevelItem& item : level.items) {
      const std::uint8_t code = item.code;
      if (item.number <= 0) continue;
      if (isPathItem(code)) {
        AirflowPath* path = paths.old(item.number);
        // Only the first icon of a path brings its filter and implicit paths, so a path drawn
        // twice takes them once.
        const bool first = path && !paths.taken(path);
        changed |= setNumber(item, paths.take(path));
        if (!first) continue;
        takeFilter(path->filter);
        if (!isSuperPath(project, *path)) continue;
        // Implicit paths have no icons, so they take the numbers directly after their parent;
        // relinkImplicitPaths relies on that layout when reading.
        for (Ref<AirflowPath> ref : path->implicitPaths) {
          AirflowPath* implicit = project.paths.find(ref);
          paths.take(implicit);
          if (implicit) takeFilter(implicit->filter);
        }
      } else if (code == kNoteIcon) {
        changed |= setNumber(item, notes.takeOld(item.number));
      } else if (code == kExposureIcon || code == kSecondExposureIcon) {
        changed |= setNumber(item, exposures.takeOld(item.number));
      } else if (code == kSourceIcon) {
        changed |= setNumber(item, sources.takeOld(item.number));
      } else if (code == kAhsIcon) {
        // An AHS icon numbers nothing itself. The first icon of a system takes the filters of its
        // recirculation and outdoor-air paths, and the paths are numbered at the end.
        if (SimpleAhs* system = project.ahsByNumber(item.number);
            system && systemsSeen.insert(system->id).second) {
          takePathFilter(system->recirculationPath);
          takePathFilter(system->outdoorAirPath);
        }
      } else if (code >= kFirstStoredDuct && code <= kLastStoredDuct) {
        // Stored duct cells only refer to a segment, so they wait until every segment icon has
        // been taken.
        ductCells.push_back(&item);
      } else if (code >= kFirstSegmentIcon && code <= kLastSegmentIcon) {
        DuctSegment* duct = ducts.old(item.number);
        const bool first = duct && !ducts.taken(duct);
        changed |= setNumber(item, ducts.take(duct));
        if (first) takeFilter(duct->filter);
      } else if (code >= kFirstJunctionIcon && code <= kLastJunctionIcon) {
        Junction* junction = junctions.old(item.number);
        const bool first = junction && !junctions.taken(junction);
        changed |= setNumber(item, junctions.take(junction));
        if (!first) continue;
        // Codes below the first terminal code force a plain junction. Terminal codes turn a plain
        // junction into a terminal but keep any other terminal kind.
        if (code < kFirstTerminalIcon)
          junction->t = JunctionKind::Junction;
        else if (junction->t == JunctionKind::Junction)
          junction->t = JunctionKind::Terminal;
        // A junction brings its duct and that duct's filter when no segment icon took the duct
        // earlier.
        if (DuctSegment* duct = project.ducts.find(junction->duct); duct && !ducts.taken(duct)) {
          ducts.take(duct);
          takeFilter(duct->filter);
        }
        takeFilter(junction->terminal.filter);
      }
    }
  });
  for (LevelItem* item : ductCells) changed |= setNumber(*item, ducts.renumbered(item->number));

  // The filters of systems whose icon is on no level, so that their paths keep them.
  for (const SimpleAhs& system : project.ahs.all()) {
    if (systemsSeen.contains(system.id)) continue;
    takePathFilter(system.recirculationPath);
    takePathFilter(system.outdoorAirPath);
  }
  // Every system's three paths follow all drawn paths, in table order. A path already taken
  // through an icon keeps its earlier number.
  for (const SimpleAhs& system : project.ahs.all()) {
    paths.take(project.paths.find(system.recirculationPath));
    paths.take(project.paths.find(system.outdoorAirPath));
    paths.take(project.paths.find(system.exhaustPath));
  }

  // Each table is rebuilt from its own chain. Records that were never taken are left out of the
  // rebuilt table.
  changed |= paths.finish(reporter);
  changed |= filters.finish(reporter);
  changed |= junctions.finish(reporter);
  changed |= ducts.finish(reporter);
  changed |= sources.finish(reporter);
  changed |= exposures.finish(reporter);
  changed |= notes.finish(reporter);
  return changed;
}

void setWpcFlags(Project& project, ErrorReporter& reporter) {
  constexpr auto kWpcBits =
      static_cast<std::uint16_t>(PathFlag::WpcPressure | PathFlag::WpcContaminants);
  const bool wpc = project.settings.wpc.inUse();
  for (int n = 1; n <= project.paths.count(); ++n) {
    AirflowPath* path = project.paths.at(n);
    if (!path) continue;
    // Both WPC bits are cleared first, so a path that no longer qualifies loses them.
    path->flags &= static_cast<std::uint16_t>(~kWpcBits);
    // Only paths with an ambient side get the bits, and only while WPC is in use.
    if (!wpc || !(path->from.isAmbient() || path->to.isAmbient())) continue;
    // An ambient path with an element, or an outdoor-air path, gets both bits. Recirculation and
    // exhaust paths without an element stay clear without a report, and any other ambient path
    // without an element is reported with its number n.
    if (project.airflowElements.find(path->element) || (path->flags & PathFlag::AhsOutdoorAir))
      path->flags |= kWpcBits;
    else if (!(path->flags & (PathFlag::AhsRecirculation | PathFlag::AhsExhaust)))
      reporter.report(Severity::Error, {"WPC definition error for path ", formatInt(n)});
  }
  for (int n = 1; n <= project.junctions.count(); ++n) {
    Junction* junction = project.junctions.at(n);
    if (!junction) continue;
    junction->flags &= static_cast<std::uint16_t>(~kWpcBits);
    // Only ambient terminals whose zone is ambient get the bits.
    if (wpc && junction->t == JunctionKind::AmbientTerminal && junction->zone.isAmbient())
      junction->flags |= kWpcBits;
  }
}

ControlOrder numberControls(Project& project, ErrorReporter& reporter) {
  ControlOrder result;
  Renumbering<ControlNode> nodes(project.controls);
  auto takeOne = [&](ControlNode* node) {
    if (!node || nodes.taken(node)) return;
    // Old numbers are recorded in chain order, so entry k - 1 holds the pre-pack number of new
    // node k.
    result.oldNumbers.push_back(node->number);
    nodes.take(node);
  };
  auto take = [&](ControlNode* node) {
    takeOne(node);
    // An instance of a control super element brings its own copies of the element's nodes.
    if (const auto* instance = node ? std::get_if<SuperInstanceData>(&node->data) : nullptr)
      for (Ref<ControlNode> copy : instance->copies) takeOne(project.controls.find(copy));
  };
  forEachLevelTopDown(project, [&](Level& level) {
    for (const LevelItem& item : level.items) {
      const bool numbersNode = (item.code >= kFirstSensorIcon && item.code <= kControlNodeIcon) ||
                               item.code == kSuperNodeIcon;
      if (numbersNode && item.number > 0) take(nodes.old(item.number));
    }
  });
  // Nodes that no icon shows stay in the network, after the drawn ones and in their old order,
  // so that no input or sensor a node depends on is lost.
  for (int n = 1; n <= project.controls.capacity(); ++n) take(nodes.old(n));
  forEachLevelTopDown(project, [&](Level& level) {
    for (LevelItem& item : level.items) {
      // Codes 168 to 187 cover links and node icons, and each takes its node's new number.
      if (item.code < kFirstLinkCode || item.code > kSuperNodeIcon || item.number <= 0) continue;
      result.changed |= setNumber(item, nodes.renumbered(item.number));
    }
  });
  result.changed |= nodes.finish(reporter);
  return result;
}

bool packProject(Project& project, ErrorReporter& reporter) {
  // The due mark is read before the steps run, because packing clears it.
  const bool due = project.marks.renumberDue;
  bool changed = numberZones(project, reporter);
  changed |= numberComponents(project, reporter);
  setWpcFlags(project, reporter);
  changed |= numberControls(project, reporter).changed;
  // The project is marked modified when anything changed or when a renumbering was due.
  if (changed || due) project.marks.modified = true;
  project.marks.renumberDue = false;
  return changed;
}

// ---- icon check ----

namespace {

// One code's rule: the name used in the report, the accepted range lo..hi, whether a bad number
// can be replaced, the replacement value, and the text appended to the report.
struct IconRule {
  const char* what;  // "zone", "path", ...
  long lo, hi;       // the valid numbers
  bool repairable;
  std::int32_t repair;
  const char* tail;
};

constexpr const char* kUndefined = "\nThe icon has been set to undefined.";
constexpr const char* kCorrected = "\nThe icon has been corrected.";

std::optional<IconRule> ruleFor(std::uint8_t code, const Project& p) {
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  const long zones = p.zones.count();
  // Zone and phantom icons accept -2 up to the zone count; checkIcons excludes 0 separately.
  if (code == 5 || code == 6) return IconRule{"zone", -2, zones, true, -2, kUndefined};
  // An ambient icon may only hold -1.
  if (code == 7) return IconRule{"AMBT", -1, -1, true, -1, kCorrected};
  // Wall icons carry no number and must hold 0.
  if (code == 11 || code == 12 || in(14, 22)) return IconRule{"wall", 0, 0, true, 0, kCorrected};
  if (in(23, 25) || in(27, 31) || code == 128 || code == 129)
    return IconRule{"path", 0, p.paths.count(), true, 0, kUndefined};
  if (code == 42) return IconRule{"note", 0, p.annotations.count(), true, 0, kUndefined};
  if (code == 130) return IconRule{"AHS", 0, static_cast<long>(p.ahs.size()), true, 0, kUndefined};
  if (code == 131) return IconRule{"exposure", 0, p.exposures.count(), true, 0, kUndefined};
  if (code == 133) return IconRule{"source", 0, p.sourceSinks.count(), true, 0, kUndefined};
  if (in(145, 151)) return IconRule{"duct", 0, p.ducts.count(), true, 0, kUndefined};
  // Segment icons must name a duct from 1 up and cannot be repaired, so a bad one makes checkIcons
  // fail.
  if (in(154, 157))
    return IconRule{"duct", 1, p.ducts.count(), false, 0, "\nThis icon cannot be undefined."};
  if (in(158, 164)) return IconRule{"junction", 0, p.junctions.count(), true, 0, kUndefined};
  if (in(168, 180)) return IconRule{"link", 0, p.controls.count(), true, 0, kUndefined};
  if (in(181, 187)) return IconRule{"control", 0, p.controls.count(), true, 0, kUndefined};
  return std::nullopt;
}

}  // namespace

bool checkIcons(ErrorReporter& reporter, Project& project) {
  bool failed = false;
  // Levels are checked in vector order, and the level's own number appears in the report.
  for (std::size_t l = 0; l < project.levels.size(); ++l) {
    Level& level = project.levels[l];
    for (LevelItem& item : level.items) {
      // Made only for a report: most icons are valid, and formatting is most of the check.
      auto text = [&] {
        return cformat(": level %d icon (%d %d %d %d)", level.number, item.code, item.column,
                       item.row, item.number);
      };
      std::optional<IconRule> rule = ruleFor(item.code, project);
      if (!rule) {
        reporter.report(Severity::Error, {"Invalid icon", text()});
        failed = true;
        continue;
      }
      // Zone icons name -2 (undefined), -1 (ambient) or a zone, never 0.
      bool valid = item.number >= rule->lo && item.number <= rule->hi &&
                   !(rule->lo == -2 && item.number == 0);
      if (valid) continue;
      reporter.report(Severity::Error, {cformat("Invalid %s #", rule->what), text(), rule->tail});
      // Repairable items take the rule's repair value. The others set failed and keep their bad
      // number.
      if (rule->repairable)
        item.number = rule->repair;
      else
        failed = true;
    }
  }
  // True when at least one item had an unknown code or could not be repaired.
  return failed;
}

}  // namespace mz
