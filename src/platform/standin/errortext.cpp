#include <QRegularExpression>

#include "platform/standin/oracleerrors.h"
#include "platform/standin/sqlvalues.h"
#include "platform/standin/standin.h"

namespace vrexa::standin {

namespace {

const QString kReconnect = QStringLiteral(
    "Se o arquivo do banco de dados foi trocado ou esvaziado com o sistema aberto, conecte-se "
    "novamente para continuar.");

// The stand-in keeps the suite's SCHEMA.TABLE as the table SCHEMA__TABLE.
QStringList oracleParts(const QString& name) {
  QStringList parts;
  for (const QString& part : name.split(u'.', Qt::SkipEmptyParts)) {
    const qsizetype schema = part.indexOf(QLatin1String("__"));
    if (schema > 0 && parts.isEmpty())
      parts << part.left(schema) << part.mid(schema + 2);
    else
      parts << part;
  }
  return parts;
}

QString oracleName(const QString& name) {
  return oracleParts(name.trimmed()).join(u'.').toUpper();
}

// The columns of a failed UNIQUE or PRIMARY KEY: "T.A, T.B" as "T"."A", "T"."B".
QString quotedList(const QString& list) {
  QStringList out;
  for (const QString& one : list.split(QLatin1String(", "), Qt::SkipEmptyParts))
    out << values::quotedName(one);
  return out.join(QLatin1String(", "));
}

struct Rule {
  QRegularExpression pattern;
  QString (*say)(const QRegularExpressionMatch&);
};

QString where(const QString& sqliteWhere) {
  if (sqliteWhere == u"result set") return QStringLiteral("na lista do SELECT");
  if (sqliteWhere == u"GROUP BY" || sqliteWhere == u"ORDER BY")
    return QStringLiteral("no ") + sqliteWhere;
  if (sqliteWhere == u"index") return QStringLiteral("no índice");
  if (sqliteWhere == u"set list") return QStringLiteral("no SET");
  return QStringLiteral("em ") + oracleName(sqliteWhere);
}

// SQLite's refusals as Oracle words them, or in plain Portuguese where Oracle has no such limit.
const std::vector<Rule>& rules() {
  using M = QRegularExpressionMatch;
  static const std::vector<Rule> all{
      // The suite's tables are always there: one missing is a statement naming a table that does
      // not exist (Oracle's ORA-00942) or a database file emptied under the open connection.
      {QRegularExpression(QStringLiteral("^no such table: (\\S+)$")),
       [](const M& m) {
         return QStringLiteral("ORA-00942: a tabela ou visão %1 não existe no banco de dados. %2")
             .arg(oracleName(m.captured(1)), kReconnect);
       }},
      {QRegularExpression(QStringLiteral("^(file is not a database|database disk image is "
                                         "malformed)$")),
       [](const M&) {
         return QStringLiteral(
                    "O arquivo do banco de dados está danificado ou não é um banco de dados. %1")
             .arg(kReconnect);
       }},
      {QRegularExpression(QStringLiteral("^NOT NULL constraint failed: (\\S+)$")),
       [](const M& m) { return oracleError(1400).arg(values::quotedName(m.captured(1))); }},
      {QRegularExpression(QStringLiteral("^UNIQUE constraint failed: (.+)$")),
       [](const M& m) { return oracleError(1).arg(quotedList(m.captured(1))); }},
      {QRegularExpression(QStringLiteral("^PRIMARY KEY must be unique$|^column .* (is|are) not "
                                         "unique$")),
       [](const M&) { return QStringLiteral("ORA-00001: restrição exclusiva violada"); }},
      {QRegularExpression(QStringLiteral("^CHECK constraint failed: (.+)$")),
       [](const M& m) { return oracleError(2290).arg(oracleName(m.captured(1))); }},
      {QRegularExpression(QStringLiteral("^foreign key mismatch - ")),
       [](const M&) { return oracleError(2270); }},
      {QRegularExpression(QStringLiteral("^FOREIGN KEY constraint failed$")),
       [](const M&) {
         return QStringLiteral(
             "Restrição de integridade violada: a linha se refere a uma chave que não existe, ou "
             "outras linhas ainda se referem a ela.");
       }},
      {QRegularExpression(QStringLiteral("^too many terms in compound SELECT$")),
       [](const M&) {
         return QStringLiteral(
             "A consulta une partes demais com UNION, UNION ALL ou MINUS para o banco de dados "
             "local.");
       }},
      {QRegularExpression(QStringLiteral("^too many columns (?:in|on) (.+)$")),
       [](const M& m) {
         return QStringLiteral("A instrução tem colunas demais %1 para o banco de dados local.")
             .arg(where(m.captured(1)));
       }},
      {QRegularExpression(QStringLiteral("^too many terms in (.+)$")),
       [](const M& m) {
         return QStringLiteral("A instrução tem termos demais em %1 para o banco de dados local.")
             .arg(m.captured(1).remove(QLatin1String(" clause")));
       }},
      {QRegularExpression(
           QStringLiteral("^Expression tree is too large \\(maximum depth (\\d+)\\)$")),
       [](const M& m) {
         return QStringLiteral(
                    "A instrução tem expressões aninhadas demais para o banco de dados local "
                    "(no máximo %1 níveis).")
             .arg(m.captured(1));
       }},
      {QRegularExpression(QStringLiteral("^parser stack overflow$")),
       [](const M&) {
         return QStringLiteral(
             "A instrução tem parênteses ou subconsultas aninhados demais para o banco de dados "
             "local.");
       }},
      {QRegularExpression(QStringLiteral("^too many SQL variables$")),
       [](const M&) {
         return QStringLiteral("A instrução tem parâmetros demais para o banco de dados local.");
       }},
      {QRegularExpression(QStringLiteral("^too many FROM clause terms, max: (\\d+)$|^at most "
                                         "(\\d+) tables in a join$")),
       [](const M& m) {
         return QStringLiteral(
                    "A instrução junta tabelas demais para o banco de dados local (no máximo %1).")
             .arg(m.captured(1) + m.captured(2));
       }},
      {QRegularExpression(QStringLiteral("^too many arguments on function (\\S+)$")),
       [](const M& m) { return oracleError(939).arg(m.captured(1).toUpper()); }},
      {QRegularExpression(
           QStringLiteral("^wrong number of arguments to function (\\S+?)(\\(\\))?$")),
       [](const M& m) { return oracleError(909).arg(m.captured(1).toUpper()); }},
      {QRegularExpression(QStringLiteral("^(?:no such column|no such function): (.+)$")),
       [](const M& m) { return oracleError(904).arg(u'"' + oracleName(m.captured(1)) + u'"'); }},
      {QRegularExpression(QStringLiteral("^ambiguous column name: (.+)$")),
       [](const M& m) {
         return oracleError(918) + QStringLiteral(": ") + oracleName(m.captured(1));
       }},
      {QRegularExpression(
           QStringLiteral("^(?:\\d+\\w+ )?ORDER BY term out of range - should be between 1 and "
                          "\\d+$|ORDER BY term does not match any column")),
       [](const M&) { return oracleError(1785); }},
      {QRegularExpression(QStringLiteral("^SELECTs to the left and right of .* do not have the "
                                         "same number of result columns$")),
       [](const M&) { return oracleError(1789); }},
      {QRegularExpression(QStringLiteral("^table \\S+ has (\\d+) columns but (\\d+) values were "
                                         "supplied$|^(\\d+) values for (\\d+) columns$")),
       [](const M& m) {
         const bool tableForm = !m.captured(1).isEmpty();
         const int columns = (tableForm ? m.captured(1) : m.captured(4)).toInt();
         const int given = (tableForm ? m.captured(2) : m.captured(3)).toInt();
         return oracleError(given > columns ? 913 : 947);
       }},
      {QRegularExpression(QStringLiteral("^sub-select returns (\\d+) columns - expected (\\d+)$")),
       [](const M& m) {
         return oracleError(m.captured(1).toInt() > m.captured(2).toInt() ? 913 : 947);
       }},
      {QRegularExpression(QStringLiteral("^(?:table|index|view|trigger) (\\S+) already exists$")),
       [](const M&) { return oracleError(955); }},
      {QRegularExpression(QStringLiteral("^misuse of aggregate|^aggregate functions are not "
                                         "allowed")),
       [](const M&) { return oracleError(934); }},
      {QRegularExpression(QStringLiteral("^(not authorized|access to .* is prohibited)$")),
       [](const M&) { return oracleError(1031); }},
      {QRegularExpression(QStringLiteral("^integer overflow$")),
       [](const M&) { return oracleError(1426); }},
      {QRegularExpression(QStringLiteral("^datatype mismatch$")),
       [](const M&) {
         // SQLite does not say which types; Oracle writes "-" for a type it does not name.
         return oracleError(932).arg(QLatin1String("-"), QLatin1String("-"));
       }},
      {QRegularExpression(QStringLiteral("^string or blob too big$")),
       [](const M&) {
         return QStringLiteral(
             "Um texto ou valor binário passou do tamanho que o banco de dados local aceita.");
       }},
      {QRegularExpression(QStringLiteral("^LIKE or GLOB pattern too complex$")),
       [](const M&) {
         return QStringLiteral("O padrão do LIKE é longo demais para o banco de dados local.");
       }},
      {QRegularExpression(QStringLiteral("^(?:near \"(.*)\": syntax error|incomplete input|"
                                         "unrecognized token: \"(.*)\")$")),
       [](const M& m) {
         const QString at = m.captured(1) + m.captured(2);
         return at.isEmpty() ? oracleError(900)
                             : oracleError(900) + QStringLiteral(" perto de \"%1\"").arg(at);
       }},
      {QRegularExpression(QStringLiteral("^(?:database|database table) is locked$|^database "
                                         "schema is locked")),
       [](const M&) {
         return QStringLiteral(
             "O banco de dados local está ocupado por outra conexão; tente novamente em "
             "instantes.");
       }},
      {QRegularExpression(QStringLiteral("^interrupted$")),
       [](const M&) { return oracleError(1013); }},
      {QRegularExpression(QStringLiteral("^out of memory$")),
       [](const M&) {
         return QStringLiteral("Faltou memória ao banco de dados local para a instrução.");
       }},
      {QRegularExpression(QStringLiteral("^(disk I/O error|unable to open database file)$")),
       [](const M&) {
         return QStringLiteral(
                    "Não foi possível ler ou gravar o arquivo do banco de dados local. %1")
             .arg(kReconnect);
       }},
      {QRegularExpression(QStringLiteral("^database or disk is full$")),
       [](const M&) { return QStringLiteral("O disco do banco de dados local está cheio."); }},
      {QRegularExpression(QStringLiteral("^attempt to write a readonly database$")),
       [](const M&) {
         return QStringLiteral("O arquivo do banco de dados local só pode ser lido.");
       }},
      {QRegularExpression(QStringLiteral("^cannot (start|commit|rollback)")),
       [](const M&) {
         return QStringLiteral(
             "A transação do banco de dados local não está no estado que a instrução pede.");
       }},
  };
  return all;
}

// SQLite's other refusals: its result codes' own texts, and its messages, which begin in lower
// case (Oracle's begin with ORA-, the stand-in's and the data layer's in Portuguese capitals).
bool isSqlitesOwn(const QString& text) {
  static const QRegularExpression own(QStringLiteral("^(SQL logic error|[a-z].*)$"));
  return own.match(text).hasMatch();
}

}  // namespace

namespace values {

QString quotedName(const QString& name) {
  if (name.contains(u'"')) return name;
  QStringList parts = oracleParts(name);
  for (QString& part : parts) part = u'"' + part.toUpper() + u'"';
  return parts.join(u'.');
}

}  // namespace values

QString inUsersWords(const QString& databaseText) {
  const QString text = databaseText.trimmed();
  for (const Rule& rule : rules())
    if (const auto m = rule.pattern.match(text); m.hasMatch()) return rule.say(m);
  // Oracle's own texts and the stand-in's Portuguese ones pass as they are; SQLite's English is
  // not for the user to read.
  if (!isSqlitesOwn(text)) return databaseText;
  return QStringLiteral(
      "O banco de dados local recusou a instrução sem dizer o motivo em português. Verifique a "
      "instrução ou informe o suporte.");
}

}  // namespace vrexa::standin
