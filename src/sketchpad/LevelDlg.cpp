/*
 * Carries out the level operations of the sketchpad: applying the level data dialog, deleting the
 * current level and pasting a copied one. Each works on the Project's levels and records and moves
 * the SketchPad between levels with storeLevel and showLevel. The pad's layers are stored into a
 * level before its items are read or changed. Deleting runs through deleteItemRecords and
 * cutVerticalDucts before the level is removed; pasting builds the new items through pastedItems,
 * which copies records with the ItemCopy functions.
 */
#include "sketchpad/LevelDlg.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "foundation/Formats.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/ItemCopy.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchZones.h"

namespace mz {

namespace {

// The records of the level's items go; exposures and control nodes stay.
void deleteItemRecords(Project& project, SketchHost& host, ErrorReporter& reporter,
                       const std::vector<LevelItem>& items) {
  // AHS records are only collected here and are deleted after every other record of the level.
  std::vector<Ref<SimpleAhs>> systems;
  // Several items may carry one segment's number, so a set deletes each segment once; segments go
  // after the junctions, and the ducts.at test skips any already deleted with a junction's
  // downward duct.
  std::set<std::int32_t> segments;
  for (const LevelItem& item : items) {
    const std::int32_t n = item.number;
    if (n <= 0) continue;
    const std::uint8_t code = item.code;
    if (code == icon::kAhs) {
      if (SimpleAhs* system = project.ahsByNumber(n))
        systems.push_back(ElementList<SimpleAhs>::ref(system));
    } else if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn) {
      // The path's implicit paths are deleted before the path itself.
      if (AirflowPath* path = project.paths.at(n)) project.deleteImplicitPaths(*path);
      host.deletePath(n);
    } else if (code == icon::kSourceSink) {
      if (project.sourceSinks.at(n)) project.freeCss(n);
    } else if (code == icon::kAnnotation) {
      if (project.annotations.at(n)) project.freeNote(n);
    } else if (code == icon::kZone) {
      if (project.zones.at(n)) host.deleteZone(n);
    } else if (hasFlag(code, flag::kJunction)) {
      // Its downward duct goes with it.
      host.deleteJunction(n);
    } else if (code >= icon::kDuctHorizontal && code <= icon::kSegmentLeft) {
      segments.insert(n);
    }
  }
  for (std::int32_t n : segments)
    if (project.ducts.at(n)) host.deleteDuctSegment(n);
  for (Ref<SimpleAhs> ref : systems)
    if (SimpleAhs* system = project.ahs.find(ref)) project.deleteAhs(reporter, *system);
}

// The neighbours' junctions lose their vertical ducts into the deleted level: those of the level
// above own theirs (and lose the record), those of the level below only their icons.
void cutVerticalDucts(Project& project, SketchHost& host, Level* above, Level* below) {
  if (above) {
    for (LevelItem& item : above->items) {
      if (!hasFlag(item.code, flag::kJunction)) continue;
      // withoutVerticalDuct leaves a code unchanged when it has no downward part, so only
      // junctions that went down into the deleted level are touched.
      const std::uint8_t cut = withoutVerticalDuct(item.code, true);
      if (cut == item.code) continue;
      item.code = cut;
      if (Junction* junction = project.junctions.at(item.number)) {
        // A number of 0 or less means the junction has no duct record, and then only its link is
        // cleared.
        if (const std::int32_t owned = project.ducts.numberOf(junction->duct); owned > 0)
          host.deleteDuctSegment(owned);
        junction->duct = {};
      }
    }
  }
  if (below)
    for (LevelItem& item : below->items)
      if (hasFlag(item.code, flag::kJunction)) item.code = withoutVerticalDuct(item.code, false);
}

// The copied level's items with copies of their records, for the current level of the pad
// (whose sub copy shows the level below the new one).
std::vector<LevelItem> pastedItems(Project& project, const SketchPad& pad, ErrorReporter& reporter,
                                   const std::vector<LevelItem>& copied) {
  const Ref<Level> here = project.currentLevel;
  const LevelLayers& below = pad.sub();
  // One copy per original segment number, so all items of one segment point to the same new
  // record.
  std::map<std::int32_t, std::int32_t> segments;  // old number, copy
  std::vector<LevelItem> items;
  for (LevelItem item : copied) {
    const std::uint16_t flags = symbolFlags(item.code);
    const std::uint8_t code = item.code;
    // Control links and nodes belong to the network of the copied level.
    if (flags & flag::kStoredControl) continue;
    // Items without a record, and wall nodes, are kept with their numbers unchanged.
    if (item.number > 0 && !(flags & flag::kWallNode)) {
      if (flags & flag::kJunction) {
        CopyPlace place{here, false, {}};
        const bool down = withoutVerticalDuct(code, true) != code;
        // A downward junction keeps its way down only when the level below has a cell there that
        // connects up; otherwise its code loses the downward part and no duct is copied.
        if (down && pad.hasSubLevel() && connectsUp(below.ducts.at(item.row, item.column))) {
          place.goesDown = true;
          // The junction below is found by the number held in the sub copy's paths layer at the
          // same cell.
          place.junctionBelow = project.junctions.ref(below.paths.at(item.row, item.column));
        } else if (down) {
          item.code = withoutVerticalDuct(code, true);
        }
        item.number = copyDuctRecord(project, code, item.number, place);
      } else if (flags & flag::kStoredDuct) {
        auto [at, added] = segments.try_emplace(item.number, 0);
        if (added) at->second = copyDuctRecord(project, code, item.number, {here, false, {}});
        item.number = at->second;
      } else if (code == icon::kAhs || code == icon::kExposure || code == icon::kExposure2) {
        // Simple AHS and exposure items are dropped from the pasted level.
        continue;
      } else if (code == icon::kPhantom || code == icon::kAmbient) {
        // A phantom takes the zone below it when the level is loaded; ambient keeps -1.
      } else if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn ||
                 code == icon::kSourceSink || code == icon::kZone || code == icon::kAnnotation) {
        item.number = copyIconRecord(project, code, item.number, {here, false, {}});
      } else {
        reporter.report(Severity::Error, {"Unrecognized icon: ", formatInt(code)});
        continue;
      }
    }
    items.push_back(item);
  }
  return items;
}

}  // namespace

bool checkLevelName(ErrorReporter& reporter, std::string_view name) {
  if (!checkName(reporter, name, kLevelNameSize)) return false;
  const char* refusal = nullptr;
  // Only the first refusal found is shown: a name with a tab is reported for the tab even if it
  // also begins with *.
  if (name.find('\t') != std::string_view::npos)
    refusal = "Tabs not permitted in name";
  else if (name.front() == '*')
    refusal = "A name may not begin with *";
  if (!refusal) return true;
  reporter.showMessage(1, {refusal});
  return false;
}

bool levelNameTaken(const Levels& levels, const Level* self, std::string_view name) {
  // Levels are compared by address, so the level being renamed never counts against itself.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (&levels[i] != self && levels[i].name == name) return true;
  return false;
}

void stackLevels(Levels& levels) {
  levels.numberLevels();
  // Example: a lowest level at refHt 0 with delHt 3 puts the next at 3; if that one has delHt 2.5,
  // the one after is at 5.5.
  for (std::size_t i = 1; i < levels.size(); ++i)
    levels[i].refHt = levels[i - 1].refHt + levels[i - 1].delHt;
}

void applyDefaultUnits(Level& level, std::int16_t unitSystem) {
  if (level.name.starts_with('<')) level.units = {unitSystem, unitSystem};
}

bool applyLevelData(Project& project, SketchPad& pad, ErrorReporter& reporter, Level& level,
                    const LevelData& data, std::string_view heightText) {
  if (data.name != level.name) {
    if (!checkLevelName(reporter, data.name)) return false;
    if (levelNameTaken(project.levels, &level, data.name)) {
      reporter.report(Severity::Error, {"Level name may not match another level name"});
      return false;
    }
  }
  // Only the lowest level's reference height comes from the dialog; stackLevels derives the others
  // at the end.
  const bool lowest = &level == project.levels.lowest();
  // A too small height, or a too low reference height on the lowest level, returns false without a
  // notice and before anything is stored.
  if (data.delHt < kSmallestLevelHeight || (lowest && data.refHt < kLowestReferenceHeight))
    return false;
  // The current level's layers are stored first so that the items scanned below match the pad.
  if (&level == project.current() && pad.allocated()) storeLevel(pad, level);
  project.marks.modified = true;
  // A level of no height has no volumes to scale from.
  if (data.delHt != level.delHt && level.delHt > 0.0f &&
      reporter.askYesNo(cformat("Adjust zone volumes on level %s based on new level height of %s?",
                                data.name.c_str(), std::string(heightText).c_str()))) {
    // Example: a level going from 3 m to 4.5 m gives factor 1.5, so a 60 m³ zone becomes 90 m³.
    const float factor = data.delHt / level.delHt;
    int phantoms = 0;
    for (const LevelItem& item : level.items) {
      if (item.code == icon::kPhantom) ++phantoms;
      // Phantoms are only counted; the zones they refer to are left unscaled.
      if (item.code != icon::kZone || item.number <= 0) continue;
      if (Zone* zone = project.zones.at(item.number)) zone->Vol *= factor;
    }
    if (phantoms > 0)
      reporter.showMessage(
          1, {cformat("Volumes not adjusted of %d phantom zones found on this level.", phantoms),
              "\nVolumes of zones referenced by phantom zones must be adjusted individually."});
  }
  level.name = data.name;
  if (lowest) level.refHt = data.refHt;
  level.delHt = data.delHt;
  level.units = {data.unit, data.unit};
  stackLevels(project.levels);
  return true;
}

bool deleteCurrentLevel(Project& project, SketchPad& pad, SketchHost& host,
                        ErrorReporter& reporter) {
  Level* level = project.current();
  if (!level) return false;
  storeLevel(pad, *level);
  // Deleting a zone that people visit would leave their schedules pointing nowhere.
  for (const LevelItem& item : level->items)
    if (item.code == icon::kZone && item.number > 0 && project.zones.at(item.number) &&
        project.refuseZoneDeletion(reporter, project.zones.ref(item.number)))
      return false;
  Level* above = project.levels.above(*level);
  Level* below = project.levels.below(*level);
  // Every phantom above stands on this level: left as it is, it would take whatever zone of the
  // level below comes under it.
  std::vector<LevelItem*> phantoms;
  if (above)
    for (LevelItem& item : above->items)
      if (item.code == icon::kPhantom) phantoms.push_back(&item);
  // Either question comes before any record is touched, so No returns with only the pad's layers
  // stored into the level.
  if (!phantoms.empty()) {
    if (!reporter.askYesNo(cformat("Delete this level and convert \nthe %d phantom zone(s) above "
                                   "\nit to undefined zone(s)?",
                                   static_cast<int>(phantoms.size()))))
      return false;
    for (LevelItem* item : phantoms) {
      item->code = icon::kZone;
      item->number = zonemap::kUndefined;
    }
  } else if (!reporter.askYesNo(cformat("Delete current level '%s'?", level->name.c_str()))) {
    return false;
  }
  const std::vector<LevelItem> items = level->items;
  deleteItemRecords(project, host, reporter, items);
  cutVerticalDucts(project, host, above, below);
  project.levels.remove(*level);
  // The level below becomes current, else the one above; when none is left a new level is added,
  // so a current level always exists.
  Level* next = below ? below : above;
  if (!next) next = &project.addLevel(nullptr);
  stackLevels(project.levels);
  project.currentLevel = Levels::ref(next);
  applyDefaultUnits(*next, project.settings.defaults.ud);
  showLevel(pad, project.levels, *next);
  project.marks.modified = true;
  return true;
}

void pasteLevel(CheckContext& context, const Level& copied) {
  Project& project = context.project;
  SketchPad& pad = context.pad;
  Level& target = *project.current();
  target.delHt = copied.delHt;
  stackLevels(project.levels);
  // The first showLevel loads the pad with the level below as its sub copy, which pastedItems
  // reads for junctions that go down; the second shows the pasted items.
  showLevel(pad, project.levels, target);
  target.items = pastedItems(project, pad, pad.reporter(), copied.items);
  showLevel(pad, project.levels, target);
  identifyZonesFully(pad, SketchCopy::Current, true);
  storeLevel(pad, target);
  // Floor paths of the level above stand on the new level's zones now.
  rederiveLinks(context);
  // The level above is shown, its links are rederived and stored, and then the new level is shown
  // again as current.
  if (Level* above = project.levels.above(target)) {
    showCurrent(context, *above);
    rederiveLinks(context);
    storeCurrent(context);
    showCurrent(context, target);
  }
  project.marks.modified = true;
}

}  // namespace mz
