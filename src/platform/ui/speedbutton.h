#pragma once

#include <QToolButton>

#include "platform/ui/guard.h"

namespace vrexa::ui {

// A flat tool-bar button that never takes the input focus and whose click handler is a
// replaceable event property, so that a form can read the handler bound to it and install a
// wrapper in its place. The handler runs through the guard with the button as Sender.
class SpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SpeedButton(QWidget* parent = nullptr);

  // Runs OnClick with this button as Sender, also when the button is disabled or hidden; a
  // failure reaches the caller.
  void performClick();

  NotifyEvent OnClick;
};

}  // namespace vrexa::ui
