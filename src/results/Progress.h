#pragma once
// The progress lines the simulation engine writes on its standard output and the front end
// reads: "PROGRESS <percent>", optionally followed by a blank and free text (the simulated date
// and time). Any other line is a message.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace mz {

inline constexpr std::string_view kProgressWord = "PROGRESS";

struct Progress {
  int percent = 0;  // 0..100
  std::string text;
};

// The line without its line end; the percent is held to 0..100.
inline std::string progressLine(int percent, std::string_view text = {}) {
  std::string line(kProgressWord);
  line += ' ';
  line += std::to_string(std::clamp(percent, 0, 100));
  if (!text.empty()) {
    line += ' ';
    line += text;
  }
  return line;
}

// The progress a line reports, or nothing for any other line (a message). A line end left on
// the line is ignored.
inline std::optional<Progress> parseProgressLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (!line.starts_with(kProgressWord)) return std::nullopt;
  line.remove_prefix(kProgressWord.size());
  if (line.empty() || line.front() != ' ') return std::nullopt;
  line.remove_prefix(1);
  Progress p;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), p.percent);
  if (ec != std::errc() || p.percent < 0 || p.percent > 100) return std::nullopt;
  std::string_view rest(end, std::size_t(line.data() + line.size() - end));
  if (!rest.empty()) {
    if (rest.front() != ' ') return std::nullopt;
    p.text = rest.substr(1);
  }
  return p;
}

}  // namespace mz
