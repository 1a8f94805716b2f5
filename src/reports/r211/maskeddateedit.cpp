/*
 * Edits a date as text through a dd/mm/yyyy input mask, reading and writing it in the shared
 * short-date format. An invalid date empties the field.
 */
#include "reports/r211/maskeddateedit.h"

#include "platform/core/shortdate.h"

namespace vrexa::r211 {

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00/00/0000;_"));
  setClearButtonEnabled(false);
}

QDate MaskedDateEdit::date() const {
  return parseShortDate(text());
}

void MaskedDateEdit::setDate(const QDate& date) {
  setText(date.isValid() ? formatShortDate(date) : QString());
}

}  // namespace vrexa::r211
