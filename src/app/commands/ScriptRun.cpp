/*
 * Plays a script against the main commands, one action per line. The constructor splits the text
 * into lines and makes the runner the sheet host, and the destructor hands that role back. run()
 * walks the lines and passes each to runLine. A line that opens a sheet reenters through
 * run(Sheet&), which takes the following lines through runSheetLine until the sheet closes. All of
 * these share next_ and failure_, so nested sheets keep reading where the outer loop stopped, and
 * the first failure ends every loop.
 */
#include "app/commands/ScriptRun.h"

#include <algorithm>
#include <ostream>

#include "app/commands/WndProc.h"
#include "foundation/Utils.h"
#include "ui/ConsoleUi.h"

namespace mz {

namespace {

constexpr std::string_view kKindNames[] = {"text",  "integer", "real",     "clock",  "date",
                                           "month", "day",     "choice",   "radio",  "check",
                                           "list",  "button",  "readonly", "swatch", "chart"};

// Only ASCII capitals are folded, so "OK" and "Ok" both become "ok", and other bytes pass through
// unchanged.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<int> number(std::string_view word) {
  const std::optional<std::int64_t> n = parseInteger(word);
  // Anything outside ±2147483647, or anything parseInteger rejects, counts as no number, so the
  // narrowing cast below always receives a value that fits.
  if (!n || *n < -2147483647 || *n > 2147483647) return std::nullopt;
  return static_cast<int>(*n);
}

// An entry by its index or its text.
std::optional<int> entryOf(const std::vector<std::string>& entries, std::string_view word) {
  // A match on the text is tried first, so with the entries {"2", "5"} the word "2" picks index 0
  // rather than index 2.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == word) return static_cast<int>(i);
  return number(word);
}

// The steps that run a command of the Edit or the Level menu.
std::optional<int> editStep(std::string_view verb) {
  static constexpr std::pair<std::string_view, int> kSteps[] = {
      {"cut", cmd::kCut},
      {"copy", cmd::kCopy},
      {"paste", cmd::kPaste},
      {"delete", cmd::kDelete},
      {"delete-network", cmd::kDeleteNetwork},
      {"copy-level", cmd::kCopyLevel},
      {"paste-level-above", cmd::kPasteLevelAbove},
      {"paste-level-below", cmd::kPasteLevelBelow},
      {"delete-level", cmd::kDeleteLevel}};
  // Returns the command id for the verb, and nothing for any other verb, which lets runLine try
  // the remaining verbs.
  for (const auto& [name, id] : kSteps)
    if (verb == name) return id;
  return std::nullopt;
}

// The comma-separated words of a list.
std::vector<std::string> listWords(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty word,
  // which the callers then reject as an unknown name.
  for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos;
       start = comma + 1)
    out.emplace_back(text.substr(start, comma - start));
  out.emplace_back(text.substr(start));
  return out;
}

// "delete-box R1 C1 R2 C2 KINDS LEVELS": KINDS "all" or names joined by commas (wall, zone, path,
// ahs, supply, return, duct, source, occupant, control, annotation), LEVELS "all", "current" or
// level numbers joined by commas. The reason it cannot be done, empty when it was.
std::string deleteBoxStep(MainCommands& commands, const Project& project,
                          const std::vector<std::string>& words) {
  // The verb itself is words[0], so the six arguments are words[1] to words[6].
  if (words.size() != 7) return "delete-box takes R1 C1 R2 C2 KINDS LEVELS";
  std::optional<int> corner[4];
  for (std::size_t i = 0; i < 4; ++i)
    if (!(corner[i] = number(words[i + 1]))) return "no number " + words[i + 1];
  static constexpr std::string_view kKinds[delkind::kCount] = {
      "wall", "zone",   "path",     "ahs",     "supply",    "return",
      "duct", "source", "occupant", "control", "annotation"};
  DeletionChoice choice;
  for (const std::string& word : listWords(lower(words[5]))) {
    // "all" sets every bit; names after it only OR into bits that are already set.
    if (word == "all") {
      choice.kinds = delkind::kAll;
      continue;
    }
    const auto* kind = std::find(std::begin(kKinds), std::end(kKinds), word);
    if (kind == std::end(kKinds)) return "no kind " + word;
    // The bit is the name's index in kKinds, so "wall,duct" sets bits 0 and 6, giving 0x41.
    choice.kinds |= 1u << (kind - std::begin(kKinds));
  }
  for (const std::string& word : listWords(lower(words[6]))) {
    if (word == "current") {
      choice.levels.push_back(project.currentLevel);
    } else if (word == "all") {
      for (std::size_t i = 0; i < project.levels.size(); ++i)
        choice.levels.push_back(Levels::ref(&project.levels[i]));
    } else {
      const std::optional<int> n = number(word);
      const Level* level = nullptr;
      // If several levels share the number, the last one in the project's order is taken.
      for (std::size_t i = 0; n && i < project.levels.size(); ++i)
        if (project.levels[i].number == *n) level = &project.levels[i];
      if (!level) return "no level " + word;
      choice.levels.push_back(Levels::ref(level));
    }
  }
  // Every word has been checked before the deletion runs, so a bad kind or level leaves the
  // project untouched.
  if (!commands.deleteInBox({*corner[0], *corner[1]}, {*corner[2], *corner[3]}, choice))
    return "no box from " + words[1] + " " + words[2] + " to " + words[3] + " " + words[4];
  return {};
}

std::optional<SketchKey> keyOf(std::string_view name) {
  static constexpr std::pair<std::string_view, SketchKey> kKeys[] = {
      {"up", SketchKey::Up},       {"down", SketchKey::Down},   {"left", SketchKey::Left},
      {"right", SketchKey::Right}, {"enter", SketchKey::Enter}, {"escape", SketchKey::Escape}};
  for (const auto& [word, key] : kKeys)
    if (word == name) return key;
  return std::nullopt;
}

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string inQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '"').append(text).append(1, '"');
  return out;
}

}  // namespace

std::vector<std::string> scriptWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // Only a quote at the start of a word opens a quoted word; a quote inside a word stays part of
    // it.
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line, and "" gives an empty word, so set name ""
      // clears a field.
      word = line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
      i = end == std::string_view::npos ? line.size() : end + 1;
      words.push_back(std::move(word));
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
      word.push_back(line[i++]);
    words.push_back(std::move(word));
  }
  return words;
}

ScriptRunner::ScriptRunner(MainCommands& commands, ConsoleUi* answers, std::string_view script,
                           std::ostream& out)
    : commands_(commands), answers_(answers), out_(out), previousHost_(commands.sheetHost()) {
  std::size_t start = 0;
  // Using <= keeps a trailing empty line after a final newline, and an empty script still yields
  // one empty line, which run skips.
  while (start <= script.size()) {
    const std::size_t end = script.find('\n', start);
    lines_.emplace_back(script.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // From here on, every sheet a command opens is run by this runner.
  commands_.setSheetHost(this);
}

ScriptRunner::~ScriptRunner() {
  commands_.setSheetHost(previousHost_);
}

bool ScriptRunner::fail(std::string text) {
  if (failure_.empty()) failure_ = "line " + std::to_string(next_) + ": " + text;
  // Always returns false, so callers can write return fail(...).
  return false;
}

bool ScriptRunner::run() {
  while (failure_.empty() && next_ < lines_.size()) {
    const std::vector<std::string> words = scriptWords(lines_[next_++]);
    // Blank lines and lines whose first word starts with '#' do nothing.
    if (words.empty() || words[0].starts_with('#')) continue;
    runLine(words, nullptr);
  }
  return failure_.empty();
}

bool ScriptRunner::run(Sheet& sheet) {
  // The sheets it opens run here too.
  if (!sheet.host()) sheet.setHost(this);
  // A sheet built in layers (a base and its type) shows its work copy once it is whole.
  sheet.showAll();
  if (sheetStep_) {
    // The step is moved out and cleared before it runs, so it fires once only, and a sheet it
    // opens itself reads script lines. The cleared member also tells the level-data line that the
    // dialog opened.
    const auto step = std::move(sheetStep_);
    sheetStep_ = nullptr;
    step(sheet);
    return sheet.state() == SheetState::Accepted;
  }
  // Lines go to this sheet until it is accepted or cancelled. A line that opens a further sheet
  // reenters run, consumes that sheet's lines, and comes back here.
  while (failure_.empty() && sheet.state() == SheetState::Open) {
    if (next_ >= lines_.size()) {
      fail("the script ended with the sheet " + inQuotes(sheet.caption()) + " open");
      break;
    }
    const std::vector<std::string> words = scriptWords(lines_[next_++]);
    if (words.empty() || words[0].starts_with('#')) continue;
    runLine(words, &sheet);
  }
  // A failed script leaves nothing half done behind: the sheet changes nothing.
  if (!failure_.empty()) sheet.cancel();
  return sheet.state() == SheetState::Accepted;
}

bool ScriptRunner::runLine(const std::vector<std::string>& words, Sheet* sheet) {
  // Verbs are matched without regard to case; the arguments keep their case.
  const std::string verb = lower(words[0]);
  auto cell = [&](auto act) {
    // The cell lines take exactly two numbers, and the cell must be inside the pad; otherwise the
    // line fails without acting.
    const auto row = words.size() == 3 ? number(words[1]) : std::nullopt;
    const auto column = words.size() == 3 ? number(words[2]) : std::nullopt;
    if (!row || !column) return fail(verb + " takes a row and a column");
    const SketchPad& pad = commands_.pad();
    if (!pad.inside(*row, *column))
      return fail("no cell at row " + words[1] + ", column " + words[2]);
    act(CellPos{*row, *column});
    return true;
  };
  // "answer" and "file" only queue input for later questions and choosers, so they are handled
  // before the sheet check and work both in and out of a sheet.
  if (verb == "answer") {
    if (!answers_) return fail("questions cannot be answered here");
    const std::string what = words.size() == 2 ? lower(words[1]) : "";
    if (what == "yes")
      answers_->queueAnswer(Answer::Yes);
    else if (what == "no")
      answers_->queueAnswer(Answer::No);
    else if (what == "cancel")
      answers_->queueAnswer(Answer::Cancel);
    else
      return fail("answer takes yes, no or cancel");
    return true;
  }
  if (verb == "file") {
    if (!answers_) return fail("file choosers cannot be answered here");
    if (words.size() != 2) return fail("file takes one path");
    answers_->queueFile(words[1]);
    return true;
  }
  // Apart from those two, a line read while a sheet is open is always a sheet line.
  if (sheet) return runSheetLine(words, *sheet);
  if (verb == "command") {
    const auto id = words.size() == 2 ? number(words[1]) : std::nullopt;
    if (!id) return fail("command takes a command number");
    if (!commands_.dispatchCommand(*id)) return fail("no command " + words[1]);
    return true;
  }
  if (const std::optional<int> id = editStep(verb)) {
    if (words.size() != 1) return fail(verb + " takes no words");
    // Unlike "command", the dispatch result is not checked, because these ids are fixed.
    commands_.dispatchCommand(*id);
    return true;
  }
  if (verb == "level-data") {
    if (words.size() != 4) return fail("level-data takes NAME REF HT");
    // The level data dialog of the current level: the name and the heights in metres, then OK.
    sheetStep_ = [words](Sheet& dialog) {
      // Both height fields are put on unit 0 before the texts are typed into them.
      for (const char* id : {"refHt", "height"}) dialog.changeUnit(id, 0);
      // The reference height is typed only when its field is enabled; when it is not, the REF word
      // is ignored.
      if (dialog.edit("name", words[1]) &&
          (!dialog.field("refHt")->enabled || dialog.edit("refHt", words[2])) &&
          dialog.edit("height", words[3]))
        dialog.ok();
      // If a field refused its text, the dialog is still open and is cancelled, so nothing
      // changes.
      if (dialog.state() == SheetState::Open) dialog.cancel();
    };
    commands_.dispatchCommand(cmd::kEditLevel);
    // A step still set after the dispatch means no sheet reached run(Sheet&), so the dialog never
    // opened.
    if (sheetStep_) {
      sheetStep_ = nullptr;
      return fail("level-data: the level data dialog did not open");
    }
    return true;
  }
  if (verb == "delete-box") {
    const std::string why = deleteBoxStep(commands_, commands_.project(), words);
    // An empty reason means success; otherwise the reason becomes the failure.
    return why.empty() || fail(why);
  }
  if (verb == "cursor") return cell([&](CellPos at) { commands_.goToCell(at); });
  if (verb == "click") return cell([&](CellPos at) { commands_.leftClick(at); });
  if (verb == "dblclick") return cell([&](CellPos at) { commands_.doubleClick(at); });
  if (verb == "key") {
    if (words.size() != 2) return fail("key takes one key name");
    std::string name = lower(words[1]);
    bool shift = false, ctrl = false;
    // The prefixes may come in any order and may repeat: "Ctrl+Shift+Up" sets ctrl and then shift
    // and leaves "up".
    for (bool more = true; more;) {
      more = false;
      if (name.starts_with("shift+")) {
        shift = more = true;
        name.erase(0, 6);
      } else if (name.starts_with("ctrl+")) {
        ctrl = more = true;
        name.erase(0, 5);
      }
    }
    const std::optional<SketchKey> key = keyOf(name);
    if (!key) return fail("no key " + words[1]);
    commands_.key(*key, shift, ctrl);
    return true;
  }
  static constexpr std::string_view kSheetVerbs[] = {"page",  "set", "unit",   "choose", "check",
                                                     "press", "ok",  "cancel", "help",   "dump"};
  // A sheet verb with no sheet open gets its own message instead of "unknown action".
  for (std::string_view sheetVerb : kSheetVerbs)
    if (verb == sheetVerb) return fail(verb + " needs an open sheet");
  return fail("unknown action " + inQuotes(words[0]));
}

bool ScriptRunner::runSheetLine(const std::vector<std::string>& words, Sheet& sheet) {
  const std::string verb = lower(words[0]);
  if (verb == "ok" || verb == "cancel" || verb == "help" || verb == "dump") {
    if (words.size() != 1) return fail(verb + " takes nothing more");
    if (verb == "ok")
      sheet.ok();
    else if (verb == "cancel")
      sheet.cancel();
    else if (verb == "help")
      sheet.pressHelpButton();
    else
      dump(sheet);
    return true;
  }
  if (verb == "page") {
    if (words.size() != 2) return fail("page takes a page number or title");
    std::optional<int> index;
    // A page title is tried first, and if titles repeat the last one wins. Failing that, the word
    // is read as an index.
    for (std::size_t p = 0; p < sheet.pageCount(); ++p)
      if (sheet.page(p).title == words[1]) index = static_cast<int>(p);
    if (!index) index = number(words[1]);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sheet.pageCount())
      return fail("no page " + inQuotes(words[1]));
    sheet.goToPage(static_cast<std::size_t>(*index));
    return true;
  }
  if (verb != "set" && verb != "press" && verb != "unit" && verb != "choose" && verb != "check")
    return fail("unknown action " + inQuotes(words[0]) + " in a sheet");
  // Each remaining verb names a field as its first argument, so the field is looked up and checked
  // once for all of them.
  if (words.size() < 2) return fail(verb + " needs a field");
  const Field* field = sheet.field(words[1]);
  if (!field) return fail("no field " + inQuotes(words[1]) + " in " + inQuotes(sheet.caption()));
  if (!field->enabled) return fail("the field " + inQuotes(words[1]) + " is disabled");
  if (verb == "set") {
    if (words.size() > 3) return fail("set takes a field and one text (quote blanks)");
    if (!field->onEdit) return fail("the field " + inQuotes(words[1]) + " takes no text");
    // With no third word the field is set to empty text.
    sheet.edit(field->id, words.size() == 3 ? words[2] : "");
    return true;
  }
  if (verb == "press") {
    if (words.size() != 2) return fail("press takes a field");
    if (!field->onPress) return fail("the field " + inQuotes(words[1]) + " cannot be pressed");
    sheet.press(field->id);
    return true;
  }
  if (words.size() != 3) return fail(verb + " takes a field and a value");
  if (verb == "unit" || verb == "choose") {
    const bool unit = verb == "unit";
    const std::vector<std::string>& entries = unit ? field->units : field->choices;
    const std::optional<int> entry = entryOf(entries, words[2]);
    // The entry must be in range and the field must take this kind of change; otherwise the line
    // fails.
    if (!entry || *entry < 0 || static_cast<std::size_t>(*entry) >= entries.size() ||
        !(unit ? static_cast<bool>(field->onUnit) : static_cast<bool>(field->onChoose)))
      return fail("no " + verb + " " + inQuotes(words[2]) + " in " + inQuotes(words[1]));
    if (unit)
      sheet.changeUnit(field->id, *entry);
    else
      sheet.choose(field->id, *entry);
    return true;
  }
  if (verb == "check") {
    const std::string state = lower(words[2]);
    // Only "on" and "off" are accepted, without regard to case, and only on a field that has a
    // check handler.
    if ((state != "on" && state != "off") || !field->onCheck)
      return fail("check takes a check box and on or off");
    sheet.check(field->id, state == "on");
    return true;
  }
  return fail("unknown action " + inQuotes(words[0]) + " in a sheet");
}

void ScriptRunner::dump(const Sheet& sheet) {
  out_ << "sheet " << inQuotes(sheet.caption()) << '\n';
  for (std::size_t p = 0; p < sheet.pageCount(); ++p) {
    const Page& page = sheet.page(p);
    // "page*" marks the current page.
    out_ << (p == sheet.currentPage() ? "page* " : "page ") << p << ' ' << inQuotes(page.title)
         << '\n';
    for (const auto& f : page.fields) {
      out_ << "  " << f->id << ' ' << kKindNames[static_cast<int>(f->kind)] << ' '
           << inQuotes(f->label) << " text=" << inQuotes(f->text);
      // The unit is printed only when its index names one of the field's units.
      if (f->unit >= 0 && static_cast<std::size_t>(f->unit) < f->units.size())
        out_ << " unit=" << inQuotes(f->units[static_cast<std::size_t>(f->unit)]);
      if (f->kind == FieldKind::Check) out_ << (f->checked ? " on" : " off");
      if (!f->choices.empty()) {
        out_ << " choices=";
        // Choices are joined by '|'; '*' marks the selected one and '-' an unavailable one, so
        // "choices=*A|-B|C" means A is selected and B is unavailable.
        for (std::size_t c = 0; c < f->choices.size(); ++c)
          out_ << (c ? "|" : "") << (static_cast<int>(c) == f->selected ? "*" : "")
               << (std::find(f->unavailable.begin(), f->unavailable.end(), static_cast<int>(c)) !=
                           f->unavailable.end()
                       ? "-"
                       : "")
               << f->choices[c];
      }
      if (f->kind == FieldKind::ColourSwatch)
        out_ << " rgb=" << int(f->colour.red) << ',' << int(f->colour.green) << ','
             << int(f->colour.blue);
      if (!f->enabled) out_ << " disabled";
      if (!f->visible) out_ << " hidden";
      if (!f->tooltip.empty()) out_ << " tooltip=" << inQuotes(f->tooltip);
      out_ << '\n';
    }
  }
}

}  // namespace mz
