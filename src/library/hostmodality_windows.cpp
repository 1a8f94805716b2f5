#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>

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

// Qt's loop takes a WM_QUIT from the queue and drops it (it quits only an application that runs
// its own exec()), so the host's loop, below the report's on the stack, would never see it. A hook
// on the messages this thread takes from its queue notes the quit for every report it has up.
class QuitWatch : public QObject {
 public:
  QuitWatch(QWidget& form, std::function<void()> endShowing)
      : form_(&form), endShowing_(std::move(endShowing)) {
    if (watches().empty())
      hook() = SetWindowsHookExW(WH_GETMESSAGE, takenMessage, nullptr, GetCurrentThreadId());
    watches().push_back(this);
  }
  ~QuitWatch() override {
    auto& all = watches();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (all.empty() && hook()) UnhookWindowsHookEx(std::exchange(hook(), nullptr));
  }
  // The host's quit, posted again for the loop it was meant for.
  void passOn() const {
    if (exitCode_) PostQuitMessage(int(*exitCode_));
  }

 private:
  // Qt's windows, and so every report, live on the one thread that made the application.
  static std::vector<QuitWatch*>& watches() {
    static std::vector<QuitWatch*> all;
    return all;
  }
  static HHOOK& hook() {
    static HHOOK installed = nullptr;
    return installed;
  }
  static LRESULT CALLBACK takenMessage(int code, WPARAM removal, LPARAM message) {
    const MSG* m = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && m->message == WM_QUIT)
      for (QuitWatch* watch : watches()) watch->quit(m->wParam);
    return CallNextHookEx(nullptr, code, removal, message);
  }
  void quit(WPARAM exitCode) {
    const bool first = !exitCode_;
    exitCode_ = exitCode;
    // Ended from the loop that took the quit, not from within the hook.
    if (first && form_) QTimer::singleShot(0, form_.data(), endShowing_);
  }

  QPointer<QWidget> form_;
  std::function<void()> endShowing_;
  std::optional<WPARAM> exitCode_;
};

BOOL CALLBACK firstHostWindow(HWND window, LPARAM found) {
  if (isQtWindow(window) || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The owner a modal form of the host's would have: the thread's active window, or, while the
// host's window is not active yet, its enabled visible top-level one. Under a report of ours
// (a nested modal one) there is none: the host is already out of reach.
HWND hostOwner() {
  if (const HWND active = GetActiveWindow()) return isQtWindow(active) ? nullptr : active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), firstHostWindow, LPARAM(&found));
  return found;
}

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

HostModality::HostModality(QWidget& form, std::function<void()> endShowing)
    : quitWatch_(std::make_unique<QuitWatch>(form, std::move(endShowing))) {
  if (const HWND owner = hostOwner()) {
    owner_ = quintptr(owner);
    ownerKeeper_ = std::make_unique<OwnerKeeper>(HWND(form.winId()), owner);
  }
  HostWindows host{disabled_};
  EnumThreadWindows(GetCurrentThreadId(), disableHostWindow, LPARAM(&host));
}

HostModality::~HostModality() {
  for (const quintptr window : disabled_)
    if (IsWindow(HWND(window))) EnableWindow(HWND(window), TRUE);
  if (owner_ && IsWindow(HWND(owner_))) SetActiveWindow(HWND(owner_));
  static_cast<QuitWatch*>(quitWatch_.get())->passOn();
}

}  // namespace vrexa::library
