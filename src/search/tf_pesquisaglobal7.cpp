#include "search/tf_pesquisaglobal7.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>

#include "platform/core/error.h"
#include "platform/ui/guard.h"
#include "search/gridcursor.h"
#include "search/searchbar.h"
#include "ui_tf_pesquisaglobal7.h"

namespace vrexa::search {

using ui::guarded;

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(data::Connection& connection, QWidget* parent)
    : QDialog(parent),
      query(connection),
      dspMain(query),
      cdsMain(),
      DataSource1(&cdsMain),
      ui(std::make_unique<Ui::TF_PesquisaGlobal7>()) {
  ui->setupUi(this);
  query.setObjectName(QStringLiteral("query"));
  dspMain.setObjectName(QStringLiteral("dspMain"));
  cdsMain.setObjectName(QStringLiteral("cdsMain"));
  DataSource1.setObjectName(QStringLiteral("DataSource1"));
  cdsMain.setProvider(&dspMain);
  ui->DBGrid1->setModel(&DataSource1);
  ui->DBGrid1->horizontalHeader()->setSectionsClickable(true);
  QFont titleFont = ui->DBGrid1->horizontalHeader()->font();
  titleFont.setBold(true);
  ui->DBGrid1->horizontalHeader()->setFont(titleFont);
  gridCursor_ = new GridCursor(ui->DBGrid1, &cdsMain);

  const SearchMenus menus =
      buildSearchMenus(this, ui->Pesquisar1, ui->OK1, ui->Cancela1, ui->Localizar1);
  PopupMenu1 = menus.grid;
  PopupMenu2 = menus.searchBox;
  bindSignals();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

void TF_PesquisaGlobal7::bindSignals() {
  connect(ui->B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
  connect(ui->B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
  connect(ui->B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
  connect(ui->Pesquisar1, &QAction::triggered, this, guarded([this] { Pesquisar1Click(); }));
  connect(ui->OK1, &QAction::triggered, this, guarded([this] { OK1Click(); }));
  connect(ui->Cancela1, &QAction::triggered, this, guarded([this] { Cancela1Click(); }));
  connect(ui->Localizar1, &QAction::triggered, this, guarded([this] { Localizar1Click(); }));
  connect(ui->Word_Search, &QLineEdit::textChanged, this, guarded([this] { Word_SearchChange(); }));
  connect(ui->DBGrid1, &QTableView::doubleClicked, this, guarded([this] { DBGrid1DblClick(); }));
  connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          guarded([this](int column) { DBGrid1TitleClick(column); }));
  // After the grid model has rebuilt its columns from the new result.
  connect(&cdsMain, &data::DataSet::opened, this, guarded([this] { cdsMainAfterOpen(); }));

  auto popupAt = [](QMenu* menu, QWidget* widget) {
    return [menu, widget](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); };
  };
  connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
  connect(ui->DBGrid1, &QWidget::customContextMenuRequested, this,
          popupAt(PopupMenu1, ui->DBGrid1->viewport()));
  connect(ui->Word_Search, &QWidget::customContextMenuRequested, this,
          popupAt(PopupMenu2, ui->Word_Search));

  installSearchKeys(
      this, ui->Word_Search,
      {[this] { Localizar1Click(); }, [this] { OK1Click(); }, [this] { Cancela1Click(); },
       [this] {
         if (ui->Pesquisar1->isEnabled()) Pesquisar1Click();
       }});
}

QVariant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
  cdsMain.close();
  statement_.reset(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
  const QString order = trimControls(OrderField);
  // The name is quoted with inner quotes doubled, so a caller's name can never end the quotes.
  if (!order.isEmpty()) statement_.append(QStringLiteral("ORDER BY ") + quoteName(order));
  searchValue_.clear();
  auto closeAtEnd = qScopeGuard([this] { cdsMain.close(); });
  reopen();

  setWordSearchMode(Style == pgWordSearch);
  if (Style == pgWordSearch) {
    const int rowid = fillColumns(ui->ComboBox1, cdsMain.fieldNames(), QStringLiteral("ROWID"));
    choose(ui->ComboBox1, DefaultField);
    if (rowid >= 0) ui->ComboBox1->removeItem(rowid);
    choose(ui->ComboBox2, DefaultOperator);
  }
  if (exec() != QDialog::Accepted) return {};
  return resultValue(ResultField);
}

void TF_PesquisaGlobal7::setWordSearchMode(bool on) {
  ui->B_Localiza->setVisible(on);
  ui->Panel1->setVisible(on);
  ui->Pesquisar1->setEnabled(on);
  Tag = on ? 1 : 0;
}

QVariant TF_PesquisaGlobal7::resultValue(int resultField) {
  // A search the database refused leaves the grid empty and the data set closed.
  if (!cdsMain.active()) return {};
  if (resultField < 1 || resultField > cdsMain.fieldCount())
    throw Error(QStringLiteral("Índice de lista fora dos limites (%1)").arg(resultField - 1));
  if (cdsMain.isEmpty()) return {};
  const QVariant value = cdsMain.field(resultField - 1).value();
  return value.isNull() ? QVariant() : value;
}

void TF_PesquisaGlobal7::reopen() {
  cdsMain.close();
  query.setSql(statement_.lines());
  if (data::Param* value = query.params().find(kValueParam)) value->setAsString(searchValue_);
  cdsMain.open();
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::guard([this] { FormShow(); });
}

void TF_PesquisaGlobal7::FormShow() {
  if (Tag == 1) {
    ui->Word_Search->setFocus();
    ui->Word_Search->selectAll();
  } else {
    ui->DBGrid1->setFocus();
  }
}

void TF_PesquisaGlobal7::Word_SearchChange() {
  ui->B_Localiza->setEnabled(!ui->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal7::B_LocalizaClick() {
  {
    WaitCursor wait;
    const SearchCondition condition = conditionFrom(
        {ui->ComboBox1, ui->ComboBox2, ui->Word_Search, ui->RadioMaiuscula, ui->RadioMinuscula});
    statement_.placeCondition(condition.line);
    searchValue_ = condition.value;
    reopen();
  }
  settleOnSearchResult();
}

void TF_PesquisaGlobal7::settleOnSearchResult() {
  if (cdsMain.isEmpty()) return;
  cdsMain.first();
  if (cdsMain.recordCount() == 1) B_OKClick();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column) {
  if (!cdsMain.active() || column < 0 || column >= cdsMain.fieldCount()) return;
  WaitCursor wait;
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
void TF_PesquisaGlobal7::B_OKClick() {
  accept();
}
void TF_PesquisaGlobal7::B_CancelaClick() {
  reject();
}
void TF_PesquisaGlobal7::Pesquisar1Click() {
  B_LocalizaClick();
}
void TF_PesquisaGlobal7::OK1Click() {
  B_OKClick();
}
void TF_PesquisaGlobal7::Cancela1Click() {
  B_CancelaClick();
}

void TF_PesquisaGlobal7::Localizar1Click() {
  B_LocalizaClick();
  ui->DBGrid1->setFocus();
}

}  // namespace vrexa::search
