/*
 * Supports the fuzz targets in three ways: a text mutator, handlers that print the recorded
 * messages and abort, and a scratch folder for each process. Half of the time the mutator edits
 * whole lines or number tokens, and otherwise it hands over to libFuzzer's byte mutation. Each
 * change splits the text afresh into line spans and number spans, so no span outlives the edit it
 * feeds. One generator seeded by the caller makes every choice, so a given seed and input always
 * give the same change. Scratch paths share one folder, made on first use and removed at a normal
 * exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Supplied by libFuzzer; the fallback whenever the structural edit is skipped or gives text that
// cannot be used.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace mz::fuzz {

namespace {

// Each recorded message goes to stderr as caption:text, so an abort shows what the reporter
// displayed before it.
void printMessages(const ScriptedUi& ui) {
  for (const UiEvent& e : ui.events())
    std::fprintf(stderr, "  %s:%s\n", e.caption.c_str(), e.text.c_str());
}

// A span of the text: [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

// Each span keeps its trailing newline, and the last may lack one: "a\nb" gives {0,2} and {2,3}.
// Empty text gives no lines.
std::vector<Span> linesOf(const std::string& text) {
  std::vector<Span> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t nl = text.find('\n', begin);
    const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.push_back({begin, end});
    begin = end;
  }
  return lines;
}

bool isSeparator(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0 || c == ',';
}

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Runs of number characters with at least one digit, between separators.
std::vector<Span> numbersOf(const std::string& text) {
  std::vector<Span> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isNumberChar(text[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    bool digit = false;
    while (i < text.size() && isNumberChar(text[i])) {
      digit = digit || (text[i] >= '0' && text[i] <= '9');
      ++i;
    }
    // A run touching other characters is not a number: in "x12" the digits follow 'x', so they are
    // skipped and names with digits stay whole. A lone "-" has no digit and is skipped too.
    const bool separated =
        (begin == 0 || isSeparator(text[begin - 1])) && (i == text.size() || isSeparator(text[i]));
    if (digit && separated) numbers.push_back({begin, i});
  }
  return numbers;
}

std::string otherNumber(const std::string& number, std::minstd_rand& random) {
  static constexpr std::array<const char*, 22> kBoundaries = {
      "0",     "1",      "-1",    "2",     "3",          "255",        "256",         "32767",
      "32768", "-32768", "65535", "65536", "2147483647", "2147483648", "-2147483648", "99999999999",
      "1e38",  "-1e38",  "1e-38", "nan",   "inf",        "0.5"};
  // Two times in three the token becomes a boundary value, whatever it was.
  if (random() % 3 != 0) return kBoundaries[random() % kBoundaries.size()];
  // A neighbour of an integer, so that counts and references move by one.
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(number.c_str(), &end, 10);
  // Only a whole decimal integer gets a neighbour: "1.5" stops strtoll at '.', so it gets a
  // boundary value instead. The long long limits are refused so that the ±1 cannot overflow.
  if (end == number.c_str() || *end != '\0' || errno == ERANGE ||
      value == std::numeric_limits<long long>::max() ||
      value == std::numeric_limits<long long>::min())
    return kBoundaries[random() % kBoundaries.size()];
  return std::to_string(random() % 2 ? value + 1 : value - 1);
}

// One structural change of the text; false when the text offers nothing to change.
bool mutateStructure(std::string& text, std::minstd_rand& random) {
  // Lines are found before the edit, so a and b are offsets into the unchanged text. They may be
  // the same line.
  const std::vector<Span> lines = linesOf(text);
  if (lines.empty()) return false;
  const Span a = lines[random() % lines.size()];
  const Span b = lines[random() % lines.size()];
  // Each of the five edits is equally likely.
  switch (random() % 5) {
    case 0: {  // a number token
      const std::vector<Span> numbers = numbersOf(text);
      if (numbers.empty()) return false;
      const Span n = numbers[random() % numbers.size()];
      text.replace(n.begin, n.end - n.begin,
                   otherNumber(text.substr(n.begin, n.end - n.begin), random));
      return true;
    }
    case 1:  // drop a line
      // Dropping the only line leaves empty text, which mutateText refuses.
      text.erase(a.begin, a.end - a.begin);
      return true;
    case 2: {  // repeat a line
      std::string copy = text.substr(a.begin, a.end - a.begin);
      // A last line without a newline gets one, so that the copy does not run into the line after
      // it.
      if (copy.back() != '\n') copy += '\n';
      text.insert(a.begin, copy);
      return true;
    }
    case 3: {  // copy a line before another
      std::string copy = text.substr(a.begin, a.end - a.begin);
      if (copy.back() != '\n') copy += '\n';
      text.insert(b.begin, copy);
      return true;
    }
    default: {  // swap two lines
      // The same line picked twice leaves nothing to swap. False sends the caller to the byte
      // mutation.
      if (a.begin == b.begin) return false;
      const Span first = a.begin < b.begin ? a : b;
      const Span second = a.begin < b.begin ? b : a;
      std::string one = text.substr(first.begin, first.end - first.begin);
      std::string two = text.substr(second.begin, second.end - second.begin);
      if (two.back() != '\n') two += '\n';
      if (one.back() != '\n') one += '\n';
      // The later span is replaced first, so the earlier span's offsets still hold. Both copies
      // end in a newline, so a last line without one cannot join its neighbour.
      text.replace(second.begin, second.end - second.begin, one);
      text.replace(first.begin, first.end - first.begin, two);
      return true;
    }
  }
}

}  // namespace

std::size_t mutateText(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  // The generator is seeded only from the caller's seed, so the same seed gives the same edit.
  std::minstd_rand random(seed);
  if (random() % 2 == 0) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The edit is made on a copy, so when the result is empty or longer than maxSize, data is
    // untouched and the byte mutation gets the original input.
    if (mutateStructure(text, random) && !text.empty() && text.size() <= maxSize) {
      std::memcpy(data, text.data(), text.size());
      return text.size();
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

void abortOnFatal(ErrorReporter& reporter, const ScriptedUi& ui) {
  // The action keeps a reference to ui, so ui must outlive every report that can end fatally.
  // Recorder holds both as members.
  reporter.setFatalAction([&ui] {
    std::fprintf(stderr, "fatal report on a fuzz input; messages shown:\n");
    printMessages(ui);
    std::abort();
  });
}

void broken(const ScriptedUi& ui, std::string_view what) {
  // %.*s with the length, because a string_view need not end in a null character.
  std::fprintf(stderr, "promise broken: %.*s\nmessages shown:\n", static_cast<int>(what.size()),
               what.data());
  printMessages(ui);
  std::abort();
}

std::filesystem::path scratchPath(std::string_view name) {
  // One folder per process, so that parallel jobs never share a file. It is removed at a normal
  // end, by a handler registered once the path exists so that it runs before the path is gone.
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("mulzon-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path);
    return path;
  }();
  // The static makes sure the handler is registered once per process, on the first call, after
  // folder has been made.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(folder, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return folder / name;
}

std::filesystem::path scratchFile(std::string_view name, const std::uint8_t* data,
                                  std::size_t size) {
  const std::filesystem::path path = scratchPath(name);
  // Truncated, so a shorter input leaves no bytes behind from a longer earlier one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  // The check follows close, so a failed final flush counts as well. A reader given a partial file
  // would be testing bytes other than the input.
  if (!out) {
    std::fprintf(stderr, "scratch file %s could not be written\n", path.c_str());
    std::abort();
  }
  return path;
}

}  // namespace mz::fuzz
