#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace vrexa::framework {

// A date typed through a dd/mm/yyyy mask, or picked from a calendar that drops down from its
// button, Alt+Down or F4. It never gives an impossible date: a keystroke that would make a
// field impossible on its own (day 32, month 13) is refused with a beep; the whole date is
// judged when the field is left, and one that is partial, does not exist (30/02, 29/02 of a
// common year) or lies outside the accepted years goes back to the last valid one, with a beep
// and a short hint. A cleared field is allowed and gives no date.
class MaskedDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskedDateEdit(QWidget* parent = nullptr);
  QDate date() const;
  void setDate(const QDate& date);
  void clear();

  // Drops the calendar down under the field, on the field's date (today when it has none).
  void showCalendar();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void checkTyping(const QString& typed);
  QString startedField(QString typed) const;
  void restoreLastValid();
  void pick(const QDate& date);
  bool isBlank() const;

  QDate lastValid_;  // invalid: the field was cleared
  QString lastTyped_;
  int lastCursor_ = 0;
};

// Whether each field of a partly typed "dd/mm/yyyy" (blanks as '_') is in range on its own.
bool canBecomeDate(const QString& typed);

}  // namespace vrexa::framework
