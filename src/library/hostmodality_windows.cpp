#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include "library/hostmodality.h"

namespace vrexa::library {

namespace {

// Qt names the classes of its own windows "Qt…"; those are Qt's modality to handle.
bool isQtWindow(HWND window) {
  wchar_t name[8] = {};
  return GetClassNameW(window, name, 8) >= 2 && name[0] == L'Q' && name[1] == L't';
}

// Qt sets a window's owner to its transient parent, or to none, each time it shows it, and a
// window shown without an owner gets a taskbar button. The host's window is made the owner again
// as the form is about to show (WM_SHOWWINDOW comes before it is on screen).
class OwnerKeeper : public QAbstractNativeEventFilter {
 public:
  OwnerKeeper(HWND form, HWND owner) : form_(form), owner_(owner) {
    SetWindowLongPtrW(form_, GWLP_HWNDPARENT, LONG_PTR(owner_));
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~OwnerKeeper() override {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
    const MSG* m = static_cast<const MSG*>(message);
    if (m->hwnd == form_ && m->message == WM_SHOWWINDOW && m->wParam && IsWindow(owner_))
      SetWindowLongPtrW(form_, GWLP_HWNDPARENT, LONG_PTR(owner_));
    return false;
  }

 private:
  HWND form_, owner_;
};

struct HostWindows {
  std::vector<quintptr>& disabled;
};

BOOL CALLBACK disableHostWindow(HWND window, LPARAM context) {
  if (isQtWindow(window) || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  EnableWindow(window, FALSE);
  reinterpret_cast<HostWindows*>(context)->disabled.push_back(quintptr(window));
  return TRUE;
}

}  // namespace

HostModality::HostModality(QWidget& form) {
  const HWND active = GetActiveWindow();
  if (active && !isQtWindow(active)) {
    owner_ = quintptr(active);
    ownerKeeper_ = std::make_unique<OwnerKeeper>(HWND(form.winId()), active);
  }
  HostWindows host{disabled_};
  EnumThreadWindows(GetCurrentThreadId(), disableHostWindow, LPARAM(&host));
}

HostModality::~HostModality() {
  for (const quintptr window : disabled_)
    if (IsWindow(HWND(window))) EnableWindow(HWND(window), TRUE);
  if (owner_ && IsWindow(HWND(owner_))) SetActiveWindow(HWND(owner_));
}

}  // namespace vrexa::library
