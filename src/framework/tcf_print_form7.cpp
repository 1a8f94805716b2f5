/*
 * Builds the base report form. The Designer's buttons and separator move into the inherited tool
 * bar, their clicks are bound to same-named virtual handlers, and the popup entries press the
 * buttons. createForm then calls FormCreate, which wraps whatever handler the derived constructor
 * left on B_Visualiza and B_Imprime in runWrapped: the focus is cleared, a press during a run is
 * abandoned, and BotaoClicado marks the run. Handlers call runReport, which routes the report by
 * Sender to Preview or PrintReport.
 */
#include "framework/tcf_print_form7.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include "framework/tcf_preview7.h"
#include "platform/report/report.h"
#include "platform/reportui/printing.h"
#include "platform/ui/speedbutton.h"
#include "ui_tcf_print_form7.h"

using vrexa::ui::guarded;

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent) : TCF_Global_Form7(parent) {
  Ui::CF_Print_Form7 ui;
  ui.setupUi(this);
  setObjectName(QStringLiteral("CF_Print_Form7"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  B_Visualiza = ui.B_Visualiza;
  B_Imprime = ui.B_Imprime;
  Template_Separator2 = ui.Template_Separator2;
  B_Sair = ui.B_Sair;
  for (QWidget* item : {static_cast<QWidget*>(B_Visualiza), static_cast<QWidget*>(B_Imprime),
                        static_cast<QWidget*>(Template_Separator2), static_cast<QWidget*>(B_Sair)})
    item->setParent(ToolBar1);  // keeps its geometry, now within the tool bar

  // Bound by name, as a derived form's handlers of the same names replace these.
  B_Visualiza->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
  B_Imprime->OnClick = [this](QObject* Sender) { B_ImprimeClick(Sender); };
  B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };

  Visualiza1 = ui.Visualiza1;
  Imprime1 = ui.Imprime1;
  Sair1 = ui.Sair1;
  Print_PopupMenu = new QMenu(this);
  Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
  Print_PopupMenu->addAction(Visualiza1);
  Print_PopupMenu->addAction(Imprime1);
  N2 = Print_PopupMenu->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  Print_PopupMenu->addAction(Sair1);
  connect(Visualiza1, &QAction::triggered, this, guarded([this] { Visualiza1Click(Visualiza1); }));
  connect(Imprime1, &QAction::triggered, this, guarded([this] { Imprime1Click(Imprime1); }));
  connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(Sair1); }));
}

TCF_Print_Form7::~TCF_Print_Form7() {
  // printer_ is freed only after this body runs, and QObject children are deleted later still, so
  // deleting the dialog here is what makes it go first.
  delete printDialog_;  // before the printer it works on
}

void TCF_Print_Form7::FormCreate(QObject*) {
  QCoreApplication::processEvents();
  // Reading these here, after the derived constructor, means a binding it made, such as B_Imprime
  // to B_VisualizaClick, is the one that gets wrapped.
  EventoVisualizaFilho = B_Visualiza->OnClick;
  EventoImprimeFilho = B_Imprime->OnClick;
  // The wrappers read the members at each click, so a handler later stored in them takes effect.
  B_Visualiza->OnClick = [this](QObject* Sender) { runWrapped(EventoVisualizaFilho, Sender); };
  B_Imprime->OnClick = [this](QObject* Sender) { runWrapped(EventoImprimeFilho, Sender); };
  BotaoClicado = false;
}

void TCF_Print_Form7::runWrapped(const vrexa::ui::NotifyEvent& handler, QObject* Sender) {
  // Taking the focus away first makes an editor commit the value being typed.
  if (QWidget* active = focusWidget()) active->clearFocus();
  // A press arriving while the wrapped handler is still running goes to abortSilently before the
  // flag is touched.
  if (BotaoClicado) vrexa::ui::abortSilently();
  BotaoClicado = true;
  // The destructor clears the flag on return and also when the handler leaves by an exception, so
  // a failed run never leaves the buttons locked.
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clear{BotaoClicado};
  if (handler) handler(Sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject*) {}

void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::B_SairClick(QObject*) {
  close();
}

void TCF_Print_Form7::Visualiza1Click(QObject*) {
  B_Visualiza->performClick();
}

void TCF_Print_Form7::Imprime1Click(QObject*) {
  B_Imprime->performClick();
}

void TCF_Print_Form7::Sair1Click(QObject*) {
  B_Sair->performClick();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject*) {
  PrintDialog1()->exec();
}

void TCF_Print_Form7::ToolButton6Click(QObject*) {
  close();
}

void TCF_Print_Form7::Preview(QObject*, vrexa::report::Report& Report) {
  // A window of this form: closing the form (LibExit among others) closes its preview too. Kept
  // in the shared reference while it lives; the reference clears itself when it is freed.
  const std::unique_ptr<TCF_Preview7> window(new TCF_Preview7(this));
  CF_Preview7 = window.get();
  window->Execute(Report);
}

void TCF_Print_Form7::PrintReport(QObject*, vrexa::report::Report& Report) {
  Report.Print();
}

void TCF_Print_Form7::attachReport(vrexa::framework::ReportDefinition& report) {
  vrexa::report::setPrintDialog(report.report(), vrexa::report::platformPrintDialog);
}

void TCF_Print_Form7::runReport(vrexa::framework::ReportDefinition& report,
                                const vrexa::framework::ReportParameters& parameters,
                                QObject* Sender) {
  report.nameAfterCompany(parameters);
  report.run(parameters);
  vrexa::report::Report& r = report.report();
  // Any other Sender still runs the report, but it is neither shown nor printed.
  if (Sender == B_Visualiza) {
    r.setDeviceType(vrexa::report::DeviceType::Screen);
    Preview(Sender, r);
  } else if (Sender == B_Imprime) {
    r.setDeviceType(vrexa::report::DeviceType::Printer);
    PrintReport(Sender, r);
  }
}

QPrintDialog* TCF_Print_Form7::PrintDialog1() {
  // The printer lives as long as the form, and the dialog is the form's child.
  if (!printDialog_) {
    printer_ = std::make_unique<QPrinter>();
    printDialog_ = new QPrintDialog(printer_.get(), this);
    printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    printDialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
  }
  return printDialog_;
}
