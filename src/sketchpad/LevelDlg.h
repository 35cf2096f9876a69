#pragma once
// Level management: the rules of the level data dialog (names, heights, the volume question),
// the stacking of reference heights, Delete Level and Paste Level with their record work, and
// the copy state of Copy Level. The operations work on the project and the SketchPad layers of
// its current level; questions and notices go through the reporter.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class SketchHost;
struct CheckContext;

inline constexpr std::size_t kLevelNameSize = 16;         // 15 characters at most
inline constexpr float kLowestReferenceHeight = -998.0f;  // m
inline constexpr float kSmallestLevelHeight = 0.1f;       // m

// A level name is written as one token of the project file: besides the length and the element
// name rules (no blank, comma or "!"), no tab and no leading "*" (which ends a section). False
// after the notice.
bool checkLevelName(ErrorReporter& reporter, std::string_view name);
// Whether another level than `self` has the name.
bool levelNameTaken(const Levels& levels, const Level* self, std::string_view name);

// Every level above the lowest stands on the one below it; numbers run 1..n from the lowest.
void stackLevels(Levels& levels);

// A level whose name still begins with "<" shows its lengths in the default unit system.
void applyDefaultUnits(Level& level, std::int16_t unitSystem);

// The Copy Level state: the level copied, until the next other level operation or the end of
// the project.
class LevelCopy {
 public:
  void copy(const Level& level) { copied_ = Levels::ref(&level); }
  void clear() { copied_ = {}; }
  bool pending() const { return static_cast<bool>(copied_); }
  Ref<Level> level() const { return copied_; }

 private:
  Ref<Level> copied_;
};

// The values of the level data dialog for one level.
struct LevelData {
  std::string name;
  float refHt = 0.0f;     // m
  float delHt = 0.0f;     // m
  std::int16_t unit = 0;  // the length unit the dialog shows
};

// Apply of the level data dialog on `level` (which may be the current one, whose layers are
// stored first): the volume question when the height changed (the new height shown as
// `heightText`), zone volumes scaled on Yes, the phantom notice, then the name, heights and
// unit stored and the levels stacked. A name taken by another level is the error "Level name
// may not match another level name" and changes nothing. False when nothing was stored.
bool applyLevelData(Project& project, SketchPad& pad, ErrorReporter& reporter, Level& level,
                    const LevelData& data, std::string_view heightText);

// Delete Level on the current level. Refused with the occupancy notice when a schedule visits
// one of its zones; the phantoms on the level above are counted and (on Yes) turned into
// undefined zone icons; the records of its items go, with the ducts that join it to its
// neighbours; the level below (or above) becomes current. False when nothing was deleted.
bool deleteCurrentLevel(Project& project, SketchPad& pad, SketchHost& host,
                        ErrorReporter& reporter);

// Paste Level, after a blank level was inserted and made current: it takes the copied level's
// height and a copy of its drawing whose records are copies of their own (on the new level): no
// control links, no simple AHS and no exposures; phantoms continue the zones of the new level
// below; a junction keeps its downward duct where a junction comes up below it, else it loses
// its way down. Unknown icons are errors and left out. The levels are stacked and the records
// of the new level and of the one above it follow their drawings.
void pasteLevel(CheckContext& context, const Level& copied);

}  // namespace mz
