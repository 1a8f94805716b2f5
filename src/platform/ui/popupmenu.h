#pragma once

class QMenu;
class QWidget;

namespace vrexa::ui {

// Makes `menu` the right-click menu of `control` and puts its short-cuts in force while the
// focus is in `control` (anywhere in the window when `control` is the window). A menu that is
// attached nowhere has no working short-cuts.
void attachPopupMenu(QWidget* control, QMenu* menu);

}  // namespace vrexa::ui
