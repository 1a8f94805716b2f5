#pragma once

#include <memory>

#include "library/libraryapp.h"

class QCoreApplication;
class QWidget;

namespace vrexa::session {
class TGlobal_Library;
}
namespace vrexa::search {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
}  // namespace vrexa::search

namespace vrexa::library {

// Everything the library keeps alive between exports, with one owner: the application object
// and hidden window, and while the library is started the data module and the two search
// dialogs. The names the rest of the code reaches them by (Global_Library, F_PesquisaGlobal7,
// F_PesquisaGlobal7Report, the report form and the preview) are non-owning pointers into it.
//
// It is created by the first export; LibExit ends the started part, and the whole context ends
// where the application object ends (see modulehold.h), at unload, or when a Qt host ends its
// application. The order of release is written once, in its destructor.
//
// What lives outside it, and why it must:
// - the eight correspondence-table names (integration/correspondencias.h): they point into the
//   tables held from load to unload (exports.cpp), outside any context;
// - the context's own pointer (librarycontext.cpp) and the exports under way and the end LibExit
//   asked for (lifecycle.cpp): they decide when the context ends, so they outlive it;
// - the process-exit flags (processexit.cpp) and, on Windows, the module hold
//   (modulehold_windows.cpp): they are read as the process or the application object ends,
//   after the context is gone;
// - the application's argc and argv (libraryapp.cpp): Qt keeps references to them for the whole
//   life of the application object;
// - the registry of export name -> report form (reportexport.cpp): the plug-in fills it at load,
//   before any export has made a context, and it names each open form only by a QPointer;
// - what is process-wide by nature in the layers below, which may not reach up to this owner:
//   the data layer's connection-name counter (Qt's connection registry is process-wide), the
//   stand-in's statement-trace registry, the print dialog's last file (a preference of the
//   user's session, not of one start of the library) and the message sinks tests install
//   (platform/ui/messages.h).
// Every other function static is a table or a pattern built once and never changed.
class LibraryContext {
 public:
  LibraryContext();
  ~LibraryContext();
  LibraryContext(const LibraryContext&) = delete;
  LibraryContext& operator=(const LibraryContext&) = delete;

  LibraryApplication& application() { return application_; }

  bool started() const { return dataModule_ != nullptr; }
  // The data module and the search dialogs (none without a window system); nothing connects.
  void start();
  // The search dialogs, every report form still open and the data module. A report run still
  // under way keeps its statements on the module's connections: they are closed now, so its
  // next statement fails with the connection's own message, and the module is kept by the
  // hidden window until an end without such a run, or the context's own end.
  void stop();

 private:
  void releaseDataModule(bool reportRunUnderWay);

  LibraryApplication application_;
  std::unique_ptr<session::TGlobal_Library> dataModule_;
  std::unique_ptr<search::TF_PesquisaGlobal7> search_;
  std::unique_ptr<search::TF_PesquisaGlobal7Report> searchReport_;
};

// The context, created on first use; the existing one or nothing; its end.
LibraryContext& libraryContext();
LibraryContext* existingLibraryContext();
void endLibraryContext();

// Shorthands into the context's application (see LibraryApplication).
QCoreApplication& ensureApplication();
QWidget& applicationWindow();
QWidget* existingApplicationWindow();
bool ownEventLoopRunning();

}  // namespace vrexa::library
