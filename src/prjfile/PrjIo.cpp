/*
 * Holds the out-of-line members of PrjOutput and PrjInput. The output side appends count lines,
 * checked names and single-line text to the shared text, and turns faults into ERROR reports while
 * still writing. The input side reads counts, record numbers, names, lines and the -999 section
 * end through the TokenReader, checking each one against the file size or an expected value. Every
 * fault goes to the reporter, and failed() turns true once any error is counted, so later reads
 * can stop at the first one.
 */
#include "prjfile/PrjIo.h"

namespace mz {

void PrjOutput::count(long n, std::string_view label) {
  // E.g. count(3, "zones") writes "3 ! zones:" and ends the line.
  format("%ld ! ", n);
  text_.append(label);
  text_.append(":\n");
}

std::string_view PrjOutput::checkedName(std::string_view name, std::size_t size) {
  // size is exclusive, so a name of exactly `size` characters is already too long. A bad name is
  // reported but returned unchanged, so it is written anyway.
  bool bad = name.empty() || name.size() >= size || name.front() == '*' || name.front() == '!';
  for (char c : name)
    if (c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r') bad = true;
  if (bad)
    reporter_.report(Severity::Error,
                     {cformat("Invalid name: \"%.*s\"", int(name.size()), name.data())});
  return name;
}

void PrjOutput::name(std::string_view name, std::size_t size) {
  text_.append(checkedName(name, size));
}

std::string PrjOutput::lineText(std::string_view text, std::size_t limit) const {
  std::string line;
  // The leading blank counts toward the limit: "!abcd" with limit 5 becomes " !abc".
  if (!text.empty() && text.front() == '!') line.push_back(' ');
  for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  if (line.size() > limit) line.resize(limit);
  return line;
}

void PrjOutput::wholeLine(std::string_view text, std::size_t limit) {
  text_.append(lineText(text, limit));
  text_.push_back('\n');
}

void PrjOutput::error(std::string_view message, long number) {
  reporter_.report(Severity::Error, {message, formatInt(number)});
}

std::optional<int> PrjInput::count() {
  std::int32_t n = in.readInt(ReadMode::FirstOfNextLine);
  if (failed()) return std::nullopt;
  // Besides being non-negative, a count is bounded by size_, given at construction.
  if (n < 0 || static_cast<std::size_t>(n) > size_) {
    error("Invalid count in project file: ", n);
    return std::nullopt;
  }
  return n;
}

std::optional<int> PrjInput::countNext(std::size_t limit) {
  std::int32_t n = in.readInt(ReadMode::NextToken);
  if (failed()) return std::nullopt;
  const bool bounded = limit != kAnyCount;
  if (n < 0 || static_cast<std::size_t>(n) > size_ ||
      (bounded && static_cast<std::size_t>(n) > limit)) {
    error(bounded ? cformat("More than %zu points or entries: ", limit) : "Invalid count: ", n);
    return std::nullopt;
  }
  return n;
}

bool PrjInput::end() {
  std::string token;
  // The section end must be the -999 token on a new line; any other token, or a failed read, gives
  // the generic LOG-file error.
  if (in.readToken(token, ReadMode::FirstOfNextLine) && parseInteger(token) == kEndOfSection)
    return true;
  reporter.report(Severity::Error, {"PRJ read error; see LOG file"});
  return false;
}

bool PrjInput::number(int expected, std::string_view mismatch) {
  std::int32_t n = in.readInt(ReadMode::FirstOfNextLine);
  if (failed()) return false;
  if (n != expected) {
    // The report names the expected number, not the one read.
    error(mismatch, expected);
    return false;
  }
  return true;
}

std::string PrjInput::name(std::size_t size) {
  std::string token;
  if (!in.readToken(token, ReadMode::NextToken, size))
    reporter.report(Severity::Error, {"PRJ read error; see LOG file"});
  return token;
}

std::string PrjInput::line(std::size_t limit) {
  std::string text;
  if (!in.readToken(text, ReadMode::NextLine, limit + 2))
    reporter.report(Severity::Error, {"PRJ read error; see LOG file"});
  return text;
}

bool PrjInput::pointLineEnd() {
  if (failed()) return false;
  std::string rest;
  in.readToken(rest, ReadMode::RestOfLine, TokenReader::kDirectBufferSize);
  // Blanks, tabs, commas and CR are skipped. An empty rest, or one starting with '!', ends the
  // point cleanly; e.g. three values on a two-value line leave the third, which is an error.
  const std::size_t start = rest.find_first_not_of(" \t,\r");
  if (start == std::string::npos || rest[start] == '!') return !failed();
  reporter.report(Severity::Error, {"Not a point line, values left: ", rest.substr(start)});
  return false;
}

void PrjInput::error(std::string_view message, long number) {
  reporter.report(Severity::Error, {message, formatInt(number)});
}

bool PrjInput::checkRef(long number, long lo, long count, std::string_view message, long owner) {
  // Both lo and count are inclusive.
  if (number >= lo && number <= count) return true;
  error(message, owner);
  return false;
}

}  // namespace mz
