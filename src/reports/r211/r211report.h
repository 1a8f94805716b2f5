#pragma once

#include <QDate>
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/data/clientdataset.h"
#include "platform/data/query.h"
#include "platform/report/report.h"

namespace vrexa::data {
class Connection;
}

namespace vrexa::r211 {

// The R211 report without its window: the three statements, the in-memory report rows, the
// destination columns and the printed layout. The form's run and the command line both drive
// this one object, so a statement or the layout exists once.
class R211Report : public QObject {
  Q_OBJECT
 public:
  using LogoLoader = std::function<std::optional<QImage>()>;

  R211Report(data::Connection& connection, LogoLoader logoLoader, QObject* parent = nullptr);
  ~R211Report() override;

  // The slaughter date the cell counts use, read at the moment each row is counted.
  std::function<QDate()> slaughterDate;

  // Fetches the rows of a line and a day, shows one column per destination met (at most six),
  // writes their abbreviations into the rows and places the domestic-market column.
  void prepare(double productionLine, const QDate& date);
  // Counts the current report row's sides per shown destination column.
  void PreencheTotaisDestino();
  // Loads the company logo once for the life of this report.
  void ppRelatorioBeforePrint();

  // Counts every row's cells, as the layout does row by row (used when exporting rows).
  void fillAllCounts();
  // The abbreviations of the shown destination columns, in slot order.
  QStringList shownDestinations() const;

  data::Query& Q_Relatorio() { return *qRelatorio_; }
  data::Query& Q_SiglasCabecalho() { return *qSiglas_; }
  data::Query& Q_Totais() { return *qTotais_; }
  data::ClientDataSet& cds_Relatorio() { return *cdsRelatorio_; }
  report::Report& ppRelatorio() { return *report_; }

  // Statements run since this object was made (for measurements).
  int statementsExecuted() const { return statements_; }

 private:
  void fetchRows(double productionLine, const QDate& date);
  void fetchDestinations(double productionLine, const QDate& date);
  void writeTitle(int slot, const QString& sigla);

  data::Query* qRelatorio_;
  data::Provider* dspRelatorio_;
  data::ClientDataSet* cdsRelatorio_;
  data::Query* qSiglas_;
  data::Query* qTotais_;
  report::Report* report_;
  LogoLoader logoLoader_;
  int statements_ = 0;
};

// The SQL text of one of the report's statements, as lines.
QStringList r211Statement(const QString& name);

}  // namespace vrexa::r211
