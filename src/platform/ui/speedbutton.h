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

  NotifyEvent OnClick;
};

}  // namespace vrexa::ui
