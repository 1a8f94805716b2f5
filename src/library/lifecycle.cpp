#include "library/lifecycle.h"

#include <QCoreApplication>
#include <QWidget>
#include <utility>

#include "library/connectiontext.h"
#include "library/libraryapp.h"
#include "library/modulehold.h"
#include "library/processexit.h"
#include "library/reportexport.h"
#include "platform/ui/guard.h"
#include "platform/ui/windowsystem.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"
#include "session/globallibrary.h"

namespace vrexa::library {

using session::Global_Library;

namespace {

// The form and grid controls need no deferred set-up here; the pair marks where it belongs.
void initializeControlSuite() {}
void finalizeControlSuite() {}

// The single- and multi-selection search dialogs live from start-up to exit, created hidden.
// Without a window system their slots stay empty.
void createSearchDialogs() {
  if (!ui::canShowWindows()) return;
  data::Connection& connection = *Global_Library->DBXConnection;
  if (!search::F_PesquisaGlobal7)
    search::F_PesquisaGlobal7 = new search::TF_PesquisaGlobal7(connection);
  if (!search::F_PesquisaGlobal7Report)
    search::F_PesquisaGlobal7Report = new search::TF_PesquisaGlobal7Report(connection);
}

void releaseSearchDialogs() {
  delete std::exchange(search::F_PesquisaGlobal7, nullptr);
  delete std::exchange(search::F_PesquisaGlobal7Report, nullptr);
}

// A report run still under way keeps its statements on the module's connections: they are
// closed now, so its next statement fails with the connection's own message, and the module is
// kept by the application window until a LibExit without such a run (or the unload).
void releaseDataModule(bool reportRunUnderWay) {
  QWidget* window = existingApplicationWindow();
  session::TGlobal_Library* module = std::exchange(Global_Library, nullptr);
  if (reportRunUnderWay) {
    if (!module) return;
    module->closeConnections();
    module->setParent(window);
    return;
  }
  delete module;
  if (window)
    qDeleteAll(window->findChildren<session::TGlobal_Library*>(Qt::FindDirectChildrenOnly));
}

void releaseLibrary() {
  LibExit();
  releaseApplication();
}

// When the application object ends (a Qt host tearing down its own), the library's widgets and
// connections go first, while everything they rely on still exists; unless that happens as the
// process ends (an application object among the host's static objects).
void releaseAtApplicationEnd() {
  if (!processIsEnding()) releaseLibrary();
}

void releaseWhenTheApplicationEnds() {
  qRemovePostRoutine(&releaseAtApplicationEnd);
  qAddPostRoutine(&releaseAtApplicationEnd);
}

int exportCallsUnderWay = 0;
bool applicationEndPending = false;

// The end LibExit asked for, once no export, loop or report run of the library is on the stack.
void finishLibExit() {
  if (!applicationEndPending || exportCallsUnderWay > 0 || ownEventLoopRunning() ||
      reportRunUnderWay())
    return;
  applicationEndPending = false;
  qRemovePostRoutine(&releaseAtApplicationEnd);
  releaseApplication();
  releaseModuleHold();
}

}  // namespace

void LibraryMain() {
  applicationEndPending = false;
  holdModule();
  watchProcessExit();
  initializeControlSuite();
  ensureApplication();
  releaseWhenTheApplicationEnds();
  if (!Global_Library) Global_Library = new session::TGlobal_Library;
  createSearchDialogs();
}

void startLibrary() {
  if (!Global_Library) LibraryMain();
}

void syncConnection(const char* parameterText) {
  if (ui::canShowWindows()) applicationWindow();
  data::Connection& connection = session::mainConnection();
  // New parameters only take effect on a fresh connect.
  connection.close();
  ConnectionText::fromHost(parameterText).applyTo(connection.params());
  connection.open();
}

void setCompany(double company) {
  session::globalLibrary().SetEmpresa(company);
}

void LibExit() {
  releaseSearchDialogs();
  const bool reportRunUnderWay = releaseReportForms();
  releaseDataModule(reportRunUnderWay);
  finalizeControlSuite();
  applicationEndPending = applicationEndsAtLibExit();
}

ExportCall::ExportCall() {
  ++exportCallsUnderWay;
}

ExportCall::~ExportCall() {
  --exportCallsUnderWay;
  ui::guard(&finishLibExit);
}

void unloadLibrary() {
  if (processIsEnding()) return;
  stopWatchingProcessExit();
  qRemovePostRoutine(&releaseAtApplicationEnd);
  releaseLibrary();
}

}  // namespace vrexa::library
