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

// A date the report form would not take is refused before anything is asked of the database,
// as every other argument in error: exit code 2 and the range in the message.
TEST(CommandLine, TheReportTakesTheFormsDatesOnly) {
  const char* const dates[] = {"17/12/-2026", "01/01/0001", "31/12/1899",
                               "01/01/2200",  "30/02/2026", "2026-12-17"};
  for (const char* date : dates) {
    SCOPED_TRACE(date);
    QProcess process;
    process.start(QStringLiteral(R211_REPORT_PATH),
                  {"--server", "sqlite:/nonexistent/x.db", "--user", "ANA", "--company", "1",
                   "--line", "1", "--date", QString::fromLatin1(date), "--csv", "x.csv"});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("data inválida (use DD/MM/AAAA, de 01/01/1900 a "
                                              "31/12/2199): ") +
                               QString::fromLatin1(date)))
        << error.toStdString();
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
