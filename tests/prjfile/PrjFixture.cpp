/*
 * Builds in-memory projects for the project-file tests and turns a project into its file text.
 * fullProject fills every section through helpers run in a fixed order, because later helpers look
 * up records by name or number among those made earlier: elements need the species, the building
 * needs schedules, elements and filters, and controls need zones, ducts and paths. smallProject is
 * a three-zone, three-path project with one flow element. projectText writes a project and turns
 * any failed write into a test failure that prints the writer's messages.
 */
#include "PrjFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/TestSupport.h"

namespace mz::test {

namespace {

// Sets the name and the description "about <name>", adds the record to the list and returns a
// reference to the stored element; the read tests find records by these lines, such as "about
// day1".
template <class T>
Ref<T> add(ElementList<T>& list, T record, std::string name) {
  record.name = std::move(name);
  record.description = "about " + record.name;
  return ElementList<T>::ref(&list.addElement(record));
}

// Narrows the row and column to 16 bits and the code to 8; every value passed in this file fits,
// so nothing changes in the cast.
LevelItem item(int row, int column, int code, int number) {
  return LevelItem{static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                   static_cast<std::uint8_t>(code), number};
}

void addLevels(Project& p) {
  Level& ground = p.addLevel(nullptr);
  ground.name = "Ground";
  // Fifteen items, the count written on the ground level's line ("... 15 0 0 Ground"); codes 158
  // and 162 are the ones addBuilding passes to newJunction.
  ground.items = {item(2, 2, 5, 1),    item(2, 6, 23, 1),   item(2, 9, 5, 2),   item(4, 2, 130, 1),
                  item(4, 4, 128, 4),  item(4, 6, 129, 5),  item(6, 2, 158, 1), item(6, 3, 154, 1),
                  item(6, 5, 162, 2),  item(8, 2, 133, 1),  item(8, 4, 131, 1), item(8, 6, 42, 1),
                  item(10, 2, 185, 1), item(10, 3, 168, 1), item(10, 6, 42, 2)};
  // addBuilding reaches the two levels through levels.lowest() and levels.highest().
  Level& upper = p.addLevel(&ground, 3.5f);
  upper.name = "Upper";
  upper.items = {item(2, 2, 5, 3), item(2, 5, 23, 2), item(3, 2, 6, 1), item(2, 8, 7, -1),
                 item(5, 5, 23, 3)};
}

void addSchedules(Project& p) {
  DaySchedule day;
  // Times are seconds from midnight, written as 00:00:00, 12:00:00 and 24:00:00; the reader
  // demands that a day schedule rise from the first to the last of these.
  day.times = {0, 43200, 86400};
  day.values = {0.0f, 1.0f, 0.5f};
  day.shap = 1;
  Ref<DaySchedule> d1 = add(p.daySchedules, day, "day1");
  day.values = {1.0f, 1.0f, 1.0f};
  Ref<DaySchedule> d2 = add(p.daySchedules, day, "day2");
  WeekSchedule week;
  // week1 uses day1 on every entry but the first, which is day2, so its file line reads " 2 1 1 1
  // 1 1 1 1 1 1 1 1"; week2 below uses day2 throughout.
  week.days.fill(d1);
  week.days[0] = d2;
  add(p.weekSchedules, week, "week1");
  week.days.fill(d2);
  week.utyp = 2;
  add(p.weekSchedules, week, "week2");

  WindProfile wind;
  ErrorReporter* none = nullptr;
  (void)none;
  // Three azimuths rising strictly from 0 to 360, as the reader requires; the unused tail of the
  // array holds 360.
  wind.npts = 3;
  wind.azimuths = {};
  wind.azimuths.fill(360.0f);
  wind.azimuths[0] = 0.0f;
  wind.azimuths[1] = 180.0f;
  wind.azimuths[2] = 360.0f;
  wind.coefficients[0] = 0.6f;
  wind.coefficients[1] = -0.3f;
  wind.coefficients[2] = 0.6f;
  add(p.windProfiles, wind, "wall");
  // roof reuses wall's points and coefficients and differs only in its fit type.
  wind.type = WindFit::CubicSpline;
  add(p.windProfiles, wind, "roof");
  // The trigonometric fit on its five quarter points.
  wind.type = WindFit::Trigonometric;
  wind.npts = 5;
  wind.azimuths = {0.0f, 90.0f, 180.0f, 270.0f, 360.0f};
  std::fill(wind.azimuths.begin() + 5, wind.azimuths.end(), 360.0f);
  wind.coefficients = {0.6f, -0.5f, -0.3f, -0.45f, 0.6f};
  add(p.windProfiles, wind, "wind3");
}

void addSpecies(Project& p) {
  Species co2;
  // CO2 has s = 1 and H2O s = 0, which matches the one-entry contaminant list below; giving H2O s
  // = 1 as well makes the writer report an nctm mis-match.
  co2.s = 1;
  co2.molwt = 44.0f;
  co2.Dm = 2e-5f;
  co2.Cp = 1000.0f;
  co2.CCdef = 6e-4f;
  Ref<Species> c = add(p.species, co2, "CO2");
  Species h2o = co2;
  h2o.s = 0;
  h2o.molwt = 18.0f;
  add(p.species, h2o, "H2O");
  p.contaminants = {c};
  p.contaminantDefaults = {6e-4f};
}

void addElements(Project& p) {
  // Needs addSpecies to have run; sources, filters and the reaction all use this CO2 reference.
  Ref<Species> co2 = ElementList<Species>::ref(p.species.findElement("CO2"));
  // One airflow element per type, named af00, af01 and so on; its number in the list is the type
  // plus one, so af05 is element 6.
  for (std::int16_t type = 0; type <= kSuperAirflowType; ++type) {
    AirflowElement e;
    e.type = type;
    e.icon = 23;
    e.typeData = defaultAirflowData(type);
    if (auto* o = std::get_if<OrificeData>(&e.typeData)) {
      o->C = 0.0084853f;
      o->D = static_cast<float>(std::sqrt(1.27324 * o->A));
      o->laminar = static_cast<float>(
          laminarCoefficient(o->C, o->n, o->A, o->D, o->Re, FlowForm::DensityRoot));
    }
    if (auto* fan = std::get_if<FanData>(&e.typeData))
      fan->points = {{0.1f, 100.0f, 90.0f, 0, 0, 0}, {0.2f, 50.0f, 45.0f, 1, 1, 1}};
    if (auto* spline = std::get_if<SplineData>(&e.typeData)) {
      spline->x = {0.0f, 10.0f, 20.0f};
      spline->y = {0.0f, 0.5f, 0.7f};
    }
    if (auto* super = std::get_if<SuperAirflowData>(&e.typeData)) {
      // Found by name among the elements already added, which works because the super type is the
      // loop's last; the file lists them as elements 1 and 6.
      super->subElements = {
          {ElementList<AirflowElement>::ref(p.airflowElements.findElement("af00")), 0.5f, true,
           false},
          {ElementList<AirflowElement>::ref(p.airflowElements.findElement("af05")), 1.5f, false,
           true}};
    }
    add(p.airflowElements, e, cformat("af%02d", type));
  }
  // Duct elements are named by type too, but their numbers in their own list start again at 1.
  for (std::int16_t type = kFirstDuctType; type <= kLastDuctType; ++type) {
    DuctElement e;
    e.type = type;
    e.icon = 23;
    e.typeData = defaultDuctData(type);
    if (auto* o = std::get_if<DuctOrificeData>(&e.typeData.model)) {
      o->C = 0.0084853f;
      // Same derivation as the airflow orifice, except that the laminar coefficient uses a fixed
      // 30.0 in place of the element's Re.
      o->D = static_cast<float>(std::sqrt(1.2732395 * o->A));
      o->laminar = static_cast<float>(
          laminarCoefficient(o->C, o->n, o->A, o->D, 30.0, FlowForm::DensityRoot));
    }
    if (auto* spline = std::get_if<SplineData>(&e.typeData.model)) {
      spline->x = {0.0f, 5.0f};
      spline->y = {0.0f, 0.25f};
    }
    add(p.ductElements, e, cformat("dct%02d", type));
  }
  // One source element per type, named ss00 onward; each names CO2 except the Sup type, which gets
  // an empty species reference.
  for (std::int16_t type = 0; type < SourceType::Count; ++type) {
    SourceElement e;
    e.type = type;
    e.species = type == SourceType::Sup ? Ref<Species>{} : co2;
    e.typeData = defaultSourceData(type);
    if (auto* two = std::get_if<TwoValueSource>(&e.typeData)) *two = {1e-6f, 0.5f, 1, 2};
    if (auto* opaque = std::get_if<OpaqueSource>(&e.typeData)) opaque->values[1] = 2.5f;
    // ss00 and ss01 already exist because the super source's type comes later in the loop; they
    // appear as "1 2" under ss09.
    if (auto* super = std::get_if<SuperSource>(&e.typeData))
      super->subElements = {ElementList<SourceElement>::ref(p.sourceElements.findElement("ss00")),
                            ElementList<SourceElement>::ref(p.sourceElements.findElement("ss01"))};
    add(p.sourceElements, e, cformat("ss%02d", type));
  }
  // The first filter element keeps the default type; each later one sets type and data together.
  FilterElement f;
  f.area = 0.5f;
  f.depth = 0.05f;
  f.density = 20.0f;
  f.typeData = ConstantEfficiencyData{{{co2, 0.8f}}};
  Ref<FilterElement> cef = add(p.filterElements, f, "fe_cef");
  f.type = FilterType::Pf0;
  f.typeData = ParticleFilterData{{{1e-7f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}}, 2};
  Ref<FilterElement> pf0 = add(p.filterElements, f, "fe_pf0");
  f.type = FilterType::Gf0;
  f.typeData = GaseousFilterData{{{co2, 0.01f, {{0.0f, 0.9f}, {0.1f, 0.2f}}}}};
  add(p.filterElements, f, "fe_gf0");
  f.type = FilterType::Spf;
  // Holds cef, pf0 and cef again; the read tests show it refused once it holds itself or nothing.
  f.typeData = SuperFilterData{{cef, pf0, cef}};
  Ref<FilterElement> spf = add(p.filterElements, f, "fe_spf");

  // Reached later as filters.ref(1) by the outside path and filters.ref(2) by the ambient
  // terminal; the super filter has one sub-entry for each of its element's three parts.
  Filter simple;
  simple.element = cef;
  simple.subElements = {{0.25f, cef, {{co2, 0.001f}}}};
  p.addFilter(simple);
  Filter super;
  super.element = spf;
  super.subElements = {{0.1f, cef, {}}, {0.2f, pf0, {}}, {0.3f, cef, {{co2, 0.5f}}}};
  p.addFilter(super);

  // A two-way CO2/H2O reaction, later attached to the attic zone.
  KineticReaction r;
  Ref<Species> h2o = ElementList<Species>::ref(p.species.findElement("H2O"));
  r.pairs = {{co2, h2o, 0.1f}, {h2o, co2, 0.5f}};
  add(p.reactions, r, "react");
}

void addControls(Project& p) {
  // A complete two-node definition: node 1 is the input, and node 2 is the output and takes node 1
  // as its input; both are referenced by number, not by lookup.
  ControlSuperElement def;
  def.flags = SuperFlag::Complete;
  ControlNode in;
  in.type = ControlType::Modifier;
  in.inputCount = 1;
  in.id = 1;
  in.number = 1;
  in.data = defaultControlData(in.type);
  ControlNode out;
  out.type = 5;
  out.inputCount = 1;
  out.id = 2;
  out.number = 2;
  out.input1 = Ref<ControlNode>{1};
  out.name = "report";
  out.data = defaultControlData(out.type);
  def.nodes = {in, out};
  def.input = Ref<ControlNode>{1};
  def.output = Ref<ControlNode>{2};
  def.items = {item(3, 3, 189, 1), item(3, 4, 168, 1), item(3, 5, 188, 2)};
  Ref<ControlSuperElement> se = add(p.superElements, def, "SE_1");
  p.superElements.find(se)->description = std::string(200, 'd');

  // Names each node n<k>, where k is the count before adding plus one, and returns the index from
  // controls.add. Numbers follow call order: sensors 1 to 3, schedule 4, constant 5, report 7, sum
  // 13, polynomial 15, super instance 18 and its copies 19 and 20, the numbers the read tests'
  // messages use.
  auto node = [&](std::int16_t type, ControlData data, int inputs = 0) {
    ControlNode n;
    n.type = type;
    n.inputCount = static_cast<std::int16_t>(inputs);
    n.data = std::move(data);
    n.name = cformat("n%d", p.controls.count() + 1);
    n.description = kControlTypeNames[std::size_t(type)].data();
    return p.controls.add(n);
  };
  SensorData sensor;
  // Refers to zone 1 and, below, to duct 1, so addBuilding must run before addControls.
  sensor.item = p.zones.ref(1).id;
  sensor.species = ElementList<Species>::ref(p.species.findElement("CO2"));
  node(ControlType::Sensor, sensor);
  SensorData ambient;
  ambient.item = Ref<Zone>::ambient().id;
  ambient.measure = 1;
  node(ControlType::Sensor, ambient);
  SensorData duct;
  duct.source = SensorSource::Duct;
  duct.measure = 2;
  duct.item = p.ducts.ref(1).id;
  node(ControlType::Sensor, duct);
  node(ControlType::Schedule,
       ScheduleSignal{ElementList<WeekSchedule>::ref(p.weekSchedules.first())});
  node(ControlType::Constant, ValueSignal{2.5f});
  node(ControlType::Cvf, ValueFileSignal{"flow"});
  node(ControlType::Report, ReportData{0.0f, 1.8f, 1, "Temperature", "F"}, 1);
  node(ControlType::Modifier, ModifierData{1.0f, 2.0f}, 1);
  node(ControlType::Hysteresis, HysteresisData{}, 1);
  node(ControlType::ScheduledDelay,
       ScheduledDelayData{ElementList<DaySchedule>::ref(p.daySchedules.first()), {}}, 1);
  node(ControlType::ExponentialDelay, ExponentialDelayData{60, 3600}, 1);
  node(ControlType::RunningAverage, RunningAverageData{600}, 1);
  // Sums node 1, the first sensor, and node 5, the constant.
  node(ControlType::Sum, MultipleInputData{{p.controls.ref(1), p.controls.ref(5)}}, 2);
  node(ControlType::ProportionalIntegral, PiControllerData{1.0f, 0.1f, 0.0f, 0.0f}, 1);
  node(ControlType::Polynomial, PolynomialData{{1.0f, 2.0f, 3.0f}}, 1);
  node(6, std::monostate{}, 1);
  node(ControlType::UpperBand, ValueSignal{1.0f}, 2);
  // Node 18 is linked to its definition and to nodes 19 and 20, which are made right after it, so
  // its file line reads " 0 1 19 20"; node 20 then takes node 19 as input.
  int instance = node(ControlType::Super, SuperInstanceData{}, 1);
  int c1 = node(ControlType::Modifier, ModifierData{}, 1);
  int c2 = node(5, ReportData{}, 1);
  auto& inst = std::get<SuperInstanceData>(p.controls.at(instance)->data);
  inst.definition = se;
  inst.input = p.controls.ref(c1);
  inst.output = p.controls.ref(c2);
  inst.copies = {p.controls.ref(c1), p.controls.ref(c2)};
  p.controls.at(c2)->input1 = p.controls.ref(c1);
  // Path 2, the outside path, uses the constant node; node 7, the report, reads the first sensor.
  p.paths.at(2)->control = p.controls.ref(5);
  ControlNode* report = p.controls.at(7);
  report->input1 = p.controls.ref(1);
}

void addBuilding(Project& p) {
  Ref<Level> ground = Levels::ref(p.levels.lowest());
  Ref<Level> upper = Levels::ref(p.levels.highest());
  Ref<WeekSchedule> week = ElementList<WeekSchedule>::ref(p.weekSchedules.first());
  // Gives every zone a volume of 50, a T0 of 293.15 and one initial concentration, and returns
  // addZone's index: 1 to 5 for office, hall, attic_room, ahsR and ahsS. Five zones times one
  // contaminant give the count 5 on the zone-concentration line.
  auto zone = [&](const char* name, Ref<Level> level) {
    Zone z = p.newZone();
    z.name = name;
    z.level = level;
    z.Vol = 50.0f;
    z.T0 = 293.15f;
    z.CC0 = {6e-4f};
    return p.addZone(z);
  };
  zone("office", ground);
  int hall = zone("hall", ground);
  p.zones.at(hall)->schedule = week;
  p.zones.at(hall)->cfdId = "cfdHall";
  int attic = zone("attic_room", upper);
  Zone& a = *p.zones.at(attic);
  a.axis = -2;
  a.oneD = {0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.5f, 0.01f};
  a.reaction = ElementList<KineticReaction>::ref(p.reactions.first());
  int ret = zone("ahsR", ground);
  int sup = zone("ahsS", ground);
  p.zones.at(ret)->flags = ZoneFlag::AhsImplicit;
  p.zones.at(sup)->flags = ZoneFlag::AhsImplicit;

  Ref<AirflowElement> orifice = ElementList<AirflowElement>::ref(p.airflowElements.first());
  // A from value of -1 stands for ambient; each path uses af00, the first airflow element.
  auto path = [&](int from, int to, Ref<Level> level) {
    AirflowPath q;
    q.from = from == -1 ? Ref<Zone>::ambient() : p.zones.ref(from);
    q.to = p.zones.ref(to);
    q.element = orifice;
    q.level = level;
    q.mult = 1.0f;
    q.icn = 23;
    q.dir = 2;
    q.wazm = -1.0f;
    return p.addPath(q);
  };
  // Paths are numbered in call order: 1 office to hall, 2 ambient to attic, 3 attic to itself, and
  // then 4 to 8 for the air-handling system.
  path(1, 2, ground);
  int outside = path(-1, 3, upper);
  // Only path 2 gets wind pressure, the wall profile, filter 1, week1 and CFD values.
  AirflowPath& o = *p.paths.at(outside);
  o.flags = PathFlag::WindPressure;
  o.windProfile = ElementList<WindProfile>::ref(p.windProfiles.first());
  o.filter = p.filters.ref(1);
  o.schedule = week;
  o.cfdId = "cfdPath";
  o.cfdValues = {1, 2, 3};
  path(3, 3, upper);
  // Paths 4 and 5 join the system's zones to the office and carry the AHS reference;
  // recirculation, outdoor air and exhaust (6, 7, 8) carry none, and clearing path 4's reference
  // makes the writer report an invalid AHS number.
  auto ahsPath = [&](std::uint16_t flags, int from, int to, Ref<SimpleAhs> ahs) {
    AirflowPath q;
    q.flags = flags;
    q.from = from == -1 ? Ref<Zone>::ambient() : p.zones.ref(from);
    q.to = to == -1 ? Ref<Zone>::ambient() : p.zones.ref(to);
    q.level = ground;
    q.ahs = ahs;
    return p.addPath(q);
  };
  SimpleAhs system;
  system.name = "ahs1";
  Ref<SimpleAhs> ahs = ElementList<SimpleAhs>::ref(&p.ahs.addElement(system));
  int supply = ahsPath(PathFlag::AhsPoint, sup, 1, ahs);
  int back = ahsPath(PathFlag::AhsPoint, 1, ret, ahs);
  int recirc = ahsPath(PathFlag::AhsRecirculation, ret, sup, {});
  int oa = ahsPath(PathFlag::AhsOutdoorAir, -1, sup, {});
  int ex = ahsPath(PathFlag::AhsExhaust, ret, -1, {});
  (void)supply;
  (void)back;
  // The system is wired only after its zones and paths exist: zones 4 and 5 and paths 6, 7 and 8,
  // the numbers on its line "1 4 5 6 7 8 ahs1".
  SimpleAhs& s = *p.ahs.find(ahs);
  s.returnZone = p.zones.ref(ret);
  s.supplyZone = p.zones.ref(sup);
  s.recirculationPath = p.paths.ref(recirc);
  s.outdoorAirPath = p.paths.ref(oa);
  s.exhaustPath = p.paths.ref(ex);

  // Junction 1 is plain, and junction 2 is an ambient terminal with filter 2 and the wall profile;
  // each has one concentration, two in all for the junction-concentration count.
  Junction j = p.newJunction(158);
  j.level = ground;
  j.CC0 = {1e-4f};
  int j1 = p.addJunction(j);
  Junction t = p.newJunction(162);
  t.level = ground;
  t.t = JunctionKind::AmbientTerminal;
  t.zone = Ref<Zone>::ambient();
  t.CC0 = {2e-4f};
  t.terminal.filter = p.filters.ref(2);
  t.terminal.windProfile = ElementList<WindProfile>::ref(p.windProfiles.first());
  t.terminal.dir = 2;
  t.terminal.reverseDir = 5;
  int j2 = p.addJunction(t);
  // Runs from junction 1 to junction 2; junction 1 can take the duct only once addDuct has
  // returned its index.
  DuctSegment d = p.newDuct(2);
  d.from = p.junctions.ref(j1);
  d.to = p.junctions.ref(j2);
  d.element = ElementList<DuctElement>::ref(p.ductElements.first());
  d.schedule = week;
  int duct = p.addDuct(d);
  p.junctions.at(j1)->duct = p.ducts.ref(duct);

  // The only source/sink, in the office with ss00, so its notice reads "ss00 in office".
  SourceSink ss = p.newSourceSink();
  ss.zone = p.zones.ref(1);
  ss.element = ElementList<SourceElement>::ref(p.sourceElements.first());
  ss.schedule = week;
  ss.cfdId = "src1";
  p.addCss(ss);

  OccupancySchedule occ;
  // Points at 0, 3600 and 86400 seconds; only the middle one names zone 1 and carries values.
  occ.points = {{0, Ref<Zone>{}, 0, 0, 0},
                {3600, p.zones.ref(1), 1.0f, 2.0f, 0.5f},
                {86400, p.zones.ref(1), 0, 0, 0}};
  add(p.occupancySchedules, occ, "office");
  occ.points = {{0, Ref<Zone>::ambient(), 0, 0, 0}, {86400, Ref<Zone>::ambient(), 0, 0, 0}};
  add(p.occupancySchedules, occ, "outside");
  Exposure x = p.newExposure();
  x.description = std::string(kExposureDescriptionLength, 'x');
  x.occupancy.fill(ElementList<OccupancySchedule>::ref(p.occupancySchedules.first()));
  x.generations = {{ElementList<Species>::ref(p.species.findElement("CO2")), week, 1e-6f, 0}};
  x.inhalationSchedule = week;
  x.exposure = {0.0f};
  x.dose = {0.0f};
  p.addExposure(x);

  // One empty note and one whose text holds '!', a comma and a tab.
  p.addNote(Annotation{{}, ""});
  p.addNote(Annotation{{}, "!bang, a comma\tand a tab"});
}

}  // namespace

std::unique_ptr<Project> fullProject() {
  auto p = std::make_unique<Project>();
  p->settings.description = "!every section";
  p->settings.files.weather = "/data/weather files/site.wth";
  p->settings.files.wpc = "site.wpc";
  p->settings.wpc.wp = 1;
  // Set together with a WPC file name above; writing without a WPC file clears this flag.
  p->settings.runControl.outputFlags[kOutputFlags - 1] = 1;
  // Order matters: each step looks up records that earlier steps made.
  addLevels(*p);
  addSpecies(*p);
  addSchedules(*p);
  addElements(*p);
  addBuilding(*p);
  addControls(*p);
  return p;
}

// Office and hall on the lower level and attic on the upper, joined by three paths (office to
// hall, ambient to office, ambient to attic), all using the power-law element "crack".
std::unique_ptr<Project> smallProject() {
  auto p = std::make_unique<Project>();
  p->settings.description = "Small office";
  Level& ground = p->addLevel(nullptr);
  ground.items = {item(2, 2, 5, 1), item(2, 5, 23, 1), item(2, 8, 5, 2), item(4, 5, 23, 2)};
  Level& upper = p->addLevel(&ground, 3.0f);
  upper.items = {item(2, 2, 5, 3), item(3, 2, 6, 1), item(2, 6, 23, 3)};
  AirflowElement e;
  e.type = 5;
  e.icon = 23;
  e.typeData = PowerLawData{};
  Ref<AirflowElement> element = add(p->airflowElements, e, "crack");
  const char* names[] = {"office", "hall", "attic"};
  for (int k = 0; k < 3; ++k) {
    Zone z = p->newZone();
    z.name = names[k];
    z.Vol = 40.0f;
    z.T0 = 293.15f;
    z.level = Levels::ref(k < 2 ? p->levels.lowest() : p->levels.highest());
    p->addZone(z);
  }
  auto path = [&](int from, int to, Ref<Level> level) {
    AirflowPath q;
    q.from = from < 0 ? Ref<Zone>::ambient() : p->zones.ref(from);
    q.to = p->zones.ref(to);
    q.element = element;
    q.level = level;
    q.mult = 1.0f;
    q.icn = 23;
    q.dir = 2;
    p->addPath(q);
  };
  path(1, 2, Levels::ref(p->levels.lowest()));
  path(-1, 1, Levels::ref(p->levels.lowest()));
  path(-1, 3, Levels::ref(p->levels.highest()));
  return p;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros need a void function; on failure the test is
// marked failed with the messages printed, and whatever text was produced is still returned.
std::string projectText(Project& project, const ProjectFileInfo& info) {
  Diagnostics d;
  std::string text;
  EXPECT_TRUE(writeProjectText(d.reporter, project, info, text))
      << testing::PrintToString(d.messages());
  return text;
}

}  // namespace mz::test
