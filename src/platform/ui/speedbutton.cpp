#include "platform/ui/speedbutton.h"

namespace vrexa::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  connect(this, &QToolButton::clicked, this, guarded([this] { performClick(); }));
}

void SpeedButton::performClick() {
  // A copy: the handler may rebind OnClick while it runs.
  const NotifyEvent handler = OnClick;
  if (handler) handler(this);
}

}  // namespace vrexa::ui
