#pragma once
// The script runner behind `mulzon edit`: the user's actions on the main window and its sheets,
// one per line, played against the same core the desktop program drives. It is the sheets'
// host while it runs, so a command that opens a sheet takes the lines after it until that
// sheet closes; a nested sheet takes its lines the same way.
//
// Lines ("#" starts a comment; a token with blanks is written in double quotes):
//   command N          run a command number
//   cursor R C         put the cursor on row R, column C
//   key NAME           Up, Down, Left, Right, Enter, Escape, with Shift+ and Ctrl+ prefixes
//   click R C          a click on a cell
//   dblclick R C       a double click on a cell
//   answer yes|no|cancel   the answer to the next question
//   file PATH          the path the next file chooser takes (open or save)
//   cut | copy | paste | delete | delete-network    the Edit menu's commands at the cursor
//   delete-box R1 C1 R2 C2 KINDS LEVELS
//                      multiple deletion in the box from R1 C1 to R2 C2 of the kinds (all, or
//                      wall,zone,path,ahs,supply,return,duct,source,occupant,control,annotation)
//                      on the levels (all, current, or numbers such as 1,3)
//   copy-level | paste-level-above | paste-level-below | delete-level   the Level menu's
//                      commands on the current level
//   level-data NAME REF HT
//                      the level data dialog of the current level: its name, reference height
//                      (taken on the lowest level only) and height in metres, then OK
// in an open sheet:
//   page N|TITLE       go to a page (its checks run first)
//   set FIELD TEXT     type TEXT into a field and leave it
//   unit FIELD N|LABEL choose a unit
//   choose FIELD N|TEXT    choose an entry of a list
//   check FIELD on|off set or clear a check box
//   press FIELD        press a button or swatch
//   ok | cancel | help press the sheet's buttons ("help" is the third one, whatever its label)
//   dump               print the sheet's fields
// The windows that stay open beside the drawing (the Find windows, commands 204 and 205) take
// the sheet lines the same way until their "done" button is pressed, for instance:
//   command 204 / choose kind Zone / set name Kitchen / press find / press done
// FIELD is a field's id or label. A line that cannot be done ends the run and names its
// number; a refusal of the sheet's own rules is not such a line (its notice is shown).

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/Sheet.h"

namespace mz {

class MainCommands;
class ConsoleUi;

class ScriptRunner final : public SheetHost {
 public:
  // `answers` takes the "answer" lines; without it they cannot be done.
  ScriptRunner(MainCommands& commands, ConsoleUi* answers, std::string_view script,
               std::ostream& out);
  ~ScriptRunner() override;

  // Runs the whole script; false after the first line that could not be done.
  bool run();
  // Runs a sheet on the next lines until it closes; true when it closed with OK.
  bool run(Sheet& sheet) override;

  // Why the run stopped: "line N: ..."; empty after a complete run.
  const std::string& failure() const { return failure_; }

 private:
  bool runLine(const std::vector<std::string>& words, Sheet* sheet);
  bool runSheetLine(const std::vector<std::string>& words, Sheet& sheet);
  bool fail(std::string text);
  void dump(const Sheet& sheet);

  MainCommands& commands_;
  ConsoleUi* answers_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;  // the index of the next line
  std::ostream& out_;
  std::string failure_;
  SheetHost* previousHost_;
  // What a step that opens a sheet does in it, instead of the lines that follow.
  std::function<void(Sheet&)> sheetStep_;
};

// A line split into words; double quotes keep blanks in a word.
std::vector<std::string> scriptWords(std::string_view line);

}  // namespace mz
