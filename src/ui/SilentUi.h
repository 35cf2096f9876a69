#pragma once
// A ui that shows nothing and answers every question with no: for work done only to learn its
// outcome (a trial derivation, a file read only to place a period), whose faults the caller
// reports afterwards in its own words.

#include "ui/UiPort.h"

namespace mz {

class SilentUi final : public UiPort {
 public:
  void showMessage(std::string_view, MessageIcon, std::string_view) override {}
  bool askYesNo(std::string_view) override { return false; }
  Answer askYesNoCancel(std::string_view) override { return Answer::Cancel; }
  std::optional<std::string> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
  void beep() override {}
  void setStatusText(std::string_view) override {}
};

}  // namespace mz
