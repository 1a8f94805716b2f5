// A small host for the plug-in: loads it by file name, resolves its four exports by name,
// connects through DBSyncXE and lets the user switch company and open the R211 report.
#include <QApplication>
#include <QCommandLineParser>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibrary>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <cstdio>

#include "archiveview.h"
#include "library/r211exports.h"

namespace {

// The exports' calling convention (stdcall on 32-bit Windows) comes with their declarations.
using DBSyncXEFn = void(R211_CALL*)(std::uintptr_t, std::uintptr_t, const char*);
using SetEmpresaFn = void(R211_CALL*)(double);
using ReportFn = void(R211_CALL*)(std::uintptr_t, std::uintptr_t);
using LibExitFn = void(R211_CALL*)();

struct Plugin {
  QLibrary library;
  DBSyncXEFn dbSync = nullptr;
  SetEmpresaFn setEmpresa = nullptr;
  ReportFn openReport = nullptr;
  LibExitFn libExit = nullptr;

  bool load(const QString& fileName, QString& error) {
    library.setFileName(fileName);
    if (!library.load()) {
      error = library.errorString();
      return false;
    }
    dbSync = reinterpret_cast<DBSyncXEFn>(library.resolve("DBSyncXE"));
    setEmpresa = reinterpret_cast<SetEmpresaFn>(library.resolve("SetEmpresa"));
    openReport = reinterpret_cast<ReportFn>(
        library.resolve("Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara"));
    libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
    if (!dbSync || !setEmpresa || !openReport || !libExit) {
      error =
          QStringLiteral("A biblioteca %1 não exporta as quatro funções esperadas.").arg(fileName);
      return false;
    }
    return true;
  }
};

QString password(QWidget* parent, const QString& user, bool& ok) {
  ok = true;
  if (qEnvironmentVariableIsSet("VREXA_PASSWORD")) return qEnvironmentVariable("VREXA_PASSWORD");
  return QInputDialog::getText(parent, QStringLiteral("Conectar"),
                               QStringLiteral("Senha de %1:").arg(user), QLineEdit::Password,
                               QString(), &ok);
}

// This host speaks Brazilian Portuguese, Qt's own texts (its dialogs, the usage headings)
// included. The plug-in brings its own for its windows; this is the host's choice for its own.
void speakPortuguese(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_pt_BR"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(translator);
}

void describeOptions(QCommandLineParser& cli) {
  cli.setApplicationDescription(QStringLiteral("Host de demonstração do plug-in R211"));
  cli.addHelpOption();
  cli.addOption({"library", "Arquivo da biblioteca (libr211.so).", "arquivo"});
  cli.addOption({"server", "Servidor (sqlite:CAMINHO ou conexão Oracle).", "servidor"});
  cli.addOption({"user", "Usuário do banco.", "usuario"});
  cli.addOption({"company", "Empresa padrão.", "codigo", "1"});
  cli.addOption({"open-modal", "Abre o relatório em modo modal logo ao iniciar."});
  cli.addOption(
      {"archive", "Mostra um arquivo de relatório gravado (sem biblioteca nem banco).", "arquivo"});
}

// The usage needs no display: asked for it (--help, --help-all), the host prints it and exits
// before any window system is opened.
void answerHelp(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vrexa-host"));
  speakPortuguese(app);
  QCommandLineParser cli;
  describeOptions(cli);
  if (cli.parse(app.arguments()) &&
      (cli.isSet(QStringLiteral("help")) || cli.isSet(QStringLiteral("help-all"))))
    cli.process(app);  // prints the usage and exits with 0
}

// The exports answer nothing: a failed hand-over shows its reason in the library's error box.
// The host watches for that box while it calls, to tell the user whether it is connected.
class ErrorBoxWatch : public QObject {
 public:
  ErrorBoxWatch() { qApp->installEventFilter(this); }
  ~ErrorBoxWatch() override { qApp->removeEventFilter(this); }
  const QString& text() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && text_.isEmpty())
      if (auto* box = qobject_cast<QMessageBox*>(watched);
          box && box->icon() == QMessageBox::Critical)
        text_ = box->text();
    return false;
  }

 private:
  QString text_;
};

// Without a window system Qt would abort with its own English text: the window systems this
// session offers are tried with the off-screen one behind them, which then says that none was
// reached. Returns whether that fallback was set up.
bool fallBackOffscreen() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
  QByteArrayList platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms << "wayland";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms << "xcb";
  qputenv("QT_QPA_PLATFORM", (platforms << "offscreen").join(';'));
  return true;
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  answerHelp(argc, argv);
  const bool fallback = fallBackOffscreen();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vrexa-host"));
  speakPortuguese(app);
  if (fallback && QGuiApplication::platformName() == u"offscreen") {
    std::fputs(
        "vrexa-host: nenhum sistema de janelas disponível (verifique DISPLAY ou "
        "WAYLAND_DISPLAY).\n",
        stderr);
    return 1;
  }

  QCommandLineParser cli;
  describeOptions(cli);
  cli.process(app);
  if (cli.isSet("archive")) return showReportArchive(cli.value("archive"));
  if (!cli.isSet("library") || !cli.isSet("server") || !cli.isSet("user")) {
    std::fputs(qPrintable(cli.helpText()), stderr);
    return 2;
  }

  Plugin plugin;
  QString error;
  if (!plugin.load(cli.value("library"), error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Erro"), error);
    return 1;
  }

  QWidget window;
  window.setWindowTitle(QStringLiteral("Host R211 - %1").arg(cli.value("server")));
  auto* company = new QDoubleSpinBox;
  company->setDecimals(0);
  company->setRange(0, 999999);
  company->setValue(cli.value("company").toDouble());
  auto* switchCompany = new QPushButton(QStringLiteral("Trocar empresa"));
  auto* openModal = new QPushButton(QStringLiteral("R211 (modal)"));
  auto* openModeless = new QPushButton(QStringLiteral("R211 (sem esperar)"));
  auto* status = new QLabel;
  auto* form = new QFormLayout;
  auto* companyRow = new QHBoxLayout;
  companyRow->addWidget(company);
  companyRow->addWidget(switchCompany);
  form->addRow(QStringLiteral("Empresa:"), companyRow);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(openModal);
  buttons->addWidget(openModeless);
  auto* layout = new QVBoxLayout(&window);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(status);

  bool ok = false;
  const QString secret = password(&window, cli.value("user"), ok);
  if (!ok) return 1;
  const QByteArray text =
      QStringLiteral(
          "SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
          "DEFAULT COMPANY=%4\r\n")
          .arg(cli.value("server"), cli.value("user"), secret, cli.value("company"))
          .toLocal8Bit();
  {
    const ErrorBoxWatch watch;
    plugin.dbSync(0, 0, text.constData());
    status->setWordWrap(true);
    status->setText(watch.text().isEmpty()
                        ? QStringLiteral("Conectado como %1.").arg(cli.value("user"))
                        : QStringLiteral("Não conectado: %1").arg(watch.text()));
  }

  QObject::connect(switchCompany, &QPushButton::clicked, [&] {
    plugin.setEmpresa(company->value());
    status->setText(QStringLiteral("Empresa %1.").arg(company->value()));
  });
  QObject::connect(openModal, &QPushButton::clicked, [&] { plugin.openReport(0, 1); });
  QObject::connect(openModeless, &QPushButton::clicked, [&] { plugin.openReport(0, 0); });

  window.resize(420, 140);
  window.show();
  if (cli.isSet("open-modal")) plugin.openReport(0, 1);
  const int rc = app.exec();
  plugin.libExit();
  return rc;
}
