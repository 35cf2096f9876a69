/*
 * Turns a channel's bytes into lines for the listener, maps an engine outcome to one status
 * number, and builds the engine's argument list.
 */
#include "simulation/EnginePort.h"

namespace mz {

void EngineLines::feed(std::string_view bytes, EngineListener& listener) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    // Without a line end the bytes wait in pending_, handed on in kLineLimit pieces as soon as
    // that much has gathered.
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      while (pending_.size() >= kLineLimit) {
        deliver(std::string_view(pending_).substr(0, kLineLimit), listener);
        pending_.erase(0, kLineLimit);
      }
      return;
    }
    // A line that lies wholly within these bytes goes straight from them; otherwise it is joined
    // to the pending start. For example, feed("ab") then feed("c\nd") delivers "abc" and keeps
    // "d".
    if (pending_.empty()) {
      deliver(bytes.substr(0, end), listener);
    } else {
      pending_.append(bytes.substr(0, end));
      deliver(pending_, listener);
      pending_.clear();
    }
    bytes.remove_prefix(end + 1);
  }
}

void EngineLines::finish(EngineListener& listener) {
  if (!pending_.empty()) deliver(pending_, listener);
  pending_.clear();
}

void EngineLines::deliver(std::string_view line, EngineListener& listener) {
  // One trailing carriage return is dropped so CRLF lines arrive bare, and only standard output
  // lines are tried as progress.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!fromStderr_)
    if (auto p = parseProgressLine(line)) {
      listener.progress(*p);
      return;
    }
  listener.message(line, fromStderr_);
}

int engineStatusOf(const EngineOutcome& outcome) {
  switch (outcome.end) {
    case EngineEnd::Exited:
      // A cancelled run that exited with 0 keeps 0, and a negative exit status becomes 2.
      if (outcome.cancelled && outcome.status != 0) return 1;
      return outcome.status < 0 ? 2 : outcome.status;
    case EngineEnd::Signalled:
      // A signal the user did not ask for is an abnormal end, whatever the signal.
      return outcome.cancelled ? 1 : 128 + outcome.status;
    case EngineEnd::NotFound:
    case EngineEnd::NotStarted:
      break;
  }
  return -1;
}

EngineCommand engineCommand(const std::filesystem::path& program,
                            const std::filesystem::path& projectFile, bool dialogDisplay) {
  EngineCommand c;
  c.program = program;
  c.arguments.push_back(std::filesystem::absolute(projectFile).lexically_normal().native());
  c.arguments.emplace_back(dialogDisplay ? "-d" : "-w");
  return c;
}

}  // namespace mz
