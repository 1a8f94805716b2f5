/*
 * Tests an in-memory client dataset, the table model built over it, and the SQL parameter scanner.
 * The dataset tests get their rows from makeSet, whose dataset is owned by a QObject on the stack,
 * so no test deletes it. Each test calls the dataset in the order a caller would: position the
 * cursor, edit, change a field, then post or cancel. The model test shows that posted edits and
 * closing the dataset reach the model without any call on the model itself.
 */
#include <gtest/gtest.h>

#include "support/timezone.h"
#include "platform/core/error.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/sqltext/sqltokens.h"

using namespace vrexa::data;

namespace {

// Three rows over a Double ID and a four-character String SIGLA. The second row's SIGLA is a null
// QVariant, so tests can see how a null reads and what required does to it.
ClientDataSet* makeSet(QObject* owner) {
  auto* cds = new ClientDataSet(owner);
  cds->setObjectName("cds");
  cds->assign({{"ID", FieldType::Double}, {"SIGLA", FieldType::String, 4}},
              {{1.0, QString("EXP")}, {2.0, QVariant()}, {3.0, QString("MI")}});
  return cds;
}

// fieldByName is given "id" and "Sigla" against the declared "ID" and "SIGLA", so the lookup must
// ignore case. The null SIGLA of the second row reads as empty text, giving "2:".
TEST(ClientDataSet, WalksEveryRowOnceAndStopsAtTheEnd) {
  QObject owner;
  ClientDataSet* cds = makeSet(&owner);
  QStringList seen;
  for (cds->first(); !cds->eof(); cds->next())
    seen << cds->fieldByName("id").asString() + ":" + cds->fieldByName("Sigla").asString();
  EXPECT_EQ(seen, (QStringList{"1:EXP", "2:", "3:MI"}));
}

TEST(ClientDataSet, EditsStayLocalUntilPostedAndCancelDropsThem) {
  QObject owner;
  ClientDataSet* cds = makeSet(&owner);
  // moveTo takes a zero-based row: 1 is the row with ID 2, whose SIGLA starts null.
  cds->moveTo(1);
  EXPECT_THROW(cds->fieldByName("SIGLA").setAsString("X"), vrexa::Error);  // not in edit mode
  cds->edit();
  cds->fieldByName("SIGLA").setAsString("EXP2");
  // cancel must bring back the value read before edit, so the field is null again.
  cds->cancel();
  EXPECT_TRUE(cds->fieldByName("SIGLA").isNull());
  cds->edit();
  cds->fieldByName("SIGLA").setAsString("EXP2");
  cds->post();
  // Moving away and back makes the value come from the stored row rather than from the edit
  // buffer.
  cds->first();
  cds->moveTo(1);
  EXPECT_EQ(cds->fieldByName("SIGLA").asString(), "EXP2");
}

TEST(ClientDataSet, RequiredFieldRefusesNullOnPost) {
  QObject owner;
  ClientDataSet* cds = makeSet(&owner);
  // field(1) is SIGLA, by its position in the assign list.
  cds->field(1).setRequired(true);
  cds->moveTo(0);
  cds->edit();
  // Row 0 holds a value, so the null comes only from this clear, and post must refuse it once
  // required is set.
  cds->fieldByName("SIGLA").clear();
  EXPECT_THROW(cds->post(), vrexa::Error);
}

// A day held as a date is a whole day wherever the machine is, its skipped midnight included.
TEST(ClientDataSet, ADateFieldIsAWholeDayInADaylightSavingZone) {
  // Holds the daylight-saving zone for the rest of the test.
  const vrexa::test::ScopedTimeZone inZone(vrexa::test::kDaylightSavingZone);
  QObject owner;
  ClientDataSet cds(&owner);
  // The row is given a QDate, not a QDateTime, for a DateTime field.
  cds.assign({{"DIA", FieldType::DateTime}}, {{QDate(2018, 11, 4)}});
  cds.first();
  const Field day = cds.fieldByName("DIA");
  EXPECT_EQ(day.asDateTime().date(), QDate(2018, 11, 4));
  // asDays must give a whole number of days, with no fraction left by a shifted midnight.
  EXPECT_EQ(day.asDays(), 43408.0);
}

TEST(ClientDataSet, UnknownFieldNamesTheField) {
  QObject owner;
  ClientDataSet* cds = makeSet(&owner);
  try {
    cds->fieldByName("NOPE");
    FAIL();
  } catch (const vrexa::Error& e) {
    // The message must carry the name that was asked for.
    EXPECT_TRUE(e.message().contains("NOPE"));
  }
}

TEST(DataSetModel, FollowsOpenCloseAndPostedEdits) {
  QObject owner;
  ClientDataSet* cds = makeSet(&owner);
  DataSetModel model(cds);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "SIGLA");
  cds->first();
  cds->edit();
  cds->fieldByName("SIGLA").setAsString("NEW");
  cds->post();
  // The cell at row 0, column 1 shows the posted value with no call made on the model.
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "NEW");
  cds->close();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(SqlTokens, ParametersOutsideLiteralsAndCommentsBecomePositional) {
  const auto p = vrexa::sqltext::toPositional(
      "SELECT ':X', \":Y\" -- :Z\n FROM T WHERE A = :id AND B = :Date /* :W */ AND C = :ID");
  // Quoted text and comments keep their :names. Outside them each :name becomes ? in order,
  // upper-cased, and a repeated name is listed each time it occurs.
  EXPECT_EQ(p.occurrences, (QStringList{"ID", "DATE", "ID"}));
  EXPECT_EQ(p.sql, "SELECT ':X', \":Y\" -- :Z\n FROM T WHERE A = ? AND B = ? /* :W */ AND C = ?");
  // parameterNames lists a name once, whatever the case of each use, and skips the quoted one.
  EXPECT_EQ(vrexa::sqltext::parameterNames("a = :b || :B || ':c'"), QStringList{"B"});
}

}  // namespace
