#include <gtest/gtest.h>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/data/clientdataset.h"
#include "platform/data/query.h"
#include "support/standin.h"
#include "support/timezone.h"

using namespace vrexa;
using namespace vrexa::data;

namespace {

class DataOnStandin : public ::testing::Test {
 protected:
  test::StandinDb db;
};

TEST_F(DataOnStandin, ANameUsedTwiceIsBoundOnceAndNullAndDatesTravel) {
  auto conn = db.connect();
  Query q(*conn);
  q.setSql(QStringList{"SELECT :A X, :b Y, :a Z, :D W,", "  NVL(:N, 'nulo') V FROM DUAL"});
  EXPECT_EQ(q.params().count(), 4);
  q.paramByName("a").setAsFloat(2.5);
  q.paramByName("B").setAsString("texto");
  q.paramByName("D").setAsDate(QDate(2024, 10, 7));
  q.paramByName("N").setAsString("x");
  q.paramByName("N").clear();
  q.open();
  EXPECT_DOUBLE_EQ(q.fieldByName("x").asFloat(), 2.5);
  EXPECT_DOUBLE_EQ(q.fieldByName("Z").asFloat(), 2.5);
  EXPECT_EQ(q.fieldByName("Y").asString(), "texto");
  EXPECT_EQ(q.fieldByName("W").asDateTime(), daytime::wallClock(QDate(2024, 10, 7)));
  EXPECT_EQ(q.fieldByName("V").asString(), "nulo");
}

// A day whose local midnight never came (a daylight-saving start) is a day like any other.
TEST_F(DataOnStandin, DateParameterMatchesStoredDateAndTypesFollowTheDeclaration) {
  const struct {
    const char* zone;
    QDate day;
  } cases[] = {{"UTC", QDate(2024, 10, 7)}, {test::kDaylightSavingZone, QDate(2018, 11, 4)}};
  db.sql(
      "INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) "
      "VALUES (7, 3, 'Camara 3')");
  int id = 0;
  for (const auto& [zone, day] : cases) {
    SCOPED_TRACE(zone);
    const test::ScopedTimeZone inZone(zone);
    db.sql(QStringLiteral("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
                          "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, "
                          "DATA_ABATE) VALUES (%1, 7, 5, DATE '%2')")
               .arg(++id)
               .arg(day.toString(Qt::ISODate)));
    auto conn = db.connect();
    Query q(*conn);
    q.setSql(
        "SELECT H.DATA_ABATE, C.DESCRICAO FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA H, "
        "VREXA_MAT.CAMARA C WHERE C.ID_CAMARA = H.ID_CAMARA AND H.DATA_ABATE = :DATA_ABATE");
    q.paramByName("DATA_ABATE").setAsDate(day);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("DATA_ABATE").type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("DATA_ABATE").asDateTime().date(), day);
    EXPECT_EQ(q.fieldByName("DATA_ABATE").asString(), day.toString("dd/MM/yyyy"));
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Camara 3");
    q.close();
    q.paramByName("DATA_ABATE").setAsDate(day.addDays(1));
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
  }
}

TEST_F(DataOnStandin, ClientDataSetEditsNeverReachTheDatabase) {
  db.sql("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) VALUES (1, 1, 'A')");
  auto conn = db.connect();
  Query q(*conn);
  q.setSql("SELECT ID_CAMARA, DESCRICAO FROM VREXA_MAT.CAMARA");
  Provider p(q);
  ClientDataSet cds;
  cds.setProvider(&p);
  cds.open();
  cds.edit();
  cds.fieldByName("DESCRICAO").setAsString("mudado");
  cds.post();
  EXPECT_EQ(cds.fieldByName("DESCRICAO").asString(), "mudado");
  cds.close();
  cds.open();
  EXPECT_EQ(cds.fieldByName("DESCRICAO").asString(), "A");
}

TEST_F(DataOnStandin, DatabaseErrorsCarryTheDatabaseTextAndLeaveTheQueryClosed) {
  auto conn = db.connect();
  Query q(*conn);
  q.setSql("SELECT X FROM VREXA_MAT.NAO_EXISTE");
  try {
    q.open();
    FAIL();
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("NAO_EXISTE")) << e.message().toStdString();
  }
  EXPECT_FALSE(q.active());
}

// The database refuses the third row only after handing out two: the query must not keep them
// as if they were the whole result.
TEST_F(DataOnStandin, AScanFailingMidwayThrowsTheDatabaseTextAndKeepsNoRows) {
  db.sql({"INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (1, '0710')",
          "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (2, '0810')",
          "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (3, 'UE')"});
  auto conn = db.connect();
  Query q(*conn);
  q.setSql("SELECT TO_DATE(SIGLA, 'DDMM') D FROM VREXA_PEC.DESTINO_ABATE");
  try {
    q.open();
    FAIL() << "the failed scan passed for a whole result";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("ORA-01858")) << e.message().toStdString();
  }
  EXPECT_FALSE(q.active());
  q.setSql("SELECT COUNT(*) N FROM VREXA_PEC.DESTINO_ABATE");
  q.open();
  EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
}

TEST(Connection, MissingFileAndMissingOracleDriverSayWhatIsMissing) {
  Connection c("OracleConnection");
  c.params().setValue(ConnectionParams::kDatabase, "sqlite:/nonexistent/vrexa.db");
  try {
    c.open();
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("/nonexistent/vrexa.db"));
  }
  EXPECT_FALSE(c.connected());
  c.params().setValue(ConnectionParams::kDatabase, "//dbhost:1521/VREXA");
  try {
    c.open();
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("QOCI")) << e.message().toStdString();
  }
}

TEST_F(DataOnStandin, EventsRunInOrderAndAFailingAfterConnectLeavesItOpen) {
  QStringList events;
  Connection c("OracleConnection");
  c.params().setValue(ConnectionParams::kDatabase, db.server());
  c.params().setValue(ConnectionParams::kUserName, test::StandinDb::kUser);
  c.params().setValue(ConnectionParams::kPassword, test::StandinDb::kPassword);
  c.beforeConnect = [&](Connection& x) {
    events << "before";
    EXPECT_FALSE(x.connected());
  };
  c.afterConnect = [&](Connection& x) {
    events << "after";
    EXPECT_TRUE(x.connected());
    throw DatabaseError("falhou");
  };
  EXPECT_THROW(c.open(), DatabaseError);
  EXPECT_EQ(events, (QStringList{"before", "after"}));
  EXPECT_TRUE(c.connected());
}

}  // namespace
