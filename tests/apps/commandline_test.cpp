#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Asking for help prints the usage in Portuguese on the standard output and succeeds, without
// a display (none is set here, and no platform that would stand in for one).
TEST(CommandLine, HelpIsPortugueseAndNeedsNoDisplay) {
  const struct {
    const char* program;
    const char* option;
    const char* expected;
  } cases[] = {
      {R211_REPORT_PATH, "--help", "uso: r211-report"},
      {R211_REPORT_PATH, "-h", "--list-lines"},
      {VREXA_HOST_PATH, "--help", "Host de demonstração do plug-in R211"},
      {VREXA_HOST_PATH, "-h", "Opções:"},
      {VREXA_HOST_PATH, "--help-all", "--library <arquivo>"},
  };
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.option);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(c.program), {QString::fromLatin1(c.option)});
    ASSERT_TRUE(process.waitForFinished(20000));
    // The programs write in the system's 8-bit encoding (the ANSI code page on Windows).
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.expected))) << out.toStdString();
  }
}

// A date the report form would not take, or a company code that is none, is refused before
// anything is asked of the database, as every other argument in error: exit code 2.
TEST(CommandLine, TheReportTakesTheFormsDatesAndWholeCompanyCodesOnly) {
  const QString badDate =
      QStringLiteral("data inválida (use DD/MM/AAAA, de 01/01/1900 a 31/12/2199): ");
  const struct {
    const char* company;
    const char* date;
    QString message;
  } cases[] = {
      {"1", "17/12/-2026", badDate + "17/12/-2026"}, {"1", "01/01/0001", badDate + "01/01/0001"},
      {"1", "31/12/1899", badDate + "31/12/1899"},   {"1", "01/01/2200", badDate + "01/01/2200"},
      {"1", "30/02/2026", badDate + "30/02/2026"},   {"1", "2026-12-17", badDate + "2026-12-17"},
      {"0", "17/12/2026", "empresa inválida: 0"},    {"1.5", "17/12/2026", "empresa inválida: 1.5"},
      {"-2", "17/12/2026", "empresa inválida: -2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.company) + " " + c.date);
    QProcess process;
    process.start(QStringLiteral(R211_REPORT_PATH),
                  {"--server", "sqlite:/nonexistent/x.db", "--user", "ANA", "--company",
                   QString::fromLatin1(c.company), "--line", "1", "--date",
                   QString::fromLatin1(c.date), "--csv", "x.csv"});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
  }
}

#if !defined(_WIN32)
// Without any window system the demo host says so in Portuguese and fails, instead of Qt's
// abort: with no display at all, and with one that cannot be reached.
TEST(CommandLine, TheDemoHostWithoutAWindowSystemSaysSo) {
  for (const char* display : {"", ":97"}) {
    SCOPED_TRACE(display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VREXA_HOST_PATH),
                  {"--library", "libr211.so", "--server", "sqlite:x.db", "--user", "ANA"});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(QStringLiteral("nenhum sistema de janelas disponível")));
  }
}
#endif

}  // namespace
