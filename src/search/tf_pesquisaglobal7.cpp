/*
 * Runs the general look-up. Open wraps the caller's statement in an outer SELECT, runs it,
 * prepares the search bar in word-search mode, shows the dialog modally, then reads the result
 * column from the current row. Title clicks replace the ordering and searches replace the
 * condition; each edits the statement and reopens, and every open hides any ROWID column.
 */
#include "search/tf_pesquisaglobal7.h"

#include <QHeaderView>
#include <QScopeGuard>

#include "platform/ui/guard.h"
#include "search/gridcursor.h"
#include "search/searchbar.h"
#include "ui_searchframe.h"
#include "ui_tf_pesquisaglobal7.h"

namespace vrexa::search {

using ui::guarded;

QPointer<TF_PesquisaGlobal7> F_PesquisaGlobal7;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(data::Connection& connection, QWidget* parent)
    : SearchDialog(connection, parent),
      DataSource1(&cdsMain),
      ui(std::make_unique<Ui::TF_PesquisaGlobal7>()) {
  ui->setupUi(this);
  DataSource1.setObjectName(QStringLiteral("DataSource1"));
  ui->DBGrid1->setModel(&DataSource1);
  ui->DBGrid1->horizontalHeader()->setSectionsClickable(true);
  QFont titleFont = ui->DBGrid1->horizontalHeader()->font();
  titleFont.setBold(true);
  ui->DBGrid1->horizontalHeader()->setFont(titleFont);
  gridCursor_ = new GridCursor(ui->DBGrid1, &cdsMain);
  attach(ui->searchBars, ui->DBGrid1);
  bindGrid();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

void TF_PesquisaGlobal7::bindGrid() {
  // Anywhere in the grid, below the last row too, as the user expects of a pick list.
  onDoubleClickAnywhere(ui->DBGrid1, [this] { DBGrid1DblClick(); });
  connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          guarded([this](int column) { DBGrid1TitleClick(column); }));
  // After the grid model has rebuilt its columns from the new result.
  connect(&cdsMain, &data::DataSet::opened, this, guarded([this] { cdsMainAfterOpen(); }));
}

QVariant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
  cdsMain.close();
  resetStatement(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
  const QString order = trimControls(OrderField);
  // The name is quoted with inner quotes doubled, so a caller's name can never end the quotes.
  if (!order.isEmpty()) statement_.append(QStringLiteral("ORDER BY ") + quoteName(order));
  // The data set is closed however Open ends, whether after the modal loop or on a throw from
  // reopen.
  auto closeAtEnd = qScopeGuard([this] { cdsMain.close(); });
  reopen();

  setWordSearchMode(Style == pgWordSearch);
  if (Style == pgWordSearch) {
    const int rowid = fillColumns(bars().ComboBox1, cdsMain.fieldNames(), QStringLiteral("ROWID"));
    // The default is chosen before ROWID leaves the list, so DefaultField counts it. With ROWID,
    // NAME, CODE, DefaultField 2 picks NAME, which stays chosen when ROWID is removed.
    choose(bars().ComboBox1, DefaultField);
    if (rowid >= 0) bars().ComboBox1->removeItem(rowid);
    choose(bars().ComboBox2, DefaultOperator);
  }
  if (exec() != QDialog::Accepted) return {};
  return resultValue(ResultField);
}

QVariant TF_PesquisaGlobal7::resultValue(int resultField) {
  // A search the database refused leaves the grid empty and the data set closed.
  if (!cdsMain.active()) return {};
  // ResultField is 1-based: 1 reads column 0, and a value past the last column throws.
  requireColumn(resultField - 1);
  if (cdsMain.isEmpty()) return {};
  const QVariant value = cdsMain.field(resultField - 1).value();
  // A null field returns an invalid QVariant, the same value a cancel returns.
  return value.isNull() ? QVariant() : value;
}

void TF_PesquisaGlobal7::FormShow() {
  if (Tag == 1) {
    bars().Word_Search->setFocus();
    bars().Word_Search->selectAll();
  } else {
    ui->DBGrid1->setFocus();
  }
}

void TF_PesquisaGlobal7::B_LocalizaClick() {
  {
    WaitCursor wait;
    // The inner scope restores the cursor before confirmSoleRow can accept the dialog.
    placeSearchCondition();
    reopen();
  }
  confirmSoleRow();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column) {
  if (!cdsMain.active() || column < 0 || column >= cdsMain.fieldCount()) return;
  WaitCursor wait;
  // Only the ordering lines are replaced, so a search condition already in place stays in force.
  statement_.orderBy(quoteName(cdsMain.fieldDef(column).name));
  reopen();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen() {
  for (int i = 0; i < cdsMain.fieldCount(); ++i) {
    if (cdsMain.fieldDef(i).name.toUpper() == QLatin1String("ROWID"))
      ui->DBGrid1->setColumnHidden(i, true);
  }
}

void TF_PesquisaGlobal7::DBGrid1DblClick() {
  B_OKClick();
}

}  // namespace vrexa::search
