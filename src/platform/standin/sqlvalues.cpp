#include "platform/standin/sqlvalues.h"

#include <QLocale>
#include <cmath>

#include "platform/standin/exactdecimal.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/standin.h"

namespace vrexa::standin::values {

QString text(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& text) {
  if (text.isEmpty()) return sqlite3_result_null(ctx);
  const QByteArray utf8 = text.toUtf8();
  sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double value) {
  if (!std::isfinite(value)) throw Error(oracleError(1426));
  if (std::floor(value) == value && std::fabs(value) < 9e15)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
  else
    sqlite3_result_double(ctx, value);
}

bool isNull(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString numberText(double d) {
  if (std::floor(d) == d && std::fabs(d) < 9e15) return QString::number(qint64(d));
  QString s = QString::number(d, 'g', 15);
  if (s.contains(u'e')) {
    const int exponent = int(std::floor(std::log10(std::fabs(d))));
    s = QString::number(d, 'f', std::max(0, 14 - exponent));
    if (s.contains(u'.')) {
      while (s.endsWith(u'0')) s.chop(1);
      if (s.endsWith(u'.')) s.chop(1);
    }
  }
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  return s;
}

QString oracleText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT) return numberText(sqlite3_value_double(v));
  return text(v);
}

double number(sqlite3_value* v) {
  if (isNumeric(v)) return sqlite3_value_double(v);
  const QString t = text(v);
  if (ExactDecimal::parse(t)) {
    QString n = t.trimmed();
    if (n.startsWith(u'+')) n.remove(0, 1);
    return QLocale::c().toDouble(n);
  }
  throw Error(oracleError(1722));
}

std::optional<QDateTime> date(sqlite3_value* v) {
  if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19) return std::nullopt;
  return parseDateText(text(v));
}

}  // namespace vrexa::standin::values
