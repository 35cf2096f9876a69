/*
 * Binds the program's data dialogs and opens the property sheet of the item in a drawing cell,
 * storing the result in the project and the cell layers. Each open method follows the same order:
 * it reads the item's number from the cell's paths layer, gets a copy of the stored record or a
 * new default one for 0, and runs the sheet on a second copy. On OK it moves the use counts of
 * referenced elements and schedules from the old copy to the edited one, frees a filter deleted in
 * the sheet, stores the record, writes its number into the cell and marks the host modified.
 * Cancel leaves both untouched. storeEditedPath and storeDuctSegment do the storing for paths,
 * ducts and the junction's vertical segment.
 */
#include "app/components/ItemSheets.h"

#include "app/components/AhsSheet.h"
#include "app/components/DuctSegmentSheet.h"
#include "app/components/JunctionSheet.h"
#include "app/components/OccupantSheet.h"
#include "app/components/PathSheet.h"
#include "app/components/SourceSinkSheet.h"
#include "app/components/ZoneSheet.h"
#include "app/data/DataAirflow.h"
#include "app/data/DataDucts.h"
#include "app/data/DataFilters.h"
#include "app/data/DataLibrary.h"
#include "app/data/DataSchedules.h"
#include "app/data/DataSources.h"
#include "app/data/DataSpecies.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "sketchpad/DuctDraw.h"
#include "sketchpad/JunctionChecks.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "timeinputs/weathersheets/WeatherSheet.h"
#include "units/Units.h"

namespace mz {

namespace {

// One reference moves from `from` to `to`.
template <class T>
void moveUse(ElementList<T>& list, Ref<T> from, Ref<T> to) {
  // An unchanged reference leaves both counts alone. The old count drops only while it is above
  // zero, so it never goes negative. For example, moving from schedule 3 to 5 takes one use from 3
  // and gives one to 5.
  if (from == to) return;
  if (T* old = list.find(from); old && old->useCount > 0) --old->useCount;
  list.use(to);
}

}  // namespace

// Each dialog family shares one data object through a shared_ptr held by its lambdas, so the
// object lives as long as any copy of the returned DataDialogs. session and life are captured by
// reference and must outlive those copies.
DataDialogs boundDataDialogs(Session& session, ProjectLife& life) {
  DataDialogs d;
  auto airflow = std::make_shared<AirflowElementsData>(session, life);
  d.newAirflowElement = [airflow](SheetHost& host, ModelChoiceRules rules) {
    const AirflowElement* made = airflow->createElement(host, rules);
    // A cancelled or failed create gives an empty ref.
    return made ? ElementList<AirflowElement>::ref(made) : Ref<AirflowElement>{};
  };
  d.editAirflowElement = [airflow, &life](SheetHost& host, Ref<AirflowElement> ref) {
    // The element is looked up in the current project when the dialog is called. A ref that is not
    // found returns false without opening the dialog.
    AirflowElement* element = life.project().airflowElements.find(ref);
    return element && airflow->editElement(host, *element);
  };
  // "Filter Properties" on the owner's filter or a new one; the owner stages what it gets.
  auto filters = std::make_shared<FilterElementsData>(session, life);
  d.newFilter = [filters](SheetHost& host, Filter& filter) {
    return filters->editFilter(host, filter);
  };
  // Both entries run Filter Properties on the filter they are given. The owner decides whether it
  // is new or a staged copy.
  d.editFilter = d.newFilter;
  auto ducts = std::make_shared<DuctElementsData>(session, life);
  d.newDuctElement = [ducts](SheetHost& host) {
    const DuctElement* made = ducts->createElement(host);
    return made ? ElementList<DuctElement>::ref(made) : Ref<DuctElement>{};
  };
  d.editDuctElement = [ducts, &life](SheetHost& host, Ref<DuctElement> ref) {
    DuctElement* element = life.project().ductElements.find(ref);
    return element && ducts->editElement(host, *element);
  };
  auto reactions = std::make_shared<ReactionsData>(session, life);
  d.newReaction = [reactions, &life](SheetHost& host) {
    const std::optional<std::size_t> row = reactions->create(host);
    // create gives a row, and the ref is taken from the element at that row of the project's
    // reactions.
    return row ? ElementList<KineticReaction>::ref(&life.project().reactions[*row])
               : Ref<KineticReaction>{};
  };
  d.editReaction = [reactions, &life](SheetHost& host, Ref<KineticReaction> ref) {
    auto& list = life.project().reactions;
    // edit works by row, so the row is found by a linear id search. An id that is not found gives
    // false.
    for (std::size_t row = 0; row < list.size(); ++row)
      if (list[row].id == ref.id) return reactions->edit(host, row).has_value();
    return false;
  };
  auto sources = std::make_shared<SourceElementsData>(session, life);
  d.newSourceElement = [sources](SheetHost& host) {
    return ElementList<SourceElement>::ref(sources->createElement(host, true));
  };
  d.editSourceElement = [sources, &life](SheetHost& host, Ref<SourceElement> ref) {
    SourceElement* element = life.project().sourceElements.find(ref);
    return element && sources->editElement(host, *element);
  };
  d.editOccupantWeek = [&session, &life](SheetHost& host, Exposure& exposure) {
    OccupantWeekSheet sheet(session.reporter, life.project(), exposure);
    sheet.setHost(&host);
    // The sheet edits the exposure in place, and the host's result is returned as is.
    return host.run(sheet);
  };
  d.editWeather = [&session, &life](SheetHost& host) {
    WeatherSheet sheet(session.reporter, life.project());
    sheet.setHost(&host);
    return host.run(sheet);
  };
  // The remaining dialogs are bound by their own modules.
  bindScheduleDialogs(d, session, life);
  bindWindProfileDialogs(d, session, life);
  bindLibraryDialog(d, session, life);
  return d;
}

AirflowPath& storeEditedPath(Project& project, int number, const AirflowPath* old,
                             const AirflowPath& edited, bool filterDeleted) {
  // With no old record, a default path stands in as before, so each reference of a new path only
  // gains a use.
  const AirflowPath none;
  const AirflowPath& before = old ? *old : none;
  moveUse(project.airflowElements, before.element, edited.element);
  moveUse(project.weekSchedules, before.schedule, edited.schedule);
  moveUse(project.windProfiles, before.windProfile, edited.windProfile);
  // The filter is freed only when the sheet deleted it, the old path had one, and the edited path
  // no longer names it. Its filter element loses one use before the filter is freed by number.
  if (filterDeleted && before.filter && before.filter != edited.filter) {
    if (const Filter* filter = project.filters.find(before.filter)) {
      if (FilterElement* e = project.filterElements.find(filter->element); e && e->useCount > 0)
        --e->useCount;
      project.freeFilter(filter->number);
    }
  }
  AirflowPath& stored =
      number > 0 ? project.putPath(edited, number) : *project.paths.at(project.addPath(edited));
  // The icon and implicit paths are derived from the stored record, after storing.
  applyPathIcon(stored, project.airflowElements.find(stored.element));
  project.setImplicitPaths(stored);
  project.marks.modified = true;
  return stored;
}

int storeDuctSegment(Project& project, int number, const DuctSegment* old,
                     const DuctSegment& edited, bool filterDeleted) {
  // Same order as storeEditedPath, for duct segments, which have no wind profile.
  const DuctSegment none;
  const DuctSegment& before = old ? *old : none;
  moveUse(project.ductElements, before.element, edited.element);
  moveUse(project.weekSchedules, before.schedule, edited.schedule);
  if (filterDeleted && before.filter && before.filter != edited.filter) {
    if (const Filter* filter = project.filters.find(before.filter)) {
      if (FilterElement* e = project.filterElements.find(filter->element); e && e->useCount > 0)
        --e->useCount;
      project.freeFilter(filter->number);
    }
  }
  // For number 0, addDuct gives the new segment's number.
  const int stored = number > 0 ? project.putDuct(edited, number).number : project.addDuct(edited);
  project.marks.modified = true;
  return stored;
}

namespace {

void freeFilter(Project& project, Ref<Filter> ref) {
  // An unknown ref does nothing. The element count drops only while above zero.
  if (const Filter* filter = project.filters.find(ref)) {
    if (FilterElement* e = project.filterElements.find(filter->element); e && e->useCount > 0)
      --e->useCount;
    project.freeFilter(filter->number);
  }
}

std::optional<int> runSegmentSheet(Session& session, ProjectLife& life, SheetHost& host, int number,
                                   const DuctSegment& record) {
  Project& project = life.project();
  DuctSegment edited = record;
  DuctSegmentSheet sheet(session.reporter, project, edited, number,
                         session.config.drawingColours[PaletteRole::Ducts]);
  sheet.setHost(&host);
  // Cancel returns nullopt before anything is stored.
  if (!host.run(sheet)) return std::nullopt;
  const int stored = storeDuctSegment(project, number, number > 0 ? &record : nullptr, edited,
                                      sheet.filterDeleted());
  life.host().markModified();
  return stored;
}

}  // namespace

std::optional<int> editDuctSegment(Session& session, ProjectLife& life, SheetHost& host,
                                   int number) {
  DuctSegment record;
  // A non-positive number or a failed read returns nullopt without opening the sheet.
  if (number <= 0 || !life.project().getDuct(session.reporter, number, record)) return std::nullopt;
  return runSegmentSheet(session, life, host, number, record);
}

std::optional<int> defineDuctSegment(Session& session, ProjectLife& life, SheetHost& host,
                                     const DuctSegment& fresh) {
  return runSegmentSheet(session, life, host, 0, fresh);
}

bool ItemSheets::openDuctSegment(int row, int column) {
  SketchPad& pad = life_.pad();
  const std::uint8_t code = pad.current().ducts.at(row, column);
  const std::int32_t number = pad.current().paths.at(row, column);
  std::optional<int> stored;
  // A segment icon with a number is edited. A bare horizontal or vertical duct with number 0 gets
  // a new segment whose direction comes from the icon. Any other cell returns false.
  if (duct::isSegmentIcon(code) && number > 0) {
    stored = editDuctSegment(session_, life_, host_, number);
  } else if ((code == icon::kDuctHorizontal || code == icon::kDuctVertical) && number == 0) {
    stored = defineDuctSegment(session_, life_, host_,
                               life_.project().newDuct(newSegmentDirection(code)));
  } else {
    return false;
  }
  DuctSegment segment;
  // The segment is read back because the sheet may have changed its direction; placeSegment uses
  // the stored direction and number.
  if (!stored || !life_.project().getDuct(session_.reporter, *stored, segment)) return false;
  placeSegment(pad, {row, column}, *stored, segment.dir);
  life_.host().markModified();
  return true;
}

namespace {

// The flow area of the duct element of a terminal's segment: a segment on a duct beside the
// cell, else the vertical one; 0.0314 m2 when none is found.
float terminalDuctArea(const Project& project, const LevelLayers& l, CellPos at,
                       const std::optional<DuctSegment>& vertical) {
  // The vertical segment is the fallback. Each in-grid neighbour holding a duct code with a
  // positive number then replaces it, so the last match in dir::kOrder wins.
  const DuctSegment* segment = vertical ? &*vertical : nullptr;
  for (const int d : dir::kOrder) {
    const CellPos n = moved(at, d, 1);
    if (n.row < 0 || n.column < 0 || n.row >= l.ducts.rows() || n.column >= l.ducts.columns())
      continue;
    if (l.ducts.at(n.row, n.column) != 0 && l.paths.at(n.row, n.column) > 0)
      if (const DuctSegment* s = project.ducts.at(l.paths.at(n.row, n.column))) segment = s;
  }
  const DuctElement* e = segment ? project.ductElements.find(segment->element) : nullptr;
  // The element's area is used only when it is positive.
  return e && e->typeData.shape.A > 0.0f ? e->typeData.shape.A : kDefaultTerminalDuctArea;
}

}  // namespace

bool ItemSheets::openJunction(int row, int column) {
  SketchPad& pad = life_.pad();
  Project& project = life_.project();
  const std::uint8_t code = pad.current().ducts.at(row, column);
  // Only cells whose duct code carries the junction flag open here.
  if (!hasFlag(code, flag::kJunction)) return false;
  const std::int32_t number = pad.current().paths.at(row, column);
  Junction record;
  if (number > 0) {
    if (!project.getJunction(session_.reporter, number, record)) return false;
  } else {
    record = project.newJunction(code);
  }
  // The vertical segment the junction owns.
  std::optional<DuctSegment> owned;
  // A new junction, or a stored one without a vertical segment, has owned number 0.
  const int ownedNumber = number > 0 ? project.ducts.numberOf(record.duct) : 0;
  if (ownedNumber > 0) owned = *project.ducts.at(ownedNumber);

  UnitConverter units(session_.reporter);
  const bool highest = project.current() == project.levels.highest();
  // A new junction gets number 0. The zone is taken from the cell's zones layer.
  JunctionSheetContext context{project,
                               units,
                               number > 0 ? number : 0,
                               junctionCellAt(pad, {row, column}, code, highest),
                               session_.config.drawingColours[PaletteRole::Ducts],
                               project.zoneRef(pad.current().zones.at(row, column))};
  Junction edited = record;
  JunctionSheet sheet(context, edited, owned, ownedNumber);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;

  // The vertical segment first, so that the junction can name it.
  const std::optional<DuctSegment> down = sheet.downward();
  int downNumber = 0;
  if (down) {
    // With owned number 0 the returned segment is added as new. Otherwise it overwrites the owned
    // one, moving counts from its old copy.
    downNumber = storeDuctSegment(project, ownedNumber, owned ? &*owned : nullptr, *down,
                                  sheet.downwardFilterDeleted());
  } else if (ownedNumber > 0) {
    // A vertical segment removed in the sheet gives back one use of its element and schedule
    // before its slot is freed.
    moveUse(project.ductElements, owned->element, {});
    moveUse(project.weekSchedules, owned->schedule, {});
    project.freeDuct(ownedNumber);
  }
  // The ref is empty when no vertical segment remains.
  edited.duct = downNumber > 0 ? project.ducts.ref(downNumber) : Ref<DuctSegment>{};
  edited.level = project.currentLevel;
  const CellPos at{row, column};
  if (edited.isTerminal()) {
    edited.zone = context.zone;
    edited.terminal.ductArea = terminalDuctArea(project, pad.current(), at, down);
    // The terminal's direction changes only when one is found at the cell, that is, when the
    // result is nonzero.
    if (const std::uint8_t d = terminalDirectionAt(pad.current(), edited.icon, at); d != 0)
      setTerminalDirection(edited.terminal, d);
    moveUse(project.windProfiles, record.terminal.windProfile, edited.terminal.windProfile);
    if (sheet.filterDeleted() && record.terminal.filter != edited.terminal.filter)
      freeFilter(project, record.terminal.filter);
  }
  moveUse(project.weekSchedules, record.schedule, edited.schedule);
  moveUse(project.reactions, record.reaction, edited.reaction);
  const int stored =
      number > 0 ? (project.putJunction(edited, number), number) : project.addJunction(edited);
  // The vertical segment runs between the junction below and this one, its direction saying
  // which way is positive.
  if (DuctSegment* vertical = downNumber > 0 ? project.ducts.at(downNumber) : nullptr) {
    // The junction below is the sub-level's number at the same cell, or none without a sub-level.
    const std::int32_t below = pad.hasSubLevel() ? pad.sub().paths.at(row, column) : 0;
    const Ref<Junction> here = project.junctions.ref(stored);
    const Ref<Junction> other = below > 0 ? project.junctions.ref(below) : Ref<Junction>{};
    // Direction 6 runs from this junction to the one below. Any other direction runs from the one
    // below up to this one.
    const bool upward = vertical->dir != 6;
    vertical->from = upward ? other : here;
    vertical->to = upward ? here : other;
  }
  LevelLayers& l = pad.current();
  l.paths.at(row, column) = stored;
  l.ducts.at(row, column) = edited.icon;
  // The cell's colour is reset to the drawing background.
  pad.colours().at(row, column) = pad.drawingColours().background;
  project.marks.modified = true;
  life_.host().markModified();
  return true;
}

bool opensItemSheet(std::uint8_t code) {
  // These are the codes openAtCursor dispatches on.
  return isPathIcon(code) || code == icon::kAhs || code == icon::kSupply || code == icon::kReturn ||
         code == icon::kExposure || code == icon::kExposure2 || code == icon::kSourceSink;
}

ItemSheets::ItemSheets(Session& session, ProjectLife& life, SheetHost& host)
    : session_(session), life_(life), host_(host) {}

bool ItemSheets::openAtCursor() {
  const CellPos at = life_.pad().cursor();
  // Dispatch uses the sketch layer at the cursor. Supply and return share openPoint, told apart by
  // a flag.
  const std::uint8_t code = life_.pad().current().sketch.at(at.row, at.column);
  if (isPathIcon(code)) return openPath(at.row, at.column);
  if (code == icon::kAhs) return openAhs(at.row, at.column);
  if (code == icon::kExposure || code == icon::kExposure2) return openOccupant(at.row, at.column);
  if (code == icon::kSourceSink) return openSourceSink(at.row, at.column);
  if (code == icon::kSupply || code == icon::kReturn)
    return openPoint(at.row, at.column, code == icon::kSupply);
  return false;
}

namespace {

// Copies of the records behind a system, or the defaults of a new one.
AhsRecords ahsRecordsOf(Project& project, const SimpleAhs* system) {
  AhsRecords r;
  // A new system gets supply and return copies of one default zone, and recirculation takes the
  // project's default unit index in units[3].
  if (!system) {
    r.supply = r.ret = project.newZone();
    r.recirculation.units[3] = project.settings.defaults.uf;
    return r;
  }
  r.head = *system;
  if (const Zone* z = project.zones.find(system->supplyZone)) r.supply = *z;
  if (const Zone* z = project.zones.find(system->returnZone)) r.ret = *z;
  if (const AirflowPath* p = project.paths.find(system->recirculationPath)) r.recirculation = *p;
  if (const AirflowPath* p = project.paths.find(system->outdoorAirPath)) r.outdoorAir = *p;
  return r;
}

unsigned zoneDefaultColour(const Session& session) {
  // Zones default to the drawing's background colour.
  return session.config.drawingColours[PaletteRole::Background];
}

}  // namespace

void ItemSheets::reshowLevel() {
  Project& project = life_.project();
  Level* current = project.current();
  // Without a current level or an allocated pad, nothing is redrawn.
  if (!current || !life_.pad().allocated()) return;
  // The cursor is saved and restored around showLevel so the redraw does not move it.
  const CellPos cursor = life_.pad().cursor();
  showLevel(life_.pad(), project.levels, *current);
  life_.pad().setCursor(cursor.row, cursor.column);
}

int ItemSheets::storeAhs(SimpleAhs* system, const AhsRecords& records) {
  Project& project = life_.project();
  ErrorReporter& reporter = session_.reporter;
  // Renumbering moves the AHS icons in the item lists: the layers are stored first and shown
  // again afterwards.
  life_.storeCurrentLevel();
  // A null system is created first, so before then holds the new system's own records.
  if (!system) system = &project.createAhs(reporter, records.head.name);
  const AhsRecords before = ahsRecordsOf(project, system);
  // Filters are freed from the records stored before this edit, since the copies below overwrite
  // the filter refs.
  if (records.outdoorFilterDeleted) freeFilter(project, before.outdoorAir.filter);
  if (records.recirculationFilterDeleted) freeFilter(project, before.recirculation.filter);
  // Only volume, initial concentration, reaction and the first unit index are copied. The zone's
  // other fields stay as stored.
  auto storeZone = [&project](Ref<Zone> ref, const Zone& edited) {
    Zone* zone = project.zones.find(ref);
    if (!zone) return;
    moveUse(project.reactions, zone->reaction, edited.reaction);
    zone->Vol = edited.Vol;
    zone->CC0 = edited.CC0;
    zone->reaction = edited.reaction;
    zone->units[0] = edited.units[0];
  };
  storeZone(system->supplyZone, records.supply);
  storeZone(system->returnZone, records.ret);
  if (AirflowPath* rec = project.paths.find(system->recirculationPath)) {
    // The recirculation schedule's use count moves with it. The outdoor-air path below has no
    // schedule and is copied field by field.
    moveUse(project.weekSchedules, rec->schedule, records.recirculation.schedule);
    rec->Fahs = records.recirculation.Fahs;
    rec->schedule = records.recirculation.schedule;
    rec->filter = records.recirculation.filter;
    rec->units[3] = records.recirculation.units[3];
  }
  if (AirflowPath* oa = project.paths.find(system->outdoorAirPath)) {
    oa->X = records.outdoorAir.X;
    oa->Y = records.outdoorAir.Y;
    oa->relHt = records.outdoorAir.relHt;
    oa->filter = records.outdoorAir.filter;
    oa->units[0] = records.outdoorAir.units[0];
  }
  system->description = records.head.description;
  if (system->name != records.head.name)
    system = &project.nameAhs(reporter, *system, records.head.name);
  const int number = system->number;
  project.marks.modified = true;
  reshowLevel();
  return number;
}

// Called from the point sheet to edit the chosen system. An unknown ref returns false without a
// sheet.
bool ItemSheets::editAhs(Ref<SimpleAhs> ref) {
  Project& project = life_.project();
  SimpleAhs* system = project.ahs.find(ref);
  if (!system) return false;
  AhsRecords records = ahsRecordsOf(project, system);
  UnitConverter units(session_.reporter);
  AhsSheet sheet({project, units}, records);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  storeAhs(system, records);
  return true;
}

bool ItemSheets::openAhs(int row, int column) {
  Project& project = life_.project();
  const std::int32_t number = life_.pad().current().paths.at(row, column);
  SimpleAhs* system = nullptr;
  if (number > 0) {
    system = project.ahsByNumber(number);
    if (!system) {
      // A number with no matching system is reported and nothing opens.
      session_.reporter.report(Severity::Error, {"Could not get AHS ", formatInt(number)});
      return false;
    }
  }
  AhsRecords records = ahsRecordsOf(project, system);
  UnitConverter units(session_.reporter);
  AhsSheet sheet({project, units}, records);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  const int stored = storeAhs(system, records);
  // storeAhs may create or renumber the system, so the returned number is written back to the
  // cell.
  life_.pad().current().paths.at(row, column) = stored;
  life_.host().markModified();
  return true;
}

bool ItemSheets::openPoint(int row, int column, bool supply) {
  Project& project = life_.project();
  SketchPad& pad = life_.pad();
  const std::int32_t number = pad.current().paths.at(row, column);
  AirflowPath record;
  if (number > 0) {
    if (!project.getPath(session_.reporter, number, record)) return false;
  } else {
    // A new point is an AHS point path entering from below at relative height 0, with the supply
    // or return icon.
    record = project.newPath({kDirFromBelow, 0, 0});
    record.flags = PathFlag::AhsPoint;
    record.relHt = 0.0f;
    record.icn = supply ? icon::kSupply : icon::kReturn;
  }
  UnitConverter units(session_.reporter);
  PointSheetContext context{project, units, supply,
                            [this](SheetHost&, Ref<SimpleAhs> ref) { return editAhs(ref); }};
  AirflowPath edited = record;
  PointSheet sheet(context, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  // The point joins the zone it is drawn in with the chosen system's supply or return zone.
  const SimpleAhs* system = project.ahs.find(edited.ahs);
  const std::int32_t here = pad.current().zones.at(row, column);
  // A cell zone below 1 leaves the point's own end empty; a missing system leaves the other end
  // empty.
  const Ref<Zone> zone = here >= 1 ? project.zones.ref(here) : Ref<Zone>{};
  if (supply) {
    // Supply runs from the system's supply zone into the cell's zone; return runs from the cell's
    // zone to the system's return zone.
    edited.from = system ? system->supplyZone : Ref<Zone>{};
    edited.to = zone;
  } else {
    edited.from = zone;
    edited.to = system ? system->returnZone : Ref<Zone>{};
  }
  moveUse(project.weekSchedules, record.schedule, edited.schedule);
  if (sheet.filterDeleted() && record.filter != edited.filter) freeFilter(project, record.filter);
  const int stored =
      number > 0 ? (project.putPath(edited, number), number) : project.addPath(edited);
  pad.current().paths.at(row, column) = stored;
  life_.host().markModified();
  return true;
}

bool ItemSheets::openOccupant(int row, int column) {
  Project& project = life_.project();
  const std::int32_t number = life_.pad().current().paths.at(row, column);
  Exposure record;
  if (number > 0) {
    if (!project.getExposure(session_.reporter, number, record)) return false;
  } else {
    record = project.newExposure();
    // A new occupant starts as one adult, so that OK on the untouched sheet stores a body
    // weight the field accepts (at least 1 kg) and generation that is not multiplied away.
    record.bodyWeight = kNewOccupantBodyWeight;
    record.multiplier = 1.0f;
  }
  UnitConverter units(session_.reporter);
  Exposure edited = record;
  OccupantSheet sheet({project, units, number > 0 ? number : 0}, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  moveUse(project.weekSchedules, record.inhalationSchedule, edited.inhalationSchedule);
  // Each day type's occupancy schedule moves separately.
  for (std::size_t day = 0; day < kDayTypes; ++day)
    moveUse(project.occupancySchedules, record.occupancy[day], edited.occupancy[day]);
  // Each generation entry counts as one use of its schedule.
  for (const Generation& g : record.generations) moveUse(project.weekSchedules, g.schedule, {});
  for (const Generation& g : edited.generations) project.weekSchedules.use(g.schedule);
  const int stored =
      number > 0 ? (project.putExposure(edited, number), number) : project.addExposure(edited);
  life_.pad().current().paths.at(row, column) = stored;
  life_.host().markModified();
  return true;
}

bool ItemSheets::openSourceSink(int row, int column) {
  Project& project = life_.project();
  const std::int32_t number = life_.pad().current().paths.at(row, column);
  SourceSink record;
  if (number > 0) {
    if (!project.getCss(session_.reporter, number, record)) return false;
  } else {
    record = project.newSourceSink();
  }
  UnitConverter units(session_.reporter);
  SourceSink edited = record;
  SourceSinkSheet sheet({project, units, number > 0 ? number : 0}, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  // The source belongs to the zone it is drawn in.
  const std::int32_t here = life_.pad().current().zones.at(row, column);
  // A cell zone below 1 leaves the source without a zone.
  edited.zone = here >= 1 ? project.zones.ref(here) : Ref<Zone>{};
  moveUse(project.sourceElements, record.element, edited.element);
  moveUse(project.weekSchedules, record.schedule, edited.schedule);
  const int stored = number > 0 ? (project.putCss(edited, number), number) : project.addCss(edited);
  life_.pad().current().paths.at(row, column) = stored;
  life_.host().markModified();
  return true;
}

std::optional<int> ItemSheets::newZone() {
  Project& project = life_.project();
  Zone zone = project.newZone();
  UnitConverter units(session_.reporter);
  ZoneSheet sheet({project, units, 0, zoneDefaultColour(session_)}, zone);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return std::nullopt;
  // The counts are taken only after OK, and no cell is written here. The new zone's number is
  // returned.
  project.weekSchedules.use(zone.schedule);
  project.reactions.use(zone.reaction);
  return project.addZone(zone);
}

bool ItemSheets::editZone(int number) {
  Project& project = life_.project();
  Zone record;
  // A zone that cannot be read returns false without opening the sheet.
  if (!project.getZone(session_.reporter, number, record)) return false;
  Zone edited = record;
  UnitConverter units(session_.reporter);
  ZoneSheet sheet({project, units, number, zoneDefaultColour(session_)}, edited);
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
  const std::int32_t number = pad.current().paths.at(row, column);
  AirflowPath record;
  if (number > 0) {
    if (!project.getPath(session_.reporter, number, record)) return false;
  } else {
    // A new path takes its placement from the cell's surroundings.
    record = project.newPath(pathPlacementAt(pad, row, column));
  }
  UnitConverter units(session_.reporter);
  const Level* level = project.current();
  PathSheetContext context{project, units, session_.config.defaultUnitSystem,
                           level ? level->delHt : 3.0f, number > 0 ? number : 0};
  AirflowPath edited = record;
  PathSheet sheet(context, edited);
  sheet.setHost(&host_);
  if (!host_.run(sheet)) return false;
  const AirflowPath& stored =
      storeEditedPath(project, number > 0 ? number : 0, number > 0 ? &record : nullptr, edited,
                      sheet.filterDeleted());
  // The sheet's element dialogs may have redrawn the level; the cell is written afterwards.
  LevelLayers& l = life_.pad().current();
  l.paths.at(row, column) = stored.number;
  // The icon comes from the stored path, which storeEditedPath set from its element.
  l.sketch.at(row, column) = stored.icn;
  life_.host().markModified();
  return true;
}

}  // namespace mz
