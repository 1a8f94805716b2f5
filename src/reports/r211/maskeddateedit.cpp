#include "reports/r211/maskeddateedit.h"

namespace vrexa::r211 {

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00/00/0000;_"));
  setClearButtonEnabled(false);
}

QDate MaskedDateEdit::date() const {
  return QDate::fromString(text(), kFormat);
}

void MaskedDateEdit::setDate(const QDate& date) {
  setText(date.isValid() ? date.toString(kFormat) : QString());
}

}  // namespace vrexa::r211
