#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/schema.h"
#include "platform/standin/standin.h"

// Oracle dialect -> SQLite. The statement is parsed (the subset of Oracle's SELECT, INSERT,
// UPDATE and DELETE that the suite writes) and written again for SQLite with every operator in
// explicit parentheses, so Oracle's precedence holds. Whatever the parser does not know is
// refused by name: passed on, SQLite would often run it and give a different answer in silence.
namespace vrexa::standin {

namespace {

using sqltext::Token;
using sqltext::TokenKind;

[[noreturn]] void refuse(const QString& construct) {
  throw DatabaseError(
      QStringLiteral("Construção não suportada pelo banco de dados local: %1").arg(construct));
}

// What the translation knows of a value's type: arithmetic on two numbers stays SQLite's own;
// anything that may be a date goes through the functions that know Oracle's date arithmetic.
enum class Kind { Number, Date, Text, Null, Unknown };

struct Expr {
  QString sql;
  Kind kind = Kind::Unknown;
  QStringList concat;  // operands when this is a chain of ||
};

bool numeric(Kind k) {
  return k == Kind::Number || k == Kind::Null;
}

Kind common(Kind a, Kind b) {
  if (a == Kind::Null) return b;
  if (b == Kind::Null || a == b) return a;
  return Kind::Unknown;
}

QString sqlLiteral(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Oracle's reserved words and the names SQLite gives a meaning of its own: as a name they would
// be an Oracle construct this translation does not know, or a SQLite one Oracle does not have.
bool isReserved(const QString& w) {
  static const QSet<QString> words{
      "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR",
      "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE",
      "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS",
      "FILE", "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN",
      "INCREMENT", "INDEX", "INITIAL", "INSERT", "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL",
      "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MLSLABEL", "MODE", "MODIFY", "NOAUDIT",
      "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE", "ON", "ONLINE", "OPTION",
      "OR", "ORDER", "PCTFREE", "PRIOR", "PUBLIC", "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW",
      "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE", "SMALLINT", "START",
      "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION",
      "UNIQUE", "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER",
      "WHERE", "WITH",
      // not reserved in Oracle, but never a name in the suite's statements
      "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "OUTER", "USING", "CASE",
      "WHEN", "END", "OVER", "PARTITION", "FETCH", "OFFSET", "RETURNING", "NULLS", "PIVOT",
      "UNPIVOT", "MODEL", "SAMPLE", "KEEP", "LIMIT", "EXCEPT", "ESCAPE", "INTERVAL", "TIMESTAMP",
      "SYSTIMESTAMP", "LOCALTIMESTAMP", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "OID",
      "_ROWID_", "TRUE", "FALSE", "CONNECT_BY_ROOT", "NEXTVAL", "CURRVAL"};
  return words.contains(w);
}

// The suite's routines as stored (the qualified name joined by "__"), with their arguments.
struct Routine {
  int args;
  Kind result;
};
const QHash<QString, Routine>& suiteRoutines() {
  static const QHash<QString, Routine> routines{
      {"VREXA__PKG_VREXA__GET_EMPRESA", {0, Kind::Number}},
      {"VREXA__SET_NLS_PARAMETERS", {0, Kind::Null}},
      {"VREXA__PKG_VREXA__SET_EMPRESA", {1, Kind::Null}},
      {"VREXA__PERMISSAO_EMPRESA", {1, Kind::Number}}};
  return routines;
}

// Oracle's built-ins that the stand-in knows, and the SQLite function that does each.
struct BuiltIn {
  const char* sqlite;
  int minArgs;
  int maxArgs;  // -1: any number
  Kind result;  // Unknown: the common kind of the arguments that may be the result
  bool aggregate = false;
};
const QHash<QString, BuiltIn>& builtIns() {
  static const QHash<QString, BuiltIn> functions{
      {"COUNT", {"COUNT", 1, 1, Kind::Number, true}},
      {"SUM", {"VX_SUM", 1, 1, Kind::Number, true}},
      {"AVG", {"VX_AVG", 1, 1, Kind::Number, true}},
      {"MIN", {"MIN", 1, 1, Kind::Unknown, true}},
      {"MAX", {"MAX", 1, 1, Kind::Unknown, true}},
      {"NVL", {"NVL", 2, 2, Kind::Unknown}},
      {"NVL2", {"NVL2", 3, 3, Kind::Unknown}},
      {"COALESCE", {"VX_COALESCE", 2, -1, Kind::Unknown}},
      {"DECODE", {"DECODE", 3, -1, Kind::Unknown}},
      {"SUBSTR", {"VX_SUBSTR", 2, 3, Kind::Text}},
      {"INSTR", {"VX_INSTR", 2, 4, Kind::Number}},
      {"LPAD", {"VX_LPAD", 2, 3, Kind::Text}},
      {"RPAD", {"VX_RPAD", 2, 3, Kind::Text}},
      {"UPPER", {"VX_UPPER", 1, 1, Kind::Text}},
      {"LOWER", {"VX_LOWER", 1, 1, Kind::Text}},
      {"TRIM", {"TRIM", 1, 1, Kind::Text}},
      {"MOD", {"VX_MOD", 2, 2, Kind::Number}},
      {"TRUNC", {"VX_TRUNC", 1, 2, Kind::Unknown}},
      {"ROUND", {"VX_ROUND", 1, 2, Kind::Unknown}},
      {"TO_CHAR", {"VX_TO_CHAR", 1, 2, Kind::Text}},
      {"TO_DATE", {"VX_TO_DATE", 1, 2, Kind::Date}},
      {"TO_NUMBER", {"VX_TO_NUMBER", 1, 2, Kind::Number}}};
  return functions;
}

// Which arguments may be the result, for the functions whose result kind follows them.
Kind resultKind(const QString& name, const std::vector<Expr>& args) {
  const BuiltIn& f = builtIns()[name];
  if (f.result != Kind::Unknown) return f.result;
  if (name == u"TRUNC" || name == u"ROUND" || name == u"MIN" || name == u"MAX")
    return args[0].kind == Kind::Text ? Kind::Unknown : args[0].kind;
  Kind k = Kind::Null;
  if (name == u"DECODE") {
    for (size_t i = 2; i < args.size(); i += 2) k = common(k, args[i].kind);
    if (args.size() % 2 == 0) k = common(k, args.back().kind);
    return k;
  }
  for (size_t i = name == u"NVL2" ? 1 : 0; i < args.size(); ++i) k = common(k, args[i].kind);
  return k;
}

class Parser {
 public:
  explicit Parser(const QString& sql) {
    for (Token& t : sqltext::tokenize(sql))
      if (!t.is(TokenKind::Space) && !t.is(TokenKind::Comment)) tokens_.push_back(std::move(t));
  }

  QString statement() {
    QString out;
    if (word("SELECT") || word("WITH") || sym(u"(")) {
      out = query();
    } else if (word("INSERT")) {
      out = insert();
    } else if (word("UPDATE")) {
      out = update();
    } else if (word("DELETE")) {
      out = remove();
    } else if (word("BEGIN")) {
      out = block();
    } else if ((word("CREATE") || word("DROP")) &&
               (word("TABLE", 1) || word("INDEX", 1) || word("UNIQUE", 1))) {
      return schemaChange();
    } else {
      refuse(atEnd() ? QStringLiteral("comando vazio") : QStringLiteral("comando ") + here());
    }
    while (sym(u";")) ++at_;
    if (!atEnd()) refuse(here());
    return out;
  }

 private:
  // What a SELECT at one level has seen, for ROWNUM.
  struct Block {
    bool aggregate = false;
    QString limit;
  };

  std::vector<Token> tokens_;
  qsizetype at_ = 0;
  std::vector<Block> blocks_;
  QStringList factoring_;  // the factored queries being read, by name
  int depth_ = 0;
  // The kind of the last query's one column (a scalar subquery's value), else Unknown.
  Kind queryKind_ = Kind::Unknown;
  Kind itemKind_ = Kind::Unknown;

  // Nesting is bounded, so no text can exhaust the host's stack.
  class Nested {
   public:
    explicit Nested(int& depth) : depth_(depth) {
      if (++depth_ > 200) refuse(QStringLiteral("expressão aninhada em mais de 200 níveis"));
    }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    int& depth_;
  };

  // ---- tokens ------------------------------------------------------------------------------

  bool atEnd(qsizetype k = 0) const { return at_ + k >= qsizetype(tokens_.size()); }
  const Token& peek(qsizetype k = 0) const {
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
  // A name for a column, table or alias: any word that is no keyword, or a quoted name.
  bool isNameAt(qsizetype k = 0) const {
    const Token& t = peek(k);
    return t.is(TokenKind::QuotedName) || (t.is(TokenKind::Word) && !isReserved(t.text.toUpper()));
  }
  QString name() {
    if (!isNameAt()) refuse(here());
    const Token& t = tokens_[at_++];
    return t.is(TokenKind::QuotedName) ? t.text : t.text.toUpper();
  }
  QString optionalAlias() {
    const bool as = accept("AS");
    if (!as && !isNameAt()) return {};
    return u' ' + name();
  }

  // ---- statements ----------------------------------------------------------------------------

  struct Member {
    QString sql;
    bool limited;
  };

  QString query() {
    const QString with = word("WITH") ? subqueryFactoring() : QString();
    std::vector<Member> members{queryTerm()};
    QStringList ops;
    for (;;) {
      if (accept("UNION")) {
        ops << (accept("ALL") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
      } else if (accept("MINUS")) {
        ops << QStringLiteral(" EXCEPT ");
      } else if (accept("INTERSECT")) {
        ops << QStringLiteral(" INTERSECT ");
      } else {
        break;
      }
      members.push_back(queryTerm());
    }
    const Kind kind = members.size() == 1 ? queryKind_ : Kind::Unknown;
    // The sort's aggregates are the query's own, not those of the block around it.
    blocks_.emplace_back();
    const Order order = word("ORDER") ? orderBy() : Order{};
    blocks_.pop_back();
    // A block cut by ROWNUM is cut before the rows are combined or sorted.
    const bool wrap = members.size() > 1 || !order.sql.isEmpty();
    bool wrapped = false;
    QString out;
    for (size_t i = 0; i < members.size(); ++i) {
      if (i > 0) out += ops[qsizetype(i - 1)];
      const bool cut = wrap && members[i].limited;
      wrapped = wrapped || cut;
      out += cut ? QStringLiteral("SELECT * FROM (%1)").arg(members[i].sql) : members[i].sql;
    }
    queryKind_ = kind;
    // Around a wrapped block its table names are gone; its columns keep their own names.
    return with + out + (wrapped ? order.unqualifiedSql : order.sql);
  }

  // WITH name AS (query), ...: SQLite's common table expressions read them as Oracle does. A
  // factored query that names itself is Oracle's recursive form, which needs a column list this
  // translation does not take; SQLite would run it as recursive in silence.
  QString subqueryFactoring() {
    expect("WITH");
    QStringList items;
    do {
      const QString name = this->name();
      if (sym(u"(")) refuse(QStringLiteral("WITH %1 com lista de colunas").arg(name));
      expect("AS");
      expectSym(u"(");
      factoring_ << name;
      const QString body = query();
      factoring_.removeLast();
      expectSym(u")");
      items << QStringLiteral("%1 AS (%2)").arg(name, body);
    } while (acceptSym(u","));
    return QStringLiteral("WITH ") + items.join(QStringLiteral(", ")) + u' ';
  }

  Member queryTerm() {
    const Nested nested(depth_);
    if (acceptSym(u"(")) {
      const QString inner = query();
      expectSym(u")");
      return {QStringLiteral("SELECT * FROM (%1)").arg(inner), false};
    }
    return queryBlock();
  }

  Member queryBlock() {
    expect("SELECT");
    blocks_.emplace_back();
    QString out = QStringLiteral("SELECT ");
    const bool distinct = accept("DISTINCT") || accept("UNIQUE");
    if (distinct) out += QStringLiteral("DISTINCT ");
    accept("ALL");
    QStringList items;
    Kind kind = Kind::Unknown;
    do {
      items << selectItem();
      kind = items.size() == 1 ? itemKind_ : Kind::Unknown;
    } while (acceptSym(u","));
    out += items.join(QStringLiteral(", "));
    expect("FROM");
    out += QStringLiteral(" FROM ") + fromList();
    if (accept("WHERE")) {
      const QString where = whereCondition();
      if (!where.isEmpty()) out += QStringLiteral(" WHERE ") + where;
    }
    bool grouped = false;
    if (accept("GROUP")) {
      expect("BY");
      out += QStringLiteral(" GROUP BY ") + expressionList();
      grouped = true;
    }
    if (accept("HAVING")) {
      out += QStringLiteral(" HAVING ") + condition().sql;
      grouped = true;
    }
    const Block b = blocks_.back();
    blocks_.pop_back();
    queryKind_ = kind;
    if (b.limit.isEmpty()) return {out, false};
    if (grouped || distinct || b.aggregate)
      refuse(QStringLiteral("ROWNUM junto com GROUP BY, HAVING, DISTINCT ou agregação"));
    return {out + QStringLiteral(" LIMIT ") + b.limit, true};
  }

  QString selectItem() {
    itemKind_ = Kind::Unknown;
    if (acceptSym(u"*")) return QStringLiteral("*");
    // name.* and schema.table.*
    if (peek().is(TokenKind::Word) && sym(u".", 1)) {
      if (sym(u"*", 2)) {
        const QString n = upper();
        at_ += 3;
        return n + QStringLiteral(".*");
      }
      if (sym(u".", 3) && sym(u"*", 4) && schema::schemaNames().contains(upper())) {
        const QString n = schema::storedName(upper(), upper(2));
        at_ += 5;
        return n + QStringLiteral(".*");
      }
    }
    const qsizetype start = at_;
    const Expr expr = condition();  // before the alias that follows it
    const QString& item = expr.sql;
    itemKind_ = expr.kind;
    const QString alias = optionalAlias();
    if (!alias.isEmpty() || isName(item)) return item + alias;
    return item + QStringLiteral(" AS ") + oracleColumnName(start, at_);
  }

  static bool isName(const QString& sql) {
    static const QRegularExpression name(QStringLiteral("^[\\w$#.\"]+$"));
    return name.match(sql).hasMatch();
  }

  // Oracle names an expression's column by its text, in capitals and without blanks.
  QString oracleColumnName(qsizetype from, qsizetype to) const {
    QString text;
    for (qsizetype k = from; k < to; ++k) text += tokens_[k].text;
    return u'"' + text.toUpper().replace(u'"', QStringLiteral("\"\"")) + u'"';
  }

  QString tableName() {
    if (!isNameAt()) refuse(here());
    QStringList parts{name()};
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      parts << name();
    }
    if (parts.size() == 2 && schema::schemaNames().contains(parts[0]))
      return schema::storedName(parts[0], parts[1]);
    if (parts.size() > 1) refuse(parts.join(u'.'));
    if (factoring_.contains(parts[0])) refuse(QStringLiteral("WITH %1 recursivo").arg(parts[0]));
    return parts[0];
  }

  QString tableReference() {
    QString out;
    if (acceptSym(u"(")) {
      out = u'(' + query() + u')';
      expectSym(u")");
    } else {
      out = tableName();
    }
    return out + optionalAlias();
  }

  QString fromList() {
    QStringList items;
    do {
      QString item = tableReference();
      for (;;) {
        QString join;
        if (accept("JOIN")) {
          join = QStringLiteral("JOIN");
        } else if (accept("INNER")) {
          expect("JOIN");
          join = QStringLiteral("JOIN");
        } else if (word("LEFT") || word("RIGHT") || word("FULL")) {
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
        item += u' ' + join + u' ' + tableReference();
        if (join != u"CROSS JOIN") {
          if (accept("USING")) {
            expectSym(u"(");
            QStringList columns;
            do columns << name();
            while (acceptSym(u","));
            expectSym(u")");
            item += QStringLiteral(" USING (%1)").arg(columns.join(QStringLiteral(", ")));
          } else {
            expect("ON");
            item += QStringLiteral(" ON ") + condition().sql;
          }
        }
      }
      items << item;
    } while (acceptSym(u","));
    return items.join(QStringLiteral(", "));
  }

  struct Order {
    QString sql;
    QString unqualifiedSql;  // table.column items as the bare column
  };

  Order orderBy() {
    static const QRegularExpression qualifiedColumn(QStringLiteral("^[\\w$#\"]+\\.([\\w$#\"]+)$"));
    expect("ORDER");
    expect("BY");
    QStringList items, unqualifiedItems;
    do {
      const QString expr = condition().sql;
      QString item;
      const bool desc = accept("DESC");
      if (!desc) accept("ASC");
      // Oracle sorts nulls as the largest value; SQLite as the smallest.
      bool nullsFirst = desc;
      if (accept("NULLS")) {
        if (accept("FIRST"))
          nullsFirst = true;
        else if (accept("LAST"))
          nullsFirst = false;
        else
          refuse(QStringLiteral("NULLS ") + here());
      }
      item += desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
      item += nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
      items << expr + item;
      const auto column = qualifiedColumn.match(expr);
      unqualifiedItems << (column.hasMatch() ? column.captured(1) : expr) + item;
    } while (acceptSym(u","));
    const QString by = QStringLiteral(" ORDER BY ");
    return {by + items.join(QStringLiteral(", ")),
            by + unqualifiedItems.join(QStringLiteral(", "))};
  }

  QString expressionList() {
    QStringList items;
    do items << condition().sql;
    while (acceptSym(u","));
    return items.join(QStringLiteral(", "));
  }

  QString insert() {
    expect("INSERT");
    expect("INTO");
    QString out = QStringLiteral("INSERT INTO ") + tableName();
    if (acceptSym(u"(")) {
      QStringList columns;
      do columns << name();
      while (acceptSym(u","));
      expectSym(u")");
      out += QStringLiteral(" (%1)").arg(columns.join(QStringLiteral(", ")));
    }
    if (accept("VALUES")) {
      expectSym(u"(");
      out += QStringLiteral(" VALUES (%1)").arg(expressionList());
      expectSym(u")");
      return out;
    }
    return out + u' ' + query();
  }

  QString update() {
    expect("UPDATE");
    QString out = QStringLiteral("UPDATE ") + tableName();
    if (isNameAt() && !word("SET")) out += QStringLiteral(" AS ") + name();
    expect("SET");
    QStringList sets;
    do {
      QString column = name();
      while (acceptSym(u".")) column = name();  // SQLite takes the column alone
      expectSym(u"=");
      sets << column + QStringLiteral(" = ") + condition().sql;
    } while (acceptSym(u","));
    out += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (accept("WHERE")) out += QStringLiteral(" WHERE ") + condition().sql;
    return out;
  }

  QString remove() {
    expect("DELETE");
    accept("FROM");
    QString out = QStringLiteral("DELETE FROM ") + tableName();
    if (isNameAt()) out += QStringLiteral(" AS ") + name();
    if (accept("WHERE")) out += QStringLiteral(" WHERE ") + condition().sql;
    return out;
  }

  // The owner's CREATE and DROP of tables and indexes: SQLite reads their declarations as they
  // are; only the suite's schema-qualified names become stored names. Nothing else runs here,
  // and a user's session may not change the schema at all.
  QString schemaChange() {
    QStringList out;
    while (!atEnd() && !sym(u";")) {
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
    if (!atEnd()) refuse(here());
    return out.join(u' ');
  }

  // "BEGIN call; call; END;" -> "SELECT call, call": the routines are functions here.
  QString block() {
    expect("BEGIN");
    QStringList calls;
    while (!word("END")) {
      if (atEnd()) refuse(QStringLiteral("BEGIN sem END"));
      const Expr call = primary();
      if (!call.sql.startsWith(QStringLiteral("VREXA__"))) refuse(call.sql);
      calls << call.sql;
      expectSym(u";");
    }
    expect("END");
    if (calls.isEmpty()) refuse(QStringLiteral("BEGIN END vazio"));
    return QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
  }

  // ---- conditions ----------------------------------------------------------------------------

  // The WHERE of a SELECT: a ROWNUM bound among its top-level AND terms becomes the block's
  // LIMIT.
  QString whereCondition() {
    QStringList terms;
    do {
      if (!rownumBound()) terms << notCondition().sql;
    } while (accept("AND"));
    QString out =
        terms.size() > 1 ? u'(' + terms.join(QStringLiteral(" AND ")) + u')' : terms.value(0);
    if (word("OR") && !blocks_.back().limit.isEmpty())
      refuse(QStringLiteral("ROWNUM dentro de OR"));
    while (accept("OR")) out = u'(' + out + QStringLiteral(" OR ") + andCondition().sql + u')';
    return out;
  }

  // ROWNUM < n, ROWNUM <= n, ROWNUM = n with n a number or a parameter (also written n > ROWNUM).
  bool rownumBound() {
    QString op, bound;
    if (word("ROWNUM")) {
      const qsizetype save = at_;
      ++at_;
      op = comparison();
      if (op.isEmpty()) {
        at_ = save;
        return false;
      }
      bound = limitOperand();
    } else if ((peek().is(TokenKind::Number) || peek().is(TokenKind::Parameter))) {
      const qsizetype save = at_;
      bound = tokens_[at_++].text;
      op = comparison();
      if (op.isEmpty() || !word("ROWNUM")) {
        at_ = save;
        return false;
      }
      ++at_;
      // n < ROWNUM reads as ROWNUM > n.
      static const QHash<QString, QString> mirrored{
          {">", "<"}, {">=", "<="}, {"<", ">"}, {"<=", ">="}};
      op = mirrored.value(op, op);
    } else {
      return false;
    }
    if (op != u"<" && op != u"<=" && op != u"=")
      refuse(QStringLiteral("ROWNUM %1 (só <, <= ou = 1)").arg(op));
    if (!blocks_.back().limit.isEmpty()) refuse(QStringLiteral("ROWNUM duas vezes"));
    blocks_.back().limit = rowLimit(op, bound);
    return true;
  }

  QString limitOperand() {
    if (!peek().is(TokenKind::Number) && !peek().is(TokenKind::Parameter))
      refuse(QStringLiteral("ROWNUM comparado com ") + here());
    return tokens_[at_++].text;
  }

  static QString rowLimit(const QString& op, const QString& bound) {
    if (bound.startsWith(u':')) {
      if (op == u"=") refuse(QStringLiteral("ROWNUM = parâmetro"));
      return QStringLiteral("VX_ROWNUM_LIMIT(%1, %2)").arg(bound, op == u"<" ? u"1" : u"0");
    }
    const double n = bound.toDouble();
    double rows = op == u"<" ? std::ceil(n) - 1 : op == u"<=" ? std::floor(n) : (n == 1 ? 1 : 0);
    if (op == u"=" && n < 1) rows = 0;
    return QString::number(qint64(std::max(rows, 0.0)));
  }

  // A comparison operator at the cursor, taken; "" when none.
  QString comparison() {
    static const QStringList two{"<=", ">=", "<>", "!=", "^="};
    if (peek().is(TokenKind::Symbol) && peek(1).is(TokenKind::Symbol)) {
      const QString op = peek().text + peek(1).text;
      if (two.contains(op)) {
        at_ += 2;
        return op == u"!=" || op == u"^=" ? QStringLiteral("<>") : op;
      }
    }
    if (sym(u"=") || sym(u"<") || sym(u">")) return tokens_[at_++].text;
    return {};
  }

  Expr condition() {
    const Nested nested(depth_);
    Expr out = andCondition();
    while (accept("OR"))
      out = {u'(' + out.sql + QStringLiteral(" OR ") + andCondition().sql + u')', Kind::Number};
    return out;
  }

  Expr andCondition() {
    Expr out = notCondition();
    while (accept("AND"))
      out = {u'(' + out.sql + QStringLiteral(" AND ") + notCondition().sql + u')', Kind::Number};
    return out;
  }

  Expr notCondition() {
    const Nested nested(depth_);
    if (accept("NOT")) return {QStringLiteral("(NOT ") + notCondition().sql + u')', Kind::Number};
    return predicate();
  }

  // Oracle compares a number with a text as numbers; SQLite would find them never equal where
  // no column lends the text its type.
  static QString asCompared(const Expr& side, Kind other) {
    return side.kind == Kind::Text && other == Kind::Number
               ? QStringLiteral("VX_TO_NUMBER(%1)").arg(side.sql)
               : side.sql;
  }

  Expr predicate() {
    if (accept("EXISTS")) {
      expectSym(u"(");
      const QString q = query();
      expectSym(u")");
      return {QStringLiteral("EXISTS (%1)").arg(q), Kind::Number};
    }
    const Expr left = additive();
    const QString op = comparison();
    if (!op.isEmpty()) {
      if (word("ANY") || word("ALL") || word("SOME")) refuse(op + u' ' + upper());
      if (word("ROWNUM")) refuse(QStringLiteral("ROWNUM"));
      const Expr right = additive();
      return {u'(' + asCompared(left, right.kind) + u' ' + op + u' ' +
                  asCompared(right, left.kind) + u')',
              Kind::Number};
    }
    if (accept("IS")) {
      const bool negated = accept("NOT");
      expect("NULL");
      return {u'(' + left.sql +
                  (negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")),
              Kind::Number};
    }
    const bool negated = accept("NOT");
    const QString no = negated ? QStringLiteral(" NOT") : QString();
    if (accept("LIKE")) {
      QString out = u'(' + left.sql + no + QStringLiteral(" LIKE ") + additive().sql;
      if (accept("ESCAPE")) out += QStringLiteral(" ESCAPE ") + additive().sql;
      return {out + u')', Kind::Number};
    }
    if (accept("BETWEEN")) {
      const QString low = additive().sql;
      expect("AND");
      return {u'(' + left.sql + no + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") +
                  additive().sql + u')',
              Kind::Number};
    }
    if (accept("IN")) {
      expectSym(u"(");
      const QString list = word("SELECT") || word("WITH") ? query() : expressionList();
      expectSym(u")");
      return {u'(' + left.sql + no + QStringLiteral(" IN (") + list + QStringLiteral("))"),
              Kind::Number};
    }
    if (negated) refuse(QStringLiteral("NOT ") + here());
    return left;
  }

  // ---- expressions: + - || at one level, left to right; then * /; then the signs ----------

  Expr additive() {
    Expr left = multiplicative();
    for (;;) {
      if (acceptSym(u"||")) {
        const Expr right = multiplicative();
        QStringList operands = left.concat.isEmpty() ? QStringList{left.sql} : left.concat;
        operands << right.sql;
        left = {QStringLiteral("VX_CONCAT(%1)").arg(operands.join(QStringLiteral(", "))),
                Kind::Text, operands};
      } else if (acceptSym(u"+")) {
        left = plus(left, multiplicative());
      } else if (acceptSym(u"-")) {
        left = minus(left, multiplicative());
      } else {
        return left;
      }
    }
  }

  static Expr plus(const Expr& a, const Expr& b) {
    if (numeric(a.kind) && numeric(b.kind))
      return {u'(' + a.sql + QStringLiteral(" + ") + b.sql + u')', Kind::Number};
    const bool date = a.kind == Kind::Date || b.kind == Kind::Date;
    return {QStringLiteral("VX_ADD(%1, %2)").arg(a.sql, b.sql), date ? Kind::Date : Kind::Unknown};
  }

  static Expr minus(const Expr& a, const Expr& b) {
    if (numeric(a.kind) && numeric(b.kind))
      return {u'(' + a.sql + QStringLiteral(" - ") + b.sql + u')', Kind::Number};
    Kind k = Kind::Unknown;
    if (a.kind == Kind::Date)
      k = b.kind == Kind::Date ? Kind::Number : numeric(b.kind) ? Kind::Date : Kind::Unknown;
    return {QStringLiteral("VX_SUB(%1, %2)").arg(a.sql, b.sql), k};
  }

  Expr multiplicative() {
    Expr left = unary();
    for (;;) {
      if (acceptSym(u"*")) {
        const Expr right = unary();
        left = numeric(left.kind) && numeric(right.kind)
                   ? Expr{u'(' + left.sql + QStringLiteral(" * ") + right.sql + u')', Kind::Number}
                   : Expr{QStringLiteral("VX_MUL(%1, %2)").arg(left.sql, right.sql), Kind::Number};
      } else if (acceptSym(u"/")) {
        left = {QStringLiteral("VX_DIV(%1, %2)").arg(left.sql, unary().sql), Kind::Number};
      } else {
        return left;
      }
    }
  }

  Expr unary() {
    const Nested nested(depth_);
    if (acceptSym(u"+")) return unary();
    if (acceptSym(u"-")) {
      const Expr e = unary();
      if (e.kind == Kind::Number) return {QStringLiteral("(-%1)").arg(e.sql), Kind::Number};
      return {QStringLiteral("VX_SUB(0, %1)").arg(e.sql), Kind::Number};
    }
    return primary();
  }

  Expr primary() {
    const Token& t = peek();
    if (t.is(TokenKind::Number)) return {tokens_[at_++].text, Kind::Number};
    if (t.is(TokenKind::String)) {
      ++at_;
      // Oracle: the empty text is null
      if (t.text == u"''") return {QStringLiteral("NULL"), Kind::Null};
      return {t.text, Kind::Text};
    }
    if (t.is(TokenKind::Parameter)) return {tokens_[at_++].text, Kind::Unknown};
    // The stand-in's own tools bind by position.
    if (acceptSym(u"?")) return {QStringLiteral("?"), Kind::Unknown};
    if (acceptSym(u"(")) {
      if (word("SELECT") || word("WITH")) {
        const QString q = query();
        expectSym(u")");
        return {u'(' + q + u')', queryKind_};
      }
      Expr inner = condition();
      if (sym(u",")) refuse(QStringLiteral("lista de valores entre parênteses"));
      expectSym(u")");
      return {u'(' + inner.sql + u')', inner.kind};
    }
    if (t.is(TokenKind::QuotedName)) return columnChain();
    if (!t.is(TokenKind::Word)) refuse(here());
    const QString w = upper();
    if (w == u"NULL") return ++at_, Expr{QStringLiteral("NULL"), Kind::Null};
    if (w == u"CASE") return caseExpression();
    if (w == u"SYSDATE") return ++at_, Expr{QStringLiteral("VX_SYSDATE()"), Kind::Date};
    if (w == u"USER" && !sym(u"(", 1)) return ++at_, Expr{QStringLiteral("VX_USER()"), Kind::Text};
    if (w == u"DATE" && peek(1).is(TokenKind::String)) return dateLiteral();
    // The row's address: SQLite's rowid names the row as uniquely as Oracle's ROWID does.
    if (w == u"ROWID") return ++at_, Expr{QStringLiteral("ROWID"), Kind::Unknown};
    if (sym(u".", 1) && schema::schemaNames().contains(w)) return qualified();
    if (isReserved(w)) refuse(w);
    if (sym(u"(", 1)) return call();
    return columnChain();
  }

  Expr dateLiteral() {
    static const QRegularExpression form(QStringLiteral("^'(\\d{4}-\\d{2}-\\d{2})'$"));
    const auto m = form.match(peek(1).text);
    if (!m.hasMatch()) refuse(QStringLiteral("DATE ") + peek(1).text);
    at_ += 2;
    return {sqlLiteral(m.captured(1) + QStringLiteral(" 00:00:00")), Kind::Date};
  }

  Expr columnChain() {
    QStringList parts{name()};
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      parts << name();
    }
    if (sym(u"(") && sym(u"+", 1)) refuse(QStringLiteral("junção externa (+)"));
    if (sym(u"(")) refuse(parts.join(u'.') + QStringLiteral("(...)"));
    return {parts.join(u'.'), Kind::Unknown};
  }

  // schema.table.column, schema.table, or one of the suite's routines.
  Expr qualified() {
    QStringList parts{upper()};
    ++at_;
    while (sym(u".") && isNameAt(1)) {
      ++at_;
      parts << name();
    }
    const QString routine = parts.join(QStringLiteral("__"));
    const auto found = suiteRoutines().constFind(routine);
    if (found != suiteRoutines().constEnd()) {
      std::vector<Expr> args;
      if (sym(u"(")) args = arguments();
      if (int(args.size()) != found->args)
        throw DatabaseError(
            QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to ") +
            parts.join(u'.'));
      QStringList sql;
      for (const Expr& a : args) sql << a.sql;
      return {routine + u'(' + sql.join(QStringLiteral(", ")) + u')', found->result};
    }
    if (sym(u"(")) refuse(parts.join(u'.'));
    QStringList rest = parts.mid(2);
    rest.prepend(schema::storedName(parts[0], parts.value(1)));
    return {rest.join(u'.'), Kind::Unknown};
  }

  std::vector<Expr> arguments() {
    expectSym(u"(");
    std::vector<Expr> args;
    if (acceptSym(u")")) return args;
    do args.push_back(condition());
    while (acceptSym(u","));
    expectSym(u")");
    return args;
  }

  Expr call() {
    const QString fn = upper();
    const auto found = builtIns().constFind(fn);
    if (found == builtIns().constEnd()) refuse(QStringLiteral("função ") + fn);
    ++at_;
    std::vector<Expr> args;
    QString prefix;
    if (found->aggregate) {
      if (!blocks_.empty()) blocks_.back().aggregate = true;
      if (fn == u"COUNT" && sym(u"(") && sym(u"*", 1) && sym(u")", 2)) {
        at_ += 3;
        return {QStringLiteral("COUNT(*)"), Kind::Number};
      }
      if (sym(u"(") && (word("DISTINCT", 1) || word("ALL", 1))) {
        if (word("DISTINCT", 1)) prefix = QStringLiteral("DISTINCT ");
        at_ += 2;
        args.push_back(condition());
        expectSym(u")");
      }
    }
    if (args.empty()) args = arguments();
    const int n = int(args.size());
    if (n < found->minArgs || (found->maxArgs >= 0 && n > found->maxArgs))
      throw DatabaseError(QStringLiteral("ORA-00909: invalid number of arguments (%1)").arg(fn));
    if (word("OVER") || word("KEEP") || word("WITHIN")) refuse(fn + u' ' + upper());
    QStringList sql;
    for (const Expr& a : args) sql << a.sql;
    return {QLatin1String(found->sqlite) + u'(' + prefix + sql.join(QStringLiteral(", ")) + u')',
            resultKind(fn, args)};
  }

  Expr caseExpression() {
    expect("CASE");
    QString out = QStringLiteral("CASE");
    if (!word("WHEN")) out += u' ' + additive().sql;
    const bool simple = out != u"CASE";
    Kind k = Kind::Null;
    bool any = false;
    while (accept("WHEN")) {
      any = true;
      out += QStringLiteral(" WHEN ") + (simple ? additive().sql : condition().sql);
      expect("THEN");
      const Expr result = condition();
      k = common(k, result.kind);
      out += QStringLiteral(" THEN ") + result.sql;
    }
    if (!any) refuse(QStringLiteral("CASE sem WHEN"));
    if (accept("ELSE")) {
      const Expr result = condition();
      k = common(k, result.kind);
      out += QStringLiteral(" ELSE ") + result.sql;
    }
    expect("END");
    return {out + QStringLiteral(" END"), k};
  }
};

// "SET ROLE name IDENTIFIED BY password" -> a call that checks the password. Oracle takes the
// password as a name ("Senha1") or quoted ("...": any character but the double quote).
std::optional<QString> setRole(const QString& sql) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*SET\\s+ROLE\\s+(\"[^\"]+\"|\\w+)\\s+IDENTIFIED\\s+BY\\s+(.*?)[\\s;]*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
  const auto m = form.match(sql);
  if (!m.hasMatch()) return std::nullopt;
  QString role = m.captured(1);
  role = role.startsWith(u'"') ? role.mid(1, role.size() - 2) : role.toUpper();
  QString password = m.captured(2);
  if (password.size() >= 2 && password.startsWith(u'"') && password.endsWith(u'"')) {
    password = password.mid(1, password.size() - 2);
    if (!sqltext::isValidQuotedPassword(password))
      throw DatabaseError(QStringLiteral("ORA-00988: missing or invalid password(s)"));
  } else if (!plain.match(password).hasMatch()) {
    throw DatabaseError(QStringLiteral("ORA-00988: missing or invalid password(s)"));
  }
  return QStringLiteral("SELECT VX_SET_ROLE(%1, %2)").arg(sqlLiteral(role), sqlLiteral(password));
}

}  // namespace

QString translate(const QString& oracleSql) {
  if (auto role = setRole(oracleSql)) return *role;
  return Parser(oracleSql).statement();
}

}  // namespace vrexa::standin
