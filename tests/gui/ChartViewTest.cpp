// The chart view, shown without a display: it draws what the chart model lays out (ranges,
// ticks, labels, titles, styles, legends, a second y axis, stacked plots) and hands the picture
// on as PNG, SVG and PDF files, to a printer and to the clipboard.

#include "ChartView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <cmath>

#include "OffscreenTest.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using ::testing::ElementsAreArray;

class ChartViewTest : public test::OffscreenTest {};

chart::Series series(std::string label, std::vector<double> x, std::vector<double> y,
                     chart::SeriesKind kind = chart::SeriesKind::Line,
                     chart::YAxis axis = chart::YAxis::Left) {
  chart::Series s;
  s.label = std::move(label);
  s.x = std::move(x);
  s.y = std::move(y);
  s.kind = kind;
  s.axis = axis;
  return s;
}

// A day of flows with pressure differences on the right, above a day of concentrations.
chart::Chart dayChart() {
  chart::Chart c;
  c.header = {"MULZON Project: office.prj", "Date: Jan01", "test run"};
  c.x.title = "Time of Day";
  c.x.unit = "hour";
  c.x.format = chart::TickFormat::TimeOfDay;
  c.x.min = 0;
  c.x.max = 86400;
  c.x.step = 7200;
  chart::Plot& flows = c.addPlot();
  flows.y.title = "Flow Rate";
  flows.y.unit = "kg/s";
  flows.y2.title = "Pressure Difference";
  flows.y2.unit = "Pa";
  std::vector<double> t, f, dp;
  for (int i = 0; i <= 24; ++i) {
    t.push_back(i * 3600.0);
    f.push_back(std::sin(i / 4.0));
    dp.push_back(10.0 + i);
  }
  flows.add(series("p   1: door", t, f));
  flows.add(series("p   1: door(dP)", t, dp, chart::SeriesKind::Line, chart::YAxis::Right));
  chart::Plot& conc = c.addPlot();
  conc.y.title = "CO2 concentration";
  conc.y.unit = "ppm";
  conc.add(series("   1: L1\\room", t, std::vector<double>(t.size(), 420.0)));
  conc.add(series("", {0, 43200, 86400}, {400, 500, 450}, chart::SeriesKind::Steps));
  return c;
}

QStringList qLabels(const chart::AxisLayout& axis) {
  QStringList out;
  for (const chart::Tick& t : axis.ticks) out << QString::fromStdString(t.label);
  return out;
}

QStringList drawnLabels(QCPAxis* axis) {
  QStringList out;
  for (const QString& s : axis->tickVectorLabels()) out << s;
  return out;
}

QByteArray fileHead(const std::filesystem::path& path, int n) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(n);
}

// replot() is needed before reading labels: QCustomPlot fills each axis's tickVectorLabels while
// it replots, and drawnLabels reads that list.
TEST_F(ChartViewTest, AxesShowTheLayoutsRangesTicksAndTitles) {
  ChartView view;
  view.resize(1000, 600);
  view.setChart(dayChart());
  view.replot();
  const chart::ChartLayout& layout = view.chartLayout();

  // Both plots share the one x layout, so each bottom axis must show the same range and labels,
  // while each left axis follows its own plot's y layout.
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    QCPAxis* x = view.plotRect(p)->axis(QCPAxis::atBottom);
    EXPECT_EQ(x->range().lower, 0);
    EXPECT_EQ(x->range().upper, 86400);
    EXPECT_EQ(drawnLabels(x), qLabels(layout.x));
    QCPAxis* y = view.plotRect(p)->axis(QCPAxis::atLeft);
    EXPECT_EQ(y->range().lower, layout.plots[p].y.range.min);
    EXPECT_EQ(y->range().upper, layout.plots[p].y.range.max);
    EXPECT_EQ(drawnLabels(y), qLabels(layout.plots[p].y));
  }
  // With the TimeOfDay format over 0 to 86400 s in 7200 s steps, the first label reads 00:00 and
  // the last reads 24:00 rather than wrapping back to 00:00.
  EXPECT_EQ(drawnLabels(view.plotRect(1)->axis(QCPAxis::atBottom)).front(), "00:00");
  EXPECT_EQ(drawnLabels(view.plotRect(1)->axis(QCPAxis::atBottom)).back(), "24:00");
  // The x title sits under the bottom plot only.
  EXPECT_EQ(view.plotRect(0)->axis(QCPAxis::atBottom)->label(), "");
  EXPECT_EQ(view.plotRect(1)->axis(QCPAxis::atBottom)->label(), "Time of Day [hour]");
  EXPECT_EQ(view.plotRect(0)->axis(QCPAxis::atLeft)->label(), "Flow Rate [kg/s]");
  EXPECT_EQ(view.plotRect(1)->axis(QCPAxis::atLeft)->label(), "CO2 concentration [ppm]");

  // The top plot's right axis carries the y2 layout, because the chart gives the flows plot a y2
  // title and a right-axis series.
  QCPAxis* right = view.plotRect(0)->axis(QCPAxis::atRight);
  ASSERT_TRUE(layout.plots[0].y2.has_value());
  EXPECT_TRUE(right->visible());
  EXPECT_EQ(right->label(), "Pressure Difference [Pa]");
  EXPECT_EQ(drawnLabels(right), qLabels(*layout.plots[0].y2));
  EXPECT_TRUE(right->tickLabels());
  // Without a second axis the right side is a bare frame line.
  QCPAxis* frame = view.plotRect(1)->axis(QCPAxis::atRight);
  EXPECT_FALSE(frame->tickLabels());
  EXPECT_FALSE(frame->ticks());
  EXPECT_EQ(frame->label(), "");
  // Only two plots were added, so asking for a third axis rect yields null.
  EXPECT_EQ(view.plotRect(2), nullptr);

  // The header lines are text elements of the top-level layout, and collecting them in layout
  // order checks both their text and their order.
  QStringList header;
  for (int i = 0; i < view.plotLayout()->elementCount(); ++i) {
    if (auto* text = qobject_cast<QCPTextElement*>(view.plotLayout()->elementAt(i))) {
      header << text->text();
    }
  }
  EXPECT_EQ(header, QStringList({"MULZON Project: office.prj", "Date: Jan01", "test run"}));
}

TEST_F(ChartViewTest, SeriesGoToTheirAxesWithTheirStylesAndLegends) {
  chart::Chart c = dayChart();
  // plots[1].series[0] is the room concentration line, and its explicit style must override every
  // default the view would give it.
  chart::Series& styled = c.plots[1].series[0];
  styled.style.color = chart::Color{10, 20, 30};
  styled.style.width = 3;
  styled.style.dash = chart::Dash::Dashed;
  styled.style.marker = chart::Marker::Square;
  ChartView view;
  view.resize(800, 500);
  view.setChart(c);

  // Four series give four plottables, counted plot by plot and series by series, which the indices
  // 0 to 3 below rely on.
  ASSERT_EQ(view.plottableCount(), 4);
  auto* flow = qobject_cast<QCPGraph*>(view.plottable(0));
  auto* dp = qobject_cast<QCPGraph*>(view.plottable(1));
  auto* room = qobject_cast<QCPGraph*>(view.plottable(2));
  auto* steps = qobject_cast<QCPGraph*>(view.plottable(3));
  ASSERT_TRUE(flow && dp && room && steps);
  EXPECT_EQ(flow->valueAxis(), view.plotRect(0)->axis(QCPAxis::atLeft));
  EXPECT_EQ(dp->valueAxis(), view.plotRect(0)->axis(QCPAxis::atRight));
  EXPECT_EQ(room->keyAxis(), view.plotRect(1)->axis(QCPAxis::atBottom));
  EXPECT_EQ(flow->data()->size(), 25);
  // Series with no colour of their own get these colours by their order, the first and second
  // here.
  EXPECT_EQ(flow->pen().color(), QColor(31, 119, 180));
  EXPECT_EQ(dp->pen().color(), QColor(214, 39, 40));
  EXPECT_EQ(room->pen().color(), QColor(10, 20, 30));
  EXPECT_EQ(room->pen().widthF(), 3);
  EXPECT_EQ(room->pen().style(), Qt::DashLine);
  EXPECT_EQ(room->scatterStyle().shape(), QCPScatterStyle::ssSquare);
  // A step series holds each value until the next time: 400 until noon, then 500.
  ASSERT_EQ(steps->data()->size(), 5);
  EXPECT_EQ(steps->data()->at(1)->key, 43200);
  EXPECT_EQ(steps->data()->at(1)->value, 400);
  EXPECT_EQ(steps->data()->at(2)->value, 500);

  // Each plot has its own legend with its labelled series only.
  auto legendOf = [](QCPAxisRect* rect) -> QCPLegend* {
    for (int i = 0; i < rect->insetLayout()->elementCount(); ++i) {
      if (auto* l = qobject_cast<QCPLegend*>(rect->insetLayout()->elementAt(i))) return l;
    }
    return nullptr;
  };
  QCPLegend* top = legendOf(view.plotRect(0));
  QCPLegend* bottom = legendOf(view.plotRect(1));
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->itemCount(), 2);
  EXPECT_EQ(bottom->itemCount(), 1);
  EXPECT_TRUE(bottom->hasItemWithPlottable(room));
  // The step series has an empty label, so it gets no legend item, and the bottom legend counts
  // one.
  EXPECT_FALSE(bottom->hasItemWithPlottable(steps));

  // Setting a chart with legends off rebuilds the view without any legend.
  c.legend = false;
  view.setChart(c);
  EXPECT_EQ(legendOf(view.plotRect(0)), nullptr);
}

TEST_F(ChartViewTest, ALegendBesideThePlotsAndTheDaysOfAMultiDayAxisMarked) {
  chart::Chart c = dayChart();
  c.legendPlace = chart::LegendPlace::Beside;
  // Three days: the axis runs to 259200 s, with ticks every 6 hours and one day name per day.
  c.x.max = 3 * 86400.0;
  c.x.step = 21600;
  c.x.dayNames = {"Dec31", "Jan01", "Jan02"};
  for (chart::Plot& p : c.plots) {
    for (chart::Series& s : p.series) {
      // Stretching every series' times threefold spreads the data over the three days as well.
      for (double& x : s.x) x *= 3;
    }
  }
  ChartView view;
  view.resize(800, 500);
  view.setChart(c);
  view.replot();

  // Beside the plot areas, clear of every line in them.
  QList<QCPLegend*> legends;
  for (int i = 0; i < view.plotLayout()->elementCount(); ++i) {
    if (auto* grid = qobject_cast<QCPLayoutGrid*>(view.plotLayout()->elementAt(i))) {
      for (int j = 0; j < grid->elementCount(); ++j) {
        if (auto* l = qobject_cast<QCPLegend*>(grid->elementAt(j))) legends << l;
      }
    }
  }
  ASSERT_EQ(legends.size(), 2);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const QRect area = view.plotRect(p)->rect();
    // The legend's left edge lies right of the axis rect, so the legend overlaps no drawn line.
    EXPECT_GT(legends[p]->outerRect().left(), area.right());
    EXPECT_LT(legends[p]->outerRect().width(), view.viewport().width() / 4)
        << "the plot keeps most of the width";
    EXPECT_EQ(legends[p]->itemCount(), p == 0 ? 2 : 1);
  }

  // A line at each midnight between the days in both plots, the day names under the bottom one.
  int lines = 0;
  for (int i = 0; i < view.itemCount(); ++i) {
    if (auto* line = qobject_cast<QCPItemStraightLine*>(view.item(i))) {
      ++lines;
      // Lines mark only the inner midnights, 86400 and 172800 s, and not the axis ends, so two per
      // plot make four.
      EXPECT_THAT(line->point1->coords().x(), ::testing::AnyOf(86400.0, 172800.0));
    }
  }
  EXPECT_EQ(lines, 4);
  // The bottom plot gains a second bottom axis for the day names and the x title, while the top
  // plot keeps a single one.
  const QList<QCPAxis*> bottomAxes = view.plotRect(1)->axes(QCPAxis::atBottom);
  ASSERT_EQ(bottomAxes.size(), 2);
  EXPECT_EQ(drawnLabels(bottomAxes[1]), QStringList({"Dec31", "Jan01", "Jan02"}));
  EXPECT_EQ(bottomAxes[1]->label(), "Time of Day [hour]") << "the title under the day names";
  EXPECT_EQ(view.plotRect(0)->axes(QCPAxis::atBottom).size(), 1);
}

TEST_F(ChartViewTest, LogAxisPointsAndCurvesInAnyOrder) {
  chart::Chart c;
  // On a log x scale the ticks fall on powers of ten, so data from 0.03 to 300 is labelled from
  // 0.01 through 1000.
  c.x.scale = chart::Scale::Log;
  chart::Plot& p = c.addPlot();
  p.add(series("measured", {0.03, 0.3, 3, 300}, {0.2, 0.5, 0.7, 0.4}, chart::SeriesKind::Points));
  // x runs 1, 2, then back to 1.5; a curve keeps its points in the given order where a graph sorts
  // them by key, so this must become a QCPCurve holding all three points.
  p.add(series("loop", {1, 2, 1.5}, {0.1, 0.2, 0.3}));
  ChartView view;
  view.resize(800, 500);
  view.setChart(c);
  view.replot();

  QCPAxis* x = view.plotRect(0)->axis(QCPAxis::atBottom);
  EXPECT_EQ(x->scaleType(), QCPAxis::stLogarithmic);
  EXPECT_EQ(drawnLabels(x), QStringList({"0.01", "0.1", "1", "10", "100", "1000"}));
  auto* points = qobject_cast<QCPGraph*>(view.plottable(0));
  ASSERT_NE(points, nullptr);
  // The Points kind draws no connecting line but must show a marker.
  EXPECT_EQ(points->lineStyle(), QCPGraph::lsNone);
  EXPECT_NE(points->scatterStyle().shape(), QCPScatterStyle::ssNone);
  auto* loop = qobject_cast<QCPCurve*>(view.plottable(1));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->data()->size(), 3);
}

TEST_F(ChartViewTest, PixelsShowTheSeriesWhereTheAxesPutIt) {
  chart::Chart c;
  c.x.min = 0;
  c.x.max = 10;
  chart::Plot& p = c.addPlot();
  chart::Series flat = series("", {0, 10}, {5, 5});
  flat.style.color = chart::Color{255, 0, 0};
  flat.style.width = 4;
  p.add(flat);
  // A fixed y range of 0 to 10 puts y = 5 at mid-height and y = 8 well clear of the 4 px line.
  p.y.min = 0;
  p.y.max = 10;
  ChartView view;
  view.resize(600, 400);
  view.setChart(c);
  const QImage image = view.toImage();
  ASSERT_EQ(image.size(), QSize(600, 400));
  QCPAxisRect* rect = view.plotRect(0);
  // Pixel positions come from the axes' own coordinate mapping, so the check holds whatever
  // margins the layout chose.
  const int px = qRound(rect->axis(QCPAxis::atBottom)->coordToPixel(3));
  const int py = qRound(rect->axis(QCPAxis::atLeft)->coordToPixel(5));
  const QColor on = image.pixelColor(px, py);
  EXPECT_GT(on.red(), 200);
  EXPECT_LT(on.green(), 60);
  const QColor off = image.pixelColor(px, qRound(rect->axis(QCPAxis::atLeft)->coordToPixel(8)));
  // Three units above the line the background shows through, high in green, so it cannot be the
  // red line.
  EXPECT_GT(off.green(), 150);
}

TEST_F(ChartViewTest, ExportsFilesOfTheirKind) {
  test::TempDir dir;
  ChartView view;
  view.resize(900, 550);
  view.setChart(dayChart());

  // Without a size, the PNG takes the widget's size of 900 x 550; with a size, it takes the given
  // 1600 x 1000.
  ASSERT_TRUE(view.exportPng(QString::fromStdString((dir / "chart.png").string())));
  // The first eight bytes must equal the fixed signature that every PNG file starts with.
  EXPECT_EQ(fileHead(dir / "chart.png", 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  QImage png(QString::fromStdString((dir / "chart.png").string()));
  EXPECT_EQ(png.size(), QSize(900, 550));
  ASSERT_TRUE(view.exportPng(QString::fromStdString((dir / "big.png").string()), {1600, 1000}));
  EXPECT_EQ(QImage(QString::fromStdString((dir / "big.png").string())).size(), QSize(1600, 1000));

  ASSERT_TRUE(view.exportSvg(QString::fromStdString((dir / "chart.svg").string())));
  QFile svg(QString::fromStdString((dir / "chart.svg").string()));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray svgText = svg.readAll();
  EXPECT_TRUE(svgText.startsWith("<?xml"));
  EXPECT_TRUE(svgText.contains("<svg"));
  // The SVG keeps axis titles and tick labels as text, which is what makes them searchable here.
  EXPECT_TRUE(svgText.contains("Flow Rate [kg/s]"));
  EXPECT_TRUE(svgText.contains("12:00"));

  ASSERT_TRUE(view.exportPdf(QString::fromStdString((dir / "chart.pdf").string())));
  EXPECT_EQ(fileHead(dir / "chart.pdf", 5), "%PDF-");
  // Requiring more than a kilobyte rules out an empty or header-only PDF.
  EXPECT_GT(std::filesystem::file_size(dir / "chart.pdf"), 1000u);

  // A path inside a directory that does not exist makes each export report failure.
  EXPECT_FALSE(view.exportSvg(QString::fromStdString((dir / "missing" / "c.svg").string())));
  EXPECT_FALSE(view.exportPng(QString::fromStdString((dir / "missing" / "c.png").string())));
}

TEST_F(ChartViewTest, PrintScalingsPlaceTheShownChartOnThePage) {
  ChartView view;
  view.resize(800, 500);
  view.setChart(dayChart());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Portrait);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // k converts screen pixels to printer pixels, so the 800 x 500 view as shown prints at 800k x
  // 500k.
  const double k = printer.resolution() / static_cast<double>(view.logicalDpiX());
  const QSize asShown(qRound(800 * k), qRound(500 * k));
  // A portrait page: the chart's width decides when fitting with its aspect kept.
  const QSize toWidth(page.width(), qRound(500.0 * page.width() / 800));
  const QSize toHeight(qRound(800.0 * page.height() / 500), page.height());
  EXPECT_EQ(view.printedSize(printer, chart::PrintScaling::None), asShown);
  EXPECT_EQ(view.printedSize(printer, chart::PrintScaling::ToWidth), toWidth);
  EXPECT_EQ(view.printedSize(printer, chart::PrintScaling::ToHeight), toHeight);
  EXPECT_EQ(view.printedSize(printer, chart::PrintScaling::FitKeepAspect), toWidth);
  // Ignoring the aspect stretches the chart to the full paint rect.
  EXPECT_EQ(view.printedSize(printer, chart::PrintScaling::FitIgnoreAspect), page.size());
}

TEST_F(ChartViewTest, PrintsWithEachScalingToAPdfPrinter) {
  test::TempDir dir;
  ChartView view;
  view.resize(800, 500);
  view.setChart(dayChart());
  // The values 1 to 5 cast to PrintScaling cover each scaling, each printed to its own PDF that
  // must be more than a header.
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE(s);
    std::string name = "print";
    name += std::to_string(s);
    name += ".pdf";
    const auto path = dir / name;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path.string()));
    ASSERT_TRUE(view.print(printer, static_cast<chart::PrintScaling>(s)));
    EXPECT_EQ(fileHead(path, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
  }
}

TEST_F(ChartViewTest, CopyPutsTheImageAndItsDrawingOnTheClipboard) {
  ChartView view;
  view.resize(640, 400);
  view.setChart(dayChart());
  // Clearing first makes sure the image found afterwards comes from this copy.
  QApplication::clipboard()->clear();
  view.copyToClipboard();
  const QImage image = QApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(640, 400));
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  // Besides the bitmap, the same drawing goes on the clipboard as SVG under the image/svg+xml
  // type.
  const QByteArray svg = mime->data("image/svg+xml");
  EXPECT_TRUE(svg.startsWith("<?xml"));
  EXPECT_TRUE(svg.contains("CO2 concentration [ppm]"));
}

TEST_F(ChartViewTest, ContextMenuCopiesAndChoosesThePrintScaling) {
  ChartView view;
  view.resize(500, 300);
  view.setChart(dayChart());
  std::unique_ptr<QMenu> menu = view.makeContextMenu();
  QStringList texts;
  QMenu* scaling = nullptr;
  QAction* copy = nullptr;
  // Separators are skipped; the one entry with a submenu is taken as the scaling choice, and the
  // copy entry is matched by its text, & mnemonic included.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    texts << a->text();
    if (a->menu()) scaling = a->menu();
    if (a->text() == "&Copy to Clipboard") copy = a;
  }
  EXPECT_EQ(texts, QStringList({"Save as &PNG...", "Save as &SVG...", "Save as P&DF...",
                                "&Print...", "Print &Scaling", "&Copy to Clipboard"}));
  ASSERT_TRUE(scaling && copy);

  const QList<QAction*> choices = scaling->actions();
  ASSERT_EQ(choices.size(), 5);
  EXPECT_TRUE(choices[3]->isChecked());  // fit keeping the aspect to begin with
  choices[1]->trigger();
  EXPECT_EQ(view.printScaling(), chart::PrintScaling::ToWidth);
  // A newly built menu reads the view's stored scaling, so the choice made above shows checked
  // there too.
  EXPECT_TRUE(view.makeContextMenu()->actions()[5]->menu()->actions()[1]->isChecked());

  QApplication::clipboard()->clear();
  copy->trigger();
  // Copying from the menu puts an image of the view's size, 500 x 300, on the clipboard.
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 300));
}

}  // namespace
}  // namespace mz
