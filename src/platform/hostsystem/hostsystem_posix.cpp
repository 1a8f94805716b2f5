#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>

#include "platform/hostsystem/hostsystem.h"

namespace vrexa::hostsystem {

QString fromHostText(QByteArrayView text) {
  return QString::fromLocal8Bit(text);
}

QByteArray toHostText(const QString& text) {
  return text.toLocal8Bit();
}

bool openToOthers(const QString& path) {
  return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

QString executableFolder() {
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString ownModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ownModuleFolder), &info) == 0 || !info.dli_fname)
    return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace vrexa::hostsystem
