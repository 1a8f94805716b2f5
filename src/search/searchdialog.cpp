/*
 * Implements what both look-up dialogs share: a query feeds a provider, which feeds the client
 * data set the grids show, and the statement is kept as lines that reopen runs. A subclass builds
 * its layout and then calls attach, which builds the two context menus and connects the bars'
 * buttons, actions, search box and keys to the virtual handlers through the event guard. A search
 * is placeSearchCondition followed by reopen, and resetStatement drops any condition along with
 * its text.
 */
#include "search/searchdialog.h"

#include <QMenu>
#include <QTableView>

#include "platform/core/error.h"
#include "platform/ui/guard.h"
#include "search/searchbar.h"
#include "search/searchframe.h"
#include "ui_searchframe.h"

namespace vrexa::search {

using ui::guarded;

SearchDialog::SearchDialog(data::Connection& connection, QWidget* parent)
    : QDialog(parent), query(connection), dspMain(query) {
  query.setObjectName(QStringLiteral("query"));
  dspMain.setObjectName(QStringLiteral("dspMain"));
  cdsMain.setObjectName(QStringLiteral("cdsMain"));
  // The chain is wired in order: the provider reads from the query, and the data set reads from
  // the provider.
  cdsMain.setProvider(&dspMain);
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::attach(SearchFrame* frame, QTableView* grid) {
  frame_ = frame;
  grid_ = grid;
  // bars() dereferences frame_, so it works only after the assignment above; every handler depends
  // on attach having run first.
  Ui::SearchFrame& b = bars();
  const SearchMenus menus = buildSearchMenus(this, b.Pesquisar1, b.OK1, b.Cancela1, b.Localizar1);
  PopupMenu1 = menus.grid;
  PopupMenu2 = menus.searchBox;
  bindSignals();
}

Ui::SearchFrame& SearchDialog::bars() const {
  return frame_->ui();
}

void SearchDialog::bindSignals() {
  Ui::SearchFrame& b = bars();
  connect(b.B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
  connect(b.B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
  connect(b.B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
  connect(b.Pesquisar1, &QAction::triggered, this, guarded([this] { Pesquisar1Click(); }));
  connect(b.OK1, &QAction::triggered, this, guarded([this] { OK1Click(); }));
  connect(b.Cancela1, &QAction::triggered, this, guarded([this] { Cancela1Click(); }));
  connect(b.Localizar1, &QAction::triggered, this, guarded([this] { Localizar1Click(); }));
  connect(b.Word_Search, &QLineEdit::textChanged, this, guarded([this] { Word_SearchChange(); }));

  auto popupAt = [](QMenu* menu, QWidget* widget) {
    return [menu, widget](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); };
  };
  connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
  // For a scroll area such as the grid, context-menu positions are in viewport coordinates, so
  // they are mapped from the viewport.
  connect(grid_, &QWidget::customContextMenuRequested, this,
          popupAt(PopupMenu1, grid_->viewport()));
  connect(b.Word_Search, &QWidget::customContextMenuRequested, this,
          popupAt(PopupMenu2, b.Word_Search));

  installSearchKeys(
      this, b.Word_Search,
      {[this] { Localizar1Click(); }, [this] { OK1Click(); }, [this] { Cancela1Click(); },
       [this] {
         // F3 searches only in word-search mode, because setWordSearchMode enables Pesquisar1 only
         // then.
         if (bars().Pesquisar1->isEnabled()) Pesquisar1Click();
       }});
}

void SearchDialog::setWordSearchMode(bool on) {
  Ui::SearchFrame& b = bars();
  b.B_Localiza->setVisible(on);
  b.Panel1->setVisible(on);
  b.Pesquisar1->setEnabled(on);
  // TF_PesquisaGlobal7's FormShow reads Tag to choose whether the search box or the grid gets the
  // focus.
  Tag = on ? 1 : 0;
}

void SearchDialog::resetStatement(const QString& head, const QString& sql, const QString& tail) {
  statement_.reset(head, sql, tail);
  // The old text goes with the condition, so a reopen before the next search binds no stale value.
  searchValue_.clear();
}

void SearchDialog::placeSearchCondition() {
  Ui::SearchFrame& b = bars();
  const SearchCondition condition =
      conditionFrom({b.ComboBox1, b.ComboBox2, b.Word_Search, b.RadioMaiuscula, b.RadioMinuscula});
  statement_.placeCondition(condition.line);
  searchValue_ = condition.value;
}

void SearchDialog::reopen() {
  // Closing first lets the new lines replace the SQL of a data set that may still be open; open
  // can throw the database's error.
  cdsMain.close();
  query.setSql(statement_.lines());
  // A statement with no search condition has no such parameter, and then nothing is bound.
  if (data::Param* value = query.params().find(kValueParam)) value->setAsString(searchValue_);
  cdsMain.open();
}

void SearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs after the base handling, and an exception from it goes to the event guard rather
  // than out of the event.
  ui::guard([this] { FormShow(); });
}

void SearchDialog::Word_SearchChange() {
  bars().B_Localiza->setEnabled(!bars().Word_Search->text().isEmpty());
}

void SearchDialog::confirmSoleRow() {
  if (cdsMain.isEmpty()) return;
  cdsMain.first();
  // Example: a single row found accepts the dialog at once, while three rows leave the cursor on
  // the first.
  if (cdsMain.recordCount() == 1) B_OKClick();
}

void SearchDialog::requireColumn(int column) const {
  // column is 0-based: with 3 result columns, 0 to 2 pass, and 3 or -1 throw.
  if (column < 0 || column >= cdsMain.fieldCount())
    throw Error(QStringLiteral("Índice de lista fora dos limites (%1)").arg(column));
}

void SearchDialog::B_OKClick() {
  accept();
}
void SearchDialog::B_CancelaClick() {
  reject();
}
void SearchDialog::Pesquisar1Click() {
  B_LocalizaClick();
}
void SearchDialog::OK1Click() {
  B_OKClick();
}
void SearchDialog::Cancela1Click() {
  B_CancelaClick();
}

void SearchDialog::Localizar1Click() {
  B_LocalizaClick();
  // The menu search also moves the focus to the grid, which the tool-bar button does not.
  grid_->setFocus();
}

}  // namespace vrexa::search
