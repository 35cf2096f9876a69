#pragma once
// The text of an older file being converted and the text of its next version. The old text is
// read token by token with the rules of the file readers ("!" starts a comment, a token beginning
// with "*" ends the data); every fault names the line of the old file it was found on. Used by
// the project file converters; library files share the same frame.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mz {

// A fault that stops a conversion: the line (1 for the first) and what is wrong there.
struct ConvertFault {
  int line;
  std::string message;
};

// The fields of one record line, as text; the values the conversion does not change are kept
// as they were written.
using Fields = std::vector<std::string>;

class NewText;

// A field given a new value. A moved string, not a literal assigned in place: g++ 12 warns
// falsely (-Wrestrict) about the latter when inlined.
inline void setField(std::string& field, std::string value) {
  field = std::move(value);
}

class OldText {
 public:
  explicit OldText(std::string_view text);

  // The 1-based number of the line the reader is on.
  int lineNumber() const { return static_cast<int>(line_) + 1; }
  [[noreturn]] void fault(std::string message) const;

  // The next token, wherever it is.
  std::string token();
  // The first token of the next line that holds one.
  std::string first();
  // The next line whole (without its line end), lines beginning with "!" skipped.
  std::string wholeLine();
  // The record on the next line that holds a token: all its tokens. A line of another number of
  // fields than `expected` (when given) is a fault.
  Fields record(std::size_t expected = 0);
  // The tokens left on the current line.
  Fields restOfLine();

  long integer(std::string_view token) const;
  double real(std::string_view token) const;
  // A count as the first token of a new line: a whole number of at least 0.
  long count();
  // The "-999" line that ends every section.
  void end();

  // Copies the lines after the current one through the first that begins with "-999", that
  // line written as "-999"; the reader is left on it.
  void copySection(NewText& out);
  void skipSection();

  struct Mark {
    std::size_t line, token;
  };
  Mark mark() const { return {line_, token_}; }
  void reset(Mark m) {
    line_ = m.line;
    token_ = m.token;
  }

 private:
  struct Line {
    std::string_view raw;
    std::vector<std::string_view> tokens;
  };
  bool nextLineWithToken();
  std::size_t sectionEnd();

  std::vector<Line> lines_;
  std::size_t line_ = 0;
  std::size_t token_ = 0;
};

// The converted text, written line by line. Each line remembers the line of the old text it was
// made from (by default the line the reader is on), so that a fault found in a later step can
// name the line of the file the user opened.
class NewText {
 public:
  explicit NewText(const OldText& in) : in_(in) {}
  void line(std::string_view text) { line(text, in_.lineNumber()); }
  void line(std::string_view text, int origin);
  void fields(const Fields& fields) { fields_(fields, in_.lineNumber()); }
  void fields(const Fields& fields, int origin) { fields_(fields, origin); }
  // "%d ! <label>:"
  void count(long n, std::string_view label);
  void end() { line("-999"); }
  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }
  // For every line written, the 1-based line of the old text it came from.
  const std::vector<int>& origins() const { return origins_; }

 private:
  void fields_(const Fields& fields, int origin);

  const OldText& in_;
  std::string text_;
  std::vector<int> origins_;
};

// A number for the converted text: whole numbers as integers, others with the precision of the
// single-precision values the project keeps.
std::string convertedNumber(double value);

}  // namespace mz
