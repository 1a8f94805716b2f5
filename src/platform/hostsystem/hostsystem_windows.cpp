#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <clocale>
#include <string>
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

struct CNumericScope::Saved {
  int threadMode;  // -1: the runtime gave the thread no locale of its own; nothing was changed
  std::string numeric;
};

// The C runtime keeps one locale for the process unless a thread asks for its own: this thread
// takes its own for the scope, with C numbers, and goes back to sharing the process's after. The
// msvcrt of older systems (and Wine's) has no thread locales, so the scope changes nothing there;
// the spreadsheet library, the one writer that needs it, is built with a number writer of its own
// that ignores the locale (scripts/windows-sdk-xlsxwriter).
CNumericScope::CNumericScope() {
  const int mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const char* numeric = mode == -1 ? nullptr : std::setlocale(LC_NUMERIC, nullptr);
  saved_ = std::make_unique<Saved>(Saved{numeric ? mode : -1, numeric ? numeric : ""});
  if (numeric) std::setlocale(LC_NUMERIC, "C");
}

CNumericScope::~CNumericScope() {
  if (saved_->threadMode == -1) return;
  std::setlocale(LC_NUMERIC, saved_->numeric.c_str());
  _configthreadlocale(saved_->threadMode);
}

}  // namespace vrexa::hostsystem
