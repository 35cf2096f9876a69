/*
 * Fills choice and list fields with entry names and reads the chosen name back. Entries that begin
 * with a space count as markers, not names, so chosenName returns an empty name for them.
 * bindElementPick ties a choice field and its Edit, New and Library buttons to one shared
 * ElementPick, so show, onChoose and each press use the same callbacks and refresh the same way.
 */
#include "sheets/PickLists.h"

#include <algorithm>
#include <memory>

#include "sheets/Sheet.h"

namespace mz {
namespace {

bool isMarker(std::string_view entry) {
  // A leading space marks an entry such as a placeholder, never an entry name.
  return entry.starts_with(' ');
}

// The index of the entry equal to name, or -1.
int indexOf(const Field& field, std::string_view name) {
  // The first equal entry wins.
  for (std::size_t i = 0; i < field.choices.size(); ++i)
    if (field.choices[i] == name) return static_cast<int>(i);
  return -1;
}

void notifyChoice(Field& list, bool notify) {
  // onChoose runs only when notification is asked for, something is selected and a handler is set.
  if (notify && list.selected >= 0 && list.onChoose) list.onChoose(list, list.selected);
}

}  // namespace

std::string_view chosenName(const Field& field) {
  // No selection, or an index past the entries, gives an empty name.
  if (field.selected < 0 || static_cast<std::size_t>(field.selected) >= field.choices.size())
    return {};
  const std::string& entry = field.choices[static_cast<std::size_t>(field.selected)];
  return isMarker(entry) ? std::string_view() : std::string_view(entry);
}

int fillNameChoice(Field& field, std::span<const std::string_view> names, std::string_view current,
                   bool mayBeEmpty) {
  field.choices.clear();
  // The none entry heads an optional list. Otherwise a marker passed as current, such as the
  // required entry, heads the list so it can show as selected.
  if (mayBeEmpty)
    field.choices.emplace_back(kNoneEntry);
  else if (isMarker(current))
    field.choices.emplace_back(current);
  for (std::string_view name : names) field.choices.emplace_back(name);
  // A current name not found selects entry 0; the count returned covers the names only, never the
  // marker.
  field.selected = std::max(indexOf(field, current), 0);
  // An empty list selects -1.
  if (field.choices.empty()) field.selected = -1;
  return static_cast<int>(names.size());
}

void bindElementPick(Field& choice, ElementPick pick, PickButtons buttons, Field* description) {
  // One pick shared by the choice and its buttons.
  auto shared = std::make_shared<ElementPick>(std::move(pick));
  // refresh holds the choice by reference, so the choice Field must stay at its address while
  // bound.
  auto refresh = [shared, &choice] {
    if (shared->changed)
      shared->changed();
    else if (choice.show)
      choice.show(choice);
  };
  choice.show = [shared, description](Field& f) {
    const std::vector<NamedEntry> entries = shared->entries();
    const std::string_view current = shared->linked();
    // A pick with a family is shown as a schedule picker, filtered to that family.
    if (shared->family) {
      fillSchedulePicker(f, entries, *shared->family, current, description);
      return;
    }
    std::vector<std::string_view> names;
    std::string_view shown;
    for (const NamedEntry& entry : entries) {
      names.push_back(entry.name);
      if (!current.empty() && entry.name == current) shown = entry.description;
    }
    // With no link on a pick that may not be empty, the required marker is shown and selected.
    const bool required = current.empty() && !shared->mayBeEmpty;
    fillNameChoice(f, names, required ? kRequiredEntry : current, shared->mayBeEmpty);
    if (description) description->text = shown;
  };
  choice.onChoose = [shared, refresh](Field& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= f.choices.size()) return false;
    f.selected = index;
    const std::string_view name = chosenName(f);
    // A marker is refused unless the pick may be empty, in which case an empty name is linked.
    if (name.empty() && !shared->mayBeEmpty) return false;
    // When link refuses the name, the choice fails and nothing is refreshed.
    if (!shared->link(name)) return false;
    refresh();
    return true;
  };
  auto press = [refresh](Field* button, const std::function<bool()>& action) {
    // Buttons the caller does not have are passed as null and skipped.
    if (!button) return;
    button->onPress = [action, refresh](Field&) {
      // Without an action, or when the action reports failure, the press fails without a refresh.
      if (!action || !action()) return false;
      refresh();
      return true;
    };
  };
  press(buttons.edit, shared->edit);
  press(buttons.make, shared->make);
  press(buttons.library, shared->library);
}

SchedulePick fillSchedulePicker(Field& field, std::span<const NamedEntry> schedules, int family,
                                std::string_view current, Field* description, Field* editButton) {
  // The list always starts with the none entry; pick.count counts only the schedules of the
  // family.
  field.choices.assign(1, std::string(kNoneEntry));
  SchedulePick pick{0, {}, false};
  for (const NamedEntry& schedule : schedules) {
    if (schedule.family != family) continue;
    field.choices.emplace_back(schedule.name);
    ++pick.count;
    if (!current.empty() && schedule.name == current) {
      // The match sets the selection, description and flag; with duplicate names, a later match
      // overrides an earlier one.
      field.selected = static_cast<int>(field.choices.size()) - 1;
      pick.description = schedule.description;
      pick.scheduleChosen = true;
    }
  }
  // Without a match the none entry is selected and the Edit button is disabled.
  if (!pick.scheduleChosen) field.selected = 0;
  if (description) description->text = pick.description;
  if (editButton) editButton->enabled = pick.scheduleChosen;
  return pick;
}

int fillNameList(Field& list, std::span<const std::string_view> names, std::string_view current,
                 bool notify) {
  list.choices.assign(names.begin(), names.end());
  // Here a name not in the list selects -1, unlike fillNameChoice.
  list.selected = indexOf(list, current);
  notifyChoice(list, notify);
  return static_cast<int>(names.size());
}

int fillFamilyList(Field& list, std::span<const NamedEntry> entries, int family,
                   std::string_view current, bool notify) {
  list.choices.clear();
  for (const NamedEntry& entry : entries)
    if (entry.family == family) list.choices.emplace_back(entry.name);
  list.selected = indexOf(list, current);
  notifyChoice(list, notify);
  // The count covers only the entries of the given family.
  return static_cast<int>(list.choices.size());
}

bool fillSpeciesPicker(Field& field, std::span<const NamedEntry> species, std::string_view current,
                       bool mayBeEmpty, Field* description) {
  field.choices.clear();
  // With no species, one disabled placeholder entry is shown, the description is cleared and
  // disabled, and false is returned.
  if (species.empty()) {
    field.choices.emplace_back("No Species defined");
    field.selected = 0;
    field.enabled = false;
    if (description) {
      description->text.clear();
      description->enabled = false;
    }
    return false;
  }
  if (mayBeEmpty)
    field.choices.emplace_back(kNoneEntry);
  else if (current.empty())
    field.choices.emplace_back(kRequiredEntry);
  std::string_view shown;
  for (const NamedEntry& entry : species) {
    field.choices.emplace_back(entry.name);
    if (!current.empty() && entry.name == current) shown = entry.description;
  }
  // An empty current selects entry 0, which is the none entry or the required marker. A name not
  // found also falls back to 0.
  field.selected = current.empty() ? 0 : std::max(indexOf(field, current), 0);
  field.enabled = true;
  if (description) {
    description->text = shown;
    description->enabled = true;
  }
  return true;
}

int fillContaminantList(Field& list, std::span<const ContaminantEntry> contaminants) {
  list.choices.clear();
  for (const ContaminantEntry& c : contaminants)
    list.choices.push_back(std::string(c.name) + (c.trace ? "" : " <non-trace>"));
  // The placeholder still leaves the returned count at 0.
  if (contaminants.empty()) list.choices.emplace_back("No contaminants");
  list.selected = 0;
  return static_cast<int>(contaminants.size());
}

}  // namespace mz
