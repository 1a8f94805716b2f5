#include "platform/standin/sql/parser.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/schema.h"

namespace vrexa::standin::sql {

void refuse(const QString& construct) {
  // Throws on every call. Callers continue after it as if it does not return, so it must keep
  // throwing.
  throw DatabaseError(
      QStringLiteral("Construção não suportada pelo banco de dados local: %1").arg(construct));
}

namespace {

QSet<QString> wordSet(const char* words) {
  // The word list is split on single spaces, so entries must be separated by exactly one space.
  const QStringList list = QString::fromLatin1(words).split(u' ');
  return {list.begin(), list.end()};
}

bool oracleReserved(const QString& w) {
  // Oracle's own
  static const QSet<QString> words = wordSet(
      "ACCESS ADD ALL ALTER AND ANY AS ASC AUDIT BETWEEN BY CHAR CHECK CLUSTER COLUMN COMMENT "
      "COMPRESS CONNECT CREATE CURRENT DATE DECIMAL DEFAULT DELETE DESC DISTINCT DROP ELSE "
      "EXCLUSIVE EXISTS FILE FLOAT FOR FROM GRANT GROUP HAVING IDENTIFIED IMMEDIATE IN INCREMENT "
      "INDEX INITIAL INSERT INTEGER INTERSECT INTO IS LEVEL LIKE LOCK LONG MAXEXTENTS MINUS "
      "MLSLABEL MODE MODIFY NOAUDIT NOCOMPRESS NOT NOWAIT NULL NUMBER OF OFFLINE ON ONLINE OPTION "
      "OR ORDER PCTFREE PRIOR PUBLIC RAW RENAME RESOURCE REVOKE ROW ROWID ROWNUM ROWS SELECT "
      "SESSION SET SHARE SIZE SMALLINT START SUCCESSFUL SYNONYM SYSDATE TABLE THEN TO TRIGGER UID "
      "UNION UNIQUE UPDATE USER VALIDATE VALUES VARCHAR VARCHAR2 VIEW WHENEVER WHERE WITH");
  // Used alone to check column names in CREATE TABLE, and combined with the extra words in
  // isReserved.
  return words.contains(w);
}

}  // namespace

bool isReserved(const QString& w) {
  // not reserved in Oracle, but never a name in the suite's statements
  static const QSet<QString> words = wordSet(
      "JOIN INNER LEFT RIGHT FULL CROSS NATURAL OUTER USING CASE WHEN END OVER PARTITION FETCH "
      "OFFSET RETURNING NULLS PIVOT UNPIVOT MODEL SAMPLE KEEP LIMIT EXCEPT ESCAPE INTERVAL "
      "TIMESTAMP SYSTIMESTAMP LOCALTIMESTAMP CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP OID "
      "_ROWID_ TRUE FALSE CONNECT_BY_ROOT NEXTVAL CURRVAL");
  // A word in either set can be neither a name (isNameAt) nor a column in primary.
  return oracleReserved(w) || words.contains(w);
}

const Routine* suiteRoutine(const QString& storedName) {
  // Keys are routine paths with their parts joined by "__", as qualified builds them:
  // VREXA.PKG_VREXA.GET_EMPRESA becomes VREXA__PKG_VREXA__GET_EMPRESA. Other names give null.
  static const QHash<QString, Routine> routines{
      {"VREXA__PKG_VREXA__GET_EMPRESA", {0, Kind::Number}},
      {"VREXA__SET_NLS_PARAMETERS", {0, Kind::Null}},
      {"VREXA__PKG_VREXA__SET_EMPRESA", {1, Kind::Null}},
      {"VREXA__PERMISSAO_EMPRESA", {1, Kind::Number}}};
  const auto it = routines.constFind(storedName);
  return it == routines.constEnd() ? nullptr : &*it;
}

namespace {

using sqltext::Token;
using sqltext::TokenKind;

// Counted in QString characters: 262144.
constexpr qsizetype kMaxStatementChars = 256 * 1024;
// Counted in UTF-8 bytes of the unquoted text, so a letter such as Ç counts as two bytes.
constexpr int kMaxNameBytes = 128;
// The levels of the tree a statement may have: every stage walks it by recursion.
constexpr int kMaxDepth = 200;
// Bounds the operator links of all chains open at once, not of each chain alone.
constexpr int kMaxChain = 500;

Name nameOf(const Token& t) {
  if (!t.is(TokenKind::QuotedName)) return {t.text.toUpper(), false};
  QString inner =
      t.text.mid(1, t.text.size() - (t.text.endsWith(u'"') && t.text.size() > 1 ? 2 : 1));
  // Doubled quotes are undone and the name is marked as quoted.
  return {inner.replace(QStringLiteral("\"\""), QStringLiteral("\"")), true};
}

// The stored name of a suite table. One written in quotes is still one of the suite's plain
// names; other text between the quotes names none of its tables, and in the stored name, which
// goes to SQLite unquoted, it would be read as other SQL.
QString suiteTable(const QString& schema, const Name& object) {
  // A letter, followed by letters, digits, _, $ or #.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
  if (object.quoted && !plain.match(object.text).hasMatch())
    refuse(schema + u'.' + printed(object));
  return schema::storedName(schema, object.text);
}

// What Oracle's own reader refuses in a name or a literal, before any grammar.
void checkToken(const Token& t) {
  // A string token must be at least two characters long and end with its quote, or Oracle's error
  // for an unterminated literal is raised.
  if (t.is(TokenKind::String) && (t.text.size() < 2 || !t.text.endsWith(u'\'')))
    throw DatabaseError(oracleError(1756));
  if (t.is(TokenKind::QuotedName)) {
    if (t.text.size() < 2 || !t.text.endsWith(u'"')) throw DatabaseError(oracleError(1740));
    // A two-character token is the empty quoted name "".
    if (t.text.size() == 2) throw DatabaseError(oracleError(1741));
    // Oracle's names never hold a double quote: "A""B" is two names side by side.
    if (t.text.indexOf(u'"', 1) != t.text.size() - 1)
      refuse(QStringLiteral("aspas dentro de um nome: ") + t.text);
  }
  if ((t.is(TokenKind::Word) || t.is(TokenKind::QuotedName)) &&
      nameOf(t).text.toUtf8().size() > kMaxNameBytes)
    throw DatabaseError(oracleError(972));
}

class Parser {
 public:
  explicit Parser(const QString& sql) {
    // What a statement costs grows with its text: one far beyond any of the suite's is refused
    // before it is read, so no text can take the host's memory.
    if (sql.size() > kMaxStatementChars)
      refuse(QStringLiteral("comando de mais de %1 caracteres").arg(kMaxStatementChars));
    for (Token& t : sqltext::tokenize(sql))
      if (!t.is(TokenKind::Space) && !t.is(TokenKind::Comment)) tokens_.push_back(std::move(t));
  }

  Statement statement() {
    Statement out;
    // SET ROLE is handled before checkToken. Some of checkToken's messages quote the token's text,
    // and this keeps the password token out of them.
    if (word("SET") && word("ROLE", 1)) {
      setRole(out);
      return out;
    }
    // Every token is checked once, before any grammar rule runs.
    for (const Token& t : tokens_) checkToken(t);
    // A statement starting with "(" is a parenthesized query.
    if (word("SELECT") || word("WITH") || sym(u"(")) {
      out.query = query();
    } else if (word("INSERT")) {
      insert(out);
    } else if (word("UPDATE")) {
      update(out);
    } else if (word("DELETE")) {
      remove(out);
    } else if (word("BEGIN")) {
      block(out);
    } else if ((word("CREATE") || word("DROP")) &&
               (word("TABLE", 1) || word("INDEX", 1) || word("UNIQUE", 1))) {
      schemaChange(out);
      return out;
    } else {
      refuse(atEnd() ? QStringLiteral("comando vazio") : QStringLiteral("comando ") + here());
    }
    while (sym(u";")) ++at_;
    if (!atEnd()) refuse(here());
    return out;
  }

 private:
  std::vector<Token> tokens_;
  qsizetype at_ = 0;
  // A name is pushed while its WITH body is read, and tableName refuses a reference to it.
  QList<Name> factoring_;  // the factored queries being read
  int depth_ = 0;

  int chain_ = 0;  // the links of the operator chains being read, each a level of the tree

  // Nesting is bounded, so no text can exhaust the host's stack: not here, nor in the stages
  // after, which walk the tree it gives by recursion.
  class Nested {
   public:
    explicit Nested(int& depth) : depth_(depth) {
      // When the 201st level is entered the constructor throws; otherwise the destructor gives the
      // level back when the scope ends.
      if (++depth_ > kMaxDepth)
        refuse(QStringLiteral("expressão aninhada em mais de %1 níveis").arg(kMaxDepth));
    }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    int& depth_;
  };

  // A chain "a + b + c ..." is read in a loop but gives a tree one level deeper per operator.
  class Chain {
   public:
    explicit Chain(int& links) : links_(links) {}
    ~Chain() { links_ -= added_; }
    // added_ records this chain's own links, so the destructor returns exactly those and leaves
    // the links of enclosing chains counted.
    void link() {
      ++added_;
      if (++links_ > kMaxChain)
        refuse(QStringLiteral("expressão com mais de %1 operadores encadeados").arg(kMaxChain));
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

   private:
    int& links_;
    int added_ = 0;
  };

  // ---- tokens ------------------------------------------------------------------------------

  bool atEnd(qsizetype k = 0) const { return at_ + k >= qsizetype(tokens_.size()); }
  const Token& peek(qsizetype k = 0) const {
    // Lookahead past the last token returns a Symbol with no text, which matches no word or
    // symbol. sym and word are therefore false there.
    static const Token end{TokenKind::Symbol, QString()};
    return atEnd(k) ? end : tokens_[at_ + k];
  }
  bool word(const char* w, qsizetype k = 0) const { return peek(k).isWord(w); }
  bool sym(QStringView s, qsizetype k = 0) const {
    return peek(k).is(TokenKind::Symbol) && peek(k).text == s;
  }
  QString here() const { return atEnd() ? QStringLiteral("fim do comando") : peek().text; }
  QString upper(qsizetype k = 0) const { return peek(k).text.toUpper(); }
  bool accept(const char* w) {
    if (!word(w)) return false;
    ++at_;
    return true;
  }
  bool acceptSym(QStringView s) {
    if (!sym(s)) return false;
    ++at_;
    return true;
  }
  void expect(const char* w) {
    if (!accept(w)) refuse(QStringLiteral("%1 (esperado %2)").arg(here(), QLatin1String(w)));
  }
  void expectSym(QStringView s) {
    if (!acceptSym(s)) refuse(QStringLiteral("%1 (esperado %2)").arg(here(), s));
  }
  bool isNameAt(qsizetype k = 0) const {
    const Token& t = peek(k);
    // Quoted names always count as names; a word counts only if it is not reserved.
    return t.is(TokenKind::QuotedName) || (t.is(TokenKind::Word) && !isReserved(t.text.toUpper()));
  }
  Name name() {
    if (!isNameAt()) refuse(here());
    return nameOf(tokens_[at_++]);
  }
  std::optional<Name> optionalAlias() {
    const bool as = accept("AS");
    // After AS a name is required, since name() refuses otherwise. Without AS, an alias is taken
    // only when the next token is a name: "SELECT a b FROM t" gets alias B, while FROM, being
    // reserved, is not taken as one.
    if (!as && !isNameAt()) return std::nullopt;
    return name();
  }

  // ---- queries -------------------------------------------------------------------------------

  // `ordered`: whether the query may end with its ORDER BY (a subquery compared with IN may not).
  QueryPtr query(bool ordered = true) {
    auto q = std::make_unique<Query>();
    if (word("WITH")) subqueryFactoring(*q);
    q->members.push_back(queryTerm());
    for (;;) {
      if (accept("UNION")) {
        // ops ends up one shorter than members, each op sitting between the members it joins.
        // MINUS is stored as SQLite's EXCEPT.
        q->ops << (accept("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
      } else if (accept("MINUS")) {
        q->ops << QStringLiteral("EXCEPT");
      } else if (accept("INTERSECT")) {
        q->ops << QStringLiteral("INTERSECT");
      } else {
        break;
      }
      q->members.push_back(queryTerm());
    }
    if (word("ORDER")) {
      // query(false) comes from IN (subquery), where Oracle rejects an ORDER BY.
      if (!ordered) throw DatabaseError(oracleError(907));
      orderBy(*q);
    }
    return q;
  }

  // WITH name AS (query), ...: a factored query that names itself is Oracle's recursive form,
  // which needs a column list this front end does not take.
  void subqueryFactoring(Query& q) {
    expect("WITH");
    do {
      Name n = name();
      if (sym(u"(")) refuse(QStringLiteral("WITH %1 com lista de colunas").arg(printed(n)));
      expect("AS");
      expectSym(u"(");
      // Pushed before the body is read and removed after it, so only a body that names its own
      // query is refused as recursive.
      factoring_ << n;
      QueryPtr body = query();
      factoring_.removeLast();
      expectSym(u")");
      q.with.push_back({std::move(n), std::move(body)});
    } while (acceptSym(u","));
  }

  Query::Member queryTerm() {
    // Each parenthesized query adds a level, which bounds queries nested in parentheses.
    const Nested nested(depth_);
    Query::Member m;
    if (acceptSym(u"(")) {
      m.nested = query();
      expectSym(u")");
      return m;
    }
    m.block = queryBlock();
    return m;
  }

  std::unique_ptr<Block> queryBlock() {
    expect("SELECT");
    auto b = std::make_unique<Block>();
    // UNIQUE is read as a synonym of DISTINCT. ALL is accepted and ignored.
    b->distinct = accept("DISTINCT") || accept("UNIQUE");
    accept("ALL");
    do b->items.push_back(selectItem());
    while (acceptSym(u","));
    // When the items stop at a comparison or predicate word instead of FROM, Oracle's error is
    // raised. "SELECT a x = 1 FROM t" reads alias X and then stops at "=". Other stray tokens are
    // refused by expect.
    if (!word("FROM") && !atEnd() &&
        (comparisonAhead() || word("IS") || word("LIKE") || word("BETWEEN") || word("IN") ||
         word("NOT")))
      throw DatabaseError(oracleError(923));
    expect("FROM");
    fromList(*b);
    if (accept("WHERE")) b->where = condition();
    if (accept("GROUP")) {
      expect("BY");
      do b->groupBy.push_back(condition());
      while (acceptSym(u","));
    }
    if (accept("HAVING")) b->having = condition();
    return b;
  }

  SelectItem selectItem() {
    SelectItem item;
    // A bare * leaves both expr and starOf empty.
    if (acceptSym(u"*")) return item;
    // name.* and schema.table.*
    if (peek().is(TokenKind::Word) && sym(u".", 1)) {
      if (sym(u"*", 2)) {
        // Only a plain word qualifies name.*. It is upper-cased, so the qualifier matches unquoted
        // aliases.
        item.starOf = upper();
        at_ += 3;
        return item;
      }
      // schema.table.* becomes the stored name, and only for one of the suite's schemas.
      if (sym(u".", 3) && sym(u"*", 4) && schema::schemaNames().contains(upper())) {
        item.starOf = suiteTable(upper(), nameOf(peek(2)));
        at_ += 5;
        return item;
      }
    }
    const qsizetype start = at_;
    item.expr = condition();
    // Oracle names an expression's column by its text, in capitals and without blanks.
    for (qsizetype k = start; k < at_; ++k) item.oracleName += tokens_[k].text;
    item.oracleName = item.oracleName.toUpper();
    item.alias = optionalAlias();
    return item;
  }

  bool comparisonAhead() const {
    return sym(u"=") || sym(u"<") || sym(u">") || ((sym(u"!") || sym(u"^")) && sym(u"=", 1));
  }

  QString tableName() {
    if (!isNameAt()) refuse(here());
    std::vector<Name> parts{name()};
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      parts.push_back(name());
    }
    // Only a two-part name whose unquoted first part is a suite schema becomes a stored name. Any
    // other dotted name is refused.
    if (parts.size() == 2 && !parts[0].quoted && schema::schemaNames().contains(parts[0].text))
      return suiteTable(parts[0].text, parts[1]);
    if (parts.size() > 1) {
      QStringList texts;
      for (const Name& p : parts) texts << printed(p);
      refuse(texts.join(u'.'));
    }
    if (factoring_.contains(parts[0]))
      refuse(QStringLiteral("WITH %1 recursivo").arg(printed(parts[0])));
    // A quoted single name keeps its quotes, which Catalogue::table strips if the exact text is
    // not found.
    return printed(parts[0]);
  }

  TableRef tableReference() {
    TableRef ref;
    if (acceptSym(u"(")) {
      ref.query = query();
      expectSym(u")");
    } else {
      ref.table = tableName();
    }
    // Oracle takes AS before a column's alias only.
    if (word("AS")) throw DatabaseError(oracleError(933));
    if (isNameAt()) ref.alias = name();
    return ref;
  }

  // Each comma-separated item becomes its own chain. Its first reference has an empty join, and
  // each later one carries the join that links it to the one before.
  void fromList(Block& b) {
    do {
      std::vector<TableRef> chain;
      chain.push_back(tableReference());
      for (;;) {
        QString join;
        if (accept("JOIN")) {
          join = QStringLiteral("JOIN");
        } else if (accept("INNER")) {
          expect("JOIN");
          join = QStringLiteral("JOIN");
        } else if (word("LEFT") || word("RIGHT") || word("FULL")) {
          // LEFT, RIGHT or FULL, with OUTER optional, becomes "LEFT JOIN" and so on, so the OUTER
          // form and the plain form print alike.
          join = upper();
          ++at_;
          accept("OUTER");
          expect("JOIN");
          join += QStringLiteral(" JOIN");
        } else if (accept("CROSS")) {
          expect("JOIN");
          join = QStringLiteral("CROSS JOIN");
        } else {
          break;
        }
        TableRef ref = tableReference();
        ref.join = join;
        // CROSS JOIN takes no condition; every other join needs USING (names) or ON.
        if (join != u"CROSS JOIN") {
          if (accept("USING")) {
            expectSym(u"(");
            do ref.usingColumns.push_back(name());
            while (acceptSym(u","));
            expectSym(u")");
          } else {
            expect("ON");
            ref.on = condition();
          }
        }
        chain.push_back(std::move(ref));
      }
      b.from.push_back(std::move(chain));
    } while (acceptSym(u","));
  }

  void orderBy(Query& q) {
    expect("ORDER");
    expect("BY");
    do {
      OrderItem item;
      item.expr = condition();
      item.desc = accept("DESC");
      if (!item.desc) accept("ASC");
      // Oracle sorts nulls as the largest value.
      item.nullsFirst = item.desc;
      if (accept("NULLS")) {
        if (accept("FIRST"))
          item.nullsFirst = true;
        else if (accept("LAST"))
          item.nullsFirst = false;
        else
          refuse(QStringLiteral("NULLS ") + here());
      }
      q.order.push_back(std::move(item));
    } while (acceptSym(u","));
  }

  // ---- other statements ------------------------------------------------------------------------

  void insert(Statement& s) {
    s.kind = Statement::Kind::Insert;
    expect("INSERT");
    expect("INTO");
    s.table = tableName();
    // The column list is optional. Without VALUES, the rows come from a query.
    if (acceptSym(u"(")) {
      do s.columns.push_back(name());
      while (acceptSym(u","));
      expectSym(u")");
    }
    if (accept("VALUES")) {
      expectSym(u"(");
      do s.values.push_back(condition());
      while (acceptSym(u","));
      expectSym(u")");
      return;
    }
    s.query = query();
  }

  void update(Statement& s) {
    s.kind = Statement::Kind::Update;
    expect("UPDATE");
    s.table = tableName();
    // SET is reserved, so isNameAt already excludes it; the second test only makes that explicit.
    if (isNameAt() && !word("SET")) s.alias = name();
    expect("SET");
    do {
      Name column = name();
      while (acceptSym(u".")) column = name();  // SQLite takes the column alone
      expectSym(u"=");
      s.setColumns.push_back(column);
      s.values.push_back(condition());
    } while (acceptSym(u","));
    if (accept("WHERE")) s.where = condition();
  }

  void remove(Statement& s) {
    s.kind = Statement::Kind::Delete;
    expect("DELETE");
    // Oracle's optional FROM is accepted.
    accept("FROM");
    s.table = tableName();
    if (isNameAt()) s.alias = name();
    if (accept("WHERE")) s.where = condition();
  }

  // The owner's CREATE and DROP of tables and indexes: SQLite reads their declarations as they
  // are; only the suite's schema-qualified names become stored names.
  void schemaChange(Statement& s) {
    s.kind = Statement::Kind::SchemaChange;
    if (word("CREATE") && word("TABLE", 1)) checkColumnNames();
    QStringList out;
    while (!atEnd() && !sym(u";")) {
      // A suite schema.table becomes its stored name. Other words are upper-cased, and strings and
      // quoted names stay as written. The tokens are joined with single spaces, so NUMBER(7,-2)
      // reaches SQLite as "NUMBER ( 7 , - 2 )".
      if (peek().is(TokenKind::Word) && sym(u".", 1) && peek(2).is(TokenKind::Word) &&
          schema::schemaNames().contains(upper())) {
        out << schema::storedName(upper(), upper(2));
        at_ += 3;
        continue;
      }
      out << (peek().is(TokenKind::Word) ? upper() : peek().text);
      ++at_;
    }
    while (sym(u";")) ++at_;
    // Only semicolons may follow; other trailing text is refused.
    if (!atEnd()) refuse(here());
    s.text = out.join(u' ');
  }

  // A column of a new table named by one of Oracle's reserved words: SQLite would take it.
  void checkColumnNames() const {
    qsizetype k = 0;
    while (!atEnd(k) && !sym(u"(", k)) {
      // Scans to the first "(". An AS before it is CREATE TABLE ... AS SELECT, which has no column
      // declarations.
      if (word("AS", k)) return;  // CREATE TABLE ... AS SELECT: no declarations
      ++k;
    }
    int depth = 0;
    for (bool start = true; !atEnd(k); ++k) {
      const Token& t = peek(k);
      if (start && depth == 1 && t.is(TokenKind::Word) && !t.isWord("UNIQUE") &&
          !t.isWord("CHECK") && oracleReserved(t.text.toUpper()))
        throw DatabaseError(oracleError(904).arg(t.text.toUpper()));
      // start marks the first token after the table's own "(" or after a comma at depth 1. In
      // "(DATE DATE)" the first DATE raises the error. NUMBER(6,2) does not, because its "(" and
      // "," sit at depth 2.
      start = sym(u"(", k) ? depth++ == 0 : sym(u",", k) && depth == 1;
      // The scan stops at the parenthesis that closes the column list.
      if (sym(u")", k) && --depth == 0) return;
    }
  }

  // SET ROLE name IDENTIFIED BY password. Oracle takes the password as a name ("Senha1") or
  // quoted ("...": any character but the double quote). No part of it reaches a message.
  void setRole(Statement& s) {
    s.kind = Statement::Kind::SetRole;
    // Skips SET and ROLE, which statement() has already matched.
    at_ = 2;
    const auto closedName = [](const Token& t) {
      return t.is(TokenKind::QuotedName) && t.text.size() > 2 && t.text.endsWith(u'"');
    };
    const Token& role = peek();
    // The role must be a non-reserved word or a closed quoted name. Every failure here raises the
    // same Oracle error, which carries no token text.
    if (!isNameAt() && !closedName(role)) throw DatabaseError(oracleError(988));
    s.role = nameOf(role).text;
    ++at_;
    if (!accept("IDENTIFIED") || !accept("BY")) throw DatabaseError(oracleError(988));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    const Token& password = peek();
    if (closedName(password)) {
      // The quotes are removed, and the inner text must pass sqltext::isValidQuotedPassword.
      s.password = password.text.mid(1, password.text.size() - 2);
      if (!sqltext::isValidQuotedPassword(s.password)) throw DatabaseError(oracleError(988));
    } else if (password.is(TokenKind::Word) && plain.match(password.text).hasMatch()) {
      s.password = password.text;
    } else {
      throw DatabaseError(oracleError(988));
    }
    ++at_;
    while (sym(u";")) ++at_;
    if (!atEnd()) throw DatabaseError(oracleError(988));
  }

  // "BEGIN call; call; END;": the routines are functions here.
  void block(Statement& s) {
    s.kind = Statement::Kind::Block;
    expect("BEGIN");
    while (!word("END")) {
      if (atEnd()) refuse(QStringLiteral("BEGIN sem END"));
      // Each call is read by primary and must come out as a Routine node, so only the suite's
      // routines are accepted. peek(-1) is the last token consumed.
      ExprPtr call = primary();
      if (call->op != Expr::Op::Routine) refuse(peek(-1).text);
      s.calls.push_back(std::move(call));
      expectSym(u";");
    }
    expect("END");
    // BEGIN END with no calls is refused.
    if (s.calls.empty()) refuse(QStringLiteral("BEGIN END vazio"));
  }

  // ---- conditions ----------------------------------------------------------------------------

  static ExprPtr binary(Expr::Op op, ExprPtr a, ExprPtr b, const QString& text = {}) {
    auto e = makeExpr(op, text);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  // A comparison operator at the cursor, taken; "" when none.
  QString comparison() {
    // These are two adjacent symbol tokens; != and ^= are both normalized to <>.
    static const QStringList two{"<=", ">=", "<>", "!=", "^="};
    if (peek().is(TokenKind::Symbol) && peek(1).is(TokenKind::Symbol)) {
      const QString op = peek().text + peek(1).text;
      if (two.contains(op)) {
        at_ += 2;
        return op == u"!=" || op == u"^=" ? QStringLiteral("<>") : op;
      }
    }
    // Otherwise a single =, < or > is taken. An empty result means no comparison here.
    if (sym(u"=") || sym(u"<") || sym(u">")) return tokens_[at_++].text;
    return {};
  }

  ExprPtr condition() {
    const Nested nested(depth_);
    ExprPtr out = andCondition();
    Chain chain(chain_);
    // OR groups to the left, so a OR b OR c is Or(Or(a,b),c), with one chain link per OR.
    while (accept("OR")) {
      chain.link();
      out = binary(Expr::Op::Or, std::move(out), andCondition());
    }
    return out;
  }

  ExprPtr andCondition() {
    ExprPtr out = notCondition();
    Chain chain(chain_);
    // AND binds tighter than OR because each OR operand is a whole AND chain.
    while (accept("AND")) {
      chain.link();
      out = binary(Expr::Op::And, std::move(out), notCondition());
    }
    return out;
  }

  ExprPtr notCondition() {
    const Nested nested(depth_);
    if (accept("NOT")) {
      auto e = makeExpr(Expr::Op::Not);
      // Stacked NOTs nest, and each adds a depth level.
      e->args.push_back(notCondition());
      return e;
    }
    return predicate();
  }

  ExprPtr predicate() {
    if (accept("EXISTS")) {
      expectSym(u"(");
      auto e = makeExpr(Expr::Op::Exists);
      e->query = query();
      expectSym(u")");
      return e;
    }
    ExprPtr left = additive();
    const QString op = comparison();
    if (!op.isEmpty()) {
      // Comparisons with ANY, ALL or SOME are refused.
      if (word("ANY") || word("ALL") || word("SOME")) refuse(op + u' ' + upper());
      return binary(Expr::Op::Compare, std::move(left), additive(), op);
    }
    if (accept("IS")) {
      auto e = makeExpr(Expr::Op::IsNull);
      e->negated = accept("NOT");
      expect("NULL");
      e->args.push_back(std::move(left));
      return e;
    }
    // A NOT here belongs to LIKE, BETWEEN or IN. If none of them follows, the statement is
    // refused.
    const bool negated = accept("NOT");
    if (accept("LIKE")) {
      auto e = makeExpr(Expr::Op::Like);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(additive());
      // The optional escape becomes a third argument.
      if (accept("ESCAPE")) e->args.push_back(additive());
      return e;
    }
    if (accept("BETWEEN")) {
      auto e = makeExpr(Expr::Op::Between);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(additive());
      expect("AND");
      e->args.push_back(additive());
      return e;
    }
    if (accept("IN")) {
      expectSym(u"(");
      ExprPtr e;
      if (word("SELECT") || word("WITH")) {
        e = makeExpr(Expr::Op::InQuery);
        e->args.push_back(std::move(left));
        // query(false) makes an ORDER BY inside the IN list raise Oracle's error.
        e->query = query(false);
      } else {
        e = makeExpr(Expr::Op::InList);
        e->args.push_back(std::move(left));
        do e->args.push_back(condition());
        while (acceptSym(u","));
        // args holds the value plus the items, so a count above 1001 means more than 1000 items.
        if (e->args.size() > 1001) throw DatabaseError(oracleError(1795));
      }
      expectSym(u")");
      e->negated = negated;
      return e;
    }
    if (negated) refuse(QStringLiteral("NOT ") + here());
    return left;
  }

  // ---- expressions: + - || at one level, left to right; then * /; then the signs ----------

  ExprPtr additive() {
    ExprPtr left = multiplicative();
    Chain chain(chain_);
    for (;;) {
      if (acceptSym(u"||")) {
        ExprPtr right = multiplicative();
        // || gathers a flat Concat instead of nesting, so it adds no chain link: a||b||c is
        // Concat[a,b,c]. It shares a level with + and -, read left to right: a+b||c is Concat[a+b,
        // c], and a||b+c is Arith(Concat[a,b], c).
        if (left->op != Expr::Op::Concat) {
          auto chain = makeExpr(Expr::Op::Concat);
          chain->args.push_back(std::move(left));
          left = std::move(chain);
        }
        left->args.push_back(std::move(right));
      } else if (sym(u"+") || sym(u"-")) {
        const QString op = tokens_[at_++].text;
        chain.link();
        left = binary(Expr::Op::Arith, std::move(left), multiplicative(), op);
      } else {
        return left;
      }
    }
  }

  ExprPtr multiplicative() {
    ExprPtr left = unary();
    Chain chain(chain_);
    for (;;) {
      if (sym(u"*") || sym(u"/")) {
        const QString op = tokens_[at_++].text;
        chain.link();
        // * and / group to the left, so a/b*c is (a/b)*c.
        left = binary(Expr::Op::Arith, std::move(left), unary(), op);
      } else {
        return left;
      }
    }
  }

  ExprPtr unary() {
    const Nested nested(depth_);
    // A unary plus is dropped, while each minus adds a Negate node, so --x is Negate(Negate(x)).
    if (acceptSym(u"+")) return unary();
    if (acceptSym(u"-")) {
      auto e = makeExpr(Expr::Op::Negate);
      e->args.push_back(unary());
      return e;
    }
    return primary();
  }

  ExprPtr primary() {
    const Token& t = peek();
    if (t.is(TokenKind::Number)) return makeExpr(Expr::Op::Number, tokens_[at_++].text);
    if (t.is(TokenKind::String)) {
      ++at_;
      // Oracle: the empty text is null
      if (t.text == u"''") return makeExpr(Expr::Op::Null);
      return makeExpr(Expr::Op::String, t.text);
    }
    if (t.is(TokenKind::Parameter)) return makeExpr(Expr::Op::Param, tokens_[at_++].text);
    // The stand-in's own tools bind by position.
    if (acceptSym(u"?")) return makeExpr(Expr::Op::Param, QStringLiteral("?"));
    if (acceptSym(u"(")) {
      if (word("SELECT") || word("WITH")) {
        auto e = makeExpr(Expr::Op::Subquery);
        e->query = query();
        expectSym(u")");
        return e;
      }
      auto e = makeExpr(Expr::Op::Paren);
      e->args.push_back(condition());
      // A comma means a row value such as (a, b), which is refused.
      if (sym(u",")) refuse(QStringLiteral("lista de valores entre parênteses"));
      expectSym(u")");
      return e;
    }
    if (t.is(TokenKind::QuotedName)) return columnChain();
    if (!t.is(TokenKind::Word)) refuse(here());
    const QString w = upper();
    if (w == u"NULL") return ++at_, makeExpr(Expr::Op::Null);
    if (w == u"CASE") return caseExpression();
    if (w == u"SYSDATE") return ++at_, makeExpr(Expr::Op::Sysdate);
    // USER followed by "(" is read as a function call instead.
    if (w == u"USER" && !sym(u"(", 1)) return ++at_, makeExpr(Expr::Op::User);
    if (w == u"DATE" && peek(1).is(TokenKind::String)) return dateLiteral();
    if (w == u"ROWID") return ++at_, makeExpr(Expr::Op::Rowid);
    if (w == u"ROWNUM") return ++at_, makeExpr(Expr::Op::Rownum);
    // This is tested before isReserved, so a suite schema word followed by "." reaches qualified.
    if (sym(u".", 1) && schema::schemaNames().contains(w)) return qualified();
    // A reserved word not handled above cannot start an expression.
    if (isReserved(w)) refuse(w);
    if (w == u"EXTRACT" && sym(u"(", 1)) return extract();
    if (sym(u"(", 1)) return call();
    return columnChain();
  }

  ExprPtr dateLiteral() {
    static const QRegularExpression form(QStringLiteral("^'(\\d{4}-\\d{2}-\\d{2})'$"));
    const auto m = form.match(peek(1).text);
    if (!m.hasMatch()) refuse(QStringLiteral("DATE ") + peek(1).text);
    at_ += 2;
    // Only the YYYY-MM-DD form is accepted. It is stored quoted, with " 00:00:00" appended.
    return makeExpr(Expr::Op::DateLiteral, u'\'' + m.captured(1) + QStringLiteral(" 00:00:00'"));
  }

  ExprPtr columnChain() {
    auto e = makeExpr(Expr::Op::Column);
    e->name.push_back(name());
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      e->name.push_back(name());
    }
    // column(+) marks Oracle's outer join; any other "(" after a dotted name is refused.
    if (sym(u"(") && sym(u"+", 1) && sym(u")", 2)) {
      at_ += 3;
      e->outerJoin = true;
      return e;
    }
    if (sym(u"(")) {
      QStringList texts;
      for (const Name& p : e->name) texts << printed(p);
      refuse(texts.join(u'.') + QStringLiteral("(...)"));
    }
    return e;
  }

  // schema.table.column, schema.table, or one of the suite's routines.
  ExprPtr qualified() {
    QStringList parts{upper()};
    ++at_;
    std::vector<Name> names;
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      names.push_back(name());
      parts << printed(names.back());
    }
    // The routine key is tried first, so a suite routine wins over a table of the same path.
    const QString routine = parts.join(QStringLiteral("__"));
    if (suiteRoutine(routine)) {
      auto e = makeExpr(Expr::Op::Routine, routine);
      if (sym(u"(")) e->args = arguments();
      return e;
    }
    if (sym(u"(")) refuse(parts.join(u'.'));
    auto e = makeExpr(Expr::Op::Column);
    // A schema name standing alone is refused.
    if (names.empty()) refuse(parts[0]);
    // The first part becomes the table's stored name, unquoted, and the rest are the column's
    // parts.
    e->name.push_back({suiteTable(parts[0], names[0]), false});
    for (size_t i = 1; i < names.size(); ++i) e->name.push_back(names[i]);
    if (sym(u"(") && sym(u"+", 1) && sym(u")", 2)) {
      at_ += 3;
      e->outerJoin = true;
    }
    return e;
  }

  std::vector<ExprPtr> arguments() {
    expectSym(u"(");
    std::vector<ExprPtr> args;
    // An empty argument list gives no arguments.
    if (acceptSym(u")")) return args;
    do args.push_back(condition());
    while (acceptSym(u","));
    expectSym(u")");
    return args;
  }

  // EXTRACT(YEAR | MONTH | DAY FROM date)
  ExprPtr extract() {
    // Skips EXTRACT and its "(" together.
    at_ += 2;
    const QString field = upper();
    if (field != u"YEAR" && field != u"MONTH" && field != u"DAY")
      refuse(QStringLiteral("EXTRACT(%1 FROM ...)").arg(here()));
    ++at_;
    expect("FROM");
    auto e = makeExpr(Expr::Op::Extract, field);
    e->args.push_back(condition());
    expectSym(u")");
    return e;
  }

  // name(args), and the forms of the group functions: COUNT(*), SUM(DISTINCT x). Which names
  // are functions, and how many arguments each takes, the resolver knows.
  ExprPtr call() {
    const QString fn = upper();
    ++at_;
    auto e = makeExpr(Expr::Op::Call, fn);
    // COUNT(*) and DISTINCT or ALL with a single argument are read for any name. Whether the
    // function takes that form is left to the resolver.
    if (sym(u"(") && sym(u"*", 1) && sym(u")", 2)) {
      at_ += 3;
      e->star = true;
    } else if (sym(u"(") && (word("DISTINCT", 1) || word("ALL", 1))) {
      e->distinct = word("DISTINCT", 1);
      e->quantified = true;
      at_ += 2;
      e->args.push_back(condition());
      expectSym(u")");
    } else {
      e->args = arguments();
    }
    // Analytic and ordered-set forms are refused.
    if (word("OVER") || word("KEEP") || word("WITHIN")) refuse(fn + u' ' + upper());
    return e;
  }

  ExprPtr caseExpression() {
    expect("CASE");
    auto e = makeExpr(Expr::Op::Case);
    if (!word("WHEN")) {
      e->hasOperand = true;
      // A simple CASE reads its operand and WHEN values with additive, so they hold no
      // comparisons, while a searched CASE reads full conditions. args becomes [operand] when,
      // then, ... [else].
      e->args.push_back(additive());
    }
    bool any = false;
    while (accept("WHEN")) {
      any = true;
      e->args.push_back(e->hasOperand ? additive() : condition());
      expect("THEN");
      e->args.push_back(condition());
    }
    if (!any) refuse(QStringLiteral("CASE sem WHEN"));
    if (accept("ELSE")) {
      e->hasElse = true;
      e->args.push_back(condition());
    }
    expect("END");
    return e;
  }
};

}  // namespace

Statement parse(const QString& oracleSql) {
  // Each call parses with a fresh Parser, so no depth, chain or WITH state carries over between
  // statements.
  return Parser(oracleSql).statement();
}

}  // namespace vrexa::standin::sql
