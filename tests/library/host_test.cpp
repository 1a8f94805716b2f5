// Loads the built plug-in by file name, as a Qt host does, and calls its exports.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "library/r211exports.h"
#include "support/standin.h"

namespace {

// What the library says when a statement finds its connection not open.
const QString kConnectionNotOpen = QStringLiteral(
    "A conexão com o banco de dados não está aberta. Entre no sistema novamente (usuário e "
    "senha) e abra o relatório de novo.");

using vrexa::test::LibraryDb;

const char kReportForm[] = "F_RMapeamentoRebaixamentoPHMaturacaoCamara";

// The plug-in, open for one test.
class Plugin {
 public:
  Plugin() : library_(QString::fromUtf8(R211_LIBRARY_PATH)) {
    library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library_.load()) throw std::runtime_error(library_.errorString().toStdString());
    sync = symbol<void(R211_CALL*)(std::uintptr_t, std::uintptr_t, const char*)>("DBSyncXE");
    setEmpresa = symbol<void(R211_CALL*)(double)>("SetEmpresa");
    report = symbol<void(R211_CALL*)(std::uintptr_t, std::uintptr_t)>(
        "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
    libExit = symbol<void(R211_CALL*)()>("LibExit");
  }
  ~Plugin() { library_.unload(); }

  void(R211_CALL* sync)(std::uintptr_t, std::uintptr_t, const char*);
  void(R211_CALL* setEmpresa)(double);
  void(R211_CALL* report)(std::uintptr_t, std::uintptr_t);
  void(R211_CALL* libExit)();

 private:
  template <class F>
  F symbol(const char* name) {
    QFunctionPointer address = library_.resolve(name);
    if (!address) throw std::runtime_error(name);
    return reinterpret_cast<F>(address);
  }
  QLibrary library_;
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

QByteArray hostText(const LibraryDb& db, const QString& password, int company = 12) {
  return "server name=" + db.server().toLocal8Bit() +
         "\nuser name=" + LibraryDb::kUser.toLocal8Bit() + "\npassword=" + password.toLocal8Bit() +
         "\ndefault company=" + QByteArray::number(company) + "\n";
}

TEST(PluginHost, ExportsRunAndNoFailureReachesTheHost) {
  LibraryDb db;
  Plugin plugin;

  const QStringList refused = answeringModals(
      [&] { plugin.sync(0, 0, hostText(db, QStringLiteral("errada")).constData()); });
  EXPECT_EQ(refused, QStringList{"ORA-01017: nome do usuário/senha inválido; logon negado"});

  EXPECT_TRUE(answeringModals([&] {
                plugin.sync(0, 0, hostText(db, LibraryDb::kPassword).constData());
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
  EXPECT_EQ(answeringModals([&] { plugin.setEmpresa(3); }), QStringList{kConnectionNotOpen});
}

// A company the user may not work with: handed over, the library shows why and opens no form on
// it; switched to, the session stays in the company it had and the forms keep running.
TEST(PluginHost, ACompanyTheUserMayNotWorkWithIsRefused) {
  LibraryDb db;
  Plugin plugin;
  const QString refusal =
      QStringLiteral("o usuário %1 não tem permissão para a empresa 5").arg(LibraryDb::kUser);
  EXPECT_EQ(answeringModals(
                [&] { plugin.sync(0, 0, hostText(db, LibraryDb::kPassword, 5).constData()); }),
            QStringList{refusal});
  EXPECT_EQ(answeringModals([&] { plugin.report(0, 0); }), QStringList{kConnectionNotOpen});
  EXPECT_EQ(visibleReportForms(), 0);

  EXPECT_EQ(answeringModals([&] {
              plugin.sync(0, 0, hostText(db, LibraryDb::kPassword).constData());
              plugin.setEmpresa(5);
            }),
            QStringList{refusal});
  EXPECT_TRUE(answeringModals([&] { plugin.report(0, 0); }).isEmpty());
  EXPECT_EQ(visibleReportForms(), 1);
  plugin.libExit();
}

// Host programs of their own, each in its own process, as a host meets the library: every one
// ends normally with status 0 (under the sanitizers: without a finding), shows no password,
// and writes to standard error what the library could not show in a window.
struct HostCase {
  const char* program;
  const char* scenario;
  const char* platform;  // QT_QPA_PLATFORM; null: no window system at all
  QStringList errorTexts;
};

const QString kNoWindows = QStringLiteral("O relatório precisa de um sistema de janelas: ");

const HostCase kHostCases[] = {
    {C_HOST_PATH, "libexit-dlclose", "offscreen", {}},
    {C_HOST_PATH, "libexit", "offscreen", {}},
    {C_HOST_PATH, "dlclose", "offscreen", {}},
    {C_HOST_PATH, "neither", "offscreen", {}},
    {C_HOST_PATH, "exit", "offscreen", {}},
    {C_HOST_PATH, "cycles", "offscreen", {}},
    {C_HOST_PATH,
     "headless",
     nullptr,
     {"Erro: " + kConnectionNotOpen, kNoWindows + "não há tela disponível para este processo."}},
    // A session that names its window system for every program, reached without a display.
    {C_HOST_PATH,
     "headless",
     "xcb",
     {"Erro: " + kConnectionNotOpen, kNoWindows + "não há tela disponível para este processo."}},
    {QT_HOST_PATH,
     "core-application",
     "offscreen",
     {kNoWindows + "o aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets)."}},
    {QT_HOST_PATH, "no-libexit", "offscreen", {}},
    {QT_HOST_PATH, "application-deleted-first", "offscreen", {}},
    {QT_HOST_PATH, "form-past-libexit", "offscreen", {}},
};

// Keeps the listed test names short: the scenario instead of the case's bytes.
void PrintTo(const HostCase& c, std::ostream* os) {
  *os << c.scenario;
}

class EveryKindOfHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(EveryKindOfHost, EndsCleanly) {
  const HostCase& c = GetParam();
  LibraryDb db;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  if (c.platform) env.insert("QT_QPA_PLATFORM", c.platform);
  QProcess host;
  host.setProcessEnvironment(env);
  host.start(c.program, {c.scenario, R211_LIBRARY_PATH, hostText(db, LibraryDb::kPassword)});
  ASSERT_TRUE(host.waitForFinished(300000));
  const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
  const QString output = QString::fromLocal8Bit(host.readAllStandardOutput()) + errors;
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
  EXPECT_FALSE(output.contains(LibraryDb::kPassword));
  for (const QString& expected : c.errorTexts)
    EXPECT_TRUE(errors.contains(expected)) << expected.toStdString() << "\n"
                                           << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryKindOfHost, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                           std::string name = info.param.scenario;
                           const char* platform = info.param.platform;
                           if (platform && std::string(platform) != "offscreen")
                             name += std::string("_under_") + platform;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
