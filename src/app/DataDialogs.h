#pragma once
// The data dialogs that the component sheets open from their buttons: new and edit airflow
// element, filter, week schedule, the occupant's week, wind profile, kinetic reaction, and the
// library. Each kind's dialogs are bound here by the module that owns them when it exists; an
// entry left unbound disables its buttons (with the reason as the button's note), while the
// sheets' choosers still list and choose what the project holds.
//
// Changes made through these dialogs go to the project's data lists at once, as the data
// dialogs themselves end with OK; the component sheet's own record waits for its OK.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "elements/AfeChooser.h"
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
  // A new filter on a filter element, or an edit of the filter's loadings (the filter sheets).
  std::function<bool(SheetHost&, Filter&)> newFilter;
  std::function<bool(SheetHost&, Filter&)> editFilter;
  // A new week schedule of a unit family, or an edit of one.
  std::function<Ref<WeekSchedule>(SheetHost&, int family)> newWeekSchedule;
  std::function<bool(SheetHost&, Ref<WeekSchedule>)> editWeekSchedule;
  // The twelve occupancy schedules of an occupant's week.
  std::function<bool(SheetHost&, Exposure&)> editOccupantWeek;
  std::function<Ref<WindProfile>(SheetHost&)> newWindProfile;
  std::function<bool(SheetHost&, Ref<WindProfile>)> editWindProfile;
  std::function<Ref<KineticReaction>(SheetHost&)> newReaction;
  std::function<bool(SheetHost&, Ref<KineticReaction>)> editReaction;
  // The library manager on the kind of the button's list.
  std::function<bool(SheetHost&, std::string_view kind)> library;
};

// The project's week schedules as a schedule picker lists them: name, description and family.
inline std::vector<NamedEntry> weekScheduleEntries(const Project& project) {
  std::vector<NamedEntry> weeks;
  for (const WeekSchedule& w : project.weekSchedules.all())
    weeks.push_back({w.name, w.description, w.utyp});
  return weeks;
}

// A button that opens a data dialog: enabled only while the dialog is bound and `allowed`
// holds.
template <class Fn>
void enableDialogButton(Field& button, const Fn& dialog, bool allowed = true) {
  button.enabled = static_cast<bool>(dialog) && allowed;
}

}  // namespace mz
