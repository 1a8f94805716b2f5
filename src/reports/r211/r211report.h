#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVector>
#include <memory>

#include "framework/reportdefinition.h"
#include "platform/data/clientdataset.h"
#include "platform/data/query.h"
#include "platform/report/report.h"
#include "reports/r211/destinationcolumns.h"

namespace vrexa::data {
class Connection;
}

namespace vrexa::r211 {

struct R211DayData;

// The R211 report without its window: the three statements, the in-memory report rows, the
// destination columns and the printed layout. The form's run and the command line both drive
// this one object, so a statement or the layout exists once.
//
// A run costs at most three statements whatever the number of chamber openings: the rows, the
// destinations, and every cell count of the day at once. On the plant's server each statement is
// a network round trip, so the counts are fetched once per run and the detail band only reads
// them: laying the report out again (printing from the preview) asks the database nothing and
// prints exactly what the preview showed.
class R211Report : public framework::ReportDefinition {
  Q_OBJECT
 public:
  // The logo is the session's picture of the company that owns the line.
  explicit R211Report(data::Connection& connection, QObject* parent = nullptr);
  R211Report(data::Connection& connection, LogoLoader logoLoader, QObject* parent = nullptr);
  ~R211Report() override;

  // The run's parameters: the line (ID_LINHA_PRODUCAO) and the slaughter day (DATA_ABATE).
  static framework::ReportParameters parameters(double productionLine, const QDate& date);

  // A destination of the day and the sides a row sent there.
  struct DestinationCount {
    QString sigla;
    double id;
    double count;
  };

  // Fetches the rows of a line and a day, shows one column per destination met (at most six),
  // writes their abbreviations into the rows, places the domestic-market column, fetches the
  // day's cell counts and names the destinations beyond the six under the totals, in the
  // preview's status line and in the report's table. Names the report's files after the line
  // and the day.
  void prepare(double productionLine, const QDate& date);
  // The same from the run's parameters.
  void run(const framework::ReportParameters& parameters) override;
  // The same for a day whose rows and cells a period fetched already: no statement runs.
  void prepare(const QVector<data::FieldDef>& fields, const R211DayData& day);
  // Fills the current report row's cells, one per shown destination column, from the run's
  // counts (the detail band's before-print event).
  void PreencheTotaisDestino();
  // Loads the company logo once for the life of this report, and again after the documents are
  // named after another company (the report's before-print event).
  void ppRelatorioBeforePrint();

  // Fills every row's cells, as the layout does row by row (used when exporting rows).
  void fillAllCounts();
  // The abbreviations of the shown destination columns, in slot order.
  QStringList shownDestinations() const;
  // Every destination of the day in the database's order, with the current row's sides.
  QVector<DestinationCount> rowDestinations() const;
  // "Outros destinos: UE 49, HKG 3": the destinations without a column and their sides over
  // the day; empty when every destination has a column.
  QString otherDestinationsLine() const;

  data::Query& Q_Relatorio() { return rowQuery(); }
  data::Query& Q_SiglasCabecalho() { return *qSiglas_; }
  data::Query& Q_Totais() { return *qTotais_; }
  data::ClientDataSet& cds_Relatorio() { return rows(); }
  report::Report& ppRelatorio() { return report(); }

 private:
  struct Destination {
    QString sigla;
    double id;
  };
  // An opening's sides per destination of the day.
  using Counts = QVector<double>;

  void fetchDestinations(double productionLine, const QDate& date);
  void fetchCounts(double productionLine, const QDate& date);
  void fitColumns();
  void writeTitles();
  void nameFiles(double productionLine, const QDate& date);
  void showOtherDestinations();
  void showTableColumn(int destination, int column);
  int shownCount() const;
  const Counts* rowCounts() const;
  double dayTotal(int destination) const;

  void setUp();

  data::ClientDataSet* cdsRelatorio_;
  data::Query* qSiglas_;
  data::Query* qTotais_;
  report::Report* report_;
  QVector<Destination> destinations_;  // every destination of the day, in the database's order
  QHash<double, Counts> counts_;       // by opening
  QVector<data::Field> totalFields_;   // TOTAL1.. of the shown slots, then the opening's key
};

// Where the report's statements and layouts live.
const framework::ReportDefinition::Resources& r211Resources();
// The SQL text of one of the report's statements, as lines.
QStringList r211Statement(const QString& name);
// Builds a report's bands and elements from one of the R211 layout files (the day's report by
// default), at their design values.
void loadR211Layout(report::Report& report, const QString& layout = QStringLiteral("ppRelatorio"));

}  // namespace vrexa::r211
