#pragma once
// Where a data model's elements live: the project in memory (through its life cycle, so a
// replaced project is followed) or another store of element lists, such as an open library.

namespace mz {

class Project;
class ProjectLife;

class DataTarget {
 public:
  // The project in memory; implicit, as most models work on it.
  DataTarget(ProjectLife& life) : life_(&life) {}  // NOLINT(google-explicit-constructor)
  explicit DataTarget(Project& store) : store_(&store) {}

  Project& project() const;
  // The life cycle when the target is the project in memory (its drawing may need redrawing).
  ProjectLife* life() const { return life_; }

 private:
  ProjectLife* life_ = nullptr;
  Project* store_ = nullptr;
};

}  // namespace mz
