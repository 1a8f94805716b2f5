/*
 * Turns the r211-report command line into an Arguments value, or into one message for the user. A
 * request for help short-circuits everything else. One pass then reads the words in order: flags
 * stand alone, and every other option takes the next word as its value. Checks that span several
 * options run only after the whole line is read: the three required options, the period rules, a
 * line with a day or a period, at least one output, and print-only options. parseArguments
 * shortens any message before returning it.
 */
#include "arguments.h"

#include <cmath>

#include "platform/core/error.h"
#include "platform/core/shortdate.h"

namespace vrexa::r211cli {

namespace {

// Counted inclusively, so a whole leap year fits: 01/01/2024 to 31/12/2024 gives daysTo 365, plus
// 1 is 366, which is accepted; one more day is refused.
constexpr qint64 kMostPeriodDays = 366;

// The isfinite test refuses an infinite or NaN result even when the conversion itself reports
// success.
bool readNumber(const QString& text, double& out) {
  bool ok = false;
  out = text.toDouble(&ok);
  return ok && std::isfinite(out);
}

// A period names both its ends, in order, within a year, and takes no other choice of day.
bool checkPeriod(const Arguments& a, QString& error) {
  // Neither end was given, so there is no period to check; a single end falls through to the next
  // rule.
  if (!a.from.isValid() && !a.to.isValid()) return true;
  // Only the first rule that fails sets the message, so later rules are not tested once one has
  // failed.
  if (!a.from.isValid() || !a.to.isValid())
    error = QStringLiteral("informe --from e --to juntos");
  else if (a.date.isValid() || a.listLines)
    error = QStringLiteral("--from e --to não se combinam com --date nem com --list-lines");
  else if (!a.json.isEmpty() || a.print)
    error = QStringLiteral(
        "--json e --print não se aplicam a um período (use --pdf, --xlsx ou "
        "--csv)");
  else if (a.to < a.from)
    error = QStringLiteral("--to (%1) é anterior a --from (%2)")
                .arg(a.to.toString(QStringLiteral("dd/MM/yyyy")),
                     a.from.toString(QStringLiteral("dd/MM/yyyy")));
  else if (a.from.daysTo(a.to) + 1 > kMostPeriodDays)
    error = QStringLiteral("o período passa de %1 dias (%2 dias)")
                .arg(kMostPeriodDays)
                .arg(a.from.daysTo(a.to) + 1);
  return error.isEmpty();
}

// "A-B" with 1 <= A <= B.
bool readPages(const QString& text, int& from, int& to) {
  // Splitting on '-' means a negative number can never appear: "2-5" gives 2 and 5, "-5" leaves an
  // empty start that fails toInt, and "2-3-4" has three parts and is refused.
  const QStringList ends = text.split(u'-');
  bool fromOk = false, toOk = false;
  if (ends.size() != 2) return false;
  from = ends[0].toInt(&fromOk);
  to = ends[1].toInt(&toOk);
  // Because from <= to, to is also at least 1.
  return fromOk && toOk && from >= 1 && from <= to;
}

}  // namespace

QString usage() {
  return QStringLiteral(
      "uso: r211-report --server sqlite:CAMINHO --user NOME --company CODIGO\n"
      "                 (--list-lines | --line ID --date DD/MM/AAAA [--pdf ARQUIVO] [--json "
      "ARQUIVO]\n"
      "                  [--xlsx ARQUIVO] [--csv ARQUIVO]\n"
      "                  [--print [IMPRESSORA] [--copies N] [--pages A-B]]\n"
      "                 | --line ID --from DD/MM/AAAA --to DD/MM/AAAA [--pdf ARQUIVO] [--xlsx "
      "ARQUIVO]\n"
      "                  [--csv ARQUIVO])   (resumo do período, até 366 dias)\n"
      "       r211-report -h | --help   (mostra esta ajuda)\n"
      "A senha vem de VREXA_PASSWORD ou é pedida no terminal; a senha do papel, de "
      "VREXA_ROLE_PASSWORD ou VREXA_ROLE_PASSWORD_FILE.\n"
      "--print imprime o relatório na impressora dada (sem nome: a padrão do sistema) e mostra o\n"
      "número do trabalho; saída 0 quando o serviço de impressão aceitou o trabalho (aviso se a\n"
      "impressora está pausada), 1 quando não aceitou (com o motivo), 2 para erro de uso.\n");
}

// A repeated option overwrites its earlier value, and the order of options does not matter to the
// checks made after the loop.
static std::optional<Arguments> parse(const QStringList& args, QString& error) {
  Arguments a;
  bool hasCompany = false, hasLine = false, hasPrintOption = false;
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
    if (name == u"--print") {
      a.print = true;
      // The printer's name is optional: the next word is it unless it is another option.
      if (i + 1 < args.size() && !args[i + 1].startsWith(u"--")) a.printer = args[++i];
      continue;
    }
    // An unknown option in the last place is reported as missing its value, not as unknown.
    if (i + 1 >= args.size()) {
      error = QStringLiteral("falta o valor de %1").arg(name);
      return std::nullopt;
    }
    // The value is taken as it is, even if it looks like an option: "--user --pdf" sets the user
    // to "--pdf".
    const QString value = args[++i];
    if (name == u"--server") {
      a.server = value;
    } else if (name == u"--user") {
      a.user = value;
    } else if (name == u"--company") {
      // A company is a whole number from 1 up; 0 would be the session's "no company".
      if (!readNumber(value, a.company) || a.company < 1 || a.company != std::floor(a.company)) {
        error = QStringLiteral("empresa inválida: %1").arg(value);
        return std::nullopt;
      }
      hasCompany = true;
    } else if (name == u"--line") {
      // Any finite number is accepted here, with no range check.
      if (!readNumber(value, a.line)) {
        error = QStringLiteral("linha de produção inválida: %1").arg(value);
        return std::nullopt;
      }
      hasLine = true;
    } else if (name == u"--date") {
      a.date = acceptedDate(value);
      if (!a.date.isValid()) {
        error = QStringLiteral("data inválida (use DD/MM/AAAA, de %1 a %2): %3")
                    .arg(formatShortDate(kFirstAcceptedDate), formatShortDate(kLastAcceptedDate),
                         value);
        return std::nullopt;
      }
    } else if (name == u"--from" || name == u"--to") {
      // Binds to whichever end this option names, so one branch handles both options.
      QDate& end = name == u"--from" ? a.from : a.to;
      end = acceptedDate(value);
      if (!end.isValid()) {
        error = QStringLiteral("data inválida (use DD/MM/AAAA, de %1 a %2): %3")
                    .arg(formatShortDate(kFirstAcceptedDate), formatShortDate(kLastAcceptedDate),
                         value);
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
    } else if (name == u"--copies") {
      bool ok = false;
      a.copies = value.toInt(&ok);
      // For example, "0", "1000" and "x" are refused, while "1" and "999" pass.
      if (!ok || a.copies < 1 || a.copies > 999) {
        error = QStringLiteral("número de cópias inválido (de 1 a 999): %1").arg(value);
        return std::nullopt;
      }
      hasPrintOption = true;
    } else if (name == u"--pages") {
      if (!readPages(value, a.pagesFrom, a.pagesTo)) {
        error = QStringLiteral("páginas inválidas (use A-B, como 2-5): %1").arg(value);
        return std::nullopt;
      }
      hasPrintOption = true;
    } else {
      error = QStringLiteral("opção desconhecida: %1").arg(name);
      return std::nullopt;
    }
  }
  // This runs after the loop, so these options can appear anywhere on the line.
  if (a.server.isEmpty() || a.user.isEmpty() || !hasCompany) {
    error = QStringLiteral("--server, --user e --company são obrigatórios");
    return std::nullopt;
  }
  if (!checkPeriod(a, error)) return std::nullopt;
  if (!a.listLines) {
    // By this point checkPeriod has ensured that both ends are set or neither is, so period()
    // alone stands for a full period.
    if (!hasLine || (!a.date.isValid() && !a.period())) {
      error = QStringLiteral("informe --line e --date, ou --line, --from e --to (ou --list-lines)");
      return std::nullopt;
    }
    // Listing lines writes to standard output, so only a report run needs a named output.
    if (a.pdf.isEmpty() && a.json.isEmpty() && a.xlsx.isEmpty() && a.csv.isEmpty() && !a.print) {
      error = QStringLiteral("informe ao menos uma saída: --pdf, --json, --xlsx, --csv ou --print");
      return std::nullopt;
    }
  }
  // This applies even when listing lines, so "--list-lines --copies 2" is refused.
  if (hasPrintOption && !a.print) {
    error = QStringLiteral("--copies e --pages valem só com --print");
    return std::nullopt;
  }
  return a;
}

// The messages quote the value refused: a few hundred characters of it at most.
std::optional<Arguments> parseArguments(const QStringList& args, QString& error) {
  std::optional<Arguments> parsed = parse(args, error);
  // The message is shortened only on failure; a success leaves error untouched.
  if (!parsed) error = boundedMessage(error);
  return parsed;
}

}  // namespace vrexa::r211cli
