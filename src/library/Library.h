#pragma once
// Libraries: data elements kept outside a project in a file of their own, one file per kind of
// data, so that they can be reused between projects. A library holds its elements in the same
// name-ordered lists as a project (a project record of its own, of which only the kind's lists
// are used), so that the project file's section readers and writers serve it unchanged.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "model/Project.h"

namespace mz {

enum class LibraryKind : int { Contaminant = 0, Schedule, WindProfile, Airflow, Duct, Controls };
inline constexpr std::size_t kLibraryKinds = 6;

struct LibraryKindInfo {
  std::string_view word;       // the first word of the file
  std::string_view extension;  // upper case, without the dot
};
inline constexpr std::array<LibraryKindInfo, kLibraryKinds> kLibraryKindInfo{{
    {"ContaminantLibrary", "LB0"},
    {"ScheduleLibrary", "LB1"},
    {"WindPressureProfilesLibrary", "LB2"},
    {"AirflowElementsLibrary", "LB3"},
    {"DuctElementsLibrary", "LB4"},
    {"ControlsLibrary", "LB5"},
}};

inline const LibraryKindInfo& libraryKindInfo(LibraryKind kind) {
  return kLibraryKindInfo[static_cast<std::size_t>(kind)];
}
// The kind whose extension `extension` is (any case, with or without the dot), or none.
std::optional<LibraryKind> libraryKindOfExtension(std::string_view extension);

// An exposure limit of a contaminant library: a species' limit over the day, kept with the
// library only (projects have none).
struct ExposureLimit : ElementHead {
  Ref<Species> species;
  std::vector<std::int32_t> times;  // seconds after midnight
  std::vector<float> values;
};

class Library {
 public:
  explicit Library(LibraryKind kind = LibraryKind::Contaminant);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  LibraryKind kind() const { return kind_; }
  // The library's lists; only those of its kind hold anything.
  Project& store() { return *store_; }
  const Project& store() const { return *store_; }
  ElementList<ExposureLimit>& limits() { return *limits_; }
  const ElementList<ExposureLimit>& limits() const { return *limits_; }

  std::string description;

  // Whether any list of the kind holds an element.
  bool empty() const;
  // Replaces everything by an empty library of `kind`.
  void clear(LibraryKind kind);

 private:
  LibraryKind kind_;
  std::unique_ptr<Project> store_;
  std::unique_ptr<ElementList<ExposureLimit>> limits_;
};

}  // namespace mz
