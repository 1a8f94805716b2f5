#pragma once

#include <QDialog>
#include <QString>

#include "platform/data/clientdataset.h"
#include "platform/data/query.h"
#include "search/searchstatement.h"

class QMenu;
class QTableView;

namespace Ui {
class SearchFrame;
}

namespace vrexa::search {

class SearchFrame;

// What both look-up dialogs share: the data path on the main connection, the statement with
// its marker lines, the tool and search bars with their context menus and keys, and the
// handlers that only confirm, cancel or press another button. Each dialog adds its grid and the
// way it searches.
class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  ~SearchDialog() override;

  // The comparison part of a search condition; the text travels as a bound parameter.
  static Comparison Predicado(const QString& operador, const QString& valor) {
    return makeComparison(operador, valor);
  }

  // The statement as it stands, line by line.
  const QStringList& statement() const { return statement_.lines(); }

  data::Query query;
  data::Provider dspMain;
  data::ClientDataSet cdsMain;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  // The mode marker: 1 in word-search mode, 0 in plain mode.
  int Tag = 0;

 protected:
  explicit SearchDialog(data::Connection& connection, QWidget* parent = nullptr);

  // Binds the shared bars and the dialog's grid; called once the dialog's layout exists.
  void attach(SearchFrame* frame, QTableView* grid);
  Ui::SearchFrame& bars() const;

  void showEvent(QShowEvent* event) override;

  virtual void FormShow() = 0;
  virtual void B_LocalizaClick() = 0;
  virtual void Word_SearchChange();
  virtual void B_OKClick();
  virtual void B_CancelaClick();
  virtual void Pesquisar1Click();
  virtual void OK1Click();
  virtual void Cancela1Click();
  virtual void Localizar1Click();

  // Shows or hides the search button and bar, with the menu's search command and the marker.
  void setWordSearchMode(bool on);
  // The statement back to its five base lines, without a search text.
  void resetStatement(const QString& head, const QString& sql, const QString& tail);
  // The search bar's condition in place of the previous one; its text is bound at the next run.
  void placeSearchCondition();
  // Runs the statement as it now stands, with the search text bound when a condition uses it.
  void reopen();
  // A search that found a single row confirms it at once; otherwise the grid is on the first row.
  void confirmSoleRow();
  // Throws the list's out-of-range error unless the result has a column `column` (from 0).
  void requireColumn(int column) const;

  SearchStatement statement_;

 private:
  void bindSignals();

  SearchFrame* frame_ = nullptr;
  QTableView* grid_ = nullptr;
  QString searchValue_;
};

}  // namespace vrexa::search
