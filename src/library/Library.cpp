/*
 * Maps a file extension to a library kind, and builds, resets and tests a Library's store of lists
 * and its exposure limit list.
 */
#include "library/Library.h"

#include <cctype>

namespace mz {

std::optional<LibraryKind> libraryKindOfExtension(std::string_view extension) {
  // Only one leading dot is removed, so ".lb3" and "LB3" both become "LB3".
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  // Kind k is the index in the table, so the table's order must follow the enumerators. For
  // example, "lb3" is upper-cased per character to "LB3" and matches entry 3, which is Airflow.
  for (std::size_t k = 0; k < kLibraryKinds; ++k) {
    const std::string_view known = kLibraryKindInfo[k].extension;
    if (known.size() != extension.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < known.size(); ++i)
      same = same && std::toupper(static_cast<unsigned char>(extension[i])) == known[i];
    if (same) return static_cast<LibraryKind>(k);
  }
  return std::nullopt;
}

// Built through clear, so a new library and a cleared one start from the same state.
Library::Library(LibraryKind kind) : kind_(kind) {
  clear(kind);
}

void Library::clear(LibraryKind kind) {
  kind_ = kind;
  store_ = std::make_unique<Project>();
  // The limit list is made over the new store's marks, so it must be rebuilt after store_ is
  // replaced and never before.
  limits_ = std::make_unique<ElementList<ExposureLimit>>("LimLst", store_->marks);
  description.clear();
}

bool Library::empty() const {
  const Project& p = *store_;
  switch (kind_) {
    case LibraryKind::Contaminant:
      // A contaminant library also counts its exposure limits, which live outside the store.
      return p.species.empty() && limits_->empty() && p.filterElements.empty() &&
             p.reactions.empty() && p.sourceElements.empty();
    case LibraryKind::Schedule:
      return p.daySchedules.empty() && p.weekSchedules.empty();
    case LibraryKind::WindProfile:
      return p.windProfiles.empty();
    case LibraryKind::Airflow:
      return p.airflowElements.empty();
    case LibraryKind::Duct:
      return p.ductElements.empty();
    case LibraryKind::Controls:
      // A controls library is tested on species, day schedules and super elements, the three lists
      // it holds.
      return p.species.empty() && p.daySchedules.empty() && p.superElements.empty();
  }
  // Reached only for a kind outside the enumerators.
  return true;
}

}  // namespace mz
