#pragma once
// One statement of the suite's dialect and what the stand-in must give for it, as a row of a
// table of cases: the statement's rows, each as its values joined by ":", the rows joined by ","
// (NULL for a null, nothing for no row); or the start of the error's text ("ORA-...",
// "Construção não suportada...").
#include <QString>
#include <vector>

namespace vrexa::test {

class StandinSession;

struct Answer {
  QString sql;
  QString expected;
  Answer(const char* statement, const char* answer);
  Answer(QString statement, const char* answer);
};

// What `sql` gives on `session`, written as an Answer's expected text.
QString answerOf(StandinSession& session, const QString& sql);

// Runs each statement in order (so a row may change what the next ones see) and fails the
// current test for each one that gives something else than expected.
void expectAnswers(StandinSession& session, const std::vector<Answer>& answers);

}  // namespace vrexa::test
