#include "platform/standin/sql/rewrite.h"

#include <algorithm>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/error.h"
#include "platform/standin/exactdecimal.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/sql/catalogue.h"
#include "platform/standin/sql/functiontable.h"
#include "platform/standin/sql/parser.h"
#include "platform/standin/sql/printer.h"

namespace vrexa::standin::sql {

namespace {

using Op = Expr::Op;

[[noreturn]] void oracle(int code, const QStringList& values = {}) {
  QString text = oracleError(code);
  for (const QString& v : values) text = text.arg(v);
  throw DatabaseError(text);
}

void andTerms(ExprPtr e, std::vector<ExprPtr>& terms) {
  if (e->op == Op::And) {
    andTerms(std::move(e->args[0]), terms);
    andTerms(std::move(e->args[1]), terms);
  } else {
    terms.push_back(std::move(e));
  }
}

ExprPtr joinAnd(std::vector<ExprPtr> terms) {
  ExprPtr out;
  for (ExprPtr& t : terms) {
    if (!out) {
      out = std::move(t);
      continue;
    }
    auto e = makeExpr(Op::And);
    e->type = ofKind(Kind::Bool);
    e->args.push_back(std::move(out));
    e->args.push_back(std::move(t));
    out = std::move(e);
  }
  return out;
}

QString rowLimit(const QString& op, const QString& bound) {
  if (bound.startsWith(u':')) {
    if (op == u"=") refuse(QStringLiteral("ROWNUM = parâmetro"));
    return QStringLiteral("VX_ROWNUM_LIMIT(%1, %2)").arg(bound, op == u"<" ? u"1" : u"0");
  }
  const double n = bound.toDouble();
  double rows = op == u"<" ? std::ceil(n) - 1 : op == u"<=" ? std::floor(n) : (n == 1 ? 1 : 0);
  if (op == u"=" && n < 1) rows = 0;
  // A bound beyond any table's rows keeps them all; it must still fit SQLite's 64-bit LIMIT.
  constexpr double kAllRows = 9e18;
  return QString::number(qint64(!(rows > 0) ? 0 : std::min(rows, kAllRows)));
}

bool isBound(const Expr& e) {
  return e.op == Op::Number || (e.op == Op::Param && e.text != u"?");
}

// ROWNUM < n, ROWNUM <= n, ROWNUM = n with n a number or a parameter (also written n > ROWNUM):
// the number of rows to keep, or nothing when the term is no ROWNUM bound.
std::optional<QString> rownumBound(const Expr& t) {
  if (t.op != Op::Compare) return std::nullopt;
  QString op = t.text;
  const Expr* bound = nullptr;
  if (t.args[0]->op == Op::Rownum) {
    bound = t.args[1].get();
    if (!isBound(*bound)) refuse(QStringLiteral("ROWNUM comparado com ") + print(*bound));
  } else if (t.args[1]->op == Op::Rownum && isBound(*t.args[0])) {
    bound = t.args[0].get();
    // n < ROWNUM reads as ROWNUM > n.
    static const QHash<QString, QString> mirrored{
        {">", "<"}, {">=", "<="}, {"<", ">"}, {"<=", ">="}};
    op = mirrored.value(op, op);
  } else {
    return std::nullopt;
  }
  if (op != u"<" && op != u"<=" && op != u"=")
    refuse(QStringLiteral("ROWNUM %1 (só <, <= ou = 1)").arg(op));
  return rowLimit(op, bound->text);
}

bool contains(const Expr& e, Op op) {
  if (e.op == op) return true;
  for (const ExprPtr& a : e.args)
    if (contains(*a, op)) return true;
  return false;
}

bool hasOuterMark(const Expr& e) {
  if (e.op == Op::Column && e.outerJoin) return true;
  for (const ExprPtr& a : e.args)
    if (hasOuterMark(*a)) return true;
  return false;
}

void columns(const Expr& e, std::vector<const Expr*>& out) {
  if (e.op == Op::Column) out.push_back(&e);
  for (const ExprPtr& a : e.args) columns(*a, out);
}

class Rewriter {
 public:
  explicit Rewriter(const Catalogue* c) : catalogue_(c) {}

  void statement(Statement& s) {
    if (s.query && s.kind == Statement::Kind::Query) shownLiterals(*s.query);
    if (s.query) query(*s.query);
    for (ExprPtr& v : s.values) expr(v);
    for (ExprPtr& c : s.calls) expr(c);
    if (s.where) expr(s.where);
    if (!catalogue_ || s.targets.empty()) return;
    const int nullCode = s.kind == Statement::Kind::Update ? 1407 : 1400;
    if (s.targets.size() == s.values.size())
      for (size_t i = 0; i < s.values.size(); ++i)
        store(s.values[i], s.targets[i], s.table, nullCode);
    // INSERT ... SELECT: each block's select items go through the checks of their columns.
    if (s.query)
      for (Query::Member& m : s.query->members) {
        requireStorable(m, s.targets.size());
        for (size_t i = 0; i < s.targets.size(); ++i)
          store(m.block->items[i].expr, s.targets[i], s.table, nullCode);
      }
    if (s.kind == Statement::Kind::Insert) fillLeftOut(s);
  }

 private:
  const Catalogue* catalogue_;

  void query(Query& q) {
    for (Query::Factored& f : q.with) query(*f.query);
    bool cut = false;
    for (Query::Member& m : q.members) {
      if (m.nested) {
        query(*m.nested);
      } else {
        block(*m.block);
        cut = cut || !m.block->limit.isEmpty();
        if (m.block->nestedAggregate) groupsOfGroups(m.block);
      }
    }
    for (OrderItem& o : q.order) expr(o.expr);
    if (cut && !q.order.empty()) sortAfterTheCut(q);
  }

  // Rows cut by ROWNUM are sorted after the cut, by what the cut rows give: a select item, named
  // by its position or its name, or any other value, carried out of the cut as a column of its
  // own that the result then leaves out.
  static void sortAfterTheCut(Query& q) {
    // With the columns unknown, a bare name is taken for one of them, as SQLite will read it.
    const auto namesColumn = [&](const Expr& e) {
      if (q.columnsKnown) return namesSelectItem(e, q.columns);
      return e.op == Op::Number || (e.op == Op::Column && e.name.size() == 1);
    };
    std::vector<OrderItem*> carried;
    for (OrderItem& o : q.order)
      if (!namesColumn(*o.expr)) carried.push_back(&o);
    if (carried.empty()) return;
    QSet<QString> names;
    for (const Column& c : q.columns) names.insert(c.name.text.toUpper());
    // A compound query sorts by its select items only; two result columns of one name could
    // not be told apart around the cut, nor columns that are not known.
    if (q.members.size() != 1 || !q.members[0].block || !q.columnsKnown ||
        names.size() != qsizetype(q.columns.size()))
      refuse(QStringLiteral("ROWNUM com ORDER BY de %1, fora das colunas do SELECT")
                 .arg(print(*carried[0]->expr)));
    Block& rows = *q.members[0].block;
    for (OrderItem* o : carried) {
      SelectItem item;
      item.alias = Name{QStringLiteral("VX_ORDER_%1").arg(rows.items.size()), true};
      const Type type = o->expr->type;
      item.expr = std::move(o->expr);
      o->expr = columnNamed(*item.alias, type);
      rows.items.push_back(std::move(item));
    }
    auto result = std::make_unique<Block>();
    for (const Column& c : q.columns) {
      SelectItem item;
      item.expr = columnNamed(Name{c.name.text, true}, c.type);
      item.oracleName = c.name.text;
      result->items.push_back(std::move(item));
    }
    auto view = std::make_unique<Query>();
    view->members.push_back({std::move(q.members[0].block), nullptr});
    TableRef cut;
    cut.query = std::move(view);
    result->from.emplace_back();
    result->from[0].push_back(std::move(cut));
    q.members[0].block = std::move(result);
  }

  // SELECT MAX(COUNT(*)) ... GROUP BY g: the inner group functions give a row per group, in a
  // view; the outer ones make the one row of the result from those.
  static void groupsOfGroups(std::unique_ptr<Block>& b) {
    std::vector<SelectItem> perGroup;
    for (SelectItem& item : b->items) hoistInnerAggregates(item.expr, false, perGroup);
    auto result = std::make_unique<Block>();
    result->items = std::move(b->items);
    result->aggregate = true;
    b->items = std::move(perGroup);
    b->nestedAggregate = false;
    auto view = std::make_unique<Query>();
    view->members.push_back({std::move(b), nullptr});
    TableRef groups;
    groups.query = std::move(view);
    result->from.emplace_back();
    result->from[0].push_back(std::move(groups));
    b = std::move(result);
  }

  static void hoistInnerAggregates(ExprPtr& e, bool inAggregate, std::vector<SelectItem>& out) {
    const bool aggregate = isAggregateCall(*e);
    if (aggregate && inAggregate) {
      SelectItem item;
      item.alias = Name{QStringLiteral("VX_GROUP_%1").arg(out.size()), true};
      const Type type = e->type;
      item.expr = std::move(e);
      e = columnNamed(*item.alias, type);
      out.push_back(std::move(item));
      return;
    }
    const size_t before = out.size();
    for (ExprPtr& a : e->args) hoistInnerAggregates(a, inAggregate || aggregate, out);
    // COUNT(*) beside MAX(COUNT(*)) would count the groups, which Oracle does not.
    if (aggregate && out.size() == before)
      refuse(QStringLiteral("%1 ao lado de funções de grupo aninhadas").arg(print(*e)));
  }

  static ExprPtr columnNamed(const Name& name, const Type& type) {
    auto e = makeExpr(Op::Column);
    e->name.push_back(name);
    e->type = type;
    return e;
  }

  void block(Block& b) {
    for (auto& chain : b.from)
      for (TableRef& ref : chain) {
        if (ref.query) query(*ref.query);
        if (ref.on) {
          if (hasOuterMark(*ref.on)) oracle(25156);
          expr(ref.on);
        }
      }
    for (SelectItem& item : b.items)
      if (item.expr) {
        if (hasOuterMark(*item.expr)) refuse(QStringLiteral("junção externa (+) fora do WHERE"));
        expr(item.expr);
      }
    for (ExprPtr& g : b.groupBy) expr(g);
    if (b.having) {
      if (hasOuterMark(*b.having)) refuse(QStringLiteral("junção externa (+) fora do WHERE"));
      expr(b.having);
    }
    if (!b.where) return;
    std::vector<ExprPtr> terms;
    andTerms(std::move(b.where), terms);
    std::vector<ExprPtr> kept;
    for (ExprPtr& t : terms) {
      if (const auto limit = rownumBound(*t)) {
        if (!b.limit.isEmpty()) refuse(QStringLiteral("ROWNUM duas vezes"));
        b.limit = *limit;
      } else {
        kept.push_back(std::move(t));
      }
    }
    outerJoins(b, kept);
    for (ExprPtr& t : kept) expr(t);
    b.where = joinAnd(std::move(kept));
    if (!b.limit.isEmpty() && (!b.groupBy.empty() || b.having || b.distinct || b.aggregate))
      cutBeforeGrouping(b);
  }

  // ROWNUM numbers the rows that FROM and WHERE give, before they are grouped, made distinct or
  // aggregated (COUNT(*) ... WHERE ROWNUM = 1 tells whether a row exists). Those rows are cut in
  // a view of their own under the table's name, and the rest of the block runs on it; the WHERE
  // moves into the view, where it still sees the queries around it. One table only: a view of a
  // join would lose which table each column came from.
  static void cutBeforeGrouping(Block& b) {
    if (b.from.size() != 1 || b.from[0].size() != 1)
      refuse(
          QStringLiteral("ROWNUM junto com GROUP BY, HAVING, DISTINCT ou agregação sobre mais "
                         "de uma tabela"));
    // The view has no ROWID of its own: read outside it, ROWID would be NULL.
    const auto readsRowid = [](const ExprPtr& e) { return e && contains(*e, Op::Rowid); };
    bool rowid = readsRowid(b.having);
    for (const SelectItem& item : b.items) rowid = rowid || readsRowid(item.expr);
    for (const ExprPtr& g : b.groupBy) rowid = rowid || readsRowid(g);
    if (rowid) refuse(QStringLiteral("ROWID junto com ROWNUM e GROUP BY, DISTINCT ou agregação"));
    TableRef& ref = b.from[0][0];
    std::optional<Name> name = ref.alias;
    if (!name && !ref.table.isEmpty()) name = Name{ref.table, false};
    auto rows = std::make_unique<Block>();
    rows->items.emplace_back();  // *
    rows->from.emplace_back();
    rows->from[0].push_back(std::move(ref));
    rows->where = std::move(b.where);
    rows->limit = std::move(b.limit);
    b.limit.clear();
    auto view = std::make_unique<Query>();
    view->members.push_back({std::move(rows), nullptr});
    TableRef cut;
    cut.query = std::move(view);
    cut.alias = name;
    b.from[0][0] = std::move(cut);
  }

  // The old outer-join operator: the table marked (+) in a WHERE term is the optional side of a
  // LEFT JOIN whose ON holds every term that marks it.
  void outerJoins(Block& b, std::vector<ExprPtr>& terms) {
    bool any = false;
    for (const ExprPtr& t : terms) any = any || hasOuterMark(*t);
    if (!any) return;
    for (const auto& chain : b.from)
      if (chain.size() > 1) oracle(25156);
    QHash<const void*, int> position;
    for (size_t i = 0; i < b.from.size(); ++i) position.insert(&b.from[i][0], int(i));
    std::map<int, std::vector<ExprPtr>> onTerms;  // by the optional table's position
    QHash<int, QSet<int>> drivers;
    std::vector<ExprPtr> kept;
    for (ExprPtr& t : terms) {
      if (!hasOuterMark(*t)) {
        kept.push_back(std::move(t));
        continue;
      }
      if (contains(*t, Op::Or) || t->op == Op::InList || t->op == Op::InQuery) oracle(1719);
      if (contains(*t, Op::Subquery) || t->query) oracle(1799);
      std::vector<const Expr*> cols;
      columns(*t, cols);
      int optional = -1;
      QSet<int> others;
      for (const Expr* c : cols) {
        const int at = position.value(c->binding, -1);
        if (c->outerJoin) {
          if (at < 0) refuse(QStringLiteral("junção externa (+) em coluna de tabela desconhecida"));
          if (optional >= 0 && optional != at) oracle(1468);
          optional = at;
        } else if (at >= 0) {
          others.insert(at);
        } else if (!c->binding && position.size() > 1) {
          refuse(QStringLiteral("junção externa (+) com coluna de tabela desconhecida"));
        }
      }
      if (others.contains(optional)) oracle(1416);
      drivers[optional].unite(others);
      onTerms[optional].push_back(std::move(t));
    }
    // The tables that every row keeps first, in their order; then each optional table after
    // the tables it is joined to.
    std::vector<TableRef> placed;
    QSet<int> done;
    std::vector<int> order;
    for (size_t i = 0; i < b.from.size(); ++i)
      if (!onTerms.count(int(i))) {
        order.push_back(int(i));
        done.insert(int(i));
      }
    while (order.size() < b.from.size()) {
      bool progress = false;
      for (size_t i = 0; i < b.from.size(); ++i) {
        const int at = int(i);
        if (done.contains(at)) continue;
        bool ready = true;
        for (int d : drivers[at]) ready = ready && done.contains(d);
        if (!ready) continue;
        order.push_back(at);
        done.insert(at);
        progress = true;
      }
      if (!progress) oracle(1416);
    }
    if (onTerms.count(order[0])) refuse(QStringLiteral("junção externa (+) de todas as tabelas"));
    std::vector<std::vector<TableRef>> from;
    std::vector<TableRef> chain;
    for (int at : order) {
      TableRef ref = std::move(b.from[size_t(at)][0]);
      if (onTerms.count(at)) {
        ref.join = QStringLiteral("LEFT JOIN");
        for (ExprPtr& t : onTerms[at]) {
          clearMarks(*t);
          expr(t);
        }
        ref.on = joinAnd(std::move(onTerms[at]));
        chain.push_back(std::move(ref));
      } else {
        if (!chain.empty()) from.push_back(std::move(chain));
        chain.clear();
        chain.push_back(std::move(ref));
      }
    }
    from.push_back(std::move(chain));
    b.from = std::move(from);
    terms = std::move(kept);
  }

  // ---- expressions ----------------------------------------------------------------------------

  static ExprPtr asNumber(ExprPtr e) {
    std::vector<ExprPtr> args;
    args.push_back(std::move(e));
    auto n = makeNative(QStringLiteral("VX_NUM"), std::move(args));
    n->type = numberType();
    return n;
  }

  static bool isText(const Expr& e) { return e.type.kind == Kind::Text; }
  static bool isNumber(const Expr& e) { return e.type.kind == Kind::Number; }
  static bool isDate(const Expr& e) { return e.type.kind == Kind::Date; }
  static bool isTyped(Kind k) { return k == Kind::Number || k == Kind::Text || k == Kind::Date; }

  // `e` as a value of `kind`, converted as Oracle converts implicitly: a text that is no number
  // is ORA-01722, one that is no date ORA-01861.
  static ExprPtr converted(ExprPtr e, Kind kind) {
    if (kind == Kind::Number) return asNumber(std::move(e));
    Type type = kind == e->type.kind ? e->type : ofKind(kind);
    std::vector<ExprPtr> args;
    args.push_back(std::move(e));
    auto n =
        makeNative(kind == Kind::Date ? QStringLiteral("VX_TO_DATE") : QStringLiteral("VX_TO_CHAR"),
                   std::move(args));
    n->type = type;
    return n;
  }

  // DECODE, NVL and NVL2 give the type of their first possible result: whichever value they
  // choose is converted to it when another of them is of another type.
  static void convertedResult(ExprPtr& call) {
    const Kind kind = call->type.kind;
    if (!isTyped(kind)) return;
    const std::vector<const Expr*> results = resultArgs(*call);
    if (std::all_of(results.begin(), results.end(),
                    [&](const Expr* r) { return !isTyped(r->type.kind) || r->type.kind == kind; }))
      return;
    call = converted(std::move(call), kind);
  }

  // GREATEST and LEAST compare their values as the type of the first.
  static void convertedArguments(Expr& call) {
    const Kind kind = call.type.kind;
    if (!isTyped(kind)) return;
    for (ExprPtr& a : call.args)
      if (isTyped(a->type.kind) && a->type.kind != kind) a = converted(std::move(a), kind);
  }

  // DECODE compares its value and search values as the type of the first search value.
  static void decodeSearches(Expr& e) {
    const Kind kind = e.args[1]->type.kind;
    if (!isTyped(kind)) return;
    for (size_t i = 0; i + 1 < e.args.size(); i = i == 0 ? 3 : i + 2) {
      const Kind k = e.args[i]->type.kind;
      if (isTyped(k) && k != kind) e.args[i] = converted(std::move(e.args[i]), kind);
    }
  }

  // A CHAR compared with a literal or another CHAR: trailing blanks do not count. A literal is
  // a CHAR itself.
  static bool allBlankPadded(const std::vector<ExprPtr>& compared) {
    return std::all_of(compared.begin(), compared.end(),
                       [](const ExprPtr& e) { return e->type.blankPadded || e->op == Op::String; });
  }

  static ExprPtr trimmed(ExprPtr e) {
    std::vector<ExprPtr> args;
    args.push_back(std::move(e));
    args.push_back(makeExpr(Op::String, QStringLiteral("' '")));
    auto n = makeNative(QStringLiteral("RTRIM"), std::move(args));
    n->type = ofKind(Kind::Text);
    return n;
  }

  // Oracle compares a text with a number as numbers: the text is converted, and one that is no
  // number fails (ORA-01722).
  // So is a text compared with a date, read as a date (ORA-01861 when it is none).
  static void compared(std::vector<ExprPtr>& args) {
    bool number = false, text = false, date = false;
    for (const ExprPtr& a : args) {
      number = number || isNumber(*a);
      text = text || isText(*a);
      date = date || isDate(*a);
    }
    if (!text || number == date) return;
    for (ExprPtr& a : args)
      if (isText(*a)) a = converted(std::move(a), number ? Kind::Number : Kind::Date);
  }

  static void clearMarks(Expr& e) {
    e.outerJoin = false;
    for (ExprPtr& a : e.args) clearMarks(*a);
  }

  // SQLite keeps a whole number of up to 18 digits exactly and any other number as a double
  // (15 significant digits): a literal past that would lose digits in silence.
  static bool keptBySqlite(const QString& literal) {
    QString mantissa = literal.section(u'e', 0, 0, QString::SectionCaseInsensitiveSeps);
    const bool whole = !mantissa.contains(u'.') && mantissa.size() == literal.size();
    mantissa.remove(u'.');
    qsizetype first = 0;
    while (first < mantissa.size() && mantissa[first] == u'0') ++first;
    qsizetype last = mantissa.size();
    if (!whole)
      while (last > first && mantissa[last - 1] == u'0') --last;
    return last - first <= (whole ? 18 : 15);
  }

  [[noreturn]] static void refuseDigits(const QString& literal) {
    refuse(
        QStringLiteral("número com mais algarismos do que o banco local guarda (%1)").arg(literal));
  }

  // A literal that SQLite would not keep whole, with its sign, as written; empty for any other
  // expression. Such a literal is kept as text where it is only shown or compared.
  static QString longLiteral(const Expr& e) {
    if (e.op == Op::Paren) return longLiteral(*e.args[0]);
    if (e.op == Op::Negate) {
      const QString inner = longLiteral(*e.args[0]);
      if (inner.isEmpty()) return inner;
      return inner.startsWith(u'-') ? inner.mid(1) : u'-' + inner;
    }
    if (e.op != Op::Number || keptBySqlite(e.text)) return {};
    // Oracle's NUMBER itself keeps 38 significant digits and shows 40 characters at most.
    const std::optional<ExactDecimal> d = ExactDecimal::parse(e.text);
    if (!d || d->significantDigits() > 38 || d->text().size() > 40) refuseDigits(e.text);
    return e.text;
  }

  static ExprPtr textLiteral(const QString& text) {
    auto e = makeExpr(Op::String, u'\'' + text + u'\'');
    e->type = ofKind(Kind::Text);
    return e;
  }

  // a <op> b with a long literal on either side: VX_DECCMP(a, b) <op> 0, every digit counted.
  bool exactComparison(ExprPtr& e) {
    if (e->op != Op::Compare) return false;
    const QString literal[2] = {longLiteral(*e->args[0]), longLiteral(*e->args[1])};
    if (literal[0].isEmpty() && literal[1].isEmpty()) return false;
    for (int i = 0; i < 2; ++i) {
      ExprPtr& side = e->args[size_t(i)];
      if (!literal[i].isEmpty()) {
        side = textLiteral(literal[i]);
        continue;
      }
      if (side->type.kind == Kind::Date)
        oracle(932, {QStringLiteral("DATE"), QStringLiteral("NUMBER")});
      expr(side);
    }
    auto compared = makeNative(QStringLiteral("VX_DECCMP"), std::move(e->args));
    compared->type = numberType(true);
    e->args.clear();
    e->args.push_back(std::move(compared));
    e->args.push_back(makeExpr(Op::Number, QStringLiteral("0")));
    e->args.back()->type = numberType(true);
    return true;
  }

  // A long literal shown as a column of a query's result keeps its digits as Oracle writes them.
  static void shownLiterals(Query& q) {
    if (q.members.size() != 1 || !q.members[0].block) return;
    for (SelectItem& item : q.members[0].block->items) {
      if (!item.expr) continue;
      const QString literal = longLiteral(*item.expr);
      if (!literal.isEmpty()) item.expr = textLiteral(ExactDecimal::parse(literal)->text());
    }
  }

  void expr(ExprPtr& e) {
    if (e->op == Op::Rownum) refuse(QStringLiteral("ROWNUM"));
    if (e->op == Op::Number) {
      if (!keptBySqlite(e->text)) refuseDigits(e->text);
      // Oracle's NUMBER stops below 10^126; SQLite would read such a literal as infinity.
      static const ExactDecimal kBeyond = *ExactDecimal::parse(QStringLiteral("1e126"));
      const std::optional<ExactDecimal> d = ExactDecimal::parse(e->text);
      if (d && compare(*d, kBeyond) >= 0) oracle(1426);
    }
    if (exactComparison(e)) return;
    if (e->op == Op::Column && e->outerJoin) oracle(1719);
    for (ExprPtr& a : e->args) expr(a);
    if (e->query) query(*e->query);
    switch (e->op) {
      case Op::Compare:
      case Op::InList:
      case Op::Between:
        if (allBlankPadded(e->args))
          for (ExprPtr& a : e->args) a = trimmed(std::move(a));
        else
          compared(e->args);
        return;
      case Op::Call:
        if (e->text == u"DECODE") decodeSearches(*e);
        if (builtIn(e->text)->convertsArguments)
          convertedArguments(*e);
        else
          convertedResult(e);
        return;
      case Op::Subquery:
        if (!e->query->singleRow && !cutToOneRow(*e->query) && firstItemNamed(*e->query))
          e->checkSingleRow = true;
        return;
      default:
        return;
    }
  }

  // WHERE ROWNUM = 1 (or <= 1, < 2): one row at most.
  static bool cutToOneRow(const Query& q) {
    if (q.members.size() != 1 || !q.members[0].block) return false;
    const QString& limit = q.members[0].block->limit;
    return limit == u"0" || limit == u"1";
  }

  static bool firstItemNamed(const Query& q) {
    const Query::Member& m = q.members[0];
    if (m.nested) return firstItemNamed(*m.nested);
    return m.block->items[0].expr != nullptr;
  }

  // ---- values stored in declared columns ----------------------------------------------------

  static QString columnText(const QString& table, const Name& column) {
    QString t = table;
    t.replace(QStringLiteral("__"), QStringLiteral("."));
    const QString name = t + u'.' + column.text;
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
  }

  // A block whose items are not the columns' values one by one would store them unchecked.
  static void requireStorable(const Query::Member& m, size_t columns) {
    bool plain = m.block && m.block->items.size() == columns;
    for (size_t i = 0; plain && i < columns; ++i) plain = m.block->items[i].expr != nullptr;
    if (!plain) refuse(QStringLiteral("INSERT ... SELECT com * ou consulta entre parênteses"));
  }

  // The value as the column keeps it, or its refusal.
  static void store(ExprPtr& v, const Column& target, const QString& table, int nullCode) {
    if (v->op != Op::Null) typed(v, target, table);
    if (!target.required) return;
    std::vector<ExprPtr> args;
    args.push_back(std::move(v));
    args.push_back(makeExpr(Op::Number, QString::number(nullCode)));
    args.push_back(makeExpr(Op::String, columnText(table, target.name)));
    v = makeNative(QStringLiteral("VX_REQUIRE"), std::move(args));
    v->type = target.type;
  }

  static void typed(ExprPtr& v, const Column& target, const QString& table) {
    const Type& t = target.type;
    const auto number = [](int n, bool given) {
      return given ? makeExpr(Op::Number, QString::number(n)) : makeExpr(Op::Null);
    };
    std::vector<ExprPtr> args;
    QString fn;
    if (t.kind == Kind::Number) {
      fn = QStringLiteral("VX_STORE_NUMBER");
      args.push_back(std::move(v));
      args.push_back(number(t.precision, t.precision >= 0));
      args.push_back(number(t.scale, t.scale != Type::kNoScale));
    } else if (t.kind == Kind::Text && t.length > 0) {
      fn = t.blankPadded ? QStringLiteral("VX_STORE_CHAR") : QStringLiteral("VX_STORE_TEXT");
      args.push_back(std::move(v));
      args.push_back(number(t.length, true));
    } else if (t.kind == Kind::Date) {
      args.push_back(std::move(v));
      v = makeNative(QStringLiteral("VX_STORE_DATE"), std::move(args));
      v->type = t;
      return;
    } else {
      return;
    }
    args.push_back(makeExpr(Op::String, columnText(table, target.name)));
    v = makeNative(fn, std::move(args));
    v->type = t;
  }

  // An INSERT that names its columns leaves the others to their defaults; one that is never
  // NULL and has none is Oracle's ORA-01400 for each row written, where SQLite would keep a NULL
  // key (or number the row itself).
  void fillLeftOut(Statement& s) const {
    const std::vector<Column>* table = catalogue_->table(s.table);
    if (!table || s.columns.empty()) return;
    for (const Column& c : *table) {
      if (!c.required || c.hasDefault ||
          std::find(s.columns.begin(), s.columns.end(), c.name) != s.columns.end())
        continue;
      s.columns.push_back(c.name);
      if (!s.query) {
        s.values.push_back(makeExpr(Op::Null));
        store(s.values.back(), c, s.table, 1400);
        continue;
      }
      for (Query::Member& m : s.query->members) {
        SelectItem item;
        item.expr = makeExpr(Op::Null);
        store(item.expr, c, s.table, 1400);
        m.block->items.push_back(std::move(item));
      }
    }
  }
};

}  // namespace

void rewrite(Statement& statement, const Catalogue* catalogue) {
  Rewriter(catalogue).statement(statement);
}

}  // namespace vrexa::standin::sql
