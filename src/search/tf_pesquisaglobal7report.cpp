/*
 * Runs the report look-up, which returns one value or, in multi-selection mode, the values of
 * every marked row. Callers fill parametrosPesquisa and call Open; prepare runs the statement once
 * to learn its columns, binds them to the slot grid in order, decides whether the active/inactive
 * filter shows, and sets up the column list. Every search rebuilds the statement from the caller's
 * SQL, adds the search condition and, when the filter shows, a flag line, then reopens. A sort
 * proxy orders the grid, and the grid cursor maps view rows back to data set rows.
 */
#include "search/tf_pesquisaglobal7report.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <algorithm>

#include "platform/core/error.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "search/gridcursor.h"
#include "search/searchbar.h"
#include "search/slotgrid.h"
#include "ui_searchframe.h"
#include "ui_tf_pesquisaglobal7report.h"

namespace vrexa::search {

using ui::guarded;

QPointer<TF_PesquisaGlobal7Report> F_PesquisaGlobal7Report;

namespace {

// The multi-selection mark column; a value of 1.0 means the row is picked.
const QString kMarkField = QStringLiteral("SEL");

// The flag column as the filter line writes it: a plain name as the caller gave it (Oracle reads
// it in upper case), anything else quoted so that it cannot act as SQL.
QString flagColumnSql(const QString& name) {
  // Example: ATIVO or fl_ativo go in bare, while "Ativo X" is quoted.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
  return plain.match(name).hasMatch() ? name : quoteName(name);
}

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(data::Connection& connection, QWidget* parent)
    : SearchDialog(connection, parent), ui(std::make_unique<Ui::TF_PesquisaGlobal7Report>()) {
  ui->setupUi(this);

  DataSource1 = new SlotGridModel(&cdsMain, this);
  DataSource1->setObjectName(QStringLiteral("DataSource1"));
  gridOrder_ = new QSortFilterProxyModel(this);
  gridOrder_->setSourceModel(DataSource1);
  gridOrder_->setSortRole(SlotGridModel::kSortRole);
  // The mark buttons visit the rows in a snapshot of this order; marking never re-sorts.
  gridOrder_->setDynamicSortFilter(false);
  QTableView* grid = ui->cxGrid1;
  grid->setModel(gridOrder_);
  grid->setItemDelegate(new SlotGridDelegate(
      [this](const QModelIndex& index) { return rowIsInactive(index); }, grid));
  // -1 starts with no sort indicator, so rows keep the statement's order until a title is clicked.
  grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grid->setSortingEnabled(true);
  grid->setColumnWidth(SlotGridModel::kCheckSlot, 41);
  grid->setColumnHidden(SlotGridModel::kFlagSlot, true);
  // Given the proxy, the cursor can map view rows to data set rows.
  gridCursor_ = new GridCursor(grid, &cdsMain, gridOrder_);

  ui->b_SelecionarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  ui->b_DesmarcarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  ui->b_InverterSelecao->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

  attach(ui->searchBars, grid);
  bindSignals();
  // Starts from default parameters, before any caller fills them.
  LimparParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::bindSignals() {
  connect(ui->cxGrid1, &QTableView::doubleClicked, this,
          guarded([this] { cxGrid1DBTableView1DblClick(); }));
  // A box whose state changes in code reacts as to a click.
  connect(bars().chkAtivos, &QCheckBox::toggled, this, guarded([this] { chkAtivosClick(); }));
  connect(bars().chkInativos, &QCheckBox::toggled, this, guarded([this] { chkInativosClick(); }));
  connect(ui->b_SelecionarTodos, &QToolButton::clicked, this,
          guarded([this] { b_SelecionarTodosClick(); }));
  connect(ui->b_DesmarcarTodos, &QToolButton::clicked, this,
          guarded([this] { b_DesmarcarTodosClick(); }));
  connect(ui->b_InverterSelecao, &QToolButton::clicked, this,
          guarded([this] { b_InverterSelecaoClick(); }));
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
  std::optional<QStringList> result;
  try {
    prepare();
    if (exec() == QDialog::Accepted) {
      result.emplace();
      // The list exists before fillResult runs, so a throw from it returns the values gathered so
      // far.
      fillResult(*result);
      LimparParametros();
    }
    cdsMain.close();
  } catch (const std::exception&) {
    // The caller learns of a failure only by the missing (or partial) list.
    LimparParametros();
  }
  return result;
}

void TF_PesquisaGlobal7Report::prepare() {
  TParametrosPesquisa& p = parametrosPesquisa;
  const bool multi = p.utilizaMultiplasSelecao;
  ui->pnlMultiplasSelecao->setVisible(multi);
  ui->cxGrid1->setColumnHidden(SlotGridModel::kCheckSlot, !multi);
  // The statement must run first, because flagColumn and the column list both read the result's
  // column names.
  MontarConsulta();
  p.nomeCampoAtivo = flagColumn();
  bars().pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
  // filterShown reads the panel set just above, so the flag slot is bound only when a flag column
  // exists.
  if (filterShown()) DataSource1->bind(SlotGridModel::kFlagSlot, p.nomeCampoAtivo);
  setWordSearchMode(true);

  // In multi mode the first result column goes to the check slot and the rest to slots 1 onward;
  // SEL, CODE, NAME fill slots 0, 1 and 2.
  bindSlots(multi);
  QComboBox* columns = bars().ComboBox1;
  const int flag = fillColumns(columns, cdsMain.fieldNames(), p.nomeCampoAtivo);
  int mark = -1;
  if (multi) {
    for (int i = 0; i < columns->count(); ++i)
      if (columns->itemText(i).toUpper() == kMarkField) mark = i;
  }
  if (flag >= 0) {
    columns->removeItem(flag);
    // Removing the flag moves every later entry up by one, so the mark's position follows: with
    // the flag at 1 and the mark at 3, the mark becomes 2.
    if (mark > flag) --mark;
  }
  const int k = columns->count();
  // In multi mode k still counts the mark entry, which shows as the check slot rather than as a
  // text slot, hence k - 1; at most slots 1 to 9 show. Example: multi with SEL, CODE, NAME and
  // ATIVO as the flag leaves k = 3 and shows slots 1 and 2.
  const int lastShown = std::min(multi ? k - 1 : k, 9);
  for (int slot = 1; slot <= 9; ++slot) ui->cxGrid1->setColumnHidden(slot, slot > lastShown);
  if (multi) DataSource1->setCaption(SlotGridModel::kCheckSlot, QString());
  fitColumns(k);
  // The mark leaves the list only after the slots are sized, so the default positions below count
  // neither the flag nor the mark.
  if (mark >= 0) columns->removeItem(mark);

  choose(columns, p.DefaultField.toInt());
  choose(bars().ComboBox2, p.DefaultOperator.toInt());
}

QString TF_PesquisaGlobal7Report::flagColumn() const {
  const QString& given = parametrosPesquisa.nomeCampoAtivo;
  if (!given.isEmpty()) return given;
  // The letters alone are not enough: a statement that filters on 'INATIVO' has no such column,
  // and a filter on a column the result lacks would make every search fail.
  const QString name = QStringLiteral("ATIVO");
  if (!parametrosPesquisa.Sql.toUpper().contains(name)) return QString();
  const QStringList columns = cdsMain.fieldNames();
  const bool delivered = std::any_of(columns.begin(), columns.end(), [&](const QString& column) {
    return column.toUpper() == name;
  });
  return delivered ? name : QString();
}

void TF_PesquisaGlobal7Report::bindSlots(bool multi) {
  const QStringList names = cdsMain.fieldNames();
  const int first = multi ? 0 : 1;
  // Example: multi mode with 11 columns fills slots 0 to 10, while 12 columns throw before
  // anything is bound.
  if (first + names.size() > SlotGridModel::kSlots)
    throw Error(QStringLiteral("A pesquisa tem mais colunas do que a grade comporta."));
  for (int i = 0; i < names.size(); ++i) DataSource1->bind(first + i, names.at(i));
}

void TF_PesquisaGlobal7Report::fitColumns(int shownColumns) {
  QHeaderView* header = ui->cxGrid1->horizontalHeader();
  if (shownColumns > 3) {
    header->setSectionResizeMode(QHeaderView::Interactive);
    ui->cxGrid1->resizeColumnsToContents();
    // After fitting, a first text slot narrower than 50 pixels is widened to 50.
    if (ui->cxGrid1->columnWidth(1) < 50) ui->cxGrid1->setColumnWidth(1, 50);
  } else {
    // Three or fewer columns share the grid's width.
    header->setSectionResizeMode(QHeaderView::Stretch);
  }
}

void TF_PesquisaGlobal7Report::MontarConsulta() {
  cdsMain.close();
  // Returns to the five base lines around the caller's SQL and runs them, so each search starts
  // without the previous condition or flag line.
  resetStatement(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                 QStringLiteral(") T "));
  reopen();
}

void TF_PesquisaGlobal7Report::LimparParametros() {
  parametrosPesquisa = TParametrosPesquisa{};
}

bool TF_PesquisaGlobal7Report::filterShown() const {
  return !bars().pnlAtivo->isHidden();
}

QString TF_PesquisaGlobal7Report::flagLine() const {
  const bool active = bars().chkAtivos->isChecked();
  const bool inactive = bars().chkInativos->isChecked();
  // With both boxes ticked there is no filter; one box gives " AND ATIVO = 1 " for active only or
  // " AND ATIVO = 0 " for inactive only.
  if (active && inactive) return QString();
  return QStringLiteral(" AND %1 = %2 ")
      .arg(flagColumnSql(parametrosPesquisa.nomeCampoAtivo), active ? "1" : "0");
}

void TF_PesquisaGlobal7Report::search(bool confirmOneRow) {
  if (filterShown() && !bars().chkAtivos->isChecked() && !bars().chkInativos->isChecked()) {
    // With the filter shown and both boxes clear, no row could match, so no search runs.
    ui::showInformation(kMsgNoSituation);
    return;
  }
  MontarConsulta();
  {
    WaitCursor wait;
    placeSearchCondition();
    // The flag line is appended after the ORDER BY marker comment and continues, with AND, the
    // WHERE condition placed just above.
    if (filterShown()) statement_.append(flagLine());
    reopen();
  }
  if (confirmOneRow) confirmSoleRow();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
  // A search started from a filter box never confirms a single row; one started by the button, the
  // menu or the keys does.
  search(!vAtualizandoCheck);
}

void TF_PesquisaGlobal7Report::searchFromFilter() {
  vAtualizandoCheck = true;
  // The flag is cleared however the search ends, a throw included.
  auto clear = qScopeGuard([this] { vAtualizandoCheck = false; });
  B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick() {
  searchFromFilter();
}
void TF_PesquisaGlobal7Report::chkInativosClick() {
  searchFromFilter();
}

void TF_PesquisaGlobal7Report::FormShow() {
  vAtualizandoCheck = false;
  bars().chkAtivos->setChecked(true);
  // Whenever a box's state changes, setting it runs a filter search through the toggled handlers.
  bars().chkInativos->setChecked(false);
  bars().Word_Search->setFocus();
  bars().Word_Search->selectAll();
  // The modal loop has not started yet: a one-row result waits for the user's confirmation.
  search(false);
}

void TF_PesquisaGlobal7Report::done(int result) {
  // Cancel, Esc or closing the window clears the parameters; an accepted Open clears them after
  // reading the result.
  if (result != QDialog::Accepted) LimparParametros();
  QDialog::done(result);
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
  if (!cdsMain.active() || cdsMain.isEmpty()) return;
  if (!ui->pnlMultiplasSelecao->isHidden()) {
    cdsMain.edit();
    // The double-clicked row is marked before accepting, so it is among the returned values even
    // if the user never ticked it.
    cdsMain.fieldByName(kMarkField).setValue(1.0);
    cdsMain.post();
  }
  B_OKClick();
}

void TF_PesquisaGlobal7Report::markRows(const std::function<double(qint64)>& newMark) {
  if (!cdsMain.active() || cdsMain.isEmpty()) return;
  const int remembered = cdsMain.currentRow();
  // The display order is copied before any mark changes; with dynamic sorting off, marking does
  // not reorder the view during the loop.
  QList<int> displayOrder;
  for (int row = 0; row < gridOrder_->rowCount(); ++row)
    displayOrder << gridCursor_->dataSetRow(row);
  for (int row : displayOrder) {
    if (!cdsMain.active()) cdsMain.open();
    cdsMain.moveTo(row);
    cdsMain.edit();
    data::Field mark = cdsMain.fieldByName(kMarkField);
    mark.setValue(newMark(mark.asInteger()));
    cdsMain.post();
  }
  // Returns the current row to where the user was.
  cdsMain.moveTo(remembered);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() {
  markRows([](qint64) { return 1.0; });
}
void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() {
  markRows([](qint64) { return 0.0; });
}
void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() {
  // Any non-zero mark counts as marked: 0 becomes 1, and every other value becomes 0.
  markRows([](qint64 mark) { return mark == 0 ? 1.0 : 0.0; });
}

void TF_PesquisaGlobal7Report::fillResult(QStringList& result) {
  if (!cdsMain.active() || cdsMain.isEmpty()) return;
  const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
  // In multi mode the column index moves one further: ResultField 2 reads column 3.
  const int column = multi ? ResultField + 1 : ResultField;
  requireColumn(column);
  // Reads one value from the current row when not in multi mode, or when only one row was found,
  // whatever its mark.
  if (!multi || cdsMain.recordCount() == 1) {
    result << valueText(cdsMain.field(column).value());
    return;
  }
  const int mark = cdsMain.fieldIndex(kMarkField);
  if (mark < 0) throw Error(QStringLiteral("Campo '%1' não encontrado").arg(kMarkField));
  for (int row = 0; row < cdsMain.recordCount(); ++row) {
    // Marked rows are gathered in data set order, not in the grid's sort order, and only a mark of
    // exactly 1 counts.
    if (cdsMain.value(row, mark).toDouble() == 1.0) result << valueText(cdsMain.value(row, column));
  }
}

bool TF_PesquisaGlobal7Report::rowIsInactive(const QModelIndex& viewIndex) const {
  if (!filterShown()) return false;
  const int row = gridCursor_->dataSetRow(viewIndex.row());
  // Any flag text other than "1", null included, paints the row red.
  return DataSource1->text(row, SlotGridModel::kFlagSlot) != QLatin1String("1");
}

}  // namespace vrexa::search
