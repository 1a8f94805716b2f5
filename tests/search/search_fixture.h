#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/ui/messages.h"
#include "support/standin.h"

namespace vrexa::test {

// The stand-in database with one small table of products for the look-up dialogs:
//   CODIGO  NOME             ATIVO  CADASTRO
//   1       Alcatra          1      2024-01-10
//   2       Picanha          1      2024-01-11
//   3       Maminha          0      2024-01-12
//   4       Fraldinha        null   null
//   5       null             1      2024-01-14
//   6       Costela d'Água   0      2024-01-15
class SearchDb : public StandinDb {
 public:
  SearchDb() {
    sql(
        {"CREATE TABLE PRODUTO (CODIGO NUMBER(10,0) NOT NULL PRIMARY KEY, "
         "NOME VARCHAR2(40), ATIVO NUMBER(1,0), CADASTRO DATE)",
         "INSERT INTO PRODUTO VALUES (1, 'Alcatra', 1, DATE '2024-01-10')",
         "INSERT INTO PRODUTO VALUES (2, 'Picanha', 1, DATE '2024-01-11')",
         "INSERT INTO PRODUTO VALUES (3, 'Maminha', 0, DATE '2024-01-12')",
         "INSERT INTO PRODUTO VALUES (4, 'Fraldinha', NULL, NULL)",
         "INSERT INTO PRODUTO VALUES (5, NULL, 1, DATE '2024-01-14')",
         "INSERT INTO PRODUTO VALUES (6, 'Costela d''Água', 0, DATE '2024-01-15')"});
  }
};

// A look-up dialog on the products' database, its message boxes captured; `w` finds one of
// its widgets by name.
template <class Dialog>
class SearchDialogTest : public ::testing::Test {
 protected:
  SearchDialogTest() : conn(db.connect()), dlg(*conn) {}

  template <class T>
  T* w(const char* name) {
    T* found = dlg.template findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  SearchDb db;
  std::unique_ptr<data::Connection> conn;
  ui::MessageCapture messages;
  Dialog dlg;
};

// Runs `steps` once the modal dialog's own loop is running, as a user would act on it. A dialog
// the steps leave open is cancelled afterwards (and reported through the return value), and a
// watchdog cancels one that hangs, so a test never blocks. The flag tells, once the modal call
// has returned, whether the steps left the dialog open.
inline std::shared_ptr<bool> whileModal(QWidget* dialog, const std::function<void()>& steps) {
  auto stillOpen = std::make_shared<bool>(false);
  QTimer::singleShot(0, dialog, [dialog, steps, stillOpen] {
    steps();
    *stillOpen = dialog->isVisible();
    if (*stillOpen) QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  });
  QTimer::singleShot(20000, dialog, [dialog] {
    if (dialog->isVisible()) QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  });
  return stillOpen;
}

// The widgets that take the keyboard focus as Tab and Shift+Tab walk the dialog from `start`,
// each way a few steps.
inline QList<QWidget*> focusWalk(QWidget* dialog, QWidget* start) {
  QList<QWidget*> reached;
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    start->setFocus();
    for (int step = 0; step < 12 && dialog->focusWidget(); ++step) {
      QTest::keyClick(dialog->focusWidget(), key);
      reached << dialog->focusWidget();
    }
  }
  return reached;
}

inline bool anyToolButton(const QList<QWidget*>& widgets) {
  return std::any_of(widgets.begin(), widgets.end(),
                     [](QWidget* w) { return qobject_cast<QToolButton*>(w) != nullptr; });
}

}  // namespace vrexa::test
