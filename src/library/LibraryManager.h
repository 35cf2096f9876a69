#pragma once
// The data and library manager without its widgets: for one kind of data element, the
// project's elements and a library's, the copies between them, edits, deletions, and the
// library file's life (browse, new, save, save as, the close question). The element dialogs
// and the project's deletion rules belong to the program and are given to it.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Heap.h"
#include "library/Library.h"
#include "library/LibraryCopy.h"
#include "library/ManagedKinds.h"
#include "sheets/ElementListSheet.h"
#include "sheets/Sheet.h"

namespace mz {

enum class ManagerSide { Library, Project };

// The library last used of each library kind, offered the next time the manager opens.
// Where an older library that had to be converted keeps its converted text (none when empty).
struct LibraryPaths {
  std::array<std::string, kLibraryKinds> last;
  std::filesystem::path backup;
};

// What the program lends the manager.
struct ManagerDialogs {
  // The kind's element dialog on the element `name` of the side's lists, or on a new element
  // when `name` is empty: the element's name after OK, or nothing when cancelled.
  std::function<std::optional<std::string>(SheetHost&, ManagedKind, ManagerSide, Project& store,
                                           std::string_view name)>
      open;
  // Why the element may not be deleted from the side's lists (what uses it), or nothing.
  std::function<std::optional<std::string>(ManagedKind, ManagerSide, Project& store,
                                           std::string_view name)>
      deleteRefusal;
};

class LibraryManager {
 public:
  // Opens on the kind: the remembered library of its library kind is read, if any.
  LibraryManager(ErrorReporter& reporter, Project& project, ManagedKind kind, LibraryPaths& paths,
                 ManagerDialogs dialogs = {});

  ManagedKind kind() const { return kind_; }
  bool hasLibrary() const { return managedKindInfo(kind_).library.has_value(); }
  Library& library() { return library_; }
  Project& project() { return project_; }
  Project& store(ManagerSide side) {
    return side == ManagerSide::Library ? library_.store() : project_;
  }
  const ManagerDialogs& dialogs() const { return dialogs_; }
  // The library's path; empty for a new library.
  const std::string& path() const { return path_; }
  // Whether the library shown was converted from an older version: it has no path, so that it
  // is saved under a name of the user's choice and the older file stays as it was.
  bool converted() const { return converted_; }
  bool libraryChanged() const { return library_.store().marks.modified; }
  // Whether anything was copied into, edited in or deleted from the project.
  bool projectChanged() const { return projectChanged_; }
  void markProjectChanged() { projectChanged_ = true; }

  // The side's elements of the kind, in name order.
  std::vector<ElementRow> rows(ManagerSide side);

  void setDescription(std::string_view text);
  // "Browse ...": a changed library may first be saved; then the open chooser of the library
  // kind. False when nothing was loaded.
  bool browse();
  // "Copy ->" and "<- Copy": the named elements of one side copied into the other.
  bool copy(ManagerSide from, const std::vector<std::string>& names);
  // "Delete": asks, then deletes the named elements (each unless in use).
  bool remove(ManagerSide side, const std::vector<std::string>& names);
  // "New" of the library: an empty library without a path.
  void newLibrary();
  // "Save" (to its path, or through Save As when it has none) and "Save As ...".
  bool save();
  bool saveAs();
  // OK or Cancel: "Save changed library data?" when the library changed and holds elements.
  // False keeps the manager open (Cancel, or a failed write). On closing, the project's
  // contaminant list is rebuilt for the kinds that name species.
  bool close();

 private:
  enum class SaveResult { Saved, Cancelled, Failed };
  SaveResult saveWithChooser(bool always);
  FileRequest request(bool save) const;
  LibraryKind libraryKind() const;

  ErrorReporter& reporter_;
  Project& project_;
  ManagedKind kind_;
  LibraryPaths& paths_;
  ManagerDialogs dialogs_;
  Library library_;
  std::string path_;
  bool converted_ = false;
  bool projectChanged_ = false;
};

// Field ids of the manager's sheet.
namespace library_manager {
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kFamily = "family";
inline constexpr std::string_view kLibraryList = "libraryElements";
inline constexpr std::string_view kLibraryItem = "libraryItem";
inline constexpr std::string_view kProjectList = "projectElements";
inline constexpr std::string_view kProjectItem = "projectItem";
inline constexpr std::string_view kBrowse = "browse";
inline constexpr std::string_view kToProject = "toProject";
inline constexpr std::string_view kToLibrary = "toLibrary";
inline constexpr std::string_view kLibraryEdit = "libraryEdit";
inline constexpr std::string_view kLibraryNew = "libraryNew";
inline constexpr std::string_view kLibraryDelete = "libraryDelete";
inline constexpr std::string_view kProjectEdit = "projectEdit";
inline constexpr std::string_view kProjectNew = "projectNew";
inline constexpr std::string_view kProjectDelete = "projectDelete";
inline constexpr std::string_view kNewLibrary = "newLibrary";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kSaveAs = "saveAs";
inline constexpr std::string_view kSuperEditNote =
    "Control super elements are edited with the control network, which is not available yet";
}  // namespace library_manager

class LibraryManagerSheet final : public Sheet {
 public:
  LibraryManagerSheet(ErrorReporter& reporter, LibraryManager& manager);

 private:
  bool commit() override;
  void update() override;
  void reload();
  std::optional<std::string> selectedName(ManagerSide side) const;
  bool pressEdit(ManagerSide side, bool fresh);

  LibraryManager& manager_;
  std::vector<ElementRow> libraryRows_, projectRows_;
  std::optional<std::size_t> librarySelected_, projectSelected_;
};

// Runs the manager until it may close: OK asks the close question in the sheet; Cancel (or the
// window closed) asks it afterwards and opens the manager again when it is to stay open.
// Returns whether the project changed.
bool runLibraryManager(SheetHost& host, ErrorReporter& reporter, LibraryManager& manager);

}  // namespace mz
