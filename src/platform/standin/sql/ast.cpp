/*
 * Builds and inspects the small pieces of the statement tree. fromDeclared turns a catalogue's
 * declared type text into a Type. printed writes a Name back as SQL. resultArgs picks the
 * arguments of an Oracle built-in that can become its value. namesSelectItem tells whether an
 * ORDER BY term points at a select item. makeExpr and makeNative allocate the nodes that the
 * parser and the rewrites attach to the tree.
 */
#include "platform/standin/sql/ast.h"

#include <algorithm>

#include <QRegularExpression>

namespace vrexa::standin::sql {

Type numberType(bool integer) {
  Type t;
  t.kind = Kind::Number;
  t.integer = integer;
  return t;
}

Type ofKind(Kind kind) {
  Type t;
  t.kind = kind;
  return t;
}

Type fromDeclared(const QString& declared) {
  // Captures the base word, then an optional precision, an optional minus sign and scale, and an
  // optional trailing word inside the parentheses, as in VARCHAR2(20 CHAR).
  static const QRegularExpression form(QStringLiteral(
      "^\\s*(\\w+)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(-?)\\s*(\\d+)\\s*)?(?:\\w+\\s*)?\\))?"));
  Type t;
  t.declared = declared.toUpper();
  const auto m = form.match(t.declared);
  // With no match the Type keeps only the upper-cased declared text, with kind Unknown and no
  // sizes.
  if (!m.hasMatch()) return t;
  const QString base = m.captured(1);
  const int first = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
  // A negative scale as the owner's CREATE TABLE keeps it: "NUMBER ( 7 , - 2 )".
  const int second =
      m.captured(4).isEmpty() ? Type::kNoScale : (m.captured(3) + m.captured(4)).toInt();
  if (base == u"NUMBER" || base == u"NUMERIC" || base == u"DECIMAL") {
    t.kind = Kind::Number;
    t.precision = first;
    // A precision with no scale means scale 0: NUMBER(6) gives precision 6 and scale 0. A bare
    // NUMBER keeps precision -1 and kNoScale. NUMBER(7,-2) keeps -2.
    t.scale = first >= 0 && second == Type::kNoScale ? 0 : second;
    // NUMBER(6,0) and NUMBER(7,-2) count as whole numbers. NUMBER(8,2) does not, and neither does
    // a bare NUMBER, whose scale is kNoScale.
    t.integer = t.scale != Type::kNoScale && t.scale <= 0;
  } else if (base == u"INTEGER" || base == u"INT" || base == u"SMALLINT") {
    // Oracle's INTEGER is NUMBER(38): a stored 2.5 is 3.
    t.kind = Kind::Number;
    t.integer = true;
    t.precision = 38;
    t.scale = 0;
  } else if (base == u"FLOAT" || base == u"REAL" || base == u"DOUBLE") {
    // Precision is ignored for these types, so FLOAT(10) is an unsized, non-integer Number.
    t.kind = Kind::Number;
  } else if (base == u"DATE") {
    t.kind = Kind::Date;
  } else if (base == u"VARCHAR2" || base == u"VARCHAR" || base == u"NVARCHAR2") {
    t.kind = Kind::Text;
    t.length = first;
  } else if (base == u"CHAR" || base == u"NCHAR") {
    t.kind = Kind::Text;
    // A CHAR with no length is CHAR(1).
    t.length = first < 0 ? 1 : first;
    t.blankPadded = true;
  } else if (base == u"TEXT" || base == u"CLOB") {
    t.kind = Kind::Text;
  }
  return t;
}

QString printed(const Name& name) {
  if (!name.quoted) return name.text;
  // Inner quotes are doubled, so the text a"b prints as "a""b".
  return u'"' + QString(name.text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool namesSelectItem(const Expr& e, const std::vector<Column>& columns) {
  // Any number literal counts, as in ORDER BY 2, without checking that the position exists.
  if (e.op == Expr::Op::Number) return true;
  if (e.op != Expr::Op::Column || e.name.size() != 1) return false;
  // Only a one-part column name matches, compared by Name's operator==, which looks at text alone.
  return std::any_of(columns.begin(), columns.end(),
                     [&](const Column& c) { return c.name == e.name[0]; });
}

std::vector<const Expr*> resultArgs(const Expr& call) {
  std::vector<const Expr*> out;
  const auto& args = call.args;
  if (call.text == u"DECODE") {
    // For DECODE(x, 1, 'a', 2, 'b', 'z') the six arguments give indices 2 and 4 ('a', 'b'). The
    // even count then adds the default 'z'. With five arguments there is no default.
    for (size_t i = 2; i < args.size(); i += 2) out.push_back(args[i].get());
    if (args.size() % 2 == 0) out.push_back(args.back().get());
  } else if (call.text == u"NULLIF") {
    // args[0] is read without a bounds check, so the call must already hold at least one argument.
    out.push_back(args[0].get());
  } else {
    // NVL2 skips its first argument, the tested value. NVL, COALESCE, GREATEST and the others
    // contribute every argument.
    for (size_t i = call.text == u"NVL2" ? 1 : 0; i < args.size(); ++i)
      out.push_back(args[i].get());
  }
  return out;
}

ExprPtr makeExpr(Expr::Op op, QString text) {
  return std::make_unique<Expr>(op, std::move(text));
}

ExprPtr makeNative(const QString& function, std::vector<ExprPtr> args) {
  // The node's text is the SQLite function name that is printed, not an Oracle name.
  auto e = makeExpr(Expr::Op::Native, function);
  e->args = std::move(args);
  return e;
}

}  // namespace vrexa::standin::sql
