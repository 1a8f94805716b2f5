#pragma once

#include <QString>
#include <QStringList>

// The pieces both look-up dialogs share: the caller's statement wrapped in an outer SELECT whose
// WHERE and ORDER BY places are marked by comment lines, and the search condition built from the
// search bar. The search text never becomes part of the statement: it is bound as a parameter.
namespace vrexa::search {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// The bound parameter that carries the search text.
inline const QString kValueParam = QStringLiteral("PESQUISA_VALOR");

// The operator words of the search bar, in the order the list shows them.
const QStringList& operatorWords();

// A name between double quotes, any double quote inside it doubled, so that no name can close
// the quotes and go on as SQL.
QString quoteName(const QString& name);

// Case changes that touch only the letters a-z and A-Z: accented letters stay as typed.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

// Leading and trailing blanks and control characters removed.
QString trimControls(const QString& text);

// The comparison part of a search condition: the operator with the parameter, and the text the
// parameter carries.
struct Comparison {
  QString sql;    // e.g. "LIKE :PESQUISA_VALOR"
  QString value;  // e.g. "ABC%"
};

// Turns an operator word of operatorWords() and a search text into the comparison. A % or _
// typed by the user keeps its LIKE meaning. Throws vrexa::Error for any other operator word, so
// that nothing but the known operators is ever written into the statement.
Comparison makeComparison(const QString& operatorWord, const QString& text);

// The statement as a list of lines, edited line by line. Every state is a valid statement
// because the markers are comments.
class SearchStatement {
 public:
  // The five base lines: head, the caller's statement as one entry, tail and the two markers.
  void reset(const QString& head, const QString& sql, const QString& tail);
  // Replaces the old WHERE marker and condition line by the marker and `condition`, keeping
  // the ORDER BY marker and anything below it.
  void placeCondition(const QString& condition);
  // Replaces everything from the ORDER BY marker to the end by the marker and the ORDER BY line.
  void orderBy(const QString& quotedName);
  void append(const QString& line) { lines_.append(line); }
  const QStringList& lines() const { return lines_; }

 private:
  // 0-based position of the last line containing `marker`; 0 when there is none.
  qsizetype lastLineWith(const QString& marker) const;
  QStringList lines_;
};

}  // namespace vrexa::search
