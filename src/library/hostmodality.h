#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class QAbstractNativeEventFilter;
class QWidget;

namespace vrexa::library {

// While alive, a report shown modally keeps the host's own windows out of reach, as a modal form
// of the host's would. Qt's modality covers only Qt's windows; on Windows the host's enabled
// top-level windows of the calling thread are disabled too, the form is owned by the host window
// that was active (it stays in front of it and has no taskbar button of its own), and at the end
// the windows disabled here are enabled again and that window is active. A nested modal report
// finds the host already disabled and leaves it to the outer one. Elsewhere there is nothing to do.
class HostModality {
 public:
  explicit HostModality(QWidget& form);
  ~HostModality();
  HostModality(const HostModality&) = delete;
  HostModality& operator=(const HostModality&) = delete;

 private:
  std::vector<quintptr> disabled_;
  quintptr owner_ = 0;
  std::unique_ptr<QAbstractNativeEventFilter> ownerKeeper_;  // Windows: keeps the host the owner
};

}  // namespace vrexa::library
