// Older project files that cannot be converted: refused, naming the line of the file opened.

#include <gtest/gtest.h>

#include <algorithm>

#include "OldFiles.h"
#include "foundation/Formats.h"

namespace mz::test {
namespace {

// The line of the text that holds the needle, 1 for the first.
int lineOf(const std::string& text, std::string_view needle) {
  // The first match is used, so the needle must not appear earlier in the text than the line it
  // names.
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  // Counts the newlines before the match; for example, a match on the third line has two before it
  // and gives 3.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Declared before the struct so that gtest prints a case by its name.
struct FaultCase;
void PrintTo(const FaultCase& c, std::ostream* os);

struct FaultCase {
  const char* name;
  std::size_t version;
  Sections sections;
  // Searched for in the generated file, so it must be found first on the line the message names.
  const char* faultyLine;  // the text of the line named
  const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class ConvertFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ConvertFaults, AreRefusedNamingTheLineOfTheOldFile) {
  const FaultCase& c = GetParam();
  // No revision letter, and the default run control, for every fault case.
  const std::string text = oldFile(c.version, 0, c.sections);
  std::vector<std::string> messages;
  // Null is expected, whether the conversion or the later read refused.
  EXPECT_FALSE(converted(text, c.version, &messages));
  const std::string expected =
      cformat("old.prj, line %d: %s", lineOf(text, c.faultyLine), c.message);
  ASSERT_FALSE(messages.empty());
  // The first message names the faulty line; the last is the general refusal checked below.
  EXPECT_NE(messages.front().find(expected), std::string::npos)
      << messages.front() << "\nexpected: " << expected;
  EXPECT_NE(messages.back().find("Could not read project file: old.prj"), std::string::npos);
}

// Each case puts one fault into otherwise default sections. In SectionEndMissing22 the annotations
// lack their -999, so the reader reaches the end line, and that is the line named.
const FaultCase kFaultCases[] = {
    {"SourceSinkNumberMismatch24",
     k24,
     {{"zones", "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 A -1 0 2 0 0 0\n-999\n"},
      {"source/sinks", "1 ! source/sinks:\n2 1 1 0 0 1 0 0 0 0 0 0 0 0\n-999\n"}},
     "2 1 1 0 0 1 0 0 0 0 0 0 0 0",
     "S/S number mis-match 1"},
    {"PolynomialNode24",
     k24,
     {{"control nodes", "1 ! control nodes:\n1 ply 0 0 0 0 0 p\npoly\n 1 0 1\n-999\n"}},
     "1 ply 0 0 0 0 0 p",
     "Invalid control type ply"},
    {"NodeTypeUnknownTo22",
     k22,
     {{"control nodes", "1 ! control nodes:\n1 lgn 0 0 0 0 0 p\nlog\n-999\n"}},
     "1 lgn 0 0 0 0 0 p",
     "Invalid control type lgn"},
    {"SuperFilterElement23",
     k23,
     {{"filter elements", "1 ! filter elements:\n1 spf 1 0.1 100 0 0 s\nsuper\n 0\n-999\n"}},
     "1 spf 1 0.1 100 0 0 s",
     "Invalid filter element type spf"},
    {"PathLineCut20",
     k20,
     {{"flow paths", "1 ! flow paths:\n1 0 -1 1 1 0 0 0 0 0 1 1.5 2 0 0\n-999\n"}},
     "1 0 -1 1 1 0 0 0 0 0 1 1.5 2 0 0",
     "Expected 24 values on the line, found 15"},
    {"FilterElementOutOfRange21",
     k21,
     {{"zones", kOneZone22},
      {"flow paths",
       "1 ! flow paths:\n1 0 -1 1 1 4 0 0 0 0 1 0 0 1 1 0 0 0 0 0 0 23 1 0 0 0 0\n-999\n"}},
     "1 0 -1 1 1 4 0 0 0 0 1 0 0 1 1",
     "Invalid filter element number, path 1"},
    // Zones are first converted by the third step: the line is still the one of the 2.0 file.
    {"ZoneLineFoundByALaterStep20",
     k20,
     {{"zones", "1 ! zones:\n1 3 0 0 0 1 0 45 293.15 0 Room 0 2 0\n-999\n"}},
     "1 3 0 0 0 1 0 45 293.15 0 Room 0 2 0",
     "Expected 15 values on the line, found 14"},
    {"SectionEndMissing22",
     k22,
     {{"annotations", "1 ! annotations:\n1 a note\n"}},
     "* end project file.",
     "PRJ read error: the end of the section (-999) is missing"},
    {"BadNumber23",
     k23,
     {{"duct segments", "1 ! duct segments:\n1 0 1 2 1 0 0 0 1 3 0.2 0.2 0.5 0 0\n-999\n"},
      {"levels plus icon data", "1 ! levels:\n1 0 3 x 0 0 L1\n-999\n"}},
     "1 0 3 x 0 0 L1",
     "Bad integer value: x"},
};

// The case name becomes the test name, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Versions, ConvertFaults, testing::ValuesIn(kFaultCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mz::test
