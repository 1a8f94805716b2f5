#pragma once
// A tool started on a disk that fills up: every file it writes is cut at `kilobytes`, and the
// write past that fails (EFBIG) instead of the signal killing the tool, as a full disk behaves.
#include <QProcess>
#include <QStringList>

inline void startOnAFullDisk(QProcess& p, int kilobytes, const QString& program,
                             const QStringList& args) {
  p.start(QStringLiteral("/bin/sh"),
          QStringList{"-c",
                      QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"")
                          .arg(kilobytes * 2),  // in 512-byte blocks
                      program} +
              args);
}
