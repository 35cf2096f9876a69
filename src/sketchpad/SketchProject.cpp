#include "sketchpad/SketchProject.h"

#include "sketchpad/DuctDraw.h"
#include "sketchpad/SketchStore.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

void storeLevel(SketchPad& pad, Level& level) {
  level.items = storeLevel(pad);
}

bool showLevel(SketchPad& pad, Levels& levels, Level& level) {
  bool loaded = true;
  if (Level* below = levels.below(level))
    loaded = loadLevel(pad, below->items, SketchCopy::Sub);
  else
    loadNoLevel(pad, SketchCopy::Sub);
  return loadLevel(pad, level.items, SketchCopy::Current) && loaded;
}

bool changeLevel(SketchPad& pad, Levels& levels, Level& from, Level& to) {
  storeLevel(pad, from);
  return showLevel(pad, levels, to);
}

bool itemsFitGrid(const Levels& levels, int rows, int columns) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (const LevelItem& item : levels[i].items)
      if (item.row < 1 || item.row > rows - 2 || item.column < 0 || item.column >= columns)
        return false;
  return true;
}

void ProjectSketchHost::deletePath(int number) {
  // A path with a super element takes the paths of its sub-elements along: left behind they
  // would stay in the network without an icon.
  if (AirflowPath* path = number > 0 ? project_.paths.at(number) : nullptr) {
    project_.deleteImplicitPaths(*path);
    project_.freePath(number);
  }
}

void ProjectSketchHost::deleteDuctSegment(int number) {
  project_.freeDuct(number);
}

namespace {

// The icon of junction `number` on its own level (a stored one: the other end of a vertical
// segment is never on the level shown) loses its vertical duct.
void dropVerticalDuct(Project& project, int number, bool down) {
  const Junction* junction = project.junctions.at(number);
  Level* level = junction ? project.levels.find(junction->level) : nullptr;
  if (!level) return;
  for (LevelItem& item : level->items)
    if (item.number == number && hasFlag(item.code, flag::kJunction))
      item.code = withoutVerticalDuct(item.code, down);
}

}  // namespace

void ProjectSketchHost::deleteJunction(int number) {
  Junction* junction = project_.junctions.at(number);
  if (!junction) return;
  const Ref<Junction> self = project_.junctions.ref(number);
  auto otherEnd = [&](const DuctSegment& d) { return d.from == self ? d.to : d.from; };
  // Its downward segment goes with it, and the junction below loses its duct up.
  if (const std::int32_t owned = project_.ducts.numberOf(junction->duct); owned > 0) {
    dropVerticalDuct(project_, project_.junctions.numberOf(otherEnd(*project_.ducts.at(owned))),
                     false);
    project_.freeDuct(owned);
    junction->duct = {};
  }
  // So does a segment coming down to it, which the junction above owns: left, it would end at
  // no junction and the project could not be saved.
  for (int n = 1; n <= project_.junctions.count(); ++n) {
    Junction* above = n == number ? nullptr : project_.junctions.at(n);
    const std::int32_t owned = above ? project_.ducts.numberOf(above->duct) : 0;
    if (owned <= 0) continue;
    const DuctSegment& d = *project_.ducts.at(owned);
    if (d.from != self && d.to != self) continue;
    dropVerticalDuct(project_, n, true);
    project_.freeDuct(owned);
    above->duct = {};
  }
  project_.freeJunction(number);
}

bool ProjectSketchHost::junctionIsTerminal(int number) const {
  const Junction* junction = project_.junctions.at(number);
  return junction && junction->isTerminal();
}

int ProjectSketchHost::segmentsEndingAt(int junction, int except) const {
  const Junction* record = project_.junctions.at(junction);
  if (!record) return 0;
  const Ref<Junction> ref = project_.junctions.ref(junction);
  const std::int32_t owned = project_.ducts.numberOf(record->duct);
  int count = owned > 0 && owned != except ? 1 : 0;
  for (int n = 1; n <= project_.ducts.count(); ++n)
    if (const DuctSegment* d = project_.ducts.at(n); d && n != except)
      count += n != owned && (d->from == ref || d->to == ref);
  return count;
}

int ProjectSketchHost::occupancyReferences(int zone) const {
  return project_.occupancyReferences(project_.zones.ref(zone));
}

void ProjectSketchHost::deleteZone(int zone) {
  project_.deleteZone(reporter_, zone);
}

std::vector<std::vector<LevelItem>*> ProjectSketchHost::levelsAbove() {
  std::vector<std::vector<LevelItem>*> out;
  Level* level = project_.current();
  while (level && (level = project_.levels.above(*level))) out.push_back(&level->items);
  return out;
}

std::optional<int> ProjectSketchHost::annotationDialog() {
  return annotationDialogFn ? annotationDialogFn() : std::nullopt;
}

std::optional<int> ProjectSketchHost::newZoneDialog() {
  return newZoneDialogFn ? newZoneDialogFn() : std::nullopt;
}

void ProjectSketchHost::zoneDialog(int zone) {
  if (zoneDialogFn) zoneDialogFn(zone);
}

}  // namespace mz
