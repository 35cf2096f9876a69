/*
 * Builds a top-level help window with a text browser under Contents, Back and Forward buttons, and
 * shows Markdown page files in it. The browser's history signals switch Back and Forward on and
 * off, and those buttons step through the browser's history. Contents opens the index.md in the
 * folder of the page last passed to showPage. showPage also places the window at the screen's
 * right edge whenever it is not already showing.
 */
#include "HelpWindow.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace mz {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("helpWindow");
  setWindowTitle("MulzonW Help");
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* contents = new QPushButton("Contents");
  auto* back = new QPushButton("Back");
  auto* forward = new QPushButton("Forward");
  contents->setObjectName("helpContents");
  back->setObjectName("helpBack");
  forward->setObjectName("helpForward");
  for (QPushButton* b : {contents, back, forward}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  browser_ = new QTextBrowser;
  browser_->setObjectName("helpBrowser");
  browser_->setOpenExternalLinks(true);
  layout->addWidget(browser_);

  // Both start disabled because there is no history before the first page; the browser's
  // availability signals enable them from then on.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(contents, &QPushButton::clicked, this, [this] {
    // Nothing happens until showPage has set contents_ at least once.
    if (!contents_.isEmpty()) browser_->setSource(QUrl::fromLocalFile(contents_));
  });
  resize(760, 640);
}

bool HelpWindow::showPage(const QString& path) {
  const QFileInfo page(path);
  // An unreadable file returns false before any state changes.
  if (!page.isReadable()) return false;
  // The contents page is taken anew from each page's folder, so Contents goes to the index beside
  // the page last shown.
  contents_ = page.dir().filePath("index.md");
  // The search path lets relative links and images in the page resolve from the page's own folder.
  browser_->setSearchPaths({page.absolutePath()});
  browser_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()),
                      QTextDocument::MarkdownResource);
  // A page that loads to an empty document counts as a failure, and the window is not brought up
  // for it.
  if (browser_->document()->isEmpty()) return false;
  // Placement happens only when the window is not showing, so a window the user has moved stays
  // where they left it.
  if (!isVisible()) placeOnScreen();
  showNormal();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::placeOnScreen() {
  // At the right edge of the screen, from its top, so that the whole page shows beside the
  // program's window rather than falling off the screen's bottom.
  const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
  if (!on) return;
  const QRect area = on->availableGeometry();
  const int frame = 40;  // room for the title bar
  // For a 1920x1040 available area at the origin, a 760x640 window keeps its size, since 640 is
  // less than 1000, and moves to x = 1160, y = 0.
  resize(std::min(width(), area.width()), std::min(height(), area.height() - frame));
  move(area.right() + 1 - width(), area.top());
}

}  // namespace mz
