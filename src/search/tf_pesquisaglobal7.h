#pragma once

#include <QDialog>
#include <QVariant>
#include <memory>

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "search/searchstatement.h"

class QMenu;

namespace Ui {
class TF_PesquisaGlobal7;
}

namespace vrexa::search {

class GridCursor;

// The dialog's modes: browse and pick, or with the search bar.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The suite's general look-up dialog: shows the rows of any SELECT statement, lets the user order
// them by a column title and narrow them with a condition on one column, and returns one column's
// value from the confirmed row. One instance is reused by every call.
class TF_PesquisaGlobal7 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal7(data::Connection& connection, QWidget* parent = nullptr);
  ~TF_PesquisaGlobal7() override;

  // Shows the rows of `SQL` modally and returns the value of column `ResultField` (1-based, a
  // ROWID column included) of the confirmed row, or a null value on cancel or an empty grid.
  // `DefaultField` (1-based, ROWID included) and `DefaultOperator` (1-based) choose the search
  // bar's start; `OrderField` names the column of the first ordering ("" for the statement's
  // own). Throws the database's error when the statement fails before the dialog shows.
  QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                pgStyle Style, const QString& OrderField);

  // The comparison part of a search condition; the text travels as a bound parameter.
  static Comparison Predicado(const QString& operador, const QString& valor) {
    return makeComparison(operador, valor);
  }

  // The statement as it stands, line by line.
  const QStringList& statement() const { return statement_.lines(); }

  data::Query query;
  data::Provider dspMain;
  data::ClientDataSet cdsMain;
  data::DataSetModel DataSource1;
  QMenu* PopupMenu1;
  QMenu* PopupMenu2;
  // The mode marker: 1 in word-search mode, 0 in plain mode.
  int Tag = 0;

 protected:
  void showEvent(QShowEvent* event) override;

  virtual void FormShow();
  virtual void Word_SearchChange();
  virtual void DBGrid1DblClick();
  virtual void DBGrid1TitleClick(int column);
  virtual void cdsMainAfterOpen();
  virtual void B_OKClick();
  virtual void B_CancelaClick();
  virtual void B_LocalizaClick();
  virtual void Pesquisar1Click();
  virtual void OK1Click();
  virtual void Cancela1Click();
  virtual void Localizar1Click();

 private:
  void bindSignals();
  void setWordSearchMode(bool on);
  // Runs the statement as it now stands, with the search text bound when a condition uses it.
  void reopen();
  // Goes to the first row; confirms the dialog when the search found exactly one row.
  void settleOnSearchResult();
  QVariant resultValue(int resultField);

  std::unique_ptr<Ui::TF_PesquisaGlobal7> ui;
  GridCursor* gridCursor_;
  SearchStatement statement_;
  QString searchValue_;
};

// The library's one instance: created hidden at load, released at exit, reused by every call.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace vrexa::search
