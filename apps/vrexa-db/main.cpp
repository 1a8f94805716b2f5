// vrexa-db: creates and administers the embedded stand-in database.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/core/error.h"
#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "platform/standin/standin.h"
#include "sqlrunner.h"

namespace {

constexpr int kUsageError = 2;

const char* const kUsage =
    "Uso:\n"
    "  vrexa-db init PATH                          cria um banco vazio\n"
    "  vrexa-db demo PATH [--days N] [--seed S]    cria um banco com dados de demonstração\n"
    "  vrexa-db user PATH NOME                     cria o usuário (senha: 1a linha da entrada)\n"
    "  vrexa-db grant PATH NOME EMPRESA            permite ao usuário a empresa\n"
    "  vrexa-db role-password PATH                 senha do papel VREXA_USER (da entrada)\n"
    "  vrexa-db clock PATH HORAS                   desvio do relógio do servidor (SYSDATE)\n"
    "  vrexa-db latency PATH MS                    espera por comando, como numa rede\n"
    "  vrexa-db sql PATH                           executa comandos da entrada como dono\n";

struct UsageError {};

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

double number(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  need(ok);
  return value;
}

// The first line of standard input, without its line end; never echoed anywhere.
QString secretFromStdin() {
  QTextStream in(stdin);
  QString line = in.readLine();
  if (line.endsWith(u'\r')) line.chop(1);
  return line;
}

int demo(const QStringList& args) {
  need(args.size() % 2 == 0);
  vrexa::standin::DemoOptions options;
  for (qsizetype i = 2; i < args.size(); i += 2) {
    const double value = number(args[i + 1]);
    if (args[i] == QLatin1String("--days"))
      options.days = int(value);
    else if (args[i] == QLatin1String("--seed"))
      options.seed = quint32(value);
    else
      throw UsageError{};
    need(value >= 0 && value == std::floor(value));
  }
  need(options.days >= 1);
  const auto s = vrexa::standin::createDemoDatabase(args[1], options);
  out() << QStringLiteral(
               "%1: %2 a %3, %4 empresas, %5 linhas, %6 câmaras, %7 destinos, "
               "%8 aberturas, %9 abates, %10 bandas, %11 anomalias; linha principal %12\n")
               .arg(args[1], s.firstDay.toString(QStringLiteral("dd/MM/yyyy")),
                    s.lastDay.toString(QStringLiteral("dd/MM/yyyy")))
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
    vrexa::standin::createUser(db.database(), args[2], secretFromStdin());
    return 0;
  }
  if (command == QLatin1String("grant")) {
    need(args.size() == 4);
    const double company = number(args[3]);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::grantCompany(db.database(), args[2], company);
    return 0;
  }
  if (command == QLatin1String("role-password")) {
    need(args.size() == 2);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::setRolePassword(db.database(), secretFromStdin());
    return 0;
  }
  if (command == QLatin1String("clock")) {
    need(args.size() == 3);
    const double hours = number(args[2]);
    vrexa::standin::OwnerConnection db(path);
    vrexa::standin::setClockOffsetHours(db.database(), hours);
    return 0;
  }
  if (command == QLatin1String("latency")) {
    need(args.size() == 3);
    const double milliseconds = number(args[2]);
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
  } catch (const UsageError&) {
    err() << kUsage;
    return kUsageError;
  } catch (const vrexa::Error& e) {
    err() << e.message() << Qt::endl;
    return 1;
  }
}
