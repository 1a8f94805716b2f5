#include <QRegularExpression>

#include "platform/standin/standin.h"

namespace vrexa::standin {

namespace {

const QString kReconnect = QStringLiteral(
    "Se o arquivo do banco de dados foi trocado ou esvaziado com o sistema aberto, conecte-se "
    "novamente para continuar.");

}  // namespace

QString inUsersWords(const QString& databaseText) {
  // The suite's tables are always there: one missing is a statement naming a table that does
  // not exist (Oracle's ORA-00942) or a database file emptied under the open connection.
  static const QRegularExpression missingTable(QStringLiteral("^no such table: (\\S+)$"));
  if (const auto m = missingTable.match(databaseText); m.hasMatch())
    return QStringLiteral("ORA-00942: a tabela ou visão %1 não existe no banco de dados. %2")
        .arg(m.captured(1).toUpper(), kReconnect);
  if (databaseText == QLatin1String("file is not a database") ||
      databaseText == QLatin1String("database disk image is malformed"))
    return QStringLiteral(
               "O arquivo do banco de dados está danificado ou não é um banco de "
               "dados. %1")
        .arg(kReconnect);
  return databaseText;
}

}  // namespace vrexa::standin
