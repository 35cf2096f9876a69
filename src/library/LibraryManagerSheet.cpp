/*
 * Lays out the manager's single page and binds its fields to a LibraryManager: the library's file
 * and description, then each side's element list with a description field and its buttons. The
 * sheet keeps its own copy of each side's rows and selected index. Every button runs its action
 * and then reload, which refetches the rows from the manager, keeps each selection on the same
 * name where it can, and redraws the lists and description. update derives visibility and enabling
 * from the manager's state. commit serves OK, and runLibraryManager serves Cancel.
 */
#include "library/LibraryManager.h"

namespace mz {

namespace lm = library_manager;

LibraryManagerSheet::LibraryManagerSheet(ErrorReporter& reporter, LibraryManager& manager)
    : Sheet(reporter,
            std::string("MULZONW Data and Library Manager: ")
                .append(managedKindInfo(manager.kind()).title),
            "library_manager"),
      manager_(manager) {
  Page& page = addPage(std::string(managedKindInfo(manager.kind()).title));
  addField(page, std::string(lm::kFamily), "Units:", FieldKind::ReadOnly);
  addField(page, std::string(lm::kFile), "Library file:", FieldKind::ReadOnly);
  Field& description =
      addField(page, std::string(lm::kDescription), "Library description:", FieldKind::Text);
  description.maxLength = kDescriptionLength;
  // The show callbacks of this field and the two lists are called by reload.
  description.show = [this](Field& f) { f.text = manager_.library().description; };
  description.onEdit = [this](Field&, std::string_view text) {
    manager_.setDescription(text);
    return true;
  };
  // Builds one side's list; its callbacks pick that side's rows and selection, so one helper
  // serves both lists.
  auto list = [&](std::string_view id, const char* label, ManagerSide side) {
    Field& f = addField(page, std::string(id), label, FieldKind::List);
    f.show = [this, side](Field& field) {
      const auto& rows = side == ManagerSide::Library ? libraryRows_ : projectRows_;
      const auto& selected = side == ManagerSide::Library ? librarySelected_ : projectSelected_;
      field.choices.clear();
      for (const ElementRow& row : rows) field.choices.push_back(row.name);
      // No selection is shown as index -1.
      field.selected = selected ? static_cast<int>(*selected) : -1;
    };
    f.onChoose = [this, side](Field& field, int index) {
      auto& selected = side == ManagerSide::Library ? librarySelected_ : projectSelected_;
      // The index is stored as given; selectedName and update check it against the row count
      // before using it.
      selected = static_cast<std::size_t>(index);
      field.selected = index;
      return true;
    };
  };
  auto button = [&](std::string_view id, const char* caption, std::function<bool()> action) {
    Field& b = addButton(page, std::string(id), caption);
    // reload runs after every action, successful or not, so the lists show whatever the action
    // changed before it returned.
    b.onPress = [this, action = std::move(action)](Field&) {
      const bool done = action();
      reload();
      return done;
    };
  };
  // Only the selected row is passed, so Copy and Delete act on one element at a time. No selection
  // gives an empty list: remove returns false without asking, and copy reports no change.
  auto names = [this](ManagerSide side) {
    std::vector<std::string> out;
    if (std::optional<std::string> name = selectedName(side)) out.push_back(*name);
    return out;
  };
  // Each side's list with its own buttons under it.
  list(lm::kLibraryList, "Library elements:", ManagerSide::Library);
  addField(page, std::string(lm::kLibraryItem), "Description:", FieldKind::ReadOnly);
  button(lm::kToProject, "Copy ->", [this, names] {
    return manager_.copy(ManagerSide::Library, names(ManagerSide::Library));
  });
  button(lm::kLibraryEdit, "Edit in Library",
         [this] { return pressEdit(ManagerSide::Library, false); });
  button(lm::kLibraryNew, "New in Library",
         [this] { return pressEdit(ManagerSide::Library, true); });
  button(lm::kLibraryDelete, "Delete from Library", [this, names] {
    return manager_.remove(ManagerSide::Library, names(ManagerSide::Library));
  });
  button(lm::kBrowse, "Browse ...", [this] { return manager_.browse(); });
  button(lm::kNewLibrary, "New Library", [this] {
    manager_.newLibrary();
    return true;
  });
  button(lm::kSave, "Save", [this] { return manager_.save(); });
  button(lm::kSaveAs, "Save As ...", [this] { return manager_.saveAs(); });
  list(lm::kProjectList, "Project elements:", ManagerSide::Project);
  addField(page, std::string(lm::kProjectItem), "Description:", FieldKind::ReadOnly);
  button(lm::kToLibrary, "<- Copy", [this, names] {
    return manager_.copy(ManagerSide::Project, names(ManagerSide::Project));
  });
  button(lm::kProjectEdit, "Edit in Project",
         [this] { return pressEdit(ManagerSide::Project, false); });
  button(lm::kProjectNew, "New in Project",
         [this] { return pressEdit(ManagerSide::Project, true); });
  button(lm::kProjectDelete, "Delete from Project", [this, names] {
    return manager_.remove(ManagerSide::Project, names(ManagerSide::Project));
  });
  // Fills the rows and selections before the sheet is first shown.
  reload();
}

void LibraryManagerSheet::reload() {
  // keep follows the old selection by name into the fresh rows. If the name is gone, it keeps the
  // old index while it is in range, and otherwise selects row 0. For example, [a, b, c] with b
  // selected and b deleted gives [a, c]: b is missing and index 1 is in range, so c is selected. A
  // non-empty list thus always ends with a selection, even without one before.
  auto keep = [](const std::vector<ElementRow>& rows, std::optional<std::size_t> selected,
                 const std::vector<ElementRow>& fresh) -> std::optional<std::size_t> {
    if (fresh.empty()) return std::nullopt;
    if (selected && *selected < rows.size())
      for (std::size_t i = 0; i < fresh.size(); ++i)
        if (fresh[i].name == rows[*selected].name) return i;
    return selected && *selected < fresh.size() ? *selected : std::size_t{0};
  };
  // Both sides are refetched, since copy, delete and browse can change either side.
  std::vector<ElementRow> library = manager_.rows(ManagerSide::Library);
  std::vector<ElementRow> project = manager_.rows(ManagerSide::Project);
  // keep runs before the old rows are replaced, because it reads the old name at the old index.
  librarySelected_ = keep(libraryRows_, librarySelected_, library);
  projectSelected_ = keep(projectRows_, projectSelected_, project);
  libraryRows_ = std::move(library);
  projectRows_ = std::move(project);
  for (std::string_view id : {lm::kLibraryList, lm::kProjectList, lm::kDescription})
    if (Field* f = findField(id)) f->show(*f);
}

std::optional<std::string> LibraryManagerSheet::selectedName(ManagerSide side) const {
  const auto& rows = side == ManagerSide::Library ? libraryRows_ : projectRows_;
  const auto& selected = side == ManagerSide::Library ? librarySelected_ : projectSelected_;
  // Guards against an index that runs past the rows.
  if (!selected || *selected >= rows.size()) return std::nullopt;
  return rows[*selected].name;
}

bool LibraryManagerSheet::pressEdit(ManagerSide side, bool fresh) {
  const ManagerDialogs& dialogs = manager_.dialogs();
  // Without a host or an element dialog from the program, there is nothing to open.
  if (!host() || !dialogs.open) return false;
  std::optional<std::string> name;
  if (!fresh) {
    name = selectedName(side);
    if (!name) return false;
  }
  // An empty name asks the dialog for a new element.
  const std::optional<std::string> result = dialogs.open(
      *host(), manager_.kind(), side, manager_.store(side), name.value_or(std::string()));
  if (!result) return false;
  // A project-side OK marks the project changed, whether or not the dialog altered anything.
  if (side == ManagerSide::Project) manager_.markProjectChanged();
  reload();
  // After reload, the returned name is looked up and selected, so a new or renamed element becomes
  // the current row. If the name is not found, the selection reload kept stays.
  auto& rows = side == ManagerSide::Library ? libraryRows_ : projectRows_;
  auto& selected = side == ManagerSide::Library ? librarySelected_ : projectSelected_;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == *result) selected = i;
  return true;
}

void LibraryManagerSheet::update() {
  const bool library = manager_.hasLibrary();
  const ManagedKindInfo& info = managedKindInfo(manager_.kind());
  findField(lm::kFamily)->text = std::string(info.family);
  // The first matching case wins: no library kind, then a converted library, then no path, then
  // the path itself.
  findField(lm::kFile)->text = !library                  ? std::string("(no library for this kind)")
                               : manager_.converted()    ? std::string("(converted)")
                               : manager_.path().empty() ? std::string("(none)")
                                                         : manager_.path();
  auto item = [](const std::vector<ElementRow>& rows, std::optional<std::size_t> selected) {
    return selected && *selected < rows.size() ? rows[*selected].description : std::string();
  };
  findField(lm::kLibraryItem)->text = item(libraryRows_, librarySelected_);
  findField(lm::kProjectItem)->text = item(projectRows_, projectSelected_);
  // Super elements are never edited here; their edit buttons are disabled and carry the note as a
  // tooltip.
  const bool editable = manager_.kind() != ManagedKind::SuperElements;
  const bool bound = host() && manager_.dialogs().open;
  // Kinds without a library hide the file, the description, the library list with its buttons and
  // both copy buttons; the units and the project side stay visible.
  for (std::string_view id :
       {lm::kFile, lm::kDescription, lm::kLibraryList, lm::kLibraryItem, lm::kBrowse,
        lm::kToProject, lm::kToLibrary, lm::kLibraryEdit, lm::kLibraryNew, lm::kLibraryDelete,
        lm::kNewLibrary, lm::kSave, lm::kSaveAs})
    findField(id)->visible = library;
  findField(lm::kToProject)->enabled = library && librarySelected_.has_value();
  findField(lm::kToLibrary)->enabled = library && projectSelected_.has_value();
  findField(lm::kLibraryDelete)->enabled = library && librarySelected_.has_value();
  findField(lm::kProjectDelete)->enabled = projectSelected_.has_value();
  // Save is enabled only while the library is marked modified.
  findField(lm::kSave)->enabled = library && manager_.libraryChanged();
  // Each tuple holds the button, whether it needs a selected row, and whether its side has one;
  // the New buttons need no row.
  for (auto [id, needsRow, side] :
       {std::tuple{lm::kLibraryEdit, true, librarySelected_.has_value()},
        std::tuple{lm::kLibraryNew, false, true},
        std::tuple{lm::kProjectEdit, true, projectSelected_.has_value()},
        std::tuple{lm::kProjectNew, false, true}}) {
    Field* f = findField(id);
    f->enabled = editable && bound && (!needsRow || side);
    f->tooltip = editable ? std::string() : std::string(lm::kSuperEditNote);
  }
}

bool LibraryManagerSheet::commit() {
  // OK goes through the manager's close question, and its answer is returned as the commit result.
  return manager_.close();
}

bool runLibraryManager(SheetHost& host, ErrorReporter& reporter, LibraryManager& manager) {
  for (;;) {
    LibraryManagerSheet sheet(reporter, manager);
    sheet.setHost(&host);
    host.run(sheet);
    // After OK, close has already run in commit, so it is not asked again. Otherwise close is
    // asked here, and a false answer builds and runs a fresh sheet on the same manager.
    if (sheet.state() == SheetState::Accepted || manager.close()) break;
  }
  // The flag lives in the manager, so it covers changes made in every pass through the loop.
  return manager.projectChanged();
}

}  // namespace mz
