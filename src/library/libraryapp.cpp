#include "library/libraryapp.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/core/error.h"
#include "platform/ui/windowsystem.h"

namespace vrexa::library {

namespace {

QCoreApplication* ownApplication = nullptr;
QPointer<QWidget> hiddenWindow;

// The window-system platforms to try for an application object of our own, the off-screen one
// last: Qt aborts the whole process when no platform starts, and the process is the host's.
// Empty when the user chose a platform through QT_QPA_PLATFORM (Qt then follows it) or the
// system decides by itself.
QByteArray platformsToTry() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
  QByteArrayList platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms << "wayland";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms << "xcb";
  platforms << "offscreen";
  return platforms.join(';');
#else
  return {};
#endif
}

QCoreApplication* createApplication() {
  // The application object keeps references to its arguments for its whole life; Qt takes the
  // platform option out of them, so they are set anew for each object.
  static int argc;
  static char name[] = "r211";
  static char option[] = "-platform";
  static QByteArray platforms;
  static char* argv[4];
  platforms = platformsToTry();
  argc = 0;
  argv[argc++] = name;
  if (platforms == "offscreen") {
    // No display at all: the connection still works, windows do not.
    argv[argc] = nullptr;
    return new QCoreApplication(argc, argv);
  }
  if (!platforms.isEmpty()) {
    argv[argc++] = option;
    argv[argc++] = platforms.data();
  }
  argv[argc] = nullptr;
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  return app;
}

QString noWindowSystemMessage() {
  const bool hostWithoutWidgets =
      !ownApplication && !qobject_cast<QApplication*>(QCoreApplication::instance());
  return QStringLiteral("O relatório precisa de um sistema de janelas: ") +
         (hostWithoutWidgets
              ? QStringLiteral(
                    "o aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets).")
              : QStringLiteral("não há tela disponível para este processo."));
}

}  // namespace

QCoreApplication& ensureApplication() {
  if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
  ownApplication = createApplication();
  return *ownApplication;
}

QWidget& applicationWindow() {
  if (!hiddenWindow) {
    ensureApplication();
    if (!ui::canShowWindows()) throw Error(noWindowSystemMessage());
    hiddenWindow = new QWidget;
    hiddenWindow->setObjectName(QStringLiteral("R211ApplicationWindow"));
  }
  return *hiddenWindow;
}

QWidget* existingApplicationWindow() {
  return hiddenWindow;
}

void releaseApplication() {
  // Widgets must go while their application object still exists; when a Qt host has already
  // torn its application down, what is left goes with the process.
  if (QCoreApplication::instance()) delete hiddenWindow.data();
  // Taken out of the slot first: the application object's end runs our release again.
  delete std::exchange(ownApplication, nullptr);
}

}  // namespace vrexa::library
