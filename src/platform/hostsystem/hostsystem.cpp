#include "platform/hostsystem/hostsystem.h"

#include <QStandardPaths>

namespace vrexa::hostsystem {

QString documentsFolder() {
  // Qt asks Windows for the user's Documents known folder, elsewhere the XDG one.
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace vrexa::hostsystem
