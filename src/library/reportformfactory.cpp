#include "library/reportexport.h"

namespace vrexa::library {

QWidget* createReportForm(QWidget& owner) {
  auto* form = new QWidget(&owner, Qt::Window);
  form->setObjectName(QStringLiteral("F_RMapeamentoRebaixamentoPHMaturacaoCamara"));
  return form;
}

}  // namespace vrexa::library
