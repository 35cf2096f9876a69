#pragma once
// Result bars: the pressure difference and the flows of the shown time step drawn from the
// icons of flow paths, supply and return points and duct terminals, each to one scale for the
// whole run, so that the largest value of the run is about ten cells long.

#include <cstdint>
#include <vector>

namespace mz {

struct PixelBuffer;
struct CellPos;

// One result-bearing icon of the shown level and its results.
struct PathResult {
  std::int16_t row = 0, column = 0;
  std::int16_t dir = 0;  // 1 up the sheet, 2 right, 3 from below, 4 down, 5 left, 6 to below
  bool outOfLimits = false;
  float dP = 0, flow0 = 0, flow1 = 0;
};

struct ResultBars {
  std::vector<PathResult> entries;
  float dPScale = 1.0f;      // the run's largest |dP|
  float flowScale = 0.001f;  // the run's largest |Flow0|
  int resultLines = 1;       // 0 flows only, 1 both, 2 pressure only
  std::uint8_t pressureColour = 0, flowColour = 0, errorColour = 0;
};

// The pen width and the anchor's offset into the cell for a cell size.
struct BarPen {
  int width = 2, offset = 3;
};
BarPen barPen(int cellSize);

// The bar's length in pixels: |value| x 40.5 / scale x cellSize / 4, truncated.
int barLength(float value, float scale, int cellSize);

// Where a value's bar points: the direction code turned round (+3, -6 above 6) when it is
// negative.
int barDirection(int dir, float value);
// The bar's direction as a one-character arrow for status texts: ">", "<", "v" (down the sheet
// or to below) or "^".
const char* barArrow(int dir, float value);

// Draws every entry's bars into a buffer whose top left pixel is the corner of cell `origin`.
// Bars are cut at the buffer's edge (4 pixels short of the far edges); an entry whose anchor
// lies outside the buffer along its bar's axis draws nothing.
void drawPathResults(const ResultBars& bars, int cellSize, CellPos origin, PixelBuffer& buffer);

}  // namespace mz
