#pragma once

#include <QPointer>
#include <QVariant>
#include <memory>

#include "platform/data/datasetmodel.h"
#include "search/searchdialog.h"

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
class TF_PesquisaGlobal7 : public SearchDialog {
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

  data::DataSetModel DataSource1;

 protected:
  void FormShow() override;
  void B_LocalizaClick() override;
  virtual void DBGrid1DblClick();
  virtual void DBGrid1TitleClick(int column);
  virtual void cdsMainAfterOpen();

 private:
  void bindGrid();
  // Goes to the first row; confirms the dialog when the search found exactly one row.
  QVariant resultValue(int resultField);

  std::unique_ptr<Ui::TF_PesquisaGlobal7> ui;
  GridCursor* gridCursor_;
};

// The library's one instance, created hidden at start-up and reused by every call; the library
// context owns it.
extern QPointer<TF_PesquisaGlobal7> F_PesquisaGlobal7;

}  // namespace vrexa::search
