/*
 * Builds the pieces of a search statement. Operator words become a comparison against the bound
 * parameter, and names are quoted. SearchStatement edits the line list around its two marker
 * comments, so the condition and the ordering can each be replaced without touching the other.
 */
#include "search/searchstatement.h"

#include "platform/core/error.h"

namespace vrexa::search {

const QStringList& operatorWords() {
  static const QStringList words{QStringLiteral("Iniciado"),
                                 QStringLiteral("Finalizado"),
                                 QStringLiteral("Contendo"),
                                 "=",
                                 "<",
                                 "<=",
                                 ">",
                                 ">=",
                                 "<>"};
  return words;
}

QString quoteName(const QString& name) {
  QString inner = name;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  // Example: a"b becomes "a""b".
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {

QString mapAscii(const QString& text, char from, char to) {
  QString out = text;
  for (QChar& c : out) {
    // Only the 26 code points starting at `from` shift. With 'a' to 'A', 'b' (98) becomes 98 - 97
    // + 65 = 66, which is 'B'; é stays.
    if (c.unicode() >= from && c.unicode() <= from + 25) c = QChar(c.unicode() - from + to);
  }
  return out;
}

}  // namespace

QString asciiUpper(const QString& text) {
  return mapAscii(text, 'a', 'A');
}
QString asciiLower(const QString& text) {
  return mapAscii(text, 'A', 'a');
}

QString trimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= ' ') ++begin;
  while (end > begin && text.at(end - 1).unicode() <= ' ') --end;
  return text.mid(begin, end - begin);
}

Comparison makeComparison(const QString& operatorWord, const QString& text) {
  const QString value = trimControls(text);
  const QString param = QLatin1Char(':') + kValueParam;
  if (operatorWord == QLatin1String("Iniciado")) return {"LIKE " + param, value + '%'};
  if (operatorWord == QLatin1String("Finalizado")) return {"LIKE " + param, '%' + value};
  if (operatorWord == QLatin1String("Contendo")) return {"LIKE " + param, '%' + value + '%'};
  // The three word operators match above, so only the symbolic ones reach here; an empty text
  // still makes a condition, and Contendo with "" binds "%%".
  if (operatorWords().contains(operatorWord)) return {operatorWord + ' ' + param, value};
  throw Error(QStringLiteral("Operador de pesquisa inválido: \"%1\".").arg(operatorWord));
}

void SearchStatement::reset(const QString& head, const QString& sql, const QString& tail) {
  lines_ = QStringList{head, sql, tail, kWhereMarker, kOrderByMarker};
}

qsizetype SearchStatement::lastLineWith(const QString& marker) const {
  for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
    if (lines_.at(i).contains(marker)) return i;
  }
  return 0;
}

void SearchStatement::placeCondition(const QString& condition) {
  const qsizetype w = lastLineWith(kWhereMarker);
  const qsizetype o = lastLineWith(kOrderByMarker);
  // Example from the base lines [head, sql, tail, WHERE marker, ORDER marker]: w = 3 and o = 4,
  // the old marker is removed, and the inserts give [head, sql, tail, WHERE marker, condition,
  // ORDER marker]. The next call finds o = 5 and removes both old lines.
  if (o > w) lines_.remove(w, o - w);
  lines_.insert(w, kWhereMarker);
  lines_.insert(w + 1, condition);
}

void SearchStatement::orderBy(const QString& quotedName) {
  const qsizetype o = lastLineWith(kOrderByMarker);
  // Removes the marker and any ORDER BY line below it, including one that Open appended, so
  // orderings never pile up.
  lines_.remove(o, lines_.size() - o);
  lines_.append(kOrderByMarker);
  lines_.append(QStringLiteral("ORDER BY ") + quotedName);
}

}  // namespace vrexa::search
