/*
 * Registers the R211 report form under kR211Export, so that export opens a form built by
 * createR211Form.
 */
#include "library/reportforms.h"

#include "library/reportexport.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
#include "session/globallibrary.h"

namespace vrexa::library {

namespace {

QWidget* createR211Form(QWidget& owner) {
  auto form =
      createForm<TF_RMapeamentoRebaixamentoPHMaturacaoCamara>(session::mainConnection(), &owner);
  form->setWindowFlag(Qt::Window);
  // Ownership leaves the smart pointer here; the owner, as the Qt parent, keeps the form.
  return form.release();
}

}  // namespace

void registerReportForms() {
  registerReportForm(QString::fromLatin1(kR211Export), &createR211Form);
}

}  // namespace vrexa::library
