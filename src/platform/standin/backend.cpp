#include "platform/standin/backend.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "platform/core/error.h"
#include "platform/data/backend.h"
#include "platform/standin/standin.h"

namespace vrexa::standin {

namespace {

// A SQLite file that serves the suite's statements through a translation and checks the user's
// password itself.
class StandinBackend final : public data::Backend {
 public:
  // Checking here makes a wrong path fail before any connection is configured; a directory fails
  // the same way as a missing file.
  explicit StandinBackend(QString path) : path_(std::move(path)) {
    if (!QFileInfo(path_).isFile())
      throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path_));
  }

  QString driverName() const override { return QStringLiteral("QSQLITE"); }

  void configure(QSqlDatabase& db, const data::ConnectionParams&) const override {
    db.setDatabaseName(path_);
    // SQLite waits up to 5000 ms for another connection's lock before it reports the database as
    // busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  }

  void beginSession(QSqlDatabase& db, const data::ConnectionParams& params) const override {
    // User name and password come from the connection parameters; checking them is left to
    // standin::beginSession.
    standin::beginSession(db, params.value(data::ConnectionParams::kUserName),
                          params.value(data::ConnectionParams::kPassword));
  }

  void endSession(QSqlDatabase& db) const override { standin::endSession(db); }

  QString nativeSql(const QString& sql, const QSqlDatabase& db) const override {
    return translator_(sql, db);
  }

  // Dates are stored as text in the one storage form, so they bind like any other parameter.
  sqltext::PositionalSql positional(const QString& native, const QSet<QString>&) const override {
    return sqltext::toPositional(native);
  }

  // The column's declared type, or for an expression the kind of its first non-null value.
  data::SourceColumn sourceColumn(const QSqlQuery& query, int column,
                                  const QVector<QVector<QVariant>>& rows) const override {
    using data::SourceType;
    const QString declared = declaredType(query, column);
    // The fetched rows are scanned only when declaredType gives nothing. The first non-null value
    // decides, and integers count as Double just as doubles do.
    if (!declared.isEmpty()) return data::sourceColumnFromDeclared(declared);
    for (const auto& row : rows) {
      const QVariant& v = row.at(column);
      if (v.isNull()) continue;
      switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
          return {SourceType::Double, 0, 0};
        case QMetaType::QByteArray:
          return {SourceType::Blob, 0, 0};
        default:
          // Text counts as a date only if parseDateText accepts it; any other text is a String.
          if (parseDateText(v.toString())) return {SourceType::DateTime, 0, 0};
          return {SourceType::String, 0, 0};
      }
    }
    // No rows, or only nulls in this column, give String.
    return {SourceType::String, 0, 0};
  }

  QVariant dateTime(const QVariant& value) const override {
    // Non-text values go through QVariant's own conversion. Text must parse as date text, or the
    // result is a null QVariant.
    if (value.typeId() != QMetaType::QString) return QVariant(value.toDateTime());
    const auto dt = parseDateText(value.toString());
    return dt ? QVariant(*dt) : QVariant();
  }

  QVariant dateParameter(const QDateTime& value) const override {
    // The same text form that parseDateText reads back, so a bound date compares with stored dates
    // as text.
    return QVariant(dateText(value));
  }

  QString inUsersWords(const QString& databaseText) const override {
    return standin::inUsersWords(databaseText);
  }

  QStringList localFiles() const override {
    QStringList files;
    // Example: "/x/a.db" gives "/x/a.db", "/x/a.db-journal", "/x/a.db-wal" and "/x/a.db-shm": the
    // file with its rollback journal, write-ahead log and shared-memory file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      files << path_ + QLatin1String(suffix);
    return files;
  }

 private:
  QString path_;
  // Mutable because the const override nativeSql calls it.
  mutable Translator translator_;
};

}  // namespace

void registerBackend() {
  // Each call of the factory builds a fresh backend, and with it a fresh translator, for the path
  // it is given.
  data::Backend::registerBackend(QStringLiteral("sqlite:"), [](const QString& path) {
    return std::make_unique<StandinBackend>(path);
  });
}

}  // namespace vrexa::standin
