#pragma once
// The user manual: Markdown pages, one per help topic. Help Contents opens the contents page,
// a dialog's Help button or F1 the page of its topic. The topic numbers are the program's own
// and are printed at the top of each page, so that a user can quote them.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mz {

struct HelpTopic {
  int number;
  std::string_view page;   // the file inside the manual folder
  std::string_view title;  // the page's first heading
};

inline constexpr int kHelpContentsTopic = 1000;
inline constexpr int kGettingStartedTopic = 1001;

// Every topic of the manual, in contents order.
std::span<const HelpTopic> helpTopics();

// The topic of a number; nothing for a number the manual does not have.
const HelpTopic* findHelpTopic(int number);

// The topic of a dialog's help context (the name its sheet carries). Element sheets carry
// their model in the name ("afe_plr_orfc"), so a family's prefix leads to the family's page.
// Nothing for a context the manual does not know.
std::optional<int> helpTopicOfContext(std::string_view context);

// The folders where the manual may be, in the order they are tried: beside an installed
// program (bin/../share/doc/mulzonw/manual), then the source tree's manual/ of a build.
std::vector<std::filesystem::path> manualCandidates(const std::filesystem::path& programDirectory);

// The first candidate that holds the contents page.
std::optional<std::filesystem::path> findManualFolder(
    const std::filesystem::path& programDirectory);

// The page of a topic inside `manual`, when the topic is known and its file is there.
std::optional<std::filesystem::path> helpPagePath(const std::filesystem::path& manual, int topic);

}  // namespace mz
