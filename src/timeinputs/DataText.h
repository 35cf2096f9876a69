#pragma once
// The text of a data file held in memory and handed out by lines and tokens, with the line
// number of what was read last, so that every problem names the file and the line. Tokens are
// separated by blanks, tabs and commas; "!" before a token starts a comment to the line's end;
// a line whose first token begins with "*" ends the data.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mz {

class ErrorReporter;

class DataText {
 public:
  DataText(ErrorReporter& reporter, std::filesystem::path path);

  // Reads the whole file; false after " Could not open file: " when it cannot be read.
  bool load();
  // Text given directly, as if it were the file's contents.
  void loadText(std::string text);

  // The next line whole (without its line end), comment or not; nothing at the end of the text.
  std::optional<std::string_view> wholeLine();
  // The next line holding a token, split into `tokens`; returns the number of tokens found,
  // which is tokens.size() + 1 when there are more than fit. Nothing at the end of the data.
  std::optional<std::size_t> dataLine(std::span<std::string_view> tokens);
  // The next token, across lines; nothing at the end of the data.
  std::optional<std::string_view> token();
  // True when the rest of the current line holds no token (the cursor moves past it).
  bool restOfLineEmpty();

  int line() const { return line_; }
  const std::filesystem::path& path() const { return path_; }
  ErrorReporter& reporter() { return reporter_; }

  // Reports an ERROR: the text, then the file and the line read last.
  void error(std::string_view text);
  // The same, for a problem found when the data ended.
  void errorAtEnd(std::string_view text);

 private:
  // Splits one line into tokens as dataLine does.
  static std::size_t split(std::string_view text, std::span<std::string_view> tokens);

  ErrorReporter& reporter_;
  std::filesystem::path path_;
  std::string data_;
  std::size_t cursor_ = 0;
  int line_ = 0;
  bool ended_ = false;    // a "*" line was met
  bool midLine_ = false;  // token() stopped inside a line
};

}  // namespace mz
