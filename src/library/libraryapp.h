#pragma once

class QCoreApplication;
class QWidget;

namespace vrexa::library {

// The application object the library runs under: the host's Qt application when the host has
// one, else one the library creates (a host that is not a Qt program). That one has widgets
// when a window system is at hand; with no display it has none, and nothing aborts. With widgets,
// installs Qt's own Brazilian Portuguese texts for the library's windows, once.
QCoreApplication& ensureApplication();

// The library's hidden main window. Every form of the library is created as a window owned by
// it, so that what the host leaves open is released with it. Throws vrexa::Error when no
// window can be shown (a host without widgets, or no display).
QWidget& applicationWindow();
// The same when it exists already; nothing otherwise.
QWidget* existingApplicationWindow();

// Whether a loop of the library's own application object runs on the stack (a modal form or
// dialog waiting): that object cannot end under it.
bool ownEventLoopRunning();

// At LibExit or unload (see modulehold.h): takes the library's translator out of the application,
// releases the hidden window with the forms it still owns, then the application object if the
// library created it.
void releaseApplication();

}  // namespace vrexa::library
