/*
 * Splits the old text once into lines, each keeping its raw view and its tokens, and then moves a
 * cursor (line_, token_) through them with token, first, wholeLine and record, while copySection,
 * skipSection and end rely on the "-999" line that ends each section. Lines and tokens are views
 * into the given text, so that text must outlive the reader. Every fault throws ConvertFault with
 * the cursor's 1-based line. NewText appends each output line together with one origin entry, so
 * its origins stay parallel to the lines of its text.
 */
#include "prjfile/ConvText.h"

#include <cmath>
#include <utility>

#include "foundation/Formats.h"
#include "foundation/Utils.h"

namespace mz {

namespace {

// Spaces, tabs, commas, carriage returns and NUL bytes all separate tokens, so "1,2 3" gives three
// tokens.
bool separates(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\0';
}

}  // namespace

// Comment and blank lines are kept with no tokens, so a line's index plus 1 is always its line in
// the file. The line holding a "*" token is kept with the tokens before it, and nothing after that
// line is stored.
OldText::OldText(std::string_view text) {
  bool ended = false;
  while (!text.empty() && !ended) {
    const std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    // A last line without a newline takes the rest of the text and ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line{raw, {}};
    std::size_t k = 0;
    while (k < raw.size()) {
      while (k < raw.size() && separates(raw[k])) ++k;
      if (k == raw.size()) break;
      // A comment runs to the line end; a token beginning with "*" ends the data.
      if (raw[k] == '!') break;
      if (raw[k] == '*') {
        ended = true;
        break;
      }
      const std::size_t start = k;
      while (k < raw.size() && !separates(raw[k])) ++k;
      line.tokens.push_back(raw.substr(start, k - start));
    }
    lines_.push_back(std::move(line));
  }
}

void OldText::fault(std::string message) const {
  throw ConvertFault{lineNumber(), std::move(message)};
}

// Skips blank and comment-only lines; at the end of the text it returns false and leaves the
// cursor where it was.
bool OldText::nextLineWithToken() {
  std::size_t l = line_ + 1;
  while (l < lines_.size() && lines_[l].tokens.empty()) ++l;
  if (l >= lines_.size()) return false;
  line_ = l;
  token_ = 0;
  return true;
}

std::string OldText::token() {
  if (line_ < lines_.size() && token_ < lines_[line_].tokens.size())
    return std::string(lines_[line_].tokens[token_++]);
  if (!nextLineWithToken()) fault("PRJ read error: the file ends early");
  return std::string(lines_[line_].tokens[token_++]);
}

std::string OldText::first() {
  if (!nextLineWithToken()) fault("PRJ read error: the file ends early");
  return std::string(lines_[line_].tokens[token_++]);
}

// Only lines whose first character is "!" are skipped, so a blank line comes back as an empty
// string. Setting token_ past the end makes the next token() start on a new line.
std::string OldText::wholeLine() {
  std::size_t l = line_ + 1;
  while (l < lines_.size() && lines_[l].raw.starts_with('!')) ++l;
  if (l >= lines_.size()) fault("PRJ read error: the file ends early");
  line_ = l;
  token_ = lines_[l].tokens.size();
  return std::string(lines_[l].raw);
}

Fields OldText::record(std::size_t expected) {
  // Because first() always moves to a new line, tokens left on the current line are dropped rather
  // than read into this record.
  Fields fields{first()};
  for (std::string& f : restOfLine()) fields.push_back(std::move(f));
  if (expected != 0 && fields.size() != expected)
    fault(cformat("Expected %zu values on the line, found %zu", expected, fields.size()));
  return fields;
}

Fields OldText::restOfLine() {
  Fields fields;
  if (line_ >= lines_.size()) return fields;
  const auto& tokens = lines_[line_].tokens;
  for (; token_ < tokens.size(); ++token_) fields.emplace_back(tokens[token_]);
  return fields;
}

long OldText::integer(std::string_view token) const {
  const std::optional<std::int64_t> v = parseInteger(token);
  // Checks the 32-bit range before the cast, so the result fits even where long is 32 bits.
  if (!v || *v < -2147483648LL || *v > 2147483647LL) {
    std::string message = "Bad integer value: ";
    message += token;
    fault(std::move(message));
  }
  return static_cast<long>(*v);
}

double OldText::real(std::string_view token) const {
  const std::optional<double> v = parseReal(token);
  if (!v || !std::isfinite(*v)) {
    std::string message = "Bad float value: ";
    message += token;
    fault(std::move(message));
  }
  return *v;
}

long OldText::count() {
  const std::string t = first();
  const long n = integer(t);
  if (n < 0) fault(cformat("Invalid count: %ld", n));
  return n;
}

void OldText::end() {
  // The "-999" has to be the first token of a new line.
  if (first() != "-999") fault("PRJ read error: the end of the section (-999) is missing");
}

std::size_t OldText::sectionEnd() {
  // Matches on the raw text, so the first line after the current one that begins with "-999" ends
  // the section. When none is found, the cursor moves to the last line so that the fault names it.
  for (std::size_t l = line_ + 1; l < lines_.size(); ++l)
    if (lines_[l].raw.starts_with("-999")) return l;
  line_ = lines_.empty() ? 0 : lines_.size() - 1;
  fault("PRJ read error: the end of the section (-999) is missing");
}

void OldText::copySection(NewText& out) {
  const std::size_t last = sectionEnd();
  // Copies raw lines, comments and blanks included, each with its own 1-based line as the origin;
  // the end line is written as plain "-999", dropping anything that followed it.
  for (std::size_t l = line_ + 1; l < last; ++l) out.line(lines_[l].raw, static_cast<int>(l) + 1);
  out.line("-999", static_cast<int>(last) + 1);
  line_ = last;
  token_ = lines_[last].tokens.size();
}

void OldText::skipSection() {
  line_ = sectionEnd();
  token_ = lines_[line_].tokens.size();
}

void NewText::line(std::string_view text, int origin) {
  text_.append(text);
  text_.push_back('\n');
  origins_.push_back(origin);
}

void NewText::fields_(const Fields& fields, int origin) {
  std::string text;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) text.push_back(' ');
    text.append(fields[k]);
  }
  line(text, origin);
}

void NewText::count(long n, std::string_view label) {
  std::string text = cformat("%ld ! ", n);
  text.append(label);
  text.append(":");
  line(text);
}

// 3.0 gives "3", 2.5 gives "2.5" through %.7g, and 1e20 gives "1e+20" because whole numbers from
// 1e15 up take the %.7g path.
std::string convertedNumber(double value) {
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return cformat("%.0f", value);
  return cformat("%.7g", value);
}

}  // namespace mz
