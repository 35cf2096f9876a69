/*
 * Backs the Data list of source/sink elements, and the New and Edit dialogs that a super element's
 * sheet opens on its sub-elements. createElement runs the model chooser, then the chosen model's
 * sheet on a fresh element, which OK appends to the project's list. editElement runs the sheet on
 * a copy and swaps it in only on OK. The list-model overrides map rows to list positions and back
 * by address. Deletion is refused with the first user that usedBy finds among placed source/sinks
 * and super elements.
 */
#include "app/data/DataSources.h"

#include <algorithm>

#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "model/ElementTypes.h"

namespace mz {

namespace {

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string usedText(std::string_view name, std::string_view user) {
  std::string text = "Element ";
  text.append(name).append(" is used by ").append(user).append(" and cannot be deleted.");
  return text;
}

// True only for a super element whose SuperSource data lists the reference among its sub-elements;
// any other type holds none.
bool holdsElement(const SourceElement& super, Ref<SourceElement> ref) {
  const auto* data = std::get_if<SuperSource>(&super.typeData);
  return data && std::find(data->subElements.begin(), data->subElements.end(), ref) !=
                     data->subElements.end();
}

}  // namespace

std::string sourceNotEditableText(std::int16_t type) {
  std::string text = "Source/sink elements of type ";
  text.append(typeKeyword(kSourceElementKeywords, type)).append(" cannot be edited.");
  return text;
}

SourceElementsData::SourceElementsData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

// A super element's sheet reaches back through these callbacks, so its New and Edit run the same
// dialogs as the Data menu. New passes superAvailable as false. The callbacks capture this, so the
// context must not outlive this object.
SourceSheetContext SourceElementsData::context() {
  Project& project = target_.project();
  SourceSheetContext c{session_.reporter, units_, project.species, project.sourceElements, {}, {}};
  c.newSubElement = [this](SheetHost& host) { return createElement(host, false); };
  // The sheet hands over its own element, so the stored one is looked up by reference. A reference
  // not in the list gives false without opening a dialog.
  c.editSubElement = [this](SheetHost& host, const SourceElement& element) {
    auto& list = target_.project().sourceElements;
    SourceElement* stored = list.find(ElementList<SourceElement>::ref(&element));
    return stored && editElement(host, *stored);
  };
  return c;
}

const SourceElement* SourceElementsData::createElement(SheetHost& host, bool superAvailable) {
  SourceModelChooser chooser(session_.reporter, session_.dialogs.lastSourceModel, superAvailable);
  chooser.setHost(&host);
  if (!host.run(chooser)) return nullptr;
  const std::int16_t type = chooser.chosenType();
  // The choice is stored before the sheet runs, so the next chooser starts on it even when this
  // sheet is cancelled.
  session_.dialogs.lastSourceModel = type;
  SourceSheetContext c = context();
  SourceElement fresh = newSourceElement(type);
  if (type != SourceType::Sup)
    fresh.species = ElementList<Species>::ref(target_.project().species.first());
  std::unique_ptr<Sheet> sheet = makeSourceElementSheet(c, fresh);
  // A type with no sheet ends the creation the same way a cancel does.
  if (!sheet) return nullptr;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return nullptr;
  // Nothing is added before OK. The address returned is the list's element, which rowOf maps back
  // to a row.
  return &target_.project().sourceElements.addElement(fresh);
}

bool SourceElementsData::editElement(SheetHost& host, SourceElement& element) {
  // The kept types are refused with a notice before any sheet opens.
  if (!sourceTypeEditable(element.type)) {
    session_.reporter.showMessage(1, {sourceNotEditableText(element.type)});
    return false;
  }
  SourceSheetContext c = context();
  SourceElement copy = element;
  std::unique_ptr<Sheet> sheet = makeSourceElementSheet(c, copy);
  if (!sheet) return false;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return false;
  target_.project().sourceElements.replaceElement(session_.reporter, element, copy);
  return true;
}

std::optional<std::string> SourceElementsData::usedBy(const SourceElement& element) const {
  const Project& project = target_.project();
  const Ref<SourceElement> ref = ElementList<SourceElement>::ref(&element);
  // Placed source/sinks occupy slots 1 up to the capacity, with empty slots where at() gives null;
  // the message names the slot number.
  for (int n = 1; n <= project.sourceSinks.capacity(); ++n)
    if (const SourceSink* css = project.sourceSinks.at(n); css && css->element == ref)
      return usedText(element.name, std::string("source/sink ").append(std::to_string(n)));
  for (const SourceElement& other : project.sourceElements.all())
    if (holdsElement(other, ref)) {
      std::string user = "super source/sink ";
      user += other.name;
      return usedText(element.name, user);
    }
  return std::nullopt;
}

std::vector<ElementRow> SourceElementsData::rows() const {
  std::vector<ElementRow> out;
  for (const SourceElement& e : target_.project().sourceElements.all()) {
    std::string type(typeKeyword(kSourceElementKeywords, e.type));
    if (sourceTypeEditable(e.type)) type.append(": ").append(sourceModelName(e.type));
    out.push_back({e.name, type, e.description});
  }
  return out;
}

// A linear search by address. A null pointer from a cancelled creation matches no element and
// gives nothing.
std::optional<std::size_t> SourceElementsData::rowOf(const SourceElement* element) const {
  const auto& list = target_.project().sourceElements;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == element) return i;
  return std::nullopt;
}

std::optional<std::size_t> SourceElementsData::create(SheetHost& host) {
  return rowOf(createElement(host, true));
}

std::optional<std::size_t> SourceElementsData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().sourceElements;
  // A stale row beyond the list is ignored instead of opening a dialog.
  if (row >= list.size()) return std::nullopt;
  SourceElement& element = list[row];
  if (!editElement(host, element)) return std::nullopt;
  return rowOf(&element);
}

std::optional<std::string> SourceElementsData::deleteRefusal(std::size_t row) const {
  const auto& list = target_.project().sourceElements;
  if (row >= list.size()) return std::nullopt;
  return usedBy(list[row]);
}

void SourceElementsData::remove(std::size_t row) {
  auto& list = target_.project().sourceElements;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

}  // namespace mz
