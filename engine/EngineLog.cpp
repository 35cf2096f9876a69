/*
 * Records every engine message in order, counts those of Error severity or above, and passes each
 * one to the optional sink as it arrives. The free helpers build message text, format numbers with
 * "%g" and produce the "SEVERITY: text" line.
 */
#include "engine/EngineLog.h"

#include "foundation/Formats.h"

namespace mz {

void EngineLog::add(Severity severity, std::string text) {
  if (severity >= Severity::Error) ++errors_;
  messages_.push_back({severity, std::move(text)});
  // The sink gets the stored copy, and the error count has already gone up by then.
  if (sink_) sink_(messages_.back());
}

bool EngineLog::mentions(std::string_view part, Severity severity) const {
  for (const EngineMessage& m : messages_)
    if (m.severity >= severity && m.text.find(part) != std::string::npos) return true;
  return false;
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

std::string formatG(double x) {
  return cformat("%g", x);
}

std::string messageLine(const EngineMessage& message) {
  std::string line(severityCaption(static_cast<int>(message.severity)));
  line += ": ";
  line += message.text;
  return line;
}

}  // namespace mz
