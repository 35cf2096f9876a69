// mulzon find: the Find window's searches (one record by number or name, or every undefined
// item) printed as the cells Find visits, or the Find & Replace window's Find All printed as
// the listed record numbers.

#include <iostream>
#include <optional>
#include <string>

#include "Command.h"
#include "app/find/FindCells.h"
#include "app/find/ReplaceKinds.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Utils.h"
#include "model/Project.h"

namespace mz::cli {

namespace {

// "PROPERTY=VALUE" split at its last '='; nothing without one.
std::optional<std::pair<std::string, std::string>> propertyValue(const std::string& text) {
  // Splitting at the last '=' turns "Name=a=b" into ("Name=a", "b"). A leading '=' gives nullopt
  // because the property would be empty, while "Name=" gives an empty value.
  const std::size_t at = text.rfind('=');
  if (at == std::string::npos || at == 0) return std::nullopt;
  return std::pair{text.substr(0, at), text.substr(at + 1)};
}

// run chooses between two separate searches, findCells for the Find window and listRecords for
// Find & Replace; both open the project the same way first.
class FindCommand final : public Command {
 public:
  std::string_view name() const override { return "find"; }
  std::string_view summary() const override {
    return "find items as the Find window does (--kind with --number, --name, or the kind "
           "Undefined; prints 'level L row R col C' per cell in the order Find visits them) or "
           "list records as Find & Replace's Find All does (--list KIND with --text "
           "PROPERTY=VALUE, --at-least and --at-most PROPERTY=SI-VALUE, --current-level; prints "
           "one record number per line); exit status 1 when nothing is found";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("--kind", kind_, "a kind of the Find window (Zone, Airflow Path, ...)");
    sub.add_option("--number", number_, "the record number to find");
    sub.add_option("--name", name_, "the text the record's name contains");
    sub.add_option("--list", list_, "a kind of the Find & Replace window");
    sub.add_option("--text", text_, "the text criterion, PROPERTY=VALUE");
    sub.add_option("--at-least", atLeast_, "the numeric criterion's lower value, PROPERTY=VALUE");
    sub.add_option("--at-most", atMost_, "the numeric criterion's upper value, PROPERTY=VALUE");
    sub.add_flag("--current-level", currentLevel_, "only records drawn on the current level");
  }

  ExitStatus run(Session& session) override {
    // Exactly one of --kind and --list must be given; both or neither is a usage error.
    if (kind_.empty() == list_.empty()) {
      std::cerr << "mulzon: find takes either --kind or --list\n";
      return ExitStatus::BadUsage;
    }
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    return kind_.empty() ? listRecords(life) : findCells(life);
  }

 private:
  ExitStatus findCells(ProjectLife& life) {
    std::optional<FindKind> kind;
    // Every kind is compared with no early exit, so if two kinds had the same name the last one
    // would win.
    for (int k = 0; k < kFindKinds; ++k)
      if (findKindName(static_cast<FindKind>(k)) == kind_) kind = static_cast<FindKind>(k);
    if (!kind) {
      std::cerr << "mulzon: no kind \"" << kind_ << "\" to find\n";
      return ExitStatus::BadUsage;
    }
    const Project& project = life.project();
    std::vector<FoundCell> cells;
    // Undefined ignores --number and --name entirely.
    if (*kind == FindKind::Undefined) {
      cells = findUndefined(project, life.pad());
    } else if (!name_.empty()) {
      if (!findsByName(*kind)) {
        std::cerr << "mulzon: " << kind_ << " has no names to find\n";
        return ExitStatus::BadUsage;
      }
      cells = findByName(project, life.pad(), *kind, name_);
    } else if (number_ > 0) {
      // A number search yields at most one cell, and none when findByNumber finds nothing.
      if (auto cell = findByNumber(project, life.pad(), *kind, number_)) cells.push_back(*cell);
    } else {
      std::cerr << "mulzon: find --kind needs --number or --name\n";
      return ExitStatus::BadUsage;
    }
    // Find visits the most recently found cell first.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      const Level* level = project.levels.find(it->level);
      // A cell whose level cannot be found prints level 0.
      std::cout << "level " << (level ? level->number : 0) << " row " << it->row << " col "
                << it->column << '\n';
    }
    return cells.empty() ? ExitStatus::Failure : ExitStatus::Success;
  }

  ExitStatus listRecords(ProjectLife& life) {
    std::optional<ReplaceKind> kind;
    for (int k = 0; k < kReplaceKinds; ++k)
      if (replaceKindName(static_cast<ReplaceKind>(k)) == list_) kind = static_cast<ReplaceKind>(k);
    if (!kind) {
      std::cerr << "mulzon: no kind \"" << list_ << "\" to list\n";
      return ExitStatus::BadUsage;
    }
    const Project& project = life.project();
    std::optional<TextCriterion> text;
    if (!text_.empty()) {
      const auto pv = propertyValue(text_);
      if (!pv) return usage("--text takes PROPERTY=VALUE");
      // -1 is the default colour until a Color criterion sets it below.
      text = TextCriterion{pv->first, pv->second, -1};
      // A colour criterion names its colour by its number (-1: the default colour).
      if (text->property == "Color") {
        const auto n = parseInteger(text->value);
        if (!n) return usage("Color takes a colour number");
        text->colour = static_cast<int>(*n);
      }
    }
    std::optional<NumericCriterion> number;
    for (const auto& [option, range] :
         {std::pair{&atLeast_, Range::AtLeast}, std::pair{&atMost_, Range::AtMost}}) {
      if (option->empty()) continue;
      const auto pv = propertyValue(*option);
      const auto value = pv ? parseReal(pv->second) : std::nullopt;
      if (!value) return usage("--at-least and --at-most take PROPERTY=VALUE");
      // The first option given creates the criterion and the second must name the same property.
      // With both, the range becomes Between: --at-least Height=2 --at-most Height=5 sets lower 2
      // and upper 5.
      if (!number) number = NumericCriterion{pv->first, range, 0.0, 0.0};
      if (number->property != pv->first) return usage("one numeric property at a time");
      if (number->range != range) number->range = Range::Between;
      (range == Range::AtLeast ? number->lower : number->upper) = *value;
    }
    std::vector<int> records;
    if (currentLevel_) {
      // When the current level cannot be found, records stays empty and the command exits with
      // Failure.
      if (const Level* level = project.levels.find(project.currentLevel))
        records = recordsOnLevel(project, life.pad(), *level, locateKind(*kind), locateAs(*kind));
    } else {
      records = kindRecords(project, *kind);
    }
    bool found = false;
    for (int n : records) {
      // Numbers of records that no longer exist are skipped before the criteria are tested.
      if (!recordExists(project, *kind, n)) continue;
      if (text && !meetsText(project, *kind, n, *text)) continue;
      if (number && !meetsNumber(project, *kind, n, *number)) continue;
      std::cout << n << '\n';
      found = true;
    }
    return found ? ExitStatus::Success : ExitStatus::Failure;
  }

  // Usage errors exit with BadUsage, not Failure, unlike an empty search result.
  ExitStatus usage(std::string_view text) {
    std::cerr << "mulzon: " << text << '\n';
    return ExitStatus::BadUsage;
  }

  std::string project_;
  std::string kind_;
  int number_ = 0;
  std::string name_;
  std::string list_;
  std::string text_;
  std::string atLeast_;
  std::string atMost_;
  bool currentLevel_ = false;
};

}  // namespace

std::unique_ptr<Command> makeFindCommand() {
  return std::make_unique<FindCommand>();
}

}  // namespace mz::cli
