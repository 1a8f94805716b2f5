#pragma once

class QApplication;
class QWidget;

namespace vrexa::library {

// The application object the library's forms run under: the host's Qt application when the
// host has one, else one the library creates (a host that is not a Qt program). Throws
// vrexa::Error when the host runs a Qt application without widgets. Installs Qt's own
// Brazilian Portuguese texts for the library's windows, once.
QApplication& ensureApplication();

// The library's hidden main window. Every form of the library is created as a window owned by
// it, so that what the host leaves open is released with it at unload.
QWidget& applicationWindow();

// At unload: takes the library's translator out of the application, releases the hidden window with
// the forms it still owns, then the application object if the library created it.
void releaseApplication();

}  // namespace vrexa::library
