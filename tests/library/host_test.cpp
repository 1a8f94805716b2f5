// Loads the built plug-in by file name, as a Qt host does, and calls its exports.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstdint>

#include "library/r211exports.h"
#include "standinfixture.h"

namespace {

using vrexa::testing::StandinFixture;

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
  const QStringList afterExit = answeringModals([&] { plugin.setEmpresa(3); });
  EXPECT_EQ(afterExit.size(), 1);
}

TEST(PluginHost, HostWithoutQtCallsEveryExport) {
  StandinFixture db;
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  host.setProcessEnvironment(env);
  host.start(C_HOST_PATH, {R211_LIBRARY_PATH, hostText(db, StandinFixture::kPassword)});
  ASSERT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
}

}  // namespace
