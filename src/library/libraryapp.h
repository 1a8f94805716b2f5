#pragma once

#include <memory>

class QCoreApplication;
class QTranslator;
class QWidget;

namespace vrexa::library {

// The application object the library runs under: the host's Qt application when the host has
// one, else one the library creates (a host that is not a Qt program). That one has widgets
// when a window system is at hand; with no display it has none, and nothing aborts. With widgets,
// Qt's own Brazilian Portuguese texts are installed for the library's windows.
//
// Its end takes the library's translator out of the application, releases the hidden window
// with the forms it still owns, then the application object if the library created it.
class LibraryApplication {
 public:
  LibraryApplication();
  ~LibraryApplication();
  LibraryApplication(const LibraryApplication&) = delete;
  LibraryApplication& operator=(const LibraryApplication&) = delete;

  // The library's hidden main window. Every form of the library is created as a window owned
  // by it, so that what the host leaves open is released with it. Throws vrexa::Error when no
  // window can be shown (a host without widgets, or no display).
  QWidget& window();
  // The same when it exists already; nothing otherwise.
  QWidget* existingWindow() const { return window_.get(); }

  // Whether a loop of the library's own application object runs on the stack (a modal form or
  // dialog waiting): that object cannot end under it.
  bool ownEventLoopRunning() const;

 private:
  std::unique_ptr<QCoreApplication> own_;
  std::unique_ptr<QTranslator> qtTexts_;
  std::unique_ptr<QWidget> window_;
};

}  // namespace vrexa::library
