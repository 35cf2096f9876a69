#pragma once
// The pick lists of names that many dialogs share: schedules, species, contaminants and other
// named records, filled into a sheet's choice and list fields. The lists know nothing of the
// records themselves; a dialog passes the names (and descriptions and unit families) in list
// order:
//
//   std::vector<NamedEntry> weeks;
//   for (const WeekSchedule& w : weekSchedules) weeks.push_back({w.name, w.description, w.utyp});
//   fillSchedulePicker(*findField("schedule"), weeks, 1, work_.scheduleName,
//                      findField("scheduleDesc"), findField("editSchedule"));
//
// Entries that begin with a blank (" <none>", " <required>") are markers, not names: no name
// begins with a blank. chosenName() gives the name behind a choice.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

struct Field;

inline constexpr std::string_view kNoneEntry = " <none>";
inline constexpr std::string_view kRequiredEntry = " <required>";

// A named record of a list: its name, its description and the unit family it belongs to
// (schedules; 0 where there is none).
struct NamedEntry {
  std::string_view name;
  std::string_view description = {};
  int family = 0;
};

// The name behind the field's selected entry; empty for a marker entry or no selection.
std::string_view chosenName(const Field& field);

// A drop-down of names. When the field may stay empty " <none>" comes first; otherwise a current
// name that is a marker (" <required>") comes first. Then every name in list order. The entry
// equal to current is selected, the first when none is. Returns the number of names.
int fillNameChoice(Field& field, std::span<const std::string_view> names, std::string_view current,
                   bool mayBeEmpty);

// A data element (a schedule, a reaction, a wind profile, an airflow element) chosen by name
// into the link that names it, with the Edit, New and Library buttons beside the choice.
struct ElementPick {
  // The elements in list order; with `family` set, only that unit family's are listed.
  std::function<std::vector<NamedEntry>()> entries;
  std::optional<int> family;
  // " <none>" first, the link may stay empty; otherwise " <required>" shows while it is.
  bool mayBeEmpty = true;
  // The linked element's name, empty for none.
  std::function<std::string_view()> linked;
  // Links the element of that name (an empty name: none); false when there is no such element.
  std::function<bool(std::string_view)> link;
  // The buttons' dialogs: each returns whether it changed something (a new element is linked
  // by `make` itself).
  std::function<bool()> edit;
  std::function<bool()> make;
  std::function<bool()> library;
  // After the link or the elements changed; the choice is shown again when this is unset.
  std::function<void()> changed;
};
struct PickButtons {
  Field* edit = nullptr;
  Field* make = nullptr;
  Field* library = nullptr;
};

// Gives the choice field its show and choose handlers and the buttons their press handlers. The
// description field, when given, shows the linked element's description. Which buttons are
// enabled is left to the sheet's own rules.
void bindElementPick(Field& choice, ElementPick pick, PickButtons buttons = {},
                     Field* description = nullptr);

// The schedule picker of one unit family: " <none>", then every schedule of that family. The
// current schedule (empty: none) is selected. The description field, when given, shows the
// selected schedule's description; the edit button, when given, is enabled only while a
// schedule is chosen. After a choice, call it again with the chosen name.
struct SchedulePick {
  int count;  // schedules listed
  std::string_view description;
  bool scheduleChosen;
};
SchedulePick fillSchedulePicker(Field& field, std::span<const NamedEntry> schedules, int family,
                                std::string_view current, Field* description = nullptr,
                                Field* editButton = nullptr);

// A list box of names with current selected (-1 when it is not among them). With notify set the
// list's choice handler runs for that entry, as if the user had selected it. Returns the count.
int fillNameList(Field& list, std::span<const std::string_view> names, std::string_view current,
                 bool notify = false);
// The same for the entries of one unit family only (day or week schedules).
int fillFamilyList(Field& list, std::span<const NamedEntry> entries, int family,
                   std::string_view current, bool notify = false);

// The species picker. With species: " <none>" first when the field may be empty, " <required>"
// first when it must be set and nothing (empty current) is set yet, then the names; current is
// selected and the description field, when given, shows its description. Without species: the
// single entry "No Species defined", and the list and description disabled. Returns whether the
// picker is usable, so that the dialog can disable its other related controls with it.
bool fillSpeciesPicker(Field& field, std::span<const NamedEntry> species, std::string_view current,
                       bool mayBeEmpty, Field* description = nullptr);

// A simulated species, as the contaminant lists show it.
struct ContaminantEntry {
  std::string_view name;
  bool trace = true;
};
// One line per contaminant, " <non-trace>" after the name of a non-trace one, the first line
// selected; "No contaminants" alone when there are none. Returns the number of contaminants.
int fillContaminantList(Field& list, std::span<const ContaminantEntry> contaminants);

}  // namespace mz
