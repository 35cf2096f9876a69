// The species balances against closed forms: a tracer decaying in a ventilated zone (the
// integration rule's own discrete answers and the continuous one), the steady concentrations of a
// source with sinks, a filter, a reaction pair, deposition and a cut-off, two zones in series, a
// filter in a recirculating loop, a source on a schedule and a zone without volume. Every
// transient case also closes its books: what came in from outdoors and from the sources, less what
// the sinks, the filters and the outdoors took, is what the zones now hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Contaminants.h"
#include "engine/Transient.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Building;
using test::densityAt;

constexpr double kRel = 1e-6;
constexpr double kFan = 0.12041;     // kg/s
constexpr double kMass = 120.40973;  // kg of air in 100 m3 at 293.15 K

// The species, sources, filters and reactions of a test building.
struct Contaminated {
  Building b;

  Ref<Species> species(const std::string& name, float CCdef = 0.0f, float decay = 0.0f) {
    Species s;
    s.name = name;
    s.s = 1;
    s.molwt = 29.0f;
    s.CCdef = CCdef;
    s.decay = decay;
    return ElementList<Species>::ref(&b.project().species.addElement(s));
  }
  // Makes the species the simulated contaminants, every zone's contaminants variable.
  void simulate() {
    test::Diagnostics d;
    ASSERT_TRUE(b.project().setContaminants(d.reporter));
    for (int n = 1; n <= b.project().zones.count(); ++n)
      b.project().zones.at(n)->flags |= ZoneFlag::VariableContaminants;
  }
  Zone& zone(int n) { return *b.project().zones.at(n); }
  Ref<SourceElement> element(const std::string& name, Ref<Species> s, std::int16_t type,
                             SourceData data) {
    SourceElement e;
    e.name = name;
    e.species = s;
    e.type = type;
    e.typeData = std::move(data);
    return ElementList<SourceElement>::ref(&b.project().sourceElements.addElement(e));
  }
  void place(int zone, Ref<SourceElement> e, float mult = 1.0f, Ref<WeekSchedule> schedule = {},
             float CC0 = 0.0f) {
    SourceSink css;
    css.zone = b.zoneRef(zone);
    css.element = e;
    css.mult = mult;
    css.schedule = schedule;
    css.CC0 = CC0;
    b.project().addCss(css);
  }
  Ref<Filter> constantFilter(Ref<Species> s, float eta) {
    FilterElement e;
    e.name = "cef" + std::to_string(b.project().filterElements.all().size());
    e.type = FilterType::Cef;
    e.typeData = ConstantEfficiencyData{{{s, eta}}};
    const auto element = ElementList<FilterElement>::ref(&b.project().filterElements.addElement(e));
    Filter f;
    f.element = element;
    f.subElements.push_back({0.0f, element, {}});
    return b.project().filters.ref(b.project().addFilter(f));
  }
  Ref<KineticReaction> reaction(std::vector<ReactionPair> pairs) {
    KineticReaction k;
    k.name = "set" + std::to_string(b.project().reactions.all().size());
    k.pairs = std::move(pairs);
    return ElementList<KineticReaction>::ref(&b.project().reactions.addElement(k));
  }
  Ref<WeekSchedule> schedule(std::vector<std::int32_t> times, std::vector<float> values) {
    DaySchedule day;
    day.name = "day" + std::to_string(b.project().daySchedules.all().size());
    day.times = std::move(times);
    day.values = std::move(values);
    const auto dayRef = ElementList<DaySchedule>::ref(&b.project().daySchedules.addElement(day));
    WeekSchedule w;
    w.name = day.name;
    w.days.fill(dayRef);
    return ElementList<WeekSchedule>::ref(&b.project().weekSchedules.addElement(w));
  }
  Ref<AirflowElement> fan(double flow) {
    ConstantFlowData d;
    d.flow = float(flow);
    return b.element("F" + std::to_string(flow), kFanCmfType, d);
  }
};

// Case 4's building: 100 m3 at 293.15 K, a fan of 0.12041 kg/s from outdoors, an orifice out.
void ventilatedZone(Contaminated& c) {
  const int z = c.b.zone(293.15f);
  c.zone(z).Vol = 100.0f;
  c.b.path(-1, z, c.fan(kFan));
  c.b.path(z, -1, c.b.orifice("O1", 0.01f));
}

// The steady airflow of a building and its contaminant balance.
struct Balance {
  test::Diagnostics d;
  EngineLog log;
  std::optional<Network> net;
  std::vector<PathFlow> links;
  std::optional<ContaminantBalance> balance;
  Moment moment;
  double elapsed = 0.0;

  explicit Balance(Project& p) {
    moment = Moment::steadyOf(p.settings.runControl);
    net = buildNetwork(log, d.reporter, p);
    if (!net) return;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    if (!solver.solve(log, AirflowSettings::of(p.settings.runControl), solution)) return;
    links = solver.linkFlows();
    balance = ContaminantBalance::prepare(log, p, *net,
                                          TransportNumerics::of(log, p.settings.runControl.trace));
  }
  bool steady() { return balance && balance->solveSteady(log, *net, links, moment); }
  bool step(double dt) {
    elapsed += dt;
    moment.time = std::fmod(elapsed, 86400.0);
    return balance && balance->step(log, *net, links, moment, dt, elapsed);
  }
  double C(int zone, int a = 0) const { return balance->concentration(zone - 1, a); }
  double atNode(int node) const { return balance->concentration(node, 0); }
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
};

// In + made - sunk - captured - out + reacted = held, to round-off of the largest term.
void expectBooksClose(const SpeciesLedger& l, const std::string& what) {
  const double scale =
      std::max({std::fabs(l.from), std::fabs(l.to), std::fabs(l.generated), std::fabs(l.removed),
                std::fabs(l.captured), std::fabs(l.reacted), std::fabs(l.held), 1e-300});
  EXPECT_NEAR(l.from + l.generated - l.removed - l.captured - l.to + l.reacted, l.held,
              1e-12 * scale)
      << what;
}

TEST(ContaminantTransient, TracerDecayIsTheRulesOwnDiscreteAnswer) {
  struct Case {
    double gamma, dt, decay, expected, tolerance;
    const char* what;
  };
  const double k = kFan / kMass;
  const Case cases[] = {
      {1.0, 300.0, 0.0, 4.292172e-5, kRel, "backward Euler, 300 s"},
      {1.0, 60.0, 0.0, 3.031411e-5, kRel, "backward Euler, 60 s"},
      {0.5, 300.0, 0.0, 2.658579e-5, kRel, "trapezoid, 300 s"},
      {0.5, 60.0, 0.0, 2.732351e-5, 5e-3, "trapezoid, 60 s, against the continuous answer"},
      {0.5, 60.0, 1e-4, 1.906296e-5, 5e-3, "with decay, against the continuous answer"},
      {0.5, 60.0, 1e-4, 1e-3 * std::pow((1.0 - 30.0 * (k + 1e-4)) / (1.0 + 30.0 * (k + 1e-4)), 60),
       kRel, "with decay, the trapezoid's own answer"},
      // Below 0.5 the factor is held at 0.5.
      {0.2, 300.0, 0.0, 2.658579e-5, kRel, "a factor below 0.5"},
      // (1 - 0.5) 3600 s k = 1.8: two sub-steps of 1800 s.
      {0.5, 3600.0, 0.0, 1e-3 * std::pow((1.0 - 900.0 * k) / (1.0 + 900.0 * k), 2), kRel,
       "one step in two sub-steps"},
  };
  for (const Case& c : cases) {
    Contaminated t;
    ventilatedZone(t);
    t.species("tracer", 0.0f, float(c.decay));
    t.simulate();
    t.zone(1).CC0 = {1e-3f};
    t.b.runControl().trace.gamma = float(c.gamma);
    Balance run(t.b.project());
    ASSERT_TRUE(run.balance) << run.said();
    for (int n = 0; n < int(3600.0 / c.dt); ++n) ASSERT_TRUE(run.step(c.dt)) << run.said();
    EXPECT_NEAR(run.C(1), c.expected, c.tolerance * c.expected) << c.what;
    expectBooksClose(run.balance->ledger()[0], c.what);
    // All of the tracer that left went outdoors or decayed.
    const SpeciesLedger& l = run.balance->ledger()[0];
    EXPECT_NEAR(l.held, kMass * (run.C(1) - 1e-3), 1e-6 * kMass * 1e-3) << c.what;
    if (c.gamma < 0.5) {
      EXPECT_NE(run.said().find("is taken as 0.5"), std::string::npos);
    }
    EXPECT_EQ(run.said().find("sub-steps") != std::string::npos, c.dt == 3600.0) << c.what;
  }
}

TEST(ContaminantSteady, SourceSinkFilterReactionDepositionCutoff) {
  struct Case {
    const char* what;
    std::function<void(Contaminated&, Ref<Species>)> setUp;
    float CCdef;
    double expected;
  };
  const Case cases[] = {
      {"5a: G/F",
       [](Contaminated& c, Ref<Species> s) {
         c.place(1, c.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
       },
       0.0f, 8.304958e-6},
      {"5b: G/(F + D)",
       [](Contaminated& c, Ref<Species> s) {
         c.place(1, c.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.05f}));
       },
       0.0f, 5.868200e-6},
      {"5c: a filter on the outdoor air",
       [](Contaminated& c, Ref<Species> s) {
         c.place(1, c.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.05f}));
         c.b.project().paths.at(1)->filter = c.constantFilter(s, 0.5f);
       },
       2e-6f, 6.574790e-6},
      {"5e: deposition at a velocity onto an area",
       [](Contaminated& c, Ref<Species> s) {
         c.place(1, c.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
         c.place(1, c.element("dep", s, SourceType::Dvs, TwoValueSource{1e-4f, 50.0f}));
       },
       0.0f, 7.909485e-6},
      {"5f: a cut-off source",
       [](Contaminated& c, Ref<Species> s) {
         c.place(1, c.element("cut", s, SourceType::Cut, TwoValueSource{1e-6f, 1e-5f}));
       },
       0.0f, 4.536999e-6},
  };
  for (const Case& c : cases) {
    Contaminated t;
    ventilatedZone(t);
    const Ref<Species> s = t.species("tracer", c.CCdef);
    t.simulate();
    c.setUp(t, s);
    Balance run(t.b.project());
    ASSERT_TRUE(run.balance) << c.what << "\n" << run.said();
    ASSERT_TRUE(run.steady()) << c.what << "\n" << run.said();
    EXPECT_NEAR(run.C(1), c.expected, kRel * c.expected) << c.what;
  }
}

// Case 5d: A -> B at kappa with A -> A at -kappa, steady and transient; the pair moves mass
// between the species and makes none.
TEST(ContaminantKinetics, AReactionPairConservesTheTotal) {
  Contaminated t;
  ventilatedZone(t);
  const Ref<Species> A = t.species("A"), B = t.species("B");
  t.simulate();
  t.place(1, t.element("G", A, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
  t.zone(1).reaction = t.reaction({{A, B, 1e-4f}, {A, A, -1e-4f}});
  {
    Balance run(t.b.project());
    ASSERT_TRUE(run.steady()) << run.said();
    EXPECT_NEAR(run.C(1, 0), 7.549963e-6, kRel * 7.549963e-6);
    EXPECT_NEAR(run.C(1, 1), 7.549947e-7, kRel * 7.549947e-7);
  }
  Balance run(t.b.project());
  for (int n = 0; n < 48; ++n) ASSERT_TRUE(run.step(300.0)) << run.said();
  const SpeciesLedger& a = run.balance->ledger()[0];
  const SpeciesLedger& b = run.balance->ledger()[1];
  expectBooksClose(a, "A");
  expectBooksClose(b, "B");
  EXPECT_NEAR(a.reacted + b.reacted, 0.0, 1e-12 * std::fabs(a.reacted));
  EXPECT_LT(a.reacted, 0.0);
  // Summed over the set: sources less what left is what the zone holds.
  EXPECT_NEAR(a.generated - a.to - b.to, a.held + b.held, 1e-12 * a.generated);
  // Backward Euler of the coupled pair, step by step.
  const double h = 300.0, kA = kFan / kMass + 1e-4, kB = kFan / kMass;
  double cA = 0.0, cB = 0.0;
  for (int n = 0; n < 48; ++n) {
    cA = (cA + h * 1e-6 / kMass) / (1.0 + h * kA);
    cB = (cB + h * 1e-4 * cA) / (1.0 + h * kB);
  }
  EXPECT_NEAR(run.C(1, 0), cA, kRel * cA);
  EXPECT_NEAR(run.C(1, 1), cB, kRel * cB);
}

// Outdoor air through 100 m3, then 50 m3, then outdoors; the tracer starts in the first zone.
TEST(ContaminantTransient, TwoZonesInSeries) {
  // The direct solver with both rules, and BiCGSTAB ("BCG") with backward Euler.
  for (const auto& [gamma, slae] : {std::pair{1.0, 0}, std::pair{0.5, 0}, std::pair{1.0, 1}}) {
    Contaminated t;
    const int z1 = t.b.zone(293.15f), z2 = t.b.zone(293.15f);
    t.zone(z1).Vol = 100.0f;
    t.zone(z2).Vol = 50.0f;
    t.b.path(-1, z1, t.fan(kFan));
    t.b.path(z1, z2, t.b.orifice("O1", 0.01f));
    t.b.path(z2, -1, t.b.orifice("O2", 0.01f));
    t.species("tracer");
    // A second species released in zone 2 alone: its matrix is the tracer's, and the two share
    // one factorisation while each keeps its own answer.
    t.species("second");
    t.simulate();
    t.zone(z1).CC0 = {1e-3f, 0.0f};
    t.zone(z2).CC0 = {0.0f, 2e-3f};
    t.b.runControl().trace.gamma = float(gamma);
    t.b.runControl().trace.slae = std::int16_t(slae);
    t.b.runControl().trace.relcnvg = 1e-12f;
    Balance run(t.b.project());
    ASSERT_TRUE(run.balance) << run.said();
    const double h = 60.0, k1 = kFan / kMass, k2 = kFan / (0.5 * kMass);
    double c1 = 1e-3, c2 = 0.0, second = double(2e-3f);
    for (int n = 1; n <= 60; ++n) {
      ASSERT_TRUE(run.step(h)) << run.said();
      const double g = gamma;
      const double next1 = c1 * (1.0 - (1.0 - g) * h * k1) / (1.0 + g * h * k1);
      c2 = (c2 * (1.0 - (1.0 - g) * h * k2) + h * k2 * (g * next1 + (1.0 - g) * c1)) /
           (1.0 + g * h * k2);
      c1 = next1;
      second *= (1.0 - (1.0 - g) * h * k2) / (1.0 + g * h * k2);
      ASSERT_NEAR(run.C(z1), c1, kRel * c1) << gamma << " " << slae << " step " << n;
      ASSERT_NEAR(run.C(z2), c2, kRel * c2) << gamma << " " << slae << " step " << n;
      ASSERT_EQ(run.C(z1, 1), 0.0) << gamma << " " << slae << " step " << n;
      ASSERT_NEAR(run.C(z2, 1), second, kRel * second) << gamma << " " << slae << " step " << n;
    }
    expectBooksClose(run.balance->ledger()[1], "series, second species");
    if (gamma == 0.5) {
      const double T = 3600.0;
      const double exact = 1e-3 * k2 / (k2 - k1) * (std::exp(-k1 * T) - std::exp(-k2 * T));
      EXPECT_NEAR(run.C(z2), exact, 5e-3 * exact);
    }
    expectBooksClose(run.balance->ledger()[0], "series");
    EXPECT_EQ(run.said().find("direct solver takes over"), std::string::npos) << run.said();
  }
}

// A room with outdoor air F and a loop through a small plenum at Fr whose filter takes eta:
// C = G / (F + eta Fr) in the room, (1 - eta) C in the plenum.
TEST(ContaminantFilters, FilterInARecirculatingLoop) {
  const double Fr = 0.5, eta = 0.6, G = 1e-6;
  Contaminated t;
  const int room = t.b.zone(293.15f), plenum = t.b.zone(293.15f);
  t.zone(room).Vol = 100.0f;
  t.zone(plenum).Vol = 2.0f;
  t.b.path(-1, room, t.fan(kFan));
  t.b.path(room, -1, t.b.orifice("O1", 0.01f));
  const Ref<AirflowElement> recirculation = t.fan(Fr);
  AirflowPath& out = t.b.path(room, plenum, recirculation);
  t.b.path(plenum, room, recirculation);
  t.b.path(plenum, -1, t.b.orifice("O2", 0.01f));
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  out.filter = t.constantFilter(s, float(eta));
  t.place(room, t.element("G", s, SourceType::Ccf, TwoValueSource{float(G), 0.0f}));
  Balance run(t.b.project());
  ASSERT_TRUE(run.steady()) << run.said();
  const double F = kFan, rFr = double(float(Fr)), rEta = double(float(eta));
  const double expected = G / (F + rEta * rFr);
  EXPECT_NEAR(run.C(room), expected, kRel * expected);
  EXPECT_NEAR(run.C(plenum), (1.0 - rEta) * run.C(room), kRel * expected);
  // Transient from clean air: the filter's capture closes the books.
  Balance moving(t.b.project());
  for (int n = 0; n < 24; ++n) ASSERT_TRUE(moving.step(300.0)) << moving.said();
  const SpeciesLedger& l = moving.balance->ledger()[0];
  expectBooksClose(l, "loop");
  EXPECT_GT(l.captured, 0.3 * l.generated);
}

// The zone empties through a terminal, a duct with a filter and a terminal with a filter to
// outdoors. The junctions hold no air: the inlet junction carries the zone's concentration, the
// outlet junction what the duct's filter passes, and of what leaves the zone the filters keep
// 1 - (1 - eta1)(1 - eta2).
TEST(ContaminantFilters, FiltersOnADuctAndATerminal) {
  Contaminated t;
  const int z = t.b.zone(293.15f);
  t.zone(z).Vol = 100.0f;
  t.b.path(-1, z, t.fan(0.2));
  const float Ad = 0.031415927f;
  const int inlet = t.b.junction(293.15f, 1.5f, JunctionKind::Terminal, z, 0.5f, Ad);
  const int outlet = t.b.junction(293.15f, 1.5f, JunctionKind::AmbientTerminal, -1, 1.0f, Ad);
  DuctData data;
  data.model = DarcyColebrookData{0.2f, Ad, 0.00045f, 0.0f, 0.00009f, 4};
  data.shape.D = 0.2f;
  data.shape.A = Ad;
  const int duct = t.b.duct(inlet, outlet, t.b.ductElement("round", 28, data), 10.0f, 1.5f);
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  const double etaDuct = double(0.3f), etaTerminal = double(0.5f);
  t.b.project().ducts.at(duct)->filter = t.constantFilter(s, 0.3f);
  t.b.project().junctions.at(outlet)->terminal.filter = t.constantFilter(s, 0.5f);
  t.place(z, t.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
  Balance run(t.b.project());
  ASSERT_TRUE(run.steady()) << run.said();
  const double C = double(1e-6f) / double(0.2f);
  EXPECT_NEAR(run.C(z), C, kRel * C);
  EXPECT_NEAR(run.atNode(1), C, kRel * C);  // the inlet junction
  EXPECT_NEAR(run.atNode(2), (1.0 - etaDuct) * C, kRel * C);
  Balance moving(t.b.project());
  for (int n = 0; n < 12; ++n) ASSERT_TRUE(moving.step(300.0)) << moving.said();
  const SpeciesLedger& l = moving.balance->ledger()[0];
  expectBooksClose(l, "ducts");
  EXPECT_NEAR(l.captured / (l.captured + l.to), 1.0 - (1.0 - etaDuct) * (1.0 - etaTerminal), 1e-9);
}

// A simple air handling system supplies 0.5 kg/s to a room and returns as much, with 0.1 kg/s of
// outdoor air and a filter of efficiency eta on the recirculation: C = G / (0.1 + 0.4 eta) in
// the room and the return, and (1 - eta) 0.4 C / 0.5 in the supply.
TEST(ContaminantFilters, SimpleAirHandlingSystemRecirculatesThroughItsFilter) {
  Contaminated t;
  const int room = t.b.zone(293.15f);
  t.zone(room).Vol = 100.0f;
  t.b.path(room, -1, t.b.orifice("O1", 0.01f));
  test::Diagnostics d;
  Project& p = t.b.project();
  p.currentLevel = p.zones.at(room)->level;
  const SimpleAhs& ahs = p.createAhs(d.reporter, "ahs");
  const Ref<SimpleAhs> ahsRef = ElementList<SimpleAhs>::ref(&ahs);
  const int returnZone = p.zones.numberOf(ahs.returnZone);
  const int supplyZone = p.zones.numberOf(ahs.supplyZone);
  p.zones.at(returnZone)->Vol = 2.0f;
  p.zones.at(supplyZone)->Vol = 0.0f;  // algebraic
  p.paths.find(ahs.recirculationPath)->Fahs = 0.1f;
  auto point = [&](int from, int to) {
    AirflowPath& path = t.b.path(from, to, {});
    path.flags = PathFlag::AhsPoint;
    path.ahs = ahsRef;
    path.Fahs = 0.5f;
  };
  point(supplyZone, room);
  point(room, returnZone);
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  p.paths.find(ahs.recirculationPath)->filter = t.constantFilter(s, 0.25f);
  t.place(room, t.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
  Balance run(p);
  ASSERT_TRUE(run.steady()) << run.said();
  const double G = double(1e-6f), eta = 0.25, OA = double(0.1f), S = double(0.5f);
  const double C = G / (OA + (S - OA) * eta);
  EXPECT_NEAR(run.C(room), C, kRel * C);
  EXPECT_NEAR(run.C(returnZone), C, kRel * C);
  EXPECT_NEAR(run.C(supplyZone), (1.0 - eta) * (S - OA) * C / S, kRel * C);
  Balance moving(p);
  for (int n = 0; n < 12; ++n) ASSERT_TRUE(moving.step(300.0)) << moving.said();
  expectBooksClose(moving.balance->ledger()[0], "air handling system");
}

// A gaseous filter on the outdoor air captures at 0.8 until it holds 1e-3 kg per kg of filter
// (1 kg of it), then breaks through: the capture stops at that loading within one step's worth.
TEST(ContaminantFilters, GaseousFilterLoadsAndBreaksThrough) {
  Contaminated t;
  ventilatedZone(t);
  const Ref<Species> s = t.species("tracer", 1e-5f);
  t.simulate();
  FilterElement e;
  e.name = "carbon";
  e.type = FilterType::Gf0;
  e.area = 1.0f;
  e.depth = 0.1f;
  e.density = 10.0f;
  e.typeData = GaseousFilterData{{{s, 0.0f, {{0.0f, 0.8f}, {1e-3f, 0.8f}}}}};
  const auto element = ElementList<FilterElement>::ref(&t.b.project().filterElements.addElement(e));
  Filter f;
  f.element = element;
  f.subElements.push_back({0.0f, element, {}});
  t.b.project().paths.at(1)->filter = t.b.project().filters.ref(t.b.project().addFilter(f));
  Balance run(t.b.project());
  ASSERT_TRUE(run.balance) << run.said();
  const double perStep = 0.8 * kFan * double(1e-5f) * 300.0;
  std::vector<double> captured;
  for (int n = 0; n < 24; ++n) {
    ASSERT_TRUE(run.step(300.0)) << run.said();
    captured.push_back(run.balance->ledger()[0].captured);
  }
  const double loaded = double(10.0f * 1.0f * 0.1f) * double(1e-3f);
  EXPECT_GE(captured.back(), loaded);
  EXPECT_LE(captured.back(), loaded + perStep * 1.0001);
  EXPECT_EQ(captured.back(), captured[captured.size() - 2]);  // spent
  expectBooksClose(run.balance->ledger()[0], "gaseous filter");
}

// A source on from 01:00 to 02:00: each step takes the schedule's value at its end, so the
// step that ends at 01:00 is the first with the source on.
TEST(ContaminantTransient, SourceOnASchedule) {
  Contaminated t;
  ventilatedZone(t);
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  const Ref<WeekSchedule> hour = t.schedule({0, 3600, 7200, 86400}, {0.0f, 1.0f, 0.0f, 0.0f});
  t.place(1, t.element("G", s, SourceType::Ccf, TwoValueSource{2e-6f, 0.0f}), 1.0f, hour);
  Balance run(t.b.project());
  const double h = 300.0, k = kFan / kMass;
  double c = 0.0;
  for (int n = 1; n <= 36; ++n) {
    ASSERT_TRUE(run.step(h)) << run.said();
    const std::int32_t end = n * 300;
    const double on = end >= 3600 && end < 7200 ? 1.0 : 0.0;
    c = (c + h * 2e-6 * on / kMass) / (1.0 + h * k);
    ASSERT_NEAR(run.C(1), c, kRel * c + 1e-20) << "step " << n;
  }
  const SpeciesLedger& l = run.balance->ledger()[0];
  EXPECT_NEAR(l.generated, double(2e-6f) * 3600.0, 1e-12 * 2e-6 * 3600.0);
  expectBooksClose(l, "scheduled");
}

// Two occupants' worth (multiplier 2) generate 1e-6 kg/s each in the zone their occupancy
// schedule names from 01:00 to 02:00, and nothing while it puts them outdoors: each step takes
// where they are at its end.
TEST(ContaminantTransient, OccupantsGenerateWhereTheyAre) {
  Contaminated t;
  ventilatedZone(t);
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  Project& p = t.b.project();
  OccupancySchedule visit;
  visit.name = "visit";
  visit.points = {{0, Ref<Zone>::ambient()},
                  {3600, t.b.zoneRef(1)},
                  {7200, Ref<Zone>::ambient()},
                  {86400, Ref<Zone>::ambient()}};
  const auto visitRef =
      ElementList<OccupancySchedule>::ref(&p.occupancySchedules.addElement(visit));
  Exposure e;
  e.generate = 1;
  e.multiplier = 2.0f;
  e.occupancy.fill(visitRef);
  e.generations.push_back({s, {}, 1e-6f, 0});
  p.addExposure(e);
  Balance run(p);
  ASSERT_TRUE(run.balance) << run.said();
  const double h = 300.0, k = kFan / kMass, G = 2.0 * double(1e-6f);
  double c = 0.0;
  for (int n = 1; n <= 36; ++n) {
    ASSERT_TRUE(run.step(h)) << run.said();
    const std::int32_t end = n * 300;
    const double in = end >= 3600 && end < 7200 ? 1.0 : 0.0;
    c = (c + h * G * in / kMass) / (1.0 + h * k);
    ASSERT_NEAR(run.C(1), c, kRel * c + 1e-20) << "step " << n;
  }
  EXPECT_NEAR(run.balance->ledger()[0].generated, G * 3600.0, 1e-12 * G * 3600.0);
  expectBooksClose(run.balance->ledger()[0], "occupants");
}

// "Include dM/dt": a closed zone cooling from 303.15 to 293.15 K over ten hours draws clean
// outdoor air through its one opening as its air grows denser, diluting the tracer; its mass
// stays. Step by step m_n (C_n - C_(n-1)) = -(m_n - m_(n-1)) C_n, and C T stays C0 T0 to the
// step's order.
TEST(ContaminantTransient, AirMassChangeDilutesAsTheZoneCools) {
  Contaminated t;
  const int z = t.b.zone(303.15f);
  t.zone(z).Vol = 100.0f;
  DaySchedule ramp;
  ramp.name = "ramp";
  ramp.shap = 1;
  ramp.times = {0, 36000, 86400};
  ramp.values = {303.15f, 293.15f, 293.15f};
  const auto rampRef = ElementList<DaySchedule>::ref(&t.b.project().daySchedules.addElement(ramp));
  WeekSchedule week;
  week.name = "cooling";
  week.days.fill(rampRef);
  t.zone(z).schedule =
      ElementList<WeekSchedule>::ref(&t.b.project().weekSchedules.addElement(week));
  t.b.path(z, -1, t.b.orifice("O1", 0.01f), 0.0f);
  t.species("tracer");
  t.simulate();
  t.zone(z).CC0 = {1e-3f};
  RunControl& rc = t.b.runControl();
  rc.outputFlags[kMassChangeFlag] = 1;
  rc.sim_af = 1;
  rc.sim_mf = 2;
  rc.date_0 = rc.date_1 = 1;
  rc.time_0 = 0;
  rc.time_1 = 86400;
  rc.t_step = 600;
  rc.t_list = rc.t_scrn = 3600;
  test::Diagnostics d;
  EngineLog log;
  const std::optional<RunWeather> weather = RunWeather::of(log, d.reporter, t.b.project(), "t.prj");
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(t.b.project()));
  ASSERT_TRUE(weather && layout);
  std::optional<Network> net =
      buildNetwork(log, d.reporter, t.b.project(), *weather->at(log, 1, 0));
  ASSERT_TRUE(net);
  TransientAirflow airflow(log, t.b.project(), *net, *weather, *layout, rc);
  std::optional<ContaminantBalance> balance =
      ContaminantBalance::prepare(log, t.b.project(), *net, TransportNumerics::of(log, rc.trace));
  ASSERT_TRUE(balance);
  double c = 1e-3, last = densityAt(303.15f) * 100.0;
  airflow.onStep([&](std::int64_t length, std::int64_t elapsed) {
    if (length > 0) {
      const double m = net->nodes[0].rho * net->nodes[0].volume;
      c = m * c / (2.0 * m - last);
      last = m;
    }
    return balance->step(log, *net, airflow.linkFlows(), airflow.moment(), double(length),
                         double(elapsed));
  });
  ASSERT_EQ(airflow.advanceTo(0, 36000, {}), TransientAirflow::Step::Solved);
  EXPECT_NEAR(balance->concentration(0, 0), c, kRel * c);
  EXPECT_NEAR(balance->concentration(0, 0), 1e-3 * double(293.15f) / double(303.15f), 1e-3 * 1e-3);
  expectBooksClose(balance->ledger()[0], "cooling");
}

// The sources that carry a state from step to step close their books with it: the sorbent gives
// up what the air takes, deposits return what resuspends, a burst adds its mass once.
TEST(ContaminantTransient, StatefulSourcesKeepTheirMass) {
  struct Case {
    const char* what;
    std::int16_t type;
    SourceData data;
    float mult, CC0;
    double made;  // the mass the air must have gained from the source, or < 0 to skip
  };
  const Case cases[] = {
      {"bls", SourceType::Bls, BoundaryLayerSource{0.002f, 1.2f, 1.0f, 0.5f, 0, 0, 0}, 10.0f, 1e-4f,
       -1.0},
      {"dvr", SourceType::Dvr, ResuspensionSink{1e-4f, 1e-4f, 20.0f, 20.0f, 0, 0, 0, 0}, 1.0f,
       1e-5f, -1.0},
      {"brs", SourceType::Brs, OneValueSource{1e-3f, 0}, 2.0f, 0.0f, 2.0 * double(1e-3f)},
  };
  for (const Case& c : cases) {
    Contaminated t;
    ventilatedZone(t);
    const Ref<Species> s = t.species("tracer");
    t.simulate();
    t.zone(1).CC0 = {2e-6f};
    const Ref<WeekSchedule> on = t.schedule({0, 1800, 86400}, {0.0f, 1.0f, 1.0f});
    t.place(1, t.element(c.what, s, c.type, c.data), c.mult, on, c.CC0);
    Balance run(t.b.project());
    ASSERT_TRUE(run.balance) << run.said();
    for (int n = 0; n < 24; ++n) ASSERT_TRUE(run.step(300.0)) << c.what << run.said();
    const SpeciesLedger& l = run.balance->ledger()[0];
    expectBooksClose(l, c.what);
    EXPECT_GE(run.C(1), 0.0) << c.what;
    if (c.made >= 0.0) {
      EXPECT_NEAR(l.generated, c.made, 1e-9 * c.made) << c.what;
    }
  }
}

// A zone without volume between the fan and a room is an algebraic node: G/F at once, and the
// books close; one that is fed but lets no air out is refused by name.
TEST(ContaminantTransient, ZeroVolumeZoneIsAlgebraic) {
  Contaminated t;
  const int mixer = t.b.zone(293.15f), room = t.b.zone(293.15f);
  t.zone(mixer).Vol = 0.0f;
  t.zone(room).Vol = 100.0f;
  t.b.path(-1, mixer, t.fan(kFan));
  t.b.path(mixer, room, t.b.orifice("O1", 0.01f));
  t.b.path(room, -1, t.b.orifice("O2", 0.01f));
  const Ref<Species> s = t.species("tracer");
  t.simulate();
  t.place(mixer, t.element("G", s, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
  for (const double gamma : {1.0, 0.5}) {
    t.b.runControl().trace.gamma = float(gamma);
    Balance run(t.b.project());
    double c = 0.0;
    const double h = 300.0, k = kFan / kMass, G = double(1e-6f);
    for (int n = 0; n < 12; ++n) {
      ASSERT_TRUE(run.step(h)) << run.said();
      EXPECT_NEAR(run.C(mixer), G / kFan, kRel * G / kFan);
      // The room sees the mixer's new value in full (it is algebraic), its own by the rule.
      c = (c * (1.0 - (1.0 - gamma) * h * k) + h * G / kMass) / (1.0 + gamma * h * k);
      EXPECT_NEAR(run.C(room), c, kRel * c);
    }
    expectBooksClose(run.balance->ledger()[0], "zero volume");
  }
  Contaminated closed;
  const int dead = closed.b.zone(293.15f), open = closed.b.zone(293.15f);
  closed.zone(dead).Vol = 0.0f;
  closed.zone(open).Vol = 100.0f;
  closed.b.path(-1, open, closed.fan(kFan));
  closed.b.path(open, -1, closed.b.orifice("O1", 0.01f));
  closed.b.path(dead, open, closed.b.orifice("O2", 0.01f));
  const Ref<Species> tracer = closed.species("tracer");
  closed.simulate();
  closed.place(dead, closed.element("G", tracer, SourceType::Ccf, TwoValueSource{1e-6f, 0.0f}));
  Balance refused(closed.b.project());
  EXPECT_FALSE(refused.step(300.0));
  EXPECT_NE(refused.said().find("zone 1 (Z1): species tracer enters it"), std::string::npos)
      << refused.said();
}

}  // namespace
}  // namespace mz
