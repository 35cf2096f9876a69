/*
 * Opens the item sheets (zones and airflow paths) from the sketchpad and writes what they return
 * back into the project and the level's layers. Each edit works on a copy of the stored record, so
 * Cancel leaves the project untouched. Only after OK are use counts of referenced data moved from
 * the old references to the new ones, the record stored and the project marked modified. The data
 * dialogs handed to the sheets are built once per ItemSheets and share one airflow-element
 * handler.
 */
#include "app/ItemSheets.h"

#include "app/DataAirflow.h"
#include "app/PathSheet.h"
#include "app/Prjinout.h"
#include "app/Session.h"
#include "app/ZoneSheet.h"
#include "elements/Units.h"
#include "model/Project.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// One reference moves from `from` to `to`.
template <class T>
void moveUse(ElementList<T>& list, Ref<T> from, Ref<T> to) {
  // Same reference before and after: the count must not drop and rise again, so nothing is done.
  if (from == to) return;
  // The old element's count is lowered but never below zero; a reference that finds nothing (for
  // example an empty one) is skipped.
  if (T* old = list.find(from); old && old->useCount > 0) --old->useCount;
  list.use(to);
}

}  // namespace

// Only the two airflow-element entries are bound here. Every other DataDialogs entry stays empty,
// so enableDialogButton keeps its buttons disabled.
DataDialogs boundDataDialogs(Session& session, ProjectLife& life) {
  DataDialogs d;
  // One handler is shared by both lambdas through the shared pointer. The edit lambda also holds
  // `life` by reference, so `life` must outlive the returned dialogs.
  auto airflow = std::make_shared<AirflowElementsData>(session, life);
  d.newAirflowElement = [airflow](SheetHost& host, ModelChoiceRules rules) {
    const AirflowElement* made = airflow->createElement(host, rules);
    return made ? ElementList<AirflowElement>::ref(made) : Ref<AirflowElement>{};
  };
  d.editAirflowElement = [airflow, &life](SheetHost& host, Ref<AirflowElement> ref) {
    AirflowElement* element = life.project().airflowElements.find(ref);
    return element && airflow->editElement(host, *element);
  };
  return d;
}

AirflowPath& storeEditedPath(Project& project, int number, const AirflowPath* old,
                             const AirflowPath& edited, bool filterDeleted) {
  // A new path has no previous record. A default-constructed path stands in, so every moveUse
  // below only adds uses.
  const AirflowPath none;
  const AirflowPath& before = old ? *old : none;
  moveUse(project.airflowElements, before.element, edited.element);
  moveUse(project.weekSchedules, before.schedule, edited.schedule);
  moveUse(project.windProfiles, before.windProfile, edited.windProfile);
  // The old filter is freed only when the sheet deleted it and the edited path no longer refers to
  // it. Its filter element also loses one use, never going below zero.
  if (filterDeleted && before.filter && before.filter != edited.filter) {
    if (const Filter* filter = project.filters.find(before.filter)) {
      if (FilterElement* e = project.filterElements.find(filter->element); e && e->useCount > 0)
        --e->useCount;
      project.freeFilter(filter->number);
    }
  }
  // A positive number overwrites that path in place; zero appends a new path and stores the path
  // at the position addPath reports.
  AirflowPath& stored =
      number > 0 ? project.putPath(edited, number) : *project.paths.at(project.addPath(edited));
  // The icon is set from the path's element after storing, so the stored record and the icon
  // agree.
  applyPathIcon(stored, project.airflowElements.find(stored.element));
  project.setImplicitPaths(stored);
  project.marks.modified = true;
  return stored;
}

bool opensItemSheet(std::uint8_t code) {
  return isPathIcon(code);
}

ItemSheets::ItemSheets(Session& session, ProjectLife& life, SheetHost& host)
    : session_(session), life_(life), host_(host), dialogs_(boundDataDialogs(session, life)) {}

bool ItemSheets::openAtCursor() {
  const CellPos at = life_.pad().cursor();
  const std::uint8_t code = life_.pad().current().sketch.at(at.row, at.column);
  if (isPathIcon(code)) return openPath(at.row, at.column);
  return false;
}

std::optional<int> ItemSheets::newZone() {
  Project& project = life_.project();
  Zone zone = project.newZone();
  UnitConverter units(session_.reporter);
  ZoneSheet sheet({project, units, dialogs_, 0}, zone);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return std::nullopt;
  project.weekSchedules.use(zone.schedule);
  project.reactions.use(zone.reaction);
  return project.addZone(zone);
}

// The sheet edits a copy, so a Cancel or a failed getZone leaves the stored zone and all use
// counts unchanged.
bool ItemSheets::editZone(int number) {
  Project& project = life_.project();
  Zone record;
  if (!project.getZone(session_.reporter, number, record)) return false;
  Zone edited = record;
  UnitConverter units(session_.reporter);
  ZoneSheet sheet({project, units, dialogs_, number}, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  moveUse(project.weekSchedules, record.schedule, edited.schedule);
  moveUse(project.reactions, record.reaction, edited.reaction);
  project.putZone(edited, number);
  life_.host().markModified();
  return true;
}

bool ItemSheets::openPath(int row, int column) {
  SketchPad& pad = life_.pad();
  Project& project = life_.project();
  // A cell without a path holds a number of zero or less, and a new path is then made with a
  // placement taken from the cell.
  const std::int32_t number = pad.current().paths.at(row, column);
  AirflowPath record;
  if (number > 0) {
    if (!project.getPath(session_.reporter, number, record)) return false;
  } else {
    // A new path is only stored after OK, so cancelling leaves no trace in the project.
    record = project.newPath(pathPlacementAt(pad, row, column));
  }
  UnitConverter units(session_.reporter);
  const Level* level = project.current();
  PathSheetContext context{project,
                           units,
                           dialogs_,
                           session_.config.defaultUnitSystem,
                           level ? level->delHt : 3.0f,
                           number > 0 ? number : 0};
  AirflowPath edited = record;
  PathSheet sheet(context, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  const AirflowPath& stored =
      storeEditedPath(project, number > 0 ? number : 0, number > 0 ? &record : nullptr, edited,
                      sheet.filterDeleted());
  // The sheet's element dialogs may have redrawn the level; the cell is written afterwards.
  LevelLayers& l = life_.pad().current();
  // The layers are fetched again here, not reused from `pad` above, so the write lands on the
  // level as it stands after the sheet.
  l.paths.at(row, column) = stored.number;
  l.sketch.at(row, column) = stored.icn;
  life_.host().markModified();
  return true;
}

}  // namespace mz
