#pragma once

#include <QDate>
#include <functional>

#include "framework/tcf_print_form7.h"

class QLabel;

namespace vrexa::data {
class Connection;
class Query;
class Provider;
class ClientDataSet;
class DataSetModel;
}  // namespace vrexa::data
namespace vrexa::framework {
class LookupComboBox;
class MaskedDateEdit;
}  // namespace vrexa::framework
namespace vrexa::r211 {
class R211Report;
}

// The R211 report form: the production line and the slaughter date, and the run that previews
// ("Visualiza") or prints ("Imprime") the chamber pH-drop and maturation report.
class TF_RMapeamentoRebaixamentoPHMaturacaoCamara : public TCF_Print_Form7 {
  Q_OBJECT
 public:
  explicit TF_RMapeamentoRebaixamentoPHMaturacaoCamara(vrexa::data::Connection& connection,
                                                       QWidget* parent = nullptr);
  ~TF_RMapeamentoRebaixamentoPHMaturacaoCamara() override;

  // The run; bound to both tool-bar buttons, the pressed one arriving as Sender.
  void B_VisualizaClick(QObject* Sender) override;
  // Today's date and the lines fetched anew, the first one selected.
  void FormShow(QObject* Sender) override;

  // The report with its statements, rows and layout; its detail band fills each row's cells.
  vrexa::r211::R211Report& report() { return *report_; }

  // Where the form reads today's date from: the system's clock, or one that a check holds still
  // so that it reads the same day as the form across midnight.
  std::function<QDate()> today = &QDate::currentDate;

  QLabel* Label1;
  QLabel* Label2;
  vrexa::framework::LookupComboBox* DBLookupComboBoxLinha;
  vrexa::framework::MaskedDateEdit* cxDateEditDataAbate;
  vrexa::data::Query* Q_LinhaProducao;
  vrexa::data::Provider* dsp_LinhaProducao;
  vrexa::data::ClientDataSet* cds_LinhaProducao;
  vrexa::data::DataSetModel* ds_LinhaProducao;

 private:
  vrexa::r211::R211Report* report_;
};
