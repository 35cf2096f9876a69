// Data > Duct Elements: the duct model chooser, the element sheet's rules (names, shapes, the
// leakage class both ways, bounds), and what New, Edit and Delete do to the project, played as
// `mulzon edit` scripts where the user's path matters.

#include "app/components/DuctSegmentSheet.h"
#include "app/data/DataDucts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedProject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/commands/ScriptRun.h"
#include "app/commands/WndProc.h"
#include "app/session/Session.h"
#include "elements/models/DctElmt.h"
#include "elements/sheets/DfeDlg.h"
#include "sketchpad/SketchSymbols.h"
#include "support/TestSupport.h"
#include "ui/ConsoleUi.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The chooser is preselected at 35, which shows as group2 entry 0. The screen order of entries is
// not the code order: group0 entry 2 gives 31 but entry 3 gives 30, and group3 entry 1 gives 39
// while entry 2 gives 38.
TEST(DuctModelChooser, GroupsInTheirOrderAndPageTitlesAsWritten) {
  test::Diagnostics d;
  DuctModelChooser chooser(d.reporter, 35);
  chooser.showAll();
  std::vector<std::vector<std::string>> groups;
  for (const auto& f : chooser.page(0).fields) groups.push_back(f->choices);
  EXPECT_THAT(
      groups,
      ElementsAre(ElementsAre("Darcy-Colebrook", "Orifice model", "Q = C(dP)^n", "F = C(dP)^n"),
                  ElementsAre("Constant Volume Flow", "Constant Mass Flow", "Performance Curve"),
                  ElementsAre("Q = C(dP)^n", "F = C(dP)^n"),
                  ElementsAre("F vs P", "P vs F", "Q vs P", "P vs Q")));
  EXPECT_EQ(chooser.caption(), "Duct Flow Element Models");
  EXPECT_EQ(chooser.field("group2")->selected, 0);  // the preselected damper
  EXPECT_EQ(chooser.field("group0")->selected, -1);
  // Each entry chooses its own code, whatever the order on screen.
  const std::pair<const char*, int> picks[] = {{"group0", 2}, {"group0", 3}, {"group1", 0},
                                               {"group1", 2}, {"group3", 1}, {"group3", 2}};
  const std::int16_t codes[] = {31, 30, 34, 32, 39, 38};
  for (std::size_t i = 0; i < std::size(picks); ++i) {
    ASSERT_TRUE(chooser.choose(picks[i].first, picks[i].second));
    EXPECT_EQ(chooser.chosenType(), codes[i]);
  }
  // Any pick in another group clears the preselected damper.
  EXPECT_EQ(chooser.field("group2")->selected, -1);

  // Titles are compared exactly as the sheet shows them, including the `"Darcey"` spelling and the
  // double spaces.
  const std::pair<std::int16_t, const char*> titles[] = {{28, "Darcey-Colebrook Model"},
                                                         {29, "Powerlaw Model: Orifice Area"},
                                                         {30, "Powerlaw Model: F=C(dP)^n"},
                                                         {31, "Powerlaw Model: Q=C(dP)^n"},
                                                         {32, "Fan Curve Model"},
                                                         {33, "Constant Mass Flow Model"},
                                                         {34, "Constant Volume Flow Model"},
                                                         {35, "Backdraft Damper:  Q=C(dP)^n"},
                                                         {36, "Backdraft Damper:  F=C(dP)^n"},
                                                         {37, "Cubic Spline Fit: F vs P"},
                                                         {38, "Cubic Spline Fit: Q vs P"},
                                                         {39, "Cubic Spline Fit: P vs F"},
                                                         {40, "Cubic Spline Fit: P vs Q"}};
  for (auto [type, title] : titles) EXPECT_EQ(ductModelPageTitle(type), title);

  // An unknown type such as 12 falls back to 28 and reports it.
  DuctModelChooser invalid(d.reporter, 12);
  EXPECT_EQ(invalid.chosenType(), 28);
  EXPECT_THAT(d.messages(), ElementsAre(HasSubstr("Invalid duct element type 12")));
}

// The sheet edits `element` and writes it back only on OK. `open()` sets the defaults before
// creating the element, so the IP choice reaches its units. The initial type-28 element is only a
// starting value, replaced by `open()`.
struct SheetFixture : ::testing::Test {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks marks;
  ElementList<DuctElement> list{"duct elements", marks};
  DuctSheetContext context{d.reporter, units, list, {}};
  DuctElement element = newDuctElement(28, {});
  std::unique_ptr<Sheet> sheet;

  void open(std::int16_t type, bool ip = false) {
    NewElementDefaults defaults;
    defaults.ip = ip;
    context.defaults = defaults;
    element = newDuctElement(type, defaults);
    sheet = makeDuctElementSheet(context, element);
    ASSERT_TRUE(sheet);
    sheet->showAll();
  }
  const Field& field(std::string_view id) { return *sheet->field(id); }
  const DuctShape& shape() const { return element.typeData.shape; }
};

// An empty name is refused on leaving page 0, a name with a leading space is refused at OK, and a
// taken name is refused on leaving the page. That gives three messages, with the sheet staying on
// page 0. An 80-character description is cut to 70.
TEST_F(SheetFixture, NameRulesOnLeavingTheModelPage) {
  DuctElement other = newDuctElement(28, {});
  other.name = "taken";
  list.addElement(other);
  open(28);
  EXPECT_EQ(sheet->caption(), "Duct Airflow Element Properties");
  EXPECT_EQ(sheet->page(0).title, "Darcey-Colebrook Model");
  EXPECT_EQ(sheet->page(1).title, "Shape, Size and Leakage");
  EXPECT_FALSE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->edit("name", " lead"));
  EXPECT_FALSE(sheet->ok());
  ASSERT_TRUE(sheet->edit("name", "taken"));
  EXPECT_FALSE(sheet->goToPage(1));
  EXPECT_THAT(d.messages(), ElementsAre(kBadDuctName, kBadDuctName, "May not use existing name"));
  EXPECT_EQ(sheet->currentPage(), 0u);
  ASSERT_TRUE(sheet->edit("name", "main"));
  ASSERT_TRUE(sheet->edit("description", std::string(80, 'x')));
  EXPECT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(element.name, "main");
  EXPECT_EQ(element.description.size(), 70u);
  // OK derived the Darcy-Colebrook copies of the shape.
  const auto& m = std::get<DarcyColebrookData>(element.typeData.model);
  EXPECT_EQ(m.D, shape().D);
  // The expected ratio, 0.00009 / 0.2 = 0.00045, is the roughness over the diameter.
  EXPECT_FLOAT_EQ(m.relativeRoughness, 0.00009f / 0.2f);
}

// Each shape relabels the two dimension fields, and a circle blanks and disables the second one.
// For a 300 × 200 mm rectangle: A = 0.06 m² = 600 cm², P = 1000 mm, and D = 1.3·0.06^0.625 /
// 0.5^0.25 ≈ 266 mm.
TEST_F(SheetFixture, ShapeChoiceRelabelsTheDimensionsAndEachEditDerivesTheGeometry) {
  open(28);
  struct Case {
    int shape;
    const char* first;
    const char* second;
    bool secondEnabled;
  };
  const Case cases[] = {{1, "Width:", "Height:", true},
                        {2, "Major dimension:", "Minor dimension:", true},
                        {3, "Perimeter:", "Flow area:", true},
                        {0, "Diameter:", " ", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(sheet->choose("shape", c.shape));
    EXPECT_EQ(field("dim1").label, c.first);
    EXPECT_EQ(field("dim2").label, c.second);
    EXPECT_EQ(field("dim2").enabled, c.secondEnabled);
  }
  // A rectangle of 300 mm by 200 mm (new SI elements show lengths in mm, areas in cm2).
  ASSERT_TRUE(sheet->edit("name", "r"));
  ASSERT_TRUE(sheet->choose("shape", 1));
  ASSERT_TRUE(sheet->edit("dim1", "300"));
  ASSERT_TRUE(sheet->edit("dim2", "200"));
  EXPECT_EQ(field("A").text, "600 cm²");
  EXPECT_EQ(field("P").text, "1000 mm");
  const double D = 1.3 * std::pow(0.06, 0.625) / std::pow(0.5, 0.25) * 1000.0;
  EXPECT_NEAR(std::stod(field("D").text), D, 1e-3);
  // An oval whose minor dimension would exceed the major one is refused at the field.
  ASSERT_TRUE(sheet->choose("shape", 2));
  // Switching to oval carries 300 and 200 over as major and minor, so 400 would exceed the major.
  EXPECT_FALSE(sheet->edit("dim2", "400"));
  EXPECT_EQ(field("dim2").text, "200");
  // Below the bound of 0.1 mm.
  EXPECT_FALSE(sheet->edit("dim1", "0.01"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(shape().shape, 2);
  EXPECT_FLOAT_EQ(shape().major, 0.3f);
  EXPECT_FLOAT_EQ(shape().minor, 0.2f);
  // The first message is the refusal of the minor dimension at 400.
  EXPECT_THAT(d.messages()[0], std::string(kOvalMinorAboveMajor));
}

// Here the dimensions are valid for a rectangle, so no field refuses them. Only OK checks them
// against the oval, where a minor of 500 exceeds a major of 200. The refused OK writes nothing
// back, so the shape stays at the new element's 0.
TEST_F(SheetFixture, AnOvalChosenOverATallRectangleIsRefusedOnLeavingTheShapePage) {
  open(28);
  ASSERT_TRUE(sheet->edit("name", "o"));
  ASSERT_TRUE(sheet->goToPage(1));
  ASSERT_TRUE(sheet->choose("shape", 1));
  ASSERT_TRUE(sheet->edit("dim1", "200"));
  ASSERT_TRUE(sheet->edit("dim2", "500"));
  ASSERT_TRUE(sheet->choose("shape", 2));
  EXPECT_FALSE(sheet->ok());
  EXPECT_THAT(d.messages(), ElementsAre(std::string(kOvalMinorAboveMajor)));
  EXPECT_EQ(element.typeData.shape.shape, 0);  // nothing written back
}

// A rate of 1 at 250 Pa gives class 1000 / 250^0.65 ≈ 27.6 in SI. Leakage unit 1 converts the rate
// to 19.685 and the class to 710.37 / 250^0.65 ≈ 19.6. Typing class 6 solves for the pressure
// instead, which shows 1 and is stored as 248.84 Pa.
TEST_F(SheetFixture, LeakageClassBothWaysInSiAndIp) {
  open(28);
  ASSERT_TRUE(sheet->edit("name", "leaky"));
  ASSERT_TRUE(sheet->edit("leakageRate", "1"));
  ASSERT_TRUE(sheet->edit("leakagePressure", "250"));
  EXPECT_NEAR(std::stod(field("leakageClass").text), 1000.0 / std::pow(250.0, 0.65), 1e-3);
  ASSERT_TRUE(sheet->choose("leakageUnits", 1));
  EXPECT_NEAR(std::stod(field("leakageClass").text), 710.37 / std::pow(250.0, 0.65), 1e-3);
  EXPECT_NEAR(std::stod(field("leakageRate").text), 19.685, 1e-3);
  EXPECT_EQ(field("leakagePressure").unitLabel, "in. H20");
  ASSERT_TRUE(sheet->edit("leakageClass", "6"));
  EXPECT_EQ(field("leakagePressure").text, "1");
  EXPECT_FALSE(sheet->edit("leakageClass", "-1"));
  EXPECT_FALSE(sheet->edit("leakagePressure", "0.001"));  // below 1 Pa
  ASSERT_TRUE(sheet->ok());
  EXPECT_FLOAT_EQ(shape().leakagePressure, 248.84f);
  // The IP choice is kept in the shape's unit slots 5 and 6.
  EXPECT_EQ(shape().units[5], 1);
  EXPECT_EQ(shape().units[6], 1);
  // The class recomputed from the stored rate and pressure must come back as the typed 6.
  EXPECT_NEAR(leakageClass(shape()), 6.0, 1e-5);
}

// For each model, one value just outside its bound is refused and one inside is accepted, in a
// sheet freshly opened for that type.
TEST_F(SheetFixture, ModelBoundsAndTheLinkedOrificeSize) {
  struct Case {
    std::int16_t type;
    const char* id;
    const char* refused;
    const char* accepted;
  };
  const Case cases[] = {
      {28, "eps", "-1", "0"},   {29, "Cd", "1.5", "0.7"},  {29, "n", "0.4", "0.6"},
      {30, "C", "0", "0.02"},   {31, "n", "1.1", "1"},     {32, "cutoff", "0.99", "0.5"},
      {33, "flow", "0", "0.5"}, {35, "Cneg", "0", "1e-9"}, {36, "npos", "2", "1.5"},
  };
  for (const Case& c : cases) {
    open(c.type);
    EXPECT_FALSE(sheet->edit(c.id, c.refused)) << c.type << ' ' << c.id;
    EXPECT_TRUE(sheet->edit(c.id, c.accepted)) << c.type << ' ' << c.id;
  }
  // In an IP element the area starts in ft². Changing D's unit to 0 also moves A to m², since the
  // two are linked. A = 0.02 m² gives D = √(4A/π) = √(0.08/π) ≈ 0.160 m.
  open(29, true);
  EXPECT_EQ(field("A").unitLabel, "ft²");
  ASSERT_TRUE(sheet->changeUnit("D", 0));
  EXPECT_EQ(field("A").unitLabel, "m²");
  ASSERT_TRUE(sheet->edit("A", "0.02"));
  EXPECT_NEAR(std::stod(field("D").text), std::sqrt(0.08 / 3.1415927), 1e-5);
}

struct DataFixture : test::ScriptedProject {
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const DuctElement& e : life.project().ductElements.all()) list.push_back(e.name);
    return list;
  }
};

// In `office-ducts.prj` segment 1 uses `main`. The first New makes `free` from group0 entry 1
// (type 29). The second New accepts the remembered 29 but is cancelled, so nothing is added.
// `main` cannot be deleted; `free` is deleted after the yes.
TEST_F(DataFixture, NewEditAndDeleteRefusedWhileASegmentUsesTheElement) {
  open("office-ducts.prj");
  ASSERT_TRUE(
      play("command 4020\n"
           "press new\ndump\nchoose group0 1\nok\nset name free\nok\n"
           "press new\nok\nset name again\ncancel\n"
           "choose elements free\npress edit\nset description \"an orifice\"\nok\n"
           "choose elements main\npress delete\n"
           "choose elements free\nanswer yes\npress delete\n"
           "ok\n"))
      << failure << messages.str();
  EXPECT_THAT(messages.str(),
              HasSubstr("Element main is used by duct segment 1 and cannot be deleted."));
  EXPECT_THAT(names(), ElementsAre("main"));
  EXPECT_EQ(session.dialogs.lastDuctModel, 29);
  EXPECT_TRUE(life.project().marks.modified);
}

// What each type's sheet needs beyond the defaults to be accepted.
constexpr const char* kFanPoints =
    "press fanData\n"
    "set flow 0\nset pressure 200\npress insert\n"
    "set flow 0.5\nset pressure 168.75\npress insert\n"
    "set flow 1\nset pressure 120\npress insert\n"
    "set flow 1.5\nset pressure 46.25\npress insert\nok\n";
constexpr const char* kSplinePoints =
    "set x 0\nset y 0\npress add\nset x 1\nset y 1\npress add\n"
    "set x 2\nset y 3\npress add\nset x 3\nset y 4\npress add\n";
// A 300 × 200 rectangle with leakage, so every type gets A = 0.06 m².
constexpr const char* kShape =
    "choose shape 1\nset dim1 300\nset dim2 200\nset leakageRate 0.5\nset leakagePressure 250\n";

// Thirteen duct types, `d28` to `d40`, each named with a padded code and given the same shape. The
// project is saved, reopened and saved again, and the two files must be equal.
TEST_F(DataFixture, AnElementOfEveryDuctTypeMadeByScriptSavesAndReadsBackByteForByte) {
  struct TypeScript {
    std::int16_t type;
    const char* choice;
    const char* fields;
  };
  // The group entries follow the chooser's mapping, so 30 is group0 entry 3 and 31 is entry 2.
  const TypeScript scripts[] = {
      {28, "group0 0", "set eps 0.15\n"},
      {29, "group0 1", "set A 0.02\n"},
      {30, "group0 3", "set C 0.02\n"},
      {31, "group0 2", "set n 0.6\n"},
      {32, "group1 2", kFanPoints},
      {33, "group1 1", "set flow 0.2\n"},
      {34, "group1 0", ""},
      {35, "group2 0", ""},
      {36, "group2 1", ""},
      {37, "group3 0", kSplinePoints},
      {38, "group3 2", kSplinePoints},
      {39, "group3 1", kSplinePoints},
      {40, "group3 3", kSplinePoints},
  };
  std::string script = "command 4020\n";
  for (const TypeScript& t : scripts) {
    char name[8];
    std::snprintf(name, sizeof name, "d%02d", t.type);
    script.append("press new\nchoose ").append(t.choice).append("\nok\nset name ");
    script.append(name).append("\n").append(t.fields).append(kShape).append("ok\n");
  }
  script += "ok\n";
  ASSERT_TRUE(play(script)) << failure << "\n" << messages.str();
  ASSERT_EQ(life.project().ductElements.size(), std::size(scripts)) << messages.str();
  for (const TypeScript& t : scripts) {
    char name[8];
    std::snprintf(name, sizeof name, "d%02d", t.type);
    const DuctElement* e = life.project().ductElements.findElement(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->type, t.type) << name;
    EXPECT_EQ(e->typeData.shape.shape, 1) << name;
    EXPECT_FLOAT_EQ(e->typeData.shape.A, 0.06f) << name;
  }
  const auto first = dir / "first.prj";
  const auto second = dir / "second.prj";
  ASSERT_TRUE(life.saveProjectTo(first.string()));
  ASSERT_TRUE(life.openProjectFile(first.string()));
  ASSERT_EQ(life.project().ductElements.size(), std::size(scripts));
  ASSERT_TRUE(life.saveProjectTo(second.string()));
  const std::string text = test::readFile(first);
  EXPECT_EQ(text, test::readFile(second));
  EXPECT_THAT(text, HasSubstr("13 ! duct elements:\n"));
  // The Darcy-Colebrook element: roughness 0.15 mm, then the rectangle's shape lines.
  EXPECT_THAT(text, HasSubstr(" dct_dwc d28\n\n 0.00015 0 4\n"));
  EXPECT_THAT(text, HasSubstr(" 1 4 4 2 4 4 0 0\n"));
}

// Segment 1 uses `main`, a type-28 element, so the sum of K is on and the schedule is off. The
// summary gives a volume of 5 m × 0.05 m² = 0.25 m³ and a surface of 5 × 0.628318 ≈ 3.14 m².
TEST_F(DataFixture, SegmentSheetSummaryAndTheDarcyColebrookLengthRule) {
  open("office-ducts.prj");
  Project& project = life.project();
  DuctSegment segment;
  ASSERT_TRUE(project.getDuct(session.reporter, 1, segment));
  DuctSegment edited = segment;
  DuctSegmentSheet sheet(session.reporter, project, edited, 1);
  sheet.showAll();
  EXPECT_EQ(sheet.caption(), "Duct Segment Properties");
  EXPECT_EQ(sheet.page(0).title, "Flow Element");
  EXPECT_EQ(sheet.page(1).title, "Segment");
  EXPECT_EQ(sheet.page(2).title, "Filter and Schedule");
  EXPECT_EQ(sheet.field(segment_sheet::kElement)
                ->choices[static_cast<std::size_t>(sheet.field(segment_sheet::kElement)->selected)],
            "main");
  EXPECT_TRUE(sheet.field(segment_sheet::kSumK)->enabled);
  EXPECT_FALSE(sheet.field(segment_sheet::kSchedule)->enabled);  // no schedule for type 28
  // 5 m of a duct of 0.05 m2 and perimeter 0.628318 m, in m (the segment's unit 0).
  const std::string summary = sheet.field(segment_sheet::kSummary)->text;
  EXPECT_THAT(summary, HasSubstr("Duct segment volume"));
  EXPECT_THAT(summary, HasSubstr(".25 m³"));
  EXPECT_THAT(summary, HasSubstr("3.14 m²"));
  ASSERT_TRUE(sheet.goToPage(1));
  ASSERT_TRUE(sheet.edit(segment_sheet::kLength, "0"));
  EXPECT_THAT(sheet.field(segment_sheet::kSummary)->text, HasSubstr("Duct segment volume"));
  ASSERT_TRUE(sheet.goToPage(2));
  // For Darcy-Colebrook, length 0 with no sum of K is refused at OK, and the sheet goes back to
  // page 1, where the length is.
  EXPECT_FALSE(sheet.ok());
  EXPECT_THAT(messages.str(), HasSubstr("require that you set either the Length or"));
  EXPECT_EQ(sheet.currentPage(), 1u);
  ASSERT_TRUE(sheet.edit(segment_sheet::kSumK, "1"));
  ASSERT_TRUE(sheet.choose(segment_sheet::kDirection, 1));
  ASSERT_TRUE(sheet.ok());
  EXPECT_EQ(edited.len, 0.0f);
  EXPECT_EQ(edited.sllc, 1.0f);
  EXPECT_EQ(edited.dir, 5);  // drawn as 2: the opposite sense adds 3
  // Storing the edit writes it into the project under number 1, and it is read back to confirm.
  EXPECT_EQ(storeDuctSegment(project, 1, &segment, edited, false), 1);
  ASSERT_TRUE(project.getDuct(session.reporter, 1, segment));
  EXPECT_EQ(segment.sllc, 1.0f);
  EXPECT_TRUE(project.marks.modified);
}

// A segment with no element must not show `inf` in its summary, and it cannot leave page 0 until
// an element is chosen. Storing it as new (number 0, no old segment) gives the next number, 3, and
// adds one use of `main`.
TEST_F(DataFixture, ANewSegmentNeedsAnElementAndCountsAsItsUse) {
  open("office-ducts.prj");
  Project& project = life.project();
  DuctSegment fresh = project.newDuct(2);
  DuctSegment edited = fresh;
  {
    DuctSegmentSheet sheet(session.reporter, project, edited, 0);
    sheet.showAll();
    EXPECT_EQ(sheet.field(segment_sheet::kSummary)->text.find("inf"), std::string::npos);
    EXPECT_FALSE(sheet.goToPage(1));
    EXPECT_THAT(messages.str(), HasSubstr("A Name must be selected."));
    // Without a host the element dialogs are not available.
    EXPECT_FALSE(sheet.field(segment_sheet::kNewElement)->enabled);
    const auto& choices = sheet.field(segment_sheet::kElement)->choices;
    const auto at = std::find(choices.begin(), choices.end(), "main");
    ASSERT_NE(at, choices.end());
    // The index is looked up because the list's order is not assumed here.
    ASSERT_TRUE(sheet.choose(segment_sheet::kElement, static_cast<int>(at - choices.begin())));
    ASSERT_TRUE(sheet.ok());
  }
  DuctElement* main = project.ductElements.findElement("main");
  ASSERT_NE(main, nullptr);
  const std::int32_t uses = main->useCount;
  const int number = storeDuctSegment(project, 0, nullptr, edited, false);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(main->useCount, uses + 1);
}

// A double click on a straight duct run defines a segment there through its sheet; on the
// segment's icon it edits the segment. The icon shows the flow direction, and the number runs
// along the run to its terminals.
TEST_F(DataFixture, DoubleClickDefinesASegmentOnARunAndEditsItAtItsIcon) {
  // The element `main` must exist before the segment sheet can offer it.
  DuctElement element = newDuctElement(28, {});
  element.name = "main";
  life.project().ductElements.addElement(element);
  // The keys draw a straight run that Escape then ends. The double click on the run opens a new
  // segment's sheet, where `main` is chosen.
  ASSERT_TRUE(
      play("cursor 5 5\ncommand 4015\nkey enter\n"
           "key right\nkey right\nkey right\nkey enter\nkey escape\n"
           "dblclick 4 7\nchoose element main\nok\n"))
      << failure << messages.str();
  const LevelLayers& l = life.pad().current();
  EXPECT_EQ(l.ducts.at(4, 7), icon::kSegmentRight);
  // Number 1 is written along the run's cells, from column 5 to column 9.
  for (int column = 5; column <= 9; ++column) EXPECT_EQ(l.paths.at(4, column), 1) << column;
  DuctSegment segment;
  ASSERT_TRUE(life.project().getDuct(session.reporter, 1, segment));
  EXPECT_EQ(life.project().ductElements.find(segment.element)->name, "main");
  EXPECT_EQ(segment.dir, 2);
  EXPECT_TRUE(life.project().marks.modified);

  // The same cell now holds the segment's icon, so a second double click edits segment 1 instead
  // of adding one.
  ASSERT_TRUE(play("dblclick 4 7\nset length 7\nok\n")) << failure << messages.str();
  ASSERT_TRUE(life.project().getDuct(session.reporter, 1, segment));
  EXPECT_EQ(segment.len, 7.0f);
  EXPECT_EQ(life.project().ducts.count(), 1);
  // A double click on a terminal opens the terminal's sheet, not a segment's, and gives the
  // area no zone.
  ASSERT_TRUE(play("dblclick 4 4\ncancel\n")) << failure << messages.str();
  EXPECT_EQ(life.project().ducts.count(), 1);
  EXPECT_EQ(life.project().junctions.count(), 0);
  EXPECT_EQ(life.pad().current().sketch.at(4, 4), 0);
}

}  // namespace
}  // namespace mz
