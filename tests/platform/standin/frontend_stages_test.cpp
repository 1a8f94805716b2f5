// The front end's stages one at a time: the parser's tree, the resolver against a catalogue made
// by hand, the printer's choice of SQLite's arithmetic or the stand-in's.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/error.h"
#include "platform/standin/builtinregistry.h"
#include "platform/standin/sql/catalogue.h"
#include "platform/standin/sql/functiontable.h"
#include "platform/standin/sql/parser.h"
#include "platform/standin/sql/printer.h"
#include "platform/standin/sql/resolver.h"
#include "platform/standin/sql/rewrite.h"
#include "support/standin.h"

namespace {

using namespace vrexa::standin::sql;

// Each column pairs a Name (its text and whether it was quoted) with a type from fromDeclared.
// Misto is the only quoted column, so only that exact spelling, in quotes, finds it.
Catalogue catalogue() {
  Catalogue c;
  c.tables["T"] = {{{"ID", false}, fromDeclared("NUMBER(10,0)")},
                   {{"PRECO", false}, fromDeclared("NUMBER(8,2)")},
                   {{"NOME", false}, fromDeclared("VARCHAR2(20)")},
                   {{"Misto", true}, fromDeclared("CHAR(2)")}};
  c.tables["U"] = {{{"ID", false}, fromDeclared("NUMBER(10,0)")},
                   {{"DIA", false}, fromDeclared("DATE")}};
  return c;
}

// Runs the stages in their order: parse, resolve, rewrite, print. Resolve and rewrite share the
// catalogue pointer, which can be null, as in the last rewrite case.
QString translated(const char* sql, const Catalogue* c) {
  Statement s = parse(QString::fromUtf8(sql));
  resolve(s, c);
  rewrite(s, c);
  return print(s);
}

// Returns the message of the vrexa::Error thrown by any stage, or a marker that no expected code
// begins with.
QString errorOf(const char* sql, const Catalogue* c) {
  try {
    translated(sql, c);
  } catch (const vrexa::Error& e) {
    return e.message();
  }
  return QStringLiteral("<no error>");
}

TEST(FrontendParserTest, AndBindsBeforeOrAndConcatenationAtTheLevelOfPlus) {
  Statement s = parse(QStringLiteral("SELECT a || b + 1 FROM t WHERE x = 1 OR y = 2 AND z = 3"));
  const Block& b = *s.query->members[0].block;
  // AND binds before OR, so the WHERE is x = 1 OR (y = 2 AND z = 3), and the And node is the
  // second argument.
  EXPECT_EQ(b.where->op, Expr::Op::Or);
  EXPECT_EQ(b.where->args[1]->op, Expr::Op::And);
  // (a || b) + 1, left to right
  EXPECT_EQ(b.items[0].expr->op, Expr::Op::Arith);
  EXPECT_EQ(b.items[0].expr->args[0]->op, Expr::Op::Concat);
  // As this case shows, the item's Oracle name is its text upper-cased with the blanks removed.
  EXPECT_EQ(b.items[0].oracleName, QStringLiteral("A||B+1"));
}

TEST(FrontendParserTest, QuotedNamesKeepTheirCase) {
  Statement s = parse(QStringLiteral("SELECT \"Nome\" \"Apelido\", nome FROM t"));
  const Block& b = *s.query->members[0].block;
  EXPECT_EQ(b.items[0].expr->name[0], (Name{"Nome", true}));
  EXPECT_EQ(*b.items[0].alias, (Name{"Apelido", true}));
  // Quoted names keep their case and carry true. Unquoted nome becomes NOME and carries false.
  EXPECT_EQ(b.items[1].expr->name[0], (Name{"NOME", false}));
}

TEST(FrontendResolverTest, TypesComeFromTheDeclaredColumns) {
  const Catalogue c = catalogue();
  Statement s = parse(QStringLiteral(
      "SELECT ID, PRECO, NOME, \"Misto\", (SELECT MAX(DIA) FROM U WHERE U.ID = T.ID) D FROM T"));
  resolve(s, &c);
  const auto& cols = s.query->columns;
  ASSERT_EQ(cols.size(), 5u);
  // NUMBER(10,0) is typed as an integer; NUMBER(8,2) is not, and keeps scale 2. VARCHAR2(20)
  // becomes Text of length 20, CHAR(2) is blank-padded, and the scalar subquery's column D takes
  // DIA's DATE kind.
  EXPECT_TRUE(cols[0].type.kind == Kind::Number && cols[0].type.integer);
  EXPECT_TRUE(cols[1].type.kind == Kind::Number && !cols[1].type.integer);
  EXPECT_EQ(cols[1].type.scale, 2);
  EXPECT_TRUE(cols[2].type.kind == Kind::Text && cols[2].type.length == 20);
  EXPECT_TRUE(cols[3].type.blankPadded);
  EXPECT_EQ(cols[4].type.kind, Kind::Date);
}

TEST(FrontendResolverTest, NamesOracleDoesNotKnowAreRefused) {
  const Catalogue c = catalogue();
  // Quoted misto and unquoted MISTO both miss the column stored as quoted Misto. ID is ambiguous
  // across T and U unless USING merges the two. A table missing from the catalogue passes through
  // untouched.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT \"misto\" FROM T", "ORA-00904: \"misto\": identificador inválido"},
      {"SELECT MISTO FROM T", "ORA-00904: \"MISTO\": identificador inválido"},
      {"SELECT T.NADA FROM T", "ORA-00904: \"T\".\"NADA\": identificador inválido"},
      {"SELECT ID FROM T, U", "ORA-00918"},
      {"SELECT ID FROM T JOIN U USING (ID)", "<no error>"},
      {"SELECT X FROM (SELECT ID \"x\" FROM T)", "ORA-00904"},
      {"SELECT NADA FROM OUTRA", "<no error>"},  // a table the catalogue lacks: SQLite says so
  };
  for (const auto& [sql, expected] : cases) {
    SCOPED_TRACE(sql);
    // Compared with startsWith, so an expected value can be just a code prefix.
    EXPECT_TRUE(errorOf(sql, &c).startsWith(QString::fromUtf8(expected)))
        << errorOf(sql, &c).toStdString();
  }
}

TEST(FrontendPrinterTest, WholeNumbersUseSqliteArithmeticDecimalsTheStandinsFunctions) {
  const Catalogue c = catalogue();
  // Integer operands keep SQLite's operators and SUM. An operand typed with decimals, such as
  // PRECO with scale 2 or the literal 0.5, goes through the VX_ functions. A text compared with a
  // number is wrapped in VX_NUM, a CHAR comparison trims trailing blanks on both sides, and (+)
  // becomes a LEFT JOIN.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT ID + 1 X FROM T", "SELECT (ID + 1) X FROM T"},
      {"SELECT PRECO + 1 X FROM T", "SELECT VX_ADD(PRECO, 1) X FROM T"},
      {"SELECT ID * 0.5 X FROM T", "SELECT VX_MUL(ID, 0.5) X FROM T"},
      {"SELECT SUM(ID) X, SUM(PRECO) Y FROM T", "SELECT SUM(ID) X, VX_SUM(PRECO) Y FROM T"},
      {"SELECT ID FROM T WHERE NOME = 5", "SELECT ID FROM T WHERE (VX_NUM(NOME) = 5)"},
      {"SELECT ID FROM T WHERE \"Misto\" = 'a'",
       "SELECT ID FROM T WHERE (RTRIM(\"Misto\", ' ') = RTRIM('a', ' '))"},
      {"SELECT T.ID FROM T, U WHERE T.ID = U.ID(+)",
       "SELECT T.ID FROM T LEFT JOIN U ON (T.ID = U.ID)"},
  };
  for (const auto& [sql, expected] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(translated(sql, &c).toStdString(), expected);
  }
}

// The rewrites of a ROWNUM cut and of a long literal, as SQLite gets them; with the columns not
// known, a sort that would need them is refused rather than guessed.
TEST(FrontendRewriteTest, CutsAndLongLiteralsTakeTheirShape) {
  const Catalogue c = catalogue();
  // ROWNUM = 1 becomes LIMIT 1 OFFSET 0 on an inner select that keeps the other condition. A sort
  // key missing from the select list is carried out as VX_ORDER_1 and dropped from the outer
  // result. A literal with more digits than a double holds is compared as text by VX_DECCMP.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT COUNT(*) FROM T WHERE ID > 1 AND ROWNUM = 1",
       "SELECT COUNT(*) AS \"COUNT(*)\" FROM (SELECT * FROM T WHERE (ID > 1) LIMIT 1 OFFSET 0) T"},
      {"SELECT ID FROM T WHERE ROWNUM <= 2 ORDER BY T.PRECO",
       "SELECT \"ID\" FROM (SELECT ID, T.PRECO \"VX_ORDER_1\" FROM T LIMIT 2 OFFSET 0) ORDER BY "
       "\"VX_ORDER_1\" ASC NULLS LAST"},
      {"SELECT ID FROM T WHERE ID < 12345678901234567890",
       "SELECT ID FROM T WHERE (VX_DECCMP(ID, '12345678901234567890') < 0)"},
  };
  for (const auto& [sql, expected] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(translated(sql, &c).toStdString(), expected);
  }
  // Both tables give an ID: around the cut, U.ID could only be guessed.
  EXPECT_TRUE(errorOf("SELECT * FROM T, U WHERE ROWNUM <= 2 ORDER BY U.ID", nullptr)
                  .startsWith(QStringLiteral("Construção não suportada")));
}

}  // namespace

// Each built-in the front end knows names a function a stand-in connection has, taking each
// number of arguments the front end lets through.
TEST(FrontendFunctionTableTest, SqliteHasEveryFunctionTheTableNames) {
  vrexa::test::StandinDb db;
  vrexa::test::StandinSession session(db.path(), {}, {});
  for (const QString& name : builtInNames()) {
    const BuiltIn& f = *builtIn(name);
    // Tries the minimum argument count and the maximum. When maxArgs is negative, the maximum is
    // minArgs + 4, so minArgs 1 tries 1 and 5 arguments.
    for (int n : {f.minArgs, f.maxArgs < 0 ? f.minArgs + 4 : f.maxArgs}) {
      for (const char* sqlite : {f.sqlite, f.decimal}) {
        // Entries without a decimal variant leave it null, and those are skipped.
        if (!sqlite) continue;
        QStringList args;
        for (int i = 0; i < n; ++i) args << QStringLiteral("NULL");
        const QString sql =
            QStringLiteral("SELECT %1(%2)").arg(QLatin1String(sqlite), args.join(u','));
        SCOPED_TRACE(sql.toStdString());
        QSqlQuery q(session.db());
        // The call may still fail on its NULL arguments. Only an unknown function or a wrong
        // argument count counts as a failure.
        if (!q.exec(sql)) {
          const QString error = q.lastError().databaseText();
          EXPECT_FALSE(error.contains(QStringLiteral("no such function")) ||
                       error.contains(QStringLiteral("wrong number of arguments")))
              << error.toStdString();
        }
      }
    }
  }
}

// The registration reads the table: an implementation no entry names would be dead, an entry
// without one would open no connection.
TEST(FrontendFunctionTableTest, TableAndImplementationsNameTheSameFunctions) {
  // Collects every SQLite name the table uses. The set counts a name shared by several entries
  // once.
  QSet<QString> named;
  for (const QString& name : builtInNames()) {
    const BuiltIn& f = *builtIn(name);
    named << QLatin1String(f.sqlite);
    if (f.decimal) named << QLatin1String(f.decimal);
  }
  QStringList implemented = vrexa::standin::functions::implementedBuiltIns();
  QStringList expected = named.values();
  implemented.sort();
  expected.sort();
  // Both lists are sorted, so order does not matter. The implemented list keeps duplicates, so a
  // name implemented twice makes the two lists differ.
  EXPECT_EQ(implemented, expected);  // given twice, one would silently hide the other
}
