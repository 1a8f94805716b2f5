// vrexa-db: creates and administers the embedded stand-in database.
#include <QCoreApplication>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/error.h"
#include "platform/core/shortdate.h"
#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "platform/standin/standin.h"
#include "secretprompt.h"
#include "sqlrunner.h"

namespace {

constexpr int kUsageError = 2;
constexpr qint64 kMaxCompany = 999999;  // company codes are NUMBER(6)
constexpr qint64 kMaxDemoDays = 3660;

const char* const kUsage =
    "Uso:\n"
    "  vrexa-db init PATH                          cria um banco vazio\n"
    "  vrexa-db demo PATH [--days N] [--seed S]    cria um banco com dados de demonstração\n"
    "  vrexa-db user PATH NOME                     cria o usuário (senha pedida sem eco no\n"
    "                                              terminal, ou a 1a linha da entrada)\n"
    "  vrexa-db grant PATH NOME EMPRESA            permite ao usuário a empresa\n"
    "  vrexa-db role-password PATH                 senha do papel VREXA_USER (idem)\n"
    "  vrexa-db clock PATH HORAS                   desvio do relógio do servidor (SYSDATE)\n"
    "  vrexa-db latency PATH MS                    espera por comando, como numa rede\n"
    "  vrexa-db sql PATH                           executa comandos da entrada como dono\n"
    "                                              (números com 15 algarismos significativos;\n"
    "                                              o Oracle guarda 38)\n";

// A command line the tool cannot run; `message` says what is wrong (empty: only the usage).
struct UsageError {
  QString message;
};

QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}
QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

void need(bool condition) {
  if (!condition) throw UsageError{};
}

// A whole number from `min` to `max`; anything else (a fraction, nan, inf, a value that does
// not fit) is refused rather than rounded or wrapped into something else.
qint64 wholeNumber(const QString& text, qint64 min, qint64 max, const QString& what) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  if (!ok || value < min || value > max)
    throw UsageError{
        QStringLiteral("valor inválido para %1: \"%2\" (use um número inteiro de %3 a %4)")
            .arg(what, text)
            .arg(min)
            .arg(max)};
  return value;
}

// The server clock's offset. More than a century off is a typing mistake, and far enough off
// (inf, 1e300) SYSDATE would have no date to give.
double clockHours(const QString& text) {
  constexpr double kMaxHours = 100 * 366 * 24;
  bool ok = false;
  const double hours = text.toDouble(&ok);
  if (!ok || !std::isfinite(hours) || std::fabs(hours) > kMaxHours)
    throw UsageError{
        QStringLiteral("desvio do relógio inválido: \"%1\" (use um número de horas de %2 a %3)")
            .arg(text)
            .arg(-kMaxHours, 0, 'f', 0)
            .arg(kMaxHours, 0, 'f', 0)};
  return hours;
}

// The wait per statement: ten seconds is already no network anyone works across.
double latencyMs(const QString& text) {
  constexpr double kMaxMs = 10000;
  bool ok = false;
  const double ms = text.toDouble(&ok);
  if (!ok || !(ms >= 0 && ms <= kMaxMs))
    throw UsageError{
        QStringLiteral("latência inválida: \"%1\" (use um número de milissegundos de 0 a %2)")
            .arg(text)
            .arg(kMaxMs, 0, 'f', 0)};
  return ms;
}

int demo(const QStringList& args) {
  need(args.size() % 2 == 0);
  vrexa::standin::DemoOptions options;
  for (qsizetype i = 2; i < args.size(); i += 2) {
    if (args[i] == QLatin1String("--days"))
      options.days = int(wholeNumber(args[i + 1], 1, kMaxDemoDays, args[i]));
    else if (args[i] == QLatin1String("--seed"))
      options.seed =
          quint32(wholeNumber(args[i + 1], 0, std::numeric_limits<quint32>::max(), args[i]));
    else
      throw UsageError{};
  }
  const auto s = vrexa::standin::createDemoDatabase(args[1], options);
  out() << QStringLiteral(
               "%1: %2 a %3, %4 empresas, %5 linhas, %6 câmaras, %7 destinos, "
               "%8 aberturas, %9 abates, %10 bandas, %11 anomalias; linha principal %12\n")
               .arg(args[1], vrexa::formatShortDate(s.firstDay), vrexa::formatShortDate(s.lastDay))
               .arg(s.companies)
               .arg(s.lines)
               .arg(s.chambers)
               .arg(s.destinations)
               .arg(s.openings)
               .arg(s.records)
               .arg(s.items)
               .arg(s.anomalies)
               .arg(s.mainLine);
  return 0;
}

int run(const QStringList& args) {
  need(args.size() >= 2);
  const QString& command = args[0];
  const QString& path = args[1];
  if (command == QLatin1String("init")) {
    need(args.size() == 2);
    vrexa::standin::createDatabase(path);
    return 0;
  }
  if (command == QLatin1String("demo")) return demo(args);
  if (command == QLatin1String("user")) {
    need(args.size() == 3);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::createUser(
        db.database(), args[2],
        vrexa::cli::readSecretLine(QStringLiteral("Senha do usuário %1: ").arg(args[2])));
    return 0;
  }
  if (command == QLatin1String("grant")) {
    need(args.size() == 4);
    const double company =
        double(wholeNumber(args[3], 1, kMaxCompany, QStringLiteral("a empresa")));
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::grantCompany(db.database(), args[2], company);
    return 0;
  }
  if (command == QLatin1String("role-password")) {
    need(args.size() == 2);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::setRolePassword(
        db.database(), vrexa::cli::readSecretLine(QStringLiteral("Senha do papel VREXA_USER: ")));
    return 0;
  }
  if (command == QLatin1String("clock")) {
    need(args.size() == 3);
    const double hours = clockHours(args[2]);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::setClockOffsetHours(db.database(), hours);
    return 0;
  }
  if (command == QLatin1String("latency")) {
    need(args.size() == 3);
    const double milliseconds = latencyMs(args[2]);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::setStatementLatencyMs(db.database(), milliseconds);
    return 0;
  }
  if (command == QLatin1String("sql")) {
    need(args.size() == 2);
    vrexa::standin::OwnerConnection db(path);
    QTextStream in(stdin);
    SqlRunner runner(db.database(), out(), err());
    return runner.run(in.readAll()) ? 0 : 1;
  }
  throw UsageError{};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    return run(app.arguments().mid(1));
  } catch (const UsageError& e) {
    if (!e.message.isEmpty()) err() << "vrexa-db: " << e.message << '\n';
    err() << kUsage;
    return kUsageError;
  } catch (const vrexa::Error& e) {
    err() << e.message() << Qt::endl;
    return 1;
  }
}
