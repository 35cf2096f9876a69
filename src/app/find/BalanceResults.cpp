/*
 * Reads the engine's balance file beside a project file, then applies or lists its results.
 * readBalanceFile checks that the file exists and is not older than the project. It then reads a
 * status and the items up to "end", checking each number against the project's terminals or fan
 * segments before keeping anything. applyDuctBalance relies on that check when it follows
 * junctions, segments and elements from the numbers. Statuses 0 and 1 write coefficients, and fan
 * flows if the user agrees, then list terminals above their maximum. Statuses 3 and 4 list the
 * file's terminals, status 5 lists terminals or fans by the user's answer, and any other status
 * does nothing more.
 */
#include "app/find/BalanceResults.h"

#include <cmath>
#include <system_error>

#include "foundation/Heap.h"
#include "foundation/Utils.h"
#include "model/Project.h"

namespace mz {

namespace {

namespace fs = std::filesystem;

// The engine writes a constant volume fan's flow times this density.
constexpr double kFileDensity = 1.2041;
// The fans: "dct_fan", then the constant mass ("dct_cmf") and volume ("dct_cvf") flow fans.
constexpr std::int16_t kDuctFanType = kFirstDuctType + 4;
// fanOf treats every element type from kDuctFanType through kDuctCvfType as a fan.
constexpr std::int16_t kDuctCvfType = kFirstDuctType + 6;

// Null when the segment is missing, its element is missing, or the element's type is outside the
// fan range, so a number naming any other segment is refused.
const DuctElement* fanOf(const Project& project, int segment) {
  const DuctSegment* seg = project.ducts.at(segment);
  const DuctElement* element = seg ? project.ductElements.find(seg->element) : nullptr;
  if (!element || element->type < kDuctFanType || element->type > kDuctCvfType) return nullptr;
  return element;
}

// Stale when the balance file's time cannot be read, or when the project file's time can be read
// and is newer; an unreadable project time alone does not make the file stale.
bool stale(const fs::path& projectFile, const fs::path& balanceFile) {
  std::error_code e1, e2;
  const auto project = fs::last_write_time(projectFile, e1);
  const auto balance = fs::last_write_time(balanceFile, e2);
  return e2 || (!e1 && project > balance);
}

// Reports the fault, with the item it concerns (0: none); false.
bool bad(ErrorReporter& reporter, const fs::path& file, std::string_view what, int item = 0) {
  std::string text = "The balance file ";
  text += file.string();
  text += ' ';
  text += what;
  if (item > 0) {
    text += ' ';
    text += std::to_string(item);
  }
  text += '.';
  reporter.report(Severity::Error, {text});
  return false;
}

// Reads the items up to "end"; false after a report at the first that does not fit.
bool readItems(ErrorReporter& reporter, TokenReader& in, const Project& project,
               const fs::path& file, BalanceFileData& data) {
  // Each item is a word ("trm" for a terminal, anything else for a fan segment), a number from 1
  // to 1,000,000,000, then 2 values, or 3 for a kDuctFanType fan.
  for (;;) {
    const std::optional<std::string> word = in.next();
    if (!word) return bad(reporter, file, "ends before its \"end\" line");
    if (*word == "end") return true;
    BalanceItem item;
    item.terminal = *word == "trm";
    const std::optional<std::string> numberText = in.next();
    const std::optional<std::int64_t> number =
        numberText ? parseInteger(*numberText) : std::nullopt;
    if (!number || *number <= 0 || *number > 1'000'000'000)
      return bad(reporter, file, "has a line without an item number");
    item.number = int(*number);
    std::size_t count = 2;
    if (item.terminal) {
      const Junction* j = project.junctions.at(item.number);
      if (!j || !j->isTerminal())
        return bad(reporter, file, "names a terminal the project does not hold:", item.number);
    } else {
      const DuctElement* fan = fanOf(project, item.number);
      if (!fan)
        return bad(reporter, file,
                   "names a duct segment that is no fan of the project:", item.number);
      if (fan->type == kDuctFanType) count = 3;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const std::optional<std::string> text = in.next();
      const std::optional<double> v = text ? parseReal(*text) : std::nullopt;
      if (!v || !std::isfinite(*v))
        return bad(reporter, file, "has a value missing or not a number for item", item.number);
      item.values.push_back(*v);
    }
    data.items.push_back(std::move(item));
  }
}

// Collects, in file order, the numbers of the terminal items or, with `terminals` false, of the
// fan items, and sets the listing kind to match.
void listTerminals(const BalanceFileData& data, bool terminals, BalanceListing& listing) {
  listing.kind = terminals ? ReplaceKind::Terminal : ReplaceKind::DuctSegment;
  for (const BalanceItem& item : data.items)
    if (item.terminal == terminals) listing.numbers.push_back(item.number);
}

}  // namespace

std::optional<BalanceFileData> readBalanceFile(ErrorReporter& reporter, const Project& project,
                                               const fs::path& projectFile) {
  fs::path file = projectFile;
  // For example, a project file plant.prj gives plant.bal in the same folder.
  file.replace_extension(".bal");
  std::error_code error;
  // A missing or stale file returns nothing and reports nothing.
  if (!fs::is_regular_file(file, error) || stale(projectFile, file)) return std::nullopt;
  TokenReader in(reporter);
  if (!in.open(file)) return std::nullopt;
  BalanceFileData data;
  const std::optional<std::string> status = in.next();
  const std::optional<std::int64_t> value = status ? parseInteger(*status) : std::nullopt;
  // The status must be an integer from 0 to 1000; anything else is reported and ends the read.
  if (!value || *value < 0 || *value > 1000) {
    bad(reporter, file, "does not begin with its status");
    return std::nullopt;
  }
  data.status = int(*value);
  if (!readItems(reporter, in, project, file, data)) return std::nullopt;
  // Coefficients to be applied must be losses.
  if (data.status <= 1)
    for (const BalanceItem& item : data.items)
      if (item.values.back() < 0.0 || (!item.terminal && item.values.front() < 0.0)) {
        // With status 0 or 1, every item's last value and each fan item's first value must not be
        // negative; one such item rejects the whole file.
        bad(reporter, file, "gives a negative value to apply for item", item.number);
        return std::nullopt;
      }
  return data;
}

BalanceOutcome applyDuctBalance(ErrorReporter& reporter, Project& project,
                                const fs::path& projectFile,
                                const std::function<void(const BalanceListing&)>& list) {
  BalanceOutcome out;
  const std::optional<BalanceFileData> data = readBalanceFile(reporter, project, projectFile);
  if (!data) return out;
  out.read = true;
  BalanceListing listing;
  // `show` does nothing for an empty listing; otherwise it passes the listing to `list` if set,
  // keeps it in the outcome and shows the notice.
  auto show = [&](const char* notice) {
    if (listing.numbers.empty()) return;
    if (list) list(listing);
    out.listing = listing;
    reporter.showMessage(0, {notice});
  };
  // Status 2 and any status above 5 only report that the file was read.
  switch (data->status) {
    case 0:
    case 1: {
      // Declining the first question returns with read true and modified false, and the project is
      // untouched.
      if (!reporter.askYesNo(balancemsg::kReplaceCoefficients)) return out;
      // Terminal coefficients below are written whatever the answer to this question; it governs
      // only the fans.
      const bool fans = reporter.askYesNo(balancemsg::kUpdateFans);
      for (const BalanceItem& item : data->items) {
        if (item.terminal) {
          // readBalanceFile has checked every terminal number against this same project, so at()
          // finds a junction here.
          project.junctions.at(item.number)->terminal.balanceCoefficient =
              float(item.values.back());
          continue;
        }
        DuctSegment* seg = project.ducts.at(item.number);
        DuctElement* element = project.ductElements.find(seg->element);
        auto* flow = std::get_if<ConstantFlowData>(&element->typeData.model);
        // A plain fan, an element without ConstantFlowData, and every fan when the user said no
        // all keep their flow.
        if (!fans || element->type == kDuctFanType || !flow) continue;
        const double F = item.values.front();
        // The file holds a volume fan's flow times kFileDensity, so 2.4082 becomes 2.4082 / 1.2041
        // = 2; a mass flow fan takes the value as it is.
        flow->flow = float(element->type == kDuctCvfType ? F / kFileDensity : F);
      }
      // Marked modified once the user accepts, even when the file holds no items.
      out.modified = project.marks.modified = true;
      listing.kind = ReplaceKind::Terminal;
      // The scan covers every terminal of the project, not only those named in the file.
      for (int n = 1; n <= project.junctions.count(); ++n) {
        const Junction* j = project.junctions.at(n);
        if (j && j->isTerminal() &&
            j->terminal.balanceCoefficient > j->terminal.maxBalanceCoefficient)
          listing.numbers.push_back(n);
      }
      show(balancemsg::kAboveMaximum);
      break;
    }
    case 3:
    case 4:
      listTerminals(*data, true, listing);
      show(balancemsg::kInvalidTerminals);
      break;
    case 5: {
      // YES lists the file's terminal items; NO lists its fan items.
      const bool terminals = reporter.askYesNo(balancemsg::kTerminalsOrFans);
      listTerminals(*data, terminals, listing);
      show(balancemsg::kInvalidListed);
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace mz
