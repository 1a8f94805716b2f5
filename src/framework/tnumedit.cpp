/*
 * Implements a numeric line edit whose number is re-read from its text on demand. value() keeps
 * only digits and the first locale decimal separator, and setValue writes the number back with
 * decimals_ places and no grouping. Each key goes first to OnKeyDown; a key that types a character
 * then passes OnKeyPress and a chain of steps (filtered, toggleSign, placeSeparator,
 * holdDecimalPart), any of which can swallow or replace it. Entering normalises the text, runs
 * OnEnter and selects all. Leaving checks the limits, and then either holds the focus or runs
 * OnExit.
 */
#include "framework/tnumedit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>

#include "platform/ui/messages.h"

namespace {

// These are the characters characterOf returns for copy, backspace, paste and cut, so filtered
// lets those commands through. None of them is printable, so insertsText rejects them.
constexpr QChar kCopy(3), kBackspace(8), kPaste(22), kCut(24);

// The character a key types, as the control's filter sees it; null for keys that type none
// (movement, deletion, Enter, Esc, short-cuts other than copy, cut and paste).
QChar characterOf(const QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return kCopy;
  if (event->matches(QKeySequence::Paste)) return kPaste;
  if (event->matches(QKeySequence::Cut)) return kCut;
  if (event->key() == Qt::Key_Backspace) return kBackspace;
  const QString text = event->text();
  if (text.isEmpty() || !text.front().isPrint() ||
      (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
    return QChar::Null;
  return text.front();
}

bool insertsText(QChar key) {
  return key.isPrint();
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TNumEdit::setDecimals(int decimals) {
  const double current = value();
  // The value is read before the change, so the text is redrawn at the new precision; for example,
  // 1,7 in a comma locale becomes 2 with no decimals.
  decimals_ = qBound(0, decimals, 255);
  setText(fixedText(current));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::setShowSeparator(bool show) {
  if (show == showSeparator_) return;
  showSeparator_ = show;
  update();
}

double TNumEdit::value() const {
  const QString source = text();
  if (!objectName().isEmpty() && source == objectName()) return 0;
  const QChar separator = decimalSeparator();
  QString number = QStringLiteral("0");
  bool hasSeparator = false;
  // Group separators, letters and any second separator are dropped. In a comma locale, "-1.234,5"
  // builds "01234.5" and gives -1234.5.
  for (QChar c : source) {
    if (c >= QChar('0') && c <= QChar('9')) {
      number += c;
    } else if (c == separator && !hasSeparator) {
      number += QChar('.');
      hasSeparator = true;
    }
  }
  const double magnitude = number.toDouble();
  // A text with no digits, such as a lone "-", leaves number at "0" and gives a plain 0.
  return number != QStringLiteral("0") && source.startsWith(QChar('-')) ? -magnitude : magnitude;
}

void TNumEdit::setValue(double value) {
  setText(fixedText(value));
  if (hasFocus()) selectAll();
  update();
}

QString TNumEdit::paintedText() const {
  return showSeparator_ ? numberText(value()) : fixedText(value());
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown) {
    int key = event->key();
    // OnKeyDown swallows the key by setting it to 0, and the key is also swallowed when guard
    // returns false.
    if (!vrexa::ui::guard([&] { OnKeyDown(this, key, event->modifiers()); }) || key == 0) return;
  }
  const QChar typed = characterOf(event);
  if (typed.isNull()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QChar key = typed;
  if (OnKeyPress && !vrexa::ui::guard([&] { OnKeyPress(this, key); })) return;
  // Each step returns the character to insert, or null to swallow it. Order matters: filtered
  // turns '.' or ',' into the locale separator before placeSeparator compares with it.
  if (!key.isNull()) key = filtered(key);
  if (key == QChar('-')) key = toggleSign(key);
  if (!key.isNull() && key == decimalSeparator()) key = placeSeparator(key);
  if (!key.isNull() && insertsText(key)) key = holdDecimalPart(key);
  if (key.isNull()) return;
  if (key == typed) {
    QLineEdit::keyPressEvent(event);
  } else {
    // A character a step replaced, such as '.' turned into ',', goes on in a new event that
    // carries only that text and no modifiers.
    QKeyEvent changed(QEvent::KeyPress, event->key(), Qt::NoModifier, QString(key));
    QLineEdit::keyPressEvent(&changed);
  }
}

QChar TNumEdit::filtered(QChar key) {
  // Either key types the locale's separator.
  if (key == QChar(',') || key == QChar('.')) key = decimalSeparator();
  const bool allowed = key == kCopy || key == kBackspace || key == kPaste || key == kCut ||
                       key == QChar(',') || key == QChar('-') || key == QChar('.') ||
                       (key >= QChar('0') && key <= QChar('9'));
  if (!allowed) return refuse();
  // Nothing can be typed in front of the minus sign.
  if (key != QChar('-') && value() < 0 && caretPosition() == 0 && !hasSelectedText())
    return refuse();
  if (key == decimalSeparator() && decimals_ == 0) return refuse();
  return key;
}

QChar TNumEdit::toggleSign(QChar key) {
  if (wholeTextSelected()) return key;  // typed over the selection
  const QString old = text();
  const double current = value();
  // For example, "12" with the caret at 2 becomes "-12" with the caret at 3. A zero value leaves
  // the text unchanged, and the '-' itself is never inserted.
  QString toggled = old;
  if (current > 0)
    toggled.prepend(QChar('-'));
  else if (current < 0)
    toggled.remove(0, 1);
  // The caret stays at the same digit.
  replaceText(toggled, caretPosition() + int(toggled.size()) - int(old.size()));
  return QChar::Null;
}

QChar TNumEdit::placeSeparator(QChar key) {
  // Empty text counts as wholly selected, so a separator typed into an empty box goes in as is.
  if (wholeTextSelected()) return key;
  const int existing = int(text().indexOf(decimalSeparator()));
  if (existing >= 0) {
    setCursorPosition(existing + 1);
    return QChar::Null;
  }
  // Only `decimals_` characters may stay behind the separator about to be typed.
  const int caret = caretPosition();
  // For example, with decimals_ 2, "12345" with the caret at 2 becomes "1234", and the separator
  // typed next gives "12,34".
  if (caret + decimals_ < text().size()) replaceText(text().left(caret + decimals_), caret);
  return key;
}

QChar TNumEdit::holdDecimalPart(QChar key) {
  const QString current = text();
  const int separator = int(current.indexOf(decimalSeparator()));
  const int caret = cursorPosition();
  // Only a character typed inside a decimal part that already holds decimals_ places is affected;
  // the integer part and a selection pass untouched.
  if (separator < 0 || hasSelectedText() || caret <= separator ||
      current.size() - separator - 1 < decimals_)
    return key;
  if (caret == current.size()) return refuse();
  // The last place makes room for the character typed inside the decimal part.
  replaceText(current.left(current.size() - 1), caret);
  return key;
}

QChar TNumEdit::refuse() {
  vrexa::ui::beep();
  return QChar::Null;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  // Coming back to the window is not entering the control.
  const bool entering =
      event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  if (entering) setText(fixedText(value()));  // normalises whatever was typed or pasted
  QLineEdit::focusInEvent(event);
  if (!entering) return;
  if (OnEnter) vrexa::ui::guard([this] { OnEnter(this); });
  selectAll();
  // A mouse focus arrives before the press itself, which would put the caret back; this flag lets
  // mousePressEvent select all again.
  selectOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  selectOnPress_ = false;
  const bool leaving = event->reason() != Qt::ActiveWindowFocusReason &&
                       event->reason() != Qt::PopupFocusReason && isVisible();
  // Leaving with a value out of range keeps the focus and the selection and skips OnExit. A hidden
  // control, or a switch to another window, is not leaving.
  if (leaving && !inRange()) {
    if (OnOutOfRange)
      vrexa::ui::guard([this] { OnOutOfRange(this); });
    else
      vrexa::ui::beep();
    selectAll();
    setFocus();
    return;
  }
  update();
  if (leaving && OnExit) vrexa::ui::guard([this] { OnExit(this); });
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
  // The press that brought the focus selects the whole text; later presses place the caret.
  const bool select = selectOnPress_ && event->button() == Qt::LeftButton;
  selectOnPress_ = false;
  QLineEdit::mousePressEvent(event);
  if (select) selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
  // With the focus, the edit draws its real text. Without it, the frame is drawn as usual and
  // paintedText is drawn over it, so grouping shows without entering the text.
  if (hasFocus()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  // The same margins a line edit keeps around its text.
  const QRect area = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                         .marginsRemoved(textMargins())
                         .adjusted(2, 1, -2, -1);
  painter.setClipRect(area);
  painter.setFont(font());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   paintedText());
}

bool TNumEdit::inRange() const {
  // For example, minValue_ 1 and maxValue_ 12 reject 13.
  if (maxValue_ == 0 && minValue_ == 0) return true;
  const double current = value();
  return current <= maxValue_ && current >= minValue_;
}

bool TNumEdit::wholeTextSelected() const {
  return selectedText().size() == text().size();
}

int TNumEdit::caretPosition() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TNumEdit::replaceText(const QString& text, int caret) {
  setText(text);
  // The caret is kept at 0 or more, since toggleSign computes -1 when it removes the sign with the
  // caret at the start.
  setCursorPosition(qMax(caret, 0));
}

QChar TNumEdit::decimalSeparator() const {
  return QLocale().decimalPoint().front();
}

QString TNumEdit::fixedText(double value) const {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', decimals_);
}

QString TNumEdit::numberText(double value) const {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() &
                          ~QLocale::NumberOptions(QLocale::OmitGroupSeparator));
  return locale.toString(value, 'f', decimals_);
}
