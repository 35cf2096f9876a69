// The reader's and writer's messages, each from a small change to a canonical file.

#include <gtest/gtest.h>

#include "PrjFixture.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

// One change to the canonical text and a message expected after it; only the first occurrence of
// from is replaced.
struct Edit {
  const char* from;  // text of the canonical file, replaced once
  const char* to;
  const char* message;  // a message the read shows
};

// When from is missing, the test is marked failed and the text is returned unchanged, so the read
// that follows sees the canonical file.
std::string edited(std::string text, const Edit& e) {
  std::size_t at = text.find(e.from);
  EXPECT_NE(at, std::string::npos) << e.from;
  if (at != std::string::npos) text.replace(at, std::string_view(e.from).size(), e.to);
  return text;
}

// Reads into a fresh project and checks the return code: 1 for a failed read, 0 for a successful
// one, as the caller passes. Returns every message reported, in order.
std::vector<std::string> readMessages(const std::string& text, int expected = 1) {
  Diagnostics d;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  EXPECT_EQ(readProjectText(d.reporter, project, info, text), expected);
  if (expected != 0) {
    // A failed read leaves a clean project.
    EXPECT_EQ(project->zones.count(), 0);
    EXPECT_TRUE(project->levels.empty());
    EXPECT_TRUE(project->airflowElements.empty());
  }
  return d.messages();
}

// True when any message contains the text, so an expected message may be part of a longer one,
// such as " Unidentified sensor type" with its leading space.
bool shows(const std::vector<std::string>& messages, std::string_view text) {
  for (const std::string& m : messages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// Each edit goes to a fresh copy of the full project's canonical text, so no fault hides another;
// every edited text must fail to read and show its message.
TEST(PrjMessages, EachReadFaultOfAFullFileIsReportedAndFailsTheRead) {
  auto project = fullProject();
  // Its exact spacing and remarks fix the strings the edits search for, so a change to the
  // writer's layout means changing the from texts.
  const std::string canonical = projectText(*project);
  // The numbers follow the fixture: the ground level has 15 items and the SketchPad 58 rows and 66
  // columns, so column 99 lies outside; five zones times one contaminant give the concentration
  // count 5 that 4 breaks; the AHS line names zones 4 and 5 and paths 6 to 8, so zone 9 does not
  // exist; node 13 is the sum, 15 the polynomial and 18 the super instance.
  const Edit edits[] = {
      {"MulzonW 3.0 ", "Mulzon 3.0 ", "Cannot convert to MulzonW 3.0"},
      {"MulzonW 3.0 ", "MulzonW 1.0 ", "(text) is a MulzonW 1.0 file"},
      {"MulzonW 3.0 ", "MulzonW 2.4 ", "the end of the section (-999) is missing"},
      {"MulzonW 3.0 ", "MulzonW 9.9 ", "(text) is a MulzonW 9.9 file"},
      {"1 2 0 0 1 ! steady simulation", "1 2 0 0 x ! steady simulation", "Bad short integer: x"},
      {"2 ! rvals:", "0 ! rvals:", "Invalid rvals count: 0"},
      {"2 ! rvals:", "-3 ! rvals:", "Invalid count in project file: -3"},
      {"1 ! contaminants:\n   1", "1 ! contaminants:\n   7", "Invalid contaminant number: 7"},
      {"  2 0 0  18.0000", "  3 0 0  18.0000", "Species number mis-match: 2"},
      {"2 ! levels plus icon data:", "2000000000 ! levels plus icon data:",
       "Invalid count in project file: 2000000000"},
      {"  23   6   2   1\n", "  23  99   2   1\n",
       "Item outside the SketchPad: level 1 icon (23 99 2 1)"},
      {"  1   0.000   3.000 15 0 0 Ground", "  1   0.000   3.000 15 0 0 Ground_level_name",
       "Buffer overflow: Ground_level_na"},
      {"  2    3    1    0    0 day2", "  1    3    1    0    0 day2",
       "Day-schedule number mis-match: 2"},
      {" 2 1 1 1 1 1 1 1 1 1 1 1\n", " 0 1 1 1 1 1 1 1 1 1 1 1\n", "Bad day-schedule: 0"},
      // Day schedules whose times do not cover the day, or fall within it.
      {"day1\nabout day1\n 00:00:00 0\n", "day1\nabout day1\n 01:00:00 0\n",
       "Day-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {" 12:00:00 1\n 24:00:00 0.5\n", " 12:00:00 1\n 23:59:59 0.5\n",
       "Day-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {"  1    3    1    0    0 day1\nabout day1\n 00:00:00 0\n",
       "  1    4    1    0    0 day1\nabout day1\n 00:00:00 0\n 18:00:00 1\n",
       "Day-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {"  1    3    1    0    0 day1\nabout day1\n 00:00:00 0\n 12:00:00 1\n 24:00:00 0.5\n",
       "  1    1    1    0    0 day1\nabout day1\n 00:00:00 0\n",
       "Day-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {"1 3 2 roof", "1 18 2 roof", "More than 17 points or entries: 18"},
      {"2 3 1 wall", "3 3 1 wall", "Wind number mis-match: 2"},
      // Azimuths that do not rise strictly from 0 to 360.
      {" 180.0 -0.300\n 360.0", " 180.0 -0.300\n 350.0",
       "Wind profile azimuths must rise strictly from 0 to 360: roof"},
      {"   0.0  0.600\n 180.0", "  10.0  0.600\n 180.0",
       "Wind profile azimuths must rise strictly from 0 to 360: roof"},
      {"  90.0 -0.500\n 180.0", " 190.0 -0.500\n 180.0",
       "Wind profile azimuths must rise strictly from 0 to 360: wind3"},
      {"1 cef 0.5", "1 xyz 0.5", "Undefined Element Type: xyz"},
      {"  2   4   3\n", "  2   9   3\n", "Invalid filter element number: 9"},
      {"  2   4   3\n", "  2   4   4\n", "More than 3 points or entries: 4"},
      {"13 CO2 sxd ss12", "13 CO2 abc ss12", "Invalid S/S element type 14"},
      {"\n 3 2\n  1e-07 0.1", "\n 300 2\n  1e-07 0.1", "More than 256 filter points: 300"},
      {"24 23 csf_fsp af23\nabout af23\n 3 0 0", "24 23 csf_fsp af23\nabout af23\n 257 0 0",
       "More than 256 spline points: 257"},
      {"\n 0 0 0 0 2 0.01 0\n", "\n 0 0 0 0 11 0.01 0\n", "More than 10 points or entries: 11"},
      {"28 23 sup_afe af27\nabout af27\n  2 6 0\n  1 0.5 1",
       "28 23 sup_afe af27\nabout af27\n  2 6 0\n  99 0.5 1",
       "Invalid sub-element number, element 28"},
      {"1 23 dct_dwc dct28", "1 23 plr_orfc dct28", "Invalid element type 0"},
      {"21 23 fan_cmf af20", "21 23 dct_cmf af20", "Invalid element type 33"},
      {" 2 1 2 3\n", " 12 1 2 3\n", "More than 10 polynomial coefficients, node 15"},
      {" 13 sum   0 0 2   0   0 n13", " 13 sum   0 0 2  44   0 n13",
       "Invalid control node number, node 13"},
      {"  1 sns   0 0 0", "  1 snx   0 0 0", "Undefined Element Type: snx"},
      {" 0 1 0 0 1 1 0   0.000", " 0 1 0 0 1 9 0   0.000", " Unidentified sensor type"},
      {" 0 1 0 0 1 1 0   0.000", " 0 1 0 0 77 1 0   0.000", "Invalid sensor item number, node 1"},
      {" 0 1 19 20\n", " 0 3 19 20\n", "Invalid super element number, node 18"},
      {"  1   4   5   6   7   8 ahs1", "  1   4   9   6   7   8 ahs1",
       "Invalid zone number, AHS 1"},
      {"   2  3   1   0   0   1", "   2  3   9   0   0   1", "Invalid schedule number, zone 2"},
      {"   2  3   1   0   0   1", "   2  3   1   0   0   0", "Invalid level number, zone 2"},
      {"   2  3   1   0   0   1", "   2  3   1   0   4   1", "Invalid reaction number, zone 2"},
      {"   2  3   1   0   0   1", "   2  3   1  99   0   1", "Invalid control node number, zone 2"},
      {"5 ! initial zone concentrations:", "4 ! initial zone concentrations:",
       "Zones*contaminant count mis-match: 4"},
      {"   3  6.000e-04", "   9  6.000e-04", "Zone number mis-match: 3"},
      {"   1    0   1   2   1", "   1    0   1   2   0", "Invalid flow element number, path 1"},
      {"   1    0   1   2   1", "   1    0   1   7   1", "Invalid zone number, path 1"},
      {"   1    0   1   2   1   0   0   0", "   1    0   1   2   1   0   0   1",
       "Invalid AHS number, path 1"},
      {"   2    1  -1   3   1   1", "   2    1  -1   3   1   8", "Invalid filter number, path 2"},
      {"   2    1  -1   3   1   1   1", "   2    1  -1   3   1   1   5",
       "Invalid wind profile number, path 2"},
      {"   2  0 3  -1   0", "   2  0 3  -9   0", "Invalid zone number, junction 2"},
      {"   2  0 3  -1   0", "   2  0 -3  -1   0", "Bad short unsigned integer: -3"},
      {"   1  0 0   0   1", "   1  0 0   0   5", "Invalid duct number, junction 1"},
      {"2 ! initial junction concentrations:", "3 ! initial junction concentrations:",
       "Junctions*contaminant count mis-match: 3"},
      {"   1  0   1   2   1", "   1  0   1   2   0", "Invalid duct element number, duct 1"},
      {"   1  0   1   2   1", "   1  0   1   6   1", "Invalid junction number, duct 1"},
      {"  1   1   1   1   0     1", "  1   1   0   1   0     1",
       "Invalid element number, source 1"},
      {" 01:00:00 1   1.000", " 01:00:00 8   1.000", "Invalid zone number, Occ 1"},
      // Occupancy schedules whose times do not cover the day, or fall within it.
      {"office\nabout office\n 00:00:00 0", "office\nabout office\n 00:30:00 0",
       "Occupancy-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {" 01:00:00 1   1.000   2.000   0.500\n 24:00:00 1",
       " 01:00:00 1   1.000   2.000   0.500\n 23:00:00 1",
       "Occupancy-schedule times must rise from 00:00:00 to 24:00:00, schedule 1"},
      {"2 2 0 outside\nabout outside\n 00:00:00 -1   0.000   0.000   0.000\n 24:00:00 -1",
       "2 1 0 outside\nabout outside\n 00:00:00 -1",
       "Occupancy-schedule times must rise from 00:00:00 to 24:00:00, schedule 2"},
      {" 1 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd", " 3 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd",
       "Invalid occupancy-schedule number, exposure 1"},
      {" CO2 1 1e-06 0 ! occ. gen", " CO3 1 1e-06 0 ! occ. gen", "Species not found: CO3"},
      {"2 !bang", "3 !bang", "Note number mis-match: 2"},
      {"\n-999\n1 ! contaminants:", "\n1 ! contaminants:", "PRJ read error; see LOG file"},
      {"2 ! annotations:", "3 ! annotations:", "Note number mis-match: 3"},
      // Super elements that would make their expansion recurse, or hold nothing.
      {"about fe_spf\n3\n 1 3 1\n", "about fe_spf\n0\n\n",
       "Super element without sub-elements: fe_spf"},
      {"about fe_spf\n3\n 1 3 1\n", "about fe_spf\n3\n 1 4 1\n",
       "Super element fe_spf holds a super element: fe_spf"},
      {"about ss09\n2\n 1 2\n", "about ss09\n2\n 1 10\n",
       "Super element ss09 holds a super element: ss09"},
      {"  2 6 0\n  1 0.5 1\n", "  2 6 0\n  28 0.5 1\n",
       "Super element af27 holds a super element: af27"},
      {"  2 6 0\n  1 0.5 1\n  6 1.5 0\n", "  0 0 0\n", "Super element without sub-elements: af27"},
      // A point list whose count names more points than it lists.
      {"about dct40\n 2 0 0", "about dct40\n 4 0 0",
       "Not a point line, values left: 0.0314159 0.2 0.2 0 0 1"},
      // Grids the SketchPad cannot hold.
      {"    58   66  0  0 293.150", "  32767 32767  0  0 293.150",
       "SketchPad size out of range: 32767 rows, 32767 columns (at most 32767 a side and 4194304 "
       "cells)"},
      {"    58   66  0  0 293.150", "    58    5  0  0 293.150",
       "SketchPad size out of range: 58 rows, 5 columns"},
      // Reals that are no finite single-precision numbers.
      {"day u..\n293.150 101325.0", "day u..\n293.150      nan", "Bad float value: nan"},
      {"steady simulation\n293.150 101325.0  1.000", "steady simulation\n293.150 101325.0  1e39",
       "Bad float value: 1e39"},
      {" 40.00  -90.00", " +-40  -90.00", "Bad float value: +-40"},
      // Element data that reading derives nothing finite from (saved, they would not read back).
      {"about af00\n 2.70812e-05 0.0084853 0.5 0.01 ",
       "about af00\n 2.70812e-05 0.0084853 0.5 -999 ",
       "Element data from which nothing can be derived, element 1"},
      {"about dct29\n 2.70812e-05 0.0084853 0.5 0.01 ",
       "about dct29\n 2.70812e-05 0.0084853 0.5 0 ",
       "Element data from which nothing can be derived, element 2"},
      {"about dct28\n 9e-05 0 4\n 0.2 ", "about dct28\n 1e+38 0 4\n 1e-30 ",
       "Element data from which nothing can be derived, element 1"},
      // Flags read as 32-bit numbers and kept in 16 bits, icon codes and directions in 8: what
      // does not fit is refused, never cut to another value.
      {"   1     1      1      1      1\n", "   1     1  65536      1      1\n",
       "Invalid pfsave (-32768 to 32767): 65536"},
      {"   1     1      1      1      1\n", "   1     1      1      1 -40000\n",
       "Invalid zcsave (-32768 to 32767): -40000"},
      {"!vol ach -bw cbw exp -bw age -bw\n  0   0   0",
       "!vol ach -bw cbw exp -bw age -bw\n  0   0 70000",
       "Invalid output flag 3 (-32768 to 32767): 70000"},
      {" 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1\n",
       " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 32768\n",
       "Invalid output flag 29 (-32768 to 32767): 32768"},
      {"0 0 -1 0 0 0  23  2 0 0 0 0 0\n   2", "0 0 -1 0 0 0 32767  2 0 0 0 0 0\n   2",
       "Invalid icn 32767 (0 to 255), path 1"},
      {"0 0 -1 0 0 0  23  2 0 0 0 0 0\n   2", "0 0 -1 0 0 0  23 256 0 0 0 0 0\n   2",
       "Invalid dir 256 (0 to 255), path 1"},
      {"   1  0   1   2   1   0   1   0   2 5", "   1  0   1   2   1   0   1   0 258 5",
       "Invalid dir 258 (0 to 255), duct 1"},
  };
  // readMessages expects a failed read by default, so each case checks both the failure and its
  // message.
  for (const Edit& e : edits) {
    // "MulzonW 3.0 " occurs more than once, but only its first place, the header, is changed.
    std::vector<std::string> messages = readMessages(edited(canonical, e));
    EXPECT_TRUE(shows(messages, e.message))
        << e.message << "\n got: " << testing::PrintToString(messages);
  }
}

// Edits the reader accepts, returning 0, while still reporting a notice: a revision letter, an
// unknown reaction species, a duct with neither length nor loss, and records whose icon number is
// set to 0, so no icon names them.
TEST(PrjMessages, ReadsThatGoOnWithANotice) {
  auto project = fullProject();
  const std::string canonical = projectText(*project);
  const Edit edits[] = {
      {"MulzonW 3.0 ", "MulzonW 3.0a", "PRJ file may require revision (a) of MulzonW 3.0"},
      {" CO2 H2O 0.1", " CO2 N2 0.1", "Name not found: N2"},
      {"   1  0   1   2   1   0   1   0   2 5", "   1  0   1   2   1   0   1   0   2 0",
       "Duct 1 with DWC element has neither length nor loss coefficient"},
      // Records whose icon is on no level: saving keeps only what its icons name.
      {" 133   2   8   1\n", " 133   2   8   0\n",
       "Source/sink 1 (ss00 in office) has no icon on the SketchPad: saving the project drops it"},
      {" 131   4   8   1\n", " 131   4   8   0\n",
       "Occupant 1 (xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx) has no "
       "icon on the SketchPad: saving the project drops it"},
  };
  for (const Edit& e : edits)
    EXPECT_TRUE(shows(readMessages(edited(canonical, e), 0), e.message)) << e.message;
}

// The description line holds 70 bytes: what the description dialog stores (at most that, cut at
// a whole character) reads back as it was; a longer line, written by another program, no longer
// refuses the project but is cut at a whole character with a warning.
TEST(PrjMessages, TheDescriptionReadsBackWhateverFitsAndALongerOneIsCut) {
  // Thirty-five of these make exactly 70 bytes.
  const std::string e = "\xc3\xa9";  // a letter of two bytes
  std::string twoByteLetters;
  for (int i = 0; i < 35; ++i) twoByteLetters += e;
  // The last case is 71 bytes: a cut at 70 would split the final letter, so the read keeps "a"
  // plus 68 bytes, 69 in all.
  const struct {
    const char* name;
    std::string line;  // on the file's second line
    std::string read;
    bool cut;
  } cases[] = {
      {"seventy", std::string(70, 'x'), std::string(70, 'x'), false},
      {"seventy bytes of two-byte letters", twoByteLetters, twoByteLetters, false},
      {"empty", "", "", false},
      {"seventy-five", std::string(75, 'y'), std::string(70, 'y'), true},
      {"a letter across the limit", "a" + twoByteLetters, "a" + twoByteLetters.substr(0, 68), true},
  };
  auto project = smallProject();
  // An 11-character marker that the loop finds in the written text and replaces with each case's
  // line.
  project->settings.description = "PLACEHOLDER";
  const std::string canonical = projectText(*project);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = canonical;
    text.replace(text.find("PLACEHOLDER"), 11, c.line);
    Diagnostics d;
    auto read = std::make_unique<Project>();
    ProjectFileInfo info;
    // Every case reads successfully, the cut ones included.
    ASSERT_EQ(readProjectText(d.reporter, read, info, text), 0)
        << testing::PrintToString(d.messages());
    EXPECT_EQ(read->settings.description, c.read);
    // The warning quotes the whole line as it stood in the file, and only the cut cases show it.
    EXPECT_EQ(shows(d.messages(), "Project description cut to 70 characters: " + c.line), c.cut)
        << testing::PrintToString(d.messages());
    // What was read is written and read again unchanged.
    const std::string again = projectText(*read);
    // The description read back must stand alone on a line of the rewritten text.
    EXPECT_NE(again.find("\n" + c.read + "\n"), std::string::npos);
  }
}

// tsmaxi 1 comes back as 2 after writing and reading. The added item {5, 5, 5, 0} (row, column,
// code, number) is reported as an invalid zone number, so the first write fails while setting the
// icon to undefined; the second write succeeds, and the item reads back with number -2.
TEST(PrjMessages, TsmaxiBelowTwoReadsAsTwoAndIconRepairsAreReported) {
  auto project = smallProject();
  project->settings.runControl.tsmaxi = 1;
  project->levels.lowest()->items.push_back({5, 5, 5, 0});
  Diagnostics d;
  std::string text;
  EXPECT_FALSE(writeProjectText(d.reporter, *project, {}, text));
  EXPECT_TRUE(shows(d.messages(),
                    "Invalid zone #: level 1 icon (5 5 5 0)\nThe icon has been set "
                    "to undefined."));
  // The repaired item is saved the next time.
  ASSERT_TRUE(writeProjectText(d.reporter, *project, {}, text));
  auto read = std::make_unique<Project>();
  ProjectFileInfo info;
  ASSERT_EQ(readProjectText(d.reporter, read, info, text), 0);
  EXPECT_EQ(read->settings.runControl.tsmaxi, 2);
  EXPECT_EQ(read->levels.lowest()->items.back().number, -2);
}

// Items the writer does not repair: reading the written text fails with the icon's own message and
// with the general icon-list message.
TEST(PrjMessages, IconsThatCannotBeRepairedFailTheRead) {
  const struct {
    LevelItem item;
    const char* message;
  } cases[] = {
      {{5, 5, 154, 0}, "Invalid duct #: level 1 icon (154 5 5 0)\nThis icon cannot be undefined."},
      {{5, 5, 132, 1}, "Invalid icon: level 1 icon (132 5 5 1)"},
  };
  for (const auto& c : cases) {
    auto project = smallProject();
    project->levels.lowest()->items.push_back(c.item);
    Diagnostics d;
    std::string text;
    // Its result is not checked; only the text it leaves is read.
    writeProjectText(d.reporter, *project, {}, text);
    std::vector<std::string> messages = readMessages(text);
    EXPECT_TRUE(shows(messages, c.message)) << c.message;
    EXPECT_TRUE(shows(messages, "There are errors in the icon list in the project file: \n"));
  }
}

// A save that fails its reference checks returns 1, reports the fault and then a summary, and
// leaves the existing file of that name as it was.
TEST(PrjMessages, WriterChecksItsReferences) {
  auto project = smallProject();
  project->paths.at(2)->element = {};
  TempDir dir;
  writeFile(dir / "keep.prj", "old");
  Diagnostics d;
  EXPECT_EQ(writeProject(d.reporter, *project, {}, dir / "keep.prj"), 1);
  EXPECT_EQ(d.messages(),
            (std::vector<std::string>{"Invalid flow element number, path 2",
                                      "Did not save project file because of errors"}));
  // The old contents survive the failed save.
  EXPECT_EQ(readFile(dir / "keep.prj"), "old");
}

// An unopenable path returns 1, and the first message names the path.
TEST(PrjMessages, MissingFileIsReported) {
  Diagnostics d;
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  EXPECT_EQ(readProject(d.reporter, project, info, "/nonexistent/x.prj"), 1);
  EXPECT_EQ(d.messages().front(), "Could not open file: /nonexistent/x.prj");
}

}  // namespace
}  // namespace mz::test

namespace mz::test {
namespace {

// Each case damages a fresh full project in one place; the write must fail and report the message.
// For example, node 3 numbered 7 breaks the order of controls, af05 given orifice data no longer
// matches its type, a weather file name holding '!' is refused, and a fan with 11 points passes
// the limit of 10.
TEST(PrjMessages, EachWriteFaultIsReportedAndFailsTheSave) {
  const struct {
    const char* message;
    void (*damage)(Project&);
  } cases[] = {
      {"Bad week-schedule: week1", [](Project& p) { p.weekSchedules.first()->days[3] = {}; }},
      {"nctm mis-match", [](Project& p) { p.species.findElement("H2O")->s = 1; }},
      {"Invalid zone number, schedule 1",
       [](Project& p) { p.occupancySchedules.first()->points[1].zone = Ref<Zone>{999}; }},
      {"Controls out of order", [](Project& p) { p.controls.at(3)->number = 7; }},
      {"Invalid element type 5",
       [](Project& p) { p.airflowElements.findElement("af05")->typeData = OrificeData{}; }},
      {"Invalid element type 36", [](Project& p) { p.controls.at(5)->type = 36; }},
      {"Unidentified sensor pointer",
       [](Project& p) { std::get<SensorData>(p.controls.at(1)->data).source = 9; }},
      {"Invalid zone number, AHS 1", [](Project& p) { p.ahs.first()->returnZone = {}; }},
      {"Invalid path number, AHS 1", [](Project& p) { p.ahs.first()->exhaustPath = {}; }},
      {"Invalid level number, zone 1", [](Project& p) { p.zones.at(1)->level = {}; }},
      {"Invalid schedule number, zone 1",
       [](Project& p) { p.zones.at(1)->schedule = Ref<WeekSchedule>{999}; }},
      {"Invalid AHS number, path 4", [](Project& p) { p.paths.at(4)->ahs = {}; }},
      {"Invalid flow element number, path 1", [](Project& p) { p.paths.at(1)->element = {}; }},
      {"Invalid duct number, junction 1",
       [](Project& p) { p.junctions.at(1)->duct = Ref<DuctSegment>{999}; }},
      {"Invalid duct element number, duct 1", [](Project& p) { p.ducts.at(1)->element = {}; }},
      {"Invalid junction number, duct 1",
       [](Project& p) { p.ducts.at(1)->from = Ref<Junction>{999}; }},
      {"Invalid element number, source 1", [](Project& p) { p.sourceSinks.at(1)->element = {}; }},
      {"Invalid occupancy-schedule number, exposure 1",
       [](Project& p) { p.exposures.at(1)->occupancy[2] = Ref<OccupancySchedule>{999}; }},
      {"Invalid rvals count: 0", [](Project& p) { p.settings.runControl.rvals.clear(); }},
      {"Invalid file name: \"a!b.wth\"", [](Project& p) { p.settings.files.weather = "a!b.wth"; }},
      {"More than 10 fan points: 11",
       [](Project& p) {
         std::get<FanData>(p.airflowElements.findElement("af22")->typeData).points.resize(11);
       }},
  };
  for (const auto& c : cases) {
    auto project = fullProject();
    c.damage(*project);
    Diagnostics d;
    std::string text;
    EXPECT_FALSE(writeProjectText(d.reporter, *project, {}, text)) << c.message;
    EXPECT_TRUE(shows(d.messages(), c.message))
        << c.message << "\n got: " << testing::PrintToString(d.messages());
  }
}

// smallProject sets no WPC file name, so writing resets the last output flag to 0 in the project
// itself, not only in the text.
TEST(PrjMessages, WritingWithoutWpcFileClearsItsTriggerFlag) {
  auto project = smallProject();
  project->settings.runControl.outputFlags[kOutputFlags - 1] = 1;
  projectText(*project);
  EXPECT_EQ(project->settings.runControl.outputFlags[kOutputFlags - 1], 0);
}

// Freeing zone 2 and putting zone 3 at slot 3 leaves a hole in the zone table; writing then ends
// the process with exit code 1. EXPECT_EXIT runs the block in a child process, and the empty
// pattern accepts any output.
TEST(PrjMessagesDeathTest, AGapInAComponentTableEndsTheProgram) {
  auto project = smallProject();
  project->zones.free(2);
  project->zones.put(*project->zones.at(3), 3);
  EXPECT_EXIT(
      {
        Diagnostics d;
        std::string text;
        writeProjectText(d.reporter, *project, {}, text);
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace mz::test
