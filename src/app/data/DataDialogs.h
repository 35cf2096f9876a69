#pragma once
// The data dialogs that the component sheets open from their buttons: new and edit airflow
// element, filter, week schedule, the occupant's week, wind profile, kinetic reaction, and the
// library. The sheet host carries them (SheetHost::dataDialogs). Each kind's dialogs are bound
// by the module that owns them when it exists; an entry left unbound disables its buttons, with
// a note that names what is missing, while the sheets' choosers still list and choose what the
// project holds.
//
// Changes made through these dialogs go to the project's data lists at once, as the data
// dialogs themselves end with OK; the component sheet's own record waits for its OK. A sheet
// that holds a work copy of what such a dialog changed takes the change into its copy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "elements/sheets/AfeChooser.h"
#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

struct Exposure;

struct DataDialogs {
  // The model chooser and the type's sheet: the element made (inserted into the project's
  // list), or none when cancelled.
  std::function<Ref<AirflowElement>(SheetHost&, ModelChoiceRules)> newAirflowElement;
  // The element's sheet; whether it ended with OK (the element is then changed in the list).
  std::function<bool(SheetHost&, Ref<AirflowElement>)> editAirflowElement;
  // The duct model chooser and the type's sheet (the element made, inserted into the project's
  // list, or none), and the element's sheet (whether it ended with OK).
  std::function<Ref<DuctElement>(SheetHost&)> newDuctElement;
  std::function<bool(SheetHost&, Ref<DuctElement>)> editDuctElement;
  // A new filter on a filter element, or an edit of the filter's loadings (the filter sheets).
  std::function<bool(SheetHost&, Filter&)> newFilter;
  std::function<bool(SheetHost&, Filter&)> editFilter;
  // A new week schedule of a unit family, or an edit of one.
  std::function<Ref<WeekSchedule>(SheetHost&, int family)> newWeekSchedule;
  std::function<bool(SheetHost&, Ref<WeekSchedule>)> editWeekSchedule;
  // The twelve occupancy schedules of an occupant's week.
  std::function<bool(SheetHost&, Exposure&)> editOccupantWeek;
  // A new occupancy schedule (inserted into the project's list), or an edit of one.
  std::function<Ref<OccupancySchedule>(SheetHost&)> newOccupancySchedule;
  std::function<bool(SheetHost&, Ref<OccupancySchedule>)> editOccupancySchedule;
  std::function<Ref<WindProfile>(SheetHost&)> newWindProfile;
  std::function<bool(SheetHost&, Ref<WindProfile>)> editWindProfile;
  std::function<Ref<KineticReaction>(SheetHost&)> newReaction;
  std::function<bool(SheetHost&, Ref<KineticReaction>)> editReaction;
  // The source/sink model chooser and the model's sheet (the element made, inserted into the
  // project's list, or none), and the element's sheet (whether it ended with OK).
  std::function<Ref<SourceElement>(SheetHost&)> newSourceElement;
  std::function<bool(SheetHost&, Ref<SourceElement>)> editSourceElement;
  // The library manager on the kind of the button's list.
  std::function<bool(SheetHost&, std::string_view kind)> library;
  // "Weather and Wind Parameters" on the project itself; whether it ended with OK.
  std::function<bool(SheetHost&)> editWeather;
};

// The notes of buttons whose dialogs are not bound.
namespace unbound_note {
inline constexpr std::string_view kAirflowElements =
    "Airflow element dialogs are not available yet";
inline constexpr std::string_view kDuctElements = "Duct element dialogs are not available yet";
inline constexpr std::string_view kFilters = "Filters are not available yet";
inline constexpr std::string_view kWeekSchedules = "Week schedules are not available yet";
inline constexpr std::string_view kOccupancy = "Occupancy schedules are not available yet";
inline constexpr std::string_view kWindProfiles = "Wind profiles are not available yet";
inline constexpr std::string_view kReactions = "Kinetic reactions are not available yet";
inline constexpr std::string_view kSourceElements =
    "Source/sink element dialogs are not available yet";
inline constexpr std::string_view kLibrary = "The library is not available yet";
inline constexpr std::string_view kWeather = "The weather dialog is not available yet";
}  // namespace unbound_note

// The notice of a component sheet left without the element it needs.
inline constexpr std::string_view kNameMustBeSelected =
    "A Name must be selected. You can do one of the following:\n1) Select from the Name "
    "drop-down list,\n2) Create a new element by clicking the 'New Element' button, or\n3) "
    "CANCEL";

// The data dialogs of the sheet's host; none bound when it has no host or its host carries none.
inline const DataDialogs& dataDialogs(const Sheet& sheet) {
  static const DataDialogs none;
  const SheetHost* host = sheet.host();
  return host && host->dataDialogs() ? *host->dataDialogs() : none;
}

// The project's week schedules as a schedule picker lists them: name, description and family.
inline std::vector<NamedEntry> weekScheduleEntries(const Project& project) {
  std::vector<NamedEntry> weeks;
  for (const WeekSchedule& w : project.weekSchedules.all())
    weeks.push_back({w.name, w.description, w.utyp});
  return weeks;
}

// A button that opens a data dialog: enabled only while the dialog is bound and `allowed`
// holds; an unbound dialog's button notes what is missing.
template <class Fn>
void enableDialogButton(Field& button, const Fn& dialog, std::string_view unbound,
                        bool allowed = true) {
  const bool bound = static_cast<bool>(dialog);
  button.enabled = bound && allowed;
  button.tooltip = bound ? std::string() : std::string(unbound);
}
template <class Fn>
void enableDialogButton(Field* button, const Fn& dialog, std::string_view unbound,
                        bool allowed = true) {
  if (button) enableDialogButton(*button, dialog, unbound, allowed);
}

// A pick of an element of `list` into `link`, without its buttons' dialogs.
template <class T>
ElementPick elementPick(ElementList<T>& list, Ref<T>& link, bool mayBeEmpty = true) {
  ElementPick pick;
  pick.mayBeEmpty = mayBeEmpty;
  pick.entries = [&list] {
    std::vector<NamedEntry> entries;
    for (const T& e : list.all()) {
      NamedEntry entry{e.name, e.description};
      if constexpr (requires { e.utyp; }) entry.family = e.utyp;
      entries.push_back(entry);
    }
    return entries;
  };
  pick.linked = [&list, &link] { return elementName(list, link); };
  pick.link = [&list, &link](std::string_view name) {
    const T* e = name.empty() ? nullptr : list.findElement(name);
    if (!name.empty() && !e) return false;
    link = ElementList<T>::ref(e);
    return true;
  };
  return pick;
}

// The library manager on one kind of list.
inline std::function<bool()> libraryAction(Sheet& sheet, std::string_view kind) {
  return [&sheet, kind] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.library && dialogs.library(*sheet.host(), kind);
  };
}

// The picks of each kind of data element with their Edit, New and Library dialogs.
inline ElementPick weekSchedulePick(Sheet& sheet, Project& project, Ref<WeekSchedule>& link,
                                    int family) {
  ElementPick pick = elementPick(project.weekSchedules, link);
  pick.family = family;
  pick.edit = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.editWeekSchedule && link &&
           dialogs.editWeekSchedule(*sheet.host(), link);
  };
  pick.make = [&sheet, &link, family] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    if (!sheet.host() || !dialogs.newWeekSchedule) return false;
    const Ref<WeekSchedule> made = dialogs.newWeekSchedule(*sheet.host(), family);
    if (made) link = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(sheet, "schedule");
  return pick;
}

inline ElementPick reactionPick(Sheet& sheet, Project& project, Ref<KineticReaction>& link) {
  ElementPick pick = elementPick(project.reactions, link);
  pick.edit = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.editReaction && link &&
           dialogs.editReaction(*sheet.host(), link);
  };
  pick.make = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    if (!sheet.host() || !dialogs.newReaction) return false;
    const Ref<KineticReaction> made = dialogs.newReaction(*sheet.host());
    if (made) link = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(sheet, "reaction");
  return pick;
}

inline ElementPick windProfilePick(Sheet& sheet, Project& project, Ref<WindProfile>& link) {
  ElementPick pick = elementPick(project.windProfiles, link);
  pick.edit = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.editWindProfile && link &&
           dialogs.editWindProfile(*sheet.host(), link);
  };
  pick.make = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    if (!sheet.host() || !dialogs.newWindProfile) return false;
    const Ref<WindProfile> made = dialogs.newWindProfile(*sheet.host());
    if (made) link = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(sheet, "wind");
  return pick;
}

// An airflow element is required; the model chooser of New Element offers what `rules` allow.
inline ElementPick airflowElementPick(Sheet& sheet, Project& project, Ref<AirflowElement>& link,
                                      std::function<ModelChoiceRules()> rules) {
  ElementPick pick = elementPick(project.airflowElements, link, false);
  pick.edit = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.editAirflowElement && link &&
           dialogs.editAirflowElement(*sheet.host(), link);
  };
  pick.make = [&sheet, &link, rules] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    if (!sheet.host() || !dialogs.newAirflowElement) return false;
    const Ref<AirflowElement> made = dialogs.newAirflowElement(*sheet.host(), rules());
    if (made) link = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(sheet, "airflow");
  return pick;
}

// A source/sink element is required.
inline ElementPick sourceElementPick(Sheet& sheet, Project& project, Ref<SourceElement>& link) {
  ElementPick pick = elementPick(project.sourceElements, link, false);
  pick.edit = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    return sheet.host() && dialogs.editSourceElement && link &&
           dialogs.editSourceElement(*sheet.host(), link);
  };
  pick.make = [&sheet, &link] {
    const DataDialogs& dialogs = dataDialogs(sheet);
    if (!sheet.host() || !dialogs.newSourceElement) return false;
    const Ref<SourceElement> made = dialogs.newSourceElement(*sheet.host());
    if (made) link = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(sheet, "source");
  return pick;
}

// The pick's buttons: each enabled while its dialog is bound and `allowed` holds, Edit only
// while an element is linked; `unbound` notes a missing Edit or New dialog.
template <class Edit, class Make>
void enablePickButtons(const PickButtons& buttons, const Edit& edit, const Make& make,
                       std::string_view unbound, const DataDialogs& dialogs, bool allowed,
                       bool linked) {
  enableDialogButton(buttons.edit, edit, unbound, allowed && linked);
  enableDialogButton(buttons.make, make, unbound, allowed);
  enableDialogButton(buttons.library, dialogs.library, unbound_note::kLibrary, allowed);
}

}  // namespace mz
