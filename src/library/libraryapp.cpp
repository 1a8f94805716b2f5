#include "library/libraryapp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QThread>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "framework/tcf_global_form7.h"
#include "framework/tcf_preview7.h"
#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/ui/windowsystem.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"

namespace vrexa::library {

namespace {

QCoreApplication* ownApplication = nullptr;
QPointer<QWidget> hiddenWindow;

bool isLibraryWindow(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (widget == hiddenWindow || dynamic_cast<const TCF_Global_Form7*>(widget) ||
        dynamic_cast<const TCF_Preview7*>(widget) ||
        dynamic_cast<const search::TF_PesquisaGlobal7*>(widget) ||
        dynamic_cast<const search::TF_PesquisaGlobal7Report*>(widget))
      return true;
  return false;
}

// Texts of Qt's own dialogs that its Brazilian Portuguese catalogue lacks (the file dialog's
// "Type" column names a folder through a context newer than the catalogue).
QString missingQtText(const char* context, const char* sourceText) {
  static const struct {
    const char* context;
    const char* source;
    const char* text;
  } texts[] = {{"QAbstractFileIconProvider", "Folder", "Pasta"},
               {"QAbstractFileIconProvider", "File Folder", "Pasta de arquivos"},
               {"QAbstractFileIconProvider", "Drive", "Unidade"},
               {"QAbstractFileIconProvider", "File", "Arquivo"}};
  for (const auto& t : texts)
    if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
      return QString::fromUtf8(t.text);
  return {};
}

// Qt's own texts (print dialog, a line edit's context menu, message-box buttons) in Brazilian
// Portuguese. Under a Qt host it answers only while one of the library's windows is in front:
// the host's own dialogs and menus keep their language, and a translator the host installed
// still answers for them.
class PortugueseQtTexts : public QTranslator {
 public:
  explicit PortugueseQtTexts(bool ownApplication) : own_(ownApplication) {}

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (!own_ && !libraryInFront()) return {};
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    return text.isEmpty() ? missingQtText(context, sourceText) : text;
  }

 private:
  static bool libraryInFront() {
    QWidget* front = QApplication::activePopupWidget();
    if (!front) front = QApplication::activeModalWidget();
    if (!front) front = QApplication::activeWindow();
    return isLibraryWindow(front);
  }

  bool own_;
};

QPointer<QTranslator> qtTexts;

// A missing catalogue (the translations package not installed) leaves Qt's texts in English;
// the library works on.
void installQtTexts(QApplication& app, bool ownApplication) {
  if (qtTexts) return;
  auto* translator = new PortugueseQtTexts(ownApplication);
  // Qt's own catalogue folder, else the one shipped beside the plug-in (its Windows folder).
  const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                            hostsystem::ownModuleFolder() + QStringLiteral("/translations")};
  const bool loaded = std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
    return translator->load(QStringLiteral("qtbase_pt_BR"), folder);
  });
  if (!loaded) {
    qWarning("r211: traduções do Qt em português (qtbase_pt_BR.qm) não encontradas em %s",
             qPrintable(folders.join(QStringLiteral(", "))));
    delete translator;
    return;
  }
  app.installTranslator(translator);
  qtTexts = translator;
}

// The window-system platforms to try for an application object of our own, the off-screen one
// last: Qt aborts the whole process when no platform starts, and the process is the host's.
// A platform the user chose through QT_QPA_PLATFORM comes first, still with the off-screen one
// behind it (a session that names its window system, reached without a display); one that
// cannot fail, or a list of the user's own, is left to Qt. Empty where the system decides.
QByteArray platformsToTry() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  if (!chosen.isEmpty()) {
    if (chosen.contains(';') || chosen.startsWith("offscreen") || chosen.startsWith("minimal"))
      return {};
    return chosen + ";offscreen";
  }
  QByteArrayList platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms << "wayland";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms << "xcb";
  platforms << "offscreen";
  return platforms.join(';');
#else
  return {};
#endif
}

QCoreApplication* createApplication() {
  // Qt looks for its plugins beside the host's executable; the plug-in ships its own beside
  // itself, and the platform plugin is loaded while the application object is created.
  const QString moduleFolder = hostsystem::ownModuleFolder();
  if (!moduleFolder.isEmpty()) QCoreApplication::addLibraryPath(moduleFolder);
  // The application object keeps references to its arguments for its whole life; Qt takes the
  // platform option out of them, so they are set anew for each object.
  static int argc;
  static char name[] = "r211";
  static char option[] = "-platform";
  static QByteArray platforms;
  static char* argv[4];
  platforms = platformsToTry();
  argc = 0;
  argv[argc++] = name;
  if (platforms == "offscreen") {
    // No display at all: the connection still works, windows do not.
    argv[argc] = nullptr;
    return new QCoreApplication(argc, argv);
  }
  if (!platforms.isEmpty()) {
    argv[argc++] = option;
    argv[argc++] = platforms.data();
  }
  argv[argc] = nullptr;
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  return app;
}

QString noWindowSystemMessage() {
  const bool hostWithoutWidgets =
      !ownApplication && !qobject_cast<QApplication*>(QCoreApplication::instance());
  return QStringLiteral("O relatório precisa de um sistema de janelas: ") +
         (hostWithoutWidgets
              ? QStringLiteral(
                    "o aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets).")
              : QStringLiteral("não há tela disponível para este processo."));
}

}  // namespace

QCoreApplication& ensureApplication() {
  if (!QCoreApplication::instance()) ownApplication = createApplication();
  QCoreApplication* app = QCoreApplication::instance();
  if (auto* widgets = qobject_cast<QApplication*>(app))
    installQtTexts(*widgets, app == ownApplication);
  return *app;
}

QWidget& applicationWindow() {
  if (!hiddenWindow) {
    ensureApplication();
    if (!ui::canShowWindows()) throw Error(noWindowSystemMessage());
    hiddenWindow = new QWidget;
    hiddenWindow->setObjectName(QStringLiteral("R211ApplicationWindow"));
  }
  return *hiddenWindow;
}

QWidget* existingApplicationWindow() {
  return hiddenWindow;
}

bool ownEventLoopRunning() {
  return ownApplication && QThread::currentThread()->loopLevel() > 0;
}

void releaseApplication() {
  // The translator's code goes with the library: a host that lives on must not keep it.
  if (QCoreApplication::instance() && qtTexts) QCoreApplication::removeTranslator(qtTexts);
  delete qtTexts.data();
  // Widgets must go while their application object still exists; when a Qt host has already
  // torn its application down, what is left goes with the process.
  if (QCoreApplication::instance()) delete hiddenWindow.data();
  // Taken out of the slot first: the application object's end runs our release again.
  delete std::exchange(ownApplication, nullptr);
}

}  // namespace vrexa::library
