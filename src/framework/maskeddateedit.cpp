#include "framework/maskeddateedit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/shortdate.h"
#include "platform/ui/messages.h"

namespace vrexa::framework {

namespace {

// The digits of text[from, from + count), or -1 while any of them is still blank.
int fieldValue(const QString& text, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) {
    if (i >= text.size() || !text.at(i).isDigit()) return -1;
    value = value * 10 + text.at(i).digitValue();
  }
  return value;
}

// The drop-down button's picture: a small downward triangle, as on a combo box. Drawn once per
// colour and kept in the pixmap cache: Qt keeps what it derives from an icon's picture (its
// disabled look, other sizes) under that picture's identity, so a picture drawn anew for every
// form would leave one more set behind at each opening of the report.
QIcon dropDownIcon(const QPalette& palette) {
  const QColor color = palette.color(QPalette::WindowText);
  const QString key = QStringLiteral("r211-date-drop-down-%1").arg(color.rgba(), 8, 16);
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return QIcon(picture);
  picture = QPixmap(12, 12);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
  p.end();
  QPixmapCache::insert(key, picture);
  return QIcon(picture);
}

}  // namespace

bool canBecomeDate(const QString& typed) {
  // Each field alone: the day against the month still in the field is judged only once the
  // typing is done, or typing 31/12 over 19/11 would be refused at its "1".
  const int d1 = fieldValue(typed, kShortDateDay.first, 1);
  const int day = fieldValue(typed, kShortDateDay.first, kShortDateDay.length);
  const int m1 = fieldValue(typed, kShortDateMonth.first, 1);
  const int month = fieldValue(typed, kShortDateMonth.first, kShortDateMonth.length);
  const int year = fieldValue(typed, kShortDateYear.first, kShortDateYear.length);
  if (d1 > 3 || m1 > 1) return false;
  return day != 0 && day <= 31 && month != 0 && month <= 12 && year != 0;
}

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(kShortDateInputMask);
  setClearButtonEnabled(false);
  lastTyped_ = displayText();
  QAction* dropDown = addAction(dropDownIcon(palette()), QLineEdit::TrailingPosition);
  dropDown->setObjectName(QStringLiteral("calendarButton"));
  dropDown->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo ou F4)"));
  connect(dropDown, &QAction::triggered, this, &MaskedDateEdit::showCalendar);
  connect(this, &QLineEdit::textEdited, this, &MaskedDateEdit::checkTyping);
}

QDate MaskedDateEdit::date() const {
  return acceptedDate(text());
}

void MaskedDateEdit::setDate(const QDate& date) {
  lastValid_ = date.isValid() ? date : QDate();
  setText(lastValid_.isValid() ? formatShortDate(lastValid_) : QString());
  lastTyped_ = displayText();
  lastCursor_ = cursorPosition();
}

void MaskedDateEdit::clear() {
  setDate(QDate());
}

bool MaskedDateEdit::isBlank() const {
  const QString shown = displayText();
  return std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
}

void MaskedDateEdit::checkTyping(const QString&) {
  QString typed = displayText();
  if (!canBecomeDate(typed)) typed = startedField(typed);
  if (canBecomeDate(typed)) {
    if (typed != displayText()) {
      const int cursor = cursorPosition();
      setText(typed);
      setCursorPosition(cursor);
    }
    lastTyped_ = typed;
    lastCursor_ = cursorPosition();
    return;
  }
  // The keystroke would make a field impossible: the text stays as it was before it.
  setText(lastTyped_);
  setCursorPosition(lastCursor_);
  ui::beep();
}

QString MaskedDateEdit::startedField(QString typed) const {
  // A digit typed over the first place of a field starts that field anew: typing 3 over the
  // 16 of "16/12" means day 3x, not day 36.
  int changed = 0;
  while (changed < typed.size() && changed < lastTyped_.size() &&
         typed.at(changed) == lastTyped_.at(changed))
    ++changed;
  for (const ShortDateField& field : {kShortDateDay, kShortDateMonth, kShortDateYear})
    if (changed == field.first)
      for (int i = field.first + 1; i < field.end() && i < typed.size(); ++i) typed[i] = u'_';
  return typed;
}

void MaskedDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
  if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
    showCalendar();
    return;
  }
  lastCursor_ = cursorPosition();
  QLineEdit::keyPressEvent(event);
}

void MaskedDateEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu or the calendar taking the focus is not leaving the field.
  if (event->reason() != Qt::PopupFocusReason) {
    if (isBlank())
      setDate(QDate());
    else if (!date().isValid())
      restoreLastValid();
    else
      setDate(date());
  }
  QLineEdit::focusOutEvent(event);
}

void MaskedDateEdit::restoreLastValid() {
  setDate(lastValid_);
  ui::beep();
  const QString hint = lastValid_.isValid()
                           ? QStringLiteral("Data incompleta ou inexistente: voltou para %1.")
                                 .arg(formatShortDate(lastValid_))
                           : QStringLiteral("Data incompleta ou inexistente: o campo ficou vazio.");
  // Shown once the focus has settled on the next control: a tip hides when the focus moves.
  QTimer::singleShot(
      0, this, [this, hint] { QToolTip::showText(mapToGlobal(QPoint(0, height())), hint, this); });
}

void MaskedDateEdit::showCalendar() {
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setGridVisible(true);
  calendar->setDateRange(kFirstAcceptedDate, kLastAcceptedDate);
  const QDate shown = date().isValid() ? date() : QDate::currentDate();
  calendar->setSelectedDate(shown);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(calendar);
  const auto chosen = [this, popup](const QDate& d) {
    pick(d);
    popup->close();
  };
  connect(calendar, &QCalendarWidget::clicked, popup, chosen);    // a click on a day
  connect(calendar, &QCalendarWidget::activated, popup, chosen);  // Enter on the selected day
  popup->adjustSize();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect room = s->availableGeometry();
    if (at.y() + popup->height() > room.bottom())
      at.setY(mapToGlobal(QPoint()).y() - popup->height());
    at.setX(qBound(room.left(), at.x(), room.right() - popup->width()));
  }
  popup->move(at);
  popup->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

void MaskedDateEdit::pick(const QDate& date) {
  setDate(date);
  setFocus(Qt::OtherFocusReason);
  selectAll();
}

}  // namespace vrexa::framework
