/*
 * Draws a chart description with QCustomPlot. setChart stores the chart and its layout from
 * chart::layOut, then rebuild recreates every element, axis, item and plottable from those two.
 * Each plot gets one axis rect, stacked under the header lines and sharing its left and right
 * margins with the others. Axes show exactly the layout's ticks and labels rather than ones
 * QCustomPlot chooses. The same widget state feeds PNG export, grabbed from the widget's buffers
 * at any requested size, as well as SVG, PDF, printing with a chosen scaling, and the clipboard.
 * The context menu offers all of these.
 */
#include "ChartView.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>

namespace mz {

namespace {

// Above this many drawn points a series is drawn without antialiasing.
constexpr std::size_t kSmoothLimit = 20000;

QColor toQColor(const chart::Color& c) {
  return QColor(c.r, c.g, c.b, c.a);
}

// The return after each switch covers values outside the enum.
Qt::PenStyle penStyle(chart::Dash d) {
  switch (d) {
    case chart::Dash::Solid:
      return Qt::SolidLine;
    case chart::Dash::Dashed:
      return Qt::DashLine;
    case chart::Dash::Dotted:
      return Qt::DotLine;
    case chart::Dash::DashDot:
      return Qt::DashDotLine;
  }
  return Qt::SolidLine;
}

QCPScatterStyle::ScatterShape scatterShape(chart::Marker m) {
  switch (m) {
    case chart::Marker::None:
      return QCPScatterStyle::ssNone;
    case chart::Marker::Circle:
      return QCPScatterStyle::ssCircle;
    case chart::Marker::Square:
      return QCPScatterStyle::ssSquare;
    case chart::Marker::Diamond:
      return QCPScatterStyle::ssDiamond;
    case chart::Marker::Triangle:
      return QCPScatterStyle::ssTriangle;
    case chart::Marker::Cross:
      return QCPScatterStyle::ssCross;
    case chart::Marker::Plus:
      return QCPScatterStyle::ssPlus;
  }
  return QCPScatterStyle::ssNone;
}

// Beside has no inset alignment, since placeBeside puts such a legend in the main layout. It falls
// through to the default like an unknown value.
Qt::Alignment legendAlignment(chart::LegendPlace p) {
  switch (p) {
    case chart::LegendPlace::TopRight:
      return Qt::AlignTop | Qt::AlignRight;
    case chart::LegendPlace::TopLeft:
      return Qt::AlignTop | Qt::AlignLeft;
    case chart::LegendPlace::BottomRight:
      return Qt::AlignBottom | Qt::AlignRight;
    case chart::LegendPlace::BottomLeft:
      return Qt::AlignBottom | Qt::AlignLeft;
    case chart::LegendPlace::Beside:
      break;
  }
  return Qt::AlignTop | Qt::AlignRight;
}

// An axis drawn over the layout's range with exactly the layout's ticks and labels.
void applyAxis(QCPAxis* axis, const chart::AxisLayout& layout, bool showLabels, bool showTitle) {
  axis->setVisible(true);
  axis->setScaleType(layout.scale == chart::Scale::Log ? QCPAxis::stLogarithmic
                                                       : QCPAxis::stLinear);
  axis->setRange(layout.range.min, layout.range.max);
  // A text ticker shows only the layout's ticks, with the layout's labels as given.
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  for (const chart::Tick& t : layout.ticks) {
    ticker->addTick(t.value, QString::fromStdString(t.label));
  }
  // Between decades the eight subticks fall on 2..9 times the decade.
  ticker->setSubTickCount(layout.scale == chart::Scale::Log ? 8 : 0);
  axis->setTicker(ticker);
  axis->setTickLabels(showLabels);
  axis->setLabel(showTitle ? QString::fromStdString(layout.title) : QString());
  // The grid under the plotted lines, the axis lines over them: a grid line on a range end would
  // otherwise break up the axis line.
  axis->setLayer(QLatin1String("axes"));
  axis->grid()->setLayer(QLatin1String("grid"));
  axis->grid()->setVisible(true);
  axis->grid()->setSubGridVisible(layout.scale == chart::Scale::Log);
  axis->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
  axis->grid()->setSubGridPen(QPen(QColor(230, 230, 230), 0, Qt::DotLine));
}

// An unused side of the frame: the line alone.
void frameOnly(QCPAxis* axis) {
  // The side shows as a bare line in the frame: no ticks, labels, grid or title.
  axis->setVisible(true);
  axis->setLayer(QLatin1String("axes"));
  axis->setTicks(false);
  axis->setTickLabels(false);
  axis->grid()->setVisible(false);
  axis->setLabel(QString());
}

// The days of a multi-day axis: a line where each day starts, across the plot under the data, and
// on the bottom plot a row of day names under the hours, each in the middle of its day.
void markDays(QCPAxisRect* rect, QCPAxis* x, QCPAxis* y, const chart::AxisLayout& layout,
              bool bottom) {
  for (double start : layout.dayStarts) {
    // Items belong to the plot, and rebuild's clearItems removes them before the next chart.
    auto* line = new QCPItemStraightLine(rect->parentPlot());
    line->setLayer(QLatin1String("grid"));
    line->setClipAxisRect(rect);
    line->setPen(QPen(QColor(120, 120, 120), 1));
    // Along x in plot coordinates, along y as a share of the rect: right on log axes too.
    for (QCPItemPosition* p : {line->point1, line->point2}) {
      p->setAxes(x, y);
      p->setAxisRect(rect);
      p->setTypeX(QCPItemPosition::ptPlotCoords);
      p->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    // y from 0 to 1 of the rect, so the line spans the full height whatever the y range.
    line->point1->setCoords(start, 0);
    line->point2->setCoords(start, 1);
  }
  // Only the bottom plot gets the row of day names, and only when the layout has days.
  if (!bottom || layout.days.empty()) return;
  QCPAxis* names = rect->addAxis(QCPAxis::atBottom);
  names->setRange(layout.range.min, layout.range.max);
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  for (const chart::DaySpan& d : layout.days) {
    // Each name sits at the middle of its day: a day from 0 to 86400 puts it at 43200.
    ticker->addTick((d.from + d.to) / 2, QString::fromStdString(d.label));
  }
  ticker->setSubTickCount(0);
  names->setTicker(ticker);
  names->setBasePen(Qt::NoPen);
  names->setTickLength(0, 0);
  names->setSubTickLength(0, 0);
  names->grid()->setVisible(false);
  names->setOffset(0);
  // The axis title goes under the day names, the last row.
  names->setLabel(x->label());
  x->setLabel(QString());
}

// A legend in the main layout right of the plot, at the plot's top.
void placeBeside(QCustomPlot* plot, QCPLegend* legend, int row) {
  auto* column = new QCPLayoutGrid;
  // Column 1 of the plot's row. The tiny stretch factor keeps the column at its minimum width, so
  // the plot takes the rest.
  plot->plotLayout()->addElement(row, 1, column);
  plot->plotLayout()->setColumnStretchFactor(1, 0.001);
  column->setMargins(QMargins(0, 12, 8, 12));
  column->addElement(0, 0, legend);
  // An empty element under the legend takes the spare height; with row 0's tiny stretch, the
  // legend stays at the top.
  column->addElement(1, 0, new QCPLayoutElement(plot));
  column->setRowStretchFactor(0, 0.001);
}

// Equal neighbouring x values still count as non-decreasing.
bool nonDecreasing(const std::vector<chart::Point>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].x < points[i - 1].x) return false;
  }
  return true;
}

// One series as a graph (x never falling) or a curve (x in any order), with its style.
QCPAbstractPlottable* addSeries(const chart::Series& s, std::size_t indexInPlot, QCPAxis* x,
                                QCPAxis* y) {
  const chart::SeriesStyle style = chart::resolvedStyle(s, indexInPlot);
  const std::vector<chart::Point> points = chart::drawnPoints(s);
  QVector<double> xs(static_cast<qsizetype>(points.size())),
      ys(static_cast<qsizetype>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    xs[static_cast<qsizetype>(i)] = points[i].x;
    ys[static_cast<qsizetype>(i)] = points[i].y;
  }
  // The resolved style is expected to carry a colour, since it is used here without a check.
  const QColor colour = toQColor(*style.color);
  QPen pen(colour);
  pen.setWidthF(style.width);
  pen.setStyle(penStyle(style.dash));
  chart::Marker marker = style.marker;
  // A Points series draws no line, so without a marker it would not show at all; it gets circles
  // instead.
  if (s.kind == chart::SeriesKind::Points && marker == chart::Marker::None) {
    marker = chart::Marker::Circle;
  }
  QCPScatterStyle scatter(scatterShape(marker), QPen(colour, 1.5), QBrush(colour.lighter(170)),
                          style.markerSize);

  QCPAbstractPlottable* plottable = nullptr;
  // The points actually drawn decide the type. A graph keeps its data sorted by x, so x values
  // that go back are drawn as a curve, which keeps the given order.
  if (nonDecreasing(points)) {
    auto* graph = new QCPGraph(x, y);
    // true marks the data as already sorted, which the check above has just made sure of.
    graph->setData(xs, ys, true);
    graph->setLineStyle(s.kind == chart::SeriesKind::Points ? QCPGraph::lsNone : QCPGraph::lsLine);
    graph->setScatterStyle(scatter);
    plottable = graph;
  } else {
    auto* curve = new QCPCurve(x, y);
    curve->setData(xs, ys);
    curve->setLineStyle(s.kind == chart::SeriesKind::Points ? QCPCurve::lsNone : QCPCurve::lsLine);
    curve->setScatterStyle(scatter);
    plottable = curve;
  }
  plottable->setPen(pen);
  // Past a few pixels' worth of points per column smoothing buys nothing visible and costs most
  // of a redraw.
  if (points.size() > kSmoothLimit) plottable->setAntialiased(false);
  plottable->setName(QString::fromStdString(s.label));
  return plottable;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  // Legend entries are added by hand in rebuild, so unlabelled series and plots without a legend
  // get none.
  setAutoAddPlottableToLegend(false);
  // Long series are drawn segment by segment: a wide polyline through thousands of points costs
  // the raster engine seconds. Vector output (SVG, PDF, printing) still gets whole polylines.
  setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
  setMinimumSize(200, 150);
  setBackground(Qt::white);
  // With the default empty chart this draws the empty frame.
  rebuild();
}

void ChartView::setChart(chart::Chart chart) {
  chart_ = std::move(chart);
  layout_ = chart::layOut(chart_);
  rebuild();
}

// Null when i is out of range. Indices match the plots, apart from the single rect made when there
// are no plots.
QCPAxisRect* ChartView::plotRect(int i) const {
  return i >= 0 && i < rects_.size() ? rects_[i] : nullptr;
}

void ChartView::rebuild() {
  // Everything from the last chart is removed first. The margin group is made anew because the
  // rects it tied together are gone.
  clearPlottables();
  clearItems();
  plotLayout()->clear();
  rects_.clear();
  delete marginGroup_;
  marginGroup_ = new QCPMarginGroup(this);

  int row = 0;
  for (std::size_t i = 0; i < chart_.header.size(); ++i) {
    QFont font = this->font();
    // The first header line is 2 points larger and bold, the others 1 point larger.
    font.setPointSizeF(font.pointSizeF() + (i == 0 ? 2.0 : 1.0));
    font.setBold(i == 0);
    auto* text = new QCPTextElement(this, QString::fromStdString(chart_.header[i]), font);
    plotLayout()->addElement(row, 0, text);
    // The tiny stretch keeps each header row at the height of its text.
    plotLayout()->setRowStretchFactor(row, 0.001);
    ++row;
  }

  const std::size_t plots = chart_.plots.size();
  for (std::size_t p = 0; p < plots; ++p) {
    const chart::Plot& plot = chart_.plots[p];
    const chart::PlotLayout& pl = layout_.plots[p];
    auto* rect = new QCPAxisRect(this, true);
    plotLayout()->addElement(row++, 0, rect);
    // Sharing left and right margins lines up the stacked plots along x even when their y labels
    // differ in width.
    rect->setMarginGroup(QCP::msLeft | QCP::msRight, marginGroup_);
    rects_.push_back(rect);

    // Every plot shows hour labels, but only the bottom one shows the x title and the day names.
    const bool bottom = p + 1 == plots;
    QCPAxis* x = rect->axis(QCPAxis::atBottom);
    QCPAxis* y = rect->axis(QCPAxis::atLeft);
    QCPAxis* y2 = rect->axis(QCPAxis::atRight);
    applyAxis(x, layout_.x, true, bottom);
    applyAxis(y, pl.y, true, true);
    if (pl.y2) {
      applyAxis(y2, *pl.y2, true, true);
      // The right axis keeps its ticks but draws no grid, so that only the left axis's grid lines
      // show.
      y2->grid()->setVisible(false);
    } else {
      frameOnly(y2);
    }
    frameOnly(rect->axis(QCPAxis::atTop));
    markDays(rect, x, y, layout_.x, bottom);
    // Room for the half of the end labels that stands out past the frame.
    rect->setMinimumMargins(QMargins(15, 12, 30, 12));

    QCPLegend* plotLegend = nullptr;
    if (chart_.legend && !chart::legendEntries(plot).empty()) {
      plotLegend = new QCPLegend;
      if (chart_.legendPlace == chart::LegendPlace::Beside) {
        // row - 1 because row was moved past this plot's rect when the rect was added.
        placeBeside(this, plotLegend, row - 1);
      } else {
        rect->insetLayout()->addElement(plotLegend, legendAlignment(chart_.legendPlace));
        rect->insetLayout()->setMargins(QMargins(8, 8, 8, 8));
      }
      plotLegend->setLayer(QLatin1String("legend"));
      plotLegend->setBrush(QBrush(QColor(255, 255, 255, 220)));
      plotLegend->setBorderPen(QPen(QColor(160, 160, 160)));
      plotLegend->setIconTextPadding(10);
    }
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
      const chart::Series& s = plot.series[i];
      QCPAbstractPlottable* plottable =
          addSeries(s, i, x, s.axis == chart::YAxis::Right && pl.y2 ? y2 : y);
      // Unlabelled series stay out of the legend.
      if (plotLegend && !s.label.empty()) plottable->addToLegend(plotLegend);
    }
  }
  if (plots == 0) {  // an empty frame rather than nothing
    auto* rect = new QCPAxisRect(this, true);
    plotLayout()->addElement(row, 0, rect);
    rects_.push_back(rect);
  }
  replot();
}

QSize ChartView::sizeOr(QSize size) const {
  // An invalid or empty size means the widget's size, or 800x500 if the widget has none yet.
  if (size.isValid() && !size.isEmpty()) return size;
  const QSize shown = this->size();
  return shown.isEmpty() ? QSize(800, 500) : shown;
}

// Through the widget's own buffers rather than QCustomPlot's export path: that one draws without
// caching, where a wide line through a long series takes the raster engine seconds.
QImage ChartView::toImage(QSize size) {
  const QSize s = sizeOr(size);
  const QSize shown = this->size();
  // The widget is resized for the grab and restored afterwards, with a replot each time.
  if (s != shown) resize(s);
  replot(rpQueuedRefresh);
  QImage image = grab().toImage();
  if (s != shown) {
    resize(shown);
    replot(rpQueuedRefresh);
  }
  return image;
}

bool ChartView::exportPng(const QString& path, QSize size) {
  return toImage(size).save(path, "PNG");
}

QByteArray ChartView::svgBytes(QSize size) {
  const QSize s = sizeOr(size);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(s);
  generator.setViewBox(QRect(QPoint(0, 0), s));
  // At the screen's resolution, so that text keeps its size against the lines.
  generator.setResolution(logicalDpiX() > 0 ? logicalDpiX() : 96);
  generator.setTitle(chart_.header.empty() ? QStringLiteral("Chart")
                                           : QString::fromStdString(chart_.header.front()));
  QCPPainter painter;
  // Empty bytes mean failure, which exportSvg reports as false.
  if (!painter.begin(&generator)) return {};
  toPainter(&painter, s.width(), s.height());
  painter.end();
  return buffer.data();
}

bool ChartView::exportSvg(const QString& path, QSize size) {
  const QByteArray bytes = svgBytes(size);
  if (bytes.isEmpty()) return false;
  QFile file(path);
  // Fails when the file cannot be opened or fewer bytes are written than given.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ChartView::exportPdf(const QString& path, QSize size) {
  const QSize s = sizeOr(size);
  return savePdf(path, s.width(), s.height());
}

QSize ChartView::printedSize(const QPrinter& printer, chart::PrintScaling scaling) const {
  const QSize shown = sizeOr({});
  const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
  // Screen pixels to printer pixels: an 800-pixel chart at 96 dpi on a 1200 dpi printer becomes
  // 10000 pixels wide before scaling to the page.
  const double k = printer.resolution() / screenDpi;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const chart::Size placed = chart::printedSize(
      {shown.width() * k, shown.height() * k},
      {static_cast<double>(page.width()), static_cast<double>(page.height())}, scaling);
  return {qRound(placed.width), qRound(placed.height)};
}

bool ChartView::print(QPrinter& printer, chart::PrintScaling scaling) {
  const QSize shown = sizeOr({});
  const QSize placed = printedSize(printer, scaling);
  QCPPainter painter;
  if (!painter.begin(&printer)) return false;
  // Vector mode without caching, so the printout gets whole lines and text, not cached pixmaps.
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  // Drawn in screen units; the viewport scales that picture onto the placed size in printer
  // pixels.
  painter.setWindow(0, 0, shown.width(), shown.height());
  painter.setViewport(0, 0, placed.width(), placed.height());
  toPainter(&painter, shown.width(), shown.height());
  return painter.end();
}

void ChartView::copyToClipboard() {
  auto* mime = new QMimeData;
  // Both a picture and SVG bytes, so the pasting program can take whichever it reads. The
  // clipboard takes ownership of mime.
  mime->setImageData(toImage());
  mime->setData(QStringLiteral("image/svg+xml"), svgBytes({}));
  QApplication::clipboard()->setMimeData(mime);
}

bool ChartView::saveAs(const QString& suffix) {
  const QString filter = suffix == QLatin1String("png")   ? tr("PNG image (*.png)")
                         : suffix == QLatin1String("svg") ? tr("SVG drawing (*.svg)")
                                                          : tr("PDF document (*.pdf)");
  QString path = QFileDialog::getSaveFileName(this, tr("Save Chart"), QString(), filter);
  if (path.isEmpty()) return false;
  // A suffix is added only when the name has none. A different suffix is kept, and the format
  // still follows the menu choice.
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  bool ok = false;
  if (suffix == QLatin1String("png")) {
    ok = exportPng(path);
  } else if (suffix == QLatin1String("svg")) {
    ok = exportSvg(path);
  } else {
    ok = exportPdf(path);
  }
  if (!ok) QMessageBox::warning(this, tr("Save Chart"), tr("The chart could not be saved."));
  return ok;
}

void ChartView::printWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print Graph"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Uses the scaling last picked in the context menu.
  if (!print(printer, printScaling_)) {
    QMessageBox::warning(this, tr("Print Graph"), tr("The chart could not be printed."));
  }
}

std::unique_ptr<QMenu> ChartView::makeContextMenu() {
  auto owned = std::make_unique<QMenu>(this);
  QMenu& menu = *owned;
  menu.addAction(tr("Save as &PNG..."), this, [this] { saveAs("png"); });
  menu.addAction(tr("Save as &SVG..."), this, [this] { saveAs("svg"); });
  menu.addAction(tr("Save as P&DF..."), this, [this] { saveAs("pdf"); });
  menu.addSeparator();
  menu.addAction(tr("&Print..."), this, [this] { printWithDialog(); });
  QMenu* scaling = menu.addMenu(tr("Print &Scaling"));
  // The group makes the scaling choices exclusive.
  auto* group = new QActionGroup(scaling);
  const std::pair<chart::PrintScaling, QString> choices[] = {
      {chart::PrintScaling::None, tr("No scaling")},
      {chart::PrintScaling::ToWidth, tr("Scale to width")},
      {chart::PrintScaling::ToHeight, tr("Scale to height")},
      {chart::PrintScaling::FitKeepAspect, tr("Scale to fit (maintain aspect)")},
      {chart::PrintScaling::FitIgnoreAspect, tr("Scale to fit (ignore aspect)")},
  };
  for (const auto& [value, text] : choices) {
    QAction* action = scaling->addAction(text);
    action->setCheckable(true);
    // The check mark is set from printScaling_ each time the menu is built.
    action->setChecked(value == printScaling_);
    group->addAction(action);
    // value is captured by copy for each action, so each one sets its own choice.
    connect(action, &QAction::triggered, this, [this, v = value] { printScaling_ = v; });
  }
  menu.addSeparator();
  menu.addAction(tr("&Copy to Clipboard"), this, [this] { copyToClipboard(); });
  return owned;
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
  // The temporary menu lives until the end of this statement, so exec runs to its end before the
  // menu is deleted.
  makeContextMenu()->exec(event->globalPos());
}

}  // namespace mz
