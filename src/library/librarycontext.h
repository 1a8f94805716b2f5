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
