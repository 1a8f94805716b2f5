#include "reports/r211/r211report.h"

#include <QFile>

#include "platform/core/error.h"
#include "platform/report/layoutfile.h"
#include "reports/r211/destinationcolumns.h"

static void initR211Resources() {
  Q_INIT_RESOURCE(r211_sql);
  Q_INIT_RESOURCE(r211_layout);
}

namespace vrexa::r211 {

namespace {

void ensureResources() {
  static const bool done = (initR211Resources(), true);
  Q_UNUSED(done);
}

// The report's elements as the destination-column rules see them.
class ReportGeometry : public ElementGeometry {
 public:
  explicit ReportGeometry(report::Report& r) : r_(r) {}
  double left(const QString& n) const override { return r_.element(n).left(); }
  double width(const QString& n) const override { return r_.element(n).width(); }
  void setLeft(const QString& n, float v) override { r_.element(n).setLeft(v); }
  void setWidth(const QString& n, float v) override { r_.element(n).setWidth(v); }
  void setVisible(const QString& n, bool v) override { r_.element(n).visible = v; }
  bool visible(const QString& n) const override { return r_.element(n).visible; }

 private:
  report::Report& r_;
};

QString slotField(const char* prefix, int slot) {
  return QString::fromLatin1(prefix) + QString::number(slot);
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

R211Report::R211Report(data::Connection& connection, LogoLoader logoLoader, QObject* parent)
    : QObject(parent),
      qRelatorio_(new data::Query(connection, this)),
      dspRelatorio_(new data::Provider(*qRelatorio_, this)),
      cdsRelatorio_(new data::ClientDataSet(this)),
      qSiglas_(new data::Query(connection, this)),
      qTotais_(new data::Query(connection, this)),
      report_(new report::Report(this)),
      logoLoader_(std::move(logoLoader)) {
  ensureResources();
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

  report::loadLayoutFile(*report_, QStringLiteral(":/r211/layout/ppRelatorio.json"));
  report_->pipeline().setDataSet(cdsRelatorio_);
  report_->beforePrint = [this] { ppRelatorioBeforePrint(); };
  report_->band(report::BandKind::Detail).beforePrint = [this] { PreencheTotaisDestino(); };
}

R211Report::~R211Report() = default;

void R211Report::prepare(double productionLine, const QDate& date) {
  fetchRows(productionLine, date);
  fetchDestinations(productionLine, date);

  ReportGeometry geometry(*report_);
  DestinationColumns columns(geometry);
  columns.reset();
  int slot = 1;
  for (qSiglas_->first(); !qSiglas_->eof() && slot <= DestinationColumns::kSlots;
       qSiglas_->next(), ++slot) {
    columns.showSlot(slot);
    writeTitle(slot, qSiglas_->fieldByName("SIGLA").asString());
  }
  columns.placeMarketColumn();
  cdsRelatorio_->first();
}

void R211Report::fetchRows(double productionLine, const QDate& date) {
  cdsRelatorio_->close();
  qRelatorio_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qRelatorio_->paramByName("DATA_ABATE").setAsDate(date);
  cdsRelatorio_->open();
  ++statements_;
}

void R211Report::fetchDestinations(double productionLine, const QDate& date) {
  qSiglas_->close();
  qSiglas_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(productionLine);
  qSiglas_->paramByName("DATA_ABATE").setAsDate(date);
  qSiglas_->open();
  ++statements_;
}

// The title column holds four characters; a longer abbreviation is cut to fit it.
void R211Report::writeTitle(int slot, const QString& sigla) {
  data::Field title = cdsRelatorio_->fieldByName(slotField("CABECALHO", slot));
  const int size = title.def().size > 0 ? title.def().size : 4;
  for (cdsRelatorio_->first(); !cdsRelatorio_->eof(); cdsRelatorio_->next()) {
    cdsRelatorio_->edit();
    title.setAsString(sigla.left(size));
    cdsRelatorio_->post();
  }
}

void R211Report::PreencheTotaisDestino() {
  if (cdsRelatorio_->isEmpty()) return;
  const double camara = cdsRelatorio_->fieldByName("ID_CAMARA").asFloat();
  const double linha = cdsRelatorio_->fieldByName("ID_LINHA_PRODUCAO").asFloat();
  int slot = 1;
  for (qSiglas_->first(); !qSiglas_->eof() && slot <= DestinationColumns::kSlots;
       qSiglas_->next(), ++slot) {
    qTotais_->close();
    qTotais_->paramByName("ID_CAMARA").setAsFloat(camara);
    qTotais_->paramByName("DATA_ABATE").setAsDate(slaughterDate ? slaughterDate() : QDate());
    qTotais_->paramByName("ID_LINHA_PRODUCAO").setAsFloat(linha);
    qTotais_->paramByName("ID_DESTINO_ABATE")
        .setAsFloat(qSiglas_->fieldByName("ID_DESTINO_ABATE").asFloat());
    qTotais_->open();
    ++statements_;
    cdsRelatorio_->edit();
    cdsRelatorio_->fieldByName(slotField("TOTAL", slot))
        .setAsFloat(qTotais_->fieldByName("QTDE").asFloat());
    cdsRelatorio_->post();
  }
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
  if (!qSiglas_->active()) return out;
  for (qSiglas_->first(); !qSiglas_->eof() && out.size() < DestinationColumns::kSlots;
       qSiglas_->next())
    out << qSiglas_->fieldByName("SIGLA").asString();
  return out;
}

}  // namespace vrexa::r211
