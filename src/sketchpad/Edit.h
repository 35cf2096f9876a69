#pragma once
// Cut, Copy and Paste of one item through the program's own one-item buffer, and Delete at the
// cursor in its fixed order of kinds.
//
// The buffer keeps a work copy of a copied item's record, so a later edit of the original does
// not reach the paste. A cut keeps only where its item stands: the item stays there until it is
// pasted, and the paste moves the record (its number is kept). A pending cut whose item went or
// changed since, or whose level went, is abandoned; the buffer is emptied when the project
// closes, since its records and links belong to that project.

#include <cstdint>
#include <optional>
#include <variant>

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class SketchHost;

// The kinds the buffer holds, by their command numbers.
enum class EditKind : int {
  Empty = 0,
  ZoneIcon = 32,
  Annotation = 42,
  Path = 64,
  Point = 128,  // supply or return
  Ahs = 130,
  Exposure = 131,
  SourceSink = 133,
  Segment = 512,
  Junction = 1024,
};

class EditBuffer {
 public:
  EditKind kind() const { return kind_; }
  bool empty() const { return kind_ == EditKind::Empty; }
  bool cutPending() const { return cut_; }
  // The icon (or duct) code of the buffered item.
  std::uint8_t code() const { return code_; }
  void clear() { *this = EditBuffer{}; }

  // Whether Cut and Copy take the item at the cursor.
  static bool canCut(const SketchPad& pad);
  static bool canCopy(const SketchPad& pad);
  // Cut or Copy at the cursor of the current level `level`; a cell they do not take beeps.
  bool cut(SketchPad& pad, const Project& project);
  bool copy(SketchPad& pad, const Project& project);

  // Whether the buffered item fits the cursor cell (Paste is offered); never for a pending cut
  // that can no longer be completed.
  bool canPaste(const SketchPad& pad, const Project& project) const;
  // Pastes at the cursor, with the placement notices and the overwrite questions; false when
  // nothing changed. A pending cut that can no longer be completed is abandoned (a beep).
  bool paste(SketchPad& pad, Project& project, SketchHost& host);

 private:
  using Record = std::variant<std::monostate, AirflowPath, SourceSink, Exposure, Annotation,
                              DuctSegment, Junction>;
  // A work copy of the record of that kind and number; nothing for none.
  static Record recordOf(const Project& project, EditKind kind, int number);
  bool take(SketchPad& pad, const Project& project, bool cut);
  // A pending cut whose item is still where it was cut, on the current level.
  bool cutIntact(const SketchPad& pad, const Project& project) const;
  bool fits(const SketchPad& pad, CellPos at) const;
  bool pasteItem(SketchPad& pad, Project& project, SketchHost& host, CellPos at);
  // The record to paste: the cut's own (as it is now) or the copy's work copy; nothing for an
  // item without record.
  template <class T>
  std::optional<T> workCopy(const ComponentTable<T>& table) const {
    const T* kept = std::get_if<T>(&record_);
    if (!kept) return std::nullopt;
    return cut_ ? *table.at(number_) : *kept;
  }
  // An item without record: only its icon goes to the cell.
  bool iconOnly(SketchPad& pad, CellPos at) const;
  // Clears the cut's source cell and empties the buffer.
  void completeCut(SketchPad& pad);

  EditKind kind_ = EditKind::Empty;
  std::uint8_t code_ = 0;
  std::int32_t number_ = 0;  // the item's number; the zone value for zone-type icons
  std::int32_t zone_ = 0;    // the source cell's zone value
  bool onWall_ = false;      // the source cell has a wall (a wall path)
  Record record_;
  bool cut_ = false;
  Ref<Level> level_;
  CellPos from_;
};

// Delete at the cursor, in this order: control links and nodes (their own rules, with their
// questions), zone-type icons, numbered and plain duct cells, supply/return, AHS, path and
// source/sink icons, walls, exposures and annotations; anything else beeps. A duct under a wall
// goes before the wall when `ductsUnderWalls` (the duct tool is on). True when something went.
bool deleteAtCursor(SketchPad& pad, Project& project, SketchHost& host, Level& level,
                    bool ductsUnderWalls);

// A supply/return, AHS, path, source/sink, exposure or annotation icon at the cursor with its
// record, after its question when `ask` (an icon without record goes without one). The AHS
// goes with its zones, paths and points on every level; `level` is stored and shown again.
bool deleteIconAtCursor(SketchPad& pad, Project& project, Level& level, bool ask);

// Delete Network on a duct cell: "Delete this duct network?", then every duct cell connected
// to the cell on this level with its segments, junctions and terminals.
bool deleteDuctNetwork(SketchPad& pad, Project& project, SketchHost& host, Level& level);

}  // namespace mz
