// r211-report: the R211 report without a window, through the same report object the form runs.
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "arguments.h"
#include "platform/core/error.h"
#include "platform/data/query.h"
#include "reports/r211/r211report.h"
#include "session/companylogo.h"
#include "session/globallibrary.h"

using namespace vrexa;

namespace {

void printError(const QString& message) {
  std::fprintf(stderr, "r211-report: %s\n", message.toLocal8Bit().constData());
}

// From VREXA_PASSWORD, or asked on the terminal without echo.
QString readPassword() {
  if (qEnvironmentVariableIsSet("VREXA_PASSWORD")) return qEnvironmentVariable("VREXA_PASSWORD");
  if (!isatty(STDIN_FILENO))
    throw Error(QStringLiteral("senha não informada: defina VREXA_PASSWORD"));
  std::fprintf(stderr, "Senha: ");
  termios old{};
  tcgetattr(STDIN_FILENO, &old);
  termios silent = old;
  silent.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  std::string line;
  std::getline(std::cin, line);
  tcsetattr(STDIN_FILENO, TCSANOW, &old);
  std::fprintf(stderr, "\n");
  return QString::fromLocal8Bit(line.c_str());
}

QJsonValue jsonValue(const data::Field& f) {
  if (f.isNull()) return QJsonValue::Null;
  if (data::isNumeric(f.type())) return f.asFloat();
  if (f.type() == data::FieldType::DateTime || f.type() == data::FieldType::DateTimeStamp)
    return f.asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  return f.asString();
}

void writeJson(r211::R211Report& report, const QString& fileName) {
  report.fillAllCounts();
  QJsonArray rows;
  data::ClientDataSet& cds = report.cds_Relatorio();
  for (cds.first(); !cds.eof(); cds.next()) {
    QJsonObject row;
    for (int i = 0; i < cds.fieldCount(); ++i)
      row.insert(cds.fieldDef(i).name, jsonValue(cds.field(i)));
    rows.append(row);
  }
  cds.first();
  QJsonObject doc{{"destinations", QJsonArray::fromStringList(report.shownDestinations())},
                  {"rows", rows}};
  QFile out(fileName);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Error(QStringLiteral("não foi possível gravar %1: %2").arg(fileName, out.errorString()));
  out.write(QJsonDocument(doc).toJson(QJsonDocument::Indented));
}

void listLines(data::Connection& connection) {
  data::Query q(connection);
  q.setSql(r211::r211Statement(QStringLiteral("Q_LinhaProducao")));
  q.open();
  QTextStream out(stdout);
  for (q.first(); !q.eof(); q.next())
    out << q.fieldByName("ID_LINHA_PRODUCAO").asString() << '\t'
        << q.fieldByName("CODIGO_EMPRESA").asString() << '\t'
        << q.fieldByName("DESCRICAO").asString() << '\n';
}

int run(const r211cli::Arguments& args) {
  session::TGlobal_Library library;
  session::Global_Library = &library;
  struct Release {
    ~Release() { session::Global_Library = nullptr; }
  } release;

  data::Connection& connection = *library.DBXConnection;
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  connection.params().setValue(data::ConnectionParams::kDatabase, args.server);
  connection.params().setValue(data::ConnectionParams::kUserName, args.user);
  connection.params().setValue(data::ConnectionParams::kPassword, readPassword());
  connection.params().setValue(session::TGlobal_Library::kDefaultCompany,
                               locale.toString(args.company, 'g', 15));
  connection.open();

  if (args.listLines) {
    listLines(connection);
    return 0;
  }
  r211::R211Report report(connection, [&] { return session::LoadCompanyLogo(connection); });
  report.prepare(args.line, args.date);
  if (!args.json.isEmpty()) writeJson(report, args.json);
  if (!args.pdf.isEmpty()) {
    report.ppRelatorio().printToPdf(args.pdf);
    std::printf("%s\n", args.pdf.toLocal8Bit().constData());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString error;
  const auto args = r211cli::parseArguments(app.arguments().mid(1), error);
  if (!args) {
    printError(error);
    std::fputs(r211cli::usage().toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (args->help) {
    std::fputs(r211cli::usage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  try {
    return run(*args);
  } catch (const Error& e) {
    printError(e.message());
  } catch (const std::exception& e) {
    printError(QString::fromLocal8Bit(e.what()));
  }
  return 1;
}
