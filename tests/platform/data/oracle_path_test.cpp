// The Oracle path, without an Oracle server: Qt's Oracle driver (QOCI) is replaced by a driver
// that records what the data layer hands it and reports columns the way QOCI describes them.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "support/timezone.h"

using namespace vrexa::data;

namespace {

struct Recorded {
  QString prepared;
  QVariantList bound;
  QSqlRecord columns;  // what the next result reports
  QVector<QVariant> row;
};
Recorded recorded;

class RecordingResult : public QSqlResult {
 public:
  explicit RecordingResult(const QSqlDriver* driver) : QSqlResult(driver) {}

 protected:
  bool prepare(const QString& sql) override {
    recorded.prepared = sql;
    return true;
  }
  bool exec() override {
    recorded.bound = boundValues();
    setActive(true);
    setSelect(true);
    setAt(QSql::BeforeFirstRow);
    return true;
  }
  bool reset(const QString& sql) override { return prepare(sql) && exec(); }
  bool fetch(int i) override {
    if (i != 0) return false;
    setAt(0);
    return true;
  }
  bool fetchFirst() override { return fetch(0); }
  bool fetchLast() override { return fetch(0); }
  bool fetchNext() override { return at() == QSql::BeforeFirstRow && fetch(0); }
  QVariant data(int i) override { return recorded.row.value(i); }
  bool isNull(int i) override { return recorded.row.value(i).isNull(); }
  int size() override { return 1; }
  int numRowsAffected() override { return 0; }
  QSqlRecord record() const override { return recorded.columns; }
};

class RecordingDriver : public QSqlDriver {
 public:
  bool hasFeature(DriverFeature f) const override {
    return f == PreparedQueries || f == PositionalPlaceholders;
  }
  bool open(const QString&, const QString&, const QString&, const QString&, int,
            const QString&) override {
    setOpen(true);
    return true;
  }
  void close() override { setOpen(false); }
  QSqlResult* createResult() const override { return new RecordingResult(this); }
};

// QOCI's description of a NUMBER column: a double whose length() is the declared precision (38
// when there is none) and whose precision() is the scale; typeID() is OCI's NUMBER code.
QSqlField oracleNumber(const char* name, int precision, int scale) {
  QSqlField f(QString::fromLatin1(name), QMetaType(QMetaType::Double));
  f.setLength(precision == 0 ? 38 : precision);
  f.setPrecision(scale);
  f.setSqlType(2);
  return f;
}

class OraclePath : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QSqlDatabase::registerSqlDriver(QStringLiteral("QOCI"), new QSqlDriverCreator<RecordingDriver>);
  }
  void SetUp() override {
    recorded = {};
    connection.params().setValue(ConnectionParams::kDatabase, "//dbhost:1521/VREXA");
    connection.setTypeMapRules({
        {SourceType::FmtBCD, std::pair{0, 38}, std::pair{1, 38}, FieldType::Double},
        {SourceType::BCD, std::pair{0, 2}, std::pair{0, 0}, FieldType::SByte},
        {SourceType::BCD, std::pair{3, 4}, std::pair{0, 0}, FieldType::Int16},
        {SourceType::BCD, std::pair{5, 8}, std::pair{0, 0}, FieldType::Int32},
        {SourceType::DateTime, std::nullopt, std::nullopt, FieldType::DateTimeStamp},
    });
    connection.open();
  }
  Connection connection{"OracleConnection"};
};

// Oracle compares a DATE column with a DATE: the day travels as text read by TO_DATE, never
// as a time-zoned timestamp of the local midnight (which a daylight-saving start lacks).
TEST_F(OraclePath, DatesAreBoundSoOracleComparesADateWithADate) {
  ASSERT_EQ(connection.backend().driverName(), "QOCI");
  for (const char* zone : {"UTC", vrexa::test::kDaylightSavingZone}) {
    SCOPED_TRACE(zone);
    const vrexa::test::ScopedTimeZone inZone(zone);
    Query q(connection);
    q.setSql("SELECT 1 FROM T WHERE DATA_ABATE = :DATA_ABATE AND ID = :ID AND D2 >= :DATA_ABATE");
    q.paramByName("DATA_ABATE").setAsDate(QDate(2018, 11, 4));
    q.paramByName("ID").setAsFloat(7);
    q.open();
    EXPECT_EQ(recorded.prepared,
              "SELECT 1 FROM T WHERE DATA_ABATE = TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS') AND ID = ? "
              "AND D2 >= TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS')");
    EXPECT_EQ(recorded.bound, (QVariantList{"2018-11-04 00:00:00", 7.0, "2018-11-04 00:00:00"}));

    // The same text with the parameter now a number is prepared again, without TO_DATE.
    q.close();
    q.paramByName("DATA_ABATE").setAsFloat(1);
    q.open();
    EXPECT_FALSE(recorded.prepared.contains("TO_DATE"));
  }
}

TEST_F(OraclePath, NumbersAreTypedByTheirDeclarationNotAsDoubles) {
  recorded.columns.append(oracleNumber("BANDA", 1, 0));
  recorded.columns.append(oracleNumber("NUMERO", 4, 0));
  recorded.columns.append(oracleNumber("ID", 6, 0));
  recorded.columns.append(oracleNumber("GRANDE", 12, 0));
  recorded.columns.append(oracleNumber("PH", 5, 2));
  recorded.columns.append(oracleNumber("QTDE", 0, -127));  // an expression: NUMBER
  recorded.row = {2.0, 1234.0, 123456.0, 1e11, 5.75, 3.0};
  Query q(connection);
  q.setSql("SELECT BANDA, NUMERO, ID, GRANDE, PH, QTDE FROM T");
  q.open();
  const FieldType expected[] = {FieldType::SByte, FieldType::Int16,  FieldType::Int32,
                                FieldType::BCD,   FieldType::Double, FieldType::Double};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(q.fieldDef(c).type, expected[c]) << c;
  EXPECT_EQ(q.fieldByName("ID").value().typeId(), QMetaType::LongLong);
  EXPECT_EQ(q.fieldByName("ID").value().toLongLong(), 123456);
}

}  // namespace
