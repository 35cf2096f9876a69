/*
 * Connects the library manager to the Data menu's element models. The registry's library entry
 * turns a word into a ManagedKind and runs a LibraryManager on the current project; the manager's
 * open and deleteRefusal callbacks each build a fresh ElementListModel of that kind over either
 * the project or the manager's store, then work on the model's rows by name. A change reported by
 * the manager marks the project modified.
 */
#include "app/data/DataLibrary.h"

#include <memory>

#include "app/data/DataAirflow.h"
#include "app/data/DataDialogs.h"
#include "app/data/DataDucts.h"
#include "app/data/DataFilters.h"
#include "app/data/DataSchedules.h"
#include "app/data/DataSources.h"
#include "app/data/DataSpecies.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "library/LibraryManager.h"

namespace mz {

namespace {

// The unit family new schedules made in the manager start in.
constexpr int kNewScheduleFamily = 1;

// The Data menu's model of the kind over `target`; schedules of the family of `name`.
std::unique_ptr<ElementListModel> modelOf(Session& session, DataTarget target, ManagedKind kind,
                                          std::string_view name) {
  Project& store = target.project();
  // An empty name or a name not in the list falls back to kNewScheduleFamily; otherwise the named
  // schedule's utyp picks the family, so the model lists the schedules of the edited one's family.
  auto familyOf = [&](auto& list) {
    const auto* e = name.empty() ? nullptr : list.findElement(name);
    return e ? WeekSchedule::heldUnitType(e->utyp) : kNewScheduleFamily;
  };
  switch (kind) {
    case ManagedKind::Species:
      return std::make_unique<SpeciesData>(session, target);
    case ManagedKind::WeekSchedules:
      return std::make_unique<WeekSchedulesData>(session, target, familyOf(store.weekSchedules));
    case ManagedKind::DaySchedules:
      return std::make_unique<DaySchedulesData>(session, target, familyOf(store.daySchedules));
    case ManagedKind::WindProfiles:
      return std::make_unique<WindProfilesData>(session, target);
    case ManagedKind::AirflowElements:
      return std::make_unique<AirflowElementsData>(session, target);
    case ManagedKind::DuctElements:
      return std::make_unique<DuctElementsData>(session, target);
    case ManagedKind::SourceElements:
      return std::make_unique<SourceElementsData>(session, target);
    case ManagedKind::Filters:
      return std::make_unique<FilterElementsData>(session, target);
    case ManagedKind::Reactions:
      return std::make_unique<ReactionsData>(session, target);
    case ManagedKind::OccupancySchedules:
      return std::make_unique<OccupancySchedulesData>(session, target);
    // Super elements have no model here, so open returns nothing and deleteRefusal falls back to
    // storeReferrer.
    case ManagedKind::SuperElements:
      return nullptr;
  }
  return nullptr;
}

DataTarget targetOf(ProjectLife& life, ManagerSide side, Project& store) {
  // The project side works through the ProjectLife; the other side works straight on the manager's
  // store.
  return side == ManagerSide::Project ? DataTarget(life) : DataTarget(store);
}

std::optional<std::size_t> rowNamed(const ElementListModel& model, std::string_view name) {
  // Names are compared exactly against the model's rows, and the first match wins.
  const std::vector<ElementRow> rows = model.rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) return i;
  return std::nullopt;
}

ManagerDialogs managerDialogs(Session& session, ProjectLife& life) {
  ManagerDialogs d;
  d.open = [&session, &life](SheetHost& host, ManagedKind kind, ManagerSide side, Project& store,
                             std::string_view name) -> std::optional<std::string> {
    std::unique_ptr<ElementListModel> model =
        modelOf(session, targetOf(life, side, store), kind, name);
    if (!model) return std::nullopt;
    std::optional<std::size_t> row;
    // An empty name means create; a name not found among the rows opens nothing and returns no
    // name.
    if (name.empty()) {
      row = model->create(host);
    } else if (const std::optional<std::size_t> at = rowNamed(*model, name)) {
      row = model->edit(host, *at);
    }
    if (!row) return std::nullopt;
    // Rows are read again after the sheet, so the name returned is the element's name after the
    // edit, which may differ from the one passed in.
    const std::vector<ElementRow> rows = model->rows();
    return *row < rows.size() ? std::optional<std::string>(rows[*row].name) : std::nullopt;
  };
  d.deleteRefusal = [&session, &life](ManagedKind kind, ManagerSide side, Project& store,
                                      std::string_view name) -> std::optional<std::string> {
    std::unique_ptr<ElementListModel> model =
        modelOf(session, targetOf(life, side, store), kind, name);
    if (!model) return storeReferrer(kind, store, name);
    const std::optional<std::size_t> row = rowNamed(*model, name);
    return row ? model->deleteRefusal(*row) : std::nullopt;
  };
  return d;
}

}  // namespace

void bindLibraryDialog(DataDialogs& dialogs, Session& session, ProjectLife& life) {
  // One LibraryPaths object is made per binding and held by the entry, so every opening of the
  // manager is handed that same object.
  auto paths = std::make_shared<LibraryPaths>();
  // An older library is converted onto the per-user backup, never over the file opened.
  paths->backup = session.files.libraryBackup;
  // Session and life are captured by reference, so both must outlive the registry entry.
  dialogs.library = [&session, &life, paths](SheetHost& host, std::string_view word) {
    const std::optional<ManagedKind> kind = managedKindOfWord(word);
    if (!kind) return false;
    LibraryManager manager(session.reporter, life.project(), *kind, *paths,
                           managerDialogs(session, life));
    const bool changed = runLibraryManager(host, session.reporter, manager);
    // Both the project's own modified mark and the host's are set, and only when the manager
    // reports a change.
    if (changed) {
      life.project().marks.modified = true;
      life.host().markModified();
    }
    return changed;
  };
}

}  // namespace mz
