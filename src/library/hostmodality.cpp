#include "library/hostmodality.h"

#include <QAbstractNativeEventFilter>

namespace vrexa::library {

// Without Windows' per-thread window enabling, Qt's own modality is the whole of it.
HostModality::HostModality(QWidget&) {}
HostModality::~HostModality() = default;

}  // namespace vrexa::library
