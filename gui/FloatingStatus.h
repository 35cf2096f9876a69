#pragma once
// The Floating Status window: the status text of the item under the cursor, one detail a line,
// on the tooltip background beside the cursor. Where it goes and when it shows are the core's
// rules (app/Bsketch.h); this only measures, places and paints.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "app/modes/Bsketch.h"

namespace mz {

class FloatingStatus final : public QWidget {
 public:
  explicit FloatingStatus(QWidget* parent);

  // Shows `text` with its upper-left corner at `anchor` (a screen point), kept on the screen
  // nearest to it; an empty text hides the window. It is painted again only when the text
  // changed or it was hidden.
  void showText(const std::string& text, QPoint anchor);
  const QStringList& lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string text_;
  QStringList lines_;
};

}  // namespace mz
