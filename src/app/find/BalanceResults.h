#pragma once
// The step after a duct balance run: the engine's balance file read back, its balance loss
// coefficients and fan flows written into the project with the user's consent, and the terminals
// or fans it names listed in the Find & Replace window.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/find/ReplaceKinds.h"

namespace mz {

class ErrorReporter;
class Project;

namespace balancemsg {
inline constexpr const char* kReplaceCoefficients =
    "Replace terminal balance coefficients\nwith system balance results?";
inline constexpr const char* kUpdateFans =
    "Update flow rates of constant flow fans\nwith system balance results?";
inline constexpr const char* kAboveMaximum =
    "The terminals listed in the find/replace dialog have balance coefficients that are greater "
    "than their max balance coefficient values.";
inline constexpr const char* kInvalidTerminals =
    "Invalid terminals will be listed\nin Search Results.";
inline constexpr const char* kTerminalsOrFans =
    "Answer YES to show invalid terminals\n       NO  to show invalid fans";
inline constexpr const char* kInvalidListed =
    "The search results given are the terminals which are invalid.";
}  // namespace balancemsg

// One line of the file after the status: a terminal ("trm") or a fan's duct segment.
struct BalanceItem {
  bool terminal = true;
  int number = 0;
  std::vector<double> values;
};

struct BalanceFileData {
  int status = 0;
  std::vector<BalanceItem> items;
};

// PROJECT.bal beside the project file. Nothing, silently, when it is missing or older than the
// project file; nothing after an error naming the fault when it does not fit the project (a
// number that is not a terminal or a fan segment, a value missing or not a number), so that
// none of it is applied.
std::optional<BalanceFileData> readBalanceFile(ErrorReporter& reporter, const Project& project,
                                               const std::filesystem::path& projectFile);

struct BalanceListing {
  ReplaceKind kind = ReplaceKind::Terminal;
  std::vector<int> numbers;
};

struct BalanceOutcome {
  bool read = false;      // the file was read
  bool modified = false;  // coefficients or flows were written into the project
  std::optional<BalanceListing> listing;
};

// Reads the balance file and acts on its status: asks whether to apply the coefficients and
// the fan flows, and lists through `list` (which opens the Find & Replace window) the terminals
// above their maximum, or the terminals or fans the engine found invalid, each with its notice.
BalanceOutcome applyDuctBalance(ErrorReporter& reporter, Project& project,
                                const std::filesystem::path& projectFile,
                                const std::function<void(const BalanceListing&)>& list);

}  // namespace mz
