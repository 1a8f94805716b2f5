/*
 * Builds the R211 report form on the main session connection as a separate window owned by the
 * given widget.
 */
#include "library/reportexport.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
#include "session/globallibrary.h"

namespace vrexa::library {

QWidget* createReportForm(QWidget& owner) {
  auto form =
      createForm<TF_RMapeamentoRebaixamentoPHMaturacaoCamara>(session::mainConnection(), &owner);
  form->setWindowFlag(Qt::Window);
  return form.release();
}

}  // namespace vrexa::library
