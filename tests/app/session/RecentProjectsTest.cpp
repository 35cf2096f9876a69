/*
 * Checks the recent-projects list both as a file and in memory. writeRecentProjects and
 * readRecentProjects round-trip the Projects.txt form: a version header, a count line and one line
 * per slot. On reading, the count is clamped, a wrong header is refused and over-long paths are
 * dropped. remember, remove, recentMenuEntries and shortenMiddle are checked on lists built in
 * memory. Each test makes its own TempDir and Diagnostics, so files and collected messages never
 * carry from one test to the next.
 */
#include "app/session/RecentProjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Remembers the paths in the order given, so the last one is the newest; the tests below read
// paths() as oldest first, newest last.
RecentProjects listOf(std::initializer_list<const char*> paths) {
  RecentProjects r;
  for (const char* p : paths) r.remember(p);
  return r;
}

// Twelve path lines follow the count, two more than a list holds, so a count of 15 can only be cut
// to ten by the clamp and not by running out of lines.
std::string fileWithCount(const std::string& count) {
  std::string text = "RecentProjectsFile MulzonW 3.0   ! file type identification\n";
  text += "  " + count + "     ! numberof projects\n";
  for (int i = 0; i < 12; ++i) text += "/p/project" + std::to_string(i) + ".prj\n";
  return text;
}

// Two entries still give ten slot lines: the two paths, then eight empty lines. The path with a
// space is written as it stands, and reading the file back gives an equal list with no message.
TEST(RecentProjectsFile, WritesTenSlotLinesAndReadsThemBack) {
  TempDir dir;
  Diagnostics d;
  const RecentProjects recent = listOf({"/a/one.prj", "/b/two words.prj"});
  ASSERT_TRUE(writeRecentProjects(recent, d.reporter, dir / "Projects.txt"));
  EXPECT_EQ(test::readFile(dir / "Projects.txt"),
            "RecentProjectsFile MulzonW 3.0   ! file type identification\n"
            "  2     ! numberof projects\n"
            "/a/one.prj\n/b/two words.prj\n\n\n\n\n\n\n\n\n");
  RecentProjects back;
  readRecentProjects(back, d.reporter, dir / "Projects.txt");
  EXPECT_EQ(back, recent);
  EXPECT_THAT(d.messages(), IsEmpty());
}

// count is the text put on the count line; entries is how many paths the read must keep.
struct CountCase {
  const char* count;
  std::size_t entries;
};

class RecentProjectsCount : public ::testing::TestWithParam<CountCase> {};

// Traced: "15" keeps 10 of the twelve lines, "-3" keeps none, and "10" and "4" keep that many.
// Whenever anything is kept, the first path line comes first, and nothing is reported.
TEST_P(RecentProjectsCount, IsClampedToTheListSize) {
  TempDir dir;
  Diagnostics d;
  test::writeFile(dir / "Projects.txt", fileWithCount(GetParam().count));
  RecentProjects recent;
  readRecentProjects(recent, d.reporter, dir / "Projects.txt");
  ASSERT_EQ(recent.size(), GetParam().entries);
  if (!recent.empty()) {
    EXPECT_EQ(recent.paths().front(), "/p/project0.prj");
  }
  EXPECT_THAT(d.messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecentProjectsCount,
                         ::testing::Values(CountCase{"15", 10}, CountCase{"-3", 0},
                                           CountCase{"10", 10}, CountCase{"4", 4}));

// A header naming version 1.0 is refused. The list loses the path it held before, and two messages
// appear: a general one first, then the rejected header line quoted in full.
TEST(RecentProjectsFile, BadHeaderLeavesTheListEmpty) {
  TempDir dir;
  Diagnostics d;
  test::writeFile(dir / "Projects.txt", "RecentProjectsFile MulzonW 1.0\n  1\n/x.prj\n");
  RecentProjects recent = listOf({"/old.prj"});
  readRecentProjects(recent, d.reporter, dir / "Projects.txt");
  EXPECT_TRUE(recent.empty());
  ASSERT_EQ(d.messages().size(), 2u);
  EXPECT_TRUE(d.messages()[0].starts_with("Bad recent projects file: "));
  EXPECT_EQ(d.messages()[1], "Invalid header data: RecentProjectsFile MulzonW 1.0");
}

// fits is kPathLimit characters long and tooLong is one more, so the cut falls exactly at the
// limit. The long line is skipped with no message and no error count, only a log line, and the
// read goes on: a count of 3 ends with two paths. The log is closed before its file is read back.
TEST(RecentProjectsFile, AnEntryPastThePathLimitIsDroppedAndLogged) {
  TempDir dir;
  Diagnostics d;
  LogFile log;
  log.open(dir / "test.log");
  d.reporter.setLog(&log);
  const std::string fits = "/" + std::string(RecentProjects::kPathLimit - 1, 'f');
  const std::string tooLong = "/" + std::string(RecentProjects::kPathLimit, 'l');
  test::writeFile(dir / "Projects.txt",
                  "RecentProjectsFile MulzonW 3.0\n  3\n/a.prj\n" + tooLong + "\n" + fits + "\n");
  RecentProjects recent;
  readRecentProjects(recent, d.reporter, dir / "Projects.txt");
  log.close();
  EXPECT_THAT(recent.paths(), ElementsAre("/a.prj", fits));
  EXPECT_THAT(d.messages(), IsEmpty());
  EXPECT_EQ(d.reporter.errorCount(), 0);
  EXPECT_THAT(test::readFile(dir / "test.log"),
              ::testing::HasSubstr("Recent project path longer than 260 characters dropped: /lll"));
}

// A missing file is not reported at all: the Ui records no event.
TEST(RecentProjectsFile, MissingFileGivesAnEmptyListSilently) {
  TempDir dir;
  Diagnostics d;
  RecentProjects recent;
  readRecentProjects(recent, d.reporter, dir / "Projects.txt");
  EXPECT_TRUE(recent.empty());
  EXPECT_TRUE(d.ui.events().empty());
}

// The folder "no" does not exist, so the file cannot be opened. The message names just
// Projects.txt, not the full path, and one error is counted.
TEST(RecentProjectsFile, UnwritableFileIsACountedError) {
  TempDir dir;
  Diagnostics d;
  EXPECT_FALSE(writeRecentProjects(RecentProjects{}, d.reporter, dir / "no" / "Projects.txt"));
  EXPECT_THAT(d.messages(), ElementsAre("Could not open Projects.txt."));
  EXPECT_EQ(d.reporter.errorCount(), 1);
}

// remember on a listed path moves it to the newest end, so the list keeps three entries.
TEST(RememberProject, MovesAListedPathToTheNewestEndWithoutDuplicating) {
  RecentProjects r = listOf({"/a.prj", "/b.prj", "/c.prj"});
  r.remember("/a.prj");
  EXPECT_THAT(r.paths(), ElementsAre("/b.prj", "/c.prj", "/a.prj"));
  // Comparison is case-sensitive.
  r.remember("/B.prj");
  EXPECT_THAT(r.paths(), ElementsAre("/b.prj", "/c.prj", "/a.prj", "/B.prj"));
}

// Ten paths fill the list; an eleventh drops /p0, the oldest, and lands last.
TEST(RememberProject, EleventhProjectDropsTheOldest) {
  RecentProjects r;
  for (int i = 0; i < 10; ++i) r.remember("/p" + std::to_string(i));
  r.remember("/new");
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r.paths().front(), "/p1");
  EXPECT_EQ(r.paths().back(), "/new");
  // Re-remembering a listed path in a full list drops nothing else.
  r.remember("/p5");
  EXPECT_EQ(r.size(), 10u);
  EXPECT_EQ(r.paths().front(), "/p1");
  EXPECT_EQ(r.paths().back(), "/p5");
}

// remove takes a slot index counted from the oldest end; an index past the end, 5 with two
// entries, changes nothing.
TEST(RecentProjectsList, RemovingASlotMovesTheLaterEntriesDown) {
  RecentProjects r = listOf({"/a.prj", "/b.prj", "/c.prj"});
  r.remove(0);
  EXPECT_THAT(r.paths(), ElementsAre("/b.prj", "/c.prj"));
  r.remove(5);
  EXPECT_THAT(r.paths(), ElementsAre("/b.prj", "/c.prj"));
}

// Measures a text by its byte count, so widths in the menu tests are plain byte counts.
int byteWidth(std::string_view text) {
  return static_cast<int>(text.size());
}

// Entries run newest first and are numbered &1, &2, &3 in that order; all three are enabled.
TEST(RecentMenu, ListsNewestFirstWithSlotCommands) {
  const RecentProjects r = listOf({"/old.prj", "/mid.prj", "/new.prj"});
  EXPECT_THAT(recentMenuEntries(r, byteWidth),
              ElementsAre(MenuEntry{"&1 /new.prj", 72, true}, MenuEntry{"&2 /mid.prj", 71, true},
                          MenuEntry{"&3 /old.prj", 70, true}));
}

// An empty list yields a single disabled entry reading none.
TEST(RecentMenu, EmptyListGivesTheInertNoneEntry) {
  EXPECT_THAT(recentMenuEntries(RecentProjects{}, byteWidth),
              ElementsAre(MenuEntry{"none", 4106, false}));
}

// Width 24 covers the whole entry. The three-byte prefix "&1 " leaves 21 for the path, which is
// cut to 9 leading bytes, the ellipsis and 9 trailing bytes.
TEST(RecentMenu, LongPathIsShortenedToTheWidthWithItsPrefix) {
  const RecentProjects r = listOf({"/home/user/projects/building/level/office.prj"});
  const auto entries = recentMenuEntries(r, byteWidth, 24);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, "&1 /home/use...ffice.prj");
}

// Width 10 leaves 7 beside the ellipsis, and the tail takes the odd one: 3 leading, 4 trailing. A
// text that just fits is kept whole. Any width of 3 or less gives the bare ellipsis, even width 1,
// which the ellipsis exceeds.
TEST(ShortenMiddle, KeepsBothEndsAroundAnEllipsis) {
  EXPECT_EQ(shortenMiddle("/short.prj", 20), "/short.prj");
  EXPECT_EQ(shortenMiddle("abcdefghijklmnop", 16), "abcdefghijklmnop");
  EXPECT_EQ(shortenMiddle("abcdefghijklmnop", 10), "abc...mnop");
  EXPECT_EQ(shortenMiddle("abcdefghijklmnop", 3), "...");
  EXPECT_EQ(shortenMiddle("abcdefghijklmnop", 1), "...");
}

TEST(ShortenMiddle, NeverCutsInsideAUtf8Character) {
  // Each "\xC3\xA9" is two bytes but one character.
  const std::string text = "/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/x.prj";
  // Without a measure the width counts characters. The text has 14, and width 9 leaves 6 beside
  // the ellipsis, 3 from each end, so the head ends right after the first two-byte character.
  EXPECT_EQ(shortenMiddle(text, 9), "/\xC3\xA9/...prj");
  // Measured in bytes, the cut still falls between characters.
  for (int width = 3; width < 16; ++width) {
    // Each cut must fit its byte width, and every 0xC3 must be followed by 0xA9 and every 0xA9
    // preceded by 0xC3, so no character is split at any width from 3 to 15.
    const std::string cut = shortenMiddle(text, byteWidth, width);
    EXPECT_LE(cut.size(), static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < cut.size(); ++i) {
      const auto c = static_cast<unsigned char>(cut[i]);
      if (c == 0xC3) {
        EXPECT_EQ(static_cast<unsigned char>(cut.at(i + 1)), 0xA9) << cut;
      }
      if (c == 0xA9) {
        EXPECT_EQ(static_cast<unsigned char>(cut.at(i - 1)), 0xC3) << cut;
      }
    }
  }
}

}  // namespace
}  // namespace mz
