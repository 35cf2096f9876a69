// Round trips of whole project files, and the forms the reader accepts beside the canonical one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PrjFixture.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

// Reads text into a new Project and expects readProjectText to return 0, printing the collected
// messages if it does not. When no info is passed, a local ProjectFileInfo takes the header
// values, so callers that do not need them may leave it out. The project is returned even after a
// failed read, so the caller's checks still run against what was read.
std::unique_ptr<Project> readBack(const std::string& text, Diagnostics& d,
                                  ProjectFileInfo* info = nullptr) {
  auto project = std::make_unique<Project>();
  ProjectFileInfo local;
  EXPECT_EQ(readProjectText(d.reporter, project, info ? *info : local, text), 0)
      << testing::PrintToString(d.messages());
  return project;
}

// Non-default rows, cols and echo setting are written with the project. The read must therefore
// return 40 and 50 in the info, and writing the read project with that info must give the first
// text again byte for byte.
TEST(PrjRoundTrip, EverySectionAndElementTypeIsWrittenAgainByteForByte) {
  auto project = fullProject();
  ProjectFileInfo info;
  info.rows = 40;
  info.cols = 50;
  info.echoInput = false;
  std::string first = projectText(*project, info);
  Diagnostics d;
  ProjectFileInfo read;
  auto again = readBack(first, d, &read);
  EXPECT_EQ(read.rows, 40);
  EXPECT_EQ(read.cols, 50);
  std::string second = projectText(*again, read);
  EXPECT_EQ(first, second);
  // The read model holds what was built.
  EXPECT_EQ(again->airflowElements.size(), 28u);
  EXPECT_EQ(again->ductElements.size(), 13u);
  EXPECT_EQ(again->sourceElements.size(), 14u);
  EXPECT_EQ(again->filterElements.size(), 4u);
  EXPECT_EQ(again->controls.count(), project->controls.count());
  EXPECT_EQ(again->settings.files.weather, "/data/weather files/site.wth");
  EXPECT_EQ(again->annotations.at(1)->text, "");
  // References come back resolved to elements of the read project: the junction's duct and the
  // sensor's item are each number 1 in their lists.
  const Junction* j = again->junctions.at(1);
  EXPECT_EQ(again->ducts.numberOf(j->duct), 1);
  const auto& sensor = std::get<SensorData>(again->controls.at(1)->data);
  EXPECT_EQ(again->zones.numberOf(Ref<Zone>{sensor.item}), 1);
  const auto& instance = std::get<SuperInstanceData>(again->controls.at(18)->data);
  EXPECT_EQ(instance.copies.size(), 2u);
  // A project just read is not marked as modified.
  EXPECT_FALSE(again->marks.modified);
}

TEST(PrjRoundTrip, TextsThatBreakTheFileAreWrittenSoTheyReadBack) {
  auto project = smallProject();
  project->settings.description = "!looks like a comment";
  project->addNote(Annotation{{}, "!a note"});
  project->levels.lowest()->items.push_back({6, 6, 42, 1});
  std::string text = projectText(*project);
  Diagnostics d;
  auto again = readBack(text, d);
  // The description gains one leading space on the way through, while the note keeps its leading
  // '!'. The final comparison shows that writing the read project does not add a second space.
  EXPECT_EQ(again->settings.description, " !looks like a comment");
  EXPECT_EQ(again->annotations.at(1)->text, "!a note");
  EXPECT_EQ(projectText(*again), text);
}

// Each name is refused: a leading '*' or '!', a space, the empty name, and one of sixteen
// characters. Each gets a fresh project, and the save must return false with the last message
// quoting the name.
TEST(PrjRoundTrip, NamesThatCannotBeReadBackFailTheSave) {
  const char* names[] = {"*star", "two words", "", "sixteen_chars_xx", "!bang"};
  for (const char* name : names) {
    auto project = smallProject();
    project->airflowElements.first()->name = name;
    Diagnostics d;
    std::string text;
    EXPECT_FALSE(writeProjectText(d.reporter, *project, {}, text)) << name;
    EXPECT_EQ(d.messages().back(), cformat("Invalid name: \"%s\"", name));
  }
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not matched again. Turning "a\nb" with "\n" to "\r\n" finds at 1, gives "a\r\nb", and next
// searches from 3 instead of looping forever.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(PrjRoundTrip, LineEndsSeparatorsAndCommentsReadAsTheCanonicalForm) {
  auto project = fullProject();
  std::string canonical = projectText(*project);
  struct Variant {
    const char* name;
    std::string text;
  };
  // Separators only between numbers of data lines that are read as tokens: "%d %d" lines.
  std::string commas = replaceAll(canonical, " 1 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd",
                                  ",1,1,1,1,1,1,1,1,1,1,1,1, ! occ. schd");
  std::string tabs = replaceAll(canonical, " 1 2 0 0 1 ! steady simulation",
                                "\t1\t2 0\t\t0 1\t! steady simulation");
  std::string comments = replaceAll(canonical, "\n-999\n", "\n-999 ! end of section\n");
  comments = replaceAll(comments, " ! levels plus icon data:", "\t!levels");
  const Variant variants[] = {{"crlf", replaceAll(canonical, "\n", "\r\n")},
                              {"commas", commas},
                              {"tabs", tabs},
                              {"comments", comments}};
  for (const Variant& v : variants) {
    // Each variant must differ from the canonical text, so an edit whose pattern no longer matches
    // the writer's output fails instead of testing nothing. Each must then read back into a
    // project that writes the canonical text.
    ASSERT_NE(v.text, canonical) << v.name;
    Diagnostics d;
    auto read = readBack(v.text, d);
    EXPECT_EQ(projectText(*read), canonical) << v.name;
  }
}

// The spline and trigonometric profiles are fitted as they are read, and keep their type; a fit
// that cannot be made leaves the profile linear with a warning, and the read goes on.
TEST(PrjRoundTrip, WindProfilesAreFittedOnReadingOrHeldLinearWithAWarning) {
  auto project = fullProject();
  const std::string canonical = projectText(*project);
  Diagnostics d;
  auto read = readBack(canonical, d);
  const WindProfile* roof = read->windProfiles.findElement("roof");
  const WindProfile* trig = read->windProfiles.findElement("wind3");
  ASSERT_TRUE(roof && trig);
  EXPECT_EQ(roof->type, WindFit::CubicSpline);
  EXPECT_EQ(roof->fit.size(), 2u * 5u + 2u);  // two intervals and the last point
  EXPECT_EQ(trig->type, WindFit::Trigonometric);
  EXPECT_EQ(trig->fit.size(), 4u);
  // The fits pass through their data points: the spline gives the roof's -0.300 at 180 degrees.
  EXPECT_NEAR(windCoefficient(*trig, 270.0), -0.45, 1e-6);
  EXPECT_NEAR(windCoefficient(*roof, 180.0), -0.3, 1e-6);

  // The first edit cuts roof to two points, too few for a spline; the second moves wind3's
  // 90-degree point to 100, so the trigonometric fit lacks an angle it needs.
  const struct {
    const char* from;
    const char* to;
    const char* profile;
    const char* warning;
  } edits[] = {
      {"1 3 2 roof\nabout roof\n   0.0  0.600\n 180.0 -0.300\n",
       "1 2 2 roof\nabout roof\n   0.0  0.600\n", "roof",
       "Wind profile roof: too few data points for spline; held as a linear fit"},
      {"  90.0 -0.500\n", " 100.0 -0.500\n", "wind3",
       "Wind profile wind3: Trigonometric fit needs points at 0, 90, 180, 270 and 360 degrees; "
       "held as a linear fit"},
  };
  for (const auto& e : edits) {
    std::string text = canonical;
    const std::size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from;
    text.replace(at, std::string_view(e.from).size(), e.to);
    Diagnostics edited;
    auto again = readBack(text, edited);
    const WindProfile* w = again->windProfiles.findElement(e.profile);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->type, WindFit::Linear) << e.profile;
    // Held linear, a profile keeps no fit coefficients.
    EXPECT_TRUE(w->fit.empty());
    EXPECT_THAT(edited.messages(), testing::Contains(e.warning));
  }
}

TEST(PrjRoundTrip, WrittenFileOnDiskReadsBack) {
  TempDir dir;
  auto project = smallProject();
  Diagnostics d;
  ASSERT_EQ(writeProject(d.reporter, *project, {}, dir / "a.prj"), 0);
  auto read = std::make_unique<Project>();
  ProjectFileInfo info;
  // Reading with a backup path leaves a copy of the file beside it, and the project's name comes
  // from the file's stem.
  ASSERT_EQ(readProject(d.reporter, read, info, dir / "a.prj", dir / "a.bkp"), 0);
  EXPECT_EQ(read->settings.name, "a");
  EXPECT_EQ(readFile(dir / "a.bkp"), readFile(dir / "a.prj"));
  EXPECT_EQ(projectText(*read), readFile(dir / "a.prj"));
}

}  // namespace
}  // namespace mz::test
