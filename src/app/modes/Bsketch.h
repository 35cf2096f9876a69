#pragma once
// The status text of the item under the SketchPad cursor, and the rules of the Floating Status
// window that repeats it beside the cursor.
//
// It lives with the application rather than with the SketchPad because its values are shown in
// display units (the element models' unit tables) and because results mode and wind-pressure
// mode supply their own texts for the items they describe.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sketchpad/SketchLayers.h"

namespace mz {

class ErrorReporter;
class Project;
enum class ViewMode;

// A text is a headline and up to eleven details; a piece longer than this is cut. The longest
// piece the items make, a 70-character note or description behind its label, fits whole.
inline constexpr std::size_t kStatusPieceLength = 96;
inline constexpr std::size_t kStatusPieces = 12;
inline constexpr std::size_t kStatusTextLength = kStatusPieceLength * kStatusPieces;
inline constexpr const char* kTooManyStatusStrings = "Too many status strings.";

// Gathers the pieces of one text: empty pieces are skipped, each is cut to kStatusPieceLength,
// and a piece beyond the twelfth is dropped with an error report (once per text).
class StatusPieces {
 public:
  explicit StatusPieces(ErrorReporter& reporter) : reporter_(reporter) {}
  void add(std::string piece);
  std::string text() const;

 private:
  ErrorReporter& reporter_;
  std::vector<std::string> pieces_;
  bool reported_ = false;
};

// The texts of the modes other than the normal one, for the items whose text depends on the
// mode (flow paths, supply and return points, simple systems, junctions, terminals, duct
// segments, zones and ambient). Results mode's returns the whole text of such a cell, wind-pressure
// mode's the part that follows the item's headline; an empty text when it has nothing to say of
// it: the item's headline is then shown alone. The items of every mode (source/sinks, occupants,
// notes, controls, walls, undefined icons) have one text.
struct ModeStatusTexts {
  std::function<std::string(CellPos)> results;       // results mode (ResultsMode::statusText)
  std::function<std::string(CellPos)> windPressure;  // wind-pressure mode
};

// What lies under a cell of the current level, examined in this order: flow icons, source/sink,
// occupant, note, then the duct layer, then the link layer, and last the zone map.
std::string statusText(const Project& project, const SketchPad& pad, ErrorReporter& reporter,
                       CellPos cell, ViewMode mode, const ModeStatusTexts& modes = {});

// The number of the duct segment that joins a junction to the junction below it: the
// junction's attached segment when it goes there, else any segment between the two levels; 0
// for none.
int downwardDuct(const Project& project, int junction);

// ---- the Floating Status window ----

// Whether the window shows the cell's text: a defined item (a positive number), a duct cell
// with its segment, a control item while links are shown, or a zone; otherwise it is hidden.
bool floatingStatusShown(const SketchPad& pad, CellPos cell, bool showLinks);

// The text's lines: split at every ";", so that each detail starts a line of its own.
std::vector<std::string> floatingStatusLines(std::string_view text);

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
struct ScreenSize {
  int width = 0, height = 0;
  bool operator==(const ScreenSize&) const = default;
};
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's size for its lines' widths and the font's line height (text height plus
// external leading): the widest line plus 5 pixels by the lines times the line height plus 3.
ScreenSize floatingStatusSize(const std::vector<int>& lineWidths, int lineHeight);

// The window's point within the SketchPad window: the cell two columns right of and two rows
// below the cursor, in view cells times the cell size.
ScreenPoint floatingStatusAnchor(CellPos cursor, CellPos origin, int cellSize);

// The window's place: its upper-left corner at `anchor` (a screen point), moved left and up as
// far as needed to stay inside `screen`, the monitor nearest to that point, though never past
// the monitor's left or top edge.
ScreenPoint placeFloatingStatus(ScreenPoint anchor, ScreenSize size, ScreenRect screen);

}  // namespace mz
