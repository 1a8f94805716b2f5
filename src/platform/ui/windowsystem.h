#pragma once

namespace vrexa::ui {

// Whether this process can show windows to a person: a widget application object on a
// platform that reaches a screen. The off-screen platforms count only when chosen on purpose
// through QT_QPA_PLATFORM (automated runs drive their windows themselves); landing on one as
// a fallback means there is no display.
bool canShowWindows();

}  // namespace vrexa::ui
