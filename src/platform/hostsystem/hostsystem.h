#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace vrexa::hostsystem {

// The host's 8-bit text: on Windows the system's ANSI code page (whatever the host's build
// settings), elsewhere the locale's encoding.
QString fromHostText(QByteArrayView text);
QByteArray toHostText(const QString& text);

// Whether anyone but the file's owner may read or change it: its access list on Windows, its mode
// bits elsewhere.
bool openToOthers(const QString& path);

// The folder of the running process's executable: the host's, not the plug-in's. Known before
// any Qt application object exists.
QString executableFolder();

// The user's documents folder ("My Documents" on Windows): where report files go by default.
QString documentsFolder();

// The folder of the module (shared library or executable) that holds this code.
QString ownModuleFolder();

// While it lives, the C library writes and reads numbers on this thread in the C form (a point
// before the decimals), whatever the process's locale: file formats written through printf (the
// spreadsheet library's XML) must not take a comma from a Brazilian desktop. The host's locale
// and every other thread keep theirs. Scopes on one thread nest.
class CNumericScope {
 public:
  CNumericScope();
  ~CNumericScope();
  CNumericScope(const CNumericScope&) = delete;
  CNumericScope& operator=(const CNumericScope&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace vrexa::hostsystem
