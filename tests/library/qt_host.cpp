// A Qt program as host: loads the plug-in by file name and uses it in one of the ways a Qt host
// may. Arguments: the scenario, the library's path and the connection parameter text. Exit
// status 0 when all went through and the library behaved as expected; what went wrong is
// written to standard error.
#include <dlfcn.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// What the library says when a statement finds its connection not open.
const QString kConnectionNotOpen = QStringLiteral(
    "A conexão com o banco de dados não está aberta. Entre no sistema novamente (usuário e "
    "senha) e abra o relatório de novo.");

const char kReportForm[] = "F_RMapeamentoRebaixamentoPHMaturacaoCamara";

struct Plugin {
  void* handle = nullptr;
  void (*sync)(std::uintptr_t, std::uintptr_t, const char*) = nullptr;
  void (*company)(double) = nullptr;
  void (*report)(std::uintptr_t, std::uintptr_t) = nullptr;
  void (*libExit)() = nullptr;

  bool load(const char* path) {
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    sync = reinterpret_cast<decltype(sync)>(dlsym(handle, "DBSyncXE"));
    company = reinterpret_cast<decltype(company)>(dlsym(handle, "SetEmpresa"));
    report = reinterpret_cast<decltype(report)>(
        dlsym(handle, "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara"));
    libExit = reinterpret_cast<decltype(libExit)>(dlsym(handle, "LibExit"));
    return sync && company && report && libExit;
  }
  bool unload() { return dlclose(handle) == 0; }
};

int failures = 0;

void expect(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "falhou: %s\n", what);
  ++failures;
}

QList<QWidget*> reportForms() {
  QList<QWidget*> forms;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == kReportForm) forms << w;
  return forms;
}

int visibleReportForms() {
  int count = 0;
  for (QWidget* w : reportForms()) count += w->isVisible();
  return count;
}

// Runs a call while a user answers every modal window it opens: `onModal` sees each one
// first, then the window is closed. Returns the texts of the message boxes.
QStringList answeringModals(const std::function<void()>& call,
                            const std::function<void(QWidget*)>& onModal = {}) {
  QStringList boxes;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) boxes << box->text();
    if (onModal) onModal(modal);
    modal->close();
  });
  timer.start(10);
  call();
  return boxes;
}

void pressVisualiza(QWidget* form) {
  form->findChild<QAbstractButton*>(QStringLiteral("B_Visualiza"))->click();
}

// A form open without waiting goes at LibExit; one whose run is under way when the host calls
// LibExit (once or more) survives hidden, and anything it runs afterwards fails with the
// connection's message.
int formPastLibExit(Plugin& p, const char* text) {
  p.sync(0, 0, text);
  p.report(0, 0);
  QPointer<QWidget> idle = reportForms().value(0);
  expect(idle && idle->isVisible(), "o formulário abre sem esperar");
  p.libExit();
  expect(idle.isNull(), "LibExit libera o formulário aberto");

  p.sync(0, 0, text);
  p.report(0, 0);
  QPointer<QWidget> running = reportForms().value(0);
  expect(running != nullptr, "o formulário abre de novo após LibExit e DBSyncXE");
  if (!running) return 1;
  bool previewSeen = false;
  answeringModals([&] { pressVisualiza(running); },
                  [&](QWidget* modal) {
                    if (modal->objectName() != u"CF_Preview7" || previewSeen) return;
                    previewSeen = true;
                    p.libExit();  // the host leaves while the preview is open,
                    p.libExit();  // and says so twice: the run's module must stay
                  });
  expect(previewSeen, "a visualização abre");
  expect(!running.isNull() && !running->isVisible(), "o formulário em execução fica oculto");
  p.sync(0, 0, text);  // a new connection changes nothing for that form
  const QStringList boxes = answeringModals([&] { pressVisualiza(running); });
  expect(boxes == QStringList{kConnectionNotOpen},
         "Visualiza depois de LibExit falha com a mensagem da conexão");
  p.libExit();
  expect(running.isNull(), "o segundo LibExit libera o formulário");
  expect(p.unload(), "dlclose");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("uso: qt_host CENARIO BIBLIOTECA PARAMETROS\n", stderr);
    return 2;
  }
  const QByteArray scenario = argv[1];
  const char* path = argv[2];
  const char* text = argv[3];
  int qtArgc = 1;
  Plugin p;

  if (scenario == "core-application") {  // an application object without widgets
    QCoreApplication app(qtArgc, argv);
    if (!p.load(path)) return 1;
    p.sync(0, 0, text);
    p.company(7);
    p.report(0, 0);
    p.libExit();
    return p.unload() ? 0 : 1;
  }
  if (scenario == "no-libexit") {  // forms left open, the application ends with main
    QApplication app(qtArgc, argv);
    if (!p.load(path)) return 1;
    p.sync(0, 0, text);
    p.report(0, 0);
    p.report(0, 0);
    return visibleReportForms() == 2 ? 0 : 1;
  }
  if (scenario == "application-deleted-first") {
    auto app = std::make_unique<QApplication>(qtArgc, argv);
    if (!p.load(path)) return 1;
    p.sync(0, 0, text);
    p.report(0, 0);
    app.reset();
    return 0;
  }
  if (scenario == "form-past-libexit") {
    QApplication app(qtArgc, argv);
    if (!p.load(path)) return 1;
    return formPastLibExit(p, text);
  }
  std::fprintf(stderr, "cenario desconhecido: %s\n", scenario.constData());
  return 2;
}
