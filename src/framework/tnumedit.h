#pragma once

#include <QLineEdit>
#include <functional>

#include "platform/ui/guard.h"

// A single-line edit for numbers with a fixed number of decimal places. It refuses characters
// that cannot belong to a number (with a beep), keeps the decimal part at its length while the
// user types, turns the minus key into a sign toggle, paints the value with thousands
// separators while it does not have the focus, and checks an optional range when the focus
// leaves it. Separators are those of the default QLocale.
//
// The value lives in the text: reading it parses the text, writing it formats the text.
class TNumEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
  Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
  Q_PROPERTY(double Value READ value WRITE setValue)

 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  int decimals() const { return decimals_; }
  // Rewrites the text from the current value with the new number of places (rounding it).
  void setDecimals(int decimals);
  double maxValue() const { return maxValue_; }
  void setMaxValue(double value) { maxValue_ = value; }
  double minValue() const { return minValue_; }
  void setMinValue(double value) { minValue_ = value; }
  bool showSeparator() const { return showSeparator_; }
  void setShowSeparator(bool show);

  // Digits and the first decimal separator of the text count; everything else is skipped, and
  // a leading minus sign makes the value negative. Text without digits reads as 0.
  double value() const;
  void setValue(double value);

  // What the control paints while it does not have the focus.
  QString paintedText() const;

  // Events, each run through the guard with the control as Sender. The range is off while
  // both bounds are 0; when it fails, OnOutOfRange runs instead of the beep.
  vrexa::ui::NotifyEvent OnEnter;
  vrexa::ui::NotifyEvent OnExit;
  vrexa::ui::NotifyEvent OnOutOfRange;
  // Every key, before anything else; setting Key to 0 consumes it.
  std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
  // Every character key, before the control's filter; it may change or null the character.
  std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QChar filtered(QChar key);
  QChar toggleSign(QChar key);
  QChar placeSeparator(QChar key);
  QChar holdDecimalPart(QChar key);
  QChar refuse();

  bool inRange() const;
  bool wholeTextSelected() const;
  int caretPosition() const;
  void replaceText(const QString& text, int caret);
  QChar decimalSeparator() const;
  QString fixedText(double value) const;
  QString numberText(double value) const;

  int decimals_ = 2;
  double maxValue_ = 0;
  double minValue_ = 0;
  bool showSeparator_ = true;
  bool selectOnPress_ = false;
};
