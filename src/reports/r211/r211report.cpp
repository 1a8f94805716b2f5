#include "reports/r211/r211report.h"

#include <QFile>

#include "platform/core/error.h"
#include "platform/report/layoutfile.h"
#include "reports/r211/r211period.h"

static void initR211Resources() {
  Q_INIT_RESOURCE(r211_sql);
  Q_INIT_RESOURCE(r211_layout);
}

namespace vrexa::r211 {

namespace {

// The chamber opening a report row stands for and a cell count belongs to.
const QString kOpeningKey = QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA");

void ensureResources() {
  static const bool done = (initR211Resources(), true);
  Q_UNUSED(done);
}

}  // namespace

QStringList r211Statement(const QString& name) {
  ensureResources();
  QFile f(QStringLiteral(":/r211/sql/%1.sql").arg(name));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Error(QStringLiteral("Comando %1 do relatório não encontrado").arg(name));
  QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

void loadR211Layout(report::Report& report, const QString& layout) {
  ensureResources();
  report::loadLayoutFile(report, QStringLiteral(":/r211/layout/%1.json").arg(layout));
}

R211Report::R211Report(data::Connection& connection, LogoLoader logoLoader, QObject* parent)
    : QObject(parent),
      qRelatorio_(new data::Query(connection, this)),
      dspRelatorio_(new data::Provider(*qRelatorio_, this)),
      cdsRelatorio_(new data::ClientDataSet(this)),
      qSiglas_(new data::Query(connection, this)),
      qTotais_(new data::Query(connection, this)),
      report_(new report::Report(this)),
      logoLoader_(std::move(logoLoader)) {
  qRelatorio_->setObjectName("Q_Relatorio");
  qRelatorio_->setSql(r211Statement("Q_Relatorio"));
  dspRelatorio_->setObjectName("dsp_Relatorio");
  dspRelatorio_->updateMode = data::UpdateMode::WhereKeyOnly;
  cdsRelatorio_->setObjectName("cds_Relatorio");
  cdsRelatorio_->setProvider(dspRelatorio_);
  qSiglas_->setObjectName("Q_SiglasCabecalho");
  qSiglas_->setSql(r211Statement("Q_SiglasCabecalho"));
  qTotais_->setObjectName("Q_Totais");
  qTotais_->setSql(r211Statement("Q_Totais"));

  loadR211Layout(*report_);
  report_->pipeline().setDataSet(cdsRelatorio_);
  report::DocumentInfo info = report_->documentInfo();
  info.shortName = QStringLiteral("R211");
  info.title = QStringLiteral("Relatório Mapeamento Rebaixamento PH e Maturação");
  report_->setDocumentInfo(info);
  report_->setBeforePrint([this] { ppRelatorioBeforePrint(); });
  report_->band(report::BandKind::Detail).beforePrint = [this] { PreencheTotaisDestino(); };
}

R211Report::~R211Report() = default;

void R211Report::prepare(double productionLine, const QDate& date) {
  shown_.clear();
  counts_.clear();
  totalFields_.clear();
  fetchRows(productionLine, date);
  fetchDestinations(productionLine, date);
  fitColumns();
  fetchCounts(productionLine, date);
  cdsRelatorio_->first();
}

void R211Report::prepare(const QVector<data::FieldDef>& fields, const R211DayData& day) {
  shown_.clear();
  counts_.clear();
  totalFields_.clear();
  cdsRelatorio_->close();
  cdsRelatorio_->assign(fields, day.rows);
  for (const R211Destination& d : day.destinations) {
    if (shown_.size() == DestinationColumns::kSlots) break;
    shown_.push_back({d.sigla, d.id});
  }
  fitColumns();
  for (auto cells = day.cells.cbegin(); cells != day.cells.cend() && !shown_.isEmpty(); ++cells) {
    SlotCounts& counts = counts_[cells.key()];
    for (int i = 0; i < shown_.size(); ++i) counts[i] = cells->value(shown_[i].id);
  }
  cdsRelatorio_->first();
}

// Shows one column per destination, writes their abbreviations into the rows and places the
// domestic-market column behind them.
void R211Report::fitColumns() {
  ReportGeometry geometry(*report_);
  DestinationColumns columns(geometry);
  columns.reset();
  for (int slot = 1; slot <= shown_.size(); ++slot) columns.showSlot(slot);
  writeTitles();
  columns.placeMarketColumn();
}

void R211Report::fetchRows(double productionLine, const QDate& date) {
  cdsRelatorio_->close();
  qRelatorio_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qRelatorio_->paramByName("DATA_ABATE").setAsDate(date);
  cdsRelatorio_->open();
}

// Only the first six destinations, in the order the database gives them, get a column; sides
// sent to any other appear in no cell.
void R211Report::fetchDestinations(double productionLine, const QDate& date) {
  qSiglas_->close();
  qSiglas_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qSiglas_->paramByName("DATA_ABATE").setAsDate(date);
  qSiglas_->open();
  for (qSiglas_->first(); !qSiglas_->eof() && shown_.size() < DestinationColumns::kSlots;
       qSiglas_->next())
    shown_.push_back({qSiglas_->fieldByName("SIGLA").asString(),
                      qSiglas_->fieldByName("ID_DESTINO_ABATE").asFloat()});
}

// Every opening's sides per destination for the line and day, in one statement, kept by opening
// in slot order. Nothing to count when the day has no row or no destination.
void R211Report::fetchCounts(double productionLine, const QDate& date) {
  if (cdsRelatorio_->isEmpty() || shown_.isEmpty()) return;
  qTotais_->close();
  qTotais_->paramByName("DATA_ABATE").setAsDate(date);
  qTotais_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qTotais_->open();
  const data::Field opening = qTotais_->fieldByName(kOpeningKey);
  const data::Field destination = qTotais_->fieldByName("ID_DESTINO_ABATE");
  const data::Field count = qTotais_->fieldByName("QTDE");
  for (qTotais_->first(); !qTotais_->eof(); qTotais_->next()) {
    for (int i = 0; i < shown_.size(); ++i) {
      if (shown_[i].id != destination.asFloat()) continue;
      auto it = counts_.find(opening.asFloat());
      if (it == counts_.end()) it = counts_.insert(opening.asFloat(), SlotCounts{});
      (*it)[i] = count.asFloat();
    }
  }
  qTotais_->close();
}

// The title column holds four characters; a longer abbreviation is cut to fit it. Every row
// shares its slot's one title text.
void R211Report::writeTitles() {
  if (shown_.isEmpty()) return;
  QVector<data::Field> fields;
  QStringList titles;
  for (int slot = 1; slot <= shown_.size(); ++slot) {
    fields << cdsRelatorio_->fieldByName(DestinationColumns::slotName("CABECALHO", slot));
    const int size = fields.last().def().size > 0 ? fields.last().def().size : 4;
    titles << shown_[slot - 1].sigla.left(size);
  }
  for (cdsRelatorio_->first(); !cdsRelatorio_->eof(); cdsRelatorio_->next()) {
    cdsRelatorio_->edit();
    for (int i = 0; i < fields.size(); ++i) fields[i].setAsString(titles[i]);
    cdsRelatorio_->post();
  }
}

void R211Report::PreencheTotaisDestino() {
  if (cdsRelatorio_->isEmpty() || shown_.isEmpty()) return;
  // The fields are looked up once per run, not once per row and slot.
  if (totalFields_.isEmpty()) {
    for (int slot = 1; slot <= shown_.size(); ++slot)
      totalFields_ << cdsRelatorio_->fieldByName(DestinationColumns::slotName("TOTAL", slot));
    totalFields_ << cdsRelatorio_->fieldByName(kOpeningKey);
  }
  const auto it = counts_.constFind(totalFields_.last().asFloat());
  cdsRelatorio_->edit();
  for (int i = 0; i < shown_.size(); ++i)
    totalFields_[i].setAsFloat(it == counts_.constEnd() ? 0.0 : (*it)[i]);
  cdsRelatorio_->post();
}

void R211Report::ppRelatorioBeforePrint() {
  auto& image = report_->element<report::Image>("ppImage1");
  if (!image.visible || image.tag != 0) return;
  // Flag first: the logo is fetched once per form whether or not it can be read.
  image.tag = 1;
  try {
    if (logoLoader_)
      if (std::optional<QImage> logo = logoLoader_()) image.picture = *logo;
  } catch (...) {
  }
}

void R211Report::fillAllCounts() {
  for (cdsRelatorio_->first(); !cdsRelatorio_->eof(); cdsRelatorio_->next())
    PreencheTotaisDestino();
  cdsRelatorio_->first();
}

QStringList R211Report::shownDestinations() const {
  QStringList out;
  for (const Destination& d : shown_) out << d.sigla;
  return out;
}

}  // namespace vrexa::r211
