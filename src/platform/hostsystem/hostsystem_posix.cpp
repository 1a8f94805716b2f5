/*
 * Host helpers for POSIX systems. Text goes through the locale's 8-bit encoding, openness reads
 * the group and other permission bits, and the module's folder comes from dladdr on one of its own
 * functions. CNumericScope swaps the thread's locale for a copy with C numbers and swaps it back
 * when destroyed.
 */
#include <dlfcn.h>
#include <locale.h>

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

struct CNumericScope::Saved {
  locale_t previous;
  locale_t own;
};

// The thread's current locale with C numbers: its text encoding and the rest stay the host's.
CNumericScope::CNumericScope() {
  // A null argument only asks for the thread's current locale without changing it.
  const locale_t current = uselocale(locale_t(nullptr));
  const locale_t copy = duplocale(current);
  const locale_t own = copy ? newlocale(LC_NUMERIC_MASK, "C", copy) : locale_t(nullptr);
  // A failed newlocale leaves its base untouched, so the copy is freed here; on success the copy
  // belongs to own.
  if (copy && !own) freelocale(copy);
  saved_ = std::make_unique<Saved>(Saved{own ? uselocale(own) : locale_t(nullptr), own});
}

CNumericScope::~CNumericScope() {
  // With no own locale nothing was switched, so nothing is restored.
  if (!saved_->own) return;
  uselocale(saved_->previous);
  freelocale(saved_->own);
}

}  // namespace vrexa::hostsystem
