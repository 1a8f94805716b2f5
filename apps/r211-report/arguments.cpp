#include "arguments.h"

#include <cmath>

#include "platform/core/error.h"
#include "platform/core/shortdate.h"

namespace vrexa::r211cli {

namespace {

bool readNumber(const QString& text, double& out) {
  bool ok = false;
  out = text.toDouble(&ok);
  return ok && std::isfinite(out);
}

}  // namespace

QString usage() {
  return QStringLiteral(
      "uso: r211-report --server sqlite:CAMINHO --user NOME --company CODIGO\n"
      "                 (--list-lines | --line ID --date DD/MM/AAAA [--pdf ARQUIVO] [--json "
      "ARQUIVO]\n"
      "                  [--xlsx ARQUIVO] [--csv ARQUIVO])\n"
      "       r211-report -h | --help   (mostra esta ajuda)\n"
      "A senha vem de VREXA_PASSWORD ou é pedida no terminal; a senha do papel, de "
      "VREXA_ROLE_PASSWORD ou VREXA_ROLE_PASSWORD_FILE.\n");
}

static std::optional<Arguments> parse(const QStringList& args, QString& error) {
  Arguments a;
  bool hasCompany = false, hasLine = false;
  // Asking for help wins over everything else on the line, however incomplete.
  if (args.contains(u"--help") || args.contains(u"-h")) {
    a.help = true;
    return a;
  }
  for (int i = 0; i < args.size(); ++i) {
    const QString& name = args[i];
    if (name == u"--list-lines") {
      a.listLines = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = QStringLiteral("falta o valor de %1").arg(name);
      return std::nullopt;
    }
    const QString value = args[++i];
    if (name == u"--server") {
      a.server = value;
    } else if (name == u"--user") {
      a.user = value;
    } else if (name == u"--company") {
      if (!readNumber(value, a.company)) {
        error = QStringLiteral("empresa inválida: %1").arg(value);
        return std::nullopt;
      }
      hasCompany = true;
    } else if (name == u"--line") {
      if (!readNumber(value, a.line)) {
        error = QStringLiteral("linha de produção inválida: %1").arg(value);
        return std::nullopt;
      }
      hasLine = true;
    } else if (name == u"--date") {
      a.date = parseShortDate(value);
      if (!a.date.isValid()) {
        error = QStringLiteral("data inválida (use DD/MM/AAAA): %1").arg(value);
        return std::nullopt;
      }
    } else if (name == u"--pdf") {
      a.pdf = value;
    } else if (name == u"--json") {
      a.json = value;
    } else if (name == u"--xlsx") {
      a.xlsx = value;
    } else if (name == u"--csv") {
      a.csv = value;
    } else {
      error = QStringLiteral("opção desconhecida: %1").arg(name);
      return std::nullopt;
    }
  }
  if (a.server.isEmpty() || a.user.isEmpty() || !hasCompany) {
    error = QStringLiteral("--server, --user e --company são obrigatórios");
    return std::nullopt;
  }
  if (!a.listLines) {
    if (!hasLine || !a.date.isValid()) {
      error = QStringLiteral("informe --line e --date (ou --list-lines)");
      return std::nullopt;
    }
    if (a.pdf.isEmpty() && a.json.isEmpty() && a.xlsx.isEmpty() && a.csv.isEmpty()) {
      error = QStringLiteral("informe ao menos uma saída: --pdf, --json, --xlsx ou --csv");
      return std::nullopt;
    }
  }
  return a;
}

// The messages quote the value refused: a few hundred characters of it at most.
std::optional<Arguments> parseArguments(const QStringList& args, QString& error) {
  std::optional<Arguments> parsed = parse(args, error);
  if (!parsed) error = boundedMessage(error);
  return parsed;
}

}  // namespace vrexa::r211cli
