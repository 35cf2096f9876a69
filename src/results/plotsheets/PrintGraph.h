#pragma once
// "Print Graph": the shown plot printed with one of the five scalings, or copied to the clipboard
// (as an image and as SVG), or saved as PNG, SVG or PDF. The sheet holds the choices; the window
// that shows the plot carries them out.

#include <functional>

#include "chart/Chart.h"
#include "sheets/Sheet.h"

namespace mz {

inline constexpr const char* kPrintGraphCaption = "Print Graph";
enum class GraphFormat { Png = 0, Svg = 1, Pdf = 2 };
inline constexpr const char* kGraphFormats[] = {"PNG image (PNG)", "Scalable Vector Graphics (SVG)",
                                                "Portable Document Format (PDF)"};
inline constexpr const char* kPrintScalings[] = {"No scaling", "Scale to width", "Scale to height",
                                                 "Scale to fit (maintain aspect)",
                                                 "Scale to fit (ignore aspect)"};
inline constexpr const char* kGraphSuffixes[] = {"png", "svg", "pdf"};

class PrintGraphSheet final : public Sheet {
 public:
  PrintGraphSheet(ErrorReporter& reporter, chart::PrintScaling scaling);

  // "Save As..." saves the plot in the chosen format; false when it was not saved.
  void setSaveSink(std::function<bool(GraphFormat)> sink) { save_ = std::move(sink); }
  GraphFormat format() const { return format_; }
  chart::PrintScaling scaling() const { return scaling_; }
  bool toClipboard() const { return clipboard_; }

 protected:
  bool commit() override { return true; }
  void update() override;

 private:
  GraphFormat format_ = GraphFormat::Png;
  chart::PrintScaling scaling_;
  bool clipboard_ = false;
  std::function<bool(GraphFormat)> save_;
};

}  // namespace mz
