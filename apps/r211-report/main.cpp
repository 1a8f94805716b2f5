// r211-report: the R211 report without a window, through the same report object the form runs.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <cstdio>

#include "arguments.h"
#include "period.h"
#include "platform/core/error.h"
#include "platform/core/wholefile.h"
#include "platform/data/backend.h"
#include "platform/data/query.h"
#include "platform/print/printsystem.h"
#include "platform/standin/backend.h"
#include "reports/r211/r211json.h"
#include "reports/r211/r211report.h"
#include "secretprompt.h"
#include "session/globallibrary.h"

using namespace vrexa;

namespace {

void printError(const QString& message) {
  std::fprintf(stderr, "r211-report: %s\n", message.toLocal8Bit().constData());
}

// From VREXA_PASSWORD, or asked on the terminal without echo.
QString readPassword() {
  if (qEnvironmentVariableIsSet("VREXA_PASSWORD")) return qEnvironmentVariable("VREXA_PASSWORD");
  if (!cli::inputIsTerminal())
    throw Error(QStringLiteral("senha não informada: defina VREXA_PASSWORD"));
  return cli::readSecretLine(QStringLiteral("Senha: "));
}

void writeJson(r211::R211Report& report, const QString& fileName) {
  WholeFile out(fileName);
  r211::writeR211Json(report, out);
  out.commit();
}

// The production lines the form's line list offers this user.
void openLineList(data::Query& q) {
  q.setSql(r211::r211Statement(QStringLiteral("Q_LinhaProducao")));
  q.open();
}

void listLines(data::Connection& connection) {
  data::Query q(connection);
  openLineList(q);
  QTextStream out(stdout);
  for (q.first(); !q.eof(); q.next())
    out << q.fieldByName("ID_LINHA_PRODUCAO").asString() << '\t'
        << q.fieldByName("CODIGO_EMPRESA").asString() << '\t'
        << q.fieldByName("DESCRICAO").asString() << '\n';
}

// The same file under another spelling (a relative path, a link): compared by where it ends up.
bool sameFile(const QString& a, const QString& b) {
  const auto resolved = [](const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
  };
  return resolved(a) == resolved(b);
}

// An output never replaces the database it is read from (nor its journals), and the outputs
// are different files; checked before anything is written.
void checkOutputs(const r211cli::Arguments& args, data::Connection& connection) {
  QVector<std::pair<QString, QString>> outputs;  // option, file
  for (const auto& [option, file] : {std::pair{"--pdf", &args.pdf},
                                     {"--json", &args.json},
                                     {"--xlsx", &args.xlsx},
                                     {"--csv", &args.csv}})
    if (!file->isEmpty()) outputs.append({QString::fromLatin1(option), *file});
  for (int i = 0; i < outputs.size(); ++i)
    for (int j = i + 1; j < outputs.size(); ++j)
      if (sameFile(outputs[i].second, outputs[j].second))
        throw Error(QStringLiteral("%1 e %2 devem ser arquivos diferentes")
                        .arg(outputs[i].first, outputs[j].first));
  for (const auto& output : outputs) checkPlainFileTarget(output.second);
  const QStringList databaseFiles = connection.backend().localFiles();
  for (const auto& output : outputs)
    for (const QString& databaseFile : databaseFiles)
      if (sameFile(output.second, databaseFile))
        throw Error(
            QStringLiteral("%1 é o próprio banco de dados; nada foi gravado").arg(output.second));
}

// The command line holds the user to the grants the form holds him to: a company the database
// does not permit him is refused as the session takes it, a line the form's line list does not
// offer him here.
void checkLine(const r211cli::Arguments& args, data::Connection& connection) {
  if (args.listLines) return;
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  data::Query lines(connection);
  openLineList(lines);
  for (lines.first(); !lines.eof(); lines.next())
    if (lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == args.line) return;
  throw Error(QStringLiteral("a linha de produção %1 não está disponível para o usuário %2 "
                             "(veja --list-lines)")
                  .arg(locale.toString(args.line, 'g', 15), args.user));
}

// To the printer named, or the system's default; the job's number on standard output once the
// print service took it.
void printReport(report::Report& report, const r211cli::Arguments& args) {
  QString printer = args.printer;
  if (printer.isEmpty()) printer = report::installedPrinters().defaultName;
  if (printer.isEmpty())
    throw Error(
        QStringLiteral("nada foi impresso: o sistema não tem impressora padrão; "
                       "informe a impressora depois de --print"));
  report::SystemPrinterDevice device(printer, args.copies);
  report::PageRangeFilter chosen(device, {args.pagesFrom, args.pagesTo});
  report.generate({&chosen});
  if (device.paused()) printError(QStringLiteral("aviso: ") + report::pausedPrinterText(printer));
  std::printf("%d\n", device.jobId());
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
  checkOutputs(args, connection);
  checkLine(args, connection);

  if (args.listLines) {
    listLines(connection);
    return 0;
  }
  if (args.period()) {
    // The period is named after the company that owns the line, as the day's report is.
    r211::R211Report owner(connection);
    owner.nameAfterCompany(r211::R211Report::parameters(args.line, args.from));
    r211cli::writePeriod(args, connection, owner.signature());
    return 0;
  }
  r211::R211Report report(connection);
  const framework::ReportParameters parameters = r211::R211Report::parameters(args.line, args.date);
  report.nameAfterCompany(parameters);
  report.run(parameters);
  if (!args.json.isEmpty()) writeJson(report, args.json);
  if (!args.pdf.isEmpty()) {
    report.ppRelatorio().printToPdf(args.pdf);
    std::printf("%s\n", args.pdf.toLocal8Bit().constData());
  }
  for (const auto& [file, format] :
       {std::pair{&args.xlsx, report::TableFormat::Xlsx}, {&args.csv, report::TableFormat::Csv}}) {
    if (file->isEmpty()) continue;
    report.ppRelatorio().printToTable(*file, format);
    std::printf("%s\n", file->toLocal8Bit().constData());
  }
  if (args.print) printReport(report.ppRelatorio(), args);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(Q_OS_WIN)
  // No window is shown: a headless run needs no display. Windows has its own platform only.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QGuiApplication app(argc, argv);
  standin::registerBackend();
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
