/*
 * Helpers for a search dialog. They build the WHERE condition from the bar's column, case choice,
 * operator and text, fill and select the column lists, and hold a wait cursor for a scope. Event
 * filters send keys and double clicks to commands run through ui::guard, and the grid's and search
 * box's popup menus are built here.
 */
#include "search/searchbar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/ui/guard.h"
#include "search/searchstatement.h"

namespace vrexa::search {

// Example: with upper checked, the quoted column becomes UPPER(column) and the text goes through
// asciiUpper, so both sides meet in one case. The comparison's value is returned beside the SQL,
// not inside it.
SearchCondition conditionFrom(const SearchBar& bar) {
  const QString column = quoteName(bar.columns->currentText());
  QString expression = column;
  QString text = bar.text->text();
  if (bar.upper->isChecked()) {
    expression = QStringLiteral("UPPER(%1)").arg(column);
    text = asciiUpper(text);
  } else if (bar.lower->isChecked()) {
    expression = QStringLiteral("LOWER(%1)").arg(column);
    text = asciiLower(text);
  }
  const Comparison comparison = makeComparison(bar.operators->currentText(), text);
  return {QStringLiteral("WHERE %1 %2").arg(expression, comparison.sql), comparison.value};
}

// upperName must already be upper case. The match is case-blind, and the last match wins on
// duplicates; the result is -1 when nothing matches.
int fillColumns(QComboBox* columns, const QStringList& names, const QString& upperName) {
  columns->clear();
  columns->addItems(names);
  int found = -1;
  for (int i = 0; i < names.size(); ++i) {
    if (names.at(i).toUpper() == upperName) found = i;
  }
  return found;
}

// position is 1-based. With three items, 3 picks index 2, while 0 or 4 clear the choice to -1.
void choose(QComboBox* list, int position) {
  list->setCurrentIndex(position >= 1 && position <= list->count() ? position - 1 : -1);
}

// The override is undone in the destructor, also when the scope is left by an exception.
WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
  QApplication::restoreOverrideCursor();
}

namespace {

// One filter watches both the form and its search box. Enter in the box runs searchBoxEnter
// instead of confirm.
class SearchKeyFilter : public QObject {
 public:
  SearchKeyFilter(QDialog* form, QLineEdit* searchBox, SearchKeyCommands commands)
      : QObject(form), form_(form), searchBox_(searchBox), commands_(std::move(commands)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const std::function<void()>* command = nullptr;
    if (watched == searchBox_) {
      if (enter) command = &commands_.searchBoxEnter;
    } else if (watched == form_) {
      if (enter) command = &commands_.confirm;
      if (key == Qt::Key_Escape) command = &commands_.cancel;
      if (key == Qt::Key_F3) command = &commands_.search;
    }
    // Only keys with a command are consumed. Returning true keeps the dialog's own Enter and
    // Escape handling from also running.
    if (!command) return false;
    ui::guard(*command);
    return true;
  }

 private:
  QDialog* form_;
  QLineEdit* searchBox_;
  SearchKeyCommands commands_;
};

class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> command)
      : QObject(parent), command_(std::move(command)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Every double click is consumed, so the view's own double-click action never runs.
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    ui::guard(command_);
    return true;
  }

 private:
  std::function<void()> command_;
};

}  // namespace

void onDoubleClickAnywhere(QAbstractItemView* grid, std::function<void()> command) {
  // The view's mouse events arrive at its viewport, not the view. The filter is parented to the
  // grid and goes with it.
  grid->viewport()->installEventFilter(new DoubleClickFilter(grid, std::move(command)));
}

void installSearchKeys(QDialog* form, QLineEdit* searchBox, SearchKeyCommands commands) {
  auto* filter = new SearchKeyFilter(form, searchBox, std::move(commands));
  form->installEventFilter(filter);
  searchBox->installEventFilter(filter);
}

SearchMenus buildSearchMenus(QWidget* owner, QAction* pesquisar, QAction* ok, QAction* cancela,
                             QAction* localizar) {
  // The menus are owned by owner. addAction does not take the actions, so they stay with whoever
  // made them.
  SearchMenus menus{new QMenu(owner), new QMenu(owner)};
  menus.grid->setObjectName(QStringLiteral("PopupMenu1"));
  menus.grid->addAction(pesquisar);
  menus.grid->addSeparator()->setObjectName(QStringLiteral("N1"));
  menus.grid->addAction(ok);
  menus.grid->addAction(cancela);
  menus.searchBox->setObjectName(QStringLiteral("PopupMenu2"));
  menus.searchBox->addAction(localizar);
  return menus;
}

}  // namespace vrexa::search
