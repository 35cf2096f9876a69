#pragma once
// The dialogs of multiple deletion: "Multiple Icon Deletion Options" (the kinds and the levels
// to delete from) and "Delete by SketchPad Coordinates" (the rectangle's two corners).

#include <cstdint>
#include <string>
#include <vector>

#include "model/Level.h"
#include "sheets/Sheet.h"
#include "sketchpad/EditRegion.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class DeletionOptionsSheet final : public Sheet {
 public:
  // `levels` lowest first, as the project keeps them; the current level starts selected.
  DeletionOptionsSheet(ErrorReporter& reporter, const Levels& levels, Ref<Level> current);

  // What OK chose: the ticked kinds (with the locked ones) and the selected levels.
  const DeletionChoice& choice() const { return choice_; }

 protected:
  bool commit() override;
  void update() override;

 private:
  unsigned kinds_ = 0;
  std::vector<Ref<Level>> levels_;  // highest first, as listed
  std::vector<bool> chosen_;
  std::vector<Field*> kindFields_;
  std::vector<Field*> levelFields_;
  DeletionChoice choice_;
};

// "Delete by SketchPad Coordinates": two corners within rows 1..rows - 2 and columns
// 1..columns - 2; OK orders them so that A is the upper left one.
class DeleteCoordinatesSheet final : public Sheet {
 public:
  DeleteCoordinatesSheet(ErrorReporter& reporter, int rows, int columns, CellPos a, CellPos b);
  CellPos pointA() const { return {rowA_, columnA_}; }
  CellPos pointB() const { return {rowB_, columnB_}; }

 protected:
  bool commit() override;

 private:
  std::int32_t rowA_, columnA_, rowB_, columnB_;
};

}  // namespace mz
