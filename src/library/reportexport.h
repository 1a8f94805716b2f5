#pragma once

#include <QPointer>
#include <QWidget>

namespace vrexa::library {

// The report form most recently created by the report export.
extern QPointer<QWidget> F_RMapeamentoRebaixamentoPHMaturacaoCamara;

// Creates a new report form as a window owned by `owner`, not shown.
QWidget* createReportForm(QWidget& owner);

// The report export: a new form, then ShowReportForm.
void openReportForm(bool modal);

// Non-modal: shows the form and returns. Modal: refuses it with a warning when the server's and
// the local clocks are more than 3 hours apart, else shows it and waits until it closes; the
// form is released either way. The server clock is read in both modes; a failure to read it
// leaves before anything is shown.
void ShowReportForm(QWidget* form, bool modal);

// At LibExit: closes and releases every report form still open under the application window
// (none without one). A form whose run is under way (LibExit reached from inside it, through a
// nested event loop) is hidden instead and left to the window; returns whether there is such a
// form.
bool releaseReportForms(QWidget* window);
// Whether a report form is in the middle of a run (its handler on the call stack).
bool reportRunUnderWay();

// Whether the two clocks (days since 30/12/1899) are at most 3 hours apart; exactly 3 hours
// still counts as within.
bool clocksAgree(double server, double local);

}  // namespace vrexa::library
