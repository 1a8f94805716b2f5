#pragma once

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/core/error.h"

// Reading and answering SQLite function values the way Oracle sees them. Internal to the
// stand-in.
namespace vrexa::standin::values {

QString text(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& text);
// A whole number as an integer, any other as a double.
void resultNumber(sqlite3_context* ctx, double value);
// Oracle makes no difference between the empty text and null.
bool isNull(sqlite3_value* v);
bool isNumeric(sqlite3_value* v);
// A number as Oracle writes it in text: no ".0" for whole numbers, no "0" before the point,
// no exponent.
QString numberText(double value);
// The value as Oracle turns it into text.
QString oracleText(sqlite3_value* v);
// The value as a number: a text that reads as one is converted, anything else is
// "ORA-01722: número inválido" (thrown as vrexa::Error).
double number(sqlite3_value* v);
// A stored date (the one storage text of dates), or nothing.
std::optional<QDateTime> date(sqlite3_value* v);

// A table's or column's name as Oracle's messages write it, each part quoted:
// "VREXA_PEC"."DESTINO_ABATE"."SIGLA". Takes the Oracle name (parts joined by ".") or the
// stand-in's own table name (VREXA_PEC__DESTINO_ABATE.SIGLA); a name already quoted stays.
QString quotedName(const QString& name);

// Runs `body`; a vrexa::Error becomes the statement's error with its text.
template <typename F>
void guarded(sqlite3_context* ctx, F&& body) {
  try {
    body();
  } catch (const Error& e) {
    const QByteArray utf8 = e.message().toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

}  // namespace vrexa::standin::values
