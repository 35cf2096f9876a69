// Older project versions: each version's sections, written by hand in that version's layout,
// converted to the current version and read back into the project.

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "OldFiles.h"
#include "units/UnitTables.h"

namespace mz::test {
namespace {

// Returns the first species with that name, or null when none has it.
const Species* speciesNamed(const Project& p, std::string_view name) {
  for (const Species& s : p.species.all())
    if (s.name == name) return &s;
  return nullptr;
}

// Declared ahead so gtest prints a case by its name instead of its bytes.
struct SectionCase;
void PrintTo(const SectionCase& c, std::ostream* os);

struct SectionCase {
  const char* name;
  std::size_t version;
  // 0 for no revision letter; any other character follows the version in the header line.
  char revision;
  Sections sections;
  RunOptions run;
  // Runs only on a project that was converted and read without failure.
  std::function<void(const Project&)> check;
};

void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << c.name;
}

class ConvertSections : public testing::TestWithParam<SectionCase> {};

TEST_P(ConvertSections, ConvertsToTheCurrentLayoutWithTheNewValues) {
  const SectionCase& c = GetParam();
  std::vector<std::string> messages;
  const auto project =
      converted(oldFile(c.version, c.revision, c.sections, c.run), c.version, &messages);
  // The assertion stops the test before check, so check never gets a null project.
  ASSERT_TRUE(project) << testing::PrintToString(messages);
  c.check(*project);
}

// Shorthand for the run control the checks below read.
const RunControl& rc(const Project& p) {
  return p.settings.runControl;
}

// Each case builds a whole file of one version from default sections plus its own, and checks only
// the values its conversion step changes or adds.
const SectionCase kSectionCases[] = {
    {"RunControl24NoRevisionSetsTheFurtherFlagsAndRvals",
     k24,
     0,
     {},
     {.tsdens = 1, .tsmaxi = 1},
     [](const Project& p) {
       // The 2.4 file has tsdens 1 and tsmaxi 1, no revision letter, and no rvals lines. Flags 18
       // to 21 are expected on, tsmaxi 2, and two rvals.
       for (std::size_t k = 18; k < 22; ++k) EXPECT_EQ(rc(p).outputFlags[k], 1) << k;
       EXPECT_EQ(rc(p).tsmaxi, 2);
       ASSERT_EQ(rc(p).rvals.size(), 2u);
       EXPECT_FLOAT_EQ(rc(p).rvals[0], 1.2041f);
       EXPECT_FLOAT_EQ(rc(p).rvals[1], 9.8055f);
       EXPECT_EQ(rc(p).valZ, 0);
       EXPECT_EQ(rc(p).ctype, 0);
       EXPECT_FLOAT_EQ(rc(p).conv, 0.01f);
       EXPECT_EQ(rc(p).imax, 1000);
       EXPECT_EQ(rc(p).dtcmo, 1);
     }},
    {"RunControl24RevisionBKeepsTheFlags",
     k24,
     'b',
     {},
     {.tsdens = 1},
     [](const Project& p) {
       // With revision 'b', flags 19 to 21 stay as the file wrote them.
       EXPECT_EQ(rc(p).outputFlags[18], 1);  // on in the file
       for (std::size_t k = 19; k < 22; ++k) EXPECT_EQ(rc(p).outputFlags[k], 0) << k;
     }},
    {"RunControl24NoFlagsWithoutVariableDensity",
     k24,
     0,
     {},
     {.tsdens = 0},
     [](const Project& p) { EXPECT_EQ(rc(p).outputFlags[19], 0); }},
    {"RunControl24KeepsItsRvals",
     k24,
     0,
     {},
     {.rvals = "3 ! rvals:\n1.2 9.8 7\n"},
     [](const Project& p) {
       // Three rvals in the file, 1.2, 9.8 and 7, are kept as they are instead of being replaced
       // by the two values a file without them gets.
       ASSERT_EQ(rc(p).rvals.size(), 3u);
       EXPECT_FLOAT_EQ(rc(p).rvals[2], 7.0f);
     }},
    {"RunControl23GainsTheBuildingPressure",
     k23,
     0,
     {},
     {.tsmaxi = 0},
     [](const Project& p) {
       // The 2.3 file writes tsmaxi 0, and the conversion is expected to make it 2; the building
       // pressure is absent from the file and expected as 50 with units 0.
       EXPECT_FLOAT_EQ(rc(p).Pbldg, 50.0f);
       EXPECT_EQ(rc(p).uPb, 0);
       EXPECT_EQ(rc(p).valD, 0);
       EXPECT_EQ(rc(p).tsmaxi, 2);
     }},
    {"RunControl21IsRearranged",
     k21,
     0,
     {},
     {.afl = "2 150 1e-05 0 1 1\n", .ts = "1 0 0.5 20\n", .list = "3 0 1 1\n", .lastFlag = "1"},
     [](const Project& p) {
       // The values come from the rearranged 2.1 lines: afl "2 150 1e-05 0 1 1", ts "1 0 0.5 20"
       // and list "3 0 1 1". The flags line ends in 1.
       EXPECT_EQ(rc(p).slae, 2);
       EXPECT_EQ(rc(p).rs, 0);  // afrseq
       EXPECT_EQ(rc(p).aflmaxi, 150);
       EXPECT_FLOAT_EQ(rc(p).aflcnvg, 1e-5f);
       EXPECT_EQ(rc(p).Tadj, 1);
       EXPECT_EQ(rc(p).sim_sts, 1);  // sim_vt
       EXPECT_EQ(rc(p).sim_1dz, 0);  // the airflow rs
       EXPECT_FLOAT_EQ(rc(p).celldx, 0.1f);
       EXPECT_FLOAT_EQ(rc(p).tsrelax, 0.5f);
       EXPECT_EQ(rc(p).list, 3);
       EXPECT_EQ(rc(p).doDlg, 1);
       EXPECT_EQ(rc(p).pfsave, 0);
       EXPECT_EQ(rc(p).outputFlags[28], 0);
     }},
    {"RunControl20GainsTheValueAndWpcFiles",
     k20,
     0,
     {},
     {},
     [](const Project& p) {
       // The 2.0 file has no WPC lines, yet the same description and values as the 2.1 layout's
       // lines are expected. Latitude 40 is the first value of the common site line.
       EXPECT_EQ(p.settings.wpc.description, "WPC description");
       EXPECT_FLOAT_EQ(p.settings.wpc.epsP, 0.01f);
       EXPECT_EQ(p.settings.wpc.dStart, 1);
       EXPECT_FLOAT_EQ(p.settings.site.latitude, 40.0f);
     }},
    {"Species24ConcentrationUnitRemappedByLabel",
     k24,
     0,
     {{"species",
       "2 ! contaminants:\n 1 2\n2 ! species:\n"
       "1 1 0 44 0 0 0 2e-05 0 1000 9 0 0 0 0 gas\ngas\n"
       "2 1 0 0 0 0 0 2e-05 0 1000 9 0 0 0 0 mass\nmass only\n-999\n"}},
     {},
     [](const Project& p) {
       // Both species write unit index 9. Each is expected to get the index in its own table with
       // the same label, so the two indexes differ.
       const std::string_view label = unitLabel(UnitType::ConcentrationFull, 9);
       const Species* gas = speciesNamed(p, "gas");
       const Species* mass = speciesNamed(p, "mass");
       ASSERT_TRUE(gas && mass);
       EXPECT_EQ(unitLabel(UnitType::ConcentrationGas, gas->units[0]), label);
       EXPECT_EQ(unitLabel(UnitType::ConcentrationMass, mass->units[0]), label);
       EXPECT_NE(gas->units[0], mass->units[0]);
     }},
    {"Species21GainsDiffusivityAndUnits",
     k21,
     0,
     {{"species",
       "1 ! contaminants:\n 1\n1 ! species:\n1 1 0 18 1e-06 1000 0.5 0.1 2000 3 0 0 H2O\nw\n"
       "-999\n"}},
     {},
     [](const Project& p) {
       // The 2.1 line "1 1 0 18 1e-06 1000 0.5 0.1 2000 3 0 0" has no Dm, which is expected as
       // 2e-5. The other values land on mdiam, decay, CCdef and Cp.
       const Species* s = speciesNamed(p, "H2O");
       ASSERT_TRUE(s);
       EXPECT_FLOAT_EQ(s->Dm, 2e-5f);
       EXPECT_FLOAT_EQ(s->mdiam, 1e-6f);
       EXPECT_FLOAT_EQ(s->decay, 0.5f);
       EXPECT_FLOAT_EQ(s->CCdef, 0.1f);
       EXPECT_FLOAT_EQ(s->Cp, 2000.0f);
       EXPECT_EQ(s->units[4], 0);
     }},
    {"Species20GainsParticleData",
     k20,
     0,
     {{"species", "1 ! contaminants:\n 1\n1 ! species:\n1 1 0 44 0.25 0.1 900 0 CO2\nc\n-999\n"}},
     {},
     [](const Project& p) {
       // From "1 1 0 44 0.25 0.1 900 0", molwt 44, decay 0.25 and Cp 900 are kept; mdiam and edens
       // are added as 0.
       const Species* s = speciesNamed(p, "CO2");
       ASSERT_TRUE(s);
       EXPECT_FLOAT_EQ(s->molwt, 44.0f);
       EXPECT_FLOAT_EQ(s->mdiam, 0.0f);
       EXPECT_FLOAT_EQ(s->edens, 0.0f);
       EXPECT_FLOAT_EQ(s->decay, 0.25f);
       EXPECT_FLOAT_EQ(s->Cp, 900.0f);
     }},
    {"Levels23AmbientIconsNumberedMinusOne",
     k23,
     0,
     {{"levels plus icon data", "1 ! levels:\n1 0 3 1 0 0 L1\n 7 5 5 0\n-999\n"}},
     {},
     [](const Project& p) {
       // The icon line " 7 5 5 0" ends in 0, and that number is expected to become -1.
       ASSERT_EQ(p.levels[0].items.size(), 1u);
       EXPECT_EQ(p.levels[0].items[0].number, -1);
     }},
    {"Filters23GaseousBreakthroughAndOneSubElement",
     k23,
     0,
     {{"species", kOneSpecies22},
      {"filter elements",
       "1 ! filter elements:\n1 gf0 1 0.1 100 0 0 carbon\nbed\n 1\n CO2 2\n 0 0.9\n 0.01 "
       "0.5\n-999\n"},
      {"filters", "1 ! filters:\n1 1 0.5 1\n CO2 0.002\n-999\n"}},
     {},
     [](const Project& p) {
       // The gf0 element gains a breakthrough of 0 and keeps its two points. The filter's one
       // sub-element is expected with relative loading 0.5 and one loading of 0.002.
       const FilterElement& e = p.filterElements.all().front();
       const auto* gf = std::get_if<GaseousFilterData>(&e.typeData);
       ASSERT_TRUE(gf);
       ASSERT_EQ(gf->species.size(), 1u);
       EXPECT_FLOAT_EQ(gf->species[0].breakthrough, 0.0f);
       ASSERT_EQ(gf->species[0].points.size(), 2u);
       EXPECT_FLOAT_EQ(gf->species[0].points[1].efficiency, 0.5f);
       const Filter* f = p.filters.at(1);
       ASSERT_TRUE(f);
       ASSERT_EQ(f->subElements.size(), 1u);
       EXPECT_FLOAT_EQ(f->subElements[0].relativeLoading, 0.5f);
       ASSERT_EQ(f->subElements[0].loadings.size(), 1u);
       EXPECT_FLOAT_EQ(f->subElements[0].loadings[0].loading, 0.002f);
     }},
    {"Filters21OnePerPathAndDuctThatNamedAnElement",
     k21,
     0,
     {{"species", "0 ! contaminants:\n1 ! species:\n1 0 0 44 0 0 0 0 1000 0 0 0 CO2\nc\n-999\n"},
      {"filter elements",
       "3 ! filter elements:\n1 a\nfirst\n 1\n CO2 0.1\n2 b\nsecond\n 1\n CO2 0.2\n"
       "3 c\nthird\n 1\n CO2 0.3\n-999\n"},
      {"zones", kOneZone22},
      {"flow paths",
       "5 ! flow paths:\n"
       "1 0 -1 1 1 0 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n"
       "2 0 -1 1 1 1 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n"
       "3 0 -1 1 1 0 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n"
       "4 0 -1 1 1 0 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n"
       "5 0 -1 1 1 3 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n-999\n"},
      {"duct junctions",
       "2 ! duct junctions:\n"
       "1 0 0 0 0 0 0 0 0 1 0 0 0 293.15 0 0 0 0 0 0 0 0 158 0 0\n"
       "2 0 0 0 0 0 0 0 0 1 0 0 0 293.15 0 0 0 0 0 0 0 0 158 0 0\n-999\n"},
      {"duct segments", "1 ! duct segments:\n1 0 1 2 1 2 0 0 1 3 0.1 0.1 0 0 0\n-999\n"}},
     {},
     [](const Project& p) {
       // Paths 2 and 5 name elements 1 and 3, and the duct names element 2. Filters are numbered
       // in that order: path 2 gets filter 1, path 5 gets filter 2, and the duct gets filter 3.
       // Paths that name no element get no filter.
       ASSERT_EQ(p.filters.count(), 3);
       auto element = [&](int filter) {
         return p.filterElements.find(p.filters.at(filter)->element)->number;
       };
       EXPECT_EQ(element(1), 1);
       EXPECT_EQ(element(2), 3);
       EXPECT_EQ(element(3), 2);
       EXPECT_EQ(p.filters.numberOf(p.paths.at(2)->filter), 1);
       EXPECT_EQ(p.filters.numberOf(p.paths.at(5)->filter), 2);
       EXPECT_TRUE(p.paths.at(1)->filter.empty());
       EXPECT_EQ(p.filters.numberOf(p.ducts.at(1)->filter), 3);
       const FilterElement& e = p.filterElements.all().back();
       EXPECT_EQ(e.type, FilterType::Cef);
       EXPECT_FLOAT_EQ(e.area, 1.0f);
       EXPECT_FLOAT_EQ(e.depth, 0.1f);
       EXPECT_FLOAT_EQ(e.density, 100.0f);
     }},
    {"Zones23NoRevisionTwoCoordinatesOfTheAxis",
     k23,
     0,
     {{"zones",
       "2 ! zones:\n1 67 0 0 0 1 0 45 293.15 0 A 0 2 0 0 2 1 5 0.5 0.1 0 0\n"
       "2 3 0 0 0 1 0 45 293.15 0 B 0 2 0 0 7 9 9 9\n-999\n"}},
     {},
     [](const Project& p) {
       // Zone A writes axis 2 with two values, 1 and 5, which are expected as y1 and y2, leaving
       // the other four coordinates 0. Zone B's axis 7 is expected to become 0.
       const Zone* a = p.zones.at(1);
       ASSERT_TRUE(a);
       EXPECT_EQ(a->flags, 3);
       EXPECT_EQ(a->colour, -1);
       EXPECT_EQ(a->axis, 2);
       const float expected[] = {0, 1, 0, 0, 5, 0};
       const float got[] = {a->oneD.x1, a->oneD.y1, a->oneD.h1, a->oneD.x2, a->oneD.y2, a->oneD.h2};
       for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(got[k], expected[k]) << k;
       EXPECT_FLOAT_EQ(a->oneD.cellSize, 0.5f);
       EXPECT_FLOAT_EQ(a->oneD.dispersion, 0.1f);
       EXPECT_EQ(p.zones.at(2)->axis, 0);
     }},
    {"Zones23RevisionAllSixCoordinates",
     k23,
     'a',
     {{"zones",
       "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 A 0 2 0 0 3 1 2 3 4 5 6 0.5 0.1 0 0\n-999\n"}},
     {},
     [](const Project& p) {
       // With revision 'a', the six values 1 to 6 are read as x1, y1, h1, x2, y2 and h2.
       const Zone* a = p.zones.at(1);
       EXPECT_FLOAT_EQ(a->oneD.h1, 3.0f);
       EXPECT_FLOAT_EQ(a->oneD.x2, 4.0f);
       EXPECT_FLOAT_EQ(a->oneD.h2, 6.0f);
     }},
    {"Zones22GainNoAxis",
     k22,
     0,
     {{"zones", kOneZone22}},
     {},
     [](const Project& p) {
       // A 2.2 zone has no 1D data, so the zone is expected with axis 0 and no CFD id.
       ASSERT_EQ(p.zones.count(), 1);
       EXPECT_EQ(p.zones.at(1)->axis, 0);
       EXPECT_TRUE(p.zones.at(1)->cfdId.empty());
     }},
    {"Sensors24NoRevisionOnAOneDZoneGetThe1DCellFlag",
     k24,
     0,
     {{"species", kOneSpecies22},
      {"zones",
       "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 A -1 0 2 0 0 2 1D: 0 1 0 0 5 0 0.5 0.1 0 0\n-999\n"},
      {"control nodes",
       "1 ! control nodes:\n1 sns 0 0 0 0 0 s1\nsensor\n 0 1 0 0.7 1 1 0 0 0 0 0 CO2\n-999\n"}},
     {},
     [](const Project& p) {
       // The sensor lies in a zone with axis 2. Without a revision letter, bit 0x04 is expected
       // set and the last signal 0.
       const ControlNode* n = p.controls.at(1);
       ASSERT_TRUE(n);
       EXPECT_EQ(n->flags & 0x04, 0x04);
       EXPECT_FLOAT_EQ(std::get<SensorData>(n->data).lastSignal, 0.0f);
     }},
    {"Sensors24WithRevisionKeepTheirFlags",
     k24,
     'a',
     {{"species", kOneSpecies22},
      {"zones",
       "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 A -1 0 2 0 0 2 1D: 0 1 0 0 5 0 0.5 0.1 0 0\n-999\n"},
      {"control nodes",
       "1 ! control nodes:\n1 sns 0 0 0 0 0 s1\nsensor\n 0 1 0 0.7 1 1 0 0 0 0 0 CO2\n-999\n"}},
     {},
     [](const Project& p) { EXPECT_EQ(p.controls.at(1)->flags & 0x04, 0); }},
    {"Controls22SensorPositionAndInputLists",
     k22,
     0,
     {{"species", kOneSpecies22},
      {"zones", kOneZone22},
      {"control nodes",
       "3 ! control nodes:\n1 sns 0 0 0 0 0 s1\nsensor\n 0.5 2 0 0 1 1 0 CO2\n"
       "2 set 0 0 0 0 0 k\nconstant\n 3\n3 sum 0 0 2 0 0 total\nsum\n 2 1 2\n-999\n"}},
     {},
     [](const Project& p) {
       // The sensor line " 0.5 2 0 0 1 1 0 CO2" gives offset 0.5 and gain 2. Source 1, X 0 and
       // unit 0 are expected. The sum node's " 2 1 2" gives two inputs.
       const auto& s = std::get<SensorData>(p.controls.at(1)->data);
       EXPECT_FLOAT_EQ(s.offset, 0.5f);
       EXPECT_FLOAT_EQ(s.gain, 2.0f);
       EXPECT_EQ(s.source, 1);
       EXPECT_FLOAT_EQ(s.X, 0.0f);
       EXPECT_EQ(s.unit, 0);
       EXPECT_FALSE(s.species.empty());
       EXPECT_FLOAT_EQ(std::get<ValueSignal>(p.controls.at(2)->data).value, 3.0f);
       EXPECT_EQ(std::get<MultipleInputData>(p.controls.at(3)->data).inputs.size(), 2u);
     }},
    {"Ducts22TerminalsTakeHalvesOfTheSegmentLoss",
     k22,
     0,
     {{"zones", kOneZone22},
      {"duct junctions",
       "2 ! duct junctions:\n"
       "1 0 3 -1 0 0 0 0 0 1 0 0 0 293.15 0 0 0 0 0 0 0 0 162 1 4\n"
       "2 0 1 1 0 0 0 0 0 1 0 0 0 293.15 0 0 0 0 0 0 0 0 162 2 5\n-999\n"},
      {"duct segments", "1 ! duct segments:\n1 9 1 2 1 0 0 0 1 3 0.2 0.2 4 0 0\n-999\n"}},
     {},
     [](const Project& p) {
       // The segment writes a loss of 4. The expected values are sllc 1 and terminal losses of 2
       // and 1. Both terminals take the segment's 0.2 areas. The last two values of junction 2, "2
       // 5", become reverseDir and dir.
       const DuctSegment* d = p.ducts.at(1);
       ASSERT_TRUE(d);
       EXPECT_FLOAT_EQ(d->sllc, 1.0f);
       EXPECT_EQ(d->flags, 0);
       const Junction* first = p.junctions.at(1);
       const Junction* second = p.junctions.at(2);
       EXPECT_FLOAT_EQ(first->terminal.lossCoefficient, 2.0f);
       EXPECT_FLOAT_EQ(second->terminal.lossCoefficient, 1.0f);
       EXPECT_FLOAT_EQ(first->terminal.ductArea, 0.2f);
       EXPECT_FLOAT_EQ(first->terminal.freeFaceArea, 0.2f);
       EXPECT_FLOAT_EQ(first->terminal.maxBalanceCoefficient, 0.8f);
       EXPECT_EQ(first->t, 3);  // ambient
       EXPECT_EQ(first->flags, 1);
       EXPECT_EQ(second->t, 1);
       EXPECT_EQ(second->flags, 0);
       EXPECT_EQ(second->terminal.reverseDir, 2);
       EXPECT_EQ(second->terminal.dir, 5);
     }},
    {"Ducts23GainColours",
     k23,
     0,
     {{"duct junctions",
       "2 ! duct junctions:\n1 0 0 0 0 0 0 0 1 0 0 0 293.15 0 158 0 0 0 0\n"
       "2 0 0 0 0 0 0 0 1 0 0 0 293.15 0 158 0 0 0 0\n-999\n"},
      {"duct segments", "1 ! duct segments:\n1 0 1 2 1 0 0 0 1 3 0.2 0.2 0.5 0 0\n-999\n"}},
     {},
     [](const Project& p) {
       // A 2.3 file has no colours, so -1 is expected for both; icon 158 and the segment's 0.5 are
       // kept.
       EXPECT_EQ(p.junctions.at(1)->colour, -1);
       EXPECT_EQ(p.junctions.at(1)->icon, 158);
       EXPECT_EQ(p.ducts.at(1)->colour, -1);
       EXPECT_FLOAT_EQ(p.ducts.at(1)->sllc, 0.5f);
     }},
    {"Paths20FlagsSpreadAndPositionsAdded",
     k20,
     0,
     {{"zones", kOneZone22},
      {"flow paths",
       "1 ! flow paths:\n1 5 -1 1 1 0 0 0 0 0 1 1.5 2 0 0 0 0 0 0 23 1 3 4 5\n-999\n"},
      {"duct junctions",
       "1 ! duct junctions:\n1 0 0 0 0 0 0 0 0 1 1.25 293.15 0 0 0 0 0 0 0 158 0 0\n-999\n"}},
     {},
     [](const Project& p) {
       // Flags 5 are expected as 17. The units "3 4 5" become {3, 0, 4, 5}, a 0 put in the second
       // place. The junction's 1.25 becomes its relHt.
       const AirflowPath* a = p.paths.at(1);
       ASSERT_TRUE(a);
       EXPECT_EQ(a->flags, 17);
       EXPECT_FLOAT_EQ(a->X, 0.0f);
       EXPECT_FLOAT_EQ(a->relHt, 1.5f);
       EXPECT_FLOAT_EQ(a->mult, 2.0f);
       const std::array<std::int16_t, 4> units{3, 0, 4, 5};
       EXPECT_EQ(a->units, units);
       const Junction* j = p.junctions.at(1);
       EXPECT_FLOAT_EQ(j->relHt, 1.25f);
       EXPECT_FLOAT_EQ(j->X, 0.0f);
     }},
    {"SourceSinks22GainTheirExtent",
     k22,
     0,
     {{"zones", kOneZone22},
      {"source/sink elements", "1 ! elements:\n1 CO2 ccf s\nsource\n 1e-06 0 0 0\n-999\n"},
      {"species", kOneSpecies22},
      {"source/sinks", "1 ! source/sinks:\n1 1 1 0 0 2 0.5\n-999\n"}},
     {},
     [](const Project& p) {
       // From "1 1 1 0 0 2 0.5", mult 2 and CC0 0.5 are kept; Xmax 0, units 0 and an empty CFD id
       // are added.
       const SourceSink* s = p.sourceSinks.at(1);
       ASSERT_TRUE(s);
       EXPECT_FLOAT_EQ(s->mult, 2.0f);
       EXPECT_FLOAT_EQ(s->CC0, 0.5f);
       EXPECT_FLOAT_EQ(s->Xmax, 0.0f);
       EXPECT_EQ(s->units, 0);
       EXPECT_TRUE(s->cfdId.empty());
     }},
    {"Occupancy22GainsPositions",
     k22,
     0,
     {{"zones", kOneZone22},
      {"occupancy schedules",
       "1 ! occupancy schedules:\n1 2 day\nat work\n 00:00:00 1\n 24:00:00 -1\n-999\n"}},
     {},
     [](const Project& p) {
       // The first point's 1 is expected as zone 1; each point gains a relHt of 0, and the
       // schedule gains units 0.
       const OccupancySchedule& o = p.occupancySchedules.all().front();
       ASSERT_EQ(o.points.size(), 2u);
       EXPECT_EQ(o.units, 0);
       EXPECT_EQ(p.zoneNumber(o.points[0].zone), 1);
       EXPECT_FLOAT_EQ(o.points[1].relHt, 0.0f);
     }},
};

// Each case's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Versions, ConvertSections, testing::ValuesIn(kSectionCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mz::test
