#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"

#include <QLabel>

#include "framework/lookupcombobox.h"
#include "framework/maskeddateedit.h"
#include "framework/tcf_preview7.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/reportui/printing.h"
#include "platform/ui/speedbutton.h"
#include "reports/r211/r211report.h"
#include "ui_tf_rmapeamentorebaixamentophmaturacaocamara.h"

using namespace vrexa;

TF_RMapeamentoRebaixamentoPHMaturacaoCamara::TF_RMapeamentoRebaixamentoPHMaturacaoCamara(
    data::Connection& connection, QWidget* parent)
    : TCF_Print_Form7(parent) {
  Ui::F_RMapeamentoRebaixamentoPHMaturacaoCamara ui;
  ui.setupUi(this);
  setObjectName(QStringLiteral("F_RMapeamentoRebaixamentoPHMaturacaoCamara"));
  Label1 = ui.Label1;
  Label2 = ui.Label2;
  DBLookupComboBoxLinha = ui.DBLookupComboBoxLinha;
  cxDateEditDataAbate = ui.cxDateEditDataAbate;

  Q_LinhaProducao = new data::Query(connection, this);
  Q_LinhaProducao->setObjectName(QStringLiteral("Q_LinhaProducao"));
  Q_LinhaProducao->setSql(r211::r211Statement(QStringLiteral("Q_LinhaProducao")));
  dsp_LinhaProducao = new data::Provider(*Q_LinhaProducao, this);
  dsp_LinhaProducao->setObjectName(QStringLiteral("dsp_LinhaProducao"));
  cds_LinhaProducao = new data::ClientDataSet(this);
  cds_LinhaProducao->setObjectName(QStringLiteral("cds_LinhaProducao"));
  cds_LinhaProducao->setProvider(dsp_LinhaProducao);
  ds_LinhaProducao = new data::DataSetModel(cds_LinhaProducao, this);
  ds_LinhaProducao->setObjectName(QStringLiteral("ds_LinhaProducao"));
  DBLookupComboBoxLinha->setListSource(ds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                       QStringLiteral("DESCRICAO"));

  report_ = new r211::R211Report(connection, this);
  // The report engine opens no window: the form gives its report the print dialog.
  report::setPrintDialog(report_->ppRelatorio(), report::platformPrintDialog);

  // Both buttons run the one handler; the pressed button tells preview from print.
  B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RMapeamentoRebaixamentoPHMaturacaoCamara::~TF_RMapeamentoRebaixamentoPHMaturacaoCamara() =
    default;

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::FormShow(QObject*) {
  cxDateEditDataAbate->setDate(today());
  cds_LinhaProducao->close();
  DBLookupComboBoxLinha->setKeyValue(0);
  cds_LinhaProducao->open();
  cds_LinhaProducao->first();
  DBLookupComboBoxLinha->setKeyValue(
      cds_LinhaProducao->isEmpty() ? 0.0
                                   : cds_LinhaProducao->fieldByName("Id_Linha_Producao").asFloat());
}

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::B_VisualizaClick(QObject* Sender) {
  TCF_Print_Form7::B_VisualizaClick(Sender);
  report_->nameAfterCompanyOf(DBLookupComboBoxLinha->keyValue());
  report_->prepare(DBLookupComboBoxLinha->keyValue(), cxDateEditDataAbate->date());
  report::Report& r = report_->ppRelatorio();
  if (Sender == B_Visualiza) {
    r.setDeviceType(report::DeviceType::Screen);
    showPreview(r);
  } else if (Sender == B_Imprime) {
    r.setDeviceType(report::DeviceType::Printer);
    sendToPrinter(r);
  }
}

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::showPreview(report::Report& r) {
  // Kept in the shared reference while it lives; the reference clears itself when the window
  // is freed, also when Execute fails.
  const std::unique_ptr<TCF_Preview7> preview(new TCF_Preview7(this));
  CF_Preview7 = preview.get();
  preview->Execute(r);
}

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::sendToPrinter(report::Report& r) {
  r.Print();
}
