// Start-up as a user meets it: whole processes, each run from start to exit. The demo day to a
// finished PDF (`r211-report`: sign-in, role, the run, the PDF) and a sign-in alone
// (`--list-lines`), each beside the floor, a bare QGuiApplication started and ended by this same
// program (`--bare`) under the same platform. Medians of a number of runs, then their ratio.
// For scale, also the least a program of that kind does to give any PDF of text: a bare start
// that writes one page of a few lines in the report's regular and bold fonts (`--bare-pdf FILE`),
// which pays for the font set-up and the embedded fonts as the report does.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 21;
const QString kUser = QStringLiteral("BENCH");
const QByteArray kPassword = "bench-password";
const QByteArray kRolePassword = "BENCHROLEPASSWORD0123456789AB";

QProcessEnvironment environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VREXA_PASSWORD"), QString::fromLatin1(kPassword));
  env.insert(QStringLiteral("VREXA_ROLE_PASSWORD"), QString::fromLatin1(kRolePassword));
  return env;
}

QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.setProcessEnvironment(environment());
  process.start(program, arguments);
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    std::fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
    std::exit(1);
  }
  return process.readAllStandardOutput();
}

double medianSeconds(const QString& program, const QStringList& arguments) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run(program, arguments);
    times.push_back(double(timer.nsecsElapsed()) / 1e9);
  }
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return times[kRuns / 2];
}

// A demo database of two days with one user granted company 1; returns the last day.
QString makeDemoDatabase(const QString& db) {
  const QString tool = QStringLiteral(VREXA_DB_EXE);
  const QString summary = QString::fromLocal8Bit(
      run(tool, {QStringLiteral("demo"), db, QStringLiteral("--days"), QStringLiteral("2")}));
  run(tool, {QStringLiteral("user"), db, kUser}, kPassword + '\n');
  run(tool, {QStringLiteral("role-password"), db}, kRolePassword + '\n');
  run(tool, {QStringLiteral("grant"), db, kUser, QStringLiteral("1")});
  return QRegularExpression(QStringLiteral(" a (\\d\\d/\\d\\d/\\d{4})")).match(summary).captured(1);
}

void report(const char* what, double seconds, double floor) {
  std::printf("%-34s %7.1f ms   floor %6.1f ms   ratio %.2f\n", what, seconds * 1e3, floor * 1e3,
              seconds / floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && qstrcmp(argv[1], "--bare") == 0) {
    QGuiApplication app(argc, argv);
    return 0;
  }
  if (argc == 3 && qstrcmp(argv[1], "--bare-pdf") == 0) {
    QGuiApplication app(argc, argv);
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    QPainter painter(&pdf);
    for (const bool bold : {false, true}) {
      QFont font(QStringLiteral("Arial"), 8);
      font.setBold(bold);
      painter.setFont(font);
      for (int line = 0; line < 20; ++line)
        painter.drawText(200, 400 + line * 200 + (bold ? 5000 : 0),
                         QStringLiteral("Câmara %1: 120 bandas, pH 5,8").arg(line));
    }
    return painter.end() ? 0 : 1;
  }
  QTemporaryDir folder;
  const QString db = folder.filePath(QStringLiteral("vrexa.db"));
  const QString day = makeDemoDatabase(db);
  const QString self = QString::fromLocal8Bit(argv[0]);
  const QString tool = QStringLiteral(R211_REPORT_EXE);
  const QStringList signIn{QStringLiteral("--server"),  QStringLiteral("sqlite:") + db,
                           QStringLiteral("--user"),    kUser,
                           QStringLiteral("--company"), QStringLiteral("1")};
  const QStringList toPdf =
      signIn + QStringList{QStringLiteral("--line"), QStringLiteral("1"),
                           QStringLiteral("--date"), day,
                           QStringLiteral("--pdf"),  folder.filePath(QStringLiteral("r211.pdf"))};

  const double bare = medianSeconds(self, {QStringLiteral("--bare")});
  std::printf("bare QGuiApplication start and exit: %.1f ms (median of %d)\n", bare * 1e3, kRuns);
  report("sign-in, role, lines (--list-lines)",
         medianSeconds(tool, signIn + QStringList{QStringLiteral("--list-lines")}), bare);
  const double pdf = medianSeconds(tool, toPdf);
  report("demo day to a finished PDF", pdf, bare);
  const double barePdf = medianSeconds(
      self, {QStringLiteral("--bare-pdf"), folder.filePath(QStringLiteral("bare.pdf"))});
  report("for scale: a bare start to a PDF", barePdf, bare);
  std::printf("demo day to a finished PDF against a bare start to a PDF: ratio %.2f\n",
              pdf / barePdf);
  std::printf("target: the PDF within ratio 2\n");
  return 0;
}
