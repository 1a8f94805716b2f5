#pragma once

#include <QDialog>
#include <QMenu>
#include <QString>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vrexa::search {

// The search bar's controls, shared by both dialogs.
struct SearchBar {
  QComboBox* columns;    // ComboBox1
  QComboBox* operators;  // ComboBox2
  QLineEdit* text;       // Word_Search
  QRadioButton* upper;   // RadioMaiuscula
  QRadioButton* lower;   // RadioMinuscula
};

// The condition line of a search and the text bound to its parameter.
struct SearchCondition {
  QString line;  // WHERE <column expression> <operator> :PESQUISA_VALOR
  QString value;
};

// Builds the condition from what the search bar shows: the chosen column (quoted), the case
// option (UPPER, LOWER or the bare column, with the text changed alike) and the operator.
SearchCondition conditionFrom(const SearchBar& bar);

// Fills the column list with the data set's column names. Returns the position of the last
// name that, in upper case, equals `upperName` (-1 when none).
int fillColumns(QComboBox* columns, const QStringList& names, const QString& upperName);

// Chooses the 1-based `position` of a list, or no entry when it is outside the list.
void choose(QComboBox* list, int position);

// Shows the hourglass while alive; the default cursor comes back however the work ends.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The dialogs' keys, looked up from the focused control outward: Enter in the search box runs
// the search; elsewhere Enter confirms, Esc cancels and F3 searches. Each command runs through
// the event guard.
struct SearchKeyCommands {
  std::function<void()> searchBoxEnter;
  std::function<void()> confirm;
  std::function<void()> cancel;
  std::function<void()> search;
};
void installSearchKeys(QDialog* form, QLineEdit* searchBox, SearchKeyCommands commands);

// Runs `command` through the event guard on a double click anywhere in the grid's rows area,
// below the last row too, and not only on a cell.
void onDoubleClickAnywhere(QAbstractItemView* grid, std::function<void()> command);

// The dialogs' two context menus: the grid's (search, then confirm or cancel) and the search
// box's (search).
struct SearchMenus {
  QMenu* grid;
  QMenu* searchBox;
};
SearchMenus buildSearchMenus(QWidget* owner, QAction* pesquisar, QAction* ok, QAction* cancela,
                             QAction* localizar);

}  // namespace vrexa::search
