#include "library/lifecycle.h"

#include <QCoreApplication>

#include "library/connectiontext.h"
#include "library/librarycontext.h"
#include "library/modulehold.h"
#include "library/processexit.h"
#include "library/reportexport.h"
#include "platform/ui/guard.h"
#include "platform/ui/windowsystem.h"
#include "session/globallibrary.h"

namespace vrexa::library {

namespace {

// The form and grid controls need no deferred set-up here; the pair marks where it belongs.
void initializeControlSuite() {}
void finalizeControlSuite() {}

void releaseLibrary() {
  LibExit();
  endLibraryContext();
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
  endLibraryContext();
  releaseModuleHold();
}

}  // namespace

void LibraryMain() {
  applicationEndPending = false;
  holdModule();
  watchProcessExit();
  initializeControlSuite();
  LibraryContext& context = libraryContext();
  releaseWhenTheApplicationEnds();
  context.start();
}

void startLibrary() {
  LibraryContext* context = existingLibraryContext();
  if (!context || !context->started()) LibraryMain();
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
  if (LibraryContext* context = existingLibraryContext()) context->stop();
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
