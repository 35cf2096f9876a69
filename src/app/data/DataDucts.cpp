/*
 * Backs the duct element list of the project a DataTarget names: rows for the list sheet, plus
 * create, edit and delete that run the duct model chooser and each type's sheet through the
 * caller's SheetHost. Rows are positions in the project's ductElements list, so create and edit
 * find the touched element again by its address through rowOf. Every edit works on a copy that
 * only OK writes back, and deletion is refused while any duct segment still refers to the element.
 */
#include "app/data/DataDucts.h"

#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "elements/sheets/DfeDlg.h"

namespace mz {

DuctElementsData::DuctElementsData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

DuctSheetContext DuctElementsData::context() {
  const Project& project = target_.project();
  NewElementDefaults d;
  // The new element's ip flag is set only when the project's ud setting is exactly 1; the
  // mass-flow unit is taken from uf as it stands.
  d.ip = project.settings.defaults.ud == 1;
  d.massFlowUnit = project.settings.defaults.uf;
  return {session_.reporter, units_, target_.project().ductElements, d};
}

const DuctElement* DuctElementsData::createElement(SheetHost& host,
                                                   std::optional<std::int16_t> preselected) {
  DuctModelChooser chooser(session_.reporter, preselected.value_or(session_.dialogs.lastDuctModel));
  chooser.setHost(&host);
  if (!host.run(chooser)) return nullptr;
  const std::int16_t type = chooser.chosenType();
  // Stored before the sheet runs, so the chooser preselects this type next time even if the user
  // then cancels the sheet.
  session_.dialogs.lastDuctModel = type;
  DuctSheetContext c = context();
  DuctElement fresh = newDuctElement(type, c.defaults);
  std::unique_ptr<Sheet> sheet = makeDuctElementSheet(c, fresh);
  if (!sheet) return nullptr;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return nullptr;
  return &target_.project().ductElements.addElement(fresh);
}

bool DuctElementsData::editElement(SheetHost& host, DuctElement& element) {
  DuctSheetContext c = context();
  // The sheet works on a copy, so Cancel leaves the stored element as it was; replaceElement is
  // reached only on OK.
  DuctElement copy = element;
  std::unique_ptr<Sheet> sheet = makeDuctElementSheet(c, copy);
  if (!sheet) return false;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return false;
  target_.project().ductElements.replaceElement(session_.reporter, element, copy);
  return true;
}

std::optional<std::string> DuctElementsData::usedBy(const DuctElement& element) const {
  const Project& project = target_.project();
  const Ref<DuctElement> ref = ElementList<DuctElement>::ref(&element);
  // Segments are numbered from 1 and a slot may be empty; the first segment using the element is
  // named, e.g. segment 3 gives "... is used by duct segment 3 and cannot be deleted."
  for (int n = 1; n <= project.ducts.count(); ++n)
    if (const DuctSegment* duct = project.ducts.at(n); duct && duct->element == ref) {
      // Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
      std::string text = "Element ";
      text.append(element.name)
          .append(" is used by duct segment ")
          .append(std::to_string(n))
          .append(" and cannot be deleted.");
      return text;
    }
  return std::nullopt;
}

std::vector<ElementRow> DuctElementsData::rows() const {
  std::vector<ElementRow> out;
  for (const DuctElement& e : target_.project().ductElements.all())
    out.push_back({e.name, ductTypeText(e.type), e.description});
  return out;
}

std::optional<std::size_t> DuctElementsData::rowOf(const DuctElement* element) const {
  const auto& list = target_.project().ductElements;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == element) return i;
  return std::nullopt;
}

std::optional<std::size_t> DuctElementsData::create(SheetHost& host) {
  return rowOf(createElement(host));
}

std::optional<std::size_t> DuctElementsData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().ductElements;
  if (row >= list.size()) return std::nullopt;
  DuctElement& element = list[row];
  if (!editElement(host, element)) return std::nullopt;
  return rowOf(&element);
}

std::optional<std::string> DuctElementsData::deleteRefusal(std::size_t row) const {
  const auto& list = target_.project().ductElements;
  if (row >= list.size()) return std::nullopt;
  return usedBy(list[row]);
}

void DuctElementsData::remove(std::size_t row) {
  auto& list = target_.project().ductElements;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

}  // namespace mz
