#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QAbstractNativeEventFilter;
class QWidget;

namespace vrexa::library {

// While alive, a report shown modally keeps the host's own windows out of reach, as a modal form
// of the host's would. Qt's modality covers only Qt's windows; on Windows the host's enabled
// top-level windows of the calling thread are disabled too, the form is owned by the host window
// a modal form of the host's would have (the calling thread's active window, else its enabled
// visible top-level one: it stays in front of it and has no taskbar button of its own), and at
// the end the windows disabled here are enabled again and that window is active. A nested modal
// report finds the host already disabled and leaves it to the outer one.
// A host that quits while the report is up (WM_QUIT) gets its quit back: `endShowing` is called
// to end the report, and the quit is posted again, with its code, once the host's windows are
// enabled. Elsewhere there is nothing to do.
class HostModality {
 public:
  HostModality(QWidget& form, std::function<void()> endShowing);
  ~HostModality();
  HostModality(const HostModality&) = delete;
  HostModality& operator=(const HostModality&) = delete;

 private:
  std::vector<quintptr> disabled_;
  quintptr owner_ = 0;
  std::unique_ptr<QAbstractNativeEventFilter> ownerKeeper_;  // Windows: keeps the host the owner
  std::unique_ptr<QObject> quitWatch_;                       // Windows: notes the host's quit
};

}  // namespace vrexa::library
