// The dialogs of the File and Tools menus that edit no data list, driven by scripts as the
// desktop program drives them: the project description (command 251) and the annotation text
// that placing a note (command 4049, key N) and a double click on one open; what they store is
// what a save reads back.

#include <gtest/gtest.h>

#include "ScriptedProject.h"
#include "app/components/AnnotationSheet.h"
#include "app/modes/Bsketch.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {
namespace {

struct DialogCommands : test::ScriptedProject {
  Project& project() { return life.project(); }
  std::uint8_t iconAt(int row, int column) { return life.pad().current().sketch.at(row, column); }
  std::int32_t numberAt(int row, int column) { return life.pad().current().paths.at(row, column); }
  std::string status(int row, int column) {
    return statusText(project(), life.pad(), session.reporter, {row, column}, ViewMode::Normal);
  }
  bool shown(std::string_view text) { return messages.str().find(text) != std::string::npos; }
};

TEST_F(DialogCommands, TheDescriptionIsEditedWithinWhatTheFileHolds) {
  ASSERT_TRUE(play("command 251\nset description \"Winter infiltration study\"\ndump\nok"))
      << failure;
  EXPECT_NE(out.str().find("count readonly \"\" text=\"25 of 70 characters\""), std::string::npos)
      << out.str();
  EXPECT_EQ(project().settings.description, "Winter infiltration study");
  EXPECT_TRUE(project().marks.modified);

  // Cancel keeps the old text; what OK stores reads back byte for byte, however it was typed.
  ASSERT_TRUE(play("command 251\nset description \"Something else\"\ncancel")) << failure;
  EXPECT_EQ(project().settings.description, "Winter infiltration study");

  const std::string e = "\xc3\xa9";
  std::string letters;
  for (int i = 0; i < 40; ++i) letters += e;  // 80 bytes
  const struct {
    const char* name;
    std::string typed;
    std::string stored;
  } cases[] = {
      {"seventy-one", std::string(71, 'x'), std::string(70, 'x')},
      {"two-byte letters", letters, letters.substr(0, 70)},
      {"a letter across the limit", "a" + letters, "a" + letters.substr(0, 68)},
      {"a comment mark first", "!" + std::string(70, 'c'), " !" + std::string(68, 'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(play("command 251\nset description \"" + c.typed + "\"\nok")) << failure;
    EXPECT_EQ(project().settings.description, c.stored);
    roundTrip();
    EXPECT_EQ(project().settings.description, c.stored);
  }
  EXPECT_FALSE(shown("Project description cut")) << messages.str();
}

TEST_F(DialogCommands, AnnotationsArePlacedEditedAndDeleted) {
  // Cancel places nothing; a note of blanks is refused and the dialog stays.
  ASSERT_TRUE(play("cursor 10 10\ncommand 4049\nset text \"Supply duct\"\ncancel")) << failure;
  EXPECT_EQ(iconAt(10, 10), 0);
  ASSERT_TRUE(
      play("command 4049\nset text \"   \"\nok\ndump\nset text \"Supply duct above the "
           "ceiling\"\nok"))
      << failure;
  EXPECT_TRUE(shown(kAnnotationEmpty)) << messages.str();
  EXPECT_NE(out.str().find("number readonly \"Annotation Number:\" text=\"new\""),
            std::string::npos)
      << out.str();
  ASSERT_EQ(project().annotations.count(), 1);
  EXPECT_EQ(iconAt(10, 10), icon::kAnnotation);
  ASSERT_EQ(numberAt(10, 10), 1);
  EXPECT_EQ(project().annotations.at(1)->text, "Supply duct above the ceiling");
  EXPECT_EQ(status(10, 10), "NOTE(1): Supply duct above the ceiling");

  // On a cell that is not empty the command only beeps.
  ASSERT_TRUE(play("command 4049")) << failure;
  EXPECT_EQ(project().annotations.count(), 1);

  // A double click, or Enter, edits the note; Cancel keeps it.
  ASSERT_TRUE(play("dblclick 10 10\ndump\nset text \"Return duct\"\nok")) << failure;
  EXPECT_NE(out.str().find("text text \"Text:\" text=\"Supply duct above the ceiling\""),
            std::string::npos);
  EXPECT_EQ(project().annotations.at(1)->text, "Return duct");
  ASSERT_TRUE(play("key Enter\nset text \"Gone\"\ncancel")) << failure;
  EXPECT_EQ(project().annotations.at(1)->text, "Return duct");

  // A second note, then the file: both notes read back on their icons.
  ASSERT_TRUE(play("cursor 12 20\ncommand 4049\nset text \"!Check the damper\"\nok")) << failure;
  roundTrip();
  ASSERT_EQ(project().annotations.count(), 2);
  EXPECT_EQ(project().annotations.at(numberAt(10, 10))->text, "Return duct");
  EXPECT_EQ(project().annotations.at(numberAt(12, 20))->text, "!Check the damper");

  // Del asks; No keeps the note, Yes deletes the icon and its note.
  ASSERT_TRUE(play("cursor 10 10\nanswer no\ndelete")) << failure;
  EXPECT_EQ(iconAt(10, 10), icon::kAnnotation);
  ASSERT_TRUE(play("answer yes\ndelete")) << failure;
  EXPECT_TRUE(shown("Delete this annotation?"));
  EXPECT_EQ(iconAt(10, 10), 0);
  roundTrip();
  ASSERT_EQ(project().annotations.count(), 1);
  EXPECT_EQ(project().annotations.at(1)->text, "!Check the damper");
}

}  // namespace
}  // namespace mz
