#pragma once
// The ui port of the command-line tool: notices go to a stream (standard error) as
// "CAPTION: text", questions take one fixed answer chosen on the command line, or the answers a
// script queued.

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>

#include "ui/UiPort.h"

namespace mz {

class ConsoleUi final : public UiPort {
 public:
  // questionAnswer: how every question is answered; Cancel makes Yes/No questions answer No.
  explicit ConsoleUi(std::ostream& out, Answer questionAnswer = Answer::No);

  void showMessage(std::string_view caption, MessageIcon icon, std::string_view text) override;
  bool askYesNo(std::string_view text) override;
  Answer askYesNoCancel(std::string_view text) override;
  std::optional<std::string> chooseOpenFile(const FileRequest& request) override;
  std::optional<std::string> chooseSaveFile(const FileRequest& request) override;
  void beep() override;
  void setStatusText(std::string_view text) override;

  // Answers for the next questions, in order (a script's "answer" lines); when none is queued
  // a question takes the fixed answer.
  void queueAnswer(Answer answer) { queued_.push_back(answer); }
  // The path the next file chooser takes (a script's "file" lines); with none queued a chooser
  // is cancelled.
  void queueFile(std::string path) { files_.push_back(std::move(path)); }

 private:
  Answer nextAnswer();

  std::ostream& out_;
  Answer answer_;
  std::deque<Answer> queued_;
  std::deque<std::string> files_;
  std::optional<std::string> nextFile();
};

}  // namespace mz
