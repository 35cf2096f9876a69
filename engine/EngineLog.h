#pragma once
// What the engine tells the person running it: notes, warnings and errors, each one line. The
// program prints them to standard error as "SEVERITY: text" and into the project's log; tests
// read them back.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Heap.h"

namespace mz {

struct EngineMessage {
  Severity severity = Severity::Note;
  std::string text;
};

class EngineLog {
 public:
  using Sink = std::function<void(const EngineMessage&)>;

  EngineLog() = default;
  explicit EngineLog(Sink sink) : sink_(std::move(sink)) {}

  void note(std::string text) { add(Severity::Note, std::move(text)); }
  void warning(std::string text) { add(Severity::Warning, std::move(text)); }
  void error(std::string text) { add(Severity::Error, std::move(text)); }
  void add(Severity severity, std::string text);

  const std::vector<EngineMessage>& messages() const { return messages_; }
  int errorCount() const { return errors_; }
  // True when a message of at least `severity` contains `part`.
  bool mentions(std::string_view part, Severity severity = Severity::Note) const;

 private:
  Sink sink_;
  std::vector<EngineMessage> messages_;
  int errors_ = 0;
};

// The parts joined by appending (g++ 12 at -O3 mistakes a literal plus a string for an
// overlapping copy).
std::string concat(std::initializer_list<std::string_view> parts);

// A number as messages show it ("%g").
std::string formatG(double x);

// "NOTE: text", "WARNING: text", "ERROR: text".
std::string messageLine(const EngineMessage& message);

}  // namespace mz
