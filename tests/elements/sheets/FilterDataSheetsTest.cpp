// The filter data sheets: constant efficiencies kept in the order of species names, particle
// points with their log-size chart and the checks of OK (too few points, sizes from a file that
// cannot be charted, a fit whose segments are refused), gaseous curves per species with their
// breakthrough and the rule of 4 points for every species.

#include "elements/sheets/FilterDataSheets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FilterSheetFixture.h"
#include "chart/Chart.h"
#include "elements/sheets/FilterCharts.h"
#include "foundation/Formats.h"

namespace mz {
namespace {

namespace fd = filter_data;
using test::FilterFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct DataFixture : FilterFixture {
  FilterData data;
  std::unique_ptr<Sheet> open(FilterType type) {
    auto sheet = makeFilterDataSheet(context, type, data);
    if (sheet) sheet->showAll();
    return sheet;
  }
  static void point(Sheet& sheet, std::string_view xId, const char* x, const char* e) {
    ASSERT_TRUE(sheet.edit(xId, x)) << x;
    ASSERT_TRUE(sheet.edit(fd::kEfficiency, e)) << e;
    ASSERT_TRUE(sheet.press(fd::kAdd)) << x;
  }
};

std::string constantRow(const char* name, float e) {
  return cformat("%16s  %s", name, formatFloat(e, 10).c_str());
}

TEST_F(DataFixture, ConstantEfficienciesKeepTheOrderOfSpeciesNames) {
  auto sheet = open(FilterType::Cef);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->caption(), "Constant Efficiency Filter Data");
  // The contaminants by name: CO2, O3, dust.
  EXPECT_THAT(sheet->field(fd::kSpecies)->choices, ElementsAre("CO2", "O3", "dust"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("No filtered species.\nEither Cancel or define a filtered "
                                     "species."));
  for (auto [row, e] : {std::pair{2, "0.9"}, {0, "0.3"}}) {
    ASSERT_TRUE(sheet->choose(fd::kSpecies, row));
    ASSERT_TRUE(sheet->edit(fd::kEfficiency, e));
    ASSERT_TRUE(sheet->press(fd::kAdd));
  }
  // A listed species cannot be added twice.
  EXPECT_FALSE(sheet->field(fd::kAdd)->enabled);
  EXPECT_FALSE(sheet->edit(fd::kEfficiency, "1.01"));
  EXPECT_THAT(sheet->field(fd::kEntries)->choices,
              ElementsAre(constantRow("CO2", 0.3f), constantRow("dust", 0.9f)));
  // Replace with the same species changes its efficiency; with another it moves to its place.
  ASSERT_TRUE(sheet->choose(fd::kEntries, 1));
  ASSERT_TRUE(sheet->edit(fd::kEfficiency, "0.95"));
  ASSERT_TRUE(sheet->press(fd::kReplace));
  ASSERT_TRUE(sheet->choose(fd::kEntries, 0));
  ASSERT_TRUE(sheet->choose(fd::kSpecies, 1));
  ASSERT_TRUE(sheet->press(fd::kReplace));
  EXPECT_THAT(sheet->field(fd::kEntries)->choices,
              ElementsAre(constantRow("O3", 0.3f), constantRow("dust", 0.95f)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(data));  // nothing before OK
  ASSERT_TRUE(sheet->ok());
  const auto& cef = std::get<ConstantEfficiencyData>(data);
  ASSERT_EQ(cef.species.size(), 2u);
  EXPECT_EQ(cef.species[0].species, species("O3"));
}

TEST_F(DataFixture, ParticlePointsReplaceAnEqualSizeAndNeedThree) {
  auto sheet = open(FilterType::Pf0);
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(sheet->changeUnit(fd::kSize, 6));  // µm
  point(*sheet, fd::kSize, "1", "0.5");
  point(*sheet, fd::kSize, "0.1", "0.2");
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("Particle filter element requires at least 3 data points."));
  point(*sheet, fd::kSize, "1.0000001", "0.2");  // the same size: its efficiency changes
  point(*sheet, fd::kSize, "10", "0.9");
  // Three points of which the last two differ: an efficiency curve must end flat.
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre(StartsWith("Unacceptable curve fit.\n  seg   1: y' != 0")));
  point(*sheet, fd::kSize, "100", "0.9");
  EXPECT_THAT(
      sheet->field(fd::kPoints)->choices,
      ElementsAre(cformat("%10.3e %30.3f", 0.1, 0.2), cformat("%10.3e %30.3f", 1.0, 0.2),
                  cformat("%10.3e %30.3f", 10.0, 0.9), cformat("%10.3e %30.3f", 100.0, 0.9)));
  // Sizes beyond the field's bounds are refused.
  for (const char* refused : {"0", "1e-6", "10001"}) EXPECT_FALSE(sheet->edit(fd::kSize, refused));
  // Delete leaves at least three points.
  ASSERT_TRUE(sheet->choose(fd::kPoints, 3));
  ASSERT_TRUE(sheet->press(fd::kDelete));
  ASSERT_TRUE(sheet->choose(fd::kPoints, 0));
  EXPECT_FALSE(sheet->field(fd::kDelete)->enabled);
  point(*sheet, fd::kSize, "100", "0.9");
  ASSERT_TRUE(sheet->ok());
  const auto& pf0 = std::get<ParticleFilterData>(data);
  EXPECT_EQ(pf0.sizeUnit, 6);
  ASSERT_EQ(pf0.points.size(), 4u);
  EXPECT_FLOAT_EQ(pf0.points[1].x, 1.0000001e-6f);
  EXPECT_FLOAT_EQ(pf0.points[1].efficiency, 0.2f);
}

TEST(ParticleChart, SamplesTheCurveOverADecadeBeyondEachEndOnALogAxis) {
  const std::vector<double> sizes = particleChartSizes(1e-7, 1e-5);
  ASSERT_EQ(sizes.size(), 1001u);
  EXPECT_NEAR(std::log10(sizes.front()), -8.0, 1e-12);
  EXPECT_NEAR(std::log10(sizes.back()), -4.0, 1e-12);
  EXPECT_NEAR(std::log10(sizes[250]), -7.0, 1e-12);  // evenly spaced in log10
  EXPECT_TRUE(particleChartSizes(0.0, 1e-5).empty());

  test::Diagnostics d;
  UnitConverter units(d.reporter);
  ParticleFilterData data{{{1e-7f, 0.2f}, {1e-6f, 0.2f}, {1e-5f, 0.9f}, {1e-4f, 0.9f}}, 6};
  const auto chart = particleChart(units, data);
  EXPECT_EQ(chart->x.scale, chart::Scale::Log);
  EXPECT_EQ(chart::axisTitle(chart->x), "Particle Mean Diameter [µm]");
  ASSERT_EQ(chart->plots.size(), 1u);
  EXPECT_EQ(chart->plots[0].y.title, "Filtration Efficiency");
  const auto& series = chart->plots[0].series;
  ASSERT_EQ(series.size(), 2u);  // the points and one acceptable curve
  EXPECT_THAT(series[0].x,
              ElementsAre(::testing::DoubleNear(0.1, 1e-6), ::testing::DoubleNear(1.0, 1e-6),
                          ::testing::DoubleNear(10.0, 1e-5), ::testing::DoubleNear(100.0, 1e-4)));
  ASSERT_EQ(series[1].x.size(), 1001u);
  EXPECT_NEAR(series[1].x.front(), 0.01, 1e-8);  // µm
  EXPECT_NEAR(series[1].x.back(), 1000.0, 1e-3);
  EXPECT_NEAR(series[1].y.front(), 0.2, 1e-7);  // flat beyond the points
  EXPECT_NEAR(series[1].y.back(), 0.9, 1e-7);
}

TEST(ParticleChart, SizesFromAFileThatCannotBeChartedDrawNoNaN) {
  test::Diagnostics d;
  UnitConverter units(d.reporter);
  const std::vector<ParticleFilterData> cases = {
      {{{0.0f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, 0},
      {{{1e-6f, 0.2f}, {1e-7f, 0.5f}, {1e-5f, 0.9f}}, 0},
      {{{-1e-6f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, 0},
  };
  for (const ParticleFilterData& data : cases) {
    const auto chart = particleChart(units, data);
    for (const chart::Series& s : chart->plots[0].series)
      for (std::size_t i = 0; i < s.x.size(); ++i)
        EXPECT_TRUE(std::isfinite(s.x[i]) && std::isfinite(s.y[i])) << data.points[0].x;
  }
}

TEST_F(DataFixture, ParticleOkRefusesSizesItCannotFitAndAnUnacceptableCurve) {
  struct Case {
    std::vector<EfficiencyPoint> points;
    std::vector<std::string> notices;
  } const cases[] = {
      // Sizes read from a file: 0, and out of order.
      {{{0.0f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, {"Particle sizes must be greater than 0."}},
      {{{1e-6f, 0.2f}, {1e-7f, 0.5f}, {1e-5f, 0.9f}}, {"Data points out of order at x =   -7"}},
      // An efficiency above 1 in the middle.
      {{{1e-8f, 0.1f}, {1e-7f, 0.9f}, {1e-6f, 1.0f}, {1e-5f, 0.2f}}, {}},
  };
  for (const Case& c : cases) {
    data = ParticleFilterData{c.points, 0};
    auto sheet = open(FilterType::Pf0);
    EXPECT_FALSE(sheet->ok());
    const std::vector<std::string> shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    if (!c.notices.empty())
      EXPECT_EQ(shown[0], c.notices[0]);
    else
      EXPECT_THAT(shown[0], StartsWith("Unacceptable curve fit.\n  seg "));
    EXPECT_EQ(std::get<ParticleFilterData>(data).points.size(), c.points.size());
  }
}

TEST_F(DataFixture, GaseousCurvesBelongToTheirSpeciesAndMayNotRise) {
  auto sheet = open(FilterType::Gf0);
  ASSERT_TRUE(sheet);
  // Only the gaseous contaminants.
  EXPECT_THAT(sheet->field(fd::kSpecies)->choices, ElementsAre("CO2", "O3"));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("Minimum of 4 data points required."));
  ASSERT_TRUE(sheet->edit(fd::kBreakthrough, "0.05"));
  const char* co2[][2] = {{"0", "0.9"}, {"0.1", "0.9"}, {"0.2", "0.6"}, {"0.3", "0.6"}};
  for (auto& p : co2) point(*sheet, fd::kLoading, p[0], p[1]);
  EXPECT_TRUE(sheet->field(fd::kDelete)->enabled == false);  // nothing selected yet
  // O3 with three points only: named in the refusal (one species with enough is not enough).
  ASSERT_TRUE(sheet->choose(fd::kSpecies, 1));
  EXPECT_TRUE(sheet->field(fd::kPoints)->choices.empty());
  const char* o3[][2] = {{"0", "0.5"}, {"0.1", "0.5"}, {"0.2", "0.55"}};
  for (auto& p : o3) point(*sheet, fd::kLoading, p[0], p[1]);
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(notices(), ElementsAre("Minimum of 4 data points required.\nSpecies O3"));
  // More points, but the curve rises from 0.1 to 0.2: refused with its segment.
  point(*sheet, fd::kLoading, "0.3", "0.3");
  point(*sheet, fd::kLoading, "0.4", "0.3");
  EXPECT_FALSE(sheet->ok());
  const std::vector<std::string> shown = notices();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Unacceptable curve fit.\n  seg   1: y' > 0");
  // The chart of O3 draws the flagged segment in its own style.
  const auto& series = sheet->field(fd::kChart)->chart->plots[0].series;
  EXPECT_TRUE(std::any_of(series.begin(), series.end(), [](const chart::Series& s) {
    return s.label == "Unacceptable segment";
  }));
  ASSERT_TRUE(sheet->choose(fd::kPoints, 2));
  ASSERT_TRUE(sheet->edit(fd::kEfficiency, "0.42"));
  ASSERT_TRUE(sheet->press(fd::kAdd));
  ASSERT_TRUE(sheet->ok()) << ::testing::PrintToString(notices());
  const auto& gf0 = std::get<GaseousFilterData>(data);
  ASSERT_EQ(gf0.species.size(), 2u);
  EXPECT_EQ(gf0.species[0].species, species("CO2"));
  EXPECT_FLOAT_EQ(gf0.species[0].breakthrough, 0.05f);
  EXPECT_EQ(gf0.species[1].points.size(), 5u);
  EXPECT_FLOAT_EQ(gf0.species[1].points[2].efficiency, 0.42f);
}

TEST_F(DataFixture, DataOfAnotherModelOpenNoSheet) {
  data = ParticleFilterData{};
  EXPECT_FALSE(makeFilterDataSheet(context, FilterType::Cef, data));
  EXPECT_FALSE(makeFilterDataSheet(context, FilterType::Spf, data));
  EXPECT_TRUE(makeFilterDataSheet(context, FilterType::Pf0, data));
}

}  // namespace
}  // namespace mz
