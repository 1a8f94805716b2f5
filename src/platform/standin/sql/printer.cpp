#include "platform/standin/sql/printer.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "platform/standin/oracleerrors.h"
#include "platform/standin/sql/functiontable.h"

namespace vrexa::standin::sql {

namespace {

// A null counts as whole, so NULL + 1 still prints as SQLite's own +, while a Number whose integer
// flag is false does not.
bool whole(const Type& t) {
  return t.kind == Kind::Null || (t.kind == Kind::Number && t.integer);
}

class Printer {
 public:
  // A Block statement becomes one SELECT of its calls separated by commas. A SchemaChange passes
  // its text through unchanged.
  QString statement(const Statement& s) {
    switch (s.kind) {
      case Statement::Kind::Query:
        return query(*s.query);
      case Statement::Kind::Insert: {
        QString out = QStringLiteral("INSERT INTO ") + s.table;
        if (!s.columns.empty()) {
          QStringList names;
          for (const Name& n : s.columns) names << printed(n);
          out += QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
        }
        if (s.query) return out + u' ' + query(*s.query);
        return out + QStringLiteral(" VALUES (%1)").arg(list(s.values));
      }
      case Statement::Kind::Update: {
        QString out = QStringLiteral("UPDATE ") + s.table;
        if (s.alias) out += QStringLiteral(" AS ") + printed(*s.alias);
        QStringList sets;
        // setColumns and values pair by index, so values must hold at least as many entries as
        // setColumns.
        for (size_t i = 0; i < s.setColumns.size(); ++i)
          sets << printed(s.setColumns[i]) + QStringLiteral(" = ") + expr(*s.values[i]);
        out += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (s.where) out += QStringLiteral(" WHERE ") + expr(*s.where);
        return out;
      }
      case Statement::Kind::Delete: {
        QString out = QStringLiteral("DELETE FROM ") + s.table;
        if (s.alias) out += QStringLiteral(" AS ") + printed(*s.alias);
        if (s.where) out += QStringLiteral(" WHERE ") + expr(*s.where);
        return out;
      }
      case Statement::Kind::Block:
        return QStringLiteral("SELECT ") + list(s.calls);
      case Statement::Kind::SchemaChange:
        return s.text;
      case Statement::Kind::SetRole:
        // The call that checks the password.
        return QStringLiteral("SELECT VX_SET_ROLE(%1, %2)")
            .arg(literal(s.role), literal(s.password));
    }
    return {};
  }

  // forcedName reaches only the first member, whose first column names the result. The single-row
  // check in subquery reads the value under that name.
  QString query(const Query& q, const QString& forcedName = {}) {
    QString out;
    if (!q.with.empty()) {
      QStringList items;
      for (const auto& f : q.with)
        items << QStringLiteral("%1 AS (%2)").arg(printed(f.name), query(*f.query));
      out = QStringLiteral("WITH ") + items.join(QStringLiteral(", ")) + u' ';
    }
    // A block cut by ROWNUM is cut before the rows are combined or sorted.
    const bool wrap = q.members.size() > 1 || !q.order.empty();
    for (size_t i = 0; i < q.members.size(); ++i) {
      // ops holds one operator between each pair of members, so member i follows ops[i-1].
      if (i > 0) out += u' ' + q.ops[qsizetype(i - 1)] + u' ';
      const Query::Member& m = q.members[i];
      const QString name = i == 0 ? forcedName : QString();
      // A nested query keeps its own set operators and ORDER BY inside the wrapping SELECT.
      if (m.nested) {
        out += QStringLiteral("SELECT * FROM (%1)").arg(query(*m.nested, name));
        continue;
      }
      const bool cut = wrap && !m.block->limit.isEmpty();
      const QString sql = block(*m.block, name);
      out += cut ? QStringLiteral("SELECT * FROM (%1)").arg(sql) : sql;
    }
    if (!q.order.empty()) {
      // Around a cut block the sort names only what the block gives: its positions, its column
      // names, and the values carried out of it under names of their own.
      QStringList items;
      for (const OrderItem& o : q.order) {
        const QString e = expr(*o.expr);
        // The null placement is always spelled out, so the order never rests on SQLite's default.
        items << e + (o.desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
                     (o.nullsFirst ? QStringLiteral(" NULLS FIRST")
                                   : QStringLiteral(" NULLS LAST"));
      }
      out += QStringLiteral(" ORDER BY ") + items.join(QStringLiteral(", "));
    }
    return out;
  }

  // `forcedName` names the first column (a scalar subquery's value, read by the check around it).
  QString block(const Block& b, const QString& forcedName = {}) {
    QString out = QStringLiteral("SELECT ");
    if (b.distinct) out += QStringLiteral("DISTINCT ");
    QStringList items;
    for (const SelectItem& item : b.items) {
      if (!item.expr) {
        items << (item.starOf.isEmpty() ? QStringLiteral("*") : item.starOf + QStringLiteral(".*"));
        continue;
      }
      const QString e = expr(*item.expr);
      // The forced name applies only while no item has been printed yet. If the first item is a
      // star, no column gets the name.
      if (items.isEmpty() && !forcedName.isEmpty()) {
        items << e + u' ' + forcedName;
      } else if (item.alias) {
        items << e + u' ' + printed(*item.alias);
      } else if (isName(e)) {
        items << e;
      } else {
        items << e + QStringLiteral(" AS \"") +
                     QString(item.oracleName).replace(u'"', QStringLiteral("\"\"")) + u'"';
      }
    }
    out += items.join(QStringLiteral(", "));
    QStringList from;
    for (const auto& chain : b.from) {
      QString item;
      for (const TableRef& ref : chain) {
        // The first reference of a chain has no join text. Each later one follows its join
        // keyword, and USING wins when both USING and ON are set.
        if (!ref.join.isEmpty()) item += u' ' + ref.join + u' ';
        item += ref.query ? u'(' + query(*ref.query) + u')' : ref.table;
        if (ref.alias) item += u' ' + printed(*ref.alias);
        if (!ref.usingColumns.empty()) {
          QStringList names;
          for (const Name& n : ref.usingColumns) names << printed(n);
          item += QStringLiteral(" USING (%1)").arg(names.join(QStringLiteral(", ")));
        } else if (ref.on) {
          item += QStringLiteral(" ON ") + expr(*ref.on);
        }
      }
      from << item;
    }
    out += QStringLiteral(" FROM ") + from.join(QStringLiteral(", "));
    if (b.where) {
      // The top-level AND terms in one pair of parentheses.
      std::vector<const Expr*> terms;
      // Flattening prints a AND (b AND c) as (a AND b AND c) rather than nested pairs. One term
      // prints without the extra parentheses.
      andTerms(*b.where, terms);
      QStringList texts;
      for (const Expr* t : terms) texts << expr(*t);
      out += QStringLiteral(" WHERE ") +
             (texts.size() > 1 ? u'(' + texts.join(QStringLiteral(" AND ")) + u')' : texts[0]);
    }
    if (!b.groupBy.empty()) out += QStringLiteral(" GROUP BY ") + list(b.groupBy);
    if (b.having) out += QStringLiteral(" HAVING ") + expr(*b.having);
    // The OFFSET keeps SQLite from merging the cut block into a query around it, which would
    // sort or filter the rows before they are cut.
    if (!b.limit.isEmpty()) out += QStringLiteral(" LIMIT %1 OFFSET 0").arg(b.limit);
    return out;
  }

  // Doubles each single quote, so it's prints as 'it''s'.
  static QString literal(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
  }

  // Only And nodes split. A Paren around an AND stays one term.
  static void andTerms(const Expr& e, std::vector<const Expr*>& terms) {
    if (e.op == Expr::Op::And) {
      andTerms(*e.args[0], terms);
      andTerms(*e.args[1], terms);
    } else {
      terms.push_back(&e);
    }
  }

  static bool isName(const QString& sql) {
    // Matches words, $, #, dots and double quotes: T."X" matches, A+1 does not.
    static const QRegularExpression name(QStringLiteral("^[\\w$#.\"]+$"));
    return name.match(sql).hasMatch();
  }

  QString list(const std::vector<ExprPtr>& exprs) {
    QStringList out;
    for (const ExprPtr& e : exprs) out << expr(*e);
    return out.join(QStringLiteral(", "));
  }

  QString expr(const Expr& e) {
    using Op = Expr::Op;
    auto arg = [&](size_t i) { return expr(*e.args[i]); };
    // Read by Like, Between, InList and InQuery. IsNull uses negated on its own.
    const QString no = e.negated ? QStringLiteral(" NOT") : QString();
    switch (e.op) {
      case Op::Number:
      case Op::String:
      case Op::Param:
      case Op::DateLiteral:
        // Literals and parameters print as the parser kept their text.
        return e.text;
      case Op::Null:
        return QStringLiteral("NULL");
      case Op::Column: {
        QStringList parts;
        for (const Name& n : e.name) parts << printed(n);
        return parts.join(u'.');
      }
      case Op::Sysdate:
        return QStringLiteral("VX_SYSDATE()");
      case Op::User:
        return QStringLiteral("VX_USER()");
      case Op::Rowid:
        return QStringLiteral("ROWID");
      case Op::Rownum:
        return QStringLiteral("ROWNUM");
      case Op::Call:
        return call(e);
      case Op::Routine:
      case Op::Native:
        // Suite routines and native calls print under e.text as the function name.
        return e.text + u'(' + list(e.args) + u')';
      case Op::Negate:
        // A Number-typed operand uses SQLite's minus. Anything else, such as a text, goes through
        // VX_SUB(0, x).
        if (e.args[0]->type.kind == Kind::Number) return QStringLiteral("(-%1)").arg(arg(0));
        return QStringLiteral("VX_SUB(0, %1)").arg(arg(0));
      case Op::Arith:
        return arith(e);
      case Op::Concat:
        return concat(e);
      case Op::Case: {
        QString out = QStringLiteral("CASE");
        // args holds an optional operand, then WHEN/THEN pairs, then an optional ELSE. For
        // example, with an operand, two pairs and an ELSE, args has 6 entries and whens is 5. The
        // pairs printed are (1,2) and (3,4).
        size_t i = 0;
        if (e.hasOperand) out += u' ' + arg(i++);
        const size_t whens = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i + 1 < whens; i += 2)
          out += QStringLiteral(" WHEN ") + arg(i) + QStringLiteral(" THEN ") + arg(i + 1);
        if (e.hasElse) out += QStringLiteral(" ELSE ") + expr(*e.args.back());
        return out + QStringLiteral(" END");
      }
      case Op::Extract:
        // e.text is the field being extracted, passed quoted as the first argument.
        return QStringLiteral("VX_EXTRACT('%1', %2)").arg(e.text, arg(0));
      case Op::Subquery:
        return subquery(e);
      case Op::Exists:
        return QStringLiteral("EXISTS (%1)").arg(query(*e.query));
      case Op::Compare:
        return u'(' + arg(0) + u' ' + e.text + u' ' + arg(1) + u')';
      case Op::And:
        return u'(' + arg(0) + QStringLiteral(" AND ") + arg(1) + u')';
      case Op::Or:
        return u'(' + arg(0) + QStringLiteral(" OR ") + arg(1) + u')';
      case Op::Not:
        return QStringLiteral("(NOT ") + arg(0) + u')';
      case Op::IsNull:
        return u'(' + arg(0) +
               (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
      case Op::Like: {
        QString out = u'(' + arg(0) + no + QStringLiteral(" LIKE ") + arg(1);
        if (e.args.size() > 2) out += QStringLiteral(" ESCAPE ") + arg(2);
        return out + u')';
      }
      case Op::Between:
        return u'(' + arg(0) + no + QStringLiteral(" BETWEEN ") + arg(1) + QStringLiteral(" AND ") +
               arg(2) + u')';
      case Op::InList: {
        QStringList items;
        for (size_t i = 1; i < e.args.size(); ++i) items << arg(i);
        return u'(' + arg(0) + no + QStringLiteral(" IN (") + items.join(QStringLiteral(", ")) +
               QStringLiteral("))");
      }
      case Op::InQuery:
        return u'(' + arg(0) + no + QStringLiteral(" IN (") + query(*e.query) +
               QStringLiteral("))");
      case Op::Paren:
        return u'(' + arg(0) + u')';
    }
    return {};
  }

  // SQLite takes at most 127 arguments to a function: a longer chain is concatenated in parts,
  // each a null when all of its pieces are, which the next part skips as it skips a null piece.
  QString concat(const Expr& e) {
    // For example, 250 pieces print as three nested calls: the first takes 100 pieces, the second
    // takes the first part plus 100 pieces (101 arguments), and the third takes the second part
    // plus 50. Each call stays under the limit. No pieces gives an empty string.
    constexpr size_t kPart = 100;
    QString out;
    for (size_t from = 0; from < e.args.size(); from += kPart) {
      QStringList items;
      if (!out.isEmpty()) items << out;
      for (size_t i = from; i < std::min(e.args.size(), from + kPart); ++i)
        items << expr(*e.args[i]);
      out = QStringLiteral("VX_CONCAT(%1)").arg(items.join(QStringLiteral(", ")));
    }
    return out;
  }

  QString call(const Expr& e) {
    // A star call prints as COUNT(*) whatever its text.
    if (e.star) return QStringLiteral("COUNT(*)");
    // Resolution refuses a name builtIn does not know, so f is dereferenced without a check.
    const BuiltIn* f = builtIn(e.text);
    const bool wholeArgs =
        std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return whole(a->type); });
    // The decimal form is chosen when the table names one and any argument is not whole. Otherwise
    // the SQLite form is used.
    const QString fn = QLatin1String(f->decimal && !wholeArgs ? f->decimal : f->sqlite);
    return fn + u'(' + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + list(e.args) + u')';
  }

  // Whole numbers add, subtract and multiply exactly in SQLite; everything else (decimals,
  // dates, texts that Oracle reads as numbers) goes through the stand-in's functions.
  QString arith(const Expr& e) {
    const Type& a = e.args[0]->type;
    const Type& b = e.args[1]->type;
    const QString l = expr(*e.args[0]);
    const QString r = expr(*e.args[1]);
    // Division always goes through VX_DIV, even for whole numbers, since SQLite divides two
    // integers with truncation.
    if (e.text == u"/") return QStringLiteral("VX_DIV(%1, %2)").arg(l, r);
    // For example, 2 * 3 between whole values prints as (2 * 3).
    if (whole(a) && whole(b)) return u'(' + l + u' ' + e.text + u' ' + r + u')';
    static const QHash<QString, QString> names{{"+", "VX_ADD"}, {"-", "VX_SUB"}, {"*", "VX_MUL"}};
    return names.value(e.text) + u'(' + l + QStringLiteral(", ") + r + u')';
  }

  // A scalar subquery that may give more than one row fails as on Oracle, when it runs.
  QString subquery(const Expr& e) {
    // Without the check, the subquery prints bare in parentheses.
    if (!e.checkSingleRow) return u'(' + query(*e.query) + u')';
    // The error text is embedded in a SQL literal, so its quotes are doubled.
    const QString error = oracleError(1427).replace(u'\'', QStringLiteral("''"));
    // LIMIT 2 reads just enough rows to see more than one. With none, MAX gives NULL; with one,
    // MAX gives its value; with three, only two are read and VX_RAISE fails the statement.
    return QStringLiteral(
               "(SELECT CASE WHEN COUNT(*) > 1 THEN VX_RAISE('%1') ELSE MAX(VX_VALUE) END FROM "
               "(SELECT * FROM (%2) LIMIT 2))")
        .arg(error, query(*e.query, QStringLiteral("VX_VALUE")));
  }
};

}  // namespace

// Each call builds a fresh Printer, which carries nothing between calls.
QString print(const Statement& statement) {
  return Printer().statement(statement);
}

QString print(const Expr& expr) {
  return Printer().expr(expr);
}

}  // namespace vrexa::standin::sql
