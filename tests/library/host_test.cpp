// Loads the built plug-in by file name, as a Qt host does, and calls its exports.
#include <dlfcn.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "standinfixture.h"

namespace {

using vrexa::testing::StandinFixture;

const char kReportForm[] = "F_RMapeamentoRebaixamentoPHMaturacaoCamara";

// The plug-in, open for one test.
class Plugin {
 public:
  Plugin() : handle_(dlopen(R211_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
    sync = symbol<void (*)(std::uintptr_t, std::uintptr_t, const char*)>("DBSyncXE");
    setEmpresa = symbol<void (*)(double)>("SetEmpresa");
    report = symbol<void (*)(std::uintptr_t, std::uintptr_t)>(
        "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
    libExit = symbol<void (*)()>("LibExit");
  }
  ~Plugin() { dlclose(handle_); }

  void (*sync)(std::uintptr_t, std::uintptr_t, const char*);
  void (*setEmpresa)(double);
  void (*report)(std::uintptr_t, std::uintptr_t);
  void (*libExit)();

 private:
  template <class F>
  F symbol(const char* name) {
    void* address = dlsym(handle_, name);
    if (!address) throw std::runtime_error(name);
    return reinterpret_cast<F>(address);
  }
  void* handle_;
};

// Runs a call while answering every modal window it opens the way a user would: message boxes
// are read and confirmed, a modal report form is closed. Returns what was seen.
QStringList answeringModals(const std::function<void()>& call) {
  QStringList seen;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      seen << box->text();
    else
      seen << modal->objectName();
    modal->close();
  });
  timer.start(10);
  call();
  return seen;
}

int visibleReportForms() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == kReportForm && w->isVisible()) ++count;
  return count;
}

QByteArray hostText(const StandinFixture& db, const QString& password) {
  return "server name=" + db.server().toLocal8Bit() +
         "\nuser name=" + StandinFixture::kUser.toLocal8Bit() +
         "\npassword=" + password.toLocal8Bit() + "\ndefault company=12\n";
}

TEST(PluginHost, ExportsRunAndNoFailureReachesTheHost) {
  StandinFixture db;
  Plugin plugin;

  const QStringList refused = answeringModals(
      [&] { plugin.sync(0, 0, hostText(db, QStringLiteral("errada")).constData()); });
  EXPECT_EQ(refused, QStringList{"ORA-01017: invalid username/password; logon denied"});

  EXPECT_TRUE(answeringModals([&] {
                plugin.sync(0, 0, hostText(db, StandinFixture::kPassword).constData());
                plugin.setEmpresa(7);
                plugin.report(0, 0);
                plugin.report(0, 0);
              }).isEmpty());
  EXPECT_EQ(visibleReportForms(), 2);

  EXPECT_EQ(answeringModals([&] { plugin.report(0, 1); }), QStringList{kReportForm});
  EXPECT_EQ(visibleReportForms(), 2);

  db.setClockOffsetHours(-4);
  EXPECT_EQ(answeringModals([&] { plugin.report(0, 0x301); }),
            QStringList{"Data/hora do servidor é muito diferente do computador local."});

  plugin.libExit();
  plugin.libExit();
  // An export after LibExit starts the library anew, with its connection not yet open.
  EXPECT_EQ(answeringModals([&] { plugin.setEmpresa(3); }),
            QStringList{"OracleConnection: conexão fechada"});
}

// Host programs of their own, each in its own process, as a host meets the library: every one
// ends normally with status 0 (under the sanitizers: without a finding), shows no password,
// and writes to standard error what the library could not show in a window.
struct HostCase {
  const char* program;
  const char* scenario;
  bool display;
  QStringList errorTexts;
};

const QString kNoWindows = QStringLiteral("O relatório precisa de um sistema de janelas: ");

const HostCase kHostCases[] = {
    {C_HOST_PATH, "libexit-dlclose", true, {}},
    {C_HOST_PATH, "libexit", true, {}},
    {C_HOST_PATH, "dlclose", true, {}},
    {C_HOST_PATH, "neither", true, {}},
    {C_HOST_PATH, "exit", true, {}},
    {C_HOST_PATH, "cycles", true, {}},
    {C_HOST_PATH,
     "headless",
     false,
     {"Erro: OracleConnection: conexão fechada",
      kNoWindows + "não há tela disponível para este processo."}},
    {QT_HOST_PATH,
     "core-application",
     true,
     {kNoWindows + "o aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets)."}},
    {QT_HOST_PATH, "no-libexit", true, {}},
    {QT_HOST_PATH, "application-deleted-first", true, {}},
    {QT_HOST_PATH, "form-past-libexit", true, {}},
};

// Keeps the listed test names short: the scenario instead of the case's bytes.
void PrintTo(const HostCase& c, std::ostream* os) {
  *os << c.scenario;
}

class EveryKindOfHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(EveryKindOfHost, EndsCleanly) {
  const HostCase& c = GetParam();
  StandinFixture db;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  if (c.display) env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess host;
  host.setProcessEnvironment(env);
  host.start(c.program, {c.scenario, R211_LIBRARY_PATH, hostText(db, StandinFixture::kPassword)});
  ASSERT_TRUE(host.waitForFinished(300000));
  const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
  const QString output = QString::fromLocal8Bit(host.readAllStandardOutput()) + errors;
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
  EXPECT_FALSE(output.contains(StandinFixture::kPassword));
  for (const QString& expected : c.errorTexts)
    EXPECT_TRUE(errors.contains(expected)) << expected.toStdString() << "\n"
                                           << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryKindOfHost, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                           std::string name = info.param.scenario;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
