/*
 * Checks for a widget application on a display platform, accepting offscreen or minimal only when
 * QT_QPA_PLATFORM names them.
 */
#include "platform/ui/windowsystem.h"

#include <QApplication>

namespace vrexa::ui {

bool canShowWindows() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform != u"offscreen" && platform != u"minimal") return true;
  return qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(platform);
}

}  // namespace vrexa::ui
