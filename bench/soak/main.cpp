// Soak host: loads the plug-in by file name like the suite's host, connects it to a fresh demo
// stand-in database, then opens the R211 report modally and closes it again, cycle after cycle,
// driven from timers as a user would. Every 10th cycle switches company; every 50th previews
// the report and prints it to a PDF through the report's print dialog. Prints the resident memory
// at the start, after 100 cycles and at the end: a leak per cycle shows as growth between the last
// two, and with --max-growth the soak fails when that growth is over the bound.
//   r211_soak [--library FILE] [--cycles N] [--max-growth KB]
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLibrary>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "library/r211exports.h"
#include "platform/standin/admin.h"
#include "platform/standin/demo.h"

namespace {

#ifndef R211_LIBRARY_PATH
#define R211_LIBRARY_PATH "build/default/src/library/libr211.so"
#endif

const char kFormName[] = "F_RMapeamentoRebaixamentoPHMaturacaoCamara";
const QString kUser = QStringLiteral("SOAK");

// The exports' calling convention (stdcall on 32-bit Windows) comes with their declarations.
using DBSyncXEFn = void(R211_CALL*)(std::uintptr_t, std::uintptr_t, const char*);
using SetEmpresaFn = void(R211_CALL*)(double);
using ReportFn = void(R211_CALL*)(std::uintptr_t, std::uintptr_t);
using LibExitFn = void(R211_CALL*)();

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "soak: %s\n", qPrintable(why));
  std::exit(1);
}

long residentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

QString secret(int length) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString out;
  for (int i = 0; i < length; ++i)
    out += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]);
  return out;
}

// Waits (in the event loop the plug-in is running) until `ready` gives a widget, then acts on
// it. Gives up after a minute: the soak then fails instead of hanging.
void whenReady(std::function<QWidget*()> ready, std::function<void(QWidget*)> act,
               QElapsedTimer started = {}) {
  if (!started.isValid()) started.start();
  if (QWidget* w = ready()) return act(w);
  if (started.elapsed() > 60000) fail(QStringLiteral("a window did not appear in time"));
  QTimer::singleShot(5, [=] { whenReady(ready, act, started); });
}

QWidget* modalNamed(const char* name) {
  QWidget* w = QApplication::activeModalWidget();
  return w && w->objectName() == QLatin1String(name) && w->isVisible() ? w : nullptr;
}

// The modal window above the report form (the preview), once it is up.
QWidget* modalAbove(QWidget* form) {
  QWidget* w = QApplication::activeModalWidget();
  return w && w != form && w->isVisible() ? w : nullptr;
}

// The report's print dialog set to write the given PDF, by what a user sees in it: the
// "Imprimir em arquivo" group, its type and its file name.
void printToFile(QWidget* dialog, const QString& pdf) {
  auto* toFile = dialog->findChild<QGroupBox*>(QStringLiteral("toFile"));
  auto* type = toFile ? toFile->findChild<QComboBox*>() : nullptr;
  auto* name = toFile ? toFile->findChild<QLineEdit*>() : nullptr;
  const int pdfType = type ? type->findText(QStringLiteral("Arquivo PDF")) : -1;
  if (pdfType < 0 || !name) fail(QStringLiteral("the print dialog offers no PDF file"));
  toFile->setChecked(true);
  type->setCurrentIndex(pdfType);
  name->setText(pdf);
  static_cast<QDialog*>(dialog)->accept();  // prints before it closes
}

void click(QWidget* form, const char* button) {
  auto* b = form->findChild<QAbstractButton*>(QLatin1String(button));
  if (!b) fail(QStringLiteral("no button %1 on the report form").arg(button));
  b->click();
}

class Soak {
 public:
  Soak(const QString& library, int cycles, long maxGrowthKb)
      : cycles_(cycles), maxGrowthKb_(maxGrowthKb) {
    lib_.setFileName(library);
    if (!lib_.load()) fail(lib_.errorString());
    dbSync_ = reinterpret_cast<DBSyncXEFn>(lib_.resolve("DBSyncXE"));
    setEmpresa_ = reinterpret_cast<SetEmpresaFn>(lib_.resolve("SetEmpresa"));
    report_ =
        reinterpret_cast<ReportFn>(lib_.resolve("Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara"));
    libExit_ = reinterpret_cast<LibExitFn>(lib_.resolve("LibExit"));
    if (!dbSync_ || !setEmpresa_ || !report_ || !libExit_)
      fail(QStringLiteral("%1 lacks the four exports").arg(library));
  }

  int run() {
    const QString password = secret(20);
    const QString db = createDatabase(password);
    const QByteArray text = "SERVER NAME=sqlite:" + db.toLocal8Bit() +
                            "\r\nUSER NAME=" + kUser.toLocal8Bit() +
                            "\r\nPASSWORD=" + password.toLocal8Bit() + "\r\nDEFAULT COMPANY=1\r\n";
    dbSync_(0, 0, text.constData());
    report("start", 0);
    QElapsedTimer clock;
    clock.start();
    long settled = -1;
    for (int cycle = 1; cycle <= cycles_; ++cycle) {
      if (cycle % 10 == 0) setEmpresa_(cycle % 20 == 0 ? 1 : 2);
      runCycle(cycle);
      if (cycle == 100) settled = report("after 100", clock.elapsed());
    }
    const long last = report(QString("after %1").arg(cycles_), clock.elapsed());
    libExit_();
    std::printf("soak: %d cycles, %d previews, %d PDFs\n", cycles_, previews_, pdfs_);
    if (settled < 0) return 0;
    std::printf("soak: growth after the 100th opening: %ld kB\n", last - settled);
    if (maxGrowthKb_ >= 0 && last - settled > maxGrowthKb_)
      fail(QStringLiteral("grew by %1 kB, more than %2 kB").arg(last - settled).arg(maxGrowthKb_));
    return 0;
  }

 private:
  QString createDatabase(const QString& password) {
    const QString path = dir_.filePath(QStringLiteral("soak.db"));
    vrexa::standin::DemoOptions options;
    options.days = 3;
    vrexa::standin::createDemoDatabase(path, options);
    vrexa::standin::OwnerConnection owner(path);
    vrexa::standin::createUser(owner.database(), kUser, password);
    const QString role = secret(29);
    vrexa::standin::setRolePassword(owner.database(), role);
    for (double company : {1.0, 2.0})
      vrexa::standin::grantCompany(owner.database(), kUser, company);
    qputenv("VREXA_ROLE_PASSWORD", role.toLatin1());
    return path;
  }

  // One modal showing of the report form; Ex_F_... returns when the form has closed.
  void runCycle(int cycle) {
    const bool full = cycle % 50 == 0;
    QTimer::singleShot(0, [this, full, cycle] {
      whenReady([] { return modalNamed(kFormName); },
                [this, full, cycle](QWidget* form) {
                  if (full) {
                    preview(form);
                    printToPdf(form, cycle);
                  }
                  form->close();
                });
    });
    report_(0, 1);
  }

  void preview(QWidget* form) {
    QTimer::singleShot(0, [form] {
      whenReady([form] { return modalAbove(form); }, [](QWidget* p) { p->close(); });
    });
    click(form, "B_Visualiza");
    ++previews_;
  }

  void printToPdf(QWidget* form, int cycle) {
    const QString pdf = dir_.filePath(QStringLiteral("r211-%1.pdf").arg(cycle));
    QTimer::singleShot(0, [pdf] {
      whenReady([] { return modalNamed("ReportPrintDialog"); },
                [pdf](QWidget* dialog) { printToFile(dialog, pdf); });
    });
    click(form, "B_Imprime");
    if (QFile(pdf).size() < 1000) fail(QStringLiteral("no PDF written at cycle %1").arg(cycle));
    QFile::remove(pdf);
    ++pdfs_;
  }

  // Prints the resident memory and returns it, in kB.
  static long report(const QString& when, qint64 ms) {
    const long kb = residentKb();
    std::printf("soak: resident memory %s: %ld kB (%.1f s)\n", qPrintable(when), kb,
                double(ms) / 1000);
    std::fflush(stdout);
    return kb;
  }

  QLibrary lib_;
  DBSyncXEFn dbSync_ = nullptr;
  SetEmpresaFn setEmpresa_ = nullptr;
  ReportFn report_ = nullptr;
  LibExitFn libExit_ = nullptr;
  QTemporaryDir dir_;
  int cycles_;
  long maxGrowthKb_;
  int previews_ = 0;
  int pdfs_ = 0;
};

// The headless platform says on every window that it cannot pass size hints on; that is noise.
QtMessageHandler standardHandler = nullptr;
void quietHeadless(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!text.contains(QLatin1String("propagateSizeHints"))) standardHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  standardHandler = qInstallMessageHandler(quietHeadless);
  QApplication app(argc, argv);
  QCommandLineParser cli;
  cli.addHelpOption();
  cli.addOption({"library", "The plug-in to load.", "file", QStringLiteral(R211_LIBRARY_PATH)});
  cli.addOption({"cycles", "Report openings.", "n", "1000"});
  cli.addOption({"max-growth",
                 "Fails when the resident memory grows by more than this between the "
                 "100th opening and the last.",
                 "kB", "-1"});
  cli.process(app);
  Soak soak(cli.value("library"), cli.value("cycles").toInt(), cli.value("max-growth").toLong());
  return soak.run();
}
