#pragma once
// The program's own viewer of a text file (the engine's and the program's logs, the text result
// files): the file read-only in a fixed-pitch font, with Reload for a file a run has rewritten
// and Close.

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace mz {

class TextFileWindow final : public QWidget {
 public:
  explicit TextFileWindow(const QString& path, QWidget* parent = nullptr);

  const QString& path() const { return path_; }
  // Reads the file again; false (with the text left as it was) when it cannot be read.
  bool reload();
  QString text() const;

 private:
  QString path_;
  QPlainTextEdit* view_ = nullptr;
};

}  // namespace mz
