#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// Shows a window and makes it the active one, so that focus and key events behave as on a
// desktop.
inline bool showActive(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

// Counts the Enter presses that reach a widget.
class EnterCounter : public QObject {
 public:
  explicit EnterCounter(QObject* target) { target->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) ++count;
    }
    return false;
  }
};
