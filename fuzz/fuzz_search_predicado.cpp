// Predicado and the look-up dialogs' statement builder: whatever column name, operator word and
// search text arrive, the condition names exactly one quoted column and carries the text only
// as the bound parameter, so nothing typed can change what the statement does.
#include "fuzzinput.h"
#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "search/searchstatement.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"

using namespace vrexa::search;
using vrexa::sqltext::TokenKind;

namespace {

// The whole line is tokenized. Every quoted-name token must equal quoteName(column), exactly one
// may appear even under UPPER, no string literal or comment may appear, and the only parameter
// must be kValueParam.
void checkCondition(const QString& line, const QString& column) {
  const auto tokens = vrexa::sqltext::tokenize(line);
  int quoted = 0;
  for (const auto& t : tokens) {
    if (t.is(TokenKind::QuotedName)) {
      ++quoted;
      vrexa::fuzz::require(t.text == quoteName(column), "the column is one quoted name");
    }
    vrexa::fuzz::require(!t.is(TokenKind::String) && !t.is(TokenKind::Comment),
                         "no literal or comment in a condition");
  }
  vrexa::fuzz::require(quoted == 1, "exactly one quoted column");
  vrexa::fuzz::require(vrexa::sqltext::parameterNames(line) == QStringList{kValueParam},
                       "the text travels as the one parameter");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  vrexa::fuzz::Input input(data, size);
  // Bit 0 of this byte picks which dialog's Predicado runs, bit 1 wraps the column in UPPER, and
  // its value picks the operator word.
  const uint8_t choice = input.byte();
  const QStringList& words = operatorWords();
  const QString column = input.text();
  const QString typed = input.text();
  // A byte below words.size()*20 picks a known word: with 6 words, bytes 0 to 119 do. Higher bytes
  // take a third fuzzed text, which is read only in that branch.
  const QString word = choice < words.size() * 20 ? words.at(choice % words.size()) : input.text();

  Comparison comparison;
  // Predicado refuses by throwing vrexa::Error. A refusal must mean an unknown word, and an
  // accepted word must be a known one.
  try {
    comparison = (choice & 1) ? TF_PesquisaGlobal7::Predicado(word, typed)
                              : TF_PesquisaGlobal7Report::Predicado(word, typed);
  } catch (const vrexa::Error&) {
    vrexa::fuzz::require(!words.contains(word), "known operators are accepted");
    return 0;
  }
  vrexa::fuzz::require(words.contains(word), "only known operators are accepted");

  const QString quoted = quoteName(column);
  const QString expression = (choice & 2) ? QStringLiteral("UPPER(%1)").arg(quoted) : quoted;
  const QString condition = QStringLiteral("WHERE %1 %2").arg(expression, comparison.sql);
  checkCondition(condition, column);

  SearchStatement statement;
  statement.reset(QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT A FROM T"),
                  QStringLiteral(")"));
  // Placing the condition before and after orderBy checks that a repeat does not add a second
  // WHERE marker. The checks below require each marker exactly once and kValueParam as the only
  // parameter.
  statement.placeCondition(condition);
  statement.orderBy(quoted);
  statement.placeCondition(condition);
  const QString sql = statement.lines().join(QLatin1Char('\n'));
  vrexa::fuzz::require(vrexa::sqltext::parameterNames(sql) == QStringList{kValueParam},
                       "the statement has the one parameter");
  vrexa::fuzz::require(
      statement.lines().count(kWhereMarker) == 1 && statement.lines().count(kOrderByMarker) == 1,
      "each marker once");
  return 0;
}
