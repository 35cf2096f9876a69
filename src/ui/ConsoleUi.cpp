/*
 * Implements the ui port as text on the given stream. Each notice becomes one trimmed "caption:
 * text" line, flushed at once, and each question is echoed with the answer it takes. Questions
 * take the front queued answer, or the fixed answer once the queue is empty. Open and save
 * choosers draw from one shared queue of paths, giving nothing when it is empty. Beeps and status
 * text are dropped.
 */
#include "ui/ConsoleUi.h"

#include <ostream>

namespace mz {

namespace {

// Message texts carry their own leading blank and line ends; the console shows one tidy line.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

}  // namespace

ConsoleUi::ConsoleUi(std::ostream& out, Answer questionAnswer)
    : out_(out), answer_(questionAnswer) {}

void ConsoleUi::showMessage(std::string_view caption, MessageIcon, std::string_view text) {
  out_ << caption << ": " << trimmed(text) << '\n';
  out_.flush();
}

Answer ConsoleUi::nextAnswer() {
  if (queued_.empty()) return answer_;
  const Answer next = queued_.front();
  queued_.pop_front();
  return next;
}

bool ConsoleUi::askYesNo(std::string_view text) {
  // Anything but Yes, Cancel included, answers No.
  const bool yes = nextAnswer() == Answer::Yes;
  out_ << "Question: " << trimmed(text) << (yes ? " [Yes]" : " [No]") << '\n';
  return yes;
}

Answer ConsoleUi::askYesNoCancel(std::string_view text) {
  // Indexed by the Answer's value (Yes 0, No 1, Cancel 2), so the labels follow the enumerator
  // order.
  static constexpr std::string_view kNames[] = {" [Yes]", " [No]", " [Cancel]"};
  const Answer answer = nextAnswer();
  out_ << "Question: " << trimmed(text) << kNames[static_cast<int>(answer)] << '\n';
  return answer;
}

std::optional<std::string> ConsoleUi::nextFile() {
  if (files_.empty()) return std::nullopt;
  std::string path = std::move(files_.front());
  files_.pop_front();
  return path;
}

std::optional<std::string> ConsoleUi::chooseOpenFile(const FileRequest&) {
  return nextFile();
}

std::optional<std::string> ConsoleUi::chooseSaveFile(const FileRequest&) {
  return nextFile();
}

void ConsoleUi::beep() {}

void ConsoleUi::setStatusText(std::string_view) {}

}  // namespace mz
