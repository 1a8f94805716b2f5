/*
 * Runs an action and turns any exception that escapes it into false, showing its message in the
 * error box unless it is a silent abort.
 */
#include "platform/ui/guard.h"

#include "platform/ui/messages.h"

namespace vrexa::ui {

bool guard(const std::function<void()>& action) noexcept {
  try {
    action();
    return true;
  } catch (const vrexa::SilentAbort&) {
  } catch (const vrexa::Error& e) {
    showError(e.message());
  } catch (const std::exception& e) {
    showError(QString::fromUtf8(e.what()));
  } catch (...) {
    showError(QStringLiteral("Erro inesperado."));
  }
  return false;
}

}  // namespace vrexa::ui
