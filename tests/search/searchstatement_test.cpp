/*
 * Checks the pieces the look-up dialog builds its statement from: the operator-to-predicate
 * mapping, the ASCII-only case helpers, name quoting, and the line list with its WHERE and ORDER
 * BY markers. For every listed word, Predicado turns the word and the user's text into SQL naming
 * the :PESQUISA_VALOR parameter plus a value to bind, so the text itself never becomes SQL.
 */
#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "search/searchstatement.h"
#include "search/tf_pesquisaglobal7.h"

using namespace vrexa::search;

namespace {

struct PredicateCase {
  const char* word;
  const char* text;
  const char* sql;
  const char* value;
};

// Lets gtest name each case by its operator and text instead of dumping raw bytes.
void PrintTo(const PredicateCase& c, std::ostream* os) {
  *os << c.word << " '" << c.text << "'";
}

class PredicadoTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(PredicadoTest, TextIsTrimmedAndTravelsAsTheParameter) {
  const PredicateCase& c = GetParam();
  const Comparison got = TF_PesquisaGlobal7::Predicado(c.word, QString::fromUtf8(c.text));
  EXPECT_EQ(got.sql, c.sql);
  EXPECT_EQ(got.value, QString::fromUtf8(c.value));
}

// Only the value carries the wildcards. A % or _ typed by the user passes through as it is, so it
// still acts as a LIKE wildcard, and an empty Contendo text becomes %%.
INSTANTIATE_TEST_SUITE_P(
    Operators, PredicadoTest,
    ::testing::Values(PredicateCase{"Iniciado", "  abc\t", "LIKE :PESQUISA_VALOR", "abc%"},
                      PredicateCase{"Finalizado", "abc", "LIKE :PESQUISA_VALOR", "%abc"},
                      PredicateCase{"Contendo", "a_b%", "LIKE :PESQUISA_VALOR", "%a_b%%"},
                      PredicateCase{"Contendo", "", "LIKE :PESQUISA_VALOR", "%%"},
                      PredicateCase{"=", " O'Brien ", "= :PESQUISA_VALOR", "O'Brien"},
                      PredicateCase{"<>", "x", "<> :PESQUISA_VALOR", "x"},
                      PredicateCase{">=", "10", ">= :PESQUISA_VALOR", "10"}));

TEST(Predicado, AnUnknownOperatorWordNeverReachesTheStatement) {
  // Unknown words, including a bare LIKE and one shaped like SQL, throw instead of being placed in
  // the statement.
  for (const char* word : {"", "= 1 OR 1", "LIKE"})
    EXPECT_THROW(TF_PesquisaGlobal7::Predicado(word, "x"), vrexa::Error) << word;
}

TEST(SearchText, CaseChangesTouchOnlyPlainLettersAndNamesCannotEscapeTheirQuotes) {
  // Only a–z and A–Z change case; ç, ã and Ç stay as they are.
  EXPECT_EQ(asciiUpper(QString::fromUtf8("ação Çb")), QString::fromUtf8("AçãO ÇB"));
  EXPECT_EQ(asciiLower(QString::fromUtf8("AÇÃO xZ")), QString::fromUtf8("aÇÃo xz"));
  EXPECT_EQ(quoteName("NOME"), "\"NOME\"");
  // An embedded double quote is doubled, so the name stays a single quoted identifier.
  EXPECT_EQ(quoteName("A\" FROM X --"), "\"A\"\" FROM X --\"");
}

TEST(SearchStatement, ConditionAndOrderReplaceOnlyTheirOwnPart) {
  SearchStatement s;
  // reset lays out the prefix, the query and the suffix, then the two marker lines, with no
  // condition or order yet.
  s.reset("SELECT * FROM (", "SELECT 1 A FROM DUAL", ")");
  const QStringList base{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", kWhereMarker,
                         kOrderByMarker};
  EXPECT_EQ(s.lines(), base);

  s.orderBy("\"A\"");
  // Each part lives on the line after its marker. A second placeCondition or a repeated orderBy
  // replaces that line instead of adding another.
  s.placeCondition("WHERE \"A\" = :PESQUISA_VALOR");
  s.placeCondition("WHERE \"A\" < :PESQUISA_VALOR");
  EXPECT_EQ(s.lines(), QStringList(base.mid(0, 3))
                           << kWhereMarker << "WHERE \"A\" < :PESQUISA_VALOR" << kOrderByMarker
                           << "ORDER BY \"A\"");
  s.orderBy("\"B\"");
  s.orderBy("\"B\"");
  EXPECT_EQ(s.lines().mid(4),
            QStringList({"WHERE \"A\" < :PESQUISA_VALOR", kOrderByMarker, "ORDER BY \"B\""}));
}

}  // namespace
