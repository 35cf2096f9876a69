// Result bars: lengths at the cell sizes against the run's largest values, the bars that
// resultLines selects, the direction of negative values, and cutting at the buffer's edges; the
// view draws them over the cells.

#include <gtest/gtest.h>

#include "sketchpad/Output.h"
#include "sketchpad/ResultBars.h"

namespace mz {
namespace {

constexpr std::uint8_t kBack = 0, kPressure = 7, kFlow = 9, kError = 2;

ResultBars barsOf(PathResult e, int resultLines = 1) {
  ResultBars bars;
  bars.entries = {e};
  bars.dPScale = 20.0f;
  bars.flowScale = 0.5f;
  bars.resultLines = resultLines;
  bars.pressureColour = kPressure;
  bars.flowColour = kFlow;
  bars.errorColour = kError;
  return bars;
}

// The pixels of a colour on one buffer row, and their first and last x.
struct Span {
  int count = 0, first = -1, last = -1;
};
Span spanOn(const PixelBuffer& b, int y, std::uint8_t colour) {
  Span r;
  for (int x = 0; x < b.width; ++x)
    if (b.at(x, y) == colour) {
      ++r.count;
      if (r.first < 0) r.first = x;
      r.last = x;
    }
  return r;
}
int countOf(const PixelBuffer& b, std::uint8_t colour) {
  int n = 0;
  for (std::uint8_t p : b.pixels) n += p == colour;
  return n;
}

TEST(ResultBars, TheRunsLargestValueIsAboutTenCellsLong) {
  struct Case {
    int cellSize;
    int length;
  };
  // 40.5 x s / 4: 81 at 8, 162 at 16, and at 2 still 20 (an integer s / 4 would give 0).
  for (const Case c : {Case{8, 81}, Case{16, 162}, Case{4, 40}, Case{2, 20}, Case{1, 10}}) {
    const int s = c.cellSize;
    const BarPen pen = barPen(s);
    PixelBuffer b(400, 60, kBack);
    drawPathResults(barsOf({.row = 1, .column = 1, .dir = 2, .dP = 20.0f, .flow0 = 0.5f}), s,
                    {0, 0}, b);
    const int anchor = s + pen.offset;
    const Span flow = spanOn(b, anchor, kFlow),
               pressure = spanOn(b, anchor + 2 * pen.width, kPressure);
    EXPECT_EQ(flow.count, c.length) << "size " << s;
    EXPECT_EQ(flow.first, anchor) << "size " << s;
    EXPECT_EQ(pressure.count, c.length) << "size " << s;
    EXPECT_EQ(countOf(b, kFlow), c.length * pen.width) << "size " << s;
    EXPECT_EQ(barLength(10.0f, 20.0f, s), int(40.5 * s / 8.0)) << "half the largest";
  }
  EXPECT_EQ(barPen(8).width, 2);
  EXPECT_EQ(barPen(16).offset, 6);
  EXPECT_EQ(barPen(7).width, barPen(8).width) << "other sizes draw as 8";
}

TEST(ResultBars, ASecondFlowIsScaledAsTheFirst) {
  // A two-way opening: Flow1 against Flow0, both of the run's largest magnitude, at size 4.
  PixelBuffer b(400, 40, kBack);
  drawPathResults(barsOf({.row = 2, .column = 40, .dir = 2, .flow0 = 0.5f, .flow1 = -0.5f}, 0), 4,
                  {0, 0}, b);
  const int y = 8 + barPen(4).offset, anchor = 160 + barPen(4).offset;
  const Span r = spanOn(b, y, kFlow);
  EXPECT_EQ(r.first, anchor - 40);
  EXPECT_EQ(r.last, anchor + 39);
}

TEST(ResultBars, ResultLinesChooseTheBarsAndNegativeValuesPointBack) {
  struct Case {
    int resultLines;
    bool pressure, flow;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    PixelBuffer b(400, 40, kBack);
    drawPathResults(
        barsOf({.row = 1, .column = 30, .dir = 2, .dP = -5.0f, .flow0 = -0.1f}, c.resultLines), 8,
        {0, 0}, b);
    EXPECT_EQ(countOf(b, kPressure) > 0, c.pressure) << c.resultLines;
    EXPECT_EQ(countOf(b, kFlow) > 0, c.flow) << c.resultLines;
    // Direction 2 with a negative value: to the left of the anchor only.
    const int anchor = 240 + barPen(8).offset;
    for (std::uint8_t colour : {kPressure, kFlow})
      for (int y = 0; y < b.height; ++y) {
        const Span r = spanOn(b, y, colour);
        EXPECT_TRUE(r.count == 0 || r.last < anchor) << c.resultLines;
      }
  }
  EXPECT_EQ(barDirection(2, -1.0f), 5);
  EXPECT_EQ(barDirection(4, -1.0f), 1);
  EXPECT_EQ(barDirection(6, -1.0f), 3);
  EXPECT_EQ(barDirection(3, 1.0f), 3);
}

TEST(ResultBars, VerticalBarsAndTheEdges) {
  // Direction 4 draws down from the anchor; 3 (from below) draws up.
  PixelBuffer b(100, 400, kBack);
  drawPathResults(barsOf({.row = 20, .column = 2, .dir = 4, .flow0 = 0.25f}, 0), 8, {0, 0}, b);
  int down = 0;
  for (int y = 0; y < b.height; ++y) down += b.at(16 + 3, y) == kFlow;
  EXPECT_EQ(down, 40);
  EXPECT_EQ(b.at(19, 160 + 3), kFlow);
  EXPECT_EQ(b.at(19, 160 + 2), kBack);

  // Cut 4 pixels short of the far edge; an anchor outside along the axis draws nothing.
  PixelBuffer edge(120, 40, kBack);
  drawPathResults(barsOf({.row = 1, .column = 10, .dir = 2, .flow0 = 0.5f}, 0), 8, {0, 0}, edge);
  EXPECT_EQ(spanOn(edge, 11, kFlow).last, 115);
  PixelBuffer outside(120, 40, kBack);
  drawPathResults(barsOf({.row = 1, .column = 30, .dir = 5, .flow0 = 0.5f}, 0), 8, {0, 0}, outside);
  EXPECT_EQ(countOf(outside, kFlow), 0);
  // Scrolled: the origin moves the anchor.
  PixelBuffer scrolled(200, 40, kBack);
  drawPathResults(barsOf({.row = 3, .column = 12, .dir = 2, .flow0 = 0.05f}, 0), 8, {2, 10},
                  scrolled);
  EXPECT_EQ(spanOn(scrolled, 8 + 3, kFlow).first, 16 + 3);
}

TEST(ResultBars, AnOutOfLimitsEntryPaintsItsCell) {
  PixelBuffer b(100, 40, kBack);
  drawPathResults(barsOf({.row = 1, .column = 1, .dir = 2, .outOfLimits = true}), 8, {0, 0}, b);
  EXPECT_EQ(countOf(b, kError), 64);
}

}  // namespace
}  // namespace mz
