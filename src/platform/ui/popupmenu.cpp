/*
 * Shows the menu at the right-clicked point, mapped to screen coordinates, and adds its actions to
 * the control so their shortcuts work in the control and its children, or the whole window.
 */
#include "platform/ui/popupmenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vrexa::ui {

void attachPopupMenu(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
  const auto context = control->isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut;
  for (QAction* action : menu->actions()) {
    action->setShortcutContext(context);
    control->addAction(action);
  }
}

}  // namespace vrexa::ui
