#include "library/hostmodality.h"

#include <QAbstractNativeEventFilter>

namespace vrexa::library {

// Without Windows' per-thread window enabling and quit message, Qt's own modality is the whole of
// it.
HostModality::HostModality(QWidget&, std::function<void()>) {}
HostModality::~HostModality() = default;

}  // namespace vrexa::library
