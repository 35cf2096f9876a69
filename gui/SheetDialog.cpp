#include "SheetDialog.h"

#include "ChartView.h"
#include "chart/Chart.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace mz {

namespace {

QString qtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList qtTexts(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& t : texts) list << qtText(t);
  return list;
}

bool sameItems(const QComboBox& box, const QStringList& items) {
  if (box.count() != items.size()) return false;
  for (int i = 0; i < box.count(); ++i)
    if (box.itemText(i) != items[i]) return false;
  return true;
}

void showItems(QComboBox& box, const QStringList& items, int selected) {
  const QSignalBlocker quiet(&box);
  if (!sameItems(box, items)) {
    box.clear();
    box.addItems(items);
  }
  box.setCurrentIndex(selected >= 0 && selected < box.count() ? selected : -1);
}

void showItems(QListWidget& list, const QStringList& items, int selected) {
  bool same = list.count() == items.size();
  for (int i = 0; same && i < list.count(); ++i) same = list.item(i)->text() == items[i];
  if (!same) {
    list.clear();
    list.addItems(items);
  }
  list.setCurrentRow(selected >= 0 && selected < list.count() ? selected : -1);
}

// A swatch is its colour. The chosen one has a heavy frame and a tick, one that cannot be
// chosen a cross, the focused one a dotted frame; the marks on the colour are black or white,
// whichever stands out.
QString swatchStyle(const Field& f) {
  const QColor colour(f.colour.red, f.colour.green, f.colour.blue);
  const QString mark = qGray(colour.rgb()) < 128 ? "#ffffff" : "#000000";
  const QString frame = f.checked ? "3px solid #000000" : "1px solid #404040";
  return QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: %3; }"
             "QPushButton:focus { border-style: dotted; border-color: %2; }")
      .arg(colour.name(), mark, frame);
}

QString swatchMark(const Field& f) {
  if (!f.enabled) return QStringLiteral("\u00d7");
  return f.checked ? QStringLiteral("\u2713") : QString();
}

bool isEnterKey(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Runs of fields laid out in a grid rather than one per row: many check boxes, and swatches
// (a long run, such as a colour table, without their labels).
constexpr std::size_t kCheckGridRun = 6;
// A radio group of more choices than this runs down two columns.
constexpr int kRadioColumnRun = 6;
constexpr int kCheckColumns = 4;
constexpr std::size_t kCompactSwatchRun = 16;
constexpr int kCompactSwatchColumns = 8;
constexpr int kSwatchPairColumns = 2;
// The width of an hours, minutes or seconds field: two digits.
constexpr int kClockPartWidth = 44;

}  // namespace

SheetDialog::SheetDialog(Sheet& sheet, HelpRoute help, QWidget* parent)
    : QDialog(parent), sheet_(sheet), helpRoute_(std::move(help)) {
  setWindowTitle(qtText(sheet_.caption()));
  setModal(true);
  // A sheet built in layers (a base and its type) shows its work copy once it is whole.
  sheet_.showAll();
  tabs_ = new QTabWidget;
  // Every page's title in full: the dialog is as wide as its tabs.
  tabs_->setUsesScrollButtons(false);
  tabs_->setElideMode(Qt::ElideNone);
  for (std::size_t i = 0; i < sheet_.pageCount(); ++i) buildPage(i);

  ok_ = new QPushButton("OK");
  cancel_ = new QPushButton("Cancel");
  help_ = new QPushButton(qtText(sheet_.helpButtonLabel()));
  ok_->setDefault(true);
  // Clicking a button leaves the focus in the field being typed, so that its text is passed
  // on first and a refusal stops the button.
  for (QPushButton* b : {ok_, cancel_, help_}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
  }
  ok_->setVisible(sheet_.hasOkAndCancel());
  cancel_->setVisible(sheet_.hasOkAndCancel());
  connect(ok_, &QPushButton::clicked, this, [this] { pressOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(help_, &QPushButton::clicked, this, [this] { pressThirdButton(); });
  connect(tabs_->tabBar(), &QTabBar::tabBarClicked, this, [this](int i) { tabClicked(i); });
  // Ctrl+Tab and Ctrl+Shift+Tab from any field: a drop-down list would take them as a search.
  auto* next = new QShortcut(QKeySequence::NextChild, this);
  auto* previous = new QShortcut(QKeySequence::PreviousChild, this);
  connect(next, &QShortcut::activated, this, [this] { stepPage(1); });
  connect(previous, &QShortcut::activated, this, [this] { stepPage(-1); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* from, QWidget* to) { focusMoved(from, to); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  refresh();
}

// The widgets going away move the focus, after the fields they showed are gone.
SheetDialog::~SheetDialog() {
  disconnect(focusWatch_);
}

// ---- building ----

void SheetDialog::buildPage(std::size_t index) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  QFormLayout* form = nullptr;
  const auto& fields = sheet_.page(index).fields;
  std::size_t i = 0;
  while (i < fields.size()) {
    const FieldKind kind = fields[i]->kind;
    std::size_t end = i;
    while (end < fields.size() && fields[end]->kind == kind) ++end;
    const std::size_t run = end - i;
    if ((kind == FieldKind::ColourSwatch && run > 1) ||
        (kind == FieldKind::Check && run >= kCheckGridRun)) {
      const bool compact = kind == FieldKind::ColourSwatch && run > kCompactSwatchRun;
      const bool pairs = kind == FieldKind::ColourSwatch && !compact;
      const int columns = compact ? kCompactSwatchColumns
                          : pairs ? kSwatchPairColumns
                                  : kCheckColumns;
      auto* grid = new QGridLayout;
      for (std::size_t k = 0; k < run; ++k) {
        Bound& b = makeWidgets(*fields[i + k], index, pairs);
        const int row = static_cast<int>(k) / columns;
        const int cell = static_cast<int>(k) % columns;
        if (pairs) {
          grid->addWidget(b.label, row, 2 * cell);
          grid->addWidget(b.holder, row, 2 * cell + 1);
        } else {
          grid->addWidget(b.holder, row, cell);
        }
      }
      // The grid keeps its natural width at the left of the page.
      grid->setColumnStretch(pairs ? 2 * columns : columns, 1);
      column->addLayout(grid);
      form = nullptr;
      i = end;
      continue;
    }
    if (!form) {
      form = new QFormLayout;
      // Fields as wide as their contents, not stretched to the widest label's row.
      form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
      column->addLayout(form);
    }
    // A time's hours, minutes and seconds share one row, the later parts after their labels.
    if (kind == FieldKind::ClockPart && run >= 3) {
      const std::size_t whole = run - run % 3;
      for (std::size_t k = 0; k < whole; k += 3) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel* label = nullptr;
        for (std::size_t part = 0; part < 3; ++part) {
          const Field& field = *fields[i + k + part];
          Bound& b = makeWidgets(field, index, part == 0);
          if (part == 0)
            label = b.label;
          else
            row->addWidget(new QLabel(qtText(field.label)));
          b.edit->setMaximumWidth(kClockPartWidth);
          row->addWidget(b.holder);
        }
        row->addStretch(1);
        if (label)
          form->addRow(label, holder);
        else
          form->addRow(holder);
      }
      i += whole;
      continue;
    }
    Bound& b = makeWidgets(*fields[i], index, true);
    if (b.label)
      form->addRow(b.label, b.holder);
    else
      form->addRow(b.holder);
    ++i;
  }
  column->addStretch(1);
  tabs_->addTab(page, qtText(sheet_.page(index).title));
}

SheetDialog::Bound& SheetDialog::makeWidgets(const Field& field, std::size_t page, bool withLabel) {
  auto bound = std::make_unique<Bound>();
  Bound& b = *bound;
  b.field = &field;
  b.page = page;
  switch (field.kind) {
    case FieldKind::Integer: {
      b.widget = b.edit = new QLineEdit;
      b.holder = new QWidget;
      auto* row = new QHBoxLayout(b.holder);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(1);
      row->addWidget(b.edit);
      b.spin = new QWidget;
      auto* arrows = new QVBoxLayout(b.spin);
      arrows->setContentsMargins(0, 0, 0, 0);
      arrows->setSpacing(0);
      const int half = b.edit->sizeHint().height() / 2;
      for (const auto& [arrow, name] :
           {std::pair{Qt::UpArrow, "Up"}, std::pair{Qt::DownArrow, "Down"}}) {
        auto* button = new QToolButton;
        button->setArrowType(arrow);
        button->setObjectName(qtText(field.id) + QLatin1String(name));
        button->setFixedSize(half + 4, half);
        // Held down, the number keeps stepping.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(button);
      }
      row->addWidget(b.spin);
      row->addStretch(1);
      break;
    }
    case FieldKind::Text:
    case FieldKind::ClockPart:
    case FieldKind::Date:
      b.widget = b.edit = new QLineEdit;
      break;
    case FieldKind::Real: {
      b.widget = b.edit = new QLineEdit;
      b.holder = new QWidget;
      auto* row = new QHBoxLayout(b.holder);
      row->setContentsMargins(0, 0, 0, 0);
      row->addWidget(b.edit, 1);
      // A family without unit labels (dimensionless values) shows no selector.
      const bool labelled = std::any_of(field.units.begin(), field.units.end(),
                                        [](const std::string& u) { return !u.empty(); });
      if (field.units.size() > 1 && labelled) {
        b.units = new QComboBox;
        row->addWidget(b.units);
      } else {
        b.unitText = new QLabel;
        row->addWidget(b.unitText);
      }
      break;
    }
    case FieldKind::MonthPicker:
    case FieldKind::DayPicker:
    case FieldKind::Choice:
      b.widget = new QComboBox;
      break;
    case FieldKind::Radio: {
      b.widget = new QWidget;
      b.radioLayout = new QGridLayout(b.widget);
      b.radioLayout->setContentsMargins(0, 0, 0, 0);
      b.radios = new QButtonGroup(b.widget);
      break;
    }
    case FieldKind::Check:
      b.widget = new QCheckBox;
      withLabel = false;
      break;
    case FieldKind::List: {
      auto* list = new QListWidget;
      if (field.columns) list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      b.widget = list;
      break;
    }
    case FieldKind::Button: {
      auto* button = new QPushButton;
      // Enter stays OK wherever the focus is; Space presses the button.
      button->setAutoDefault(false);
      // As wide as its caption: a row of its own would otherwise stretch it across the sheet.
      button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
      b.widget = button;
      withLabel = false;
      break;
    }
    case FieldKind::ReadOnly: {
      auto* label = new QLabel;
      if (field.columns) label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      b.widget = label;
      break;
    }
    case FieldKind::ColourSwatch: {
      auto* swatch = new QPushButton;
      swatch->setAutoDefault(false);
      swatch->setFlat(true);
      swatch->setFixedSize(40, 22);
      b.widget = swatch;
      break;
    }
    case FieldKind::Chart: {
      auto* view = new ChartView;
      view->setMinimumSize(440, 280);
      b.widget = view;
      withLabel = false;
      break;
    }
  }
  if (!b.holder) b.holder = b.widget;
  // Typing stops at the field's limit; the sheet still cuts a text whose characters take more
  // than one byte each.
  if (b.edit && field.maxLength > 0) {
    b.edit->setMaxLength(static_cast<int>(std::min<std::size_t>(field.maxLength, 32767)));
    // Wide enough to read most of a full line (a description) without scrolling.
    constexpr std::size_t kShownCharacters = 50;
    const int shown = static_cast<int>(std::min(field.maxLength, kShownCharacters));
    b.edit->setMinimumWidth(b.edit->fontMetrics().averageCharWidth() * shown);
  }
  b.widget->setObjectName(qtText(field.id));
  if (withLabel && !field.label.empty()) {
    b.label = new QLabel(qtText(field.label));
    b.label->setBuddy(b.widget);
  } else if (field.kind == FieldKind::ColourSwatch) {
    b.widget->setToolTip(qtText(field.label));
  }
  connectWidgets(b);
  bound_.push_back(std::move(bound));
  return b;
}

void SheetDialog::connectWidgets(Bound& bound) {
  Bound* b = &bound;
  const std::string id = b->field->id;
  if (b->edit) {
    b->edit->installEventFilter(this);
    // Also emitted when the focus goes to another window (a notice, a nested sheet): the text
    // then waits for the next commit.
    connect(b->edit, &QLineEdit::editingFinished, this, [this, b] {
      if (!busy_ && sheet_.state() == SheetState::Open && isVisible()) commitEdit(*b);
    });
  }
  if (b->spin) {
    const QList<QToolButton*> arrows = b->spin->findChildren<QToolButton*>();
    for (QToolButton* button : arrows) {
      const int delta = button->arrowType() == Qt::UpArrow ? 1 : -1;
      connect(button, &QToolButton::clicked, this, [this, b, delta] { spinStep(*b, delta); });
    }
  }
  if (b->units)
    connect(b->units, &QComboBox::activated, this,
            [this, id](int i) { act([&] { return sheet_.changeUnit(id, i); }); });
  switch (b->field->kind) {
    case FieldKind::MonthPicker:
    case FieldKind::DayPicker:
    case FieldKind::Choice:
      connect(static_cast<QComboBox*>(b->widget), &QComboBox::activated, this,
              [this, id](int i) { act([&] { return sheet_.choose(id, i); }); });
      break;
    case FieldKind::Radio:
      connect(b->radios, &QButtonGroup::idClicked, this,
              [this, id](int i) { act([&] { return sheet_.choose(id, i); }); });
      break;
    case FieldKind::Check:
      connect(static_cast<QCheckBox*>(b->widget), &QCheckBox::clicked, this,
              [this, id](bool on) { act([&] { return sheet_.check(id, on); }); });
      break;
    case FieldKind::List:
      connect(static_cast<QListWidget*>(b->widget), &QListWidget::currentRowChanged, this,
              [this, id](int row) {
                if (row >= 0) act([&] { return sheet_.choose(id, row); });
              });
      break;
    case FieldKind::Button:
    case FieldKind::ColourSwatch:
      connect(static_cast<QPushButton*>(b->widget), &QPushButton::clicked, this, [this, id] {
        if (commitPending()) act([&] { return sheet_.press(id); });
      });
      break;
    default:
      break;
  }
}

// ---- showing ----

void SheetDialog::refresh() {
  for (auto& b : bound_) showField(*b);
  const QSignalBlocker quiet(tabs_);
  tabs_->setCurrentIndex(static_cast<int>(sheet_.currentPage()));
}

void SheetDialog::showField(Bound& b) {
  const Field& f = *b.field;
  if (b.label) {
    b.label->setText(qtText(f.label));
    b.label->setEnabled(f.enabled);
    b.label->setVisible(f.visible);
  }
  b.holder->setVisible(f.visible);
  b.holder->setEnabled(f.enabled);
  b.widget->setToolTip(qtText(f.tooltip));
  // Showing passes nothing back to the sheet.
  const QSignalBlocker quiet(b.widget);
  if (b.edit) {
    // Text still being typed stays until it is passed on.
    const QString text = qtText(f.text);
    if (!b.edit->isModified() && b.edit->text() != text) b.edit->setText(text);
  }
  if (b.spin) b.spin->setVisible(f.spinMax >= f.spinMin);
  if (b.units) showItems(*b.units, qtTexts(f.units), f.unit);
  if (b.unitText) b.unitText->setText(qtText(f.unitLabel));
  switch (f.kind) {
    case FieldKind::MonthPicker:
    case FieldKind::DayPicker:
    case FieldKind::Choice:
      showItems(*static_cast<QComboBox*>(b.widget), qtTexts(f.choices), f.selected);
      break;
    case FieldKind::Radio:
      showRadios(b);
      break;
    case FieldKind::Check: {
      auto* box = static_cast<QCheckBox*>(b.widget);
      box->setText(qtText(f.label));
      box->setChecked(f.checked);
      break;
    }
    case FieldKind::List: {
      auto* list = static_cast<QListWidget*>(b.widget);
      showItems(*list, qtTexts(f.choices), f.selected);
      // Rows laid out in columns are read across: the list grows to show the longest whole.
      if (f.columns) {
        int widest = 0;
        for (const std::string& row : f.choices)
          widest = std::max(widest, list->fontMetrics().horizontalAdvance(qtText(row)));
        const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(std::max(list->minimumWidth(), widest + frame + 8));
      }
      break;
    }
    case FieldKind::Button:
      static_cast<QPushButton*>(b.widget)->setText(qtText(f.text.empty() ? f.label : f.text));
      break;
    case FieldKind::ReadOnly:
      static_cast<QLabel*>(b.widget)->setText(qtText(f.text));
      break;
    case FieldKind::ColourSwatch:
      b.widget->setStyleSheet(swatchStyle(f));
      static_cast<QPushButton*>(b.widget)->setText(swatchMark(f));
      break;
    case FieldKind::Chart:
      // A sheet replaces its chart when the data change, so the same one is not drawn again.
      if (f.chart && f.chart.get() != b.shownChart) {
        static_cast<ChartView*>(b.widget)->setChart(*f.chart);
        b.shownChart = f.chart.get();
      }
      break;
    default:
      break;
  }
  markUnavailable(b);
}

void SheetDialog::markUnavailable(Bound& b) {
  const Field& f = *b.field;
  const auto available = [&f](int i) {
    return std::find(f.unavailable.begin(), f.unavailable.end(), i) == f.unavailable.end();
  };
  if (f.kind == FieldKind::Radio) {
    for (QAbstractButton* radio : b.radios->buttons())
      radio->setEnabled(available(b.radios->id(radio)));
  } else if (f.kind == FieldKind::List) {
    auto* list = static_cast<QListWidget*>(b.widget);
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      item->setFlags(available(i) ? item->flags() | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                  : item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
  }
}

void SheetDialog::showRadios(Bound& b) {
  const Field& f = *b.field;
  const QList<QAbstractButton*> buttons = b.radios->buttons();
  bool same = buttons.size() == static_cast<qsizetype>(f.choices.size());
  for (qsizetype i = 0; same && i < buttons.size(); ++i)
    same = b.radios->button(static_cast<int>(i))->text() ==
           qtText(f.choices[static_cast<std::size_t>(i)]);
  if (!same) {
    for (QAbstractButton* old : buttons) {
      b.radios->removeButton(old);
      delete old;
    }
    // A long group runs down two columns, so that a dialog of several groups fits the screen.
    const int count = static_cast<int>(f.choices.size());
    const int rows = count > kRadioColumnRun ? (count + 1) / 2 : count;
    for (int i = 0; i < count; ++i) {
      auto* radio = new QRadioButton(qtText(f.choices[static_cast<std::size_t>(i)]));
      b.radios->addButton(radio, i);
      b.radioLayout->addWidget(radio, i % std::max(rows, 1), i / std::max(rows, 1));
    }
  }
  const QSignalBlocker quiet(b.radios);
  // An exclusive group cannot be left without a checked button otherwise.
  b.radios->setExclusive(false);
  for (QAbstractButton* radio : b.radios->buttons())
    radio->setChecked(b.radios->id(radio) == f.selected);
  b.radios->setExclusive(true);
}

SheetDialog::Bound* SheetDialog::find(std::string_view id) {
  for (auto& b : bound_)
    if (b->field->id == id) return b.get();
  return nullptr;
}

const SheetDialog::Bound* SheetDialog::find(std::string_view id) const {
  return const_cast<SheetDialog*>(this)->find(id);
}

QWidget* SheetDialog::fieldWidget(std::string_view id) const {
  const Bound* b = find(id);
  return b ? b->widget : nullptr;
}

QComboBox* SheetDialog::unitSelector(std::string_view id) const {
  const Bound* b = find(id);
  return b ? b->units : nullptr;
}

// ---- the user's actions ----

bool SheetDialog::act(const std::function<bool()>& action) {
  const bool wasBusy = std::exchange(busy_, true);
  const bool done = action();
  busy_ = wasBusy;
  refresh();
  if (sheet_.state() == SheetState::Accepted)
    QDialog::accept();
  else if (sheet_.state() == SheetState::Cancelled)
    QDialog::reject();
  return done;
}

bool SheetDialog::commitEdit(Bound& b) {
  if (!b.edit->isModified()) return true;
  // Cleared first: the refusal's notice takes the focus, which ends the editing once more.
  b.edit->setModified(false);
  const std::string text = b.edit->text().toStdString();
  const bool accepted = act([&] { return sheet_.edit(b.field->id, text); });
  if (!accepted && sheet_.state() == SheetState::Open) {
    // Back to the refused field once the focus has settled.
    QLineEdit* edit = b.edit;
    QTimer::singleShot(0, edit, [edit] {
      if (!edit->isVisible()) return;
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
    });
  }
  return accepted;
}

void SheetDialog::spinStep(Bound& b, int delta) {
  if (busy_ || !commitEdit(b)) return;
  act([&] { return sheet_.spin(b.field->id, delta); });
}

bool SheetDialog::commitPending() {
  for (auto& b : bound_)
    if (b->edit && b->page == sheet_.currentPage() && b->edit->isModified() && !commitEdit(*b))
      return false;
  return true;
}

void SheetDialog::focusMoved(QWidget* from, QWidget* to) {
  const auto groupOf = [this](const QWidget* w) -> const Bound* {
    for (auto& b : bound_)
      if (b->edit && b->edit == w && !b->field->group.empty()) return b.get();
    return nullptr;
  };
  const Bound* left = groupOf(from);
  if (!left) return;
  const Bound* entered = groupOf(to);
  if (entered && entered->field->group == left->field->group) return;
  // Deferred: the part's own text is passed on first, and a refusal of it takes the focus back.
  const std::string id = left->field->id;
  const std::string group = left->field->group;
  QTimer::singleShot(0, this, [this, id, group, groupOf] {
    if (busy_ || sheet_.state() != SheetState::Open || !isVisible()) return;
    QWidget* focus = QApplication::focusWidget();
    // Another window (a notice, another program) is no leaving of the time.
    if (!focus || !isAncestorOf(focus)) return;
    const Bound* now = groupOf(focus);
    if (now && now->field->group == group) return;
    if (act([&] { return sheet_.leave(id); })) return;
    for (auto& b : bound_)
      if (b->edit && b->field->group == group) {
        b->edit->setFocus(Qt::OtherFocusReason);
        b->edit->selectAll();
        return;
      }
  });
}

bool SheetDialog::moveToPage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) == sheet_.currentPage()) return true;
  if (!commitPending()) {
    refresh();
    return false;
  }
  if (!act([&] { return sheet_.goToPage(static_cast<std::size_t>(index)); })) return false;
  focusPage();
  return true;
}

void SheetDialog::focusPage() {
  QWidget* page = tabs_->currentWidget();
  const QWidget* focus = QApplication::focusWidget();
  if (!page || (focus && page->isAncestorOf(focus))) return;
  // The first field of the page that takes the focus, as when the dialog opened.
  for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void SheetDialog::stepPage(int step) {
  const int count = tabs_->count();
  if (busy_ || count < 2) return;
  moveToPage((static_cast<int>(sheet_.currentPage()) + step + count) % count);
}

void SheetDialog::tabClicked(int index) {
  if (busy_ || index < 0 || static_cast<std::size_t>(index) == sheet_.currentPage()) return;
  if (moveToPage(index)) return;
  // The tab bar goes on to show the clicked tab; that change is taken back without asking the
  // sheet again.
  refusedTab_ = index;
  QTimer::singleShot(0, this, [this] { refusedTab_ = -1; });
}

void SheetDialog::tabChanged(int index) {
  if (busy_ || static_cast<std::size_t>(index) == sheet_.currentPage()) return;
  if (index == refusedTab_) {
    refusedTab_ = -1;
    refresh();
    return;
  }
  if (!moveToPage(index)) refresh();
}

void SheetDialog::pressOk() {
  if (busy_ || !commitPending()) return;
  act([this] { return sheet_.ok(); });
}

void SheetDialog::pressThirdButton() {
  if (busy_) return;
  if (sheet_.helpButtonLabel() == "Help") {
    showHelp();
    return;
  }
  if (!commitPending()) return;
  act([this] { return sheet_.pressHelpButton(); });
}

void SheetDialog::showHelp() {
  if (helpRoute_) helpRoute_(sheet_.helpContext());
}

void SheetDialog::reject() {
  if (busy_) return;
  sheet_.cancel();
  QDialog::reject();
}

void SheetDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog takes its laid-out size only once shown.
  QTimer::singleShot(0, this, [this] { keepOnScreen(); });
  focusPage();
}

// Centred over a small main window, a wide sheet would reach past the screen's edge with its
// buttons: it moves back inside.
void SheetDialog::keepOnScreen() {
  const QScreen* on = screen();
  if (!on) return;
  const QRect area = on->availableGeometry();
  const QRect frame = frameGeometry();
  const int x =
      std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
  const int y =
      std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  if (x != frame.x() || y != frame.y()) move(x, y);
}

void SheetDialog::keyPressEvent(QKeyEvent* event) {
  if (isEnterKey(*event)) {
    pressOk();
    return;
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    showHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool SheetDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a line edit is OK, with the line's text passed on by OK itself rather than by the
  // line edit's end of editing.
  if (event->type() == QEvent::KeyPress && isEnterKey(*static_cast<QKeyEvent*>(event))) {
    pressOk();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      for (auto& b : bound_) {
        if (b->edit != watched || !b->spin || b->spin->isHidden()) continue;
        spinStep(*b, key == Qt::Key_Up ? 1 : -1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the host ----

QtSheetHost::QtSheetHost(QWidget* parent, SheetDialog::HelpRoute help)
    : parent_(parent), help_(std::move(help)) {}

bool QtSheetHost::run(Sheet& sheet) {
  if (!sheet.host()) sheet.setHost(this);
  SheetDialog dialog(sheet, help_, open_.empty() ? parent_ : open_.back());
  open_.push_back(&dialog);
  dialog.exec();
  open_.pop_back();
  return sheet.state() == SheetState::Accepted;
}

}  // namespace mz
