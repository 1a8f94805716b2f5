#include "library/libraryapp.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"

namespace vrexa::library {

namespace {

QApplication* ownApplication = nullptr;
QPointer<QWidget> hiddenWindow;

}  // namespace

QApplication& ensureApplication() {
  if (QCoreApplication* existing = QCoreApplication::instance()) {
    if (auto* app = qobject_cast<QApplication*>(existing)) return *app;
    throw Error(
        QStringLiteral("O aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets)."));
  }
  // Qt looks for its plugins beside the host's executable; the plug-in ships its own beside
  // itself, and the platform plugin is loaded while the application object is created.
  const QString moduleFolder = hostsystem::ownModuleFolder();
  if (!moduleFolder.isEmpty()) QCoreApplication::addLibraryPath(moduleFolder);
  // QApplication keeps references to its arguments for its whole life.
  static int argc = 1;
  static char name[] = "r211";
  static char* argv[] = {name, nullptr};
  ownApplication = new QApplication(argc, argv);
  ownApplication->setQuitOnLastWindowClosed(false);
  return *ownApplication;
}

QWidget& applicationWindow() {
  if (!hiddenWindow) {
    ensureApplication();
    hiddenWindow = new QWidget;
    hiddenWindow->setObjectName(QStringLiteral("R211ApplicationWindow"));
  }
  return *hiddenWindow;
}

void releaseApplication() {
  // Widgets must go while their application object still exists; when a Qt host has already
  // torn its application down, what is left goes with the process.
  if (QCoreApplication::instance()) delete hiddenWindow.data();
  delete ownApplication;
  ownApplication = nullptr;
}

}  // namespace vrexa::library
