/*
 * Holds the whole file in one string and walks it with a cursor. wholeLine and dataLine take whole
 * lines, while token can stop inside a line and marks that with midLine_; the next line read then
 * first discards the rest of that line. line_ counts each line entered and is what error and
 * errorAtEnd quote. A token starting with "*" sets ended_, after which token, wholeLine and
 * dataLine give nothing.
 */
#include "timeinputs/DataText.h"

#include <fstream>
#include <sstream>

#include "foundation/Heap.h"

namespace mz {

namespace {

bool isSeparator(char c) {
  // Counting '\r' as a separator keeps CRLF line ends from sticking to the last token of a line.
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

}  // namespace

DataText::DataText(ErrorReporter& reporter, std::filesystem::path path)
    : reporter_(reporter), path_(std::move(path)) {}

bool DataText::load() {
  std::ifstream in(path_, std::ios::binary);
  std::error_code ec;
  // is_directory is called with an error_code, so a failure gives false instead of throwing.
  if (!in || std::filesystem::is_directory(path_, ec)) {
    reporter_.report(Severity::Error, {" Could not open file: ", path_.native()});
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  loadText(std::move(text).str());
  return true;
}

void DataText::loadText(std::string text) {
  data_ = std::move(text);
  cursor_ = 0;
  line_ = 0;
  ended_ = false;
  midLine_ = false;
}

std::optional<std::string_view> DataText::wholeLine() {
  // A half-read line left by token() is finished first, and its remaining content is dropped, so
  // that this line starts at a line boundary.
  if (midLine_) restOfLineEmpty();
  if (ended_ || cursor_ >= data_.size()) return std::nullopt;
  const std::size_t end = std::min(data_.find('\n', cursor_), data_.size());
  std::string_view text(data_.data() + cursor_, end - cursor_);
  if (text.ends_with('\r')) text.remove_suffix(1);
  // Without a final '\n', end is data_.size() and the cursor goes one past it. The size checks in
  // the readers then see the end of the text.
  cursor_ = end + 1;
  ++line_;
  return text;
}

std::size_t DataText::split(std::string_view text, std::span<std::string_view> tokens) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    // A "!" at the start of a token begins a comment; a "!" inside a token stays part of it.
    if (i >= text.size() || text[i] == '!') break;
    const std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    // On overflow the count is size + 1 without scanning further. Example: room for 2 and the line
    // "a b c" gives 3.
    if (count == tokens.size()) return count + 1;
    tokens[count++] = text.substr(start, i - start);
  }
  return count;
}

std::optional<std::size_t> DataText::dataLine(std::span<std::string_view> tokens) {
  while (auto text = wholeLine()) {
    std::string_view first;
    // Lines with no token before a comment are skipped. Only the first token is taken here, to
    // test it for "*".
    if (split(*text, std::span(&first, 1)) == 0) continue;
    if (first.starts_with('*')) {
      ended_ = true;
      return std::nullopt;
    }
    return split(*text, tokens);
  }
  return std::nullopt;
}

std::optional<std::string_view> DataText::token() {
  for (;;) {
    if (ended_) return std::nullopt;
    if (!midLine_) {
      if (cursor_ >= data_.size()) return std::nullopt;
      // Each line is counted once when entered, even if it then proves blank or a comment and is
      // skipped below.
      ++line_;
      midLine_ = true;
    }
    while (cursor_ < data_.size() && isSeparator(data_[cursor_])) ++cursor_;
    if (cursor_ >= data_.size()) {
      midLine_ = false;
      return std::nullopt;
    }
    // A line end or a "!" ends the current line: the cursor jumps past the next '\n', and the loop
    // enters the following line.
    if (data_[cursor_] == '\n' || data_[cursor_] == '!') {
      const std::size_t end = data_.find('\n', cursor_);
      cursor_ = end == std::string::npos ? data_.size() : end + 1;
      midLine_ = false;
      continue;
    }
    const std::size_t start = cursor_;
    // The token also stops at '\n', leaving the line end for the next call to find.
    while (cursor_ < data_.size() && !isSeparator(data_[cursor_]) && data_[cursor_] != '\n')
      ++cursor_;
    const std::string_view text(data_.data() + start, cursor_ - start);
    if (text.starts_with('*')) {
      ended_ = true;
      return std::nullopt;
    }
    return text;
  }
}

bool DataText::restOfLineEmpty() {
  // With no half-read line there is nothing to check, so the call does nothing after wholeLine or
  // dataLine.
  if (!midLine_) return true;
  midLine_ = false;
  const std::size_t end = std::min(data_.find('\n', cursor_), data_.size());
  std::string_view first;
  const bool empty =
      split(std::string_view(data_).substr(cursor_, end - cursor_), std::span(&first, 1)) == 0;
  cursor_ = end + 1;
  return empty;
}

void DataText::error(std::string_view text) {
  std::string where = " (";
  where += path_.native();
  where += " line ";
  where += std::to_string(line_);
  where += ')';
  reporter_.report(Severity::Error, {text, where});
}

void DataText::errorAtEnd(std::string_view text) {
  std::string where = " (";
  where += path_.native();
  where += " ends at line ";
  where += std::to_string(line_);
  where += ')';
  reporter_.report(Severity::Error, {text, where});
}

}  // namespace mz
