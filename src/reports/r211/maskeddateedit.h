#pragma once

#include <QDate>
#include <QLineEdit>

namespace vrexa::r211 {

// A date typed through a dd/mm/yyyy mask. Clearing it (or leaving it incomplete) gives no date.
class MaskedDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskedDateEdit(QWidget* parent = nullptr);
  QDate date() const;
  void setDate(const QDate& date);
};

}  // namespace vrexa::r211
