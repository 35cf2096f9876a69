#pragma once
// The help window: the user manual's Markdown pages in a text browser, with Contents, Back and
// Forward. Links between pages stay in the window; links to the web go to the desktop's browser.

#include <QTextBrowser>
#include <QWidget>

namespace mz {

class HelpWindow final : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent);
  // Shows a page file and brings the window to the front; false when the page cannot be read.
  bool showPage(const QString& path);
  QTextBrowser* browser() const { return browser_; }

 private:
  void placeOnScreen();

  QTextBrowser* browser_ = nullptr;
  QString contents_;  // the contents page beside the first page shown
};

}  // namespace mz
