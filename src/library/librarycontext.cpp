#include "library/librarycontext.h"

#include <QCoreApplication>
#include <QWidget>
#include <utility>

#include "library/reportexport.h"
#include "platform/standin/backend.h"
#include "platform/ui/windowsystem.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"
#include "session/globallibrary.h"

namespace vrexa::library {

namespace {

// A plain pointer, not a static object with a destructor: at process end the context is left to
// the operating system (Qt's own statics may be gone by then); only an explicit end releases it.
LibraryContext* current = nullptr;

}  // namespace

LibraryContext::LibraryContext() = default;

LibraryContext::~LibraryContext() {
  stop();
  // The hidden window (with a data module a report run kept) and the application object go
  // with application_, last.
}

void LibraryContext::start() {
  if (started()) return;
  // The host may name the embedded stand-in as its database, as for the demonstration.
  standin::registerBackend();
  dataModule_ = std::make_unique<session::TGlobal_Library>();
  session::Global_Library = dataModule_.get();
  // The single- and multi-selection search dialogs live from start-up to exit, created hidden.
  // Without a window system their slots stay empty.
  if (!ui::canShowWindows()) return;
  data::Connection& connection = *dataModule_->DBXConnection;
  search_ = std::make_unique<search::TF_PesquisaGlobal7>(connection);
  search::F_PesquisaGlobal7 = search_.get();
  searchReport_ = std::make_unique<search::TF_PesquisaGlobal7Report>(connection);
  search::F_PesquisaGlobal7Report = searchReport_.get();
}

void LibraryContext::stop() {
  search_.reset();
  searchReport_.reset();
  releaseDataModule(releaseReportForms(application_.existingWindow()));
}

void LibraryContext::releaseDataModule(bool reportRunUnderWay) {
  QWidget* window = application_.existingWindow();
  // A run still under way keeps its module, set aside now or at an earlier LibExit of the same
  // run: it goes with a LibExit that finds no run, or with the unload.
  if (reportRunUnderWay) {
    if (!dataModule_) return;
    dataModule_->closeConnections();
    session::Global_Library = nullptr;
    dataModule_.release()->setParent(window);
    return;
  }
  // The named pointers clear themselves as their objects go. This end writes none of them: at
  // an unload their own static end may already have come.
  dataModule_.reset();
  if (window)
    qDeleteAll(window->findChildren<session::TGlobal_Library*>(Qt::FindDirectChildrenOnly));
}

LibraryContext& libraryContext() {
  if (!current) current = new LibraryContext;
  return *current;
}

LibraryContext* existingLibraryContext() {
  return current;
}

void endLibraryContext() {
  // Out of its slot first: the end of the library's own application object comes back here.
  delete std::exchange(current, nullptr);
}

QCoreApplication& ensureApplication() {
  libraryContext();
  return *QCoreApplication::instance();
}

QWidget& applicationWindow() {
  return libraryContext().application().window();
}

QWidget* existingApplicationWindow() {
  LibraryContext* context = existingLibraryContext();
  return context ? context->application().existingWindow() : nullptr;
}

bool ownEventLoopRunning() {
  LibraryContext* context = existingLibraryContext();
  return context && context->application().ownEventLoopRunning();
}

}  // namespace vrexa::library
