/*
 * Reads a file's digest and caps how large files may grow, so a test can make a write fail as on a
 * full disk. startOnAFullDisk sets the cap in a shell that then becomes the tool, while FullDisk
 * lowers this process's own limit and restores it when destroyed.
 */
#include "support/files.h"

#include <QCryptographicHash>
#include <QFile>
#include <csignal>

namespace vrexa::test {

QByteArray fileDigest(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, never equal to a real 32-byte digest.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void startOnAFullDisk(QProcess& process, int kilobytes, const QString& program,
                      const QStringList& arguments) {
  // In the script "$0" is the program and "$@" its arguments; `trap ''` ignores the signal, and
  // `exec` replaces the shell with the tool, which keeps the ignored signal. `ulimit -f` counts
  // 512-byte blocks: 100 kilobytes become 200.
  process.start(QStringLiteral("/bin/sh"),
                QStringList{"-c",
                            QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"")
                                .arg(kilobytes * 2),  // in 512-byte blocks
                            program} +
                    arguments);
}

#if !defined(_WIN32)
FullDisk::FullDisk(rlim_t bytes) {
  // The old limits are kept for the destructor.
  getrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it again.
  const rlimit limit{bytes, old_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
  setrlimit(RLIMIT_FSIZE, &old_);
}
#endif

}  // namespace vrexa::test
