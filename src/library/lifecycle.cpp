#include "library/lifecycle.h"

#include <utility>

#include "library/connectiontext.h"
#include "library/libraryapp.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"
#include "session/globallibrary.h"

namespace vrexa::library {

using session::Global_Library;

namespace {

// The form and grid controls need no deferred set-up here; the pair marks where it belongs.
void initializeControlSuite() {}
void finalizeControlSuite() {}

// The single- and multi-selection search dialogs live from load to exit, created hidden.
void createSearchDialogs() {
  data::Connection& connection = *Global_Library->DBXConnection;
  search::F_PesquisaGlobal7 = new search::TF_PesquisaGlobal7(connection);
  search::F_PesquisaGlobal7Report = new search::TF_PesquisaGlobal7Report(connection);
}

void releaseSearchDialogs() {
  delete std::exchange(search::F_PesquisaGlobal7, nullptr);
  delete std::exchange(search::F_PesquisaGlobal7Report, nullptr);
}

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
  session::globalLibrary().SetEmpresa(company);
}

void LibExit() {
  releaseSearchDialogs();
  delete std::exchange(Global_Library, nullptr);
  finalizeControlSuite();
}

void unloadLibrary() {
  LibExit();
  releaseApplication();
}

}  // namespace vrexa::library
