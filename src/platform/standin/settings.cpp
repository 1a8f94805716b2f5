#include "platform/standin/settings.h"

#include "platform/standin/sqlitehandle.h"

namespace vrexa::standin::settings {

QVariant read(sqlite3* db, const char* key) {
  detail::Statement q(db, QStringLiteral("SELECT VALOR FROM VX_CONFIG WHERE CHAVE = ?"));
  q.bind(1, QString::fromLatin1(key));
  return q.step() ? q.value(0) : QVariant();
}

void write(sqlite3* db, const char* key, const QVariant& value) {
  detail::Statement q(
      db, QStringLiteral("INSERT OR REPLACE INTO VX_CONFIG (CHAVE, VALOR) VALUES (?, ?)"));
  q.bind(1, QString::fromLatin1(key)).bind(2, value);
  q.run();
}

}  // namespace vrexa::standin::settings
