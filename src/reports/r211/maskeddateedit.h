#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace vrexa::r211 {

// A date typed through a dd/mm/yyyy mask, or picked from a calendar that drops down from its
// button, Alt+Down or F4. It never holds an impossible date: a keystroke that would make a
// field impossible (day 32, month 13, 30 in February, 29/02 of a common year) is refused with
// a beep, and leaving the field with a date still partial goes back to the last valid one, with
// a beep and a short hint. A cleared field is allowed and gives no date.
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

// Whether a partly typed "dd/mm/yyyy" (blanks as '_') can still become a real date: each field
// typed so far is in range, and the day exists in the month (and year) as far as they are known.
bool canBecomeDate(const QString& typed);

}  // namespace vrexa::r211
