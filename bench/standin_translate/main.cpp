// What one statement may cost the host: each shape of statement just inside the stand-in's bound
// on a statement's length is translated, and a 50 MB one is refused; the time of each and the
// process's peak memory are printed. Target: a peak below 200 MB, each statement under 2 s (the
// last peak is the 50 MB text itself, two bytes a character).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "platform/core/error.h"
#include "platform/standin/standin.h"

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

constexpr int kLength = 250 * 1024;

QString repeated(const QString& head, const QString& piece, const QString& tail, int length) {
  QString out = head;
  while (out.size() + piece.size() + tail.size() < length) out += piece;
  return out + tail;
}

long peakKilobytes() {
#if defined(__unix__)
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#else
  return -1;
#endif
}

void run(const char* name, const QString& sql) {
  QElapsedTimer timer;
  timer.start();
  QString outcome;
  try {
    outcome = QStringLiteral("%1 caracteres em SQLite").arg(vrexa::standin::translate(sql).size());
  } catch (const vrexa::Error& e) {
    outcome = e.message().left(90);
  }
  std::printf("%-26s %9lld chars %7lld ms  peak %6ld KB  %s\n", name, qint64(sql.size()),
              timer.elapsed(), peakKilobytes(), qPrintable(outcome));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  run("select items", repeated("SELECT 1", ", 1", " FROM DUAL", kLength));
  run("|| chain", repeated("SELECT 'a'", " || 'a'", " FROM DUAL", kLength));
  run("IN list of long texts",
      repeated("SELECT 1 FROM DUAL WHERE 'a' IN ('a'",
               QStringLiteral(", '%1'").arg(QString(260, u'b')), ")", kLength));
  run("CASE branches", repeated("SELECT CASE", " WHEN 1 = 1 THEN 1", " END FROM DUAL", kLength));
  run("DECODE arguments", repeated("SELECT DECODE(1", ", 1", ") FROM DUAL", kLength));
  run("UNION ALL members",
      repeated("SELECT 1 FROM DUAL", " UNION ALL SELECT 1 FROM DUAL", "", kLength));
  run("50 MB, refused", repeated("SELECT 1", " + 1", " FROM DUAL", 50 * 1024 * 1024));
  return 0;
}
