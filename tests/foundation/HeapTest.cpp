/*
 * Checks the error reporter through the Diagnostics pair, whose reporter shows each message as an
 * event on a recording UI port. Only errors raise the count; count queries and resets show
 * nothing; each shown report carries a caption, an icon and the line it came from. With a LogFile
 * attached, each report is also written as a caption-and-location line followed by its text.
 * Severities 3 and 7 end the process with status 1, seen here through death tests, and the file
 * also covers trimming source paths to base names and a log that cannot open.
 */
#include "foundation/Heap.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using test::TempDir;

// The return value is the running error count: the Severity::Error report and the plain 2 bring it
// to 2, the warning, note and query leave it there, and both CountReset and the negative -7 set it
// back to 0.
TEST(ErrorReporter, CountsOnlyErrorsAndQueriesAndResets) {
  Diagnostics d;
  EXPECT_EQ(d.reporter.report(Severity::Error, {"one"}), 1);
  EXPECT_EQ(d.reporter.report(2, {"two"}), 2);
  EXPECT_EQ(d.reporter.report(Severity::Warning, {"w"}), 2);
  EXPECT_EQ(d.reporter.report(Severity::Note, {"n"}), 2);
  EXPECT_EQ(d.reporter.report(Severity::CountQuery, {"test"}), 2);
  EXPECT_EQ(d.reporter.report(Severity::CountReset, {""}), 0);
  EXPECT_EQ(d.reporter.report(-7, {""}), 0);
  // The four events left come from the two errors, the warning and the note.
  EXPECT_EQ(d.reporter.report(Severity::CountQuery, {"test"}), 0);
  // Queries and resets show nothing.
  EXPECT_EQ(d.ui.events().size(), 4u);
}

TEST(ErrorReporter, ShowsCaptionIconAndLocatedText) {
  struct Case {
    int severity;
    const char* caption;
    MessageIcon icon;
  };
  const Case cases[] = {{0, "NOTE", MessageIcon::Information},
                        {1, "WARNING", MessageIcon::Warning},
                        {2, "ERROR", MessageIcon::Error}};
  for (const Case& c : cases) {
    Diagnostics d;
    // The reporter is expected to name the line of the report call just below, so the expected
    // text is built from it.
    const int line = __LINE__ + 1;
    // The parts are joined after one leading space, giving " Bad integer: x1".
    d.reporter.report(c.severity, {"Bad integer: ", "x1"});
    ASSERT_EQ(d.ui.events().size(), 1u);
    const UiEvent& e = d.ui.events()[0];
    EXPECT_EQ(e.caption, c.caption);
    EXPECT_EQ(e.icon, c.icon);
    // The location is the box's last line, set apart from the message by a blank line.
    EXPECT_EQ(e.text, " Bad integer: x1\n\n(file HeapTest, line " + std::to_string(line) + ")\n");
  }
}

TEST(ErrorReporter, WritesTwoLinesPerReportToTheLog) {
  TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "test.log"));
  Diagnostics d;
  d.reporter.setLog(&log);
  const int line = __LINE__ + 1;
  // The empty third part ends the parts. The first log line holds the caption, two spaces and the
  // location; the second holds the text with its leading space.
  d.reporter.report(Severity::Error, {"Number mismatch: ", "3", ""});
  // logLine writes its caption, one space and the bare line, with no location.
  d.reporter.logLine(1, "plain line");
  EXPECT_EQ(test::readFile(dir / "test.log"), "ERROR  (file HeapTest, line " +
                                                  std::to_string(line) +
                                                  ")\n Number mismatch: 3\nWARNING plain line\n");
}

TEST(ErrorReporter, PartsStopAtTheFirstEmptyPartAndAreCutAt255) {
  // Composing stops at the empty part, so "c" is dropped even though it follows.
  EXPECT_EQ(ErrorReporter::composeText({"a", "b", "", "c"}), " ab\n");
  const std::string longPart(300, 'x');
  const std::string text = ErrorReporter::composeText({longPart});
  // After the leading space only 254 of the 300 characters remain, so the composed line is 255
  // characters before its line end.
  EXPECT_EQ(text, " " + std::string(254, 'x') + "\n");
}

TEST(ErrorReporter, ShowMessageNeitherLogsNorCounts) {
  Diagnostics d;
  d.reporter.showMessage(1, {"Name not found: ", "abc"});
  // Severity 5 is shown under the ERROR caption and the run goes on; the -1 message shows nothing,
  // which is why only two events remain.
  d.reporter.showMessage(5, {"x"});
  d.reporter.showMessage(-1, {"hidden"});
  EXPECT_EQ(d.reporter.errorCount(), 0);
  ASSERT_EQ(d.ui.events().size(), 2u);
  EXPECT_EQ(d.ui.events()[0].caption, "WARNING");
  EXPECT_EQ(d.ui.events()[0].text, " Name not found: abc\n");
  EXPECT_EQ(d.ui.events()[1].caption, "ERROR");
}

TEST(ErrorReporter, QuestionsGoThroughTheUiPort) {
  Diagnostics d;
  // The queued answers are handed out in order, Yes to the first question and Cancel to the
  // second.
  d.ui.answer(Answer::Yes);
  d.ui.answer(Answer::Cancel);
  EXPECT_TRUE(d.reporter.askYesNo("Delete?"));
  EXPECT_EQ(d.reporter.askYesNoCancel("Save?"), Answer::Cancel);
  EXPECT_EQ(d.ui.events()[0].caption, "Question");
  // A question's text is shown bare, without the leading space that reports get.
  EXPECT_EQ(d.ui.events()[1].text, "Save?");
}

TEST(SourceBaseName, DropsFolderAndExtensionAndCutsAt15) {
  EXPECT_EQ(sourceBaseName("/work/src/prjfile/PrjRead.cpp"), "PrjRead");
  EXPECT_EQ(sourceBaseName("C:\\src\\Sketch.c"), "Sketch");
  // Both slash and backslash count as folder separators, and the base name keeps 15 characters.
  EXPECT_EQ(sourceBaseName("a/VeryLongSourceFileName.cpp"), "VeryLongSourceF");
}

using ErrorReporterDeathTest = ::testing::Test;

TEST_F(ErrorReporterDeathTest, FatalAndAboveEndTheProgramWithStatusOne) {
  for (int severity : {3, 7}) {
    // The report runs inside EXPECT_EXIT's child process, so the parent's state is untouched by
    // it.
    EXPECT_EXIT(
        {
          Diagnostics d;
          d.reporter.report(severity, {"impossible"});
        },
        ::testing::ExitedWithCode(1), "");
  }
}

TEST_F(ErrorReporterDeathTest, FatalIsShownLoggedAndNotCounted) {
  TempDir dir;
  const auto path = dir / "fatal.log";
  // The fatal action runs before the exit, so its stderr output is what the death test matches,
  // and it shows the count still at 0.
  EXPECT_EXIT(
      {
        LogFile log;
        log.open(path);
        Diagnostics d;
        d.reporter.setLog(&log);
        d.reporter.setFatalAction([&] {
          // The count is untouched by a fatal report; say so on the way out.
          std::fprintf(stderr, "count=%d caption=%s", d.reporter.errorCount(),
                       d.ui.events().back().caption.c_str());
        });
        d.reporter.fatal({"Insufficient memory to allocate: ", "ZnLst"});
      },
      ::testing::ExitedWithCode(1), "count=0 caption=FATAL");
  // The log was written in the child before it exited, and the parent reads the file afterwards.
  EXPECT_TRUE(test::readFile(path).starts_with("FATAL  (file HeapTest, line "));
  EXPECT_TRUE(test::readFile(path).ends_with(" Insufficient memory to allocate: ZnLst\n"));
}

TEST_F(ErrorReporterDeathTest, LogLineOfSeverityThreeEndsTheProgram) {
  EXPECT_EXIT(
      {
        Diagnostics d;
        d.reporter.logLine(3, "end");
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(LogFile, ReportsWithoutALogStillShow) {
  Diagnostics d;
  d.reporter.report(Severity::Warning, {"shown"});
  d.reporter.logText("nowhere");
  EXPECT_EQ(d.messages(), std::vector<std::string>{"shown"});
}

// The write on the unopened log must return without effect or failure.
TEST(LogFile, OpenFailsForAMissingFolder) {
  TempDir dir;
  LogFile log;
  EXPECT_FALSE(log.open(dir / "missing" / "x.log"));
  EXPECT_FALSE(log.isOpen());
  log.write("ignored");
}

}  // namespace
}  // namespace mz
