#include "library/libraryapp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "framework/tcf_global_form7.h"
#include "framework/tcf_preview7.h"
#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/ui/windowsystem.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"

namespace vrexa::library {

namespace {

bool isLibraryWindow(const QWidget* widget, const QWidget* hiddenWindow) {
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
  PortugueseQtTexts(const LibraryApplication& library, bool ownApplication)
      : library_(library), own_(ownApplication) {}

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (!own_ && !libraryInFront()) return {};
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    return text.isEmpty() ? missingQtText(context, sourceText) : text;
  }

 private:
  bool libraryInFront() const {
    QWidget* front = QApplication::activePopupWidget();
    if (!front) front = QApplication::activeModalWidget();
    if (!front) front = QApplication::activeWindow();
    return isLibraryWindow(front, library_.existingWindow());
  }

  const LibraryApplication& library_;
  bool own_;
};

// A missing catalogue (the translations package not installed) leaves Qt's texts in English;
// the library works on.
std::unique_ptr<QTranslator> installQtTexts(QApplication& app, const LibraryApplication& library,
                                            bool ownApplication) {
  auto translator = std::make_unique<PortugueseQtTexts>(library, ownApplication);
  // Qt's own catalogue folder, else the one shipped beside the plug-in (its Windows folder).
  const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                            hostsystem::ownModuleFolder() + QStringLiteral("/translations")};
  const bool loaded = std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
    return translator->load(QStringLiteral("qtbase_pt_BR"), folder);
  });
  if (!loaded) {
    qWarning("r211: traduções do Qt em português (qtbase_pt_BR.qm) não encontradas em %s",
             qPrintable(folders.join(QStringLiteral(", "))));
    return nullptr;
  }
  app.installTranslator(translator.get());
  return translator;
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

std::unique_ptr<QCoreApplication> createApplication() {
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
    return std::make_unique<QCoreApplication>(argc, argv);
  }
  if (!platforms.isEmpty()) {
    argv[argc++] = option;
    argv[argc++] = platforms.data();
  }
  argv[argc] = nullptr;
  auto app = std::make_unique<QApplication>(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  return app;
}

QString noWindowSystemMessage(bool ownApplication) {
  const bool hostWithoutWidgets =
      !ownApplication && !qobject_cast<QApplication*>(QCoreApplication::instance());
  return QStringLiteral("O relatório precisa de um sistema de janelas: ") +
         (hostWithoutWidgets
              ? QStringLiteral(
                    "o aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets).")
              : QStringLiteral("não há tela disponível para este processo."));
}

}  // namespace

LibraryApplication::LibraryApplication() {
  if (!QCoreApplication::instance()) own_ = createApplication();
  QCoreApplication* app = QCoreApplication::instance();
  if (auto* widgets = qobject_cast<QApplication*>(app))
    qtTexts_ = installQtTexts(*widgets, *this, app == own_.get());
}

LibraryApplication::~LibraryApplication() {
  const bool applicationLives = QCoreApplication::instance() != nullptr;
  // The translator's code goes with the library: a host that lives on must not keep it.
  if (applicationLives && qtTexts_) QCoreApplication::removeTranslator(qtTexts_.get());
  // Widgets must go while their application object still exists; when a Qt host has already
  // torn its application down, what is left goes with the process.
  if (!applicationLives) (void)window_.release();
  window_.reset();
  qtTexts_.reset();
  own_.reset();
}

QWidget& LibraryApplication::window() {
  if (!window_) {
    if (!ui::canShowWindows()) throw Error(noWindowSystemMessage(own_ != nullptr));
    window_ = std::make_unique<QWidget>();
    window_->setObjectName(QStringLiteral("R211ApplicationWindow"));
  }
  return *window_;
}

bool LibraryApplication::ownEventLoopRunning() const {
  return own_ && QThread::currentThread()->loopLevel() > 0;
}

}  // namespace vrexa::library
