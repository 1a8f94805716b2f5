#include "library/libraryapp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "framework/tcf_global_form7.h"
#include "framework/tcf_preview7.h"
#include "platform/core/error.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"

namespace vrexa::library {

namespace {

QApplication* ownApplication = nullptr;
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
    return QTranslator::translate(context, sourceText, disambiguation, n);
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
  if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qWarning("r211: traduções do Qt em português (qtbase_pt_BR.qm) não encontradas em %s",
             qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    delete translator;
    return;
  }
  app.installTranslator(translator);
  qtTexts = translator;
}

}  // namespace

QApplication& ensureApplication() {
  if (QCoreApplication* existing = QCoreApplication::instance()) {
    auto* app = qobject_cast<QApplication*>(existing);
    if (!app)
      throw Error(
          QStringLiteral("O aplicativo hospedeiro não oferece suporte a janelas (Qt Widgets)."));
    installQtTexts(*app, app == ownApplication);
    return *app;
  }
  // QApplication keeps references to its arguments for its whole life.
  static int argc = 1;
  static char name[] = "r211";
  static char* argv[] = {name, nullptr};
  ownApplication = new QApplication(argc, argv);
  ownApplication->setQuitOnLastWindowClosed(false);
  installQtTexts(*ownApplication, true);
  return *ownApplication;
}

QWidget& applicationWindow() {
  if (!hiddenWindow) {
    ensureApplication();
    hiddenWindow = new QWidget;
    hiddenWindow->setObjectName(QStringLiteral("R211ApplicationWindow"));
  }
  return *hiddenWindow;
}

void releaseApplication() {
  // The translator's code goes with the library: a host that lives on must not keep it.
  if (QCoreApplication::instance() && qtTexts) QCoreApplication::removeTranslator(qtTexts);
  delete qtTexts.data();
  // Widgets must go while their application object still exists; when a Qt host has already
  // torn its application down, what is left goes with the process.
  if (QCoreApplication::instance()) delete hiddenWindow.data();
  delete ownApplication;
  ownApplication = nullptr;
}

}  // namespace vrexa::library
