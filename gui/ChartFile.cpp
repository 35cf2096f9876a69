#include "ChartFile.h"

#include <QApplication>
#include <memory>

#include "ChartView.h"

namespace mz {

namespace {

// The view is a widget, so the program needs an application object; one without a display is
// made on first use and lives as long as the program.
void ensureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "mulzon";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(argc, argv);
}

}  // namespace

bool writeChartFile(const chart::Chart& chart, const std::filesystem::path& path, int width,
                    int height) {
  const std::filesystem::path extension = path.extension();
  if (extension != ".png" && extension != ".svg" && extension != ".pdf") return false;
  ensureApplication();
  ChartView view;
  view.resize(width, height);
  view.setChart(chart);
  const QString file = QString::fromStdString(path.string());
  const QSize size(width, height);
  if (extension == ".png") return view.exportPng(file, size);
  if (extension == ".svg") return view.exportSvg(file, size);
  return view.exportPdf(file, size);
}

}  // namespace mz
