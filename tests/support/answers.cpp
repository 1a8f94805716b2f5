/*
 * Turns a statement's result into the compact text an Answer expects and compares it with the
 * case's expectation. answerOf runs the statement on the session and writes either its rows or its
 * error message as one string, so rows and errors compare the same way. expectAnswers runs each
 * case in turn on the same session and reports every mismatch under a trace naming the statement.
 */
#include "support/answers.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/core/error.h"
#include "support/standin.h"

namespace vrexa::test {

Answer::Answer(const char* statement, const char* answer)
    : sql(QString::fromUtf8(statement)), expected(QString::fromUtf8(answer)) {}

Answer::Answer(QString statement, const char* answer)
    : sql(std::move(statement)), expected(QString::fromUtf8(answer)) {}

QString answerOf(StandinSession& session, const QString& sql) {
  try {
    // A failing statement throws vrexa::Error; its message is returned as the answer.
    QSqlQuery q = session.exec(sql);
    QStringList rows;
    while (q.next()) {
      QStringList values;
      // Rows (1, 'a') and (2, NULL) give "1:a,2:NULL"; a result with no rows gives "".
      for (int i = 0; i < q.record().count(); ++i)
        values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
      rows << values.join(u':');
    }
    return rows.join(u',');
  } catch (const vrexa::Error& e) {
    return e.message();
  }
}

void expectAnswers(StandinSession& session, const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    // Only the first 200 characters of the statement name the trace.
    SCOPED_TRACE(a.sql.left(200).toStdString());
    const QString got = answerOf(session, a.sql);
    // Error expectations compare only their start, so detail after it does not matter; any other
    // expectation must match exactly, and a mismatch prints at most 300 characters.
    if (a.expected.startsWith(QLatin1String("ORA-")) ||
        a.expected.startsWith(QStringLiteral("Construção")))
      EXPECT_TRUE(got.startsWith(a.expected)) << got.left(300).toStdString();
    else
      EXPECT_EQ(got.toStdString(), a.expected.toStdString());
  }
}

}  // namespace vrexa::test
