#include "TextFileWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mz {

namespace {

// Past this a file is shown only in part: a detailed result file of a long run can hold far
// more than anyone reads in a window, and the whole of it would only stall the program.
constexpr qint64 kShownBytes = 32 * 1024 * 1024;

}  // namespace

TextFileWindow::TextFileWindow(const QString& path, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(path) {
  setWindowTitle(QFileInfo(path).fileName());
  setAttribute(Qt::WA_DeleteOnClose);
  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* again = buttons->addButton("Reload", QDialogButtonBox::ActionRole);
  connect(again, &QPushButton::clicked, this, [this] { reload(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addWidget(buttons);
  resize(760, 520);
}

bool TextFileWindow::reload() {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(kShownBytes);
  QString text = QString::fromUtf8(bytes);
  if (!file.atEnd())
    text += QString("\n[The file goes on: only its first %1 MB are shown.]\n")
                .arg(kShownBytes / (1024 * 1024));
  view_->setPlainText(text);
  return true;
}

QString TextFileWindow::text() const {
  return view_->toPlainText();
}

}  // namespace mz
