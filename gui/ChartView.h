#pragma once
// A chart on screen: draws a chart model (results/Chart.h) with QCustomPlot exactly as the
// model's layout says (ranges, ticks and their labels, titles, styles, legends), and hands the
// picture on: PNG, SVG and PDF files, the printer (with the print scalings of the model) and the
// clipboard. Its context menu offers all of them.

#include <qcustomplot.h>

#include <QImage>
#include <QMenu>
#include <QString>
#include <memory>

#include "chart/Chart.h"

class QPrinter;

namespace mz {

class ChartView : public QCustomPlot {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  // Lays the chart out and rebuilds the picture; the chart's data is copied.
  void setChart(chart::Chart chart);
  const chart::Chart& chart() const { return chart_; }
  const chart::ChartLayout& chartLayout() const { return layout_; }

  // The axis rectangle of the i-th stacked plot, top first.
  QCPAxisRect* plotRect(int i) const;

  // The chart as shown, at the given size in pixels (the widget's size when empty).
  QImage toImage(QSize size = {});
  bool exportPng(const QString& path, QSize size = {});
  bool exportSvg(const QString& path, QSize size = {});
  bool exportPdf(const QString& path, QSize size = {});
  // The chart as shown on one page, placed at the page's top left with the given scaling; the
  // size on screen counts at the screen's resolution against the printer's.
  bool print(QPrinter& printer, chart::PrintScaling scaling);
  // The size in printer pixels the chart takes on the page with the given scaling.
  QSize printedSize(const QPrinter& printer, chart::PrintScaling scaling) const;
  // An image and its SVG drawing on the clipboard.
  void copyToClipboard();

  // The context menu: Save as PNG, SVG, PDF; Print; Print Scaling (the five scalings, the
  // current one checked); Copy to Clipboard.
  std::unique_ptr<QMenu> makeContextMenu();

  // Asks for a file and saves the chart as "png", "svg" or "pdf"; false when nothing was saved.
  bool saveAs(const QString& suffix);
  // The print dialog, then the chart printed with the print scaling.
  void printWithDialog();

  chart::PrintScaling printScaling() const { return printScaling_; }
  void setPrintScaling(chart::PrintScaling s) { printScaling_ = s; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void rebuild();
  QByteArray svgBytes(QSize size);
  QSize sizeOr(QSize size) const;

  chart::Chart chart_;
  chart::ChartLayout layout_;
  QCPMarginGroup* marginGroup_ = nullptr;
  QList<QCPAxisRect*> rects_;
  chart::PrintScaling printScaling_ = chart::PrintScaling::FitKeepAspect;
};

}  // namespace mz
