#include "platform/standin/foreignkeys.h"

#include <QMap>
#include <QStringList>

#include "platform/standin/oracleerrors.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/sqlvalues.h"
#include "platform/standin/statementtrace.h"

namespace vrexa::standin::foreignkeys {

namespace {

const QString kPrefix = QStringLiteral("vx_fk_");

struct Key {
  QString child;
  int id = 0;
  QStringList from;  // the child's columns
  QString parent;
  QStringList to;  // the parent's columns; empty when the key names its primary key
};

QString quoted(const QString& name) {
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString literal(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// "a"."x" = b."y" AND ... for each pair of columns.
QString matching(const QString& left, const QStringList& leftColumns, const QString& right,
                 const QStringList& rightColumns) {
  QStringList terms;
  for (qsizetype i = 0; i < leftColumns.size(); ++i)
    terms << QStringLiteral("%1.%2 = %3.%4")
                 .arg(left, quoted(leftColumns[i]), right, quoted(rightColumns[i]));
  return terms.join(QStringLiteral(" AND "));
}

// The form (its %1 each column, quoted) for each column, joined by the separator.
QString joined(const QStringList& columns, const QString& form, const QString& separator) {
  QStringList terms;
  for (const QString& c : columns) terms << form.arg(quoted(c));
  return terms.join(separator);
}

std::vector<Key> declaredKeys(sqlite3* db) {
  std::vector<Key> keys;
  detail::Statement q(db,
                      QStringLiteral("-- stand-in foreign keys\n"
                                     "SELECT m.name, f.id, f.\"table\", f.\"from\", f.\"to\" "
                                     "FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                                     "WHERE m.type = 'table' ORDER BY m.name, f.id, f.seq"));
  while (q.step()) {
    if (keys.empty() || keys.back().child != q.text(0) || keys.back().id != q.integer(1))
      keys.push_back({q.text(0), int(q.integer(1)), {}, q.text(2), {}});
    keys.back().from << q.text(3);
    if (!q.isNull(4)) keys.back().to << q.text(4);
  }
  return keys;
}

// A key naming only its parent table refers to that table's primary key.
QStringList primaryKey(sqlite3* db, const QString& table) {
  detail::Statement q(db, QStringLiteral("-- stand-in foreign keys\n"
                                         "SELECT name FROM pragma_table_info(?) WHERE pk > 0 "
                                         "ORDER BY pk"));
  q.bind(1, table);
  QStringList columns;
  while (q.step()) columns << q.text(0);
  return columns;
}

// The triggers of one key, by name, each as SQLite keeps its text; they run after the row is
// written. A key SQLite cannot keep (its parent table or columns missing) gets none: SQLite
// refuses the statement itself. So does a key of a table to itself: Oracle checks it when the
// statement ends, when a row written earlier may have found its parent (or lost its children)
// among the rows written after it, as SQLite's own check does, in its own words.
void addTriggers(const Key& key, const QStringList& to, QMap<QString, QString>& out) {
  if (to.size() != key.from.size() || key.child.compare(key.parent, Qt::CaseInsensitive) == 0)
    return;
  QStringList names;
  for (const QString& c : key.from) names << values::quotedName(key.child + u'.' + c);
  const QString constraint = names.join(QStringLiteral(", "));
  const QString child = QStringLiteral("main.") + quoted(key.child);
  const QString parent = QStringLiteral("main.") + quoted(key.parent);
  const QString base = kPrefix + key.child + u'_' + QString::number(key.id);
  const auto add = [&](const QString& kind, const QString& event, const QString& when, int code) {
    const QString name = quoted(base + u'_' + kind);
    out[base + u'_' + kind] =
        QStringLiteral("%1 AFTER %2 WHEN %3 BEGIN SELECT RAISE(ABORT, %4); END")
            .arg(name, event, when, literal(oracleError(code).arg(constraint)));
  };

  const QString parentMissing =
      QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM %2 AS vx_parent WHERE %3)")
          .arg(joined(key.from, QStringLiteral("NEW.%1 IS NOT NULL"), QStringLiteral(" AND ")),
               parent, matching(QStringLiteral("vx_parent"), to, QStringLiteral("NEW"), key.from));
  add(QStringLiteral("insert"), QStringLiteral("INSERT ON ") + child, parentMissing, 2291);
  add(QStringLiteral("update"),
      QStringLiteral("UPDATE OF %1 ON %2")
          .arg(joined(key.from, QStringLiteral("%1"), QStringLiteral(", ")), child),
      parentMissing, 2291);

  const QString childFound =
      QStringLiteral("EXISTS (SELECT 1 FROM %1 AS vx_child WHERE %2)")
          .arg(child, matching(QStringLiteral("vx_child"), key.from, QStringLiteral("OLD"), to));
  // SQLite carries out ON DELETE CASCADE and SET NULL before a row's AFTER triggers: a child
  // still found is one no action took away. Oracle knows no action on update.
  add(QStringLiteral("delete"), QStringLiteral("DELETE ON ") + parent, childFound, 2292);
  add(QStringLiteral("rekey"),
      QStringLiteral("UPDATE OF %1 ON %2")
          .arg(joined(to, QStringLiteral("%1"), QStringLiteral(", ")), parent),
      QStringLiteral("(%1) AND %2 AND NOT EXISTS (SELECT 1 FROM %3 AS vx_parent WHERE %4)")
          .arg(joined(to, QStringLiteral("OLD.%1 IS NOT NEW.%1"), QStringLiteral(" OR ")),
               childFound, parent,
               matching(QStringLiteral("vx_parent"), to, QStringLiteral("OLD"), to)),
      2292);
}

QMap<QString, QString> wantedTriggers(sqlite3* db) {
  QMap<QString, QString> wanted;
  for (const Key& key : declaredKeys(db))
    addTriggers(key, key.to.isEmpty() ? primaryKey(db, key.parent) : key.to, wanted);
  return wanted;
}

QMap<QString, QString> presentTriggers(sqlite3* db) {
  QMap<QString, QString> present;
  detail::Statement q(db, QStringLiteral("-- stand-in foreign keys\n"
                                         "SELECT name, sql FROM sqlite_temp_master WHERE type = "
                                         "'trigger' AND substr(name, 1, 6) = 'vx_fk_'"));
  while (q.step()) present[q.text(0)] = q.text(1);
  return present;
}

void run(sqlite3* db, const QString& sql) {
  detail::Statement(db, QStringLiteral("-- stand-in foreign keys\n") + sql).run();
}

}  // namespace

void follow(sqlite3* db) {
  const trace::OwnStatements own(db);
  const QMap<QString, QString> wanted = wantedTriggers(db);
  const QMap<QString, QString> present = presentTriggers(db);
  // SQLite keeps a TEMP trigger's text without the word TEMP.
  for (auto it = present.begin(); it != present.end(); ++it)
    if (QStringLiteral("CREATE TRIGGER ") + wanted.value(it.key()) != it.value())
      run(db, QStringLiteral("DROP TRIGGER temp.") + quoted(it.key()));
  for (auto it = wanted.begin(); it != wanted.end(); ++it)
    if (QStringLiteral("CREATE TRIGGER ") + it.value() != present.value(it.key()))
      run(db, QStringLiteral("CREATE TEMP TRIGGER ") + it.value());
}

}  // namespace vrexa::standin::foreignkeys
