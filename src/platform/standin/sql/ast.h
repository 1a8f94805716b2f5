#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The statement tree of the stand-in's front end: what the parser reads, the resolver annotates
// with names and types, the rewrites reshape into SQLite's terms and the printer writes out.
namespace vrexa::standin::sql {

// What is known of a value's type.
enum class Kind { Number, Date, Text, Null, Bool, Unknown };

struct Type {
  // A scale may be negative (NUMBER(7,-2) rounds to hundreds): none declared is this instead.
  static constexpr int kNoScale = -1000;

  Kind kind = Kind::Unknown;
  bool integer = false;  // a whole number for certain: SQLite's own arithmetic on it is exact
  int precision = -1;    // NUMBER(p,s); -1 when not declared
  int scale = kNoScale;
  int length = -1;           // VARCHAR2(n), CHAR(n)
  bool blankPadded = false;  // CHAR(n)
  QString declared;          // the column's declared type as written, upper case
};

Type numberType(bool integer = false);
Type ofKind(Kind kind);
// "NUMBER(6,0)", "VARCHAR2(20)", "DATE"... as the catalogue holds them.
Type fromDeclared(const QString& declared);

// A name as written: an unquoted one in capitals, a quoted one exactly as between its quotes.
struct Name {
  QString text;
  bool quoted = false;
  // Oracle tells names apart by their text alone: "NOME" is NOME, "Nome" is not.
  bool operator==(const Name& other) const { return text == other.text; }
};
QString printed(const Name& name);

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

struct Expr {
  enum class Op {
    Number,  // text: as written
    String,  // text: with its quotes
    Null,
    Param,   // :NAME or ?
    Column,  // name: its parts (a suite table's schema and table joined as stored)
    Sysdate,
    User,
    Rowid,
    Rownum,
    DateLiteral,  // text: the stored date text, with its quotes
    Call,         // text: the Oracle function; args; distinct, quantified; star (COUNT(*))
    Routine,      // text: the stored routine name
    Negate,       // args[0]
    Arith,        // text: + - * /
    Concat,       // args: the operands of a chain of ||
    Case,         // args: [operand] when, then, ... [else]; hasOperand, hasElse
    Extract,      // text: YEAR, MONTH or DAY; args[0]
    Subquery,     // query
    Exists,       // query
    Compare,      // text: = <> < <= > >=; args[0], args[1]
    And,
    Or,
    Not,
    IsNull,   // negated
    Like,     // negated; args: value, pattern [, escape]
    Between,  // negated; args: value, low, high
    InList,   // negated; args: value, items...
    InQuery,  // negated; args[0], query
    Paren,    // args[0]: parentheses as written
    Native,   // text: a SQLite function the rewrites call; args
  };
  explicit Expr(Op o, QString t = {}) : op(o), text(std::move(t)) {}

  Op op;
  QString text;
  std::vector<Name> name;
  std::vector<ExprPtr> args;
  QueryPtr query;
  bool negated = false;
  bool distinct = false;
  bool star = false;
  bool quantified = false;  // DISTINCT or ALL before a call's argument
  bool outerJoin = false;   // column(+)
  bool hasOperand = false;
  bool hasElse = false;
  bool checkSingleRow = false;  // a scalar subquery that may give more than one row
  Type type;                    // set by the resolver
  // For a column: which table of the scope it reads, as the resolver found it.
  const void* binding = nullptr;
  QString boundColumn;
};

// The arguments of a call to an Oracle built-in that may be its result: DECODE's results and
// default, NVL2's last two, all of COALESCE, NVL, GREATEST...; NULLIF's first.
std::vector<const Expr*> resultArgs(const Expr& call);

ExprPtr makeExpr(Expr::Op op, QString text = {});
ExprPtr makeNative(const QString& function, std::vector<ExprPtr> args);

struct TableRef {
  QString table;  // the stored table name, or empty for an inline view
  QueryPtr query;
  std::optional<Name> alias;
  QString join;  // to the previous reference: "JOIN", "LEFT JOIN", "CROSS JOIN"...; empty first
  ExprPtr on;
  std::vector<Name> usingColumns;
};

struct SelectItem {
  ExprPtr expr;    // null for * and name.*
  QString starOf;  // "*" alone when empty and expr is null, else the printed qualifier
  std::optional<Name> alias;
  QString oracleName;  // an expression's column name as Oracle gives it (its text in capitals)
};

struct Block {
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<std::vector<TableRef>> from;  // comma-separated items, each a chain of joins
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
  QString limit;                 // a ROWNUM bound, after the rewrites
  bool aggregate = false;        // an aggregate among its select items, HAVING or ORDER BY
  bool nestedAggregate = false;  // MAX(COUNT(*)) ... GROUP BY: one row made of the groups
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
  bool nullsFirst = false;
};

struct Column {
  Name name;
  Type type;
  // A stored table's column that never holds NULL: declared NOT NULL or part of the primary key
  // (Oracle's key is never NULL; SQLite's would take one). Its default, if any, fills it when an
  // INSERT leaves it out.
  bool required = false;
  bool hasDefault = false;
};

struct Query {
  struct Factored {
    Name name;
    QueryPtr query;
  };
  struct Member {
    std::unique_ptr<Block> block;
    QueryPtr nested;  // a parenthesized query instead of a block
  };
  std::vector<Factored> with;
  std::vector<Member> members;
  QStringList ops;  // between members: UNION, UNION ALL, EXCEPT, INTERSECT
  std::vector<OrderItem> order;
  std::vector<Column> columns;  // set by the resolver
  bool columnsKnown = true;     // false when a table of unknown columns gives some of them
  bool singleRow = false;       // an aggregate without GROUP BY: one row, always
};

// An ORDER BY term that names a select item: by its position, or by its name alone.
bool namesSelectItem(const Expr& e, const std::vector<Column>& columns);

struct Statement {
  enum class Kind { Query, Insert, Update, Delete, Block, SchemaChange, SetRole };
  Kind kind = Kind::Query;
  QueryPtr query;  // a SELECT, or the rows of INSERT ... SELECT
  QString table;   // the stored table of INSERT, UPDATE, DELETE
  std::optional<Name> alias;
  std::vector<Name> columns;    // INSERT's column list
  std::vector<ExprPtr> values;  // INSERT ... VALUES, or the values of UPDATE's SET
  std::vector<Name> setColumns;
  std::vector<Column> targets;  // the column each of `values` goes into, when the table is known
  ExprPtr where;
  std::vector<ExprPtr> calls;  // BEGIN ... END
  QString text;                // a schema change as SQLite reads it
  QString role;                // SET ROLE: the role, and its password as given
  QString password;
};

}  // namespace vrexa::standin::sql
