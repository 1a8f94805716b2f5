#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace vrexa::session {

// Daily text logs in the "LogPDV" folder beside the host's executable: one file per prefix and
// day, lines in the host's 8-bit encoding ending with CR LF.
class DailyLog {
 public:
  using Clock = std::function<QDateTime()>;

  DailyLog(QString executableFolder, Clock clock);

  // The folder of the host's executable.
  static QString hostExecutableFolder();

  QString folder() const;
  // "<Nome>yymmdd.txt", or "Notificacoes_yymmdd.txt" for an empty prefix, dated by the clock.
  QString fileName(const QString& nome) const;

  // Appends msg: alone when it contains "INICIO"; alone and followed by an empty line when it
  // contains "FIM"; otherwise after the date, time and " - ". A folder that cannot be created
  // is skipped silently; a file that cannot be written throws vrexa::Error.
  void write(const QString& msg, const QString& nome) const;

 private:
  QString executableFolder_;
  Clock clock_;
};

}  // namespace vrexa::session
