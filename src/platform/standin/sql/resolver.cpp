/*
 * Checks a parsed statement against Oracle's rules and fills in what printing needs. It binds each
 * column reference to the tree node that supplies it and gives every expression a Type. It marks
 * blocks that aggregate, and throws DatabaseError with Oracle's texts, or refuses a construct by
 * name, where Oracle would reject the statement. Resolver walks statement, query, block, then
 * resolveExpr. Each block's Scope links to the enclosing one, so correlated names reach outer
 * tables. Column lists flow upward from blocks to queries, to the FROM items and INSERTs that read
 * them. factored_ holds the WITH queries in reach. Without a catalogue, or for an unknown table,
 * names pass untyped.
 */
#include "platform/standin/sql/resolver.h"

#include <QSet>
#include <algorithm>

#include "platform/core/error.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/sql/catalogue.h"
#include "platform/standin/sql/functiontable.h"
#include "platform/standin/sql/parser.h"

namespace vrexa::standin::sql {

namespace {

using Op = Expr::Op;

[[noreturn]] void oracle(int code) {
  throw DatabaseError(oracleError(code));
}

// Each part is quoted and the parts are joined with dots, so T and X become "T"."X" in the
// message.
[[noreturn]] void invalidIdentifier(const std::vector<Name>& parts) {
  QStringList quoted;
  for (const Name& n : parts) quoted << u'"' + n.text + u'"';
  throw DatabaseError(oracleError(904).arg(quoted.join(u'.')));
}

// Null gives way to the other kind, and two different kinds give Unknown: Number with Null is
// Number, Number with Text is Unknown.
Kind common(Kind a, Kind b) {
  if (a == Kind::Null) return b;
  if (b == Kind::Null || a == b) return a;
  return Kind::Unknown;
}

// The common type of values that may each be the result.
Type commonType(const std::vector<const Type*>& types) {
  // An empty list gives Null. For example, an integer Number, a Null and a decimal Number give a
  // Number that is not integer, since each non-null type must be integer.
  Type out = ofKind(Kind::Null);
  bool integer = true;
  for (const Type* t : types) {
    out.kind = common(out.kind, t->kind);
    if (t->kind != Kind::Null && !t->integer) integer = false;
  }
  out.integer = out.kind == Kind::Number && integer;
  return out;
}

// One table of a FROM (or the table a DML statement changes), as names reach it.
struct Source {
  // The tree node a column is bound to, either the statement or the TableRef. Expr::binding is
  // compared with it.
  const void* id = nullptr;
  std::optional<Name> alias;
  QString table;   // the stored name; empty for an inline view
  QString object;  // a suite table's name without its schema
  // When false, columns is empty and the source may hold any name.
  bool known = false;
  std::vector<Column> columns;
  // A name joined with USING; two sources both listing it do not make a reference ambiguous.
  QSet<QString> usingColumns;
};

struct Scope {
  std::vector<Source> sources;
  // The enclosing scope, searched for correlated names. block is null in the scopes DML statements
  // build.
  const Scope* outer = nullptr;
  Block* block = nullptr;
  int aggregateDepth = 0;  // the group functions whose argument is being read
};

class Resolver {
 public:
  explicit Resolver(const Catalogue* c) : catalogue_(c) {}

  void statement(Statement& s) {
    switch (s.kind) {
      case Statement::Kind::Query:
        query(*s.query, nullptr);
        return;
      case Statement::Kind::Insert: {
        // The scope stays empty, so VALUES cannot name the target's columns; with a catalogue such
        // a name fails as an invalid identifier.
        Scope sc;
        const Source target = tableSource(s.table, std::nullopt, &s);
        std::vector<Name> names = s.columns;
        // With no column list, the target's columns in table order are used.
        if (names.empty() && target.known)
          for (const Column& c : target.columns) names.push_back(c.name);
        if (target.known) {
          // Targets are recorded only for a known table, and each listed name must be one of its
          // columns.
          for (const Name& n : names) s.targets.push_back(columnOf(target, n));
        }
        if (s.query) {
          query(*s.query, nullptr);
          // The counts are compared only when both sides are known. Fewer values give 947 and more
          // give 913; for example, 3 columns and 2 values give 947.
          if (target.known && s.query->columnsKnown && s.query->columns.size() != names.size())
            oracle(s.query->columns.size() < names.size() ? 947 : 913);
          return;
        }
        for (ExprPtr& v : s.values) value(*v, sc);
        if (target.known && s.values.size() != names.size())
          oracle(s.values.size() < names.size() ? 947 : 913);
        return;
      }
      case Statement::Kind::Update: {
        Scope sc;
        sc.sources.push_back(tableSource(s.table, s.alias, &s));
        const Source& target = sc.sources.back();
        for (size_t i = 0; i < s.setColumns.size(); ++i) {
          if (target.known) s.targets.push_back(columnOf(target, s.setColumns[i]));
          value(*s.values[i], sc);
        }
        if (s.where) condition(*s.where, sc);
        return;
      }
      case Statement::Kind::Delete: {
        Scope sc;
        sc.sources.push_back(tableSource(s.table, s.alias, &s));
        if (s.where) condition(*s.where, sc);
        return;
      }
      // The calls resolve in an empty scope, so no column can be named.
      case Statement::Kind::Block: {
        Scope sc;
        for (ExprPtr& c : s.calls) value(*c, sc);
        return;
      }
      case Statement::Kind::SchemaChange:
      case Statement::Kind::SetRole:
        return;
    }
  }

 private:
  const Catalogue* catalogue_;
  // A stack of the WITH names in reach. tableSource searches it newest first, so an inner WITH
  // hides an outer one of the same name.
  std::vector<std::pair<Name, const Query*>> factored_;

  static Column columnOf(const Source& s, const Name& n) {
    for (const Column& c : s.columns)
      if (c.name == n) return c;
    invalidIdentifier({n});
  }

  Source tableSource(const QString& table, const std::optional<Name>& alias, const void* id) {
    Source s;
    s.id = id;
    s.alias = alias;
    s.table = table;
    // An unquoted name with "__" after its first character gets its part after the split as
    // object: SCH__TAB gives TAB.
    const qsizetype split = table.indexOf(QStringLiteral("__"));
    if (split > 0 && !table.startsWith(u'"')) s.object = table.mid(split + 2);
    // Factored queries are checked before the catalogue, so a WITH name hides a stored table.
    for (auto it = factored_.rbegin(); it != factored_.rend(); ++it) {
      if (printed(it->first) == table) {
        s.known = it->second->columnsKnown;
        s.columns = it->second->columns;
        return s;
      }
    }
    if (catalogue_) {
      if (const std::vector<Column>* columns = catalogue_->table(table)) {
        s.known = true;
        s.columns = *columns;
      }
    }
    return s;
  }

  // ---- queries ------------------------------------------------------------------------------

  void query(Query& q, const Scope* outer) {
    // factored_ is cut back to this size at the end, so this query's WITH names do not reach past
    // it.
    const size_t factoredBefore = factored_.size();
    for (Query::Factored& f : q.with) {
      // Each WITH query is resolved before its name is pushed, so it sees earlier items but not
      // itself or later ones.
      query(*f.query, outer);
      factored_.emplace_back(f.name, f.query.get());
    }
    std::vector<std::vector<Column>> memberColumns;
    bool known = true;
    // For one plain block, the ORDER BY resolves inside that block's scope and may name its
    // tables; otherwise only result columns or positions.
    const bool single = q.members.size() == 1 && q.members[0].block;
    for (Query::Member& m : q.members) {
      if (m.nested) {
        query(*m.nested, outer);
        memberColumns.push_back(m.nested->columns);
        known = known && m.nested->columnsKnown;
      } else {
        bool blockKnown = true;
        memberColumns.push_back(block(*m.block, outer, single ? &q.order : nullptr, blockKnown));
        known = known && blockKnown;
      }
    }
    // The first member gives the column names, and members must hold at least one entry.
    q.columns = memberColumns[0];
    q.columnsKnown = known;
    // Compound checks run only when every member is known. A different column count gives 1789 and
    // two different kinds give 1790. Unknown and Null are skipped, and Unknown clears integer: an
    // integer Number and a Null give an integer Number.
    if (q.members.size() > 1 && known) {
      for (const auto& cols : memberColumns)
        if (cols.size() != q.columns.size()) oracle(1789);
      for (size_t i = 0; i < q.columns.size(); ++i) {
        Kind kind = Kind::Null;
        bool integer = true;
        for (const auto& cols : memberColumns) {
          const Kind k = cols[i].type.kind;
          if (k == Kind::Unknown || k == Kind::Null) {
            if (k == Kind::Unknown) integer = false;
            continue;
          }
          if (kind != Kind::Null && kind != k) oracle(1790);
          kind = k;
          integer = integer && cols[i].type.integer;
        }
        if (kind != Kind::Null) q.columns[i].type = ofKind(kind);
        q.columns[i].type.integer = kind == Kind::Number && integer;
      }
    }
    if (!single) {
      // The sort of combined rows names their columns or their positions.
      for (OrderItem& o : q.order) {
        Scope none;
        orderItem(o, q.columns, none, q.columnsKnown);
      }
    }
    const Block* first = single ? q.members[0].block.get() : nullptr;
    // For example, SELECT COUNT(*) FROM T is one row, while the same with GROUP BY X is not unless
    // it nests group functions.
    q.singleRow = first && first->aggregate && (first->groupBy.empty() || first->nestedAggregate);
    factored_.resize(factoredBefore);
  }

  void orderItem(OrderItem& o, const std::vector<Column>& columns, Scope& sc, bool known) {
    Expr& e = *o.expr;
    // A single-part name matching a result column takes that column's type, and a number is a
    // position. Otherwise the item resolves in the block's scope when there is one. Outside a
    // block, an unknown column list leaves it untyped, and a known one gives 904 for a name or
    // 1785 otherwise.
    if (e.op == Op::Column && e.name.size() == 1) {
      for (const Column& c : columns) {
        if (c.name == e.name[0]) {
          e.type = c.type;
          return;
        }
      }
    }
    if (e.op == Op::Number) {
      e.type = numberType(true);
      return;
    }
    if (sc.block) {
      value(e, sc);
      return;
    }
    if (!known) {
      e.type = {};
      return;
    }
    if (e.op == Op::Column) invalidIdentifier(e.name);
    oracle(1785);
  }

  std::vector<Column> block(Block& b, const Scope* outer, std::vector<OrderItem>* order,
                            bool& known) {
    Scope sc;
    sc.outer = outer;
    sc.block = &b;
    // An ON resolves right after its source is added, so it sees that source and the ones to its
    // left but not later ones.
    for (auto& chain : b.from) {
      for (TableRef& ref : chain) {
        Source s;
        if (ref.query) {
          // An inline view resolves against the outer scope, not this block's, so it cannot name
          // its siblings in the FROM.
          query(*ref.query, outer);
          s.id = &ref;
          s.alias = ref.alias;
          s.known = ref.query->columnsKnown;
          s.columns = ref.query->columns;
        } else {
          s = tableSource(ref.table, ref.alias, &ref);
        }
        // A USING name is recorded on this source and on the one just before it only.
        for (const Name& n : ref.usingColumns) {
          s.usingColumns.insert(n.text);
          if (!sc.sources.empty()) sc.sources.back().usingColumns.insert(n.text);
        }
        sc.sources.push_back(std::move(s));
        if (ref.on) condition(*ref.on, sc);
      }
    }
    // WHERE, GROUP BY and HAVING resolve before the select items, and any of them can mark the
    // block as aggregating.
    if (b.where) condition(*b.where, sc);
    for (ExprPtr& g : b.groupBy) value(*g, sc);
    if (b.having) condition(*b.having, sc);
    std::vector<Column> columns;
    for (SelectItem& item : b.items) {
      if (!item.expr) {
        // Oracle lists a USING column once, first; SQLite keeps it where the left table has it.
        // The two orders differ, and a column read by its position would be another.
        for (const Source& s : sc.sources)
          if (!s.usingColumns.isEmpty()) refuse(QStringLiteral("* sobre JOIN ... USING"));
        for (const Source& s : sc.sources) {
          // A qualified star takes only sources the qualifier reaches. A qualifier starting with a
          // quote counts as quoted.
          if (!item.starOf.isEmpty() &&
              !reaches(s, Name{item.starOf, item.starOf.startsWith(u'"')}))
            continue;
          // One unknown source makes the whole column list unknown.
          if (!s.known) known = false;
          columns.insert(columns.end(), s.columns.begin(), s.columns.end());
        }
        continue;
      }
      resolveExpr(*item.expr, sc);
      // A condition as a select item gives 923.
      if (item.expr->type.kind == Kind::Bool) oracle(923);
      Column c;
      c.type = item.expr->type;
      // A column is named by its alias, else by the last part of a plain column name, else by
      // Oracle's name as a quoted name.
      if (item.alias)
        c.name = *item.alias;
      else if (item.expr->op == Op::Column)
        c.name = item.expr->name.back();
      else
        c.name = Name{item.oracleName, true};
      columns.push_back(c);
    }
    if (order) {
      for (OrderItem& o : *order) orderItem(o, columns, sc, known);
    }
    checkGroups(b, sc, order, columns);
    return columns;
  }

  // An alias hides the table's name. A quoted qualifier matches the printed stored name, and an
  // unquoted one matches the stored name or the short object name.
  static bool reaches(const Source& s, const Name& qualifier) {
    if (s.alias) return *s.alias == qualifier;
    if (qualifier.quoted) return printed(qualifier) == s.table;
    return qualifier.text == s.table || (!s.object.isEmpty() && qualifier.text == s.object);
  }

  // ---- groups -------------------------------------------------------------------------------

  static QString key(const Expr& e) {
    // Keys decide which expressions equal a GROUP BY item, and parentheses are ignored. A bound
    // column keys by its source and column, so T.X and X bound to the same table match. Any other
    // expression keys by its operator, text, DISTINCT mark, argument keys and subquery address.
    if (e.op == Op::Paren) return key(*e.args[0]);
    if (e.op == Op::Column) {
      if (e.binding) return QString::number(quintptr(e.binding)) + u'.' + e.boundColumn;
      return printed(e.name.back());
    }
    QString out =
        QString::number(int(e.op)) + e.text + (e.distinct ? QStringLiteral("D") : QString()) + u'(';
    for (const ExprPtr& a : e.args) out += key(*a) + u',';
    if (e.query) out += QString::number(quintptr(e.query.get()));
    return out + u')';
  }

  // Select items, HAVING and ORDER BY of a grouped block: aggregates, constants, or the groups'
  // own expressions and what is made of them; ORDER BY may also name a select item by its name
  // or position.
  void checkGroups(const Block& b, const Scope& sc, const std::vector<OrderItem>* order,
                   const std::vector<Column>& columns) {
    // Only blocks that group or aggregate are checked.
    if (b.groupBy.empty() && !b.aggregate) return;
    QSet<QString> groups;
    for (const ExprPtr& g : b.groupBy) groups.insert(key(*g));
    // 937 is used when there is no GROUP BY and 979 when there is one.
    const int error = b.groupBy.empty() ? 937 : 979;
    // Over nested group functions the select items make one row of the groups: a group's own
    // value is none of that row's.
    const QSet<QString> none;
    for (const SelectItem& item : b.items) {
      if (!item.expr) {
        // A star in such a block fails only when a catalogue is present.
        if (catalogue_) oracle(error);
        continue;
      }
      // With nested group functions, items are checked against no groups at all, so only
      // aggregates and constants pass, and failure gives 937.
      if (!grouped(*item.expr, b.nestedAggregate ? none : groups, sc))
        oracle(b.nestedAggregate ? 937 : error);
    }
    if (b.having && !grouped(*b.having, groups, sc)) oracle(error);
    if (!order) return;
    if (b.nestedAggregate && !order->empty())
      refuse(QStringLiteral("ORDER BY com funções de grupo aninhadas"));
    for (const OrderItem& o : *order)
      if (!namesSelectItem(*o.expr, columns) && !grouped(*o.expr, groups, sc)) oracle(error);
  }

  static bool grouped(const Expr& e, const QSet<QString>& groups, const Scope& sc) {
    // An expression whose key matches a group passes whole, as does one isAggregateCall accepts.
    // Anything else passes only when each part does.
    if (groups.contains(key(e)) || isAggregateCall(e)) return true;
    switch (e.op) {
      case Op::Column:
        // A column of the block itself; one of an enclosing query is a constant here.
        for (const Source& s : sc.sources)
          if (s.id == e.binding && e.binding) return false;
        return true;
      case Op::Rownum:
      case Op::Rowid:
        return false;
      case Op::Subquery:
      case Op::Exists:
        return true;
      case Op::InQuery:
        // Only the left operand is checked; the subquery counts as a constant.
        return grouped(*e.args[0], groups, sc);
      default:
        for (const ExprPtr& a : e.args)
          if (!grouped(*a, groups, sc)) return false;
        return true;
    }
  }

  // ---- expressions ----------------------------------------------------------------------------

  void value(Expr& e, Scope& sc) {
    resolveExpr(e, sc);
    // A condition where a value belongs gives 907; condition below gives 920 for a value where a
    // condition belongs.
    if (e.type.kind == Kind::Bool) oracle(907);
  }

  void condition(Expr& e, Scope& sc) {
    resolveExpr(e, sc);
    if (e.type.kind != Kind::Bool) oracle(920);
  }

  void column(Expr& e, Scope& sc) {
    const Name& last = e.name.back();
    // A name of three or more parts is left untyped and unbound.
    if (e.name.size() > 2) {
      e.type = {};
      return;
    }
    // Scopes are searched from the innermost outward, and the first with a match wins, so inner
    // tables hide outer ones.
    for (const Scope* s = &sc; s; s = s->outer) {
      const Source* found = nullptr;
      const Column* col = nullptr;
      bool unknownSource = false;
      for (const Source& src : s->sources) {
        if (e.name.size() == 2 && !reaches(src, e.name[0])) continue;
        // An unknown source may hold the name, so the search ends untyped at this level instead of
        // going outward.
        if (!src.known) {
          unknownSource = true;
          // Qualified, the name still tells its table.
          if (e.name.size() == 2) e.binding = src.id;
          continue;
        }
        for (const Column& c : src.columns) {
          if (!(c.name == last)) continue;
          // A second match gives 918 unless both sources list the name in USING.
          if (found &&
              !(src.usingColumns.contains(last.text) && found->usingColumns.contains(last.text)))
            oracle(918);
          found = &src;
          col = &c;
        }
        // A qualified name whose table is reached and known but lacks the column gives 904.
        if (e.name.size() == 2 && !found && !unknownSource) invalidIdentifier(e.name);
      }
      if (found) {
        e.type = col->type;
        e.binding = found->id;
        e.boundColumn = col->name.text;
        // A suite table reached by its name alone: SQLite knows it by its stored name.
        if (e.name.size() == 2 && !found->alias && !found->object.isEmpty() &&
            e.name[0].text == found->object && !e.name[0].quoted)
          e.name[0] = Name{found->table, false};
        return;
      }
      if (unknownSource) {
        e.type = {};
        return;
      }
    }
    // Without a catalogue nothing is known of the tables, and the name is taken as written.
    if (!catalogue_) {
      e.type = {};
      return;
    }
    invalidIdentifier(e.name);
  }

  void resolveQueryInExpr(Query& q, Scope& sc) { query(q, &sc); }

  void resolveExpr(Expr& e, Scope& sc) {
    switch (e.op) {
      // Integer means no dot, no exponent and at most 18 characters, which fits SQLite's 64-bit
      // integers. So 123 is integer, while 1.5 and 1E3 are not.
      case Op::Number: {
        bool integer = !e.text.contains(u'.') && !e.text.contains(u'e', Qt::CaseInsensitive) &&
                       e.text.size() <= 18;
        e.type = numberType(integer);
        return;
      }
      case Op::String:
        e.type = ofKind(Kind::Text);
        return;
      case Op::Null:
        e.type = ofKind(Kind::Null);
        return;
      case Op::Param:
        e.type = {};
        return;
      case Op::DateLiteral:
      case Op::Sysdate:
        e.type = ofKind(Kind::Date);
        return;
      case Op::User:
        e.type = ofKind(Kind::Text);
        return;
      case Op::Rowid:
      case Op::Rownum:
        e.type = numberType(true);
        return;
      case Op::Column:
        column(e, sc);
        return;
      case Op::Routine: {
        // suiteRoutine's result is used without a null check. A wrong argument count gives 6553,
        // with the name shown using dots.
        const Routine* r = suiteRoutine(e.text);
        if (int(e.args.size()) != r->args)
          throw DatabaseError(oracleError(6553).arg(QString(e.text).replace("__", ".")));
        for (ExprPtr& a : e.args) value(*a, sc);
        // The company codes and the permission flag are whole numbers.
        e.type = ofKind(r->result);
        e.type.integer = e.type.kind == Kind::Number;
        return;
      }
      case Op::Call:
        call(e, sc);
        return;
      // Native calls resolve their arguments and keep whatever type they already have.
      case Op::Native:
        for (ExprPtr& a : e.args) value(*a, sc);
        return;
      case Op::Negate:
        value(*e.args[0], sc);
        // A Number operand keeps its type, and anything else becomes a number; precision, length
        // and scale are reset to unset.
        e.type = e.args[0]->type.kind == Kind::Number ? e.args[0]->type : numberType();
        e.type.precision = e.type.length = -1;
        e.type.scale = Type::kNoScale;
        return;
      case Op::Arith:
        arith(e, sc);
        return;
      case Op::Concat:
        for (ExprPtr& a : e.args) value(*a, sc);
        e.type = ofKind(Kind::Text);
        return;
      case Op::Case: {
        std::vector<const Type*> results;
        size_t i = 0;
        std::vector<const Type*> compared;
        // The operand and the WHEN values must share one kind, and so must the THEN and ELSE
        // values. For example, CASE WHEN c THEN 1 ELSE 'x' END gives 932.
        if (e.hasOperand) {
          value(*e.args[i], sc);
          compared.push_back(&e.args[i++]->type);
        }
        const size_t whens = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i + 1 < whens; i += 2) {
          if (e.hasOperand) {
            value(*e.args[i], sc);
            compared.push_back(&e.args[i]->type);
          } else {
            condition(*e.args[i], sc);
          }
          value(*e.args[i + 1], sc);
          results.push_back(&e.args[i + 1]->type);
        }
        sameKinds(compared);
        if (e.hasElse) {
          value(*e.args.back(), sc);
          results.push_back(&e.args.back()->type);
        }
        sameKinds(results);
        e.type = commonType(results);
        return;
      }
      case Op::Extract:
        value(*e.args[0], sc);
        e.type = numberType(true);
        return;
      case Op::Subquery:
        resolveQueryInExpr(*e.query, sc);
        // The first column's type is used, empty when there are no columns. More than one known
        // column gives 913.
        e.type = e.query->columns.empty() ? Type{} : e.query->columns[0].type;
        if (e.query->columnsKnown && e.query->columns.size() > 1) oracle(913);
        return;
      case Op::Exists:
        resolveQueryInExpr(*e.query, sc);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::Compare:
      case Op::Between:
      case Op::InList:
        for (ExprPtr& a : e.args) value(*a, sc);
        // The first argument is checked against each other one: a date BETWEEN 1 AND 5 gives 932.
        for (size_t i = 1; i < e.args.size(); ++i) comparable(e.args[0]->type, e.args[i]->type);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::Like:
        for (ExprPtr& a : e.args) value(*a, sc);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::InQuery:
        value(*e.args[0], sc);
        resolveQueryInExpr(*e.query, sc);
        if (e.query->columnsKnown && e.query->columns.size() > 1) oracle(913);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::IsNull:
        value(*e.args[0], sc);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::And:
      case Op::Or:
      case Op::Not:
        // Each operand must itself be a condition.
        for (ExprPtr& a : e.args) condition(*a, sc);
        e.type = ofKind(Kind::Bool);
        return;
      case Op::Paren:
        resolveExpr(*e.args[0], sc);
        e.type = e.args[0]->type;
        return;
    }
  }

  static QString typeName(Kind k) {
    // Null, Unknown and Bool get an empty name, which sameKinds skips.
    return k == Kind::Number ? QStringLiteral("NUMBER")
           : k == Kind::Text ? QStringLiteral("CHAR")
           : k == Kind::Date ? QStringLiteral("DATE")
                             : QString();
  }

  [[noreturn]] static void inconsistent(Kind expected, Kind got) {
    throw DatabaseError(oracleError(932).arg(typeName(expected), typeName(got)));
  }

  // CASE, COALESCE and NULLIF give one type: Oracle converts none of their values.
  static void sameKinds(const std::vector<const Type*>& types) {
    // The first named kind sets what is expected. {Null, Number, Text} gives 932 with NUMBER and
    // CHAR.
    const Type* first = nullptr;
    for (const Type* t : types) {
      if (typeName(t->kind).isEmpty()) continue;
      if (!first)
        first = t;
      else if (t->kind != first->kind)
        inconsistent(first->kind, t->kind);
    }
  }

  // Oracle converts a text compared with a number or a date; a date and a number never meet.
  static void comparable(const Type& a, const Type& b) {
    // Only a date meeting a number fails; text with either passes.
    const auto dateAndNumber = [](Kind x, Kind y) { return x == Kind::Date && y == Kind::Number; };
    if (dateAndNumber(a.kind, b.kind) || dateAndNumber(b.kind, a.kind))
      inconsistent(a.kind, b.kind);
  }

  // DECODE, NVL and NVL2 convert every value that may be the result to the type of the first of
  // them (text when that is null): a text that is no number fails when it is the one chosen.
  static Type firstResultType(const Expr& e) {
    const std::vector<const Expr*> candidates = resultArgs(e);
    std::vector<const Type*> types;
    for (const Expr* c : candidates) types.push_back(&c->type);
    const Kind first = candidates[0]->type.kind;
    // An Unknown first candidate gives an empty type. A Null first gives the common type, except
    // in DECODE, which then expects text. Otherwise each candidate is checked against the first's
    // kind and the result is forced to it: a Number first and a Text second give Number.
    if (first == Kind::Unknown) return {};
    if (first == Kind::Null && e.text != u"DECODE") return commonType(types);
    const Kind kind = first == Kind::Null ? Kind::Text : first;
    for (const Expr* c : candidates) comparable(ofKind(kind), c->type);
    Type out = commonType(types);
    if (out.kind != kind) out = ofKind(kind);
    return out;
  }

  void arith(Expr& e, Scope& sc) {
    value(*e.args[0], sc);
    value(*e.args[1], sc);
    const Type& a = e.args[0]->type;
    const Type& b = e.args[1]->type;
    const auto numeric = [](const Type& t) {
      return t.kind == Kind::Number || t.kind == Kind::Null;
    };
    // Numbers and nulls give an integer number unless the operator is / or either side is a
    // decimal: 1+2 is integer, 1/2 is not. + with a date gives Date, or else Unknown. A date minus
    // a date gives Number, and a date minus a number gives Date. * or / on non-numbers give a
    // decimal number, and + or - left here give an empty type.
    if (numeric(a) && numeric(b)) {
      e.type = numberType(e.text != u"/" && (a.kind == Kind::Null || a.integer) &&
                          (b.kind == Kind::Null || b.integer));
    } else if (e.text == u"+") {
      e.type = ofKind(a.kind == Kind::Date || b.kind == Kind::Date ? Kind::Date : Kind::Unknown);
    } else if (e.text == u"-" && a.kind == Kind::Date) {
      e.type = ofKind(b.kind == Kind::Date ? Kind::Number
                      : numeric(b)         ? Kind::Date
                                           : Kind::Unknown);
    } else {
      e.type = numberType();
      if (e.text == u"+" || e.text == u"-") e.type = {};
    }
  }

  // A call of one of Oracle's built-ins, bound to the table of them: its name, its number of
  // arguments, its form and the type it gives.
  static const BuiltIn& bound(const Expr& e) {
    // An unknown name is refused. A star is taken only on COUNT, and DISTINCT only on aggregates.
    // A star counts as one argument, and a negative maxArgs means no upper bound; a wrong count
    // gives 909.
    const BuiltIn* f = builtIn(e.text);
    if (!f) refuse(QStringLiteral("função ") + e.text);
    if ((e.star && e.text != u"COUNT") || (e.quantified && !f->aggregate))
      refuse(QStringLiteral("%1(%2 ...)").arg(e.text, e.star ? u"*" : u"DISTINCT"));
    const int n = e.star ? 1 : int(e.args.size());
    if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs))
      throw DatabaseError(oracleError(909).arg(e.text));
    return *f;
  }

  void call(Expr& e, Scope& sc) {
    const BuiltIn& f = bound(e);
    if (f.aggregate && sc.block) sc.block->aggregate = true;
    // A group function inside another needs GROUP BY, or else 978; a third level gives 935.
    // MAX(COUNT(*)) with GROUP BY passes and marks the block.
    if (f.aggregate && sc.aggregateDepth > 0) {
      if (!sc.block || sc.block->groupBy.empty()) oracle(978);
      if (sc.aggregateDepth > 1) oracle(935);
      sc.block->nestedAggregate = true;
    }
    // The depth is restored after the arguments, so siblings of an aggregate are not read as
    // nested.
    const int depth = sc.aggregateDepth;
    if (f.aggregate) ++sc.aggregateDepth;
    for (ExprPtr& a : e.args) value(*a, sc);
    sc.aggregateDepth = depth;
    e.type = callType(e, f);
  }

  static Type callType(const Expr& e, const BuiltIn& f) {
    if (e.star) return numberType(true);
    if (f.sameKinds) {
      // Oracle will not take the literal NULL as NULLIF's first value.
      if (e.text == u"NULLIF" && e.args[0]->op == Op::Null)
        throw DatabaseError(oracleError(932).arg("-", "-"));
      std::vector<const Type*> types;
      for (const ExprPtr& a : e.args) types.push_back(&a->type);
      sameKinds(types);
    }
    switch (f.result) {
      case BuiltIn::Result::Fixed: {
        Type t = ofKind(f.kind);
        // Integer when the table says always, or says so for whole arguments and every argument is
        // integer.
        t.integer = f.whole == BuiltIn::Whole::Always ||
                    (f.whole == BuiltIn::Whole::WholeArgs &&
                     std::all_of(e.args.begin(), e.args.end(),
                                 [](const ExprPtr& a) { return a->type.integer; }));
        return t;
      }
      case BuiltIn::Result::FirstArg: {
        const Type& first = e.args[0]->type;
        // A text first argument gives an empty type; otherwise its kind and integer flag carry
        // over.
        Type t = first.kind == Kind::Text ? Type{} : ofKind(first.kind);
        t.integer = first.kind == Kind::Number && first.integer;
        return t;
      }
      case BuiltIn::Result::FirstResult:
        if (e.text == u"DECODE") comparedInDecode(e);
        return firstResultType(e);
      case BuiltIn::Result::Common:
        break;
    }
    std::vector<const Type*> results;
    for (const Expr* r : resultArgs(e)) results.push_back(&r->type);
    return commonType(results);
  }

  // DECODE compares its value and each search value as the type of the first search value.
  static void comparedInDecode(const Expr& e) {
    const Type& first = e.args[1]->type;
    comparable(first, e.args[0]->type);
    // The value is at 0 and search values at 1, 3, 5 and so on, each checked against the first
    // search value's type. With 6 arguments, the last is the default and is not checked.
    for (size_t i = 3; i + 1 < e.args.size(); i += 2) comparable(first, e.args[i]->type);
  }
};

}  // namespace

// A fresh Resolver per statement. catalogue may be null, and then unknown names pass untyped.
void resolve(Statement& statement, const Catalogue* catalogue) {
  Resolver(catalogue).statement(statement);
}

}  // namespace vrexa::standin::sql
