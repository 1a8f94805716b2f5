#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"

using namespace vrexa;
using namespace vrexa::data;

namespace {

// A database the layer has never heard of: SQLite in memory, which words dates and refusals in
// a way of its own, so that what the layer does of its own accord shows.
class MemoryBackend final : public Backend {
 public:
  QString driverName() const override { return QStringLiteral("QSQLITE"); }
  void configure(QSqlDatabase& db, const ConnectionParams&) const override {
    db.setDatabaseName(QStringLiteral(":memory:"));
  }
  void beginSession(QSqlDatabase&, const ConnectionParams&) const override {}
  void endSession(QSqlDatabase&) const override {}
  QString nativeSql(const QString& sql, const QSqlDatabase&) const override { return sql; }
  sqltext::PositionalSql positional(const QString& native, const QSet<QString>&) const override {
    return sqltext::toPositional(native);
  }
  SourceColumn sourceColumn(const QSqlQuery&, int,
                            const QVector<QVector<QVariant>>&) const override {
    return {SourceType::String, 0, 0};
  }
  QVariant dateTime(const QVariant& value) const override { return value.toDateTime(); }
  QVariant dateParameter(const QDateTime& value) const override {
    return QStringLiteral("dia ") + value.toString(QStringLiteral("dd.MM.yyyy"));
  }
  QString inUsersWords(const QString& databaseText) const override {
    return QStringLiteral("na memória: ") + databaseText;
  }
  QStringList localFiles() const override { return {}; }
};

// The layer reaches a registered database by its prefix, in any case, and leaves binding dates
// and wording refusals to it.
TEST(Backend, ARegisteredDatabaseBindsDatesAndWordsRefusalsItsOwnWay) {
  Backend::registerBackend(QStringLiteral("memoria:"),
                           [](const QString&) { return std::make_unique<MemoryBackend>(); });
  Connection connection(QStringLiteral("MemoryConnection"));
  connection.params().setValue(ConnectionParams::kDatabase, QStringLiteral("MEMORIA:um"));
  connection.open();

  Query q(connection);
  q.setSql(QStringLiteral("SELECT :D X"));
  q.paramByName(QStringLiteral("D")).setAsDate(QDate(2026, 12, 15));
  q.open();
  EXPECT_EQ(q.fieldByName(QStringLiteral("X")).asString(), "dia 15.12.2026");
  q.close();

  q.setSql(QStringLiteral("SELECT * FROM NADA"));
  try {
    q.open();
    FAIL() << "a missing table was read";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.message(), "na memória: no such table: NADA");
  }
}

}  // namespace
