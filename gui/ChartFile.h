#pragma once
// Charts written to image and document files by programs without a window of their own (the
// command-line tool): the chart is drawn by the same view as on screen, on Qt's offscreen
// platform, so a file matches what the plot window saves.

#include <filesystem>

#include "chart/Chart.h"

namespace mz {

// Writes the chart as PNG, SVG or PDF by the file's extension, at the plot window's size in
// pixels; false when the extension is none of those or the file cannot be written.
bool writeChartFile(const chart::Chart& chart, const std::filesystem::path& path, int width = 800,
                    int height = 500);

}  // namespace mz
