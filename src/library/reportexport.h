#pragma once

#include <QString>
#include <QWidget>

namespace vrexa::library {

// Makes a new report form as a window owned by `owner`, not shown.
using ReportFormFactory = QWidget* (*)(QWidget& owner);

// The library opens the report forms registered under their exports' names and knows none of
// them itself; the plug-in registers its own before a host can call an export. Registering a
// name again replaces its form.
void registerReportForm(const QString& exportName, ReportFormFactory factory);

// A report export: a new form of the one registered under the export's name, then
// ShowReportForm. A name without a form is an error.
void openReportForm(const QString& exportName, bool modal);
// The form the export most recently opened, while it lives.
QWidget* openedReportForm(const QString& exportName);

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
