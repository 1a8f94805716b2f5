#include <gtest/gtest.h>
#include <QStringList>

#include "platform/core/error.h"

namespace vrexa {
namespace {

TEST(ErrorMessage, QuotesAFewHundredCharactersOfAHugeInput) {
  const QString name(5'000'000, u'A');
  const QString path = "/home/usuario/" + QString(250, u'p') + "/mapa.xlsx";  // 274 characters
  const QString blanks = QStringList(3000, QStringLiteral("ab")).join(u' ');
  const QString plane1 = QString(99, u'x') + QString::fromUtf8("😀") + QString(400, u'y');
  const struct {
    const char* name;
    QString message;
    QString expected;
  } cases[] = {
      {"a short message", "ORA-00904: \"X\": identificador inválido",
       "ORA-00904: \"X\": identificador inválido"},
      {"a long path", "Não foi possível gravar o arquivo " + path + ".",
       "Não foi possível gravar o arquivo " + path + "."},
      {"a name of 5 million characters", "ORA-00904: \"" + name + "\": identificador inválido",
       "ORA-00904: \"" + QString(99, u'A') + u'…' + QString(98, u'A') +
           "\": identificador inválido"},
      {"a huge text with blanks", "Valor: " + blanks, ("Valor: " + blanks).left(2000) + u'…'},
      {"a cut beside a character outside the basic plane", plane1,
       QString(99, u'x') + u'…' + QString(100, u'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Error e(c.message);
    EXPECT_EQ(e.message(), c.expected);
    EXPECT_EQ(e.what(), c.expected.toStdString());
  }
}

}  // namespace
}  // namespace vrexa
