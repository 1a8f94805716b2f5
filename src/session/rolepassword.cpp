#include "session/rolepassword.h"

#include <QFile>
#include <QFileInfo>

#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/sqltext/sqltokens.h"

namespace vrexa::session {

namespace {

constexpr qint64 kMaxFileBytes = 4096;

QString fromFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile())
    throw Error(
        QStringLiteral("Arquivo da senha do papel de banco de dados não encontrado: %1").arg(path));
  // A file others may change is no secret of its owner either: they may replace what it holds.
  if (hostsystem::openToOthers(path))
    throw Error(
        QStringLiteral("O arquivo da senha do papel de banco de dados (%1) pode ser lido ou "
                       "alterado por outros usuários. Restrinja o acesso ao dono (chmod 600) e "
                       "tente novamente.")
            .arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler o arquivo da senha do papel de banco de "
                               "dados: %1")
                    .arg(path));
  // Only the first line is wanted: a wrong file named by mistake (a log, an image) must not be
  // read whole into memory. The size as reported can lie (special files), so the read is capped.
  const QByteArray line = file.readLine(kMaxFileBytes + 2);
  if (info.size() > kMaxFileBytes || line.size() > kMaxFileBytes)
    throw Error(QStringLiteral("O arquivo da senha do papel de banco de dados (%1) é grande demais "
                               "(mais de %2 bytes): ele deve conter apenas a senha.")
                    .arg(path)
                    .arg(kMaxFileBytes));
  return QString::fromUtf8(line).trimmed();
}

}  // namespace

QString readRolePassword() {
  QString password = qEnvironmentVariable(kRolePasswordEnv);
  if (password.isEmpty()) {
    const QString path = qEnvironmentVariable(kRolePasswordFileEnv);
    if (!path.isEmpty()) password = fromFile(path);
  }
  if (password.isEmpty())
    throw Error(
        QStringLiteral("A senha do papel de banco de dados VREXA_USER não está configurada. "
                       "Defina VREXA_ROLE_PASSWORD ou VREXA_ROLE_PASSWORD_FILE."));
  if (!sqltext::isValidQuotedPassword(password))
    throw Error(
        QStringLiteral("A senha configurada para o papel de banco de dados VREXA_USER é "
                       "inválida: não pode conter aspas duplas nem caracteres de controle."));
  return password;
}

}  // namespace vrexa::session
