/*
 * Builds the R211 form: the generated widgets are wired to members, the production lines run from
 * a query through a provider and a client data set into a model that feeds the lookup combo, and
 * one R211Report is made and attached to the form. Showing the form sets the date from today and
 * fetches the lines anew with the first one chosen. A run passes the chosen line and date to the
 * report as its parameters.
 */
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"

#include <QLabel>

#include "framework/lookupcombobox.h"
#include "framework/maskeddateedit.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/ui/speedbutton.h"
#include "reports/r211/r211report.h"
#include "ui_tf_rmapeamentorebaixamentophmaturacaocamara.h"

using namespace vrexa;

TF_RMapeamentoRebaixamentoPHMaturacaoCamara::TF_RMapeamentoRebaixamentoPHMaturacaoCamara(
    data::Connection& connection, QWidget* parent)
    : TCF_Print_Form7(parent) {
  // The generated ui object lives only in the constructor; the form keeps its widget pointers,
  // which setupUi has parented to the form.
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
  // The chain query, provider, client data set and model must be built in this order, each taking
  // the one before it.
  dsp_LinhaProducao = new data::Provider(*Q_LinhaProducao, this);
  dsp_LinhaProducao->setObjectName(QStringLiteral("dsp_LinhaProducao"));
  cds_LinhaProducao = new data::ClientDataSet(this);
  cds_LinhaProducao->setObjectName(QStringLiteral("cds_LinhaProducao"));
  cds_LinhaProducao->setProvider(dsp_LinhaProducao);
  ds_LinhaProducao = new data::DataSetModel(cds_LinhaProducao, this);
  ds_LinhaProducao->setObjectName(QStringLiteral("ds_LinhaProducao"));
  DBLookupComboBoxLinha->setListSource(ds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                       QStringLiteral("DESCRICAO"));

  // Parented to the form, so the report and its statements live exactly as long as the form.
  report_ = new r211::R211Report(connection, this);
  attachReport(*report_);

  // Both buttons run the one handler; the pressed button tells preview from print.
  B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RMapeamentoRebaixamentoPHMaturacaoCamara::~TF_RMapeamentoRebaixamentoPHMaturacaoCamara() =
    default;

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::FormShow(QObject*) {
  cxDateEditDataAbate->setDate(today());
  cds_LinhaProducao->close();
  // The key is cleared before the list reopens.
  DBLookupComboBoxLinha->setKeyValue(0);
  cds_LinhaProducao->open();
  cds_LinhaProducao->first();
  // An empty list leaves the key at 0, so no line is chosen.
  DBLookupComboBoxLinha->setKeyValue(
      cds_LinhaProducao->isEmpty() ? 0.0
                                   : cds_LinhaProducao->fieldByName("Id_Linha_Producao").asFloat());
}

void TF_RMapeamentoRebaixamentoPHMaturacaoCamara::B_VisualizaClick(QObject* Sender) {
  // The base handler runs first; Sender is passed on so the run can tell preview from print.
  TCF_Print_Form7::B_VisualizaClick(Sender);
  runReport(
      *report_,
      r211::R211Report::parameters(DBLookupComboBoxLinha->keyValue(), cxDateEditDataAbate->date()),
      Sender);
}
