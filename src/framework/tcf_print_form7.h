#pragma once

#include "framework/reportdefinition.h"
#include "framework/tcf_global_form7.h"
#include "platform/ui/guard.h"

class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
namespace vrexa::report {
class Report;
}
namespace vrexa::ui {
class SpeedButton;
}

// The base of every report form: the print tool bar ("Visualiza", "Imprime", "Sair"), a print
// dialog, a popup menu with the same commands, and a click wrapper that refuses a second press
// while a report run is under way.
//
// A report form overrides B_VisualizaClick (and B_ImprimeClick if it wants a separate one),
// calls the base first, and tells preview from print by comparing Sender with B_Visualiza and
// B_Imprime; runReport does that for a framework report from the form's parameters. To serve
// both buttons with one handler it binds, in its constructor:
//   B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
// It is created with createForm<TheForm>(), which runs FormCreate once the form is whole.
class TCF_Print_Form7 : public TCF_Global_Form7 {
  Q_OBJECT
 public:
  explicit TCF_Print_Form7(QWidget* parent = nullptr);
  ~TCF_Print_Form7() override;

  // Captures the handlers bound to the two buttons and puts the click wrappers in their place.
  // An override must call this one, or the wrappers are not installed.
  void FormCreate(QObject* Sender) override;

  // Empty hooks that a report form replaces and calls first.
  virtual void B_VisualizaClick(QObject* Sender);
  virtual void B_ImprimeClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  // The menu entries press the buttons: whatever is bound to them runs, the wrapper included.
  virtual void Visualiza1Click(QObject* Sender);
  virtual void Imprime1Click(QObject* Sender);
  virtual void Sair1Click(QObject* Sender);
  // For a derived form that adds a print set-up button; the dialog's outcome is not used.
  virtual void B_ConfiguraClick(QObject* Sender);
  // For a derived form that adds a closing tool button.
  virtual void ToolButton6Click(QObject* Sender);
  // Shows the report in a new preview window of this form (kept in CF_Preview7) and returns
  // when the user closes it; the window is then released, also when showing it fails. The
  // caller has set the device type to "Screen".
  virtual void Preview(QObject* Sender, vrexa::report::Report& Report);
  // Prints the report through its print dialog. The caller has set the device type to
  // "Printer".
  virtual void PrintReport(QObject* Sender, vrexa::report::Report& Report);

  // Gives a report of this form the platform's print dialog: the report engine opens no window.
  void attachReport(vrexa::framework::ReportDefinition& report);
  // A report form's run: names the documents after the company, runs the report with the
  // parameters, then previews it (Sender is B_Visualiza) or prints it (B_Imprime).
  void runReport(vrexa::framework::ReportDefinition& report,
                 const vrexa::framework::ReportParameters& parameters, QObject* Sender);

  // True while a report run started from the tool bar or the menu is under way.
  bool running() const { return BotaoClicado; }

  // The print dialog, with page-range selection; made on first use.
  QPrintDialog* PrintDialog1();

  vrexa::ui::SpeedButton* B_Visualiza;
  vrexa::ui::SpeedButton* B_Imprime;
  QFrame* Template_Separator2;
  vrexa::ui::SpeedButton* B_Sair;
  // Not attached to the form: its short-cuts work only once a derived form attaches it
  // (vrexa::ui::attachPopupMenu).
  QMenu* Print_PopupMenu;
  QAction* Visualiza1;
  QAction* Imprime1;
  QAction* N2;
  QAction* Sair1;

 protected:
  // True exactly while a wrapped click handler runs.
  bool BotaoClicado = false;
  // The handlers bound to B_Visualiza and B_Imprime when the form was created.
  vrexa::ui::NotifyEvent EventoVisualizaFilho;
  vrexa::ui::NotifyEvent EventoImprimeFilho;

 private:
  void runWrapped(const vrexa::ui::NotifyEvent& handler, QObject* Sender);

  std::unique_ptr<QPrinter> printer_;
  QPrintDialog* printDialog_ = nullptr;
};
