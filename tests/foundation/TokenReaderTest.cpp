/*
 * Exercises TokenReader over text in memory or read from files, with errors going to the
 * Diagnostics reporter. The read mode decides what readToken returns: the next token, the first
 * token of the next line, the rest of the line, the next line that is not a comment, or the next
 * whole line. Spaces, commas, tabs and CR separate tokens, a token starting with "!" opens a
 * comment to the line end, and a token starting with "*" ends the data. Typed readers report bad
 * values as counted errors and keep reading in step. Reading with echo to the log must give the
 * same results as reading directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Utils.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// The reader reports through d.reporter, so its error count and messages can be checked after each
// read.
struct ReaderFixture : ::testing::Test {
  test::Diagnostics d;
  TokenReader reader{d.reporter};

  // Collects tokens until readToken returns false, at the end of the data or after a "*" token.
  std::vector<std::string> allTokens(ReadMode mode = ReadMode::NextToken) {
    std::vector<std::string> out;
    std::string token;
    while (reader.readToken(token, mode)) out.push_back(token);
    return out;
  }
};

TEST_F(ReaderFixture, SeparatorsAndCommentsInNextTokenMode) {
  // "abc!def" stays one token because its "!" does not start the token.
  reader.openText("12,  3.5\t-7 ! a comment here\nabc!def *end\nnot read\n");
  EXPECT_EQ(allTokens(), (std::vector<std::string>{"12", "3.5", "-7", "abc!def"}));
  // The "*" token closed the reader; reading on gives the end of the data.
  EXPECT_FALSE(reader.isOpen());
  EXPECT_EQ(reader.readChar(), -1);
  std::string token = "kept?";
  // After the end, readToken returns false and empties the caller's token.
  EXPECT_FALSE(reader.readToken(token, ReadMode::NextToken));
  EXPECT_EQ(token, "");
}

TEST_F(ReaderFixture, CrLfTabsAndCommasReadLikeTheCanonicalForm) {
  reader.openText("1 2 3\n! c\n4 five\n");
  const auto canonical = allTokens();
  // CR LF line ends, commas, tabs and a trailing comment must give the same tokens as the plain
  // text.
  reader.openText("1,2\t3\r\n! c\r\n4,five ! trailing\r\n");
  EXPECT_EQ(allTokens(), canonical);
}

TEST_F(ReaderFixture, FirstTokenOfTheNextLine) {
  reader.openText("12 13 14\n20 21\n30\n");
  std::string t;
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken));
  EXPECT_EQ(t, "12");
  // FirstOfNextLine skips the rest of the current line, here "13 14".
  ASSERT_TRUE(reader.readToken(t, ReadMode::FirstOfNextLine));
  EXPECT_EQ(t, "20");
  ASSERT_TRUE(reader.readToken(t, ReadMode::FirstOfNextLine));
  EXPECT_EQ(t, "30");
  // There is no line after "30", so the read fails.
  EXPECT_FALSE(reader.readToken(t, ReadMode::FirstOfNextLine));
}

TEST_F(ReaderFixture, RestOfLine) {
  reader.openText("name text here\nnext\n");
  std::string t;
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken));
  // The rest of the line comes back without the separator that ended "name", keeping its inner
  // space.
  ASSERT_TRUE(reader.readToken(t, ReadMode::RestOfLine));
  EXPECT_EQ(t, "text here");
  // At the line end the caller's buffer comes back unchanged.
  t = "unchanged";
  // The read still succeeds at the line end and leaves the buffer untouched; the next NextToken
  // then moves on to the following line.
  ASSERT_TRUE(reader.readToken(t, ReadMode::RestOfLine));
  EXPECT_EQ(t, "unchanged");
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken));
  EXPECT_EQ(t, "next");
}

TEST_F(ReaderFixture, RestOfLineOnTheLastLineWithoutLineEnd) {
  reader.openText("a desc");
  std::string t;
  reader.readToken(t, ReadMode::NextToken);
  ASSERT_TRUE(reader.readToken(t, ReadMode::RestOfLine));
  EXPECT_EQ(t, "desc");
  // The rest-of-line read consumed the last line, so nothing is left.
  EXPECT_FALSE(reader.readToken(t, ReadMode::NextToken));
}

TEST_F(ReaderFixture, WholeLinesWithAndWithoutComments) {
  reader.openText("header\n! skipped\n!also\n   indented line\n! kept\n");
  std::string t;
  // NextLine leaves the current line, skips the two lines starting with "!" and keeps the leading
  // spaces of the line it returns.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextLine));
  EXPECT_EQ(t, "   indented line");
  // NextWholeLine returns comment lines too.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextWholeLine));
  EXPECT_EQ(t, "! kept");
  EXPECT_FALSE(reader.readToken(t, ReadMode::NextWholeLine));
}

TEST_F(ReaderFixture, OverlongTokenIsACountedErrorNotAnEnd) {
  reader.openText("abcdefghij next\n");
  std::string t;
  // A limit of 5 keeps 4 characters; the cut is reported once and counted, but the read still
  // succeeds.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken, 5));
  EXPECT_EQ(t, "abcd");
  EXPECT_EQ(d.reporter.errorCount(), 1);
  EXPECT_EQ(d.messages(), std::vector<std::string>{"Buffer overflow: abcd"});
  // The rest of the long token is skipped, reading stays in step.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken, 5));
  EXPECT_EQ(t, "next");
}

TEST_F(ReaderFixture, OverlongLineIsACountedError) {
  reader.openText("x\n0123456789\nafter\n");
  std::string t;
  // NextLine skips the line "x" and returns the next one cut to 4 characters under a limit of 6,
  // with one counted error.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextLine, 6));
  EXPECT_EQ(t, "0123");
  EXPECT_EQ(d.reporter.errorCount(), 1);
  // The rest of the long line is dropped, so the next token is on the line after it.
  ASSERT_TRUE(reader.readToken(t, ReadMode::NextToken));
  EXPECT_EQ(t, "after");
}

TEST_F(ReaderFixture, ValueReadersAcceptTheirForms) {
  // Each typed reader takes one token: "+7" for readLong, 40000 for readInt, "24:00:00" as 86400
  // s, plain "3600" as seconds. Dates are day numbers in a 365-day year: "feb1" is 31 + 1 = 32,
  // "2/28" is 31 + 28 = 59, and "12/01" is 334 + 1 = 335.
  reader.openText("1.5e3 -2 +7 40000 65535 255 24:00:00 7:30:15 3600 Jan01 feb1 365 2/28 12/01\n");
  EXPECT_DOUBLE_EQ(reader.readReal(), 1500.0);
  EXPECT_EQ(reader.readInt(), -2);
  EXPECT_EQ(reader.readLong(), 7);
  EXPECT_EQ(reader.readInt(), 40000);
  EXPECT_EQ(reader.readUShort(), 65535);
  EXPECT_EQ(reader.readByte(), 255);
  EXPECT_EQ(reader.readTime(), 86400);
  EXPECT_EQ(reader.readTime(), 7 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(reader.readTime(), 3600);
  EXPECT_EQ(reader.readDate(), 1);
  EXPECT_EQ(reader.readDate(), 32);
  EXPECT_EQ(reader.readDate(), 365);
  EXPECT_EQ(reader.readMonthDay(), 59);
  EXPECT_EQ(reader.readMonthDay(), 335);
  EXPECT_EQ(d.reporter.errorCount(), 0);
}

// Chooses which typed reader a bad-value case calls.
enum class Reader { Real, Float, Int, Long, Short, UShort, Byte, Time, Date, MonthDay };

struct BadValue {
  Reader reader;
  const char* token;
  const char* message;
  // What the reader returns for the bad token: 40000 as a short wraps to 40000 - 65536 = -25536,
  // -1 as an unsigned short gives 65535, and a bad month name or a day past the month's end gives
  // 1.
  long long result;
};

TEST_F(ReaderFixture, BadValuesAreReportedAndReadingGoesOn) {
  const BadValue cases[] = {
      {Reader::Real, "1.5x", "1.5x is not a (valid) number", 0},
      {Reader::Float, "abc", "Bad float value: abc", 0},
      // Non-finite and out-of-range numbers are refused, never returned.
      {Reader::Real, "+-5", "+-5 is not a (valid) number", 0},
      {Reader::Real, "nan", "nan is not a (valid) number", 0},
      {Reader::Real, "-inf", "-inf is not a (valid) number", 0},
      {Reader::Real, "infinity", "infinity is not a (valid) number", 0},
      {Reader::Real, "1e400", "1e400 is not a (valid) number", 0},
      {Reader::Float, "+-5", "Bad float value: +-5", 0},
      {Reader::Float, "NaN", "Bad float value: NaN", 0},
      {Reader::Float, "inf", "Bad float value: inf", 0},
      {Reader::Float, "1e39", "Bad float value: 1e39", 0},
      {Reader::Float, "-1e39", "Bad float value: -1e39", 0},
      {Reader::Int, "12a", "Bad integer: 12a", 0},
      {Reader::Int, "3000000000", "Bad integer: 3000000000", 0},
      {Reader::Long, "1.0", "Bad long integer: 1.0", 0},
      {Reader::Short, "40000", "Bad short integer: 40000", 40000 - 65536},
      {Reader::UShort, "-1", "Bad short unsigned integer: -1", 65535},
      {Reader::Byte, "256", "Bad 8-bit unsigned integer: 256", 0},
      {Reader::Time, "24:00:01", "24:00:01 is not a valid time", 0},
      {Reader::Time, "25:00:00", "25:00:00 is not a valid time", 0},
      {Reader::Time, "7:60:00", "7:60:00 is not a valid time", 0},
      {Reader::Time, "86401", "86401 is not a valid time", 0},
      {Reader::Time, "-5", "-5 is not a valid time", 0},
      {Reader::Date, "Feb29", "Feb29 is not a valid date", 1},
      {Reader::Date, "Foo01", "Foo01 is not a valid date", 1},
      {Reader::Date, "366", "366 is not a valid date", 0},
      {Reader::Date, "0", "0 is not a valid date", 0},
      {Reader::MonthDay, "2/29", "2/29 is not a valid mm/dd date", 0},
      {Reader::MonthDay, "13/1", "13/1 is not a valid mm/dd date", 0},
      {Reader::MonthDay, "1/1/1", "1/1/1 is not a valid mm/dd date", 0},
  };
  for (const BadValue& c : cases) {
    // Clearing the events and the count keeps each case's message and count to itself.
    d.ui.clear();
    d.reporter.resetCount();
    // The trailing " 42" shows that reading resumes after a bad token.
    reader.openText(std::string(c.token) + " 42\n");
    long long got = 0;
    switch (c.reader) {
      case Reader::Real:
        // The real readers' results are truncated to long long so every case can be compared as
        // one integer.
        got = static_cast<long long>(reader.readReal());
        break;
      case Reader::Float:
        got = static_cast<long long>(reader.readFloat());
        break;
      case Reader::Int:
        got = reader.readInt();
        break;
      case Reader::Long:
        got = reader.readLong();
        break;
      case Reader::Short:
        got = reader.readShort();
        break;
      case Reader::UShort:
        got = reader.readUShort();
        break;
      case Reader::Byte:
        got = reader.readByte();
        break;
      case Reader::Time:
        got = reader.readTime();
        break;
      case Reader::Date:
        got = reader.readDate();
        break;
      case Reader::MonthDay:
        got = reader.readMonthDay();
        break;
    }
    EXPECT_EQ(got, c.result) << c.token;
    EXPECT_EQ(d.messages(), std::vector<std::string>{c.message}) << c.token;
    EXPECT_EQ(d.reporter.errorCount(), 1) << c.token;
    EXPECT_EQ(reader.readInt(), 42) << c.token;
  }
}

TEST_F(ReaderFixture, RealsAtTheEdgesOfTheirRangeAreKept) {
  // The largest float is kept in both signs. 1e39 is too large for readFloat but kept by readReal.
  // 1e-400 reads as 0 without a message.
  reader.openText("3.4028235e38 -3.4028235e38 1e39 1e-400 +5\n");
  EXPECT_FLOAT_EQ(reader.readFloat(), 3.4028235e38f);
  EXPECT_FLOAT_EQ(reader.readFloat(), -3.4028235e38f);
  EXPECT_EQ(reader.readReal(), 1e39);  // a double holds it
  EXPECT_EQ(reader.readReal(), 0.0);   // too small to hold is zero
  EXPECT_EQ(reader.readReal(), 5.0);
  EXPECT_TRUE(d.messages().empty());
}

TEST_F(ReaderFixture, ReadingAtTheEndReportsAnEmptyToken) {
  // With no data, readInt returns 0 and reports an empty token.
  reader.openText("");
  EXPECT_EQ(reader.readInt(), 0);
  EXPECT_EQ(d.messages(), std::vector<std::string>{"Bad integer: "});
}

TEST_F(ReaderFixture, LookupKeywordMatchesExactly) {
  // lookupKeyword returns the index of an exact match. For a miss, here a match that differs only
  // in case, it returns the table's size, 3, and reports the name.
  constexpr std::array<std::string_view, 3> table = {"plr_orfc", "fan_cmf", "dct_dwc"};
  EXPECT_EQ(lookupKeyword(d.reporter, "fan_cmf", table), 1u);
  EXPECT_EQ(lookupKeyword(d.reporter, "FAN_CMF", table), 3u);
  EXPECT_EQ(d.messages(), std::vector<std::string>{"Undefined Element Type: FAN_CMF"});
}

TEST_F(ReaderFixture, FilesAreReadWholeAndSeekable) {
  test::TempDir dir;
  test::writeFile(dir / "data.txt", "alpha beta\r\ngamma\n");
  // The whole file is read at open, and its CR LF line ends read like plain ones.
  ASSERT_TRUE(reader.open(dir / "data.txt"));
  EXPECT_EQ(allTokens(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  reader.rewind();
  EXPECT_EQ(reader.readChar(), 'a');
  // An offset of 6 from the start is the "b" of "beta", since "alpha " is six characters.
  reader.seek(6, 0);
  EXPECT_EQ(reader.tell(), 6);
  std::string t;
  reader.readToken(t, ReadMode::NextToken);
  EXPECT_EQ(t, "beta");
  reader.close();
  // Closing a second time must be harmless.
  reader.close();
}

TEST_F(ReaderFixture, AMissingFileFailsTheOpenWithTheCallersLocation) {
  test::TempDir dir;
  // The failed open is reported with this file's base name and the line of the open call.
  EXPECT_FALSE(reader.open(dir / "none.prj"));
  ASSERT_EQ(d.ui.events().size(), 1u);
  EXPECT_EQ(d.ui.events()[0].caption, "ERROR");
  EXPECT_NE(d.ui.events()[0].text.find(" Could not open file: "), std::string::npos);
  EXPECT_NE(d.ui.events()[0].text.find("(file TokenReaderTest, line "), std::string::npos);
}

TEST_F(ReaderFixture, EchoWritesEveryCharacterOnce) {
  test::TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "echo.log"));
  d.reporter.setLog(&log);
  reader.setEcho(true);
  reader.openText("ab cd\nef\n");
  allTokens();
  // Separators and line ends are echoed as well as tokens, each character exactly once.
  EXPECT_EQ(test::readFile(dir / "echo.log"), "ab cd\nef\n");
}

// Data in memory is read straight from its text unless it is echoed, when every character goes
// through readChar: both ways must hand out the same tokens, leave the reader at the same place
// and report the same overflows. Each case is read in a mix of modes with a short buffer.
TEST(TokenReaderPaths, EchoedAndDirectReadsAgree) {
  using namespace std::string_literals;
  // Each text is read both ways, and any difference in tokens, positions or messages fails the
  // case.
  const std::vector<std::string> texts = {
      "12 3.5\n-7 ! comment\nabc\n"s,
      "a\rb c\0d e\r\nf\n"s,  // dropped characters inside tokens
      "last-token-without-line-end"s,
      "123456789012345 x\n12 34\n"s,              // overflow of the 8-character buffer
      "1 2\n\n\n3 * 4\n5\n"s,                     // blank lines and the end mark
      "one,two\tthree\n! only a comment\nfour"s,  // comment line, no final line end
      ""s,
  };
  // The six modes are used in turn, so each text is read in a fixed mix of modes.
  constexpr ReadMode kModes[] = {ReadMode::NextToken, ReadMode::FirstOfNextLine,
                                 ReadMode::NextToken, ReadMode::RestOfLine,
                                 ReadMode::NextToken, ReadMode::NextLine};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    struct Trace {
      std::vector<std::string> tokens;
      std::vector<long> places;
      std::vector<std::string> shown;
    };
    // Each read has its own Diagnostics, reader and log, so the two runs share no count or
    // messages; the log is opened only when echo writes to it.
    auto read = [&](bool echo) {
      test::Diagnostics diagnostics;
      test::TempDir dir;
      LogFile log;
      if (echo) {
        EXPECT_TRUE(log.open(dir / "echo.log"));
        diagnostics.reporter.setLog(&log);
      }
      TokenReader reader(diagnostics.reporter);
      reader.setEcho(echo);
      reader.openText(text);
      Trace trace;
      std::string token;
      for (int k = 0; k < 24; ++k) {
        // A limit of 9 leaves room for 8 characters, which the 15-character token overflows.
        const bool got = reader.readToken(token, kModes[k % std::size(kModes)], 9);
        trace.tokens.push_back(got ? token : "<none>");
        // The position after every read must match between the two ways, not only the tokens.
        trace.places.push_back(reader.tell());
      }
      trace.shown = diagnostics.messages();
      return trace;
    };
    const Trace echoed = read(true), direct = read(false);
    EXPECT_EQ(direct.tokens, echoed.tokens);
    EXPECT_EQ(direct.places, echoed.places);
    EXPECT_EQ(direct.shown, echoed.shown);
  }
}

}  // namespace
}  // namespace mz
