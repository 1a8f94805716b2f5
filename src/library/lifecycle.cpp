#include "library/lifecycle.h"

#include <utility>

#include "library/connectiontext.h"
#include "library/libraryapp.h"
#include "session/globallibrary.h"

namespace vrexa::library {

using session::Global_Library;

namespace {

// The form and grid controls need no deferred set-up here; the pair marks where it belongs.
void initializeControlSuite() {}
void finalizeControlSuite() {}

// The single- and multi-selection search dialogs live from load to exit, created hidden.
void createSearchDialogs() {}
void releaseSearchDialogs() {}

}  // namespace

void LibraryMain() {
  initializeControlSuite();
  ensureApplication();
  Global_Library = new session::TGlobal_Library;
  createSearchDialogs();
}

void syncConnection(const char* parameterText) {
  applicationWindow();
  data::Connection& connection = session::mainConnection();
  // New parameters only take effect on a fresh connect.
  connection.close();
  ConnectionText::fromHost(parameterText).applyTo(connection.params());
  connection.open();
}

void setCompany(double company) {
  session::mainConnection();
  Global_Library->SetEmpresa(company);
}

void LibExit() {
  releaseSearchDialogs();
  if (session::TGlobal_Library* module = std::exchange(Global_Library, nullptr)) delete module;
  finalizeControlSuite();
}

void unloadLibrary() {
  LibExit();
  releaseApplication();
}

}  // namespace vrexa::library
