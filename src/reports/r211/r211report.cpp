#include "reports/r211/r211report.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/report/displayformat.h"
#include "reports/r211/r211period.h"

static void initR211Resources() {
  Q_INIT_RESOURCE(r211_sql);
  Q_INIT_RESOURCE(r211_layout);
}

namespace vrexa::r211 {

namespace {

// The chamber opening a report row stands for and a cell count belongs to.
const QString kOpeningKey = QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA");
// The summary band's line that names the destinations without a column.
const QString kOthersLabel = QStringLiteral("ppTxtOutrosDestinos");
// The counts' display format, as the printed cells and totals have it.
const QString kCountFormat = QStringLiteral("#,0;-#,0");
// The table's columns of the destinations without a printed column lie beyond the page.
constexpr double kTableColumnsLeftMm = 200;
constexpr double kTableColumnMm = 12;

// "ppTabCelula1": an element of the table's first column beyond the printed ones.
QString tableColumnName(const char* part, int column) {
  return QStringLiteral("ppTab%1%2").arg(QLatin1String(part)).arg(column);
}

void ensureResources() {
  static const bool done = (initR211Resources(), true);
  Q_UNUSED(done);
}

}  // namespace

// The documents are named after the company that owns the line, whichever company the session
// is in (the line list offers the lines of every company the user may work with): no document
// shows one company's name over another's data.
const framework::ReportDefinition::Resources& r211Resources() {
  static const framework::ReportDefinition::Resources resources{
      QStringLiteral("r211"), QStringLiteral("ppRelatorio"), QStringLiteral("Q_Relatorio"),
      QStringLiteral("Q_EmpresaLinha"), &ensureResources};
  return resources;
}

QStringList r211Statement(const QString& name) {
  return framework::ReportDefinition::statement(r211Resources(), name);
}

void loadR211Layout(report::Report& report, const QString& layout) {
  framework::ReportDefinition::loadLayout(r211Resources(), report, layout);
}

R211Report::R211Report(data::Connection& connection, QObject* parent)
    : ReportDefinition(connection, r211Resources(), parent) {
  setUp();
}

R211Report::R211Report(data::Connection& connection, LogoLoader logoLoader, QObject* parent)
    : ReportDefinition(connection, r211Resources(), std::move(logoLoader), parent) {
  setUp();
}

framework::ReportParameters R211Report::parameters(double productionLine, const QDate& date) {
  return {{QStringLiteral("ID_LINHA_PRODUCAO"), productionLine},
          {QStringLiteral("DATA_ABATE"), date}};
}

void R211Report::setUp() {
  cdsRelatorio_ = &rows();
  report_ = &report();
  qSiglas_ = new data::Query(connection(), this);
  qTotais_ = new data::Query(connection(), this);
  qSiglas_->setObjectName("Q_SiglasCabecalho");
  qSiglas_->setSql(statement("Q_SiglasCabecalho"));
  qTotais_->setObjectName("Q_Totais");
  qTotais_->setSql(statement("Q_Totais"));

  report::DocumentInfo info = report_->documentInfo();
  info.shortName = QStringLiteral("R211");
  info.title = QStringLiteral("Relatório Mapeamento Rebaixamento PH e Maturação");
  report_->setDocumentInfo(info);
  report_->element(kOthersLabel).visible = false;
  // The report's named before-print event; the logo as the report type loads it.
  report_->setBeforePrint([this] { ppRelatorioBeforePrint(); });
  report_->band(report::BandKind::Detail).beforePrint = [this] { PreencheTotaisDestino(); };
}

R211Report::~R211Report() = default;

void R211Report::run(const framework::ReportParameters& parameters) {
  prepare(parameters.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble(),
          parameters.value(QStringLiteral("DATA_ABATE")).toDate());
}

void R211Report::prepare(double productionLine, const QDate& date) {
  destinations_.clear();
  counts_.clear();
  totalFields_.clear();
  ReportDefinition::run(parameters(productionLine, date));
  fetchDestinations(productionLine, date);
  fitColumns();
  fetchCounts(productionLine, date);
  showOtherDestinations();
  nameFiles(productionLine, date);
  cdsRelatorio_->first();
}

void R211Report::prepare(const QVector<data::FieldDef>& fields, const R211DayData& day) {
  destinations_.clear();
  counts_.clear();
  totalFields_.clear();
  cdsRelatorio_->close();
  cdsRelatorio_->assign(fields, day.rows);
  for (const R211Destination& d : day.destinations) destinations_.push_back({d.sigla, d.id});
  fitColumns();
  for (auto cells = day.cells.cbegin(); cells != day.cells.cend(); ++cells) {
    Counts& counts = *counts_.insert(cells.key(), Counts(destinations_.size()));
    for (int i = 0; i < destinations_.size(); ++i) counts[i] = cells->value(destinations_[i].id);
  }
  showOtherDestinations();
  cdsRelatorio_->first();
}

// Shows one column per destination, writes their abbreviations into the rows and places the
// domestic-market column behind them.
void R211Report::fitColumns() {
  ReportGeometry geometry(*report_);
  DestinationColumns columns(geometry);
  columns.reset();
  for (int slot = 1; slot <= shownCount(); ++slot) columns.showSlot(slot);
  writeTitles();
  columns.placeMarketColumn();
}

// Every destination of the day, in the order the database gives them: the first six get a
// column, the rest are named under the totals.
void R211Report::fetchDestinations(double productionLine, const QDate& date) {
  qSiglas_->close();
  qSiglas_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qSiglas_->paramByName("DATA_ABATE").setAsDate(date);
  qSiglas_->open();
  const data::Field sigla = qSiglas_->fieldByName("SIGLA");
  const data::Field id = qSiglas_->fieldByName("ID_DESTINO_ABATE");
  for (qSiglas_->first(); !qSiglas_->eof(); qSiglas_->next())
    destinations_.push_back({sigla.asString(), id.asFloat()});
}

int R211Report::shownCount() const {
  return std::min(int(destinations_.size()), DestinationColumns::kSlots);
}

// Every opening's sides per destination for the line and day, in one statement, kept by opening
// in the destinations' order. Nothing to count when the day has no row or no destination.
void R211Report::fetchCounts(double productionLine, const QDate& date) {
  if (cdsRelatorio_->isEmpty() || destinations_.isEmpty()) return;
  QHash<double, int> position;
  for (int i = 0; i < destinations_.size(); ++i) position.insert(destinations_[i].id, i);
  qTotais_->close();
  qTotais_->paramByName("DATA_ABATE").setAsDate(date);
  qTotais_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qTotais_->open();
  const data::Field opening = qTotais_->fieldByName(kOpeningKey);
  const data::Field destination = qTotais_->fieldByName("ID_DESTINO_ABATE");
  const data::Field count = qTotais_->fieldByName("QTDE");
  for (qTotais_->first(); !qTotais_->eof(); qTotais_->next()) {
    const auto at = position.constFind(destination.asFloat());
    if (at == position.constEnd()) continue;
    auto it = counts_.find(opening.asFloat());
    if (it == counts_.end()) it = counts_.insert(opening.asFloat(), Counts(destinations_.size()));
    (*it)[*at] = count.asFloat();
  }
  qTotais_->close();
}

// The title column holds four characters; a longer abbreviation is cut to fit it. Every row
// shares its slot's one title text.
void R211Report::writeTitles() {
  if (destinations_.isEmpty()) return;
  QVector<data::Field> fields;
  QStringList titles;
  for (int slot = 1; slot <= shownCount(); ++slot) {
    fields << cdsRelatorio_->fieldByName(DestinationColumns::slotName("CABECALHO", slot));
    const int size = fields.last().def().size > 0 ? fields.last().def().size : 4;
    titles << destinations_[slot - 1].sigla.left(size);
  }
  for (cdsRelatorio_->first(); !cdsRelatorio_->eof(); cdsRelatorio_->next()) {
    cdsRelatorio_->edit();
    for (int i = 0; i < fields.size(); ++i) fields[i].setAsString(titles[i]);
    cdsRelatorio_->post();
  }
}

// "R211 - Linha 1 - 17-12-2026.pdf": a file, a print job or a shared printer's queue tells one
// run from another.
void R211Report::nameFiles(double productionLine, const QDate& date) {
  QString name = QStringLiteral("R211 - Linha %1").arg(QString::number(productionLine, 'g', 15));
  if (date.isValid()) name += QStringLiteral(" - ") + date.toString(QStringLiteral("dd-MM-yyyy"));
  report::FileOutput file = report_->outputToFile();
  file.fileName = QStringLiteral("($MyDocuments)/%1.pdf").arg(name);
  report_->setOutputToFile(file);
}

// The destinations beyond the six columns: a line under the totals and in the preview's status
// line with their sides over the day, and a column each in the report's table.
void R211Report::showOtherDestinations() {
  const QString line = otherDestinationsLine();
  auto& label = report_->element<report::Label>(kOthersLabel);
  label.visible = !line.isEmpty();
  label.caption = line;
  report_->setContentNotice(line);
  // An earlier run's columns go first: this day may have fewer destinations.
  for (int column = 1; report_->findElement(tableColumnName("Titulo", column)); ++column)
    for (const char* part : {"Titulo", "Celula", "Total"})
      report_->element(tableColumnName(part, column)).visible = false;
  for (int i = DestinationColumns::kSlots; i < destinations_.size(); ++i)
    showTableColumn(i, i - DestinationColumns::kSlots + 1);
}

// A table column beyond the page's right edge (it draws nothing), titled as the shown columns
// are: its title over its cells, its day total under them. Made on first need and kept.
void R211Report::showTableColumn(int destination, int column) {
  const double left = kTableColumnsLeftMm + (column - 1) * kTableColumnMm;
  const auto element = [&](report::BandKind band, const char* part, double top, double height) {
    report::Element* found = report_->findElement(tableColumnName(part, column));
    auto& value = found
                      ? static_cast<report::TableValue&>(*found)
                      : report_->band(band).add<report::TableValue>(tableColumnName(part, column));
    value.setRectMm(QRectF(left, top, kTableColumnMm - 1, height));
    value.visible = true;
    return &value;
  };
  const QString title = QStringLiteral("Habilitados ") + destinations_[destination].sigla;
  element(report::BandKind::PageHeader, "Titulo", 44.0, 3.44)->value = [title] { return title; };
  report::TableValue* cell = element(report::BandKind::Detail, "Celula", 0.262, 3.704);
  cell->displayFormat = kCountFormat;
  cell->value = [this, destination] {
    const Counts* counts = rowCounts();
    return QVariant(counts ? (*counts)[destination] : 0.0);
  };
  report::TableValue* total = element(report::BandKind::Summary, "Total", 1.055, 3.969);
  total->displayFormat = kCountFormat;
  total->value = [this, destination] { return QVariant(dayTotal(destination)); };
}

const R211Report::Counts* R211Report::rowCounts() const {
  if (cdsRelatorio_->isEmpty()) return nullptr;
  const auto it = counts_.constFind(cdsRelatorio_->fieldByName(kOpeningKey).asFloat());
  return it == counts_.constEnd() ? nullptr : &*it;
}

double R211Report::dayTotal(int destination) const {
  double total = 0;
  for (const Counts& counts : counts_) total += counts[destination];
  return total;
}

void R211Report::PreencheTotaisDestino() {
  if (cdsRelatorio_->isEmpty() || destinations_.isEmpty()) return;
  // The fields are looked up once per run, not once per row and slot.
  if (totalFields_.isEmpty()) {
    for (int slot = 1; slot <= shownCount(); ++slot)
      totalFields_ << cdsRelatorio_->fieldByName(DestinationColumns::slotName("TOTAL", slot));
    totalFields_ << cdsRelatorio_->fieldByName(kOpeningKey);
  }
  const auto it = counts_.constFind(totalFields_.last().asFloat());
  cdsRelatorio_->edit();
  for (int i = 0; i < shownCount(); ++i)
    totalFields_[i].setAsFloat(it == counts_.constEnd() ? 0.0 : (*it)[i]);
  cdsRelatorio_->post();
}

void R211Report::ppRelatorioBeforePrint() {
  loadLogoOnce();
}

void R211Report::fillAllCounts() {
  for (cdsRelatorio_->first(); !cdsRelatorio_->eof(); cdsRelatorio_->next())
    PreencheTotaisDestino();
  cdsRelatorio_->first();
}

QStringList R211Report::shownDestinations() const {
  QStringList out;
  for (int i = 0; i < shownCount(); ++i) out << destinations_[i].sigla;
  return out;
}

QVector<R211Report::DestinationCount> R211Report::rowDestinations() const {
  const Counts* counts = rowCounts();
  QVector<DestinationCount> out;
  for (int i = 0; i < destinations_.size(); ++i)
    out.push_back({destinations_[i].sigla, destinations_[i].id, counts ? (*counts)[i] : 0.0});
  return out;
}

QString R211Report::otherDestinationsLine() const {
  QStringList others;
  for (int i = DestinationColumns::kSlots; i < destinations_.size(); ++i)
    others << destinations_[i].sigla + u' ' + report::formatNumber(dayTotal(i), kCountFormat);
  return others.isEmpty() ? QString() : QStringLiteral("Outros destinos: ") + others.join(u", ");
}

}  // namespace vrexa::r211
