#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/hostsystem/hostsystem.h"

extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;

namespace vrexa::hostsystem {

namespace {

// Full path of a module (nullptr: the process's executable), however long it is.
QString modulePath(HMODULE module) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return QString::fromWCharArray(buffer.data(), int(length));
    buffer.resize(buffer.size() * 2);
  }
}

QString folderOf(const QString& path) {
  return path.isEmpty() ? QString() : QDir::fromNativeSeparators(QFileInfo(path).absolutePath());
}

}  // namespace

QString fromHostText(QByteArrayView text) {
  if (text.isEmpty()) return {};
  const int size = int(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring result(size_t(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, result.data(), wide);
  return QString::fromStdWString(result);
}

QByteArray toHostText(const QString& text) {
  if (text.isEmpty()) return {};
  const std::wstring wide = text.toStdWString();
  const int size = int(wide.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  QByteArray result(bytes, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, result.data(), bytes, nullptr, nullptr);
  return result;
}

bool openToOthers(const QString& path) {
  // Qt reads a file's access list only while asked to; without it every file reads as readable
  // by all. "Group" is the owner's primary group, "other" everyone else.
  ++qt_ntfs_permission_lookup;
  const QFile::Permissions permissions = QFileInfo(path).permissions();
  --qt_ntfs_permission_lookup;
  return permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther);
}

QString executableFolder() {
  return folderOf(modulePath(nullptr));
}

QString ownModuleFolder() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&ownModuleFolder), &module))
    return {};
  return folderOf(modulePath(module));
}

}  // namespace vrexa::hostsystem
