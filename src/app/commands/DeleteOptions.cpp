/*
 * Two option sheets for deleting many icons at once. The first keeps its icon-kind ticks as a bit
 * mask in kinds_ and its level ticks as flags in chosen_; check callbacks change them, update
 * redraws the boxes from them, and commit copies the result into choice_. The second binds four
 * row and column integers to range-checked fields and on commit puts them in corner order.
 */
#include "app/commands/DeleteOptions.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "sheets/ValueFields.h"

namespace mz {

DeletionOptionsSheet::DeletionOptionsSheet(ErrorReporter& reporter, const Levels& levels,
                                           Ref<Level> current)
    : Sheet(reporter, "Multiple Icon Deletion Options", "MultipleDeletion") {
  Page& page = addPage("Multiple Icon Deletion Options");
  // One check field per kind, bit k of kinds_; show ticks it when the bit is set directly or
  // pulled in by delkind::withLocked, while onCheck changes only the raw bit.
  for (int k = 0; k < delkind::kCount; ++k) {
    const unsigned bit = 1u << k;
    Field& f = addField(page, "kind" + std::to_string(k), delkind::kLabels[k], FieldKind::Check);
    f.show = [this, bit](Field& field) {
      field.checked = (delkind::withLocked(kinds_) & bit) != 0;
    };
    f.onCheck = [this, bit](Field&, bool on) {
      if (on)
        kinds_ |= bit;
      else
        kinds_ &= ~bit;
      return true;
    };
    kindFields_.push_back(&f);
  }
  addButton(page, "allKinds", "Select All Icons").onPress = [this](Field&) {
    kinds_ = delkind::kAll;
    return true;
  };
  // Walks the levels from last index to first: with three levels i is 2, 1, then 0, and an empty
  // list runs none. levels_, chosen_ and levelFields_ grow together, so one index names the same
  // level in all three; the current level starts ticked.
  for (std::size_t i = levels.size(); i-- > 0;) {
    const Level& level = levels[i];
    levels_.push_back(Levels::ref(&level));
    chosen_.push_back(levels_.back() == current);
    const std::size_t index = chosen_.size() - 1;
    Field& f = addField(page, "level" + std::to_string(level.number),
                        cformat("%3d %15s", level.number, level.name.c_str()), FieldKind::Check);
    f.columns = true;
    f.show = [this, index](Field& field) { field.checked = chosen_[index]; };
    f.onCheck = [this, index](Field&, bool on) {
      chosen_[index] = on;
      return true;
    };
    levelFields_.push_back(&f);
  }
  addButton(page, "allLevels", "Select All Levels").onPress = [this](Field&) {
    std::fill(chosen_.begin(), chosen_.end(), true);
    return true;
  };
}

void DeletionOptionsSheet::update() {
  // A ticked wall takes its zone along, a simple AHS its supply and return points: those show
  // ticked and locked until the kind that holds them is released.
  const unsigned shown = delkind::withLocked(kinds_);
  for (int k = 0; k < delkind::kCount; ++k) {
    const unsigned bit = 1u << k;
    Field& f = *kindFields_[static_cast<std::size_t>(k)];
    // A box is locked when the other ticked kinds alone already pull its bit in through
    // withLocked; clearing it would not remove that bit from what commit stores.
    f.enabled = (delkind::withLocked(kinds_ & ~bit) & bit) == 0;
    f.checked = (shown & bit) != 0;
  }
  for (std::size_t i = 0; i < levelFields_.size(); ++i) levelFields_[i]->checked = chosen_[i];
}

bool DeletionOptionsSheet::commit() {
  // Stores the expanded mask, so locked kinds are deleted too, and the ticked levels in the
  // sheet's order, last index first.
  choice_.kinds = delkind::withLocked(kinds_);
  choice_.levels.clear();
  for (std::size_t i = 0; i < levels_.size(); ++i)
    if (chosen_[i]) choice_.levels.push_back(levels_[i]);
  return true;
}

DeleteCoordinatesSheet::DeleteCoordinatesSheet(ErrorReporter& reporter, int rows, int columns,
                                               CellPos a, CellPos b)
    : Sheet(reporter, "Delete by SketchPad Coordinates", "DeleteByCoordinates"),
      rowA_(a.row),
      columnA_(a.column),
      rowB_(b.row),
      columnB_(b.column) {
  Page& page = addPage("Delete by SketchPad Coordinates");
  // Fields accept 1 to size minus 2: with 50 rows and 80 columns that is rows 1 to 48 and columns
  // 1 to 78, and the read-only field shows 48, 78.
  const long lastRow = rows - 2, lastColumn = columns - 2;
  bindInt(addField(page, "rowA", "Point A Row:", FieldKind::Integer), reporter, rowA_, 1, lastRow);
  bindInt(addField(page, "columnA", "Column:", FieldKind::Integer), reporter, columnA_, 1,
          lastColumn);
  bindInt(addField(page, "rowB", "Point B Row:", FieldKind::Integer), reporter, rowB_, 1, lastRow);
  bindInt(addField(page, "columnB", "Column:", FieldKind::Integer), reporter, columnB_, 1,
          lastColumn);
  Field& largest = addField(page, "largest", "Largest row, column:", FieldKind::ReadOnly);
  const std::string text = cformat("%ld, %ld", lastRow, lastColumn);
  largest.show = [text](Field& f) { f.text = text; };
}

bool DeleteCoordinatesSheet::commit() {
  // Orders the corners so A is top-left and B bottom-right: A(5,20) with B(2,7) becomes A(2,7) and
  // B(5,20).
  const CellPos a{std::min(rowA_, rowB_), std::min(columnA_, columnB_)};
  const CellPos b{std::max(rowA_, rowB_), std::max(columnA_, columnB_)};
  rowA_ = a.row;
  columnA_ = a.column;
  rowB_ = b.row;
  columnB_ = b.column;
  return true;
}

}  // namespace mz
