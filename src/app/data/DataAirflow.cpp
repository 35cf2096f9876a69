/*
 * Serves the project's airflow elements to the element list dialog: rows to show, creation through
 * the model chooser and then the chosen type's sheet, editing on a copy, and deletion with a
 * refusal text while the element is in use. The list methods call createElement and editElement,
 * which build their sheets from context(). The nested-element callbacks in that context call back
 * into these two methods, so a sheet can make or edit sub-elements. After a list change, a row
 * number is found again by the element's address.
 */
#include "app/data/DataAirflow.h"

#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "sketchpad/SketchProject.h"

namespace mz {

namespace {

// True only when `super` has super data listing `ref` as a sub-element; an element without super
// data holds nothing.
bool holdsElement(const AirflowElement& super, Ref<AirflowElement> ref) {
  const SuperAirflowData* data = super.superData();
  if (!data) return false;
  for (const SuperSubElement& sub : data->subElements)
    if (sub.element == ref) return true;
  return false;
}

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string usedText(std::string_view name, std::string_view user) {
  std::string text = "Element ";
  text.append(name).append(" is used by ").append(user).append(" and cannot be deleted.");
  return text;
}

}  // namespace

AirflowElementsData::AirflowElementsData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

NewElementDefaults AirflowElementsData::defaults() {
  const Project& project = target_.project();
  NewElementDefaults d;
  d.ip = project.settings.defaults.ud == 1;
  d.massFlowUnit = project.settings.defaults.uf;
  const Level* level = target_.project().current();
  // Falls back to 3 when there is no current level or its delHt is not positive; for example,
  // delHt 0 gives 3.
  d.levelHeight = level && level->delHt > 0.0f ? level->delHt : 3.0f;
  // Points into the session's dialog state, so whatever a sheet sets through it is still there for
  // later sheets.
  d.firstIpLeakagePending = &session_.dialogs.firstIpLeakagePending;
  return d;
}

AirflowSheetContext AirflowElementsData::context() {
  AirflowSheetContext c{session_.reporter, units_, target_.project().airflowElements,
                        defaults(),        {},     {}};
  // New sub-elements are chosen under the rules {nullopt, false}. An edit looks up the stored
  // element by the reference of the one it was given and reports false when the list no longer has
  // it.
  c.newSubElement = [this](SheetHost& host) {
    return createElement(host, ModelChoiceRules{std::nullopt, false});
  };
  c.editSubElement = [this](SheetHost& host, const AirflowElement& element) {
    ElementList<AirflowElement>& list = target_.project().airflowElements;
    AirflowElement* stored = list.find(ElementList<AirflowElement>::ref(&element));
    return stored && editElement(host, *stored);
  };
  return c;
}

const AirflowElement* AirflowElementsData::createElement(SheetHost& host, ModelChoiceRules rules) {
  AirflowModelChooser chooser(session_.reporter, session_.dialogs.lastAirflowModel, rules);
  chooser.setHost(&host);
  if (!host.run(chooser)) return nullptr;
  const std::int16_t type = chooser.chosenType();
  // Stored before the type's sheet runs, so a cancelled sheet still leaves the chosen type as the
  // next default.
  session_.dialogs.lastAirflowModel = type;
  AirflowSheetContext c = context();
  AirflowElement fresh = newAirflowElement(type, c.defaults);
  std::unique_ptr<Sheet> sheet = makeAirflowElementSheet(c, fresh);
  if (!sheet) return nullptr;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return nullptr;
  // The element enters the project only after OK; the returned address is the list's copy, not
  // `fresh`.
  return &target_.project().airflowElements.addElement(fresh);
}

bool AirflowElementsData::editElement(SheetHost& host, AirflowElement& element) {
  AirflowSheetContext c = context();
  AirflowElement copy = element;
  std::unique_ptr<Sheet> sheet = makeAirflowElementSheet(c, copy);
  // An element without the type data of its type (none is read so) has no sheet.
  if (!sheet) return false;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return false;
  // Compared before replaceElement, so the test sees the element as it stood before the edit.
  const bool iconChanged = copy.icon != element.icon;
  AirflowElement& stored =
      target_.project().airflowElements.replaceElement(session_.reporter, element, copy);
  // Uses the stored element, whose reference is the one paths hold.
  if (iconChanged) refreshPathIcons(stored);
  return true;
}

void AirflowElementsData::refreshPathIcons(const AirflowElement& element) {
  // Elements kept outside the project (a library's) have no drawing.
  ProjectLife* life = target_.life();
  if (!life) return;
  Project& project = target_.project();
  const Ref<AirflowElement> ref = ElementList<AirflowElement>::ref(&element);
  life->storeCurrentLevel();
  bool changed = false;
  for (std::size_t l = 0; l < project.levels.size(); ++l) {
    for (LevelItem& item : project.levels[l].items) {
      // Only items whose code lies in 23..31 are looked at; their number indexes project.paths.
      if (item.code < 23 || item.code > 31) continue;
      AirflowPath* path = project.paths.at(item.number);
      if (!path || path->element != ref) continue;
      const std::uint8_t code = pathIconCode(&element, path->dir);
      path->icn = code;
      // Records whether any item's code actually differed, so an icon change with no visible
      // effect causes no redraw.
      changed = changed || item.code != code;
      item.code = code;
    }
  }
  Level* current = project.current();
  // Redraws only when something changed, a current level exists and the pad is allocated; the
  // cursor is kept across showLevel.
  if (!changed || !current || !life->pad().allocated()) return;
  const CellPos cursor = life->pad().cursor();
  showLevel(life->pad(), project.levels, *current);
  life->pad().setCursor(cursor.row, cursor.column);
}

std::optional<std::string> AirflowElementsData::usedBy(const AirflowElement& element) const {
  const Project& project = target_.project();
  const Ref<AirflowElement> ref = ElementList<AirflowElement>::ref(&element);
  // Path numbers run from 1 to count. Paths are checked before super elements, and the first user
  // found is named, for example "Element X is used by path 4 and cannot be deleted."
  for (int n = 1; n <= project.paths.count(); ++n)
    if (const AirflowPath* path = project.paths.at(n); path && path->element == ref)
      return usedText(element.name, std::string("path ").append(std::to_string(n)));
  for (const AirflowElement& other : project.airflowElements.all())
    if (holdsElement(other, ref)) {
      std::string user = "super element ";
      user += other.name;
      return usedText(element.name, user);
    }
  return std::nullopt;
}

std::vector<ElementRow> AirflowElementsData::rows() const {
  std::vector<ElementRow> out;
  for (const AirflowElement& e : target_.project().airflowElements.all())
    out.push_back({e.name, airflowTypeText(e.type), e.description});
  return out;
}

// A null element, as from a cancelled create, matches no row and gives nothing.
std::optional<std::size_t> AirflowElementsData::rowOf(const AirflowElement* element) const {
  const auto& list = target_.project().airflowElements;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == element) return i;
  return std::nullopt;
}

std::optional<std::size_t> AirflowElementsData::create(SheetHost& host) {
  bool any = false;
  // True once any element with a type below kSuperAirflowType exists; it goes to the chooser as
  // the second rule.
  for (const AirflowElement& e : target_.project().airflowElements.all())
    any = any || e.type < kSuperAirflowType;
  return rowOf(createElement(host, ModelChoiceRules{std::nullopt, any}));
}

std::optional<std::size_t> AirflowElementsData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().airflowElements;
  // An out-of-range row gives nothing, as it does in deleteRefusal and remove.
  if (row >= list.size()) return std::nullopt;
  AirflowElement& element = list[row];
  if (!editElement(host, element)) return std::nullopt;
  return rowOf(&element);
}

std::optional<std::string> AirflowElementsData::deleteRefusal(std::size_t row) const {
  const auto& list = target_.project().airflowElements;
  if (row >= list.size()) return std::nullopt;
  return usedBy(list[row]);
}

void AirflowElementsData::remove(std::size_t row) {
  auto& list = target_.project().airflowElements;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

}  // namespace mz
