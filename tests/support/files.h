#pragma once
// Files as the tests look at them: what they hold, and disks that fill up under them.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace vrexa::test {

// The SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileDigest(const QString& path);

// A tool started on a disk that fills up: every file it writes is cut at `kilobytes`, and the
// write past that fails (EFBIG) instead of the signal killing the tool, as a full disk behaves.
void startOnAFullDisk(QProcess& process, int kilobytes, const QString& program,
                      const QStringList& arguments);

#if !defined(_WIN32)
// The same inside this process: writes past `bytes` into any file fail as on a full disk, while
// it lives. File-size limits stand for a full disk where the system has them (POSIX).
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_{};
};
#endif

}  // namespace vrexa::test
