// Filter efficiencies against closed forms: the particle curve on a log10 size scale (chords for
// three points, a straight line through collinear points reproduced exactly), the gaseous curve
// with its breakthrough beyond the last loading, constant efficiencies per species, and filters
// in series as 1 - (1 - e1)(1 - e2)...

#include "elements/models/FilterPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mz {
namespace {

constexpr double kTolerance = 1e-6;

struct Case {
  double x, efficiency;
};

TEST(FilterPhysics, ParticleEfficiencyFollowsTheCurveOnALogScaleAndHoldsItsEnds) {
  // Three points: straight chords between the points in log10(size).
  const std::vector<EfficiencyPoint> three = {{1e-7f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}};
  // Four collinear points in log10(size): e = 0.2 + 0.15 (log10 s + 8).
  const std::vector<EfficiencyPoint> line = {
      {1e-8f, 0.2f}, {1e-7f, 0.35f}, {1e-6f, 0.5f}, {1e-5f, 0.65f}};
  struct Table {
    const std::vector<EfficiencyPoint>* points;
    std::vector<Case> cases;
  };
  const std::vector<Table> tables = {
      {&three,
       {{1e-7, 0.2},
        {std::pow(10.0, -6.5), 0.35},
        {std::pow(10.0, -5.5), 0.7},
        {1e-6, 0.5},
        {1e-9, 0.2},  // below the points: the first point's efficiency
        {1e-3, 0.9},  // above them: the last one's
        {0.0, 0.0},   // no size: nothing is caught
        {-1e-6, 0.0}}},
      {&line,
       {{std::pow(10.0, -6.3), 0.455},
        {std::pow(10.0, -7.5), 0.275},
        {std::pow(10.0, -5.2), 0.62},
        {1e-10, 0.2},
        {1.0, 0.65}}},
  };
  for (const Table& t : tables) {
    const std::optional<SplineTable> curve = particleCurve(*t.points);
    ASSERT_TRUE(curve);
    for (const Case& c : t.cases)
      EXPECT_NEAR(particleEfficiency(*curve, c.x), c.efficiency, kTolerance)
          << t.points->size() << " points, size " << c.x;
  }
}

TEST(FilterPhysics, ACurvedFitPassesThroughItsPointsAndStaysWithinZeroToOne) {
  const std::vector<EfficiencyPoint> points = {
      {1e-8f, 0.9f}, {1e-7f, 0.3f}, {3e-7f, 0.2f}, {1e-6f, 0.6f}, {1e-5f, 0.99f}};
  const std::optional<SplineTable> curve = particleCurve(points);
  ASSERT_TRUE(curve);
  for (const EfficiencyPoint& p : points)
    EXPECT_NEAR(particleEfficiency(*curve, p.x), p.efficiency, 1e-6) << p.x;
  // The curve between the last two points overshoots 1 with these data; the efficiency never does.
  const std::vector<EfficiencyPoint> steep = {
      {1e-8f, 0.0f}, {1e-7f, 0.1f}, {1e-6f, 0.98f}, {2e-6f, 1.0f}, {1e-5f, 1.0f}};
  const std::optional<SplineTable> overshooting = particleCurve(steep);
  ASSERT_TRUE(overshooting);
  double highest = 0.0, highestCurve = 0.0;
  for (int k = 0; k <= 1000; ++k) {
    const double size = std::pow(10.0, -8.0 + 3.0 * k / 1000.0);
    highest = std::max(highest, particleEfficiency(*overshooting, size));
    highestCurve = std::max(highestCurve, curveValue(*overshooting, std::log10(size)));
  }
  EXPECT_GT(highestCurve, 1.0);
  EXPECT_DOUBLE_EQ(highest, 1.0);
}

TEST(FilterPhysics, CurvesAreNotFittedThroughSizesOrLoadingsTheyCannotUse) {
  const std::vector<std::vector<EfficiencyPoint>> refused = {
      {{1e-6f, 0.5f}},                                 // one point
      {{0.0f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}},    // a size of 0: no log
      {{-1e-6f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}},  // a negative size
      {{1e-6f, 0.1f}, {1e-7f, 0.5f}, {1e-5f, 0.9f}},   // out of order
      {{1e-6f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}},   // a size twice
  };
  for (const auto& points : refused)
    EXPECT_FALSE(particleCurve(points)) << points.size() << " points from " << points[0].x;
  EXPECT_FALSE(loadingCurve(std::vector<EfficiencyPoint>{{0.2f, 0.5f}, {0.1f, 0.4f}}));
  EXPECT_TRUE(loadingCurve(std::vector<EfficiencyPoint>{{0.0f, 0.5f}, {0.1f, 0.4f}}));
}

TEST(FilterPhysics, GaseousEfficiencyFallsAlongItsCurveAndIsTheBreakthroughPastIt) {
  // e = 0.9 - L for loadings 0 to 0.3.
  const std::vector<EfficiencyPoint> points = {
      {0.0f, 0.9f}, {0.1f, 0.8f}, {0.2f, 0.7f}, {0.3f, 0.6f}};
  const std::optional<SplineTable> curve = loadingCurve(points);
  ASSERT_TRUE(curve);
  const std::vector<Case> cases = {{0.15, 0.75}, {0.05, 0.85}, {0.3, 0.6},
                                   {-0.1, 0.9},  {0.31, 0.05}, {5.0, 0.05}};
  for (const Case& c : cases)
    EXPECT_NEAR(gaseousEfficiency(*curve, 0.05, c.x), c.efficiency, kTolerance) << c.x;
  EXPECT_DOUBLE_EQ(gaseousEfficiency(*curve, 1.7, 1.0), 1.0);  // a breakthrough above 1 is held
}

TEST(FilterPhysics, StagesInSeriesLetThroughTheProductOfWhatEachLetsThrough) {
  struct Staged {
    std::vector<double> stages;
    double total;
  };
  const std::vector<Staged> cases = {
      {{}, 0.0},          {{0.4}, 0.4},
      {{0.5, 0.5}, 0.75}, {{0.3, 0.6, 0.9}, 1.0 - 0.7 * 0.4 * 0.1},
      {{1.0, 0.2}, 1.0},  {{1.5, -0.5}, 1.0},  // each stage held within 0 to 1
      {{-0.5, 0.2}, 0.2},
  };
  for (const Staged& c : cases)
    EXPECT_NEAR(stagedEfficiency(c.stages), c.total, 1e-12) << c.stages.size() << " stages";
}

// A constant filter for species A, a particle filter and a gaseous filter for species B, and a
// super filter of the three with the particle filter twice.
struct FilterSet : ::testing::Test {
  ChangeMarks marks;
  ElementList<FilterElement> elements{"filter elements", marks};
  const Ref<Species> a{1}, b{2};
  Ref<FilterElement> cef, pf0, gf0;

  Ref<FilterElement> add(std::string name, FilterType type, FilterData data) {
    FilterElement e;
    e.name = std::move(name);
    e.type = type;
    e.typeData = std::move(data);
    return ElementList<FilterElement>::ref(&elements.addElement(e));
  }
  void SetUp() override {
    cef = add("cef", FilterType::Cef, ConstantEfficiencyData{{{a, 0.5f}, {b, 0.2f}}});
    pf0 = add("pf0", FilterType::Pf0,
              ParticleFilterData{{{1e-7f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, 0});
    GaseousSpecies gas{b, 0.1f, {{0.0f, 0.9f}, {0.1f, 0.8f}, {0.2f, 0.7f}, {0.3f, 0.6f}}};
    gf0 = add("gf0", FilterType::Gf0, GaseousFilterData{{gas}});
  }
};

TEST_F(FilterSet, ASuperFilterChainsItsSubElementsInOrder) {
  const Ref<FilterElement> spf = add("spf", FilterType::Spf, SuperFilterData{{cef, pf0, gf0, pf0}});
  const auto prepared = FilterEfficiency::prepare(*elements.find(spf), elements);
  ASSERT_TRUE(prepared);
  ASSERT_EQ(prepared->stages(), 4u);
  const std::vector<double> loadings = {0.0, 0.0, 0.15, 0.0};
  // Species A of 1 µm: 0.5, 0.5, not filtered by the gaseous stage, 0.5.
  EXPECT_NEAR(prepared->total(a, 1e-6, loadings), 1.0 - 0.5 * 0.5 * 1.0 * 0.5, kTolerance);
  // Species B of 0.1 µm at loading 0.15 in the gaseous stage: 0.2, 0.2, 0.75, 0.2.
  EXPECT_NEAR(prepared->total(b, 1e-7, loadings), 1.0 - 0.8 * 0.8 * 0.25 * 0.8, kTolerance);
  EXPECT_NEAR(prepared->stage(2, b, 0.0, 0.15), 0.75, kTolerance);
  // Missing loadings count as 0.
  EXPECT_NEAR(prepared->stage(2, b, 0.0, 0.0), 0.9, kTolerance);
  EXPECT_NEAR(prepared->total(b, 0.0, {}), 1.0 - 0.8 * 0.1 * 1.0, kTolerance);
}

TEST_F(FilterSet, ElementsThatCannotBeEvaluatedAreNotPrepared) {
  const Ref<FilterElement> spf = add("spf", FilterType::Spf, SuperFilterData{{cef, pf0}});
  FilterElement nested;
  nested.type = FilterType::Spf;
  nested.typeData = SuperFilterData{{cef, spf}};
  EXPECT_FALSE(FilterEfficiency::prepare(nested, elements));
  nested.typeData = SuperFilterData{{cef, Ref<FilterElement>{}}};
  EXPECT_FALSE(FilterEfficiency::prepare(nested, elements));
  FilterElement empty;
  EXPECT_FALSE(FilterEfficiency::prepare(empty, elements));
  FilterElement badCurve;
  badCurve.type = FilterType::Pf0;
  badCurve.typeData = ParticleFilterData{{{0.0f, 0.2f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, 0};
  EXPECT_FALSE(FilterEfficiency::prepare(badCurve, elements));
  const auto simple = FilterEfficiency::prepare(*elements.find(cef), elements);
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->stages(), 1u);
  EXPECT_DOUBLE_EQ(simple->total(Ref<Species>{7}, 1e-6, {}), 0.0);  // a species it does not list
}

}  // namespace
}  // namespace mz
