#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "search/searchdialog.h"
#include "search/tf_pesquisaglobal7.h"

class QSortFilterProxyModel;

namespace Ui {
class TF_PesquisaGlobal7Report;
}

namespace vrexa::search {

class GridCursor;
class SlotGridModel;

// The call parameters of the multi-selection dialog; valid for one call.
struct TParametrosPesquisa {
  QString Sql;
  QVariant ResultField = 1;      // not read: the dialog's own ResultField chooses the column
  QVariant DefaultField = 2;     // 1-based, among the searchable columns
  QVariant DefaultOperator = 3;  // 1-based in the operator list ("Contendo")
  QString nomeCampoAtivo;        // the active-flag column, upper case; "" for none
  pgStyle Style = pgWordSearch;  // not read: the dialog always searches by word
  bool utilizaMultiplasSelecao = false;
};

// The look-up dialog of report parameters: pick one value or mark several rows, optionally
// filtered to active or inactive rows. One instance is reused by every call.
class TF_PesquisaGlobal7Report : public SearchDialog {
  Q_OBJECT
 public:
  static inline const QString kMsgNoSituation =
      QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");

  explicit TF_PesquisaGlobal7Report(data::Connection& connection, QWidget* parent = nullptr);
  ~TF_PesquisaGlobal7Report() override;

  // Runs `parametrosPesquisa` modally. Returns no list on cancel or when the call fails; on OK,
  // the text of the result column of the current row (single selection) or of every marked row
  // (multi-selection; the one row when only one was found). A null value gives an empty entry.
  // The parameters are back at their defaults afterwards. Never throws.
  std::optional<QStringList> Open();

  // Back to the five base lines with the caller's statement, and opened on them.
  void MontarConsulta();
  void LimparParametros();

  TParametrosPesquisa parametrosPesquisa;
  // 0-based position of the result column among the data columns (the mark column not counted).
  int ResultField = 0;

 protected:
  void done(int result) override;

  void FormShow() override;
  void B_LocalizaClick() override;
  virtual void cxGrid1DBTableView1DblClick();
  virtual void chkAtivosClick();
  virtual void chkInativosClick();
  virtual void b_SelecionarTodosClick();
  virtual void b_DesmarcarTodosClick();
  virtual void b_InverterSelecaoClick();

 private:
  void bindSignals();
  void prepare();
  // The flag column: the caller's, or ATIVO when the statement names it and delivers it.
  QString flagColumn() const;
  void bindSlots(bool multi);
  void fitColumns(int shownColumns);
  void search(bool confirmOneRow);
  void searchFromFilter();
  QString flagLine() const;
  void markRows(const std::function<double(qint64)>& newMark);
  void fillResult(QStringList& result);
  bool rowIsInactive(const QModelIndex& viewIndex) const;
  bool filterShown() const;

  std::unique_ptr<Ui::TF_PesquisaGlobal7Report> ui;
  SlotGridModel* DataSource1;
  QSortFilterProxyModel* gridOrder_;
  GridCursor* gridCursor_;
  bool vAtualizandoCheck = false;
};

// The library's one instance, created hidden at start-up and reused by every call; the library
// context owns it.
extern QPointer<TF_PesquisaGlobal7Report> F_PesquisaGlobal7Report;

}  // namespace vrexa::search
