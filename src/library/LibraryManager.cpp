/*
 * Holds, for one managed kind, the project's elements and a library of the matching library kind,
 * and carries out the manager's commands on them. The constructor reads the library remembered in
 * paths_ for that library kind. browse and saveWithChooser update paths_.last and path_, while
 * converted_ keeps path_ empty so that a converted library is not written back over the older
 * file. copy and remove set projectChanged_ when the project side changed. close asks the save
 * question and rebuilds the project's contaminants for kinds that name species.
 */
#include "library/LibraryManager.h"

#include <cctype>
#include <filesystem>

#include "library/KindLists.h"
#include "library/LibraryFile.h"

namespace mz {

namespace {

// The kinds whose elements name species: the contaminant list may change with them.
bool namesSpecies(ManagedKind kind) {
  return kind == ManagedKind::Species || kind == ManagedKind::SourceElements ||
         kind == ManagedKind::Filters || kind == ManagedKind::Reactions ||
         kind == ManagedKind::SuperElements;
}

// Shared by browse and close.
constexpr std::string_view kSaveQuestion = "Save changed library data?";

}  // namespace

LibraryManager::LibraryManager(ErrorReporter& reporter, Project& project, ManagedKind kind,
                               LibraryPaths& paths, ManagerDialogs dialogs)
    : reporter_(reporter),
      project_(project),
      kind_(kind),
      paths_(paths),
      dialogs_(std::move(dialogs)),
      library_(libraryKind()) {
  // Kinds without a library kind read nothing; their library_ stays the empty library built with
  // libraryKind()'s Contaminant fallback.
  if (!hasLibrary()) return;
  const std::string& last = paths_.last[static_cast<std::size_t>(libraryKind())];
  if (last.empty()) return;
  reporter_.resetCount();
  // A converted library is loaded but keeps no path, so the next Save asks for a name. A failed
  // read also leaves path_ empty.
  if (readLibrary(reporter_, library_, last, libraryKind(), paths_.backup, &converted_) &&
      !converted_)
    path_ = last;
}

LibraryKind LibraryManager::libraryKind() const {
  // Kinds with no library kind get Contaminant here, which is also the kind library_ is built
  // with.
  return managedKindInfo(kind_).library.value_or(LibraryKind::Contaminant);
}

std::vector<ElementRow> LibraryManager::rows(ManagerSide side) {
  std::vector<ElementRow> out;
  // The project side is listed for every kind; the library side is empty when the kind has no
  // library.
  if (side == ManagerSide::Library && !hasLibrary()) return out;
  byKind(kind_, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // Rows carry the name and description; the middle field is left empty.
    for (const T& e : listOf<T>(store(side)).all()) out.push_back({e.name, "", e.description});
    return 0;
  });
  return out;
}

void LibraryManager::setDescription(std::string_view text) {
  if (library_.description == text) return;
  // A text equal to the current one changes nothing. A new one is cut to kDescriptionLength and
  // marks the library modified.
  library_.description = std::string(text.substr(0, kDescriptionLength));
  library_.store().marks.modified = true;
}

FileRequest LibraryManager::request(bool save) const {
  const LibraryKindInfo& info = libraryKindInfo(libraryKind());
  std::string lower(info.extension);
  // The filter offers the extension both as given and in lower case; for example, "ABC" gives the
  // patterns "*.abc" and "*.ABC".
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  FileRequest r;
  r.title = save ? "Save Library As" : "Open Library";
  r.filters.push_back(
      {std::string(managedKindInfo(kind_).title)
           .append(" Library Files (*.")
           .append(info.extension)
           .append(")"),
       {std::string("*.").append(lower), std::string("*.").append(info.extension)}});
  r.initialPath = path_;
  r.defaultExtension = lower;
  return r;
}

LibraryManager::SaveResult LibraryManager::saveWithChooser(bool always) {
  std::string target = path_;
  // Save As, or a library without a path, opens the chooser. Cancelling it returns Cancelled
  // without writing anything.
  if (always || target.empty()) {
    std::optional<std::string> chosen = reporter_.ui().chooseSaveFile(request(true));
    if (!chosen) return SaveResult::Cancelled;
    target = *chosen;
  }
  // A failed write leaves path_, converted_ and paths_ as they were.
  if (!writeLibrary(reporter_, library_, target)) return SaveResult::Failed;
  path_ = target;
  // Once saved under a chosen name, a converted library has its own path, so the next Save writes
  // there without asking.
  converted_ = false;
  paths_.last[static_cast<std::size_t>(libraryKind())] = path_;
  return SaveResult::Saved;
}

bool LibraryManager::save() {
  return hasLibrary() && saveWithChooser(false) == SaveResult::Saved;
}

bool LibraryManager::saveAs() {
  return hasLibrary() && saveWithChooser(true) == SaveResult::Saved;
}

void LibraryManager::newLibrary() {
  library_.clear(libraryKind());
  path_.clear();
  converted_ = false;
}

bool LibraryManager::browse() {
  if (!hasLibrary()) return false;
  // A changed library is offered for saving first. Yes followed by a cancelled or failed save
  // aborts the browse; No goes straight on to the chooser.
  if (libraryChanged() && reporter_.askYesNo(kSaveQuestion) &&
      saveWithChooser(false) != SaveResult::Saved)
    return false;
  std::optional<std::string> chosen = reporter_.ui().chooseOpenFile(request(false));
  if (!chosen) return false;
  const std::string extension = std::filesystem::path(*chosen).extension().string();
  // The chosen file's extension must map to this manager's library kind. Otherwise nothing is read
  // and library_ is left untouched.
  if (libraryKindOfExtension(extension) != libraryKind()) {
    reporter_.report(Severity::Error, {"Invalid library file extension: ", extension});
    return false;
  }
  reporter_.resetCount();
  // Cleared before reading, so a failed read leaves no path, with library_ emptied by readLibrary.
  path_.clear();
  converted_ = false;
  if (!readLibrary(reporter_, library_, *chosen, libraryKind(), paths_.backup, &converted_))
    return false;
  // The chosen file is remembered even when it was converted, so the next manager on this kind
  // reads and converts it again.
  paths_.last[static_cast<std::size_t>(libraryKind())] = *chosen;
  if (!converted_) path_ = *chosen;
  return true;
}

bool LibraryManager::copy(ManagerSide from, const std::vector<std::string>& names) {
  if (!hasLibrary()) return false;
  const bool toProject = from == ManagerSide::Library;
  Project& source = store(from);
  Project& target = store(toProject ? ManagerSide::Project : ManagerSide::Library);
  bool changed = false;
  // changed comes last in the ||, so copyElement runs for every name even after an earlier one
  // succeeded.
  for (const std::string& name : names)
    changed = copyElement(reporter_, kind_, source, target, name,
                          toProject ? CopyDirection::ToProject : CopyDirection::ToLibrary) ||
              changed;
  if (changed && toProject) projectChanged_ = true;
  return changed;
}

bool LibraryManager::remove(ManagerSide side, const std::vector<std::string>& names) {
  // An empty selection asks nothing; one confirmation covers all the names.
  if (names.empty() || !reporter_.askYesNo("Delete the selected element(s)?")) return false;
  bool any = false;
  for (const std::string& name : names) {
    std::optional<std::string> refusal;
    // The program's deleteRefusal, when given, replaces the storeReferrer check entirely.
    if (dialogs_.deleteRefusal) {
      refusal = dialogs_.deleteRefusal(kind_, side, store(side), name);
    } else if (std::optional<std::string> user = storeReferrer(kind_, store(side), name)) {
      refusal = std::string(name).append(" is used by ").append(*user);
    }
    if (refusal) {
      // A refused element is skipped with a message, and the remaining names are still processed.
      reporter_.showMessage(1, {*refusal});
      continue;
    }
    byKind(kind_, [&](auto* tag) {
      using T = std::remove_pointer_t<decltype(tag)>;
      auto& list = listOf<T>(store(side));
      // A name not found on that side is passed over silently.
      if (T* e = list.findElement(name)) {
        list.deleteElement(reporter_, *e);
        any = true;
      }
      return 0;
    });
  }
  if (any && side == ManagerSide::Project) projectChanged_ = true;
  return any;
}

bool LibraryManager::close() {
  // An empty library closes without the question, even when it is marked modified.
  if (hasLibrary() && libraryChanged() && !library_.empty()) {
    switch (reporter_.askYesNoCancel(kSaveQuestion)) {
      case Answer::Cancel:
        return false;
      case Answer::No:
        break;
      case Answer::Yes:
        // A cancelled chooser closes without saving; a failed write keeps the manager open.
        if (saveWithChooser(false) == SaveResult::Failed) return false;
        break;
    }
  }
  // Runs on every close that goes through: Yes, No, or a cancelled chooser.
  if (namesSpecies(kind_)) project_.setContaminants(reporter_);
  return true;
}

}  // namespace mz
