#include "library/reportexport.h"

#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>

#include "framework/tcf_print_form7.h"
#include "library/hostmodality.h"
#include "library/librarycontext.h"
#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/ui/messages.h"
#include "session/serverclock.h"

namespace vrexa::library {

namespace {

struct RegisteredForm {
  ReportFormFactory factory = nullptr;
  QPointer<QWidget> opened;
};

// Filled once by the plug-in before its first export runs, read by every export after.
QHash<QString, RegisteredForm>& registeredForms() {
  static QHash<QString, RegisteredForm> forms;
  return forms;
}

// 3 hours on the day scale.
constexpr double kToleranceDays = 0.125;

// Ends a modal loop when its window is hidden (closed) or destroyed.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget& window, QEventLoop& loop) : loop_(loop) {
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop_;
};

// Ends a form's showing: its open dialogs (the preview, a message) are closed first, so that
// their loops give the stack back to the form's.
void endShowing(QWidget& form) {
  for (auto* dialog : form.findChildren<QDialog*>())
    if (dialog->isVisible()) dialog->reject();
  form.hide();
}

void showModally(QWidget& form) {
  const HostModality host(form, [&form] { endShowing(form); });
  if (auto* dialog = qobject_cast<QDialog*>(&form)) {
    dialog->exec();
    return;
  }
  form.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  HideWatcher watcher(form, loop);
  form.show();
  loop.exec(QEventLoop::DialogExec);
}

}  // namespace

bool clocksAgree(double server, double local) {
  return !(server - kToleranceDays > local || server + kToleranceDays < local);
}

void ShowReportForm(QWidget* form, bool modal) {
  // A form that cannot be shown is released at once rather than left hidden until unload.
  // LibExit, reached from the host while the form waits, may release it first.
  const QPointer<QWidget> shown(form);
  auto release = qScopeGuard([&shown] { delete shown.data(); });
  const double server = session::ServerNow();
  const double local = daytime::fromDateTime(QDateTime::currentDateTime());
  if (!modal) {
    // Closed by the user, a form shown without waiting goes away instead of piling up hidden.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    release.dismiss();
    return;
  }
  if (!clocksAgree(server, local)) {
    ui::showWarning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    return;
  }
  showModally(*form);
}

bool releaseReportForms(QWidget* window) {
  if (!window) return false;
  bool runUnderWay = false;
  for (auto* form : window->findChildren<TCF_Print_Form7*>(Qt::FindDirectChildrenOnly)) {
    if (form->running()) {
      // Its run is on the call stack below us: it finishes against closed connections and the
      // form goes with the application window; its loops give the stack back to the host.
      endShowing(*form);
      runUnderWay = true;
    } else {
      delete form;
    }
  }
  return runUnderWay;
}

bool reportRunUnderWay() {
  QWidget* window = existingApplicationWindow();
  if (!window) return false;
  const auto forms = window->findChildren<TCF_Print_Form7*>(Qt::FindDirectChildrenOnly);
  return std::any_of(forms.begin(), forms.end(), [](auto* form) { return form->running(); });
}

void registerReportForm(const QString& exportName, ReportFormFactory factory) {
  registeredForms()[exportName].factory = factory;
}

void openReportForm(const QString& exportName, bool modal) {
  const auto form = registeredForms().find(exportName);
  if (form == registeredForms().end() || !form->factory)
    throw Error(QStringLiteral("Relatório %1 não disponível").arg(exportName));
  form->opened = form->factory(applicationWindow());
  ShowReportForm(form->opened, modal);
}

QWidget* openedReportForm(const QString& exportName) {
  return registeredForms().value(exportName).opened;
}

}  // namespace vrexa::library
