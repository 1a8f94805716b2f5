/*
 * Appends messages to a per-day text file in a LogPDV folder under the given executable folder.
 * The injected clock dates both the file name and each line, so a test can fix the day.
 */
#include "session/dailylog.h"

#include <QDir>
#include <QFile>

#include "platform/core/error.h"
#include "platform/core/shortdate.h"
#include "platform/core/systemreason.h"
#include "platform/hostsystem/hostsystem.h"

namespace vrexa::session {

DailyLog::DailyLog(QString executableFolder, Clock clock)
    : executableFolder_(std::move(executableFolder)), clock_(std::move(clock)) {}

QString DailyLog::hostExecutableFolder() {
  return hostsystem::executableFolder();
}

QString DailyLog::folder() const {
  return QDir(executableFolder_).filePath(QStringLiteral("LogPDV"));
}

QString DailyLog::fileName(const QString& nome) const {
  const QString prefix = nome.isEmpty() ? QStringLiteral("Notificacoes_") : nome;
  // The clock is read here and again in write, so a write that crosses midnight may name the file
  // by one day and stamp the line with the next.
  return prefix + clock_().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
}

void DailyLog::write(const QString& msg, const QString& nome) const {
  const QString dir = folder();
  // A folder that cannot be created drops the message without an error, unlike a file that cannot
  // be opened or written.
  if (!QDir().mkpath(dir)) return;

  QFile file(QDir(dir).filePath(fileName(nome)));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    throw Error(QStringLiteral("Não foi possível abrir o arquivo de log %1: %2")
                    .arg(file.fileName(), systemReason(file)));

  QString text;
  // INICIO is tested first, so a message holding both INICIO and FIM gets no blank line after it.
  if (msg.contains(QStringLiteral("INICIO")))
    text = msg + QStringLiteral("\r\n");
  else if (msg.contains(QStringLiteral("FIM")))
    text = msg + QStringLiteral("\r\n\r\n");
  else
    text = clock_().toString(kShortDateTimeFormat) + QStringLiteral(" - ") + msg +
           QStringLiteral("\r\n");

  const QByteArray bytes = hostsystem::toHostText(text);
  if (file.write(bytes) != bytes.size() || !file.flush())
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de log %1: %2")
                    .arg(file.fileName(), systemReason(file)));
  file.close();
}

}  // namespace vrexa::session
