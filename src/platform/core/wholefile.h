#pragma once

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include "platform/core/error.h"
#include "platform/core/systemreason.h"

namespace vrexa {

// Refuses a target that exists and is no plain file (a device, a folder): renaming over it
// would replace it instead of writing into it, and a device cannot hold a file whole anyway.
inline void checkPlainFileTarget(const QString& path) {
  const QFileInfo target(path);
  if (target.exists() && !target.isFile())
    throw Error(QStringLiteral("%1 não é um arquivo comum; nada foi gravado.")
                    .arg(QDir::toNativeSeparators(path)));
}

// The failure to write `path`, with the reason when there is one.
inline Error cannotWrite(const QString& path, const QString& reason = {}) {
  const QString shown = QDir::toNativeSeparators(path);
  if (reason.isEmpty())
    return Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(shown));
  return Error(QStringLiteral("Não foi possível gravar o arquivo %1 (%2).").arg(shown, reason));
}

// Refuses a target whose folder is missing or is no folder, saying so: the system's own reason
// for it ("no such file") would blame the file.
inline void checkTargetFolder(const QString& path) {
  const QFileInfo folder(QFileInfo(path).absolutePath());
  const QString shown = QDir::toNativeSeparators(folder.filePath());
  if (!folder.exists()) throw cannotWrite(path, QStringLiteral("a pasta %1 não existe").arg(shown));
  if (!folder.isDir()) throw cannotWrite(path, QStringLiteral("%1 não é uma pasta").arg(shown));
}

// An output file that is either written whole or left as it was: the bytes go to a temporary
// file beside the target, renamed over the target by commit() only when every write, the flush
// and the close succeeded. Destroyed without commit(), it leaves the target untouched.
//
// Every write is checked here because a disk that fills up midway takes a part of a write
// without an error: a writer that ignores counts (the PDF engine) would go on to a cut file.
class WholeFile : public QIODevice {
 public:
  // Throws vrexa::Error with the reason when the temporary file cannot be made.
  explicit WholeFile(const QString& path) : file_(path) {
    checkTargetFolder(path);
    checkPlainFileTarget(path);
    if (!file_.open(QIODevice::WriteOnly)) fail(systemReason(file_));
    open(QIODevice::WriteOnly);
  }

  // Throws vrexa::Error with the reason, leaving the target as it was.
  void commit() {
    // A full disk shows as a short write or a failed flush, often with no error text of its own.
    const bool written = !shortWrite_ && file_.flush() && file_.error() == QFileDevice::NoError;
    if (written && file_.commit()) return close();
    const QString reason =
        written ? systemReason(file_)
                : QStringLiteral("a gravação ficou incompleta; o disco pode estar cheio");
    file_.cancelWriting();
    fail(reason);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    const qint64 written = file_.write(data, size);
    if (written != size) shortWrite_ = true;
    return written;
  }

 private:
  [[noreturn]] void fail(const QString& reason) const {
    throw cannotWrite(file_.fileName(), reason);
  }

  QSaveFile file_;
  bool shortWrite_ = false;
};

}  // namespace vrexa
