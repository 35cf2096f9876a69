// Where the view starts when a project opens: on its drawing, wherever it lies on the grid.

#include "app/commands/DrawingView.h"

#include "sketchpad/SketchSymbols.h"

#include <gtest/gtest.h>

namespace mz {
namespace {

TEST(DrawingView, TheViewStartsOnTheDrawing) {
  const struct {
    const char* name;
    CellBox box;
    CellPos current;
    CellPos expected;
  } cases[] = {
      // A view of 40 rows x 60 columns on a grid of 200 x 300.
      {"in view already", {{5, 5}, {30, 50}}, {0, 0}, {0, 0}},
      {"far down and right: centred", {{120, 200}, {139, 239}}, {0, 0}, {110, 190}},
      {"larger than the view: its top left", {{50, 80}, {150, 250}}, {0, 0}, {49, 79}},
      {"at the grid's end: within the grid", {{190, 290}, {198, 298}}, {0, 0}, {160, 240}},
      {"half in view: moved", {{30, 10}, {45, 20}}, {0, 0}, {18, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(originShowing(c.box, c.current, 40, 60, 200, 300), c.expected);
  }
}

TEST(DrawingView, TheDrawingIsEveryDrawnCellOfTheLevel) {
  LevelLayers layers{{20, 30, 0}, {20, 30, 0}, {20, 30, 0}, {20, 30, 0},
                     {20, 30, 0}, {20, 30, 0}, {20, 30, 0}};
  // Every level keeps the ambient marker and its "Ambt" at the start of row 0.
  layers.sketch.at(0, 0) = icon::kAmbient;
  for (int c = 1; c <= 4; ++c) layers.sketch.at(0, c) = static_cast<std::uint8_t>("Ambt"[c - 1]);
  EXPECT_FALSE(drawingBox(layers)) << "the marker is no drawing";
  layers.walls.at(4, 9) = 1;
  layers.sketch.at(12, 3) = 1;
  layers.ducts.at(7, 25) = 1;
  const std::optional<CellBox> box = drawingBox(layers);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->topLeft, (CellPos{4, 3}));
  EXPECT_EQ(box->bottomRight, (CellPos{12, 25}));
}

}  // namespace
}  // namespace mz
